/*
 * Fetches one http or https address at a time with libcurl's multi interface, driven by the Qt
 * event loop instead of a blocking call. Socket notifiers and a timer lead to driveCurl, which
 * lets libcurl work; its callbacks record events and at most one early decision, and afterCurl
 * acts on them once libcurl has returned. Redirects are followed here, one easy handle per hop,
 * under the same result and time-outs. A generation number, raised by each start and end, tells
 * code that has just emitted a signal whether its fetch is still the present one.
 */
#include "core/net/HttpClient.h"

#include "core/net/CurlGlobal.h"
#include "core/net/HttpAnswerHead.h"

#include <QHash>
#include <QLocale>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <curl/curl.h>

#include <optional>

namespace {

QString sizeText(qint64 bytes)
{
    // One decimal only when the size is not a whole number of MiB: 2097152 gives "2 MiB", 1572864
    // gives "1.5 MiB".
    return QStringLiteral("%1 MiB").arg(double(bytes) / (1024.0 * 1024.0), 0, 'f', bytes % (1024 * 1024) ? 1 : 0);
}

// The answers that send the request on to their Location.
bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 305 || status == 307 || status == 308;
}

// Some servers refuse a request without these: the program has always sent them.
QList<QPair<QByteArray, QByteArray>> defaultHeaders()
{
    // A system locale of "de_DE" becomes "de-DE,en,*", "en_US" becomes "en-US,*" and "C" becomes
    // "en,*".
    QString language = QLocale::system().name().replace(QLatin1Char('_'), QLatin1Char('-'));
    if (language == QLatin1String("C"))
        language = QStringLiteral("en,*");
    else if (language.startsWith(QLatin1String("en-")))
        language += QLatin1String(",*");
    else
        language += QLatin1String(",en,*");
    return {{"User-Agent", "Mozilla/5.0"}, {"Accept-Language", language.toLatin1()}};
}

// Replaces the value in place when the name is there in any case, so a header set by the caller
// overrides the default one instead of being sent twice.
void setHeaderIn(QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &name, const QByteArray &value)
{
    for (auto &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    }
    headers.append({name, value});
}

} // namespace

// State shared between HttpClient and libcurl's C callbacks. The static functions receive the
// HttpClient as their client pointer and pass the call on to it.
struct HttpClient::Curl
{
    CURLM *multi = nullptr;
    CURL *easy = nullptr; // the present request; one per redirect hop
    // libcurl does not copy this list, so it has to outlive the easy handle that uses it.
    curl_slist *requestHeaders = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    QTimer *timer = nullptr; // libcurl's own time-outs
    struct Watch
    {
        QSocketNotifier *read = nullptr;
        QSocketNotifier *write = nullptr;
    };
    // The notifiers for each socket libcurl has open; entries come and go in watchSocket.
    QHash<int, Watch> sockets;

    HttpAnswerHead answer; // of the present hop
    int headLines = 0;     // received for the present hop, interim answers' included
    qsizetype headBytes = 0;
    bool redirecting = false; // a redirect's own body is not kept

    // What happened inside libcurl, reported once it has returned.
    struct Event
    {
        bool connected = false; // else a status text
        QString text;
    };
    // Queued because a slot may abort, restart or delete the client, none of which may happen
    // while libcurl is still on the call stack.
    QList<Event> events;
    struct Decision
    {
        Outcome outcome;
        QString message;
        bool keepAnswer;
    };
    // Once set, the header and body callbacks refuse further data, and afterCurl ends the fetch
    // with it.
    std::optional<Decision> decision; // the transfer was refused from inside libcurl

