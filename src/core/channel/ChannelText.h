#pragma once

#include <QByteArray>
#include <QDateTime>

// Text rules shared by everything that reads or writes channel trees. Letter case is folded
// for the 26 ASCII letters only, whatever the locale.
namespace ChannelText {

QByteArray asciiUpper(const QByteArray &text);
QByteArray asciiLower(const QByteArray &text);
bool equalsIgnoringCase(const QByteArray &a, const QByteArray &b);
// True when `text`, upper-cased, contains `upperNeedle` (which must already be upper case).
bool upperContains(const QByteArray &text, const QByteArray &upperNeedle);

// "JX" followed by the 32 upper-case hex digits of a new unique identifier; "JX" alone when
// none can be generated.
QByteArray newid();

// RSS date text of a moment, converted to UTC first: "Sat, 14 Dec 2024 09:05:07 GMT".
// Day and month names are English whatever the system language.
QByteArray datestamp(const QDateTime &moment);

} // namespace ChannelText
