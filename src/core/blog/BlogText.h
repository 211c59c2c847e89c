#pragma once

#include <QString>

// Texts derived from an entry body.
namespace BlogText {

// The text content of an HTML fragment, as a browser would give it for the body; object
// replacement marks (U+FFFC) are left out.
QString plainTextOfHtml(const QString &html);

// The start of a body as HTML for an entry listing: its first `characters` characters of text
// with the paragraphs, line breaks, lists, emphasis, links and pictures around them, every
// element that is open at the cut closed. Made afresh from the parsed body, whoever wrote it:
// only those elements and a few harmless attributes are written (links and picture addresses
// only when safeLink keeps them), other markup gives its text alone, and
// scripts, styles and the like give nothing. `cut` tells whether the body holds more text or
// pictures after the excerpt. Empty when the body shows nothing or is not read (HtmlTree).
QString listingExcerpt(const QString &html, int characters, bool *cut = nullptr);

// The address when it may be a link: http, https, mailto or relative; otherwise empty.
QString safeLink(const QString &address);

// Number of characters (code points) in a text, and its first `count` characters.
qsizetype characterCount(const QString &text);
QString leftCharacters(const QString &text, qsizetype count);

} // namespace BlogText
