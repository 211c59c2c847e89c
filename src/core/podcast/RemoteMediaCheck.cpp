/*
 * Finds out the size and type of a file on a server without downloading it, then words how they
 * differ from what an enclosure claims. askLater sends a HEAD request first, and a second request
 * for one byte follows only if the first gave no usable length and the server could be contacted.
 * Both replies pass through answerOf, which turns them into an Answer for the callback.
 * differences works on such an Answer alone and needs no network.
 */
#include "core/podcast/RemoteMediaCheck.h"

#include "core/net/HttpClient.h"

#include <QMimeDatabase>

namespace {

QString baseType(const QByteArray &contentType)
{
    return QString::fromLatin1(contentType.split(';').first().trimmed()).toLower();
}

// Media types compared by what they stand for: "audio/x-wav" and "audio/wav" are one type.
QString canonicalType(const QString &type)
{
    const QMimeType known = QMimeDatabase().mimeTypeForName(type);
    return known.isValid() ? known.name() : type.toLower();
}

// A missing header arrives as an empty text, which is no number, so it gives -1 just as "abc" or
// "-5" does. A length of 0 is a known length.
qint64 lengthOf(const QByteArray &value)
{
    bool ok = false;
    const qint64 length = value.trimmed().toLongLong(&ok);
    return ok && length >= 0 ? length : -1;
}

} // namespace

namespace {

bool unreachable(const HttpClient::Result &result)
{
    // With no host or no connection, a ranged GET to the same address would hardly do better, so
    // these two outcomes end the check after the HEAD.
    return result.outcome == HttpClient::Outcome::HostNotFound
           || result.outcome == HttpClient::Outcome::ConnectionFailed;
}

// The length a HEAD answer gives; -1 when it failed or said none (then a ranged GET is asked).
qint64 headLength(const HttpClient::Result &result)
{
    return result.outcome == HttpClient::Outcome::Success ? lengthOf(result.header("Content-Length")) : -1;
}

void prepareRanged(HttpClient &ranged, int timeoutMs)
{
    // Some servers refuse HEAD or answer it without a length: ask for the first byte.
    ranged.setTransferTimeout(timeoutMs);
    ranged.setHeader("Range", "bytes=0-0");
    ranged.setHeadersOnly(true);
}

qint64 rangedLength(const HttpClient::Result &result)
{
    if (result.outcome != HttpClient::Outcome::Success)
        return -1;
    if (result.httpStatus == 206) {
        const QByteArray range = result.header("Content-Range");
        const qsizetype slash = range.lastIndexOf('/');
        return slash < 0 ? -1 : lengthOf(range.mid(slash + 1));
    }
    // With another successful status the range was not applied, so Content-Length is that of the
    // whole file.
    return lengthOf(result.header("Content-Length"));
}

RemoteMediaCheck::Answer answerOf(const HttpClient::Result &result, qint64 length)
{
    RemoteMediaCheck::Answer answer;
    if (result.outcome != HttpClient::Outcome::Success) {
        answer.message = result.message;
        return answer;
    }
    answer.reached = true;
    answer.length = length;
    answer.mediaType = baseType(result.contentType);
    return answer;
}

} // namespace

void RemoteMediaCheck::askLater(const QString &address, int timeoutMs, QObject *context,
                                std::function<void(const Answer &)> done)
{
    auto *head = new HttpClient(context);
    head->setTransferTimeout(timeoutMs);
    // The lambda copies the callback, address and timeout because askLater has returned by the
    // time it runs. The client is released with deleteLater since it is still emitting its signal
    // here.
    QObject::connect(head, &HttpClient::finished, context, [=](const HttpClient::Result &result) {
        head->deleteLater();
        const qint64 length = headLength(result);
        if (unreachable(result) || length >= 0) {
            done(answerOf(result, length));
            return;
        }
        auto *ranged = new HttpClient(context);
        prepareRanged(*ranged, timeoutMs);
        QObject::connect(ranged, &HttpClient::finished, context, [=](const HttpClient::Result &second) {
            ranged->deleteLater();
            done(answerOf(second, rangedLength(second)));
        });
        ranged->get(address);
    });
    head->head(address);
}

QStringList RemoteMediaCheck::differences(const Answer &answer, qint64 expectedLength, const QString &expectedType)
{
    QStringList found;
    if (!answer.reached)
        return {answer.message};
    // A silent server is reported even when no length was expected; just the comparison depends on
    // an expected length above 0.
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
