#include "BlogText.h"

#include "HtmlTree.h"

#include <QByteArray>

#include <gumbo.h>

namespace {

bool isBlockTag(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_P:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_PRE:
        return true;
    default:
        return false;
    }
}

// Ends the current line unless the text is empty or already at a line start.
void endLine(QString &out)
{
    while (out.endsWith(QLatin1Char(' ')))
        out.chop(1);
    if (!out.isEmpty() && !out.endsWith(QLatin1Char('\n')))
        out += QLatin1Char('\n');
}

void appendText(const GumboNode *node, QString &out)
{
    // Runs of white space collapse to one blank, as a browser shows them.
    const QString text = QString::fromUtf8(node->v.text.text);
    const bool startsWithSpace = !text.isEmpty() && text.front().isSpace();
    const bool endsWithSpace = !text.isEmpty() && text.back().isSpace();
    const QString words = text.simplified();
    if (startsWithSpace && !out.isEmpty() && !out.back().isSpace())
        out += QLatin1Char(' ');
    out += words;
    if (endsWithSpace && !words.isEmpty())
        out += QLatin1Char(' ');
}

// Called before an element's children: false when they are not shown.
bool enterNode(const GumboNode *node, QString &out)
{
    if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA) {
        appendText(node, out);
        return false;
    }
    if (node->type != GUMBO_NODE_ELEMENT)
        return false;
    const GumboTag tag = node->v.element.tag;
    if (tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE || tag == GUMBO_TAG_HEAD)
        return false;
    if (tag == GUMBO_TAG_BR) {
        while (out.endsWith(QLatin1Char(' ')))
            out.chop(1);
        out += QLatin1Char('\n');
        return false;
    }
    if (isBlockTag(tag))
        endLine(out);
    return true;
}

} // namespace

namespace BlogText {

QString joinLinesCrLf(const QString &text)
{
    if (text.isEmpty())
        return QString();
    QString result;
    result.reserve(text.size() + text.size() / 16);
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar ch = text.at(i);
        if (ch != QLatin1Char('\r') && ch != QLatin1Char('\n'))
            continue;
        result += QStringView(text).mid(start, i - start);
        result += QLatin1String("\r\n");
        if (ch == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < size) {
        result += QStringView(text).mid(start);
        result += QLatin1String("\r\n");
    }
    return result;
}

QString shortText(const QString &plainText)
{
    // Object marks (U+FFFC, where a rich-text view had pictures) are no text of the entry.
    QString text = plainText;
    text.remove(QChar::ObjectReplacementCharacter);
    if (text.size() <= kShortTextLength)
        return text;
    qsizetype length = kShortTextLength;
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

QString plainTextOfHtml(const QString &html)
{
    const HtmlTree tree(html.toUtf8());
    QString text;
    tree.walk([&](const GumboNode *node) { return enterNode(node, text); },
              [&](const GumboNode *node) {
                  if (isBlockTag(node->v.element.tag))
                      endLine(text);
              });
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

} // namespace BlogText
