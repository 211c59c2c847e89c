#pragma once

#include <QString>
#include <QStringList>

class QTextDocument;

// Writes a rich-text document as clean, semantic HTML for storing and publishing: <p> and
// <h1>..<h6> blocks, lists, tables, <strong>, <em>, <u>, <s>, <a href>, <img src alt>, alignment
// as style="text-align:..." and one <span style> for a font name, size or colour that was set
// on the text. Unlike QTextDocument::toHtml() it writes no document head, no default font and
// no Qt-private properties.
class HtmlSerializer
{
public:
    // One block element (or list/table tag) a line; an empty document gives no lines.
    static QStringList toLines(const QTextDocument &document);
    // The lines with CR LF after every line.
    static QString toHtml(const QTextDocument &document);
};
