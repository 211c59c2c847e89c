#include "HtmlMarkupEstimate.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

bool HtmlMarkupEstimate::isVoidElement(const QByteArray &name)
{
    static const QSet<QByteArray> voids = {"area",  "base",  "basefont", "bgsound", "br",    "col",
                                           "embed", "frame", "hr",       "img",     "input", "keygen",
                                           "link",  "meta",  "param",    "source",  "track", "wbr"};
    return voids.contains(name);
}

namespace {

bool isFormattingElement(const QByteArray &name)
{
    static const QSet<QByteArray> formatting = {"a",    "b", "big",   "code",   "em",     "font", "i",
                                                "nobr", "s", "small", "strike", "strong", "tt",   "u"};
    return formatting.contains(name);
}

} // namespace

qint64 HtmlMarkupEstimate::reopenedFormatting(const QByteArray &html)
{
    constexpr qsizetype kLongTag = 512;
    constexpr qint64 kFreelyOpen = 8;
    qint64 reopened = 0;
    // Open formatting tags as written, by element name; the parser keeps at most three alike.
    QHash<QByteArray, std::vector<QByteArray>> formatting;
    QHash<QByteArray, int> alike;
    qint64 openFormatting = 0;
    qsizetype nextClose = -1;
    const qsizetype size = html.size();
    const auto isLetter = [](char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); };
    for (qsizetype i = 0; i + 1 < size; ++i) {
        if (html.at(i) != '<')
            continue;
        const bool closing = html.at(i + 1) == '/';
        const qsizetype start = i + (closing ? 2 : 1);
        if (start >= size || !isLetter(html.at(start)))
            continue;
        qsizetype end = start;
        while (end < size && (isLetter(html.at(end)) || (html.at(end) >= '0' && html.at(end) <= '9')))
            ++end;
        const QByteArray name = html.mid(start, end - start).toLower();
        if (closing) {
            if (!isFormattingElement(name)) {
                // A few kept open around much of the text (a wrapped article) cost no more
                // than the text itself; only many different ones multiply.
                reopened += std::max<qint64>(0, openFormatting - kFreelyOpen);
            } else if (auto open = formatting.find(name); open != formatting.end() && !open->empty()) {
                if (!open->back().isEmpty())
                    --alike[open->back()];
                open->pop_back();
                --openFormatting;
            }
            continue;
        }
        if (isFormattingElement(name)) {
            // The first '>' after the name; found once for all tags before it, so that many
            // tags without one do not make the search quadratic.
            if (nextClose < end) {
                nextClose = html.indexOf('>', end);
                if (nextClose < 0)
                    nextClose = size;
            }
            // A long tag is taken as unlike any other rather than copied (tags within tags
            // would make the copying quadratic).
            QByteArray tag;
            if (nextClose - end <= kLongTag) {
                tag = name + ' ' + html.mid(end, nextClose - end).trimmed();
                if (alike.value(tag) >= 3)
                    continue;
                ++alike[tag];
            }
            formatting[name].push_back(tag);
            ++openFormatting;
        }
    }
    return reopened;
}
