/*
 * Builds the article's HTML file: write() has document() wrap the body and set the line ends, then
 * asciiHtml() replaces what ASCII cannot hold, and the bytes go to disk in one step.
 */
#include "core/channel/ArticleFile.h"

#include "core/common/LineEnds.h"

#include <QSaveFile>
#include <QStringView>

namespace ArticleFile {

QString asciiHtml(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit <= 127) {
            out += QChar(unit);
            continue;
        }
        char32_t codePoint = unit;
        // Characters beyond U+FFFF take two units: D83D DE00 becomes 128512, and the second unit
        // is skipped.
        if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            codePoint = QChar::surrogateToUcs4(unit, text.at(i + 1).unicode());
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            codePoint = QChar::ReplacementCharacter;
        }
        out += QStringLiteral("&#%1;").arg(quint32(codePoint));
    }
    return out;
}

QString document(const QString &bodyHtml)
{
    QString html = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"us-ascii\">\n</head>\n<body>\n");
    QString body = bodyHtml;
    // Trailing breaks go, so that exactly one precedes the closing tag.
    while (body.endsWith(u'\n') || body.endsWith(u'\r'))
        body.chop(1);
    if (!body.isEmpty())
        html += body + u'\n';
    html += QStringLiteral("</body>\n</html>\n");
    return LineEnds::joinLinesCrLf(html);
}

bool write(const QString &path, const QString &bodyHtml, QString *error)
{
    QSaveFile file(path);
    const QByteArray bytes = asciiHtml(document(bodyHtml)).toLatin1();
    // QSaveFile replaces the target only in commit(); leaving earlier discards the temporary file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace ArticleFile