    static int onSocket(CURL *, curl_socket_t socket, int what, void *client, void *)
    {
        static_cast<HttpClient *>(client)->watchSocket(socket, what);
        return 0;
    }
    static int onTimer(CURLM *, long timeoutMs, void *client)
    {
        // libcurl is not to be called back from here: the timer runs it.
        QTimer *timer = static_cast<HttpClient *>(client)->m_curl->timer;
        // A negative value is libcurl's request to drop the timer. Longer waits are capped at 24
        // hours, 86400000 ms, which fits the int that QTimer takes; waking early does no harm.
        if (timeoutMs < 0)
            timer->stop();
        else
            timer->start(int(std::min<long>(timeoutMs, 24L * 3600 * 1000)));
        return 0;
    }
    static size_t onHeader(char *data, size_t size, size_t count, void *client)
    {
        const qsizetype bytes = qsizetype(size * count);
        // Returning a count other than the one offered makes libcurl break off the transfer, which
        // is how a false from onHeaderLine takes effect. The body callback works the same way.
        return static_cast<HttpClient *>(client)->onHeaderLine(QByteArray(data, bytes)) ? size_t(bytes) : 0;
    }
    static size_t onBody(char *data, size_t size, size_t count, void *client)
    {
        const qsizetype bytes = qsizetype(size * count);
        return static_cast<HttpClient *>(client)->onBodyData(data, bytes) ? size_t(bytes) : 0;
    }
    static int onSocketOption(void *client, curl_socket_t, curlsocktype purpose)
    {
        if (purpose == CURLSOCKTYPE_IPCXN)
            static_cast<HttpClient *>(client)->onSocketOpened();
        return CURL_SOCKOPT_OK;
    }
    static int onRequest(void *client, char *, char *, int, int)
    {
        static_cast<HttpClient *>(client)->onRequestSent();
        return CURL_PREREQFUNC_OK;
    }
};

QByteArray HttpClient::Result::header(const QByteArray &name) const
{
    return HttpAnswerHead::valueIn(headers, name);
}

HttpClient::HttpClient(QObject *parent)
    : QObject(parent), m_curl(std::make_unique<Curl>()), m_timer(new QTimer(this)), m_rateTimer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &HttpClient::onTimeout);
    connect(m_rateTimer, &QTimer::timeout, this, &HttpClient::onRateCheck);
    m_curl->timer = new QTimer(this);
    m_curl->timer->setSingleShot(true);
    // CURL_SOCKET_TIMEOUT tells libcurl that its own timer has run out rather than that a socket
    // is ready.
    connect(m_curl->timer, &QTimer::timeout, this, [this] { driveCurl(CURL_SOCKET_TIMEOUT, 0); });
}

HttpClient::~HttpClient()
{
    // libcurl may still call back (sockets closed, timer stopped): this object is whole until here.
    closeHop();
    // The easy handle has to be out of the multi handle before this, so closeHop comes first.
    if (m_curl->multi)
        curl_multi_cleanup(m_curl->multi);
}

void HttpClient::setHeader(const QByteArray &name, const QByteArray &value)
{
    setHeaderIn(m_headers, name, value);
}

QUrl HttpClient::urlFromAddress(const QString &address)
{
    const QString trimmed = address.trimmed();
    QUrl url(trimmed, QUrl::TolerantMode);
    if (url.scheme().isEmpty() || (url.host().isEmpty() && !trimmed.contains(QLatin1String("//"))))
        url = QUrl(QStringLiteral("http://") + trimmed, QUrl::TolerantMode);
    return url;
}

