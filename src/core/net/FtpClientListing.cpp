#include "core/net/FtpClientListing.h"

#include <QRegularExpression>

namespace {

// "drwxr-xr-x 2 owner group 4096 Dec 15 08:03 name with blanks" (the link count, owner and
// group may be missing on some servers; the date is always three fields before the name).
const QRegularExpression &unixLine()
{
    static const QRegularExpression expression(
        QStringLiteral(R"(^([bcdlps-])[rwxsStTl-]{9}[+@.]?\s+(?:\S+\s+){1,4}?\d+\s+)"
                       R"((?:\w{3}\s+\d{1,2}\s+(?:\d{1,2}:\d{2}|\d{4}))\s+(.+)$)"));
    return expression;
}

// "01-16-02  11:14AM       <DIR>          name" or "... 1234 name".
const QRegularExpression &dosLine()
{
    static const QRegularExpression expression(
        QStringLiteral(R"(^\d{2}-\d{2}-\d{2,4}\s+\d{1,2}:\d{2}(?:[AaPp][Mm])?\s+(<DIR>|\d+)\s+(.+)$)"));
    return expression;
}

} // namespace

FtpListingEntry FtpClientListing::parseLine(const QString &line)
{
    FtpListingEntry entry;
    entry.line = line;
    if (const QRegularExpressionMatch match = unixLine().match(line); match.hasMatch()) {
        const QChar type = match.captured(1).at(0);
        entry.name = match.captured(2);
        if (type == QLatin1Char('l')) {
            // A link shows as "name -> target"; most links on web servers point at folders.
            const qsizetype arrow = entry.name.indexOf(QLatin1String(" -> "));
            if (arrow > 0)
                entry.name.truncate(arrow);
        }
        entry.isDirectory = type == QLatin1Char('d') || type == QLatin1Char('l');
        return entry;
    }
    if (const QRegularExpressionMatch match = dosLine().match(line); match.hasMatch()) {
        entry.isDirectory = match.captured(1) == QLatin1String("<DIR>");
        entry.name = match.captured(2);
        return entry;
    }
    entry.name = line.trimmed();
    return entry;
}

QList<FtpListingEntry> FtpClientListing::parse(const QByteArray &listing)
{
    QList<FtpListingEntry> entries;
    for (QByteArray line : listing.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith("total "))
            continue;
        entries.append(parseLine(QString::fromUtf8(line)));
    }
    return entries;
}
