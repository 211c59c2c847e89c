/*
 * Turns a web address into text in two steps: `fetch` vets the address and waits for one GET
 * through a client of its own, then `decode` picks a character set for the body. A refused address
 * and a failed transfer both end in nullopt, with the reason in `error` unless that is null.
 */
#include "core/net/WebPageFetch.h"

#include "core/net/HttpClient.h"

#include <QRegularExpression>
#include <QStringDecoder>

QString WebPageFetch::decode(const QByteArray &body, const QByteArray &contentType)
{
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*\"?([\\w.:-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = charset.match(QString::fromLatin1(contentType));
    if (match.hasMatch()) {
        // An unknown name makes the decoder invalid, and the page's own declaration is tried next.
        QStringDecoder decoder(match.captured(1).toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    QStringDecoder decoder = QStringDecoder::decoderForHtml(body);
    if (decoder.isValid())
        return decoder.decode(body);
    // Reached only when the page declares an encoding Qt does not support, as decoderForHtml falls
    // back to UTF-8 by itself.
    return QString::fromUtf8(body);
}

std::optional<QString> WebPageFetch::fetch(const QUrl &url, QString *error, int timeoutMs)
{
    // Stricter than the client, which would take "example.org" as http: here a scheme is required.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || url.host().isEmpty()) {
        if (error)
            *error = tr("%1 is not a web address (http or https).").arg(url.toDisplayString());
        return std::nullopt;
    }
    HttpClient client;
    client.setTransferTimeout(timeoutMs);
    client.setMaxBodySize(kMaxBytes);
    const HttpClient::Result result = client.fetch(url.toString());
    if (result.outcome != HttpClient::Outcome::Success) {
        if (error)
            *error = result.message;
        return std::nullopt;
    }
    return decode(result.body, result.contentType);
}
