#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

// The date and time texts stored in the blog database: the user's short date format (always
// with a four-digit year, so every stored date reads back to the same day) and long time
// format (without a time-zone name), plus the fixed English month names.
namespace BlogDates {

QString shortDateFormat(const QLocale &locale = QLocale());
QString longTimeFormat(const QLocale &locale = QLocale());

QString dateText(const QDate &date, const QLocale &locale = QLocale());
QString timeText(const QTime &time, const QLocale &locale = QLocale());
// Short date, a blank and the long time.
QString stampText(const QDateTime &moment, const QLocale &locale = QLocale());
// Reads a stored date text back; an invalid QDate when it is not one.
QDate parseDate(const QString &text, const QLocale &locale = QLocale());

// "January" to "December" for 1 to 12, whatever the locale; empty for other numbers.
QString monthName(int month);
// The key entries are sorted by: yyyy-MM-dd.
QString sortKey(const QDate &date);

} // namespace BlogDates
