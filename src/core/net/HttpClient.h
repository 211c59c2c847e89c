#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
#include <QNetworkReply>
class QTimer;

// Every HTTP fetch of the program: a GET over one shared QNetworkAccessManager that reports
// what happens as it goes (connect, redirect, status text) and ends in exactly one of
// success, failure (HTTP status 400 or above, or another refusal), connection failure or
// host not found. Redirects are followed by Qt and each one is reported. A transfer that
// makes no progress for the time-out, or a body larger than the limit, is stopped, so a
// dead or hostile server can neither hang a window nor exhaust memory.
class HttpClient : public QObject
{
    Q_OBJECT

public:
    enum class Outcome { Success, Failure, ConnectionFailed, HostNotFound };

    struct Result
    {
        Outcome outcome = Outcome::Failure;
        int httpStatus = 0;                           // 0 when no HTTP answer came
        QByteArray body;                              // the body on success
        QByteArray contentType;                       // its Content-Type header
        QString message;                              // what went wrong, naming the address; empty on success
        QUrl finalUrl;                                // after redirects
        QList<QPair<QByteArray, QByteArray>> headers; // the final answer's headers, as received

        // The value of a header of the final answer (names compared ignoring case); empty when absent.
        QByteArray header(const QByteArray &name) const;
    };

    static constexpr int kMaxRedirects = 10;
    static constexpr int kDefaultTransferTimeoutMs = 30000;
    // A body that arrives slower than this many bytes per transfer time-out is given up: a
    // server sending a byte now and then would otherwise keep the transfer going for ever.
    static constexpr qint64 kMinBytesPerTimeout = 1024;
    static constexpr qint64 kDefaultMaxBodySize = 64 * 1024 * 1024;

    explicit HttpClient(QObject *parent = nullptr);
    ~HttpClient() override;

    // Sent with every request of this client, after Qt's own headers.
    void setHeader(const QByteArray &name, const QByteArray &value);
    void setTransferTimeout(int milliseconds) { m_transferTimeoutMs = milliseconds; }
    int transferTimeout() const { return m_transferTimeoutMs; }
    void setMaxBodySize(qint64 bytes) { m_maxBodySize = bytes; }
    qint64 maxBodySize() const { return m_maxBodySize; }
    // When set, a GET ends as a success as soon as the headers of a 2xx answer are in: the
    // body is not read (for looking at a large file's length and type).
    void setHeadersOnly(bool headersOnly) { m_headersOnly = headersOnly; }

    // Starts a GET; the signals report its course and `finished` its end. An address
    // without a scheme is taken as http. Only http and https are fetched.
    void get(const QString &address);
    // Starts a GET and waits in a local event loop (window events keep being handled)
    // until it has ended; the signals are emitted meanwhile as with get().
    Result fetch(const QString &address);
    // The same with a HEAD request: the answer's headers only.
    void head(const QString &address);
    Result fetchHead(const QString &address);
    bool isRunning() const { return m_reply != nullptr; }
    // Ends a running fetch as a connection failure.
    void abort();

    // The address a typed text stands for: as typed, with "http://" put in front when it has no scheme.
    static QUrl urlFromAddress(const QString &address);

Q_SIGNALS:
    void connected();
    void connectionFailed(const QString &message);
    void hostNotFound(const QString &message);
    void redirected(const QUrl &to);
    void statusText(const QString &text);
    void succeeded(const QByteArray &body);
    void failed(int httpStatus, const QString &message);
    // After any one of the four ends above.
    void finished(const HttpClient::Result &result);

private:
    enum class Verb { Get, Head };
    void start(Verb verb, const QString &address);
    Result wait(Verb verb, const QString &address);
    void keepHeaders(QNetworkReply *reply);
    void onReadyRead();
    void onFinished();
    void onTimeout();
    void onRateCheck();
    void noteProgress();
    void stop(Outcome outcome, const QString &message);
    void finish();

    static QNetworkAccessManager *sharedManager();

    QList<QPair<QByteArray, QByteArray>> m_headers;
    int m_transferTimeoutMs = kDefaultTransferTimeoutMs;
    qint64 m_maxBodySize = kDefaultMaxBodySize;
    bool m_headersOnly = false;

    QPointer<QNetworkReply> m_reply;
    QTimer *m_timer;
    QTimer *m_rateTimer;          // one transfer time-out after the body began, and again after each
    qint64 m_rateWindowStart = 0; // body bytes when the present window began
    QUrl m_url;
    QByteArray m_body;
    bool m_connectedReported = false;
    bool m_stopped = false; // the end was decided by us (time-out, size, abort)
    Result m_result;
};
