#include "core/blog/BlogText.h"

#include "core/blog/HtmlTree.h"
#include "core/common/XmlEscape.h"

#include <QByteArray>

#include <gumbo.h>

#include <algorithm>
#include <vector>

namespace {

bool isSchemeCharacter(QChar ch, bool first)
{
    const char16_t c = ch.unicode();
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    return letter || (!first && ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.'));
}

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
    QString text = QString::fromUtf8(node->v.text.text);
    text.remove(QChar::ObjectReplacementCharacter); // where a rich-text view had a picture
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

// Writes the listing excerpt of a parsed body (see listingExcerpt).
class ExcerptWriter
{
public:
    explicit ExcerptWriter(int characters) : m_left(characters) {}

    bool full() const { return m_full; }
    bool cut() const { return m_cut; }
    bool shows() const { return m_shows; }
    QString result() const { return m_out; }

    bool enter(const GumboNode *node)
    {
        if (m_cut)
            return false;
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_CDATA || node->type == GUMBO_NODE_WHITESPACE) {
            text(QString::fromUtf8(node->v.text.text));
            return false;
        }
        if (node->type != GUMBO_NODE_ELEMENT)
            return false;
        const GumboTag tag = node->v.element.tag;
        if (isHidden(tag))
            return false;
        if (tag == GUMBO_TAG_IMG) {
            picture(node);
            return false;
        }
        if (tag == GUMBO_TAG_BR) {
            if (!m_full)
                m_out += QLatin1String("<br>");
            return false;
        }
        if (!isKept(tag) || m_full)
            return true; // its text alone; after the cut only to see whether more follows
        m_out += QLatin1Char('<') + QLatin1String(gumbo_normalized_tagname(tag));
        if (tag == GUMBO_TAG_A) {
            attribute(node, "href", true);
            attribute(node, "title", false);
        } else if (tag == GUMBO_TAG_OL) {
            number(node, "start");
        }
        m_out += QLatin1Char('>');
        m_open.push_back(tag);
        return true;
    }

    void leave(const GumboNode *node)
    {
        if (node->type != GUMBO_NODE_ELEMENT || m_open.empty() || m_open.back() != node->v.element.tag || m_full)
            return;
        m_out += QLatin1String("</") + QLatin1String(gumbo_normalized_tagname(m_open.back())) + QLatin1Char('>');
        m_open.pop_back();
    }

    // Closes what is still open at the cut.
    void finish()
    {
        while (!m_open.empty()) {
            m_out += QLatin1String("</") + QLatin1String(gumbo_normalized_tagname(m_open.back())) + QLatin1Char('>');
            m_open.pop_back();
        }
    }

private:
    // Elements whose content a reader never sees as text of the entry.
    static bool isHidden(GumboTag tag)
    {
        switch (tag) {
        case GUMBO_TAG_HEAD:
        case GUMBO_TAG_TITLE:
        case GUMBO_TAG_SCRIPT:
        case GUMBO_TAG_STYLE:
        case GUMBO_TAG_TEMPLATE:
        case GUMBO_TAG_NOSCRIPT:
        case GUMBO_TAG_NOEMBED:
        case GUMBO_TAG_NOFRAMES:
        case GUMBO_TAG_IFRAME:
        case GUMBO_TAG_OBJECT:
        case GUMBO_TAG_EMBED:
        case GUMBO_TAG_APPLET:
        case GUMBO_TAG_SVG:
        case GUMBO_TAG_MATH:
        case GUMBO_TAG_SELECT:
        case GUMBO_TAG_TEXTAREA:
            return true;
        default:
            return false;
        }
    }

    // Elements written as elements (without their attributes but those named in enter).
    static bool isKept(GumboTag tag)
    {
        switch (tag) {
        case GUMBO_TAG_P:
        case GUMBO_TAG_UL:
        case GUMBO_TAG_OL:
        case GUMBO_TAG_LI:
        case GUMBO_TAG_DL:
        case GUMBO_TAG_DT:
        case GUMBO_TAG_DD:
        case GUMBO_TAG_B:
        case GUMBO_TAG_I:
        case GUMBO_TAG_U:
        case GUMBO_TAG_S:
        case GUMBO_TAG_EM:
        case GUMBO_TAG_STRONG:
        case GUMBO_TAG_SUB:
        case GUMBO_TAG_SUP:
        case GUMBO_TAG_CODE:
        case GUMBO_TAG_PRE:
        case GUMBO_TAG_BLOCKQUOTE:
        case GUMBO_TAG_A:
            return true;
        default:
            return false;
        }
    }

    static QString escapedText(const QString &text) { return QString::fromUtf8(XmlEscape::attribute(text.toUtf8())); }

    void text(QString value)
    {
        value.remove(QChar::ObjectReplacementCharacter);
        if (value.trimmed().isEmpty()) {
            if (!m_full && !value.isEmpty())
                m_out += QLatin1Char(' ');
            return;
        }
        if (m_full) {
            m_cut = true;
            return;
        }
        m_shows = true;
        if (value.front().isSpace())
            m_out += QLatin1Char(' ');
        // Runs of white space count as the one blank a browser shows.
        const QString shown = value.simplified();
        const qsizetype count = BlogText::characterCount(shown);
        if (count <= m_left) {
            m_left -= count;
            m_out += escapedText(value.trimmed());
        } else {
            m_out += escapedText(BlogText::leftCharacters(shown, m_left));
            m_left = 0;
            m_cut = true;
        }
        m_full = m_left == 0;
        if (!m_full && value.back().isSpace())
            m_out += QLatin1Char(' ');
    }

    void picture(const GumboNode *node)
    {
        const GumboAttribute *src = gumbo_get_attribute(&node->v.element.attributes, "src");
        if (!src || BlogText::safeLink(QString::fromUtf8(src->value)).isEmpty())
            return;
        if (m_full) {
            m_cut = true;
            return;
        }
        m_shows = true;
        m_out += QLatin1String("<img");
        attribute(node, "src", true);
        attribute(node, "alt", false);
        attribute(node, "title", false);
        number(node, "width");
        number(node, "height");
        m_out += QLatin1Char('>');
    }

    void attribute(const GumboNode *node, const char *name, bool isLink)
    {
        const GumboAttribute *found = gumbo_get_attribute(&node->v.element.attributes, name);
        if (!found)
            return;
        QString value = QString::fromUtf8(found->value);
        if (isLink)
            value = BlogText::safeLink(value);
        if (isLink && value.isEmpty())
            return;
        m_out += QLatin1Char(' ') + QLatin1String(name) + QLatin1String("=\"") + escapedText(value) + QLatin1Char('"');
    }

    // A size or count: digits only.
    void number(const GumboNode *node, const char *name)
    {
        const GumboAttribute *found = gumbo_get_attribute(&node->v.element.attributes, name);
        if (!found)
            return;
        const QByteArray value = QByteArray(found->value).trimmed();
        if (value.isEmpty() || value.size() > 9
            || !std::all_of(value.cbegin(), value.cend(), [](char c) { return c >= '0' && c <= '9'; }))
            return;
        m_out +=
            QLatin1Char(' ') + QLatin1String(name) + QLatin1String("=\"") + QLatin1String(value) + QLatin1Char('"');
    }

    QString m_out;
    std::vector<GumboTag> m_open;
    qsizetype m_left;
    bool m_full = false;  // the excerpt has all its characters
    bool m_cut = false;   // and more follows
    bool m_shows = false; // it has text or a picture
};

} // namespace

