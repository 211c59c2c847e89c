#pragma once

#include <QString>

// Checks date texts against the RFC 822 date-time form that RSS 2.0 asks for
// ("Sat, 07 Sep 2002 09:42:31 GMT"), accepting four-digit years as RFC 1123 does.
namespace Rfc822Date {

enum class Verdict { Valid, Malformed, WrongWeekday };

// `actualDay` (may be null) receives the English day name the date falls on when the
// written day of the week is wrong.
Verdict check(const QString &text, QString *actualDay = nullptr);

} // namespace Rfc822Date
