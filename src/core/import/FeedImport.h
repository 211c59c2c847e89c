#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class ChannelTree;
class FeedSource;
class HttpClient;

// The import of a feed, from a file or an address, as one request: the feed is read (a fetched
// one is kept in the "data" folder, under the name after the address's last "/"), its channel
// built once and written as a channel document, and the tree handed back with the document's
// path. Nothing waits: start() returns at once for an address, and `finished` reports the end.
class FeedImport : public QObject
{
    Q_OBJECT

public:
    enum class Outcome {
        Imported,
        AddressIncomplete,  // an empty address, or "http://" alone
        AddressUnsupported, // a host the settings refuse
        Failure,            // the server refused (HTTP status 400 or above, ...)
        ConnectionFailed,   // includes a fetch stopped by abort()
        HostNotFound,
        Failed, // the feed could not be read, stored, built or saved
    };

    struct Request
    {
        QString source; // a feed file, or an http or https address
        // The source is what was typed into an address field: an address whatever it looks like
        // (an empty one, or "http://" alone, is refused as incomplete).
        bool typedAddress = false;
        // Asked when the channel document the import would write exists already: true
        // replaces it, false imports into the next free name beside it. Unset: the next free name.
        std::function<bool(const QString &existingDocument)> replaceExisting;
    };

    struct Result
    {
        Outcome outcome = Outcome::Failed;
        QString message;                   // what went wrong, naming the file or address; empty when imported
        QString feedPath;                  // the feed file read (for an address: the one kept in "data")
        QString documentPath;              // the channel document written
        std::shared_ptr<ChannelTree> tree; // the channel as written, when imported
    };

    explicit FeedImport(QObject *parent = nullptr);
    ~FeedImport() override;

    // The fetch's client (headers, time-outs, and its signals for a window to show).
    HttpClient &http();

    void start(const Request &request);
    bool isRunning() const;
    // Stops a running fetch: the import ends as ConnectionFailed.
    void abort();

Q_SIGNALS:
    // An address's body has arrived, before it is stored and read.
    void fetched();
    // Working texts ("Parsing RSS file", ...).
    void status(const QString &text);
    void finished(const FeedImport::Result &result);

private:
    void onRead(const QString &feedPath, const QByteArray &bytes);
    void end(Outcome outcome, const QString &message);

    FeedSource *m_source;
    Request m_request;
};
