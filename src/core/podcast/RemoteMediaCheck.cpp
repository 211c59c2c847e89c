/*
 * Finds out what a server holds at an enclosure address and words the differences from what the
 * feed claims. ask() sends one request, or two when the first leaves the length open, and fills an
 * Answer; differences() works on that Answer alone and does no network work. A length of -1 means
 * "unknown" throughout, which keeps it apart from an empty file of 0 bytes.
 */
#include "core/podcast/RemoteMediaCheck.h"

#include "core/net/HttpClient.h"

#include <QMimeDatabase>

namespace {

// Drops parameters and case: "Audio/MPEG; charset=x" becomes "audio/mpeg".
QString baseType(const QByteArray &contentType)
{
    return QString::fromLatin1(contentType.split(';').first().trimmed()).toLower();
}

// Media types compared by what they stand for: "audio/x-wav" and "audio/wav" are one type.
QString canonicalType(const QString &type)
{
    // A type the database does not know is compared by its lower-case text.
    const QMimeType known = QMimeDatabase().mimeTypeForName(type);
    return known.isValid() ? known.name() : type.toLower();
}

// Missing, malformed and negative values all become -1, as does the "*" a server may send for an
// unknown total.
qint64 lengthOf(const QByteArray &value)
{
    bool ok = false;
    const qint64 length = value.trimmed().toLongLong(&ok);
    return ok && length >= 0 ? length : -1;
}

} // namespace

RemoteMediaCheck::Answer RemoteMediaCheck::ask(const QString &address, int timeoutMs)
{
    Answer answer;
    HttpClient head;
    head.setTransferTimeout(timeoutMs);
    HttpClient::Result result = head.fetchHead(address);
    qint64 length = -1;
    if (result.outcome == HttpClient::Outcome::Success)
        length = lengthOf(result.header("Content-Length"));
    // When the host cannot be found or connected to, a second request is skipped, since it would
    // only add another wait.
    const bool unreachable =
        result.outcome == HttpClient::Outcome::HostNotFound || result.outcome == HttpClient::Outcome::ConnectionFailed;
    if (!unreachable && (result.outcome != HttpClient::Outcome::Success || length < 0)) {
        // Some servers refuse HEAD or answer it without a length: ask for the first byte.
        HttpClient ranged;
        ranged.setTransferTimeout(timeoutMs);
        ranged.setHeader("Range", "bytes=0-0");
        ranged.setHeadersOnly(true);
        result = ranged.fetch(address);
        if (result.outcome == HttpClient::Outcome::Success) {
            // Status 206 carries just the requested part, so the full size stands after the slash
            // of Content-Range: "bytes 0-0/5000" gives 5000. With another status the server has
            // not sent a part, and Content-Length is used.
            if (result.httpStatus == 206) {
                const QByteArray range = result.header("Content-Range");
                const qsizetype slash = range.lastIndexOf('/');
                length = slash < 0 ? -1 : lengthOf(range.mid(slash + 1));
            } else {
                length = lengthOf(result.header("Content-Length"));
            }
        }
    }
    // `result` belongs to the last request made, so a failed second request decides even after a
    // HEAD that succeeded.
    if (result.outcome != HttpClient::Outcome::Success) {
        answer.message = result.message;
        return answer;
    }
    answer.reached = true;
    answer.length = length;
    answer.mediaType = baseType(result.contentType);
    return answer;
}

QStringList RemoteMediaCheck::differences(const Answer &answer, qint64 expectedLength, const QString &expectedType)
{
    QStringList found;
    // Without an answer there is nothing to compare, so the reason is the only entry.
    if (!answer.reached)
        return {answer.message};
    if (answer.length < 0)
        found << tr("The server does not say how long the file is.");
    else if (expectedLength > 0 && answer.length != expectedLength)
        found << tr("Length: the server has %1 bytes, the enclosure says %2.").arg(answer.length).arg(expectedLength);
    const QString expected = baseType(expectedType.toLatin1());
    if (answer.mediaType.isEmpty())
        found << tr("The server does not say what type the file is.");
    else if (!expected.isEmpty() && canonicalType(answer.mediaType) != canonicalType(expected))
        found << tr("Type: the server sends %1, the enclosure says %2.").arg(answer.mediaType, expected);
    return found;
}
