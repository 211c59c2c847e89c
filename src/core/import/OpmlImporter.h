#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class HttpClient;

// One feed of a subscription list and how far its download got.
struct OpmlEntry
{
    enum class State { Queue, Http, Done, Error };

    QString address;
    State state = State::Queue;
    QString fileName; // the name it was saved under (Done)
    QString message;  // why it failed (Error, or Http after an HTTP failure)
};

// What a run reports while it goes; every member may be left empty.
struct OpmlRunOutlets
{
    std::function<void(const QString &text)> status;
    // An entry changed its state (it is being fetched, or it has ended).
    std::function<void(int index)> entryChanged;
    std::function<void(int position)> progressPosition;
};

// Reads a subscription list and downloads every feed it names into a folder, one after the
// other.
class OpmlImporter
{
public:
    static constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

    // The xmlUrl attribute of every outline element, at any depth, in document order, with
    // references decoded. Outlines without one (category headings) give nothing. A list that
    // is not well-formed gives false and a message with the line.
    static bool readAddresses(const QByteArray &opml, const QString &sourceName, QStringList *addresses,
                              QString *error);

    // Sets the headers the list import sends.
    static void prepareClient(HttpClient &client);

    explicit OpmlImporter(HttpClient &client) : m_client(client) {}

    // Fetches every entry into `folder`. Returns false when the run had to stop (a server that
    // cannot be reached, a host not found even when looked up again); `error` then says why and
    // the entries not yet fetched stay in the queue. HTTP failures and files that cannot be
    // saved are marked on their entries and the run goes on.
    bool processurls(QList<OpmlEntry> &entries, const QString &folder, const OpmlRunOutlets &outlets, QString *error);

    // Stops a running processurls() after the current fetch.
    void cancel();

    // The file name for an address (after its last "/" or ":"), made unique within one run
    // by a numeric suffix before the extension; `used` holds the names taken so far.
    static QString uniqueFileName(const QString &address, QSet<QString> &used);

private:
    HttpClient &m_client;
    bool m_cancelled = false;
};
