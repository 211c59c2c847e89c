#include "FeedToolsText.h"

#include "common/AppFolder.h"

#include <QFile>

namespace FeedToolsText {

QByteArrayList splitLines(const QByteArray &text)
{
    QByteArrayList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype at = 0; at < size; ++at) {
        const char c = text.at(at);
        if (c != '\n' && c != '\r')
            continue;
        lines.append(text.mid(start, at - start));
        if (c == '\r' && at + 1 < size && text.at(at + 1) == '\n')
            ++at;
        start = at + 1;
    }
    if (start < size)
        lines.append(text.mid(start));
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
    names->clear();
    for (const QByteArray &line : splitLines(text)) {
        if (!line.isEmpty())
            names->append(line);
    }
    return true;
}

} // namespace FeedToolsText
