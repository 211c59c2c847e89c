/*
 * Walks a QTextDocument from its root frame and turns each block, list, table and image into lines
 * of HTML. The walk keeps the lists still open on a stack, so that neighbouring blocks of one list
 * share its tag and deeper lists land inside the item above them. Inline formatting is worked out
 * per text fragment as a list of opening tags; comparing that list with the tags already open
 * decides what to close and what to open. User text and attribute values pass through one escaping
 * function before they reach the output.
 */
#include "gui/common/HtmlSerializer.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <vector>

namespace {

// Escapes in a single pass, so the "&" of an entity just written is not escaped again: "a<b&c"
// gives "a&lt;b&amp;c". With `attribute` set, quotes are escaped too, because the callers put such
// values between double quotes.
QString escaped(QStringView text, bool attribute)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += attribute ? QLatin1String("&quot;") : QLatin1String("\"");
            break;
        case 0x00A0:
            out += QLatin1String("&nbsp;");
            break;
        // Qt stores a soft line break inside a paragraph as this character. An attribute value
        // cannot hold a tag, so there it becomes a space.
        case QChar::LineSeparator:
            out += attribute ? QLatin1String(" ") : QLatin1String("<br>");
            break;
        default:
            out += ch;
        }
    }
    return out;
}

// Returns a ready attribute with its leading space, so that callers can put it straight after the
// tag name. Left alignment and an unset one give an empty string.
QString alignmentStyle(const QTextBlockFormat &format)
{
    if (!format.hasProperty(QTextFormat::BlockAlignment))
        return QString();
    const Qt::Alignment horizontal = format.alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignHCenter)
        return QStringLiteral(" style=\"text-align:center\"");
    if (horizontal & Qt::AlignJustify)
        return QStringLiteral(" style=\"text-align:justify\"");
    if (horizontal & Qt::AlignRight)
        return QStringLiteral(" style=\"text-align:right\"");
    return QString();
}

// The list property wins over the single-name property; of several families only the first is
// written. Empty when neither is set.
QString fontFamilyOf(const QTextCharFormat &format)
{
    if (format.hasProperty(QTextFormat::FontFamilies)) {
        const QStringList families = format.property(QTextFormat::FontFamilies).toStringList();
        if (!families.isEmpty())
            return families.first();
    }
    return format.stringProperty(QTextFormat::FontFamily);
}

// The inline tags of one piece of text, outermost first; equal tags of neighbouring pieces are
// shared, so "<strong>a<em>b</em></strong>" rather than a new <strong> per piece.
QStringList inlineTags(const QTextCharFormat &format, bool inHeading)
{
    // The order in which tags are added here must stay the same for every format: inlineHtml()
    // compares these lists from the front, and a varying order would make it close and reopen tags
    // needlessly.
    QStringList tags;
    const bool anchor = format.isAnchor() && !format.anchorHref().isEmpty();
    if (anchor)
        tags << QStringLiteral("<a href=\"%1\">").arg(escaped(format.anchorHref(), true));

    QStringList style;
    const QString family = fontFamilyOf(format);
    // A name with spaces gets single quotes, since the style attribute itself stands in double
    // quotes: font-family:'Times New Roman'.
    if (!family.isEmpty())
        style << QStringLiteral("font-family:%1")
                     .arg(family.contains(QLatin1Char(' ')) ? QLatin1Char('\'') + family + QLatin1Char('\'') : family);
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        style << QStringLiteral("font-size:%1pt").arg(format.fontPointSize());
    // A link's own colour and underline come with the link; only other text keeps them.
    if (!anchor && format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        style << QStringLiteral("color:%1").arg(format.foreground().color().name());
    if (!style.isEmpty())
        tags << QStringLiteral("<span style=\"%1\">").arg(escaped(style.join(QLatin1Char(';')), true));

    // Weights above Medium count as bold. In a heading the weight is left out, as browsers show
    // headings bold anyway.
    if (!inHeading && format.hasProperty(QTextFormat::FontWeight) && format.fontWeight() > QFont::Medium)
        tags << QStringLiteral("<strong>");
    if (format.fontItalic())
        tags << QStringLiteral("<em>");
    if (!anchor && format.fontUnderline())
        tags << QStringLiteral("<u>");
    if (format.fontStrikeOut())
        tags << QStringLiteral("<s>");
    return tags;
}

// Takes the tag name from just after "<" up to the first space or ">": for "<span style=...>" the
// loop stops at 5 and the result is "</span>". The argument must begin with "<".
QString closingTag(const QString &openTag)
{
    qsizetype end = 1;
    while (end < openTag.size() && openTag.at(end) != QLatin1Char(' ') && openTag.at(end) != QLatin1Char('>'))
        ++end;
    return QStringLiteral("</") + openTag.mid(1, end - 1) + QLatin1Char('>');
}

// Width and height are written only when set and above zero, rounded to whole pixels. An img
// element has no closing tag, so it never enters the list of open tags.
QString imageHtml(const QTextImageFormat &format)
{
    QString html =
        QStringLiteral("<img src=\"%1\" alt=\"%2\"")
            .arg(escaped(format.name(), true), escaped(format.stringProperty(QTextFormat::ImageAltText), true));
    if (format.hasProperty(QTextFormat::ImageWidth) && format.width() > 0)
        html += QStringLiteral(" width=\"%1\"").arg(qRound(format.width()));
    if (format.hasProperty(QTextFormat::ImageHeight) && format.height() > 0)
        html += QStringLiteral(" height=\"%1\"").arg(qRound(format.height()));
    return html + QLatin1Char('>');
}

// The content of one block with its inline tags.
QString inlineHtml(const QTextBlock &block, bool inHeading)
{
    // `open` holds the tags written but not yet closed, outermost first. Three fragments, bold
    // "a", bold italic "b" and bold "c", give <strong>a<em>b</em>c</strong>: the second shares one
    // tag and opens <em>, the third shares one tag and closes <em>.
    QString html;
    QStringList open;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const QTextCharFormat format = fragment.charFormat();
        const QStringList wanted = inlineTags(format, inHeading);
        qsizetype common = 0;
        while (common < open.size() && common < wanted.size() && open.at(common) == wanted.at(common))
            ++common;
        // Closing from the innermost tag outwards keeps the nesting valid. A differing outer tag
        // therefore closes the inner ones too, even if they are wanted again; the next loop
        // reopens them.
        while (open.size() > common)
            html += closingTag(open.takeLast());
        for (qsizetype i = common; i < wanted.size(); ++i) {
            html += wanted.at(i);
            open << wanted.at(i);
        }
        const QString text = fragment.text();
        if (format.isImageFormat()) {
            const QString image = imageHtml(format.toImageFormat());
            // An image is stored as one object replacement character. Equal images side by side
            // can share a fragment, so one <img> is written per character.
            for (const QChar ch : text)
                if (ch == QChar::ObjectReplacementCharacter)
                    html += image;
        } else {
            html += escaped(text, false);
        }
    }
    while (!open.isEmpty())
        html += closingTag(open.takeLast());
    return html;
}

