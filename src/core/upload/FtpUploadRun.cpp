#include "core/upload/FtpUploadRun.h"

#include "core/blog/PublishedFolder.h"
#include "core/common/AppFolder.h"
#include "core/common/RunLock.h"
#include "core/net/FtpClient.h"
#include "core/net/FtpClientPaths.h"
#include "core/settings/FtpAccount.h"
#include "core/upload/FtpUploadRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryFile>
#include <QTimer>

#include <optional>

#include <curl/curl.h>

#include <sys/stat.h>

namespace {

// The generation of a local record begun while the server had none.
constexpr char kNoGeneration[] = "none";

// An unreadable or missing file gives empty bytes, which FtpUploadRecord::parse() refuses, so both
// count as no record.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QStringList FtpUploadSummary::lines() const
{
    QStringList lines;
    if (!error.isEmpty())
        lines << error;
    lines << FtpUploadRun::tr("Stored: %1, deleted: %2, unchanged: %3, failed: %4")
                 .arg(stored.size())
                 .arg(deleted.size())
                 .arg(unchanged)
                 .arg(failed.size());
    lines << notes;
    for (const auto &[name, reason] : skipped)
        lines << FtpUploadRun::tr("Skipped %1: %2").arg(name, reason);
    for (const auto &[name, reason] : failed)
        lines << FtpUploadRun::tr("%1: %2").arg(name, reason);
    if (cancelled)
        lines << FtpUploadRun::tr("The upload was stopped before its end.");
    return lines;
}

QList<FtpUploadFile> FtpUploadRun::publishedFiles(const QString &folder, QString *error)
{
    QList<FtpUploadFile> files;
    const QString root = QDir::cleanPath(folder);
    for (const PublishedFile &file : PublishedFolder::siteFiles(root, error)) {
        files.append({root + QLatin1Char('/') + file.path, file.path, file.size, file.hash,
                      FtpClientPaths::isAsciiFileName(file.path),
                      file.badName ? tr("its name is not UTF-8 text, so it cannot be sent under its own name; "
                                        "rename it")
                                   : QString()});
    }
    return files;
}

QString FtpUploadRun::blogPublishedFolder()
{
    return AppFolder::filePath(QStringLiteral("published"));
}

// The password is not copied, as only logIn() needs it. Setting recordFolder is what makes run()
// keep records and therefore also delete.
FtpUploadOptions FtpUploadRun::blogOptions(const FtpAccount &account)
{
    FtpUploadOptions options;
    options.server = account.server;
    options.user = account.user;
    options.remoteFolder = account.remoteFolder;
    options.recordFolder = AppFolder::filePath(QStringLiteral("blog/uploads"));
    return options;
}

// Size and hash keep their defaults; storeOnly() compares nothing and does not read them.
FtpUploadFile FtpUploadRun::feedFile(const QString &localPath)
{
    FtpUploadFile file;
    file.localPath = localPath;
    file.name = QFileInfo(localPath).fileName();
    file.ascii = true;
    return file;
}

QString FtpUploadRun::notSendable(const QString &localPath)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(localPath).constData(), &info) == 0 && S_ISLNK(info.st_mode))
        return tr("it is a symbolic link, and an upload never follows one");
    return QString();
}

struct FtpUploadRun::State
{
    QList<FtpUploadFile> files;
    FtpUploadOptions options;
    FtpUploadOutlets outlets;
    FtpUploadSummary summary;
    bool keepRecord = false;
    // Two uploads of one blog at once would each delete what the other just stored.
    std::optional<RunLock> lock;
    QString folder;
    QMetaObject::Connection listed;
    QSet<QString> present;
    QString recordName;
    QByteArray site;
    FtpUploadRecord remote;
    bool remoteThere = false;
    bool haveRemote = false;
    QString localPath;
    // `known`: what the server holds of ours, for deciding what to store; `current`: what the
    // record says after the run, which also decides what may be deleted.
    FtpUploadRecord known;
    FtpUploadRecord current;
    QList<const FtpUploadFile *> toStore;
    QStringList toDelete;
    QString localRecord;
    QByteArray recordBytes;
    std::unique_ptr<QTemporaryFile> recordFile;

