/*
 * Rewrites line ends in a single pass, copying the text between two breaks as one slice.
 */
#include "core/common/LineEnds.h"

namespace LineEnds {

QString joinLinesCrLf(const QString &text)
{
    if (text.isEmpty())
        return QString();
    QString result;
    result.reserve(text.size() + text.size() / 16);
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar ch = text.at(i);
        if (ch != QLatin1Char('\r') && ch != QLatin1Char('\n'))
            continue;
        result += QStringView(text).mid(start, i - start);
        result += QLatin1String("\r\n");
        // CR LF counts as one break; without this skip "a\r\nb" would gain an empty line.
        if (ch == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // Text after the last break gets one too; "a\n" leaves start at size and adds nothing.
    if (start < size) {
        result += QStringView(text).mid(start);
        result += QLatin1String("\r\n");
    }
    return result;
}

} // namespace LineEnds
