/*
 * Delivers a feed's bytes, or the reason there are none, through one finished signal for files and
 * fetches alike. A fetch ends in the lambda connected to the client, which translates the client's
 * outcome; a file is read and reported within start().
 */
#include "core/import/FeedSource.h"

#include "core/import/FeedFiles.h"
#include "core/net/HttpClient.h"

static_assert(FeedSource::kMaxSize == HttpClient::kDefaultMaxBodySize, "a file and a fetch are held to one size");

FeedSource::FeedSource(QObject *parent) : QObject(parent), m_http(new HttpClient(this))
{
    // Tied to the client and not to start(), so a fetch begun through http() is reported here as
    // well.
    connect(m_http, &HttpClient::finished, this, [this](const HttpClient::Result &fetched) {
        Result result;
        result.fetched = true;
        result.message = fetched.message;
        switch (fetched.outcome) {
        case HttpClient::Outcome::Success:
            result.outcome = Outcome::Read;
            result.bytes = fetched.body;
            break;
        case HttpClient::Outcome::Failure:
            result.outcome = Outcome::Failure;
            break;
        case HttpClient::Outcome::ConnectionFailed:
            result.outcome = Outcome::ConnectionFailed;
            break;
        case HttpClient::Outcome::HostNotFound:
            result.outcome = Outcome::HostNotFound;
            break;
        }
        Q_EMIT finished(result);
    });
}

FeedSource::~FeedSource() = default;

void FeedSource::start(const QString &source)
{
    if (HttpClient::isWebAddress(source)) {
        m_http->get(source.trimmed());
        return;
    }
    // The outcome begins as FileFailed, so a refused or unreadable file needs no branch:
    // readFile() has filled in the message.
    Result result;
    if (FeedFiles::readFile(source, kMaxSize, &result.bytes, &result.message))
        result.outcome = Outcome::Read;
    Q_EMIT finished(result);
}

bool FeedSource::isRunning() const
{
    return m_http->isRunning();
}

void FeedSource::abort()
{
    m_http->abort();
}
