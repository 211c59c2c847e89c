#pragma once

#include "core/net/HttpClient.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// One feed of a subscription list and how far its download got.
struct OpmlEntry
{
    enum class State { Queue, Http, Done, Error };

    QString address;
    State state = State::Queue;
    QString fileName; // the name it was saved under (Done), below the folder the run saves into
    QString message;  // why it failed (Error, or Http after an HTTP failure)
    // The list's folders around this feed ("News/Local"), each a safe folder name; saved there.
    QString folder;
};

// How a run ended: feeds imported, failed, and still waiting (a stopped run).
struct OpmlRunSummary
{
    int total = 0;
    int imported = 0;
    int failed = 0;
    int waiting = 0;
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
    // The same, as queued entries that also carry the list's folder of each feed: the text (or
    // title) of each outline around it, made a safe folder name.
    static bool readEntries(const QByteArray &opml, const QString &sourceName, QList<OpmlEntry> *entries,
                            QString *error);
    // An outline's text as one folder name: no separators, control characters or leading dots,
    // at most 64 characters; empty when nothing is left.
    static QString folderName(const QString &text);

    // Sets the headers the list import sends.
    static void prepareClient(HttpClient &client);

    explicit OpmlImporter(HttpClient &client) : m_client(client) {}

    // Starts fetching every entry into `folder` (into its sub-folder `entry.folder`, made when
    // missing), one after the other, without waiting: `done` is called once at the end. A feed
    // that fails (refused connection, unknown host even when looked up again, HTTP error,
    // time-out, file that cannot be saved) is marked Error with its reason and the run goes
    // on. `completed` is false only when the run was stopped (cancel()); `error` then says so
    // and the entries not yet fetched stay in the queue. `entries` must outlive the run.
    using RunDone = std::function<void(bool completed, const QString &error)>;
    void start(QList<OpmlEntry> &entries, const QString &folder, const OpmlRunOutlets &outlets, RunDone done);
    bool isRunning() const { return m_entries != nullptr; }

    // How the entries ended, and that as one line ("17 of 20 feeds imported, 3 failed").
    static OpmlRunSummary summary(const QList<OpmlEntry> &entries);
    static QString summaryText(const OpmlRunSummary &summary);

    // Stops a running run: the fetch under way is broken off.
    void cancel();

    // The file name for an address (after its last "/" or ":"), made unique within one run
    // by a numeric suffix before the extension; `used` holds the names taken so far.
    static QString uniqueFileName(const QString &address, QSet<QString> &used);

private:
    void fetchNext();
    void fetched(const HttpClient::Result &result);
    void end(bool completed, const QString &error);

    HttpClient &m_client;
    bool m_cancelled = false;
    // The run under way.
    QList<OpmlEntry> *m_entries = nullptr;
    QString m_folder;
    OpmlRunOutlets m_outlets;
    RunDone m_done;
    int m_index = 0;
    bool m_lookedUpAgain = false;
    QHash<QString, QSet<QString>> m_usedNames; // per sub-folder
    QObject m_context;                         // the run's connections and queued steps end with the importer
};
