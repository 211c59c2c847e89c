/*
 * Carries one feed import from its source to a saved channel document and reports its end through
 * the finished signal. start() checks an address and gives it to the HTTP client, or gives a file
 * path to the feed source; both come back in the lambda connected in the constructor. That lambda
 * turns a failed read into end(), stores a fetched body, and hands the bytes to onRead(), which
 * builds and writes the channel. m_request holds the request across the wait, so one object serves
 * one import at a time.
 */
#include "core/import/FeedImport.h"

#include "core/channel/ChannelTree.h"
#include "core/import/FeedFiles.h"
#include "core/import/FeedSource.h"
#include "core/import/RssImporter.h"
#include "core/net/HttpClient.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

QString parsingText()
{
    return QCoreApplication::translate("RssImporter", "Parsing RSS file");
}

} // namespace

FeedImport::FeedImport(QObject *parent) : QObject(parent), m_source(new FeedSource(this))
{
    RssImporter::prepareClient(m_source->http());
    connect(m_source, &FeedSource::finished, this, [this](const FeedSource::Result &read) {
        switch (read.outcome) {
        case FeedSource::Outcome::Read:
            break;
        case FeedSource::Outcome::FileFailed:
            end(Outcome::Failed, read.message);
            return;
        case FeedSource::Outcome::Failure:
            end(Outcome::Failure, read.message);
            return;
        case FeedSource::Outcome::ConnectionFailed:
            end(Outcome::ConnectionFailed, read.message);
            return;
        case FeedSource::Outcome::HostNotFound:
            end(Outcome::HostNotFound, read.message);
            return;
        }
        // A feed read from a file stays where it is, and its own path decides where the channel
        // document goes.
        if (!read.fetched) {
            onRead(m_request.source, read.bytes);
            return;
        }
        Q_EMIT fetched();
        // The fetched body is kept where the user sees it, and read from memory, not again from there.
        QString error;
        const QString path = RssImporter::storeFetchedFeed(m_request.source, read.bytes, &error);
        if (path.isEmpty()) {
            end(Outcome::Failed, error);
            return;
        }
        Q_EMIT status(parsingText());
        onRead(path, read.bytes);
    });
}

FeedImport::~FeedImport() = default;

HttpClient &FeedImport::http()
{
    return m_source->http();
}

void FeedImport::start(const Request &request)
{
    // Stored before anything is started: for a file, m_source emits finished inside its start(),
    // and the handler reads m_request at once.
    m_request = request;
    if (request.typedAddress || HttpClient::isWebAddress(request.source)) {
        switch (RssImporter::checkAddress(request.source, FeedFiles::unsupportedFeedHosts())) {
        case RssImporter::AddressCheck::Incomplete:
            end(Outcome::AddressIncomplete, RssImporter::incompleteAddressMessage());
            return;
        case RssImporter::AddressCheck::Unsupported:
            end(Outcome::AddressUnsupported, RssImporter::unsupportedAddressMessage());
            return;
        case RssImporter::AddressCheck::Ok:
            break;
        }
        // The client is called directly because m_source->start() would open a typed text as a
        // file when isWebAddress() does not accept it. The result still arrives through m_source,
        // which listens to the same client.
        m_source->http().get(request.source);
        return;
    }
    Q_EMIT status(parsingText());
    m_source->start(request.source);
}

bool FeedImport::isRunning() const
{
    return m_source->isRunning();
}

void FeedImport::abort()
{
    m_source->abort();
}

void FeedImport::onRead(const QString &feedPath, const QByteArray &bytes)
{
    // An existing channel document is replaced only when the caller says so.
    QString document = RssImporter::documentPathFor(feedPath);
    if (QFileInfo::exists(document) && !(m_request.replaceExisting && m_request.replaceExisting(document)))
        document = RssImporter::freeDocumentPathFor(feedPath);
    // Held by a shared pointer so that copies of the Result given out by the signal share one
    // tree, which lives on after this call.
    auto tree = std::make_shared<ChannelTree>();
    QString error;
    if (!RssImporter::importFeed(bytes, feedPath, document, *tree, &error,
                                 [this](const QString &text) { Q_EMIT status(text); })) {
        end(Outcome::Failed, error);
        return;
    }
    Result result;
    result.outcome = Outcome::Imported;
    result.feedPath = feedPath;
    result.documentPath = document;
    result.tree = std::move(tree);
    Q_EMIT finished(result);
}

void FeedImport::end(Outcome outcome, const QString &message)
{
    Result result;
    result.outcome = outcome;
    result.message = message;
    Q_EMIT finished(result);
}
