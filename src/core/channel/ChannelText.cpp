/*
 * Folds ASCII letter case, compares and searches byte texts on that basis, and builds the ids and
 * date texts used with channel trees. Copying, comparing and searching go through two
 * single-character helpers, so bytes outside the 26 letters, UTF-8 sequences included, pass
 * through unchanged. Nothing is kept between calls apart from constant name tables.
 */
#include "core/channel/ChannelText.h"

#include <QUuid>

namespace {

char upperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Keeps the last two digits only: 7 gives "07", 123 would give "23".
void appendTwoDigits(QByteArray &out, int value)
{
    out.append(char('0' + value / 10 % 10));
    out.append(char('0' + value % 10));
}

} // namespace

QByteArray ChannelText::asciiUpper(const QByteArray &text)
{
    QByteArray out(text);
    for (char &c : out)
        c = upperAscii(c);
    return out;
}

QByteArray ChannelText::asciiLower(const QByteArray &text)
{
    QByteArray out(text);
    for (char &c : out)
        c = lowerAscii(c);
    return out;
}

bool ChannelText::equalsIgnoringCase(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (upperAscii(a[i]) != upperAscii(b[i]))
            return false;
    }
    return true;
}

bool ChannelText::upperContains(const QByteArray &text, const QByteArray &upperNeedle)
{
    const qsizetype n = upperNeedle.size();
    if (n == 0)
        return true;
    // The bound keeps start + n inside the text; a needle longer than the text skips the loop and
    // is not found.
    for (qsizetype start = 0; start + n <= text.size(); ++start) {
        qsizetype i = 0;
        while (i < n && upperAscii(text[start + i]) == upperNeedle[i])
            ++i;
        if (i == n)
            return true;
    }
    return false;
}

QByteArray ChannelText::newid()
{
    const QUuid id = QUuid::createUuid();
    if (id.isNull())
        return "JX";
    // Id128 is the form without braces and hyphens, which leaves exactly the 32 digits.
    return "JX" + id.toByteArray(QUuid::Id128).toUpper();
}

QByteArray ChannelText::datestamp(const QDateTime &moment)
{
    static const char *const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDateTime utc = moment.toUTC();
    const QDate date = utc.date();
    const QTime time = utc.time();
    // Has to come before the table lookups: an invalid date has day of week 0, which would index
    // days[-1].
    if (!date.isValid())
        return {};

    QByteArray out;
    out.reserve(29);
    // Qt counts from Monday = 1, so a Saturday (6) reads days[5].
    out.append(days[date.dayOfWeek() - 1]);
    out.append(", ");
    appendTwoDigits(out, date.day());
    out.append(' ');
    out.append(months[date.month() - 1]);
    out.append(' ');
    // Pads short years to four digits: 987 becomes "0987".
    out.append(QByteArray::number(date.year()).rightJustified(4, '0'));
    out.append(' ');
    appendTwoDigits(out, time.hour());
    out.append(':');
    appendTwoDigits(out, time.minute());
    out.append(':');
    appendTwoDigits(out, time.second());
    out.append(" GMT");
    return out;
}
