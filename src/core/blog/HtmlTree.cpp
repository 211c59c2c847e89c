#include "HtmlTree.h"

#include <gumbo.h>

#include <QList>

#include <cstring>
#include <strings.h>

namespace {

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Elements that never hold others, or whose end tag may be left out: a run of them does not
// nest.
bool neverNests(const char *name, qsizetype length)
{
    static const char *const names[] = {"area",  "base",  "br",       "col",      "embed", "hr",  "img", "input",
                                        "link",  "meta",  "param",    "source",   "track", "wbr", "p",   "li",
                                        "dt",    "dd",    "option",   "optgroup", "tr",    "td",  "th",  "thead",
                                        "tbody", "tfoot", "colgroup", "rb",       "rt",    "rp",  "rtc"};
    for (const char *candidate : names) {
        if (qsizetype(std::strlen(candidate)) == length && strncasecmp(candidate, name, size_t(length)) == 0)
            return true;
    }
    return false;
}

GumboOptions parseOptions()
{
    GumboOptions options = kGumboDefaultOptions;
    // Parse errors are not used; recording them copies the open elements for every one of
    // them, which needs memory in the square of the nesting.
    options.max_errors = 0;
    return options;
}

} // namespace

HtmlTree::HtmlTree(const QByteArray &html)
{
    if (nestsDeeperThan(html, kMaxDepth))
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

bool HtmlTree::nestsDeeperThan(const QByteArray &html, int limit)
{
    const char *data = html.constData();
    const qsizetype size = html.size();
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