bool HttpClient::isWebAddress(const QString &text)
{
    const QString scheme = QUrl(text.trimmed()).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

void HttpClient::get(const QString &address)
{
    start(Verb::Get, address);
}

void HttpClient::head(const QString &address)
{
    start(Verb::Head, address);
}

// Drops a fetch still under way without any signal for it, then resets everything that belongs to
// a single fetch. Headers set with setHeader and the limits stay.
void HttpClient::start(Verb verb, const QString &address)
{
    closeHop();
    // Makes an afterCurl or followRedirect further up the stack return if this call came from one
    // of their signals.
    ++m_generation;
    m_running = false;
    m_timer->stop();
    m_rateTimer->stop();
    m_body.clear();
    m_rateWindowStart = 0;
    m_redirects = 0;
    m_connectedReported = false;
    m_result = Result();
    m_verb = verb;
    m_url = urlFromAddress(address);
    m_result.finalUrl = m_url;

    const QString scheme = m_url.scheme().toLower();
    if (!m_url.isValid() || m_url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        m_result.outcome = Outcome::Failure;
        m_result.message = tr("%1 is not an http or https address.").arg(address);
        // No hop was opened, so the failure is reported directly, before get or head returns.
        finish();
        return;
    }

    m_running = true;
    m_timer->start(m_transferTimeoutMs);
    if (!startHop(m_url))
        end(Outcome::ConnectionFailed,
            tr("Cannot connect to %1: %2")
                .arg(m_url.toString(), QString::fromLocal8Bit(curl_easy_strerror(CURLE_FAILED_INIT))));
}

// One request of the fetch: the first, or the next after a redirect.
bool HttpClient::startHop(const QUrl &url)
{
    Curl &curl = *m_curl;
    // Created on first use and kept for later hops and fetches, which lets libcurl reuse open
    // connections.
    if (!curl.multi && curlGlobalReady()) {
        curl.multi = curl_multi_init();
        if (curl.multi) {
            curl_multi_setopt(curl.multi, CURLMOPT_SOCKETFUNCTION, &Curl::onSocket);
            curl_multi_setopt(curl.multi, CURLMOPT_SOCKETDATA, this);
            curl_multi_setopt(curl.multi, CURLMOPT_TIMERFUNCTION, &Curl::onTimer);
            curl_multi_setopt(curl.multi, CURLMOPT_TIMERDATA, this);
        }
    }
    if (!curl.multi)
        return false;
    curl.easy = curl_easy_init();
    if (!curl.easy)
        return false;

    // Only the state of a single hop is reset here; the redirect count, the final address and the
    // connected flag go on through the whole fetch.
    curl.answer.clear();
    curl.headLines = 0;
    curl.headBytes = 0;
    curl.redirecting = false;
    curl.errorText[0] = '\0';
    m_body.clear();

    QList<QPair<QByteArray, QByteArray>> headers = defaultHeaders();
    // Applied after the defaults so that the caller's values win.
    for (const auto &header : m_headers)
        setHeaderIn(headers, header.first, header.second);
    for (const auto &header : headers)
        curl.requestHeaders =
            curl_slist_append(curl.requestHeaders, QByteArray(header.first + ": " + header.second).constData());

    CURL *easy = curl.easy;
    // libcurl copies string options, so the temporary may go at the end of the line. Following
    // redirects is left at libcurl's default, off, because followRedirect applies its own rules.
    curl_easy_setopt(easy, CURLOPT_URL, url.toEncoded().constData());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its time-outs, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROXY, ""); // never one from the environment
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, curl.requestHeaders);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, curl.errorText);
    if (m_verb == Verb::Head)
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Curl::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Curl::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_SOCKOPTFUNCTION, &Curl::onSocketOption);
    curl_easy_setopt(easy, CURLOPT_SOCKOPTDATA, this);
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &Curl::onRequest);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, this);
    // Adding the handle makes libcurl ask for a time-out through onTimer; the transfer itself then
    // begins from the event loop.
    return curl_multi_add_handle(curl.multi, easy) == CURLM_OK;
}

// Releases the present request and forgets its pending events and decision; harmless when no hop
// is open. The received head stays in place, since onHopDone reads it afterwards. It must not run
// inside a libcurl callback, because libcurl handles cannot be removed or freed from there.
void HttpClient::closeHop()
{
    Curl &curl = *m_curl;
    if (curl.easy) {
        // Removal from the multi handle has to precede the cleanup, and the header list may be
        // freed only after both.
        curl_multi_remove_handle(curl.multi, curl.easy);
        curl_easy_cleanup(curl.easy);
        curl.easy = nullptr;
    }
    curl_slist_free_all(curl.requestHeaders);
    curl.requestHeaders = nullptr;
    curl.events.clear();
    curl.decision.reset();
}

void HttpClient::abort()
{
    if (m_running)
        stop(Outcome::ConnectionFailed, tr("The retrieval of %1 was stopped.").arg(m_url.toString()));
}

// Restarts the silence timer, so the time-out limits the time without progress and not the length
// of the whole fetch.
void HttpClient::noteProgress()
{
    if (m_running)
        m_timer->start(m_transferTimeoutMs);
}

void HttpClient::onSocketOpened()
{
    // The flag is reset only in start, so connected is emitted at most once per fetch, however
    // many hops open sockets.
    if (!m_connectedReported) {
        m_connectedReported = true;
        m_curl->events.append({true, QString()});
    }
    noteProgress();
}

void HttpClient::onRequestSent()
{
    // A reused connection opens no new socket; this still reports the connection in that case.
    onSocketOpened();
    m_curl->events.append({false, tr("Request sent, waiting for the answer")});
}

