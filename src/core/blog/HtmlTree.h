#pragma once

#include <QByteArray>

#include <functional>

struct GumboInternalNode;
struct GumboInternalOutput;
using GumboNode = GumboInternalNode;

// An HTML page parsed by gumbo, for reading only. Pages nested deeper than kMaxDepth are not
// parsed: gumbo's time grows with the square of the nesting, so a hostile page of a few
// hundred kilobytes could hold a window for minutes. No browser shows such nesting either.
// Nor are pages that make gumbo reopen formatting elements more than kMaxReopened times
// (see HtmlMarkupEstimate): 44 KB of them take gigabytes. Nor are pages with a tag of more than
// kMaxAttributes attributes: the parser compares each with the earlier ones of its tag.
class HtmlTree
{
public:
    static constexpr int kMaxDepth = 2000;
    static constexpr qint64 kMaxReopened = 20000;
    static constexpr qint64 kMaxAttributes = 1000;
    // The sum over the tags of the square of their attribute counts.
    static constexpr qint64 kMaxAttributePairs = qint64(1) << 26;

    explicit HtmlTree(const QByteArray &html);
    ~HtmlTree();
    HtmlTree(const HtmlTree &) = delete;
    HtmlTree &operator=(const HtmlTree &) = delete;

    // Null when the page was refused (see kMaxDepth, kMaxReopened).
    const GumboNode *root() const;

    // Visits the nodes from the root element on, in document order, without recursion (the
    // nesting may be deep). `enter` is called before a node's children and returns false to
    // skip them; `leave` (may be empty) after the children of a node that was entered.
    void walk(const std::function<bool(const GumboNode *node)> &enter,
              const std::function<void(const GumboNode *node)> &leave = {}) const;

    // The page is not read (see kMaxDepth, kMaxReopened, kMaxAttributes).
    static bool refuses(const QByteArray &html);

    // An upper bound of the page's element nesting, counted from its tags alone, is above
    // `limit`. Void elements, self-closing tags and elements whose end tag may be left out do
    // not count.
    static bool nestsDeeperThan(const QByteArray &html, int limit);

private:
    GumboInternalOutput *m_output = nullptr;
};
