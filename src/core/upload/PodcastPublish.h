#pragma once

#include "core/settings/FtpAccount.h"
#include "core/upload/MediaUploadRecord.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <thread>

class ChannelTree;
class FtpClient;

// What one podcast publishing run is asked to do.
struct PodcastPublishRequest
{
    QString document; // the channel document (.rds); its feed is saved beside it first
    FtpAccount account;
    bool dryRun = false;        // only say what would go up; nothing is sent
    bool all = false;           // send every media file of ours again
    bool force = false;         // go on despite check errors and the listeners' guard
    bool replaceOthers = false; // replace remote files of the same name this program did not store
    // Folder of the upload records and of the feeds as last uploaded; empty: the application
    // folder's "podcast/uploads".
    QString recordFolder;
    int checkTimeoutMs = 30000;
    // The checks run on the saved feed before anything goes out: errors stop the run unless
    // `force`; warnings are listed. Empty: no checks.
    std::function<void(const ChannelTree &tree, const QString &feedPath, QStringList *errors, QStringList *warnings)>
        checks;
};

// One file a run may send.
struct PodcastPublishFile
{
    enum class Kind { Media, Artwork, Feed };
    Kind kind = Kind::Media;
    QString label;     // the episode's title, "artwork" or "feed"
    QString localPath; // absolute
    QString name;      // the remote file name in its folder
    QString address;   // the public address the feed gives for it
    qint64 size = 0;
    qint64 modifiedMs = 0;
    QByteArray hash;
};

// What the local part of a run found: the files, and what stops it or needs a question.
struct PodcastPublishPlan
{
    QString feedPath;
    QList<PodcastPublishFile> media; // episodes' files, then the artwork
    PodcastPublishFile feed;
    QStringList problems;  // each stops the run (a file missing, a link, an address elsewhere)
    QStringList surprises; // what listeners' apps would see changed since the last upload
    QStringList checkErrors, checkWarnings;

    // Problems always stop; surprises and check errors unless forced.
    bool mayStart(bool force) const
    {
        return problems.isEmpty() && (force || (surprises.isEmpty() && checkErrors.isEmpty()));
    }
};

struct PodcastPublishProgress
{
    QString name;
    int number = 0; // of the file, from 1
    int total = 0;  // files to send in this run
    qint64 fileDone = 0, fileSize = 0;
    qint64 runDone = 0, runSize = 0;
    double bytesPerSecond = 0;
    double secondsLeft = -1; // -1 until a rate is known
};

struct PodcastPublishSummary
{
    QStringList uploaded;                      // remote names
    QStringList resumed;                       // of those, continued where an earlier run broke off
    QStringList unchanged;                     // already there
    QList<std::pair<QString, QString>> failed; // name, why
    QStringList mismatches;                    // public addresses that do not serve what was sent
    QStringList notOurs;  // remote files of the same name this program did not store, left as they are
    QStringList toUpload; // dry run
    bool feedUploaded = false;
    bool feedUnchanged = false; // the server has it as it is
    bool cancelled = false;
    QString error; // why the run could not start or go on (login, folders, record)

    bool ok() const { return error.isEmpty() && failed.isEmpty() && mismatches.isEmpty() && !cancelled; }
    QStringList lines() const;
};

struct PodcastPublishOutlets
{
    std::function<void(const QString &text)> status;
    std::function<void(const PodcastPublishProgress &progress)> progress;
    std::function<void(const PodcastPublishSummary &summary)> finished;
};

// Publishes a podcast: saves its feed, sends the episodes' media files the server lacks or that
// changed (by size and content hash, kept in a MediaUploadRecord), then the artwork, checks each
// new file at its public address, and sends the feed last, so the feed never points at a file that
// is not there. A failed media file keeps the feed back. Large files continue where a broken
// store left them. Nothing on the server is deleted, and a remote file this program did not store
// is not replaced.
//
// prepare() does the local part and says what would stop the run or needs a question; start()
// does the rest without waiting, driven by the client's signals; the outcome comes through the
// outlets.
class PodcastPublish : public QObject
{
    Q_OBJECT

public:
    explicit PodcastPublish(FtpClient &client, QObject *parent = nullptr);
    ~PodcastPublish() override;

    // Loads the document, saves its feed, lists the files, compares the feed with the one last
    // uploaded and runs the checks. False (with `error`) when the document or the feed cannot be
    // read or written.
    bool prepare(const PodcastPublishRequest &request, QString *error);
    const PodcastPublishPlan &plan() const { return m_plan; }
    // Goes on despite check errors and surprises (the window asked).
    void setForce(bool force) { m_request.force = force; }

    // Runs after prepare(); refused (finished at once with the reason) when the plan may not start.
    void start(const PodcastPublishOutlets &outlets);
    // Ends the run after the piece of the file being sent; a later run continues it.
    void stop();
    bool isRunning() const { return m_running; }

    // The checks a publishing run makes: the validator's errors in the saved feed, then the podcast
    // check of the feed and of the local media and artwork files (PodcastCheck::publishChecks).
    static void feedRuleChecks(const ChannelTree &tree, const QString &feedPath, QStringList *errors,
                               QStringList *warnings);
    // The record folder a request without one uses.
    static QString defaultRecordFolder();

private:
    struct Send
    {
        const PodcastPublishFile *file;
        bool resume;
        qint64 remoteSize; // -1 when not there or unknown
    };

    void hashed(const QList<QByteArray> &hashes, const QStringList &errors);
    void loggedIn();
    void listMediaFolder(bool madeAlready);
    void mediaFolderListed(const QHash<QString, qint64> &present);
    void sendNext();
    void sent();
    void verifyNext();
    void sendFeed(bool madeAlready);
    void storeFeed();
    void feedSent();
    void verifyFeed();
    void finish();
    // Runs `next` once the client is idle again; at once (queued) when `started` is false.
    void afterClient(bool started, std::function<void()> next);
    void onClientIdle(bool busy);
    void reportProgress(qint64 fileBytes);
    bool saveRecord(bool waitForDisk = true);
    // The checked states, written (unsynced) once the feed's first step is under way.
    void savePendingRecord();
    void status(const QString &text);

    FtpClient &m_client;
    PodcastPublishRequest m_request;
    PodcastPublishPlan m_plan;
    PodcastPublishOutlets m_outlets;
    PodcastPublishSummary m_summary;
    MediaUploadRecord m_record;
    QString m_recordPath;
    QString m_mediaFolderGiven, m_feedFolderGiven; // as the document gives them
    QString m_mediaFolder, m_feedFolder;           // server paths, once logged in
    QString m_feedCopyPath;
    QString m_documentFeedCopyPath; // the feed this document last went out as, wherever it went
    QList<Send> m_sends;
    qsizetype m_sendIndex = 0;
    QList<const PodcastPublishFile *> m_toVerify;
    qsizetype m_verifyIndex = 0;
    qint64 m_runSize = 0, m_runDoneBefore = 0;
    QElapsedTimer m_runTimer;
    QList<std::pair<qint64, qint64>> m_samples; // run time (ms), bytes sent by then
    std::function<void()> m_next;
    bool m_running = false;
    bool m_stopping = false;
    bool m_prepared = false;
    bool m_recordPending = false;
    QMetaObject::Connection m_listing;
    std::thread m_hasher;
    std::atomic<bool> m_cancelHashing{false};
};