bool HttpClient::onHeaderLine(const QByteArray &line)
{
    Curl &curl = *m_curl;
    if (curl.decision)
        return false;
    noteProgress();
    curl.headBytes += line.size();
    // The counts run on over interim answers, so a server cannot send those without end. A head
    // exactly at either limit still passes.
    if (++curl.headLines > kMaxHeadLines || curl.headBytes > kMaxHeadBytes) {
        curl.decision =
            Curl::Decision{Outcome::Failure,
                           tr("The answer of %1 has more headers than a web server sends; it was not retrieved.")
                               .arg(m_url.toString()),
                           false};
        return false;
    }
    return curl.answer.add(line) ? onHeadersDone() : true;
}

bool HttpClient::onHeadersDone()
{
    Curl &curl = *m_curl;
    HttpAnswerHead &answer = curl.answer;
    if (answer.status() > 0)
        curl.events.append(
            {false,
             tr("Server answered %1 %2").arg(answer.status()).arg(QString::fromLatin1(answer.reason())).trimmed()});
    // Has to come before the length check below: the size of a compressed body says nothing about
    // the decoded size that the limit applies to. onBodyData then enforces the limit as data
    // arrives.
    answer.dropLengthOfDecodedBody();
    // A redirect status without a Location is handled as an ordinary answer and its body is kept.
    curl.redirecting = isRedirect(answer.status()) && !answer.value("Location").isEmpty();
    if (m_headersOnly && answer.status() >= 200 && answer.status() < 300) {
        // The fetch ends here as a success with an empty body. Redirects and errors do not take
        // this way, so they are still followed or reported as usual.
        curl.decision = Curl::Decision{Outcome::Success, QString(), true};
        return false;
    }
    // A HEAD answer's length is that of the file it describes: no body follows to be limited.
    bool announced = false;
    const qint64 length = answer.value("Content-Length").toLongLong(&announced);
    // Refuses an announced oversize body before any of it is stored. An absent or unreadable
    // length leaves announced false and the decision to onBodyData.
    if (announced && length > m_maxBodySize && answer.status() < 300 && m_verb != Verb::Head) {
        curl.decision = Curl::Decision{Outcome::Failure, tooLargeMessage(), false};
        return false;
    }
    return true;
}

QString HttpClient::tooLargeMessage() const
{
    return tr("The answer of %1 is larger than %2; it was not retrieved.")
        .arg(m_url.toString(), sizeText(m_maxBodySize));
}

bool HttpClient::onBodyData(const char *data, qsizetype size)
{
    Curl &curl = *m_curl;
    if (curl.decision)
        return false;
    noteProgress();
    if (curl.redirecting)
        return true;
    const qint64 room = m_maxBodySize - m_body.size();
    // Keeps at most one byte over the limit, enough for the test below to notice. With a limit of
    // 100 and 90 bytes held, a chunk of 50 adds 11 and is refused at 101, while a chunk of 10 ends
    // at 100 and passes.
    m_body.append(data, qsizetype(std::min<qint64>(size, room + 1)));
    // The rate is measured from the first kept body data, so a slow head does not count against
    // it.
    if (size > 0 && !m_rateTimer->isActive())
        m_rateTimer->start(m_transferTimeoutMs);
    if (m_body.size() > m_maxBodySize) {
        curl.decision = Curl::Decision{Outcome::Failure, tooLargeMessage(), false};
        return false;
    }
    return true;
}

void HttpClient::watchSocket(int socket, int what)
{
    // Creates an entry with null notifiers for a socket not seen before.
    Curl::Watch &watch = m_curl->sockets[socket];
    if (what == CURL_POLL_REMOVE) {
        // Possibly called from this very notifier's signal: let it go once that has returned.
        for (QSocketNotifier *notifier : {watch.read, watch.write}) {
            if (notifier) {
                // Disabled at once because libcurl may close the socket before the deferred
                // deletion runs.
                notifier->setEnabled(false);
                notifier->deleteLater();
            }
        }
        // Ends the life of the entry that watch refers to, so nothing may use it after this.
        m_curl->sockets.remove(socket);
        return;
    }
    const auto wantIf = [this, socket](QSocketNotifier *&notifier, QSocketNotifier::Type type, bool wanted,
                                       int action) {
        if (wanted && !notifier) {
            notifier = new QSocketNotifier(socket, type, this);
            connect(notifier, &QSocketNotifier::activated, this, [this, socket, action] { driveCurl(socket, action); });
        }
        // A notifier no longer wanted is only switched off, ready for when libcurl asks for that
        // direction again.
        if (notifier)
            notifier->setEnabled(wanted);
    };
    // The two directions are separate bits: a request for both switches both notifiers on, and one
    // for neither switches both off.
    wantIf(watch.read, QSocketNotifier::Read, what & CURL_POLL_IN, CURL_CSELECT_IN);
    wantIf(watch.write, QSocketNotifier::Write, what & CURL_POLL_OUT, CURL_CSELECT_OUT);
}

