#include "core/net/HttpClient.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

QString sizeText(qint64 bytes)
{
    return QStringLiteral("%1 MiB").arg(double(bytes) / (1024.0 * 1024.0), 0, 'f', bytes % (1024 * 1024) ? 1 : 0);
}

} // namespace

QByteArray HttpClient::Result::header(const QByteArray &name) const
{
    for (const auto &pair : headers) {
        if (pair.first.compare(name, Qt::CaseInsensitive) == 0)
            return pair.second;
    }
    return QByteArray();
}

HttpClient::HttpClient(QObject *parent) : QObject(parent), m_timer(new QTimer(this)), m_rateTimer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &HttpClient::onTimeout);
    connect(m_rateTimer, &QTimer::timeout, this, &HttpClient::onRateCheck);
}

HttpClient::~HttpClient()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void HttpClient::setHeader(const QByteArray &name, const QByteArray &value)
{
    for (auto &header : m_headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    }
    m_headers.append({name, value});
}

QNetworkAccessManager *HttpClient::sharedManager()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        // Never follow a redirect from https to http; count hops ourselves below.
        manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return manager;
}

QUrl HttpClient::urlFromAddress(const QString &address)
{
    const QString trimmed = address.trimmed();
    QUrl url(trimmed, QUrl::TolerantMode);
    if (url.scheme().isEmpty() || (url.host().isEmpty() && !trimmed.contains(QLatin1String("//"))))
        url = QUrl(QStringLiteral("http://") + trimmed, QUrl::TolerantMode);
    return url;
}

void HttpClient::get(const QString &address)
{
    start(Verb::Get, address);
}

void HttpClient::head(const QString &address)
{
    start(Verb::Head, address);
}

void HttpClient::keepHeaders(QNetworkReply *reply)
{
    m_result.headers = reply->rawHeaderPairs();
    m_result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
}

void HttpClient::start(Verb verb, const QString &address)
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    m_timer->stop();
    m_rateTimer->stop();
    m_body.clear();
    m_rateWindowStart = 0;
    m_connectedReported = false;
    m_stopped = false;
    m_result = Result();
    m_url = urlFromAddress(address);
    m_result.finalUrl = m_url;

    const QString scheme = m_url.scheme().toLower();
    if (!m_url.isValid() || m_url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        m_result.outcome = Outcome::Failure;
        m_result.message = tr("%1 is not an http or https address.").arg(address);
        finish();
        return;
    }

    QNetworkRequest request(m_url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    for (const auto &header : m_headers)
        request.setRawHeader(header.first, header.second);

    QNetworkReply *reply = verb == Verb::Head ? sharedManager()->head(request) : sharedManager()->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::socketStartedConnecting, this, [this] {
        if (!m_connectedReported) {
            m_connectedReported = true;
            Q_EMIT connected();
        }
        noteProgress();
    });
    connect(reply, &QNetworkReply::requestSent, this, [this] {
        if (!m_connectedReported) {
            m_connectedReported = true;
            Q_EMIT connected();
        }
        noteProgress();
        Q_EMIT statusText(tr("Request sent, waiting for the answer"));
    });
    connect(reply, &QNetworkReply::redirected, this, [this](const QUrl &to) {
        noteProgress();
        m_result.finalUrl = to;
        Q_EMIT redirected(to);
        Q_EMIT statusText(tr("Redirected to %1").arg(to.toString()));
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        noteProgress();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        if (status > 0)
            Q_EMIT statusText(tr("Server answered %1 %2").arg(status).arg(reason).trimmed());
        if (m_headersOnly && status >= 200 && status < 300) {
            m_result.httpStatus = status;
            keepHeaders(reply);
            stop(Outcome::Success, QString());
            return;
        }
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_maxBodySize && status < 300)
            stop(Outcome::Failure, tr("The answer of %1 is larger than %2; it was not retrieved.")
                                       .arg(m_url.toString(), sizeText(m_maxBodySize)));
    });
    connect(reply, &QNetworkReply::readyRead, this, &HttpClient::onReadyRead);
    connect(reply, &QNetworkReply::downloadProgress, this, &HttpClient::noteProgress);
    connect(reply, &QNetworkReply::finished, this, &HttpClient::onFinished);
    m_timer->start(m_transferTimeoutMs);
}

HttpClient::Result HttpClient::fetch(const QString &address)
{
    return wait(Verb::Get, address);
}

HttpClient::Result HttpClient::fetchHead(const QString &address)
{
    return wait(Verb::Head, address);
}

HttpClient::Result HttpClient::wait(Verb verb, const QString &address)
{
    QEventLoop loop;
    connect(this, &HttpClient::finished, &loop, &QEventLoop::quit);
    start(verb, address);
    if (isRunning())
        loop.exec();
    return m_result;
}

