#include "core/blog/HtmlMarkupEstimate.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstring>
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

HtmlMarkupEstimate::Attributes HtmlMarkupEstimate::attributes(const QByteArray &html)
{
    Attributes found;
    const char *data = html.constData();
    const qsizetype size = html.size();
    const auto isLetter = [](char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); };
    const auto isSpace = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f'; };
    qsizetype i = 0;
    while (i < size) {
        const void *lt = std::memchr(data + i, '<', size_t(size - i));
        if (!lt)
            break;
        i = static_cast<const char *>(lt) - data + 1;
        const qsizetype nameStart = i < size && data[i] == '/' ? i + 1 : i;
        if (nameStart >= size || !isLetter(data[nameStart]))
            continue;
        qsizetype j = nameStart;
        while (j < size && !isSpace(data[j]) && data[j] != '>' && data[j] != '/')
            ++j;
        // The rest of the tag, as the tokenizer reads it: a quote starts a value only after
        // "=", and a ">" inside a quoted value does not end the tag.
        qint64 count = 0;
        bool inToken = false;
        bool valueNext = false;
        for (; j < size && data[j] != '>'; ++j) {
            const char c = data[j];
            if (isSpace(c) || c == '/') {
                inToken = false;
            } else if (c == '=') {
                valueNext = true;
                inToken = false;
            } else if (valueNext) {
                valueNext = false;
                inToken = true;
                if (c == '"' || c == '\'') {
                    const void *close = std::memchr(data + j + 1, c, size_t(size - j - 1));
                    j = close ? static_cast<const char *>(close) - data : size - 1;
                    inToken = false;
                }
            } else if (!inToken) {
                ++count;
                inToken = true;
            }
        }
        found.most = std::max(found.most, count);
        found.pairs += count * count;
        i = j;
    }
    return found;
}