// The way into libcurl for its timer and for all socket notifiers. The callbacks run inside the
// call below, and afterCurl follows once the stack is clear of libcurl.
void HttpClient::driveCurl(int socket, int action)
{
    if (!m_curl->multi)
        return;
    int running = 0;
    curl_multi_socket_action(m_curl->multi, socket, action, &running);
    afterCurl();
}

void HttpClient::afterCurl()
{
    const quint64 generation = m_generation;
    // A slot may delete this object or start another fetch; the pointer detects the first and the
    // generation the second. Both are checked after each signal before any member is used again.
    const QPointer<HttpClient> alive(this);
    Curl &curl = *m_curl;
    while (!curl.events.isEmpty()) {
        const Curl::Event event = curl.events.takeFirst();
        if (event.connected)
            Q_EMIT connected();
        else
            Q_EMIT statusText(event.text);
        if (!alive || generation != m_generation)
            return;
    }
    // Looked at before libcurl's own messages, because a refused transfer also finishes there with
    // a write error and would otherwise be reported as a failed connection.
    if (curl.decision) {
        // A copy, since stop calls closeHop, which resets the original.
        const Curl::Decision decision = *curl.decision;
        if (decision.keepAnswer)
            keepAnswer();
        stop(decision.outcome, decision.message);
        return;
    }
    int left = 0;
    while (CURLMsg *message = curl_multi_info_read(curl.multi, &left)) {
        if (message->msg == CURLMSG_DONE && curl.easy && message->easy_handle == curl.easy) {
            onHopDone(message->data.result);
            // onHopDone may have opened the next hop, ended the fetch or led to the deletion of
            // this object, so the loop must not go on.
            return;
        }
    }
}

void HttpClient::keepAnswer()
{
    m_result.httpStatus = m_curl->answer.status();
    m_result.headers = m_curl->answer.headers();
    m_result.contentType = m_result.header("Content-Type");
}

void HttpClient::onHopDone(int code)
{
    Curl &curl = *m_curl;
    const char *target = nullptr;
    if (code == CURLE_OK && curl.redirecting)
        curl_easy_getinfo(curl.easy, CURLINFO_REDIRECT_URL, &target);
    // A copy, because the string belongs to the easy handle that closeHop frees. A null target
    // gives an empty array, meaning no redirect.
    const QByteArray location(target);
    const QString reason =
        QString::fromLocal8Bit(curl.errorText[0] ? curl.errorText : curl_easy_strerror(CURLcode(code)));
    closeHop();
    if (!location.isEmpty()) {
        followRedirect(location);
        return;
    }

    keepAnswer();
    const QString address = m_result.finalUrl.toString();
    const int status = m_result.httpStatus;
    // Tested before the libcurl code, so a 404 whose body broke off is still reported as the
    // server's answer.
    if (status >= 400) {
        end(Outcome::Failure,
            tr("%1 answered %2.")
                .arg(address,
                     QStringLiteral("%1 %2").arg(status).arg(QString::fromLatin1(curl.answer.reason())).trimmed()));
    } else if (code == CURLE_OK) {
        // Moved out before end clears m_body.
        m_result.body = std::move(m_body);
        end(Outcome::Success, QString());
    } else if (code == CURLE_COULDNT_RESOLVE_HOST) {
        end(Outcome::HostNotFound, tr("The host of %1 was not found.").arg(address));
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_URL_MALFORMAT || code == CURLE_WEIRD_SERVER_REPLY
               || code == CURLE_HTTP2 || code == CURLE_HTTP2_STREAM || code == CURLE_HTTP3
               || code == CURLE_BAD_CONTENT_ENCODING) {
        end(Outcome::Failure, tr("Cannot retrieve %1: %2").arg(address, reason));
    } else {
        // Whatever is left counts as a connection failure, including a transfer that broke off in
        // the middle of the body.
        end(Outcome::ConnectionFailed, tr("Cannot connect to %1: %2").arg(address, reason));
    }
}

