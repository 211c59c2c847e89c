#include "core/blog/HtmlCleaner.h"

#include "core/blog/HtmlMarkupEstimate.h"
#include "core/blog/HtmlTree.h"

#include <gumbo.h>

#include <QByteArray>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {

bool isRemovedElement(const QByteArray &name)
{
    static const QSet<QByteArray> removed = {"script", "style", "iframe", "frame", "frameset",
                                             "object", "embed", "applet", "form",  "noscript",
                                             "meta",   "link",  "base",   "svg",   "math"};
    return removed.contains(name);
}

// Their text is written as it stands: the parser ends them only at their own end tag.
bool isRawTextElement(const QByteArray &name)
{
    return name == "noembed" || name == "noframes";
}

// Dropped, what they hold kept as text: a browser shows the rest of the page after
// "<plaintext>" as text, and "<xmp>" and "<listing>" are old forms of the same.
bool isUnwrappedElement(const QByteArray &name)
{
    return name == "plaintext" || name == "xmp" || name == "listing";
}

bool isAddressAttribute(const QByteArray &name)
{
    static const QSet<QByteArray> addresses = {"href",    "src",        "action", "formaction", "background", "poster",
                                               "cite",    "longdesc",   "lowsrc", "dynsrc",     "codebase",   "data",
                                               "usemap",  "xlink:href", "srcset", "manifest",   "ping",       "profile",
                                               "classid", "archive",    "icon"};
    return addresses.contains(name);
}

bool isPlainName(const QByteArray &name)
{
    if (name.isEmpty())
        return false;
    for (const char ch : name) {
        const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-'
                        || ch == '_' || ch == ':' || ch == '.';
        if (!ok)
            return false;
    }
    return true;
}

// Browsers skip blanks and control characters inside an address's scheme ("java\tscript:").
bool isHostileAddress(const char *value, bool anywhere)
{
    QByteArray squeezed;
    for (const char *p = value; *p; ++p) {
        const auto ch = static_cast<unsigned char>(*p);
        if (ch > 0x20 && ch != 0x7f)
            squeezed.append(char(ch >= 'A' && ch <= 'Z' ? ch + ('a' - 'A') : ch));
    }
    for (const char *scheme : {"javascript:", "vbscript:", "data:"}) {
        if (anywhere ? squeezed.contains(scheme) : squeezed.startsWith(scheme))
            return true;
    }
    return false;
}

bool keepsAttribute(const GumboAttribute *attribute)
{
    const QByteArray name(attribute->name);
    // A style attribute can cover the page or load from elsewhere.
    if (!isPlainName(name) || name.startsWith("on") || name == "style")
        return false;
    if (isAddressAttribute(name))
        return !isHostileAddress(attribute->value, name == "srcset");
    return true;
}

QByteArray tagName(const GumboNode *node)
{
    const GumboElement &element = node->v.element;
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return QByteArray(gumbo_normalized_tagname(element.tag));
    GumboStringPiece piece = element.original_tag;
    gumbo_tag_from_original_text(&piece);
    QByteArray name(piece.data, qsizetype(piece.length));
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (QByteArrayView(" \t\n\r\f/>").contains(name.at(i))) {
            name.truncate(i);
            break;
        }
    }
    return name.toLower();
}

void appendEscaped(QByteArray &out, const char *text, bool attribute)
{
    for (const char *p = text; *p; ++p) {
        switch (*p) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += attribute ? "&quot;" : "\"";
            break;
        default:
            out += *p;
        }
    }
}

void appendStartTag(QByteArray &out, const QByteArray &name, const GumboNode *node)
{
    out += '<';
    out += name;
    const GumboVector &attributes = node->v.element.attributes;
    for (unsigned int i = 0; i < attributes.length; ++i) {
        const auto *attribute = static_cast<const GumboAttribute *>(attributes.data[i]);
        if (!keepsAttribute(attribute))
            continue;
        out += ' ';
        out += attribute->name;
        out += "=\"";
        appendEscaped(out, attribute->value, true);
        out += '"';
    }
    out += '>';
}

// Written from the tree without recursion, so that no nesting can exhaust the stack.
QByteArray serializeChildren(const GumboNode *root)
{
    struct Open
    {
        const GumboNode *node;
        QByteArray name;
        unsigned int next;
    };
    QByteArray out;
    std::vector<Open> stack;
    stack.push_back({root, QByteArray(), 0});
    while (!stack.empty()) {
        Open &top = stack.back();
        const GumboVector &children = top.node->v.element.children;
        if (top.next >= children.length) {
            if (!top.name.isEmpty() && !HtmlMarkupEstimate::isVoidElement(top.name))
                out += "</" + top.name + '>';
            stack.pop_back();
            continue;
        }
        const auto *child = static_cast<const GumboNode *>(children.data[top.next++]);
        switch (child->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
            if (isRawTextElement(top.name))
                out += child->v.text.text;
            else
                appendEscaped(out, child->v.text.text, false);
            break;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            if (child->v.element.tag_namespace != GUMBO_NAMESPACE_HTML)
                break;
            const QByteArray name = tagName(child);
            if (isRemovedElement(name))
                break;
            if (!isPlainName(name) || isUnwrappedElement(name)) {
                // A tag that cannot be written back: keep what it holds.
                stack.push_back({child, QByteArray(), 0});
                break;
            }
            appendStartTag(out, name, child);
            stack.push_back({child, name, 0});
            break;
        }
        case GUMBO_NODE_COMMENT:
        case GUMBO_NODE_DOCUMENT:
            break;
        }
    }
    return out;
}

} // namespace

QString HtmlCleaner::clean(const QString &html)
{
    if (html.isEmpty())
        return html;
    const QByteArray utf8 = html.toUtf8();
    // The parser slows down with the square of the nesting, and grows without bound when it
    // reopens many formatting elements many times; such input is not ordinary markup.
    if (HtmlTree::refuses(utf8))
        return html.toHtmlEscaped();

    GumboOptions options = kGumboDefaultOptions;
    options.fragment_context = GUMBO_TAG_BODY;
    options.fragment_namespace = GUMBO_NAMESPACE_HTML;
    options.max_errors = 0; // the errors are not used; recording them costs time and memory
    GumboOutput *output = gumbo_parse_with_options(&options, utf8.constData(), size_t(utf8.size()));
    const QByteArray cleaned = serializeChildren(output->root);
    gumbo_destroy_output(&options, output);
    return QString::fromUtf8(cleaned);
}