namespace BlogText {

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

QString BlogText::listingExcerpt(const QString &html, int characters, bool *cut)
{
    const QByteArray bytes = html.toUtf8();
    if (cut)
        *cut = false;
    // Refused whole, not start by start: each start short of the limits would be parsed,
    // at the cost that the limits are there to bound.
    if (HtmlTree::refuses(bytes))
        return QString();
    // The excerpt needs the body's first few hundred characters: only the start of a body is
    // read (gumbo's time is most of a publishing run's otherwise), a longer start when the
    // excerpt does not end within it. A start cut in a tag or character only loses what lies
    // past the excerpt: it counts as ended only where more text or a picture follows.
    for (qsizetype size = 512;; size *= 4) {
        const bool whole = size >= bytes.size();
        const HtmlTree tree(whole ? bytes : bytes.left(size));
        ExcerptWriter writer(characters);
        tree.walk([&writer](const GumboNode *node) { return writer.enter(node); },
                  [&writer](const GumboNode *node) { writer.leave(node); });
        if (!whole && !writer.cut())
            continue;
        writer.finish();
        if (cut)
            *cut = writer.cut();
        return writer.shows() ? writer.result() : QString();
    }
}

namespace BlogText {

QString safeLink(const QString &address)
{
    // Browsers drop blanks and control characters around an address and tabs and line ends
    // within it: "java\tscript:" is a script address to them.
    QString squeezed;
    for (const QChar ch : address) {
        if (ch != QLatin1Char('\t') && ch != QLatin1Char('\n') && ch != QLatin1Char('\r'))
            squeezed.append(ch);
    }
    qsizetype start = 0;
    while (start < squeezed.size() && squeezed.at(start).unicode() <= 0x20)
        ++start;
    qsizetype i = start;
    while (i < squeezed.size() && isSchemeCharacter(squeezed.at(i), i == start))
        ++i;
    if (i == start || i >= squeezed.size() || squeezed.at(i) != QLatin1Char(':'))
        return address; // no scheme: a relative address
    const QString scheme = squeezed.sliced(start, i - start).toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        return address;
    return QString();
}

qsizetype characterCount(const QString &text)
{
    qsizetype count = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

QString leftCharacters(const QString &text, qsizetype count)
{
    qsizetype i = 0;
    const qsizetype size = text.size();
    for (qsizetype taken = 0; taken < count && i < size; ++taken) {
        if (text.at(i).isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate())
            ++i;
        ++i;
    }
    return text.left(i);
}

} // namespace BlogText