    QString remoteName(const QString &name) const
    {
        return folder == QLatin1String("/") ? QLatin1Char('/') + name : folder + QLatin1Char('/') + name;
    }
    void noRecord(const QString &why)
    {
        summary.notes << FtpUploadRun::tr("%1 Every file is stored and nothing is deleted.").arg(why);
    }
};

FtpUploadRun::FtpUploadRun(FtpClient &client, QObject *parent) : QObject(parent), m_client(client) {}

FtpUploadRun::~FtpUploadRun() = default;

void FtpUploadRun::after(bool started, std::function<void(bool ok)> next)
{
    if (!started) {
        // From the event loop: a long list of refused files never nests calls.
        QMetaObject::invokeMethod(
            this, [next = std::move(next)] { next(false); }, Qt::QueuedConnection);
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection =
        connect(&m_client, &FtpClient::busyChanged, this, [this, connection, next = std::move(next)](bool busy) {
            if (busy)
                return;
            QObject::disconnect(*connection);
            next(m_client.lastOperationSucceeded());
        });
}

void FtpUploadRun::status(const QString &text)
{
    if (m_state->outlets.status)
        m_state->outlets.status(text);
}

void FtpUploadRun::appendLocal(const QByteArray &line)
{
    if (m_state->localRecord.isEmpty())
        return;
    // No sync: a line lost in a crash only means a file is stored once more.
    QFile file(m_state->localRecord);
    if (file.open(QIODevice::Append))
        file.write(line);
}

bool FtpUploadRun::start(const QList<FtpUploadFile> &files, const FtpUploadOptions &options,
                         const FtpUploadOutlets &outlets)
{
    if (m_state)
        return false;
    m_cancelled = false;
    m_state = std::make_unique<State>();
    State &s = *m_state;
    s.files = files;
    s.options = options;
    s.outlets = outlets;
    if (options.storeOnly) {
        storeOnlyNext(0);
        return true;
    }
    s.keepRecord = !options.recordFolder.isEmpty();
    if (s.keepRecord && !options.dryRun) {
        s.lock.emplace(options.recordFolder + QStringLiteral("/upload.lock"), tr("An upload of this blog"));
        if (!s.lock->acquire(options.lockWaitMs)) {
            s.summary.error = s.lock->errorString();
            // The caller hears of the end after start() returned, as for every other end.
            QMetaObject::invokeMethod(
                this, [this] { finish(); }, Qt::QueuedConnection);
            return true;
        }
    }
    s.folder = m_client.serverPathOf(options.remoteFolder);
    // The remote folder: listed (which also shows the window's view what is there), or made.
    s.listed = connect(&m_client, &FtpClient::directoryListed, this,
                       [this](const QString &path, const QList<FtpListingEntry> &entries) {
                           if (!m_state || path != m_state->folder)
                               return;
                           m_state->present.clear();
                           for (const FtpListingEntry &entry : entries)
                               m_state->present.insert(entry.name);
                       });
    after(m_client.changeDirectory(s.folder), [this](bool ok) { folderChecked(ok); });
    return true;
}

void FtpUploadRun::folderChecked(bool there)
{
    State &s = *m_state;
    if (there || s.options.dryRun) {
        readRecord(there);
        return;
    }
    status(tr("Making the remote folder %1").arg(s.folder));
    // A folder the server would not make fails the look that follows with the MKD's refusal.
    after(m_client.makeDirectory(s.folder), [this](bool) {
        after(m_client.changeDirectory(m_state->folder), [this](bool made) {
            if (!made) {
                m_state->summary.error =
                    tr("The remote folder %1 could not be made: %2").arg(m_state->folder, m_client.lastErrorText());
                finish();
                return;
            }
            readRecord(true);
        });
    });
}

void FtpUploadRun::readRecord(bool folderThere)
{
    // What earlier uploads stored: the remote record, believed only while it continues this
    // computer's local one (same generation, same site); anyone who can write to the folder can
    // put a record there. A record that cannot be read or believed counts as none: every file
    // is stored and nothing is deleted.
    State &s = *m_state;
    s.recordName = s.remoteName(FtpUploadRecord::remoteFileName());
    s.site = FtpUploadRecord::siteOf(s.options.server, s.options.user, s.folder);
    if (s.keepRecord && folderThere)
        after(m_client.retrieve(s.recordName), [this](bool ok) { recordRead(ok); });
    else
        plan();
}

void FtpUploadRun::recordRead(bool ok)
{
    State &s = *m_state;
    if (ok) {
        s.remoteThere = true;
        s.haveRemote = s.remote.parse(m_client.retrievedData());
    } else if (m_client.lastErrorCode() == FtpClient::ErrorTooLarge) {
        s.remoteThere = true;
        s.noRecord(tr("The upload record %1 is larger than %2 MiB and was not read.")
                       .arg(s.recordName)
                       .arg(FtpUploadRecord::kMaxBytes / (1024 * 1024)));
    } else if (m_client.lastErrorCode() != 550 && m_client.lastErrorCode() != CURLE_REMOTE_FILE_NOT_FOUND) {
        const QString why =
            tr("The upload record %1 could not be read: %2").arg(s.recordName, m_client.lastErrorText());
        // Storing every file needs no record.
        if (!s.options.all) {
            s.summary.error = why;
            finish();
            return;
        }
        s.remoteThere = true;
        s.summary.notes << why;
    }
    plan();
}

void FtpUploadRun::plan()
{
    State &s = *m_state;
    FtpUploadRecord local;
    bool haveLocal = false;
    if (s.keepRecord) {
        s.localPath = FtpUploadRecord::localPath(s.options.recordFolder, s.options.server, s.options.user, s.folder);
        haveLocal = local.parse(readAll(s.localPath));
    }
    if (s.haveRemote) {
        const bool sameSite = s.remote.site().isEmpty() || s.remote.site() == s.site;
        if (haveLocal && local.generation() == s.remote.generation() && local.generation() != kNoGeneration
            && sameSite) {
            s.known = local;
            s.current = local;
        } else if (!s.options.all) {
            s.noRecord(tr("The upload record %1 was not left by this computer's last upload to this folder%2.")
                           .arg(s.recordName, sameSite ? QString() : tr(" (it belongs to another site)")));
        }
    } else if (s.remoteThere && !s.options.all && s.summary.notes.isEmpty()) {
        s.noRecord(tr("The upload record %1 is not an upload record.").arg(s.recordName));
    } else if (!s.remoteThere && haveLocal) {
        // The server lost its record (or never had one): a local record begun without one
        // still tells what this computer stored; an older one only what may be deleted.
        if (local.generation() == kNoGeneration)
            s.known = local;
        s.current = local;
    }
    if (!s.haveRemote || s.current.generation().isEmpty())
        s.current.setGeneration(kNoGeneration);
    s.current.setSite(s.site);

    QSet<QString> offered;
    for (const FtpUploadFile &file : std::as_const(s.files)) {
        // A file not sent still counts as offered: its remote copy is not deleted.
        offered.insert(file.name);
        if (const QString why = file.skipReason.isEmpty() ? notSendable(file.localPath) : file.skipReason;
            !why.isEmpty()) {
            s.summary.skipped.append({file.name, why});
            continue;
        }
        const auto stored = s.known.files().constFind(file.name);
        if (s.options.all || !s.keepRecord || stored == s.known.files().cend()
            || !(*stored == FtpUploadRecord::File{file.size, file.hash}))
            s.toStore.append(&file);
    }
    if (!s.options.all) {
        for (auto it = s.current.files().cbegin(); it != s.current.files().cend(); ++it)
            if (!offered.contains(it.key()) && it.key() != FtpUploadRecord::remoteFileName())
                s.toDelete << it.key();
        s.toDelete.sort();
    }
    s.summary.unchanged = int(s.files.size() - s.summary.skipped.size() - s.toStore.size());

    if (s.options.dryRun) {
        for (const FtpUploadFile *file : std::as_const(s.toStore))
            s.summary.toStore << file->name;
        s.summary.toDelete = s.toDelete;
        finish();
        return;
    }
    if (s.keepRecord) {
        // The local record restarts from what this run begins with; each change is appended.
        QDir().mkpath(s.options.recordFolder);
        QSaveFile file(s.localPath);
        if (file.open(QIODevice::WriteOnly) && file.write(s.current.toBytes()) >= 0 && file.commit())
            s.localRecord = s.localPath;
    }
    storeNext(0);
}

void FtpUploadRun::storeNext(qsizetype index)
{
    State &s = *m_state;
    if (m_cancelled || index >= s.toStore.size()) {
        deleteNext(0);
        return;
    }
    // The pause lets the progress be followed; a timer, so the window keeps answering.
    if (index > 0 && s.options.pauseMs > 0)
        QTimer::singleShot(s.options.pauseMs, this, [this, index] { storeFile(index); });
    else
        storeFile(index);
}

void FtpUploadRun::storeFile(qsizetype index)
{
    State &s = *m_state;
    if (m_cancelled) {
        deleteNext(0);
        return;
    }
    const FtpUploadFile &file = *s.toStore.at(index);
    if (s.outlets.storing)
        s.outlets.storing(int(index + 1), int(s.toStore.size()), file.name);
    m_client.setTransferType(file.ascii ? FtpClient::TransferType::Ascii : FtpClient::TransferType::Image);
    after(m_client.store(file.localPath, s.remoteName(file.name)), [this, index, &file](bool ok) {
        State &now = *m_state;
        if (ok) {
            now.summary.stored << file.name;
            const FtpUploadRecord::File entry{file.size, file.hash};
            now.current.set(file.name, entry);
            appendLocal(FtpUploadRecord::storedLine(file.name, entry));
        } else if (!m_client.isConnected()) {
            // The server is gone: one message, and the next run goes on from here.
            now.summary.error = m_client.lastErrorText();
            deleteNext(0);
            return;
        } else {
            now.summary.failed.append({file.name, m_client.lastErrorText()});
        }
        storeNext(index + 1);
    });
}

void FtpUploadRun::deleteNext(qsizetype index)
{
    State &s = *m_state;
    for (; index < s.toDelete.size(); ++index) {
        if (m_cancelled || !s.summary.error.isEmpty())
            break;
        const QString &name = s.toDelete.at(index);
        // Removed by someone else already: nothing left to do but forget it. (Only the folder
        // itself was listed: a file in a subfolder is deleted, and forgotten if it is gone.)
        const bool inSubfolder = name.contains(QLatin1Char('/'));
        if (!inSubfolder && !s.present.contains(name)) {
            s.current.remove(name);
            appendLocal(FtpUploadRecord::deletedLine(name));
            continue;
        }
        status(tr("Deleting %1").arg(s.remoteName(name)));
        after(m_client.remove(s.remoteName(name)), [this, index, name, inSubfolder](bool ok) {
            State &now = *m_state;
            if (ok) {
                now.summary.deleted << name;
                now.current.remove(name);
                appendLocal(FtpUploadRecord::deletedLine(name));
            } else if (inSubfolder
                       && (m_client.lastErrorCode() == 550
                           || m_client.lastErrorCode() == CURLE_REMOTE_FILE_NOT_FOUND)) {
                now.current.remove(name);
                appendLocal(FtpUploadRecord::deletedLine(name));
            } else if (!m_client.isConnected()) {
                now.summary.error = m_client.lastErrorText();
            } else {
                now.summary.failed.append({name, m_client.lastErrorText()});
            }
            deleteNext(index + 1);
        });
        return;
    }
    storeRecord();
}

void FtpUploadRun::storeRecord()
{
    State &s = *m_state;
    if (m_cancelled) {
        s.summary.cancelled = true;
        listAfterwards();
        return;
    }
    if (!s.keepRecord || !s.summary.error.isEmpty()) {
        listAfterwards();
        return;
    }
    // The remote record last: a run broken before this point is continued from the local one.
    s.current.setGeneration(FtpUploadRecord::newGeneration());
    s.recordFile = std::make_unique<QTemporaryFile>();
    s.recordBytes = s.current.toBytes();
    const bool written =
        s.recordFile->open() && s.recordFile->write(s.recordBytes) == s.recordBytes.size() && s.recordFile->flush();
    if (written)
        m_client.setTransferType(FtpClient::TransferType::Image);
    const bool started =
        written && m_client.store(s.recordFile->fileName(), s.remoteName(FtpUploadRecord::remoteFileName()));
    after(started, [this](bool stored) {
        State &now = *m_state;
        if (stored) {
            QSaveFile file(now.localPath);
            if (file.open(QIODevice::WriteOnly) && file.write(now.recordBytes) == now.recordBytes.size())
                file.commit();
        } else {
            now.summary.failed.append({FtpUploadRecord::remoteFileName(), m_client.lastErrorText()});
        }
        listAfterwards();
    });
}

void FtpUploadRun::listAfterwards()
{
    State &s = *m_state;
    s.localRecord.clear();
    // The server's list shows the folder as the upload left it.
    if (s.options.listAfterwards && m_client.isConnected() && m_client.changeDirectory(s.folder))
        after(true, [this](bool) { finish(); });
    else
        finish();
}

void FtpUploadRun::finish()
{
    QObject::disconnect(m_state->listed);
    const FtpUploadSummary summary = m_state->summary;
    const std::function<void(const FtpUploadSummary &)> finished = m_state->outlets.finished;
    // The lock is released before the caller hears of the end; the caller may delete this run.
    m_state.reset();
    if (finished)
        finished(summary);
}

void FtpUploadRun::storeOnlyNext(qsizetype index)
{
    State &s = *m_state;
    if (m_cancelled && index < s.files.size())
        s.summary.cancelled = true;
    if (s.summary.cancelled || !s.summary.error.isEmpty() || index >= s.files.size()) {
        if (index == 0)
            QMetaObject::invokeMethod(
                this, [this] { finish(); }, Qt::QueuedConnection);
        else
            finish();
        return;
    }
    const FtpUploadFile &file = s.files.at(index);
    if (s.outlets.storing)
        s.outlets.storing(int(index + 1), int(s.files.size()), file.name);
    const QString remoteName = FtpClientPaths::remoteFileName(s.options.remoteFolder, file.localPath);
    // Storing is all this run is for: a file it will not send has failed.
    if (const QString why = file.skipReason.isEmpty() ? notSendable(file.localPath) : file.skipReason; !why.isEmpty()) {
        s.summary.failed.append({file.name, QDir::toNativeSeparators(file.localPath) + QStringLiteral(": ") + why});
        if (s.outlets.stored)
            s.outlets.stored(file, remoteName, false);
        QMetaObject::invokeMethod(
            this, [this, index] { storeOnlyNext(index + 1); }, Qt::QueuedConnection);
        return;
    }
    m_client.setTransferType(file.ascii ? FtpClient::TransferType::Ascii : FtpClient::TransferType::Image);
    after(m_client.store(file.localPath, remoteName), [this, index, remoteName](bool ok) {
        State &now = *m_state;
        const FtpUploadFile &sent = now.files.at(index);
        if (ok)
            now.summary.stored << sent.name;
        else if (!m_client.isConnected())
            now.summary.error = m_client.lastErrorText();
        else
            now.summary.failed.append({sent.name, m_client.lastErrorText()});
        if (now.outlets.stored)
            now.outlets.stored(sent, remoteName, ok);
        storeOnlyNext(index + 1);
    });
}
