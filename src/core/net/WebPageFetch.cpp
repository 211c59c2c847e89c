/*
 * Turns a page's raw bytes into text and decides which addresses may be fetched, with static
 * functions that share no state.
 */
#include "core/net/WebPageFetch.h"

#include "core/net/HttpClient.h"

#include <QRegularExpression>
#include <QStringDecoder>

QString WebPageFetch::decode(const QByteArray &body, const QByteArray &contentType)
{
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*\"?([\\w.:-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Latin-1 maps each byte to one character, so odd bytes in the header cannot break the match;
    // `text/html; charset="utf-8"` captures utf-8 without its quotes.
    const QRegularExpressionMatch match = charset.match(QString::fromLatin1(contentType));
    if (match.hasMatch()) {
        QStringDecoder decoder(match.captured(1).toLatin1().constData());
        // A charset name Qt does not know gives an invalid decoder, and the page's own bytes then
        // decide.
        if (decoder.isValid())
            return decoder.decode(body);
    }
    QStringDecoder decoder = QStringDecoder::decoderForHtml(body);
    if (decoder.isValid())
        return decoder.decode(body);
    return QString::fromUtf8(body);
}

QString WebPageFetch::refusal(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return tr("%1 is not a web address (http or https).").arg(url.toDisplayString());
    return QString();
}

void WebPageFetch::prepareClient(HttpClient &client, int timeoutMs)
{
    client.setTransferTimeout(timeoutMs);
    client.setMaxBodySize(kMaxBytes);
}
