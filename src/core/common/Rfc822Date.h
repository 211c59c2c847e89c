#pragma once

#include <QDateTime>
#include <QString>

// Checks date texts against the RFC 822 date-time form that RSS 2.0 asks for
// ("Sat, 07 Sep 2002 09:42:31 GMT"), accepting four-digit years as RFC 1123 does.
namespace Rfc822Date {

enum class Verdict { Valid, Malformed, WrongWeekday };

// `actualDay` (may be null) receives the English day name the date falls on when the
// written day of the week is wrong.
Verdict check(const QString &text, QString *actualDay = nullptr);

// The moment a date text stands for, in UTC; invalid unless check() finds it valid. Zones
// named by a single military letter count as UTC.
QDateTime moment(const QString &text);

} // namespace Rfc822Date