// Collects the output lines for one document. The list pointers it holds belong to the document,
// which must stay alive and unchanged during the walk.
class Writer
{
public:
    QStringList lines;

    void frame(const QTextFrame *frame)
    {
        // Qt keeps an empty block before and after every table; they are not the user's.
        struct Item
        {
            const QTextFrame *frame;
            QTextBlock block;
        };
        // The children are collected first because deciding about an empty block needs a look at
        // both the previous and the next one.
        std::vector<Item> items;
        for (auto it = frame->begin(); !it.atEnd(); ++it)
            items.push_back({it.currentFrame(), it.currentBlock()});
        for (size_t i = 0; i < items.size(); ++i) {
            if (const QTextFrame *child = items[i].frame) {
                // Lists end before a table or child frame, so its tags never stand inside an open
                // <ul> or <ol>.
                closeLists(-1);
                if (const auto *table = qobject_cast<const QTextTable *>(child))
                    this->table(table);
                else
                    this->frame(child);
                continue;
            }
            const QTextBlock &current = items[i].block;
            const bool besideFrame = (i > 0 && items[i - 1].frame) || (i + 1 < items.size() && items[i + 1].frame);
            // A block's length counts its paragraph separator, so an empty block has length 1.
            // Empty list items are kept even beside a frame, and so are empty paragraphs
            // elsewhere.
            if (besideFrame && current.length() <= 1 && !current.textList())
                continue;
            block(current);
        }
        // Lists opened in this frame end with it, so the parent frame goes on with an empty stack.
        closeLists(-1);
    }

private:
    // One entry per list whose closing tag is still due, outermost first in m_lists. `itemOpen` is
    // true while its latest <li> has no </li> yet.
    struct OpenList
    {
        const QTextList *list;
        int indent;
        bool itemOpen;
    };
    std::vector<OpenList> m_lists;
    // True only while the last line is an <li> that can still take its </li> on the same line.
    bool m_lastLineIsOpenItem = false;

    void add(const QString &line, bool openItem = false)
    {
        lines << line;
        m_lastLineIsOpenItem = openItem;
    }

    // A plain item is finished on its own line: "<li>a" becomes "<li>a</li>". If a nested list was
    // written since, its closing tag is the last line and </li> gets a line of its own. The flag
    // is cleared here because this method writes to `lines` without add().
    void closeItem(OpenList &list)
    {
        if (!list.itemOpen)
            return;
        if (m_lastLineIsOpenItem)
            lines.last() += QLatin1String("</li>");
        else
            lines << QStringLiteral("</li>");
        list.itemOpen = false;
        m_lastLineIsOpenItem = false;
    }

