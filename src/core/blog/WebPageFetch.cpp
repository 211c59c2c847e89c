/*
 * Loads a web page and returns its text, blocking the caller while a local event loop runs the
 * transfer. The address is checked before a request is made; the transfer is then bounded by a
 * size limit and two time limits. The body is decoded only after a transfer without error;
 * otherwise the caller gets nullopt and, if it asked for one, a message.
 */
#include "WebPageFetch.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimer>

// Tries the charset of the HTTP header first, then what the HTML itself declares, then UTF-8. The
// header `text/html; charset="utf-8"` yields `utf-8`; a name Qt has no decoder for falls through
// to the next step.
QString WebPageFetch::decode(const QByteArray &body, const QByteArray &contentType)
{
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*\"?([\\w.:-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = charset.match(QString::fromLatin1(contentType));
    if (match.hasMatch()) {
        QStringDecoder decoder(match.captured(1).toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    QStringDecoder decoder = QStringDecoder::decoderForHtml(body);
    if (decoder.isValid())
        return decoder.decode(body);
    return QString::fromUtf8(body);
}

std::optional<QString> WebPageFetch::fetch(const QUrl &url, QString *error, int timeoutMs)
{
    const auto failWith = [error](const QString &message) -> std::optional<QString> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return failWith(tr("%1 is not a web address (http or https).").arg(url.toDisplayString()));

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // Redirects are followed, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(10);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = manager.get(request);

    // Also the context object of the connections and the timer below, so their lambdas, which use
    // locals, cannot run once this function has returned.
    QEventLoop loop;
    // Tells an abort for size from one for time, as both end in the same network error.
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 total) {
        // The total is -1 when the server does not announce a length, so the bytes received are
        // checked as well.
        if (received > kMaxBytes || total > kMaxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    // A second guard in case the transfer time-out never fires (e.g. a slow trickle).
    QTimer::singleShot(timeoutMs + 1000, &loop, [reply] { reply->abort(); });
    // A reply that has already finished sends no further signal to quit the loop.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    std::optional<QString> result;
    if (tooLarge) {
        // Shifting by 20 turns bytes into MB: 5242880 would show as 5.
        result = failWith(tr("The page at %1 is larger than %2 MB.").arg(url.toDisplayString()).arg(kMaxBytes >> 20));
    } else if (reply->error() != QNetworkReply::NoError) {
        const QString reason =
            reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError
                ? tr("no answer within %1 seconds").arg(timeoutMs / 1000)
                : reply->errorString();
        result = failWith(tr("Cannot load %1: %2").arg(url.toDisplayString(), reason));
    } else {
        result = decode(reply->readAll(), reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
    }
    // Comes last, because the error text and the body are read from the reply.
    delete reply;
    return result;
}
