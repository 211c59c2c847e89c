/*
 * Reads a date text in two steps. split() cuts the text into Parts with a Scanner and is strict
 * about the form; judge() then decides whether the parts make a real date, time and zone, and
 * whether the weekday fits the date. check() hands that verdict on, while moment() turns a valid
 * text into UTC. Parts and Scanner hold views into the caller's text, so that text must outlive
 * them.
 */
#include "core/common/Rfc822Date.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>

namespace Rfc822Date {

namespace {

// Monday comes first because judge() compares the index plus 1 with QDate::dayOfWeek(), which
// counts from Monday as 1 to Sunday as 7.
const char *const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Ignores case and gives -1 for an unknown name; judge() adds 1 to a month's index, so an unknown
// month becomes 0.
int indexOfName(QStringView name, const char *const *names, int count)
{
    for (int i = 0; i < count; ++i) {
        if (name.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The white space, digits and letters of the form are ASCII ones only.
bool isSpace(QChar c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isZone(QStringView zone)
{
    const bool ascii = std::all_of(zone.begin(), zone.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) {
        // Matched with Unicode case folding, which lets a few other letters stand for K and S.
        static const QRegularExpression named(QStringLiteral("^(UT|GMT|[ECMP][SD]T|[A-IK-Z])$"),
                                              QRegularExpression::CaseInsensitiveOption);
        return named.match(zone.toString()).hasMatch();
    }
    const auto upper = [&zone](qsizetype i) { return zone[i].toUpper(); };
    switch (zone.size()) {
    case 1: // a military letter: any but J
        return isLetter(zone[0]) && upper(0) != u'J';
    case 2:
        return upper(0) == u'U' && upper(1) == u'T';
    case 3:
        return (upper(0) == u'G' && upper(1) == u'M' && upper(2) == u'T')
               || (QStringView(u"ECMP").contains(upper(0)) && (upper(1) == u'S' || upper(1) == u'D')
                   && upper(2) == u'T');
    case 5: // +hhmm or -hhmm
        // The digits are checked before their values are compared. Hours run to 23 and minutes to
        // 59: "+2359" passes, "+2400" does not.
        return (zone[0] == u'+' || zone[0] == u'-') && std::all_of(zone.begin() + 1, zone.end(), isDigit)
               && (zone[1] < u'2' || (zone[1] == u'2' && zone[2] <= u'3')) && zone[3] <= u'5';
    default:
        return false;
    }
}

// Expects a zone that isZone() has accepted, since the digits are converted unchecked. The result
// is positive east of UTC: "-0530" gives -(5 * 3600 + 30 * 60) = -19800.
int zoneOffsetSeconds(QStringView zone)
{
    static const struct
    {
        const char *name;
        int hours;
    } kNamed[] = {{"EST", -5}, {"EDT", -4}, {"CST", -6}, {"CDT", -5},
                  {"MST", -7}, {"MDT", -6}, {"PST", -8}, {"PDT", -7}};
    for (const auto &named : kNamed) {
        if (zone.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0)
            return named.hours * 3600;
    }
    if (zone.startsWith(u'+') || zone.startsWith(u'-')) {
        const int sign = zone.startsWith(u'-') ? -1 : 1;
        return sign * (zone.mid(1, 2).toInt() * 3600 + zone.mid(3, 2).toInt() * 60);
    }
    // UT, GMT and the military letters end up here.
    return 0;
}

// A date text taken apart: "[Sat,] 14 Dec 2024 09:05[:07] GMT", white space around and
// between the parts, a comma after the day name with white space around it or not.
struct Parts
{
    QStringView dayName; // empty when not written
    int day = 0;
    QStringView monthName;
    int year = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    QStringView zone;
};

class Scanner
{
public:
    explicit Scanner(QStringView text) : m_text(text) {}

    bool atEnd() const { return m_at == m_text.size(); }
    // The null character given at the end is no digit, letter or separator, so take() and
    // takeNumber() stop there without a bounds check of their own.
    QChar peek() const { return atEnd() ? QChar() : m_text[m_at]; }

    qsizetype skipSpaces()
    {
        const qsizetype from = m_at;
        while (!atEnd() && isSpace(m_text[m_at]))
            ++m_at;
        return m_at - from;
    }

    bool take(QChar c)
    {
        if (peek() != c)
            return false;
        ++m_at;
        return true;
    }

    // Exactly three letters.
    bool takeName(QStringView *name)
    {
        if (m_text.size() - m_at < 3 || !std::all_of(m_text.begin() + m_at, m_text.begin() + m_at + 3, isLetter))
            return false;
        *name = m_text.sliced(m_at, 3);
        m_at += 3;
        return true;
    }

    // A run of digits (at most five read); its length.
    int takeNumber(int *value)
    {
        // Five is one digit more than the longest number split() accepts: "20245" comes back with
        // length 5 and is refused, instead of being read as 2024 with a digit left over. The limit
        // also keeps the value below 100000, so it cannot overflow.
        int length = 0;
        *value = 0;
        while (length < 5 && isDigit(peek())) {
            *value = *value * 10 + (m_text[m_at++].unicode() - u'0');
            ++length;
        }
        return length;
    }

    QStringView takeWord()
    {
        const qsizetype from = m_at;
        while (!atEnd() && !isSpace(m_text[m_at]))
            ++m_at;
        return m_text.sliced(from, m_at - from);
    }

private:
    QStringView m_text;
    qsizetype m_at = 0;
};

// Fills `parts` as it goes, so after a false result they may be half written and must not be used.
bool split(QStringView text, Parts *parts)
{
    Scanner scan(text);
    scan.skipSpaces();
    // A leading letter commits the text to a day name of three letters and a comma; "Saturday,
    // ..." fails because "u" stands where the comma is expected.
    if (isLetter(scan.peek())) {
        if (!scan.takeName(&parts->dayName))
            return false;
        scan.skipSpaces();
        if (!scan.take(u','))
            return false;
        scan.skipSpaces();
    }
    const int dayDigits = scan.takeNumber(&parts->day);
    if (dayDigits < 1 || dayDigits > 2 || scan.skipSpaces() == 0)
        return false;
    if (!scan.takeName(&parts->monthName) || scan.skipSpaces() == 0)
        return false;
    const int yearDigits = scan.takeNumber(&parts->year);
    if ((yearDigits != 2 && yearDigits != 4) || scan.skipSpaces() == 0)
        return false;
    // 49 becomes 2049 and 50 becomes 1950.
    if (yearDigits == 2)
        parts->year += parts->year < 50 ? 2000 : 1900;
    if (scan.takeNumber(&parts->hour) != 2 || !scan.take(u':') || scan.takeNumber(&parts->minute) != 2)
        return false;
    // Without a second colon the seconds keep their initial 0; with one, exactly two digits must
    // follow.
    if (scan.take(u':') && scan.takeNumber(&parts->second) != 2)
        return false;
    if (scan.skipSpaces() == 0)
        return false;
    parts->zone = scan.takeWord();
    scan.skipSpaces();
    // Anything but white space after the zone, such as a second word, makes the text malformed.
    return !parts->zone.isEmpty() && scan.atEnd();
}

Verdict judge(const Parts &parts, QString *actualDay)
{
    const int month = indexOfName(parts.monthName, kMonths, 12) + 1;
    const QDate date(parts.year, month, parts.day);
    // Second 60 is let through for leap seconds. An invalid date has to be turned away here,
    // because its dayOfWeek() is 0 and would index kDays at -1 further down.
    if (month == 0 || !date.isValid() || parts.hour > 23 || parts.minute > 59 || parts.second > 60
        || !isZone(parts.zone))
        return Verdict::Malformed;

    if (!parts.dayName.isEmpty()) {
        const int day = indexOfName(parts.dayName, kDays, 7);
        if (day < 0)
            return Verdict::Malformed;
        // The day of the week belongs to the date as written, in the zone written beside it.
        if (day + 1 != date.dayOfWeek()) {
            // For "Mon, 14 Dec 2024" the index 0 plus 1 differs from dayOfWeek() 6, and kDays[5]
            // names the real day, "Sat".
            if (actualDay)
                *actualDay = QLatin1String(kDays[date.dayOfWeek() - 1]);
            return Verdict::WrongWeekday;
        }
    }
    return Verdict::Valid;
}

} // namespace

QDateTime moment(const QString &text)
{
    Parts parts;
    if (!split(text, &parts) || judge(parts, nullptr) != Verdict::Valid)
        return QDateTime();
    const QDate date(parts.year, indexOfName(parts.monthName, kMonths, 12) + 1, parts.day);
    // A leap second is read as the last second of its minute.
    const QTime time(parts.hour, parts.minute, std::min(parts.second, 59));
    // The written time is ahead of UTC by the offset, so the offset is subtracted: 09:05 at -0530
    // becomes 14:35 UTC. addSecs() also moves the date when this crosses midnight.
    return QDateTime(date, time, Qt::UTC).addSecs(-zoneOffsetSeconds(parts.zone));
}

Verdict check(const QString &text, QString *actualDay)
{
    Parts parts;
    if (!split(text, &parts))
        return Verdict::Malformed;
    return judge(parts, actualDay);
}

} // namespace Rfc822Date
