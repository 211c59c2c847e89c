/*
 * Cuts text into lines as views, without copying, and builds the other two helpers on that.
 * splitLineViews does the work; splitLines turns its views into byte arrays of their own, and
 * readNameList keeps the lines that are not empty. No state is held between calls.
 */
#include "core/feedtools/FeedToolsText.h"

#include "core/common/AppFolder.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace FeedToolsText {

QList<QByteArrayView> splitLineViews(QByteArrayView text)
{
    QList<QByteArrayView> lines;
    const char *const begin = text.data();
    const char *const end = begin + text.size();
    const char *start = begin;
    // Leaves before any search, so memchr is not handed the pointer of a null view.
    if (text.isEmpty())
        return lines;
    if (!std::memchr(begin, '\r', std::size_t(text.size()))) {
        // Line feeds only, as most texts have: found with memchr rather than byte by byte.
        lines.reserve(std::count(begin, end, '\n') + 1);
        while (const char *at = static_cast<const char *>(std::memchr(start, '\n', std::size_t(end - start)))) {
            lines.append(QByteArrayView(start, at - start));
            start = at + 1;
        }
    } else {
        for (const char *at = begin; at < end; ++at) {
            if (*at != '\n' && *at != '\r')
                continue;
            lines.append(QByteArrayView(start, at - start));
            // CR LF is one line end: "a\r\nb" gives "a" and "b", with no empty line between them.
            if (*at == '\r' && at + 1 < end && at[1] == '\n')
                ++at;
            start = at + 1;
        }
    }
    // Text is left over only without a final line end: "a\nb" adds "b" here, "a\nb\n" adds
    // nothing.
    if (start < end)
        lines.append(QByteArrayView(start, end - start));
    return lines;
}

QByteArrayList splitLines(const QByteArray &text)
{
    QByteArrayList lines;
    for (const QByteArrayView line : splitLineViews(text))
        lines.append(line.toByteArray());
    return lines;
}

bool readNameList(const QString &fileName, QByteArrayList *names)
{
    // The lists are a few dozen short names; anything larger is not ours.
    constexpr qint64 kMaxSize = 1024 * 1024;
    QFile file(AppFolder::filePath(fileName));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSize)
        return false;
    const QByteArray text = file.read(kMaxSize);
    if (file.error() != QFileDevice::NoError)
        return false;
    // Cleared only once the read has succeeded, so on false the caller's list is as it was.
    names->clear();
    for (const QByteArray &line : splitLines(text)) {
        if (!line.isEmpty())
            names->append(line);
    }
    return true;
}

} // namespace FeedToolsText
