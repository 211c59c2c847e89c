#pragma once

#include <QByteArray>

// What gumbo will meet in a piece of HTML, counted roughly from the tags alone (implied end
// tags are not seen), to refuse input whose parsing would take minutes or gigabytes.
namespace HtmlMarkupEstimate {

// Formatting elements the parser opens again after a closing tag cut them off, counted beyond
// the first few open at a time: it copies every formatting element still open into each new
// block, so a few hundred different ones and thousands of blocks make millions.
qint64 reopenedFormatting(const QByteArray &html);

// Attributes of the tags, counted generously (a name and an unquoted value apart from it
// count as two): the parser compares every attribute with the earlier ones of its tag, so
// one tag with 100,000 attributes takes it half a minute.
struct Attributes
{
    qint64 most = 0;  // on one tag
    qint64 pairs = 0; // the sum over the tags of the square of their count
};
Attributes attributes(const QByteArray &html);

bool isVoidElement(const QByteArray &name);

} // namespace HtmlMarkupEstimate
