#include "Rfc822Date.h"

#include <QDate>
#include <QRegularExpression>

namespace Rfc822Date {

namespace {

const char *const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int indexOfName(const QString &name, const char *const *names, int count)
{
    for (int i = 0; i < count; ++i) {
        if (name.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool isZone(const QString &zone)
{
    static const QRegularExpression named(QStringLiteral("^(UT|GMT|[ECMP][SD]T|[A-IK-Z])$"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression offset(QStringLiteral("^[+-]([01]\\d|2[0-3])[0-5]\\d$"));
    return named.match(zone).hasMatch() || offset.match(zone).hasMatch();
}

} // namespace

Verdict check(const QString &text, QString *actualDay)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*(?:([A-Za-z]{3})\\s*,\\s*)?(\\d{1,2})\\s+([A-Za-z]{3})\\s+"
                       "(\\d{2}|\\d{4})\\s+(\\d{2}):(\\d{2})(?::(\\d{2}))?\\s+(\\S+)\\s*$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return Verdict::Malformed;

    const int month = indexOfName(match.captured(3), kMonths, 12) + 1;
    int year = match.captured(4).toInt();
    if (match.capturedLength(4) == 2)
        year += year < 50 ? 2000 : 1900;
    const QDate date(year, month, match.captured(2).toInt());
    const int hour = match.captured(5).toInt();
    const int minute = match.captured(6).toInt();
    const int second = match.capturedLength(7) ? match.captured(7).toInt() : 0;
    if (month == 0 || !date.isValid() || hour > 23 || minute > 59 || second > 60 || !isZone(match.captured(8)))
        return Verdict::Malformed;

    if (match.capturedLength(1)) {
        const int day = indexOfName(match.captured(1), kDays, 7);
        if (day < 0)
            return Verdict::Malformed;
        // The day of the week belongs to the date as written, in the zone written beside it.
        if (day + 1 != date.dayOfWeek()) {
            if (actualDay)
                *actualDay = QLatin1String(kDays[date.dayOfWeek() - 1]);
            return Verdict::WrongWeekday;
        }
    }
    return Verdict::Valid;
}

} // namespace Rfc822Date
