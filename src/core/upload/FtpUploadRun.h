#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class FtpClient;
struct FtpAccount;

// One local file an upload may store in the remote folder under its own name.
struct FtpUploadFile
{
    QString localPath;
    QString name;
    qint64 size = 0;
    QByteArray hash; // content hash, hex
    bool ascii = false;
    // Why the file is not sent, when that is known before the run (a name that is not UTF-8).
    QString skipReason;
};

struct FtpUploadOptions
{
    // For the local record: which server and user the folder belongs to.
    QString server;
    QString user;
    // The remote folder as the user writes it ("\" or "/" between folders; relative to the
    // folder the login placed the user in). Made when it is missing.
    QString remoteFolder;
    // Store every file, delete nothing (the record is still kept).
    bool all = false;
    // Only say what would be stored and deleted; the server is not changed.
    bool dryRun = false;
    // Pause between two stores, so that the progress can be followed.
    int pauseMs = 0;
    // Folder of the local records; empty: no record is read or kept, every file is stored.
    QString recordFolder;
    // List the remote folder again at the end, for a window that shows it.
    bool listAfterwards = false;
    // Only store each file as "remote folder\name": no folder is listed (a missing one is
    // made by the client), no record read or kept, nothing deleted (the feed upload).
    bool storeOnly = false;
    // With a record: how long a run waits for another upload into the same record folder.
    int lockWaitMs = 3000;
};

struct FtpUploadSummary
{
    QStringList stored;
    QStringList deleted;
    int unchanged = 0;
    // Files not stored or deleted, with the reason (the server's reply or libcurl's words).
    QList<std::pair<QString, QString>> failed;
    // Files not sent on purpose, with the reason (a symbolic link).
    QList<std::pair<QString, QString>> skipped;
    // What the run decided that the user should know (a record it did not believe).
    QStringList notes;
    // Dry run: what a run would do.
    QStringList toStore;
    QStringList toDelete;
    // Why the run could not start (remote folder, record); empty when it ran.
    QString error;
    bool cancelled = false;

    bool ok() const { return error.isEmpty() && failed.isEmpty() && !cancelled; }
    // "Stored: 3, deleted: 1, unchanged: 120, failed: 1", then the notes, one line per skipped
    // and one per failed file.
    QStringList lines() const;
};

struct FtpUploadOutlets
{
    // Before each store: its number from 1, the number of stores of the run, the file's name.
    std::function<void(int number, int total, const QString &name)> storing;
    // Steps of the run worth a line in a log.
    std::function<void(const QString &text)> status;
    // After each store: the local file, the remote name it was stored as, whether it went.
    std::function<void(const FtpUploadFile &file, const QString &remoteName, bool ok)> stored;
    // Once, when the run has ended (also when it could not start); the run may be deleted here.
    std::function<void(const FtpUploadSummary &summary)> finished;
};

// An upload of files into one remote folder over a logged-in FtpClient: what both upload
// windows and both upload commands run. With a record (FtpUploadRecord) it stores only
// new and changed files, then deletes remote files an earlier upload stored that are no longer
// offered, and never touches a remote file it did not store; the record is brought up to date
// after every file, so a broken run resumes where it stopped. The run never waits: each step
// starts one operation of the client and goes on when the client is idle again; its end is the
// `finished` outlet.
class FtpUploadRun : public QObject
{
    Q_OBJECT

public:
    explicit FtpUploadRun(FtpClient &client, QObject *parent = nullptr);
    ~FtpUploadRun() override;

    // Starts the run and returns at once; false (and no outlet called) while one is running.
    bool start(const QList<FtpUploadFile> &files, const FtpUploadOptions &options, const FtpUploadOutlets &outlets);
    bool isRunning() const { return m_state != nullptr; }
    // Ends a running run after the file being moved; it writes no remote record then.
    void cancel() { m_cancelled = true; }

    // The plain files at the top of a published folder, sorted by name: pages (.htm, .html)
    // in ASCII type, everything else in image type.
    static QList<FtpUploadFile> publishedFiles(const QString &folder, QString *error);
    // The blog's published folder and the options of its upload to the account's folder:
    // with the record kept beside the blog.
    static QString blogPublishedFolder();
    static FtpUploadOptions blogOptions(const FtpAccount &account);
    // A feed file, stored in ASCII type under its own name.
    static FtpUploadFile feedFile(const QString &localPath);
    // Why a local file is not sent, or empty when it may be: an upload never follows a
    // symbolic link (one in the published folder may lead to any file of the computer). Every
    // file a run is given passes this check just before it is sent.
    static QString notSendable(const QString &localPath);

private:
    struct State;

    // Calls `next` with whether the operation succeeded once the client is idle again; `started`
    // false: the operation was refused, `next(false)` follows from the event loop.
    void after(bool started, std::function<void(bool ok)> next);
    void status(const QString &text);
    void storeOnlyNext(qsizetype index);
    void folderChecked(bool there);
    void readRecord(bool folderThere);
    void recordRead(bool ok);
    void plan();
    void storeNext(qsizetype index);
    void storeFile(qsizetype index);
    void deleteNext(qsizetype index);
    void storeRecord();
    void listAfterwards();
    void finish();
    void appendLocal(const QByteArray &line);

    FtpClient &m_client;
    bool m_cancelled = false;
    std::unique_ptr<State> m_state;
};
