/*
 * Builds the date and time texts and reads dates back. dateText and parseDate both take their
 * pattern from shortDateFormat, so a stored date is read with the pattern it was written in as
 * long as the locale is the same; a change of locale changes both.
 */
#include "core/blog/BlogDates.h"

#include <QRegularExpression>

namespace {

// Removes the time-zone fields ("t", "tt", "ttt") outside quoted literals, then tidies blanks.
QString withoutTimeZone(const QString &format)
{
    QString result;
    bool quoted = false;
    for (const QChar ch : format) {
        // A doubled quote flips the flag twice and so leaves it as it was.
        if (ch == QLatin1Char('\''))
            quoted = !quoted;
        // "h:mm:ss AP t" loses its "t" here, and simplified() then drops the blank left at the
        // end.
        if (!quoted && ch == QLatin1Char('t'))
            continue;
        result.append(ch);
    }
    return result.simplified();
}

} // namespace

namespace BlogDates {

QString shortDateFormat(const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // Two-digit years would read back in the wrong century; every run of y becomes yyyy.
    static const QRegularExpression years(QStringLiteral("y+"));
    // "d/M/yy" becomes "d/M/yyyy", while "yyyy" stays as it is.
    format.replace(years, QStringLiteral("yyyy"));
    return format;
}

QString longTimeFormat(const QLocale &locale)
{
    return withoutTimeZone(locale.timeFormat(QLocale::LongFormat));
}

QString dateText(const QDate &date, const QLocale &locale)
{
    return locale.toString(date, shortDateFormat(locale));
}

QString timeText(const QTime &time, const QLocale &locale)
{
    return locale.toString(time, longTimeFormat(locale));
}

QString stampText(const QDateTime &moment, const QLocale &locale)
{
    return dateText(moment.date(), locale) + QLatin1Char(' ') + timeText(moment.time(), locale);
}

QDate parseDate(const QString &text, const QLocale &locale)
{
    return locale.toDate(text.trimmed(), shortDateFormat(locale));
}

QString monthName(int month)
{
    static const char *const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
    if (month < 1 || month > 12)
        return QString();
    return QLatin1String(names[month - 1]);
}

QString sortKey(const QDate &date)
{
    // With the year first and fixed widths, comparing keys as text orders four-digit years by
    // date.
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

} // namespace BlogDates
