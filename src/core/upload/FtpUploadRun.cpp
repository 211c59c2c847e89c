#include "core/upload/FtpUploadRun.h"

#include "core/blog/PublishedFolder.h"
#include "core/common/AppFolder.h"
#include "core/common/RunLock.h"
#include "core/net/FtpClient.h"
#include "core/net/FtpClientPaths.h"
#include "core/settings/FtpAccount.h"
#include "core/upload/FtpUploadRecord.h"

#include <QDir>
#include <QEventLoop>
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

// No single operation waits longer; the client's own time-outs end a dead connection sooner.
constexpr int kOperationLimitMs = 60 * 60 * 1000;
// The generation of a local record begun while the server had none.
constexpr char kNoGeneration[] = "none";

void pause(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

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

FtpUploadOptions FtpUploadRun::blogOptions(const FtpAccount &account)
{
    FtpUploadOptions options;
    options.server = account.server;
    options.user = account.user;
    options.remoteFolder = account.remoteFolder;
    options.recordFolder = AppFolder::filePath(QStringLiteral("blog/uploads"));
    return options;
}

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

bool FtpUploadRun::logIn(FtpClient &client, const FtpAccount &account)
{
    client.login(account.server, account.user, account.password);
    client.waitForIdle(kOperationLimitMs);
    return client.isConnected();
}

void FtpUploadRun::logOut(FtpClient &client)
{
    client.logout();
    client.waitForIdle(kOperationLimitMs);
}

bool FtpUploadRun::wait()
{
    return m_client.waitForIdle(kOperationLimitMs) && m_client.lastOperationSucceeded();
}

void FtpUploadRun::appendLocal(const QByteArray &line)
{
    if (m_localRecord.isEmpty())
        return;
    // No sync: a line lost in a crash only means a file is stored once more.
    QFile file(m_localRecord);
    if (file.open(QIODevice::Append))
        file.write(line);
}

FtpUploadSummary FtpUploadRun::run(const QList<FtpUploadFile> &files, const FtpUploadOptions &options,
                                   const FtpUploadOutlets &outlets)
{
    m_cancelled = false;
    m_localRecord.clear();
    if (options.storeOnly)
        return storeOnly(files, options, outlets);
    FtpUploadSummary summary;
    const auto status = [&](const QString &text) {
        if (outlets.status)
            outlets.status(text);
    };
    const bool keepRecord = !options.recordFolder.isEmpty();
    // Two uploads of one blog at once would each delete what the other just stored.
    std::optional<RunLock> lock;
    if (keepRecord && !options.dryRun) {
        lock.emplace(options.recordFolder + QStringLiteral("/upload.lock"), tr("An upload of this blog"));
        if (!lock->acquire(options.lockWaitMs)) {
            summary.error = lock->errorString();
            return summary;
        }
    }
    const QString folder = m_client.serverPathOf(options.remoteFolder);
    const auto remoteName = [&folder](const QString &name) {
        return folder == QLatin1String("/") ? QLatin1Char('/') + name : folder + QLatin1Char('/') + name;
    };

    // The remote folder: listed (which also shows the window's view what is there), or made.
    QSet<QString> present;
    const QMetaObject::Connection listed =
        QObject::connect(&m_client, &FtpClient::directoryListed, &m_client,
                         [&](const QString &path, const QList<FtpListingEntry> &entries) {
                             if (path != folder)
                                 return;
                             present.clear();
                             for (const FtpListingEntry &entry : entries)
                                 present.insert(entry.name);
                         });
    const auto finish = [&] {
        QObject::disconnect(listed);
        return summary;
    };
    bool folderThere = m_client.changeDirectory(folder) && wait();
    if (!folderThere && !options.dryRun) {
        status(tr("Making the remote folder %1").arg(folder));
        m_client.makeDirectory(folder);
        wait();
        folderThere = m_client.changeDirectory(folder) && wait();
        if (!folderThere) {
            summary.error = tr("The remote folder %1 could not be made: %2").arg(folder, m_client.lastErrorText());
            return finish();
        }
    }

    // What earlier uploads stored: the remote record, believed only while it continues this
    // computer's local one (same generation, same site); anyone who can write to the folder can
    // put a record there. A record that cannot be read or believed counts as none: every file
    // is stored and nothing is deleted.
    const QString recordName = remoteName(FtpUploadRecord::remoteFileName());
    const QByteArray site = FtpUploadRecord::siteOf(options.server, options.user, folder);
    const auto noRecord = [&](const QString &why) {
        summary.notes << tr("%1 Every file is stored and nothing is deleted.").arg(why);
    };
    FtpUploadRecord remote;
    bool remoteThere = false;
    bool haveRemote = false;
    if (keepRecord && folderThere) {
        if (m_client.retrieve(recordName) && wait()) {
            remoteThere = true;
            haveRemote = remote.parse(m_client.retrievedData());
        } else if (m_client.lastErrorCode() == FtpClient::ErrorTooLarge) {
            remoteThere = true;
            noRecord(tr("The upload record %1 is larger than %2 MiB and was not read.")
                         .arg(recordName)
                         .arg(FtpUploadRecord::kMaxBytes / (1024 * 1024)));
        } else if (m_client.lastErrorCode() != 550 && m_client.lastErrorCode() != CURLE_REMOTE_FILE_NOT_FOUND) {
            const QString why =
                tr("The upload record %1 could not be read: %2").arg(recordName, m_client.lastErrorText());
            // Storing every file needs no record.
            if (!options.all) {
                summary.error = why;
                return finish();
            }
            remoteThere = true;
            summary.notes << why;
        }
    }
    FtpUploadRecord local;
    bool haveLocal = false;
    QString localPath;
    if (keepRecord) {
        localPath = FtpUploadRecord::localPath(options.recordFolder, options.server, options.user, folder);
        haveLocal = local.parse(readAll(localPath));
    }
    // `known`: what the server holds of ours, for deciding what to store; `current`: what the
    // record says after the run, which also decides what may be deleted.
    FtpUploadRecord known;
    FtpUploadRecord current;
    if (haveRemote) {
        const bool sameSite = remote.site().isEmpty() || remote.site() == site;
        if (haveLocal && local.generation() == remote.generation() && local.generation() != kNoGeneration && sameSite) {
            known = local;
            current = local;
        } else if (!options.all) {
            noRecord(tr("The upload record %1 was not left by this computer's last upload to this folder%2.")
                         .arg(recordName, sameSite ? QString() : tr(" (it belongs to another site)")));
        }
    } else if (remoteThere && !options.all && summary.notes.isEmpty()) {
        noRecord(tr("The upload record %1 is not an upload record.").arg(recordName));
    } else if (!remoteThere && haveLocal) {
        // The server lost its record (or never had one): a local record begun without one
        // still tells what this computer stored; an older one only what may be deleted.
        if (local.generation() == kNoGeneration)
            known = local;
        current = local;
    }
    if (!haveRemote || current.generation().isEmpty())
        current.setGeneration(kNoGeneration);
    current.setSite(site);

    QSet<QString> offered;
    QList<const FtpUploadFile *> toStore;
    for (const FtpUploadFile &file : files) {
        // A file not sent still counts as offered: its remote copy is not deleted.
        offered.insert(file.name);
        if (const QString why = file.skipReason.isEmpty() ? notSendable(file.localPath) : file.skipReason;
            !why.isEmpty()) {
            summary.skipped.append({file.name, why});
            continue;
        }
        const auto stored = known.files().constFind(file.name);
        if (options.all || !keepRecord || stored == known.files().cend()
            || !(*stored == FtpUploadRecord::File{file.size, file.hash}))
            toStore.append(&file);
    }
    QStringList toDelete;
    if (!options.all) {
        for (auto it = current.files().cbegin(); it != current.files().cend(); ++it)
            if (!offered.contains(it.key()) && it.key() != FtpUploadRecord::remoteFileName())
                toDelete << it.key();
        toDelete.sort();
    }
    summary.unchanged = int(files.size() - summary.skipped.size() - toStore.size());

    if (options.dryRun) {
        for (const FtpUploadFile *file : std::as_const(toStore))
            summary.toStore << file->name;
        summary.toDelete = toDelete;
        return finish();
    }

    if (keepRecord) {
        // The local record restarts from what this run begins with; each change is appended.
        QDir().mkpath(options.recordFolder);
        QSaveFile file(localPath);
        if (file.open(QIODevice::WriteOnly) && file.write(current.toBytes()) >= 0 && file.commit())
            m_localRecord = localPath;
    }

    for (qsizetype i = 0; i < toStore.size(); ++i) {
        if (m_cancelled)
            break;
        const FtpUploadFile &file = *toStore.at(i);
        if (i > 0 && options.pauseMs > 0)
            pause(options.pauseMs);
        if (outlets.storing)
            outlets.storing(int(i + 1), int(toStore.size()), file.name);
        m_client.setTransferType(file.ascii ? FtpClient::TransferType::Ascii : FtpClient::TransferType::Image);
        if (m_client.store(file.localPath, remoteName(file.name)) && wait()) {
            summary.stored << file.name;
            const FtpUploadRecord::File entry{file.size, file.hash};
            current.set(file.name, entry);
            appendLocal(FtpUploadRecord::storedLine(file.name, entry));
        } else if (!m_client.isConnected()) {
            // The server is gone: one message, and the next run goes on from here.
            summary.error = m_client.lastErrorText();
            break;
        } else {
            summary.failed.append({file.name, m_client.lastErrorText()});
        }
    }

    for (const QString &name : std::as_const(toDelete)) {
        if (m_cancelled || !summary.error.isEmpty())
            break;
        // Removed by someone else already: nothing left to do but forget it. (Only the folder
        // itself was listed: a file in a subfolder is deleted, and forgotten if it is gone.)
        const bool inSubfolder = name.contains(QLatin1Char('/'));
        if (!inSubfolder && !present.contains(name)) {
            current.remove(name);
            appendLocal(FtpUploadRecord::deletedLine(name));
            continue;
        }
        status(tr("Deleting %1").arg(remoteName(name)));
        if (m_client.remove(remoteName(name)) && wait()) {
            summary.deleted << name;
            current.remove(name);
            appendLocal(FtpUploadRecord::deletedLine(name));
        } else if (inSubfolder
                   && (m_client.lastErrorCode() == 550 || m_client.lastErrorCode() == CURLE_REMOTE_FILE_NOT_FOUND)) {
            current.remove(name);
            appendLocal(FtpUploadRecord::deletedLine(name));
        } else if (!m_client.isConnected()) {
            summary.error = m_client.lastErrorText();
            break;
        } else {
            summary.failed.append({name, m_client.lastErrorText()});
        }
    }

    if (m_cancelled) {
        summary.cancelled = true;
    } else if (keepRecord && summary.error.isEmpty()) {
        // The remote record last: a run broken before this point is continued from the local one.
        current.setGeneration(FtpUploadRecord::newGeneration());
        QTemporaryFile temporary;
        const QByteArray bytes = current.toBytes();
        bool stored = temporary.open() && temporary.write(bytes) == bytes.size() && temporary.flush();
        if (stored) {
            m_client.setTransferType(FtpClient::TransferType::Image);
            stored = m_client.store(temporary.fileName(), remoteName(FtpUploadRecord::remoteFileName())) && wait();
        }
        if (stored) {
            QSaveFile file(localPath);
            if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
                file.commit();
        } else {
            summary.failed.append({FtpUploadRecord::remoteFileName(), m_client.lastErrorText()});
        }
    }
    m_localRecord.clear();

    // The server's list shows the folder as the upload left it.
    if (options.listAfterwards && m_client.isConnected() && m_client.changeDirectory(folder))
        m_client.waitForIdle(kOperationLimitMs);
    return finish();
}

FtpUploadSummary FtpUploadRun::storeOnly(const QList<FtpUploadFile> &files, const FtpUploadOptions &options,
                                         const FtpUploadOutlets &outlets)
{
    FtpUploadSummary summary;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (m_cancelled) {
            summary.cancelled = true;
            break;
        }
        const FtpUploadFile &file = files.at(i);
        if (outlets.storing)
            outlets.storing(int(i + 1), int(files.size()), file.name);
        const QString remoteName = FtpClientPaths::remoteFileName(options.remoteFolder, file.localPath);
        // Storing is all this run is for: a file it will not send has failed.
        if (const QString why = file.skipReason.isEmpty() ? notSendable(file.localPath) : file.skipReason;
            !why.isEmpty()) {
            summary.failed.append({file.name, QDir::toNativeSeparators(file.localPath) + QStringLiteral(": ") + why});
            if (outlets.stored)
                outlets.stored(file, remoteName, false);
            continue;
        }
        m_client.setTransferType(file.ascii ? FtpClient::TransferType::Ascii : FtpClient::TransferType::Image);
        const bool ok = m_client.store(file.localPath, remoteName) && wait();
        if (ok)
            summary.stored << file.name;
        else if (!m_client.isConnected())
            summary.error = m_client.lastErrorText();
        else
            summary.failed.append({file.name, m_client.lastErrorText()});
        if (outlets.stored)
            outlets.stored(file, remoteName, ok);
        if (!summary.error.isEmpty())
            break;
    }
    return summary;
}