    // Closes the open lists deeper than `indent` (all of them for -1).
    void closeLists(int indent, const QTextList *keep = nullptr)
    {
        while (!m_lists.empty()) {
            OpenList &top = m_lists.back();
            // Lists further out stay open, and at the same indent only `keep` does. With lists at
            // indents 1, 2 and 3 open, a block of the second list closes just the third; a block
            // of a different list at indent 2 closes the second as well.
            if (indent >= 0 && (top.indent < indent || (top.indent == indent && top.list == keep)))
                break;
            closeItem(top);
            add(isOrdered(top.list) ? QStringLiteral("</ol>") : QStringLiteral("</ul>"));
            m_lists.pop_back();
        }
    }

    // Must agree with listOpenTag() about which styles are <ul>, or the opening and closing tags
    // would not match. Numbered and unknown styles count as ordered in both.
    static bool isOrdered(const QTextList *list)
    {
        switch (list->format().style()) {
        case QTextListFormat::ListDisc:
        case QTextListFormat::ListCircle:
        case QTextListFormat::ListSquare:
            return false;
        default:
            return true;
        }
    }

    static QString listOpenTag(const QTextList *list)
    {
        switch (list->format().style()) {
        case QTextListFormat::ListDisc:
            return QStringLiteral("<ul>");
        case QTextListFormat::ListCircle:
            return QStringLiteral("<ul style=\"list-style-type:circle\">");
        case QTextListFormat::ListSquare:
            return QStringLiteral("<ul style=\"list-style-type:square\">");
        case QTextListFormat::ListLowerAlpha:
            return QStringLiteral("<ol type=\"a\">");
        case QTextListFormat::ListUpperAlpha:
            return QStringLiteral("<ol type=\"A\">");
        case QTextListFormat::ListLowerRoman:
            return QStringLiteral("<ol type=\"i\">");
        case QTextListFormat::ListUpperRoman:
            return QStringLiteral("<ol type=\"I\">");
        default:
            return QStringLiteral("<ol>");
        }
    }

    void block(const QTextBlock &block)
    {
        const QTextBlockFormat format = block.blockFormat();
        if (const QTextList *list = block.textList()) {
            const int indent = list->format().indent();
            // This must come first: it removes deeper lists, so that afterwards the top of the
            // stack is either this block's list or one that will enclose it.
            closeLists(indent, list);
            if (m_lists.empty() || m_lists.back().list != list) {
                add(listOpenTag(list));
                m_lists.push_back({list, indent, false});
            } else {
                closeItem(m_lists.back());
            }
            // The <li> stays open, because a deeper list may follow and belongs inside it; the
            // next item or the end of the list closes it. Both values go into one arg() call, so a
            // "%1" or "%2" in the user's text is not taken for a placeholder.
            add(QStringLiteral("<li%1>%2").arg(alignmentStyle(format), inlineHtml(block, false)), true);
            m_lists.back().itemOpen = true;
            return;
        }
        closeLists(-1);
        const int level = format.headingLevel();
        // Normal text has heading level 0 and becomes <p>.
        const QString tag = level >= 1 && level <= 6 ? QStringLiteral("h%1").arg(level) : QStringLiteral("p");
        add(QStringLiteral("<%1%2>%3</%1>").arg(tag, alignmentStyle(format), inlineHtml(block, level >= 1)));
    }

    void table(const QTextTable *table)
    {
        add(QStringLiteral("<table>"));
        for (int row = 0; row < table->rows(); ++row) {
            add(QStringLiteral("<tr>"));
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                // For a covered position cellAt() returns the spanning cell, which reports its top
                // left corner. With a cell spanning columns 0 and 1, column 1 gets a cell whose
                // column() is 0 and is skipped; the colspan below accounts for it.
                if (cell.row() != row || cell.column() != column)
                    continue; // covered by a spanning cell
                // Paragraphs of a cell are joined with <br> instead of getting <p> tags: "a" and
                // "b" give <td>a<br>b</td>.
                QStringList parts;
                for (auto it = cell.begin(); !it.atEnd(); ++it)
                    if (it.currentBlock().isValid())
                        parts << inlineHtml(it.currentBlock(), false);
                QString attributes;
                if (cell.rowSpan() > 1)
                    attributes += QStringLiteral(" rowspan=\"%1\"").arg(cell.rowSpan());
                if (cell.columnSpan() > 1)
                    attributes += QStringLiteral(" colspan=\"%1\"").arg(cell.columnSpan());
                add(QStringLiteral("<td%1>%2</td>").arg(attributes, parts.join(QLatin1String("<br>"))));
            }
            add(QStringLiteral("</tr>"));
        }
        add(QStringLiteral("</table>"));
    }
};

} // namespace

QStringList HtmlSerializer::toLines(const QTextDocument &document)
{
    // Even an empty document has one block, which would otherwise come out as an empty <p>.
    if (document.isEmpty())
        return {};
    Writer writer;
    writer.frame(document.rootFrame());
    return writer.lines;
}

QString HtmlSerializer::toHtml(const QTextDocument &document)
{
    QString html;
    for (const QString &line : toLines(document))
        html += line + QLatin1String("\r\n");
    return html;
}
