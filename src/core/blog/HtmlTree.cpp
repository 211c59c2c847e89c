#include "core/blog/HtmlTree.h"

#include "core/blog/HtmlMarkupEstimate.h"

#include <gumbo.h>

#include <QList>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

namespace {

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Elements that never hold others, or whose end tag may be left out: a run of them does not
// nest.
bool neverNests(const char *name, qsizetype length)
{
    using namespace std::string_view_literals;
    static constexpr std::string_view names[] = {
        "area"sv,  "base"sv,  "br"sv,       "col"sv,      "embed"sv, "hr"sv,  "img"sv, "input"sv,
        "link"sv,  "meta"sv,  "param"sv,    "source"sv,   "track"sv, "wbr"sv, "p"sv,   "li"sv,
        "dt"sv,    "dd"sv,    "option"sv,   "optgroup"sv, "tr"sv,    "td"sv,  "th"sv,  "thead"sv,
        "tbody"sv, "tfoot"sv, "colgroup"sv, "rb"sv,       "rt"sv,    "rp"sv,  "rtc"sv};
    constexpr qsizetype longest = 8;
    if (length > longest)
        return false;
    // Setting bit 5 lower-cases ASCII letters and turns no other byte into one.
    char lower[longest];
    for (qsizetype i = 0; i < length; ++i)
        lower[i] = char(name[i] | 0x20);
    const std::string_view candidate(lower, size_t(length));
    return std::find(std::begin(names), std::end(names), candidate) != std::end(names);
}

GumboOptions parseOptions()
{
    GumboOptions options = kGumboDefaultOptions;
    // Parse errors are not used; recording them copies the open elements for every one of
    // them, which needs memory in the square of the nesting.
    options.max_errors = 0;
    return options;
}

// Every formatting element reopened comes from a "<" and is reopened at most once per other
// "<", so a page with few tags cannot reach the bound and is not counted.
bool reopensTooMuch(const QByteArray &html)
{
    const qint64 tags = std::count(html.cbegin(), html.cend(), '<');
    return tags * tags > HtmlTree::kMaxReopened
           && HtmlMarkupEstimate::reopenedFormatting(html) > HtmlTree::kMaxReopened;
}

// One tag with more attributes than any page needs, or so many tags with many that comparing
// them would take seconds.
bool crowdedAttributes(const QByteArray &html)
{
    const HtmlMarkupEstimate::Attributes attributes = HtmlMarkupEstimate::attributes(html);
    return attributes.most > HtmlTree::kMaxAttributes || attributes.pairs > HtmlTree::kMaxAttributePairs;
}

} // namespace

HtmlTree::HtmlTree(const QByteArray &html)
{
    if (refuses(html))
        return;
    static const GumboOptions options = parseOptions();
    m_output = gumbo_parse_with_options(&options, html.constData(), size_t(html.size()));
}

HtmlTree::~HtmlTree()
{
    if (m_output)
        gumbo_destroy_output(&kGumboDefaultOptions, m_output);
}

const GumboNode *HtmlTree::root() const
{
    return m_output ? m_output->root : nullptr;
}

void HtmlTree::walk(const std::function<bool(const GumboNode *node)> &enter,
                    const std::function<void(const GumboNode *node)> &leave) const
{
    if (!root())
        return;
    struct Frame
    {
        const GumboNode *node;
        unsigned next; // the next child to visit
    };
    QList<Frame> stack;
    if (enter(root()))
        stack.append(Frame{root(), 0});
    while (!stack.isEmpty()) {
        Frame &top = stack.last();
        const GumboNode *node = top.node;
        const bool hasChildren =
            node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE || node->type == GUMBO_NODE_DOCUMENT;
        const GumboVector *children = !hasChildren                        ? nullptr
                                      : node->type == GUMBO_NODE_DOCUMENT ? &node->v.document.children
                                                                          : &node->v.element.children;
        if (!children || top.next >= children->length) {
            stack.removeLast();
            if (leave)
                leave(node);
            continue;
        }
        const auto *child = static_cast<const GumboNode *>(children->data[top.next++]);
        if (enter(child))
            stack.append(Frame{child, 0});
    }
}

bool HtmlTree::refuses(const QByteArray &html)
{
    return nestsDeeperThan(html, kMaxDepth) || reopensTooMuch(html) || crowdedAttributes(html);
}

bool HtmlTree::nestsDeeperThan(const QByteArray &html, int limit)
{
    const char *data = html.constData();
    const qsizetype size = html.size();
    // Every level begins with a "<": a page with few of them is read no further.
    if (std::count(data, data + size, '<') <= limit)
        return false;
    int depth = 0;
    qsizetype nextClose = -1; // the next '>' at or after the current tag name; `size` when none
    for (qsizetype i = 0; i + 1 < size; ++i) {
        if (data[i] != '<')
            continue;
        const bool end = data[i + 1] == '/';
        qsizetype nameStart = end ? i + 2 : i + 1;
        if (nameStart >= size || !isAsciiLetter(data[nameStart]))
            continue; // comments, declarations and stray "<" never nest
        qsizetype nameEnd = nameStart + 1;
        while (nameEnd < size && data[nameEnd] != '>' && data[nameEnd] != '/' && data[nameEnd] != ' '
               && data[nameEnd] != '\t' && data[nameEnd] != '\n' && data[nameEnd] != '\r' && data[nameEnd] != '\f')
            ++nameEnd;
        if (neverNests(data + nameStart, nameEnd - nameStart))
            continue;
        if (end) {
            depth = depth > 0 ? depth - 1 : 0;
            continue;
        }
        if (nextClose < nameEnd) {
            const void *close = nameEnd < size ? std::memchr(data + nameEnd, '>', size_t(size - nameEnd)) : nullptr;
            nextClose = close ? static_cast<const char *>(close) - data : size;
        }
        if (nextClose < size && data[nextClose - 1] == '/')
            continue; // <x/>
        if (++depth > limit)
            return true;
    }
    return false;
}
