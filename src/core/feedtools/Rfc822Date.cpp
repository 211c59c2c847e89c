/*
 * Matches RFC 822 date texts against one pattern, judges them, and turns accepted ones into UTC
 * moments. matchForm settles only the shape; check then tests the ranges, the zone and the day of
 * the week. moment calls check first and parses the text again, so its conversions can rely on
 * values already tested. Day and month names are looked up by position, so the order of both
 * tables is part of the logic.
 */
#include "core/feedtools/Rfc822Date.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>

namespace Rfc822Date {

namespace {

// Monday comes first to agree with QDate::dayOfWeek(), which counts Monday as 1 and Sunday as 7;
// an index here plus one is that number.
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
    // Of the single letters J alone is refused. Offsets end at 23 hours and 59 minutes, so "+2400"
    // fails.
    static const QRegularExpression named(QStringLiteral("^(UT|GMT|[ECMP][SD]T|[A-IK-Z])$"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression offset(QStringLiteral("^[+-]([01]\\d|2[0-3])[0-5]\\d$"));
    return named.match(zone).hasMatch() || offset.match(zone).hasMatch();
}

// Expects a zone that isZone has accepted. UT, GMT and the single letters reach the final return
// and count as UTC; "-0330" gives -(3 * 3600 + 30 * 60) = -12600.
int zoneOffsetSeconds(const QString &zone)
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
    if (zone.startsWith(QLatin1Char('+')) || zone.startsWith(QLatin1Char('-'))) {
        const int sign = zone.startsWith(QLatin1Char('-')) ? -1 : 1;
        return sign * (zone.mid(1, 2).toInt() * 3600 + zone.mid(3, 2).toInt() * 60);
    }
    return 0;
}

QRegularExpressionMatch matchForm(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*(?:([A-Za-z]{3})\\s*,\\s*)?(\\d{1,2})\\s+([A-Za-z]{3})\\s+"
                       "(\\d{2}|\\d{4})\\s+(\\d{2}):(\\d{2})(?::(\\d{2}))?\\s+(\\S+)\\s*$"));
    return form.match(text);
}

int yearOf(const QRegularExpressionMatch &match)
{
    int year = match.captured(4).toInt();
    // Two-digit years turn at 50: "49" becomes 2049 and "50" becomes 1950.
    if (match.capturedLength(4) == 2)
        year += year < 50 ? 2000 : 1900;
    return year;
}

} // namespace

QDateTime moment(const QString &text)
{
    if (check(text) != Verdict::Valid)
        return QDateTime();
    const QRegularExpressionMatch match = matchForm(text);
    const int month = indexOfName(match.captured(3), kMonths, 12) + 1;
    const QDate date(yearOf(match), month, match.captured(2).toInt());
    // A leap second is read as the last second of its minute.
    const QTime time(match.captured(5).toInt(), match.captured(6).toInt(),
                     std::min(match.capturedLength(7) ? match.captured(7).toInt() : 0, 59));
    // The offset is local time minus UTC, hence the minus sign: 09:00 at +0200 is 07:00 UTC.
    return QDateTime(date, time, Qt::UTC).addSecs(-zoneOffsetSeconds(match.captured(8)));
}

Verdict check(const QString &text, QString *actualDay)
{
    const QRegularExpressionMatch match = matchForm(text);
    if (!match.hasMatch())
        return Verdict::Malformed;

    // An unknown month name gives -1 + 1 = 0, which the test below refuses.
    const int month = indexOfName(match.captured(3), kMonths, 12) + 1;
    const QDate date(yearOf(match), month, match.captured(2).toInt());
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