void HttpClient::followRedirect(const QByteArray &location)
{
    const QUrl from = m_result.finalUrl;
    const QUrl to = from.resolved(QUrl::fromEncoded(location));
    const QString scheme = to.scheme().toLower();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    // Refuses three kinds of target: a scheme other than http or https, one more hop after
    // kMaxRedirects have been followed, and a step down from https to http. Going from http to
    // https is allowed.
    if (!web || m_redirects >= kMaxRedirects
        || (scheme == QLatin1String("http")
            && from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)) {
        // Lets the failed signal carry the status of the redirect itself.
        keepAnswer();
        if (!web)
            end(Outcome::Failure,
                tr("Cannot retrieve %1: %2").arg(from.toString(), tr("Protocol \"%1\" is unknown").arg(scheme)));
        else if (m_redirects >= kMaxRedirects)
            end(Outcome::Failure, tr("%1 redirects more than %2 times.").arg(m_url.toString()).arg(kMaxRedirects));
        else
            end(Outcome::Failure, tr("Cannot retrieve %1: %2").arg(from.toString(), tr("Insecure redirect")));
        return;
    }

    ++m_redirects;
    noteProgress();
    m_result.finalUrl = to;
    // No hop is open while the two signals below are emitted. A slot that calls abort or get
    // changes the generation, and the old redirect is then not followed.
    const quint64 generation = m_generation;
    const QPointer<HttpClient> alive(this);
    Q_EMIT redirected(to);
    if (!alive || generation != m_generation)
        return;
    Q_EMIT statusText(tr("Redirected to %1").arg(to.toString()));
    if (!alive || generation != m_generation)
        return;
    if (!startHop(to)) {
        closeHop();
        end(Outcome::ConnectionFailed,
            tr("Cannot connect to %1: %2")
                .arg(to.toString(), QString::fromLocal8Bit(curl_easy_strerror(CURLE_FAILED_INIT))));
    }
}

void HttpClient::onTimeout()
{
    if (m_running)
        stop(Outcome::ConnectionFailed,
             tr("%1 did not answer for %2 seconds.").arg(m_url.toString()).arg(m_transferTimeoutMs / 1000.0));
}

// Catches a body that trickles in: each piece restarts the silence timer, so that one alone would
// let it go on for ever. Each window must add at least kMinBytesPerTimeout; a body growing from
// 5000 to 5400 bytes counts as 400.
void HttpClient::onRateCheck()
{
    if (!m_running)
        return;
    if (m_body.size() - m_rateWindowStart < kMinBytesPerTimeout) {
        stop(Outcome::ConnectionFailed, tr("%1 sent less than %2 bytes in %3 seconds; the transfer was given up.")
                                            .arg(m_url.toString())
                                            .arg(kMinBytesPerTimeout)
                                            .arg(m_transferTimeoutMs / 1000.0));
        return;
    }
    // The next window measures only what arrives from now on.
    m_rateWindowStart = m_body.size();
    m_rateTimer->start(m_transferTimeoutMs);
}

// Ends the fetch before libcurl has: a time-out, a limit, an abort, or the headers were enough.
void HttpClient::stop(Outcome outcome, const QString &message)
{
    // Closed before any signal goes out, so a slot finds no transfer still running. This is also
    // why stop is called only after libcurl has returned.
    closeHop();
    m_body.clear();
    end(outcome, message);
}

void HttpClient::end(Outcome outcome, const QString &message)
{
    // Raised before the signals, so callers up the stack see that their fetch is over.
    ++m_generation;
    m_running = false;
    m_timer->stop();
    m_rateTimer->stop();
    m_body.clear();
    m_result.outcome = outcome;
    m_result.message = message;
    finish();
}

// Emits the signal that fits the outcome and then finished, which carries the whole result for
// every outcome. An error status reaches failed as its number; a failure without an answer passes
// the result's initial status.
void HttpClient::finish()
{
    switch (m_result.outcome) {
    case Outcome::Success:
        // Counts the body as stored, after libcurl's decoding, so it can differ from the bytes
        // sent over the network.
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
