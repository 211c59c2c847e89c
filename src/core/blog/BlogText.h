#pragma once

#include <QString>

// Texts derived from an entry body.
namespace BlogText {

// How many characters of the body's plain text are kept as an entry's short text.
inline constexpr int kShortTextLength = 200;

// Splits the text into lines at CR LF, LF or a lone CR and joins them again with CR LF after
// every line. An empty text stays empty.
QString joinLinesCrLf(const QString &text);
// The first 200 characters of the plain text (never splitting a surrogate pair), or all of it;
// object replacement marks (U+FFFC) are left out.
QString shortText(const QString &plainText);
// The text content of an HTML fragment, as a browser would give it for the body.
QString plainTextOfHtml(const QString &html);

} // namespace BlogText
