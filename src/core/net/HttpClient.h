#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include <memory>

class QTimer;

// Every HTTP fetch of the program: a GET through libcurl, driven by the event loop of the
// calling thread, that reports what happens as it goes (connect, redirect, status text) and
// ends in exactly one of success, failure (HTTP status 400 or above, or another refusal),
// connection failure or host not found. Redirects are followed here, one request each, and
// each one is reported; never from https to http nor to another scheme. A transfer that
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
    // An answer's head (status line and headers) beyond these is refused: no web server sends
    // so much, and a hostile one could otherwise send headers for ever.
    static constexpr int kMaxHeadLines = 1000;
    static constexpr qsizetype kMaxHeadBytes = 256 * 1024;

    explicit HttpClient(QObject *parent = nullptr);
    ~HttpClient() override;

    // Sent with every request of this client, in place of a default one of the same name
    // (User-Agent, Accept-Language).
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
    // The same with a HEAD request: the answer's headers only.
    void head(const QString &address);
    bool isRunning() const { return m_running; }
    // Ends a running fetch as a connection failure.
    void abort();

    // The address a typed text stands for: as typed, with "http://" put in front when it has no scheme.
    static QUrl urlFromAddress(const QString &address);
    // Whether a text given for a feed, a list or a page (a command's argument, a window's
    // field) is a web address rather than a file: its scheme, ignoring case and blanks around
    // it, is http or https. The one rule every caller uses.
    static bool isWebAddress(const QString &text);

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
    struct Curl; // libcurl's handles, the sockets it watches and the answer coming in

    void start(Verb verb, const QString &address);
    bool startHop(const QUrl &url);
    void closeHop();
    // Called from inside libcurl: they only note what happened and decide whether the
    // transfer goes on; the signals follow once libcurl has returned (afterCurl).
    bool onHeaderLine(const QByteArray &line);
    bool onHeadersDone();
    QString tooLargeMessage() const;
    bool onBodyData(const char *data, qsizetype size);
    void onSocketOpened();
    void onRequestSent();
    void watchSocket(int socket, int what);
    void driveCurl(int socket, int action);
    void afterCurl();
    void onHopDone(int code);
    void followRedirect(const QByteArray &location);
    void keepAnswer();
    void onTimeout();
    void onRateCheck();
    void noteProgress();
    void stop(Outcome outcome, const QString &message);
    void end(Outcome outcome, const QString &message);
    void finish();

    QList<QPair<QByteArray, QByteArray>> m_headers;
    int m_transferTimeoutMs = kDefaultTransferTimeoutMs;
    qint64 m_maxBodySize = kDefaultMaxBodySize;
    bool m_headersOnly = false;

    std::unique_ptr<Curl> m_curl;
    QTimer *m_timer;
    QTimer *m_rateTimer;          // one transfer time-out after the body began, and again after each
    qint64 m_rateWindowStart = 0; // body bytes when the present window began
    Verb m_verb = Verb::Get;
    QUrl m_url;
    QByteArray m_body;
    int m_redirects = 0;
    quint64 m_generation = 0; // counts starts and ends: work left from an earlier request is dropped
    bool m_running = false;
    bool m_connectedReported = false;
    Result m_result;
};