void HttpClient::abort()
{
    if (m_reply)
        stop(Outcome::ConnectionFailed, tr("The retrieval of %1 was stopped.").arg(m_url.toString()));
}

void HttpClient::noteProgress()
{
    if (m_reply && !m_stopped)
        m_timer->start(m_transferTimeoutMs);
}

void HttpClient::onReadyRead()
{
    if (!m_reply || m_stopped)
        return;
    noteProgress();
    const qint64 room = m_maxBodySize - m_body.size();
    const QByteArray chunk = m_reply->read(room + 1);
    m_body.append(chunk);
    if (!chunk.isEmpty() && !m_rateTimer->isActive())
        m_rateTimer->start(m_transferTimeoutMs);
    if (m_body.size() > m_maxBodySize)
        stop(Outcome::Failure, tr("The answer of %1 is larger than %2; it was not retrieved.")
                                   .arg(m_url.toString(), sizeText(m_maxBodySize)));
}

void HttpClient::onTimeout()
{
    if (m_reply && !m_stopped)
        stop(Outcome::ConnectionFailed,
             tr("%1 did not answer for %2 seconds.").arg(m_url.toString()).arg(m_transferTimeoutMs / 1000.0));
}

void HttpClient::onRateCheck()
{
    if (!m_reply || m_stopped)
        return;
    if (m_body.size() - m_rateWindowStart < kMinBytesPerTimeout) {
        stop(Outcome::ConnectionFailed, tr("%1 sent less than %2 bytes in %3 seconds; the transfer was given up.")
                                            .arg(m_url.toString())
                                            .arg(kMinBytesPerTimeout)
                                            .arg(m_transferTimeoutMs / 1000.0));
        return;
    }
    m_rateWindowStart = m_body.size();
    m_rateTimer->start(m_transferTimeoutMs);
}

void HttpClient::stop(Outcome outcome, const QString &message)
{
    m_stopped = true;
    m_timer->stop();
    m_rateTimer->stop();
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (reply) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    m_body.clear();
    m_result.outcome = outcome;
    m_result.message = message;
    finish();
}

void HttpClient::onFinished()
{
    QNetworkReply *reply = m_reply;
    if (!reply || m_stopped)
        return;
    onReadyRead();
    if (m_stopped)
        return;
    m_timer->stop();
    m_rateTimer->stop();
    m_reply = nullptr;
    reply->disconnect(this);
    reply->deleteLater();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    const QString address = m_result.finalUrl.toString();
    m_result.httpStatus = status;
    keepHeaders(reply);
    if (status >= 400) {
        const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        m_result.outcome = Outcome::Failure;
        m_result.message =
            tr("%1 answered %2.").arg(address, QStringLiteral("%1 %2").arg(status).arg(reason).trimmed());
    } else if (error == QNetworkReply::NoError) {
        m_result.outcome = Outcome::Success;
        m_result.body = std::move(m_body);
    } else if (error == QNetworkReply::HostNotFoundError) {
        m_result.outcome = Outcome::HostNotFound;
        m_result.message = tr("The host of %1 was not found.").arg(address);
    } else if (error == QNetworkReply::TooManyRedirectsError) {
        m_result.outcome = Outcome::Failure;
        m_result.message = tr("%1 redirects more than %2 times.").arg(m_url.toString()).arg(kMaxRedirects);
    } else if (error == QNetworkReply::InsecureRedirectError || error == QNetworkReply::ProtocolUnknownError
               || error == QNetworkReply::ProtocolInvalidOperationError || error == QNetworkReply::ProtocolFailure
               || error == QNetworkReply::ContentAccessDenied || error == QNetworkReply::ContentNotFoundError
               || error == QNetworkReply::UnknownContentError) {
        m_result.outcome = Outcome::Failure;
        m_result.message = tr("Cannot retrieve %1: %2").arg(address, reply->errorString());
    } else {
        m_result.outcome = Outcome::ConnectionFailed;
        m_result.message = tr("Cannot connect to %1: %2").arg(address, reply->errorString());
    }
    m_body.clear();
    finish();
}

void HttpClient::finish()
{
    switch (m_result.outcome) {
    case Outcome::Success:
        Q_EMIT statusText(tr("Done: %1 bytes received").arg(m_result.body.size()));
        Q_EMIT succeeded(m_result.body);
        break;
    case Outcome::Failure:
        Q_EMIT failed(m_result.httpStatus, m_result.message);
        break;
    case Outcome::ConnectionFailed:
        Q_EMIT connectionFailed(m_result.message);
        break;
    case Outcome::HostNotFound:
        Q_EMIT hostNotFound(m_result.message);
        break;
    }
    Q_EMIT finished(m_result);
}
