#include "core/upload/PodcastPublish.h"

#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelDocumentLoading.h"
#include "core/channel/ChannelItems.h"
#include "core/channel/ChannelTree.h"
#include "core/channel/RssWriter.h"
#include "core/common/AppFolder.h"
#include "core/common/Clock.h"
#include "core/common/ReplaceWithoutSync.h"
#include "core/feedtools/PodcastCheck.h"
#include "core/net/FtpClient.h"
#include "core/podcast/EpisodeCompanions.h"
#include "core/podcast/EpisodeItems.h"
#include "core/podcast/FeedGuard.h"
#include "core/podcast/PodcastAddresses.h"
#include "core/podcast/PodcastNames.h"
#include "core/podcast/RemoteMediaCheck.h"
#include "core/podcast/ShowItems.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace {

constexpr qint64 kRateWindowMs = 4000;

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString joined(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// The size in a listing line of the Unix "ls -l" form; -1 when the line has another form.
qint64 listedSize(const QString &line)
{
    const QStringList fields = line.simplified().split(QLatin1Char(' '));
    if (fields.size() < 9 || fields.at(0).size() < 10)
        return -1;
    bool ok = false;
    const qint64 size = fields.at(4).toLongLong(&ok);
    return ok ? size : -1;
}

// The last part of an address's path, decoded: the file name a feed is published under.
QString addressFileName(const QString &address)
{
    return QUrl(address).fileName(QUrl::FullyDecoded);
}

QByteArray readSmall(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.size() < 64 * 1024 * 1024 ? file.readAll() : QByteArray();
}

} // namespace

QStringList PodcastPublishSummary::lines() const
{
    QStringList lines;
    if (!error.isEmpty())
        lines << error;
    if (!toUpload.isEmpty())
        lines << PodcastPublish::tr("Would upload: %1").arg(toUpload.join(QStringLiteral(", ")));
    lines << PodcastPublish::tr("Uploaded: %1 (resumed: %2), unchanged: %3, failed: %4")
                 .arg(uploaded.size())
                 .arg(resumed.size())
                 .arg(unchanged.size())
                 .arg(failed.size() + mismatches.size());
    for (const auto &[name, reason] : failed)
        lines << PodcastPublish::tr("%1: %2").arg(name, reason);
    lines << mismatches;
    if (cancelled)
        lines << PodcastPublish::tr("The upload was stopped; the next run continues where it stopped.");
    if (feedUploaded)
        lines << PodcastPublish::tr("The feed was uploaded last.");
    else if (feedUnchanged)
        lines << PodcastPublish::tr("The feed on the server is up to date.");
    else if (toUpload.isEmpty())
        lines << PodcastPublish::tr("The feed was not uploaded.");
    return lines;
}

PodcastPublish::PodcastPublish(FtpClient &client, QObject *parent) : QObject(parent), m_client(client)
{
    connect(&m_client, &FtpClient::busyChanged, this, &PodcastPublish::onClientIdle);
    connect(&m_client, &FtpClient::status, this, [this](int code, const QString &) {
        if (code == FtpClient::StatusProgress && m_running && m_sendIndex < m_sends.size())
            reportProgress(m_client.bytesTransferred());
    });
}

PodcastPublish::~PodcastPublish()
{
    m_cancelHashing = true;
    if (m_hasher.joinable())
        m_hasher.join();
}

void PodcastPublish::feedRuleChecks(const ChannelTree &tree, const QString &feedPath, QStringList *errors,
                                    QStringList *warnings)
{
    PodcastCheck::publishChecks(tree, feedPath, errors, warnings);
}

QString PodcastPublish::defaultRecordFolder()
{
    return AppFolder::filePath(QStringLiteral("podcast/uploads"));
}

void PodcastPublish::status(const QString &text)
{
    if (m_outlets.status)
        m_outlets.status(text);
}

bool PodcastPublish::prepare(const PodcastPublishRequest &request, QString *error)
{
    m_request = request;
    m_plan = {};
    m_prepared = false;
    if (m_request.recordFolder.isEmpty())
        m_request.recordFolder = defaultRecordFolder();

    ChannelTree tree;
    ChannelBoxValues values;
    if (!ChannelDocumentLoading::parserssfile(tree, request.document, values, error))
        return false;
    // Saved as "Save" saves it: the feed beside the document, then the document. Files that
    // would not change are left alone (the usual case: saved when last edited), a feed that
    // would differ only in the stamps of its saving too: it then still says when it last
    // changed, and matches what the document's window remembers having written.
    const QString target = RssWriter::withExtension(request.document, QString());
    RssWriter writer(Clock::current());
    writer.setLeaveUnchangedFiles(&FeedGuard::sameFeed);
    if (!writer.export_rssfile(tree, target, {}, error))
        return false;
    m_plan.feedPath = RssWriter::withExtension(request.document, QStringLiteral(".xml"));

    const ShowFields show = ShowItems::read(tree);
    const QString mediaAddress = QString::fromUtf8(show.mediaAddress);
    if (show.mediaFolder.isEmpty())
        m_plan.problems << tr("The document has no media folder (the folder on the server its media address serves).");
    if (show.feedFolder.isEmpty())
        m_plan.problems << tr("The document has no feed folder (the folder on the server the feed goes in).");

    // A local file as it may be sent: a plain file, where the document says, no link followed.
    const auto addFile = [&](PodcastPublishFile::Kind kind, const QString &label, const QString &path,
                             const QString &address) {
        const QFileInfo info(path);
        if (path.isEmpty())
            return;
        if (info.isSymLink()) {
            m_plan.problems << tr("%1: %2 is a link; links are not followed.").arg(label, native(path));
            return;
        }
        if (!info.isFile()) {
            m_plan.problems << tr("%1: the file %2 is not there.").arg(label, native(path));
            return;
        }
        QString why;
        const std::optional<QString> expected = PodcastAddresses::enclosureAddress(mediaAddress, info.fileName(), &why);
        if (!expected) {
            m_plan.problems << tr("%1: %2").arg(label, why);
            return;
        }
        if (*expected != address) {
            m_plan.problems << tr("%1: the feed gives %2, but %3 would be published at %4.")
                                   .arg(label, address, native(path), *expected);
            return;
        }
        PodcastPublishFile file;
        file.kind = kind;
        file.label = label;
        file.localPath = info.absoluteFilePath();
        file.name = info.fileName();
        file.address = address;
        file.size = info.size();
        file.modifiedMs = info.lastModified().toMSecsSinceEpoch();
        for (const PodcastPublishFile &other : std::as_const(m_plan.media)) {
            if (other.name == file.name && other.localPath != file.localPath) {
                m_plan.problems << tr("%1 and %2 would both be published as %3.")
                                       .arg(native(other.localPath), native(file.localPath), file.name);
                return;
            }
            if (other.localPath == file.localPath)
                return; // one file for two episodes goes up once
        }
        m_plan.media.append(file);
    };
    for (int row = 0; row < tree.topLevelCount(); ++row) {
        const ChannelNode *item = tree.topLevel(row);
        if (!EpisodeItems::isItem(*item))
            continue;
        const EpisodeFields episode = EpisodeItems::read(tree, *item);
        const QString title = QStringLiteral("\u201c%1\u201d")
                                  .arg(QString::fromUtf8(ChannelItems::readItem(*item).title.value_or(QByteArray())));
        if (episode.mediaFile.isEmpty())
            continue; // an enclosure made elsewhere: the server has it already
        addFile(PodcastPublishFile::Kind::Media, title, QString::fromUtf8(episode.mediaFile),
                QString::fromUtf8(episode.enclosureUrl));
        // Its chapters and transcripts go up with it, before the feed that names them.
        for (const EpisodeCompanions::File &file : EpisodeCompanions::filesOf(tree, *item))
            addFile(PodcastPublishFile::Kind::Media, title, file.localPath, file.address);
    }
    addFile(PodcastPublishFile::Kind::Artwork, tr("artwork"), QString::fromUtf8(show.artworkFile),
            QString::fromUtf8(show.image));

    m_plan.feed.kind = PodcastPublishFile::Kind::Feed;
    m_plan.feed.label = tr("feed");
    m_plan.feed.localPath = QFileInfo(m_plan.feedPath).absoluteFilePath();
    const QString selfName = addressFileName(QString::fromUtf8(show.selfLink));
    m_plan.feed.name = selfName.isEmpty() ? QFileInfo(m_plan.feedPath).fileName() : selfName;
    m_plan.feed.address = QString::fromUtf8(show.selfLink);
    m_plan.feed.size = QFileInfo(m_plan.feedPath).size();

    // What listeners' apps already have: the feed as this computer last uploaded it there.
    const QString feedFolder = QString::fromUtf8(show.feedFolder);
    const QString feedRecord =
        MediaUploadRecord::localPath(m_request.recordFolder, request.account.server, request.account.user,
                                     QDir::cleanPath(QLatin1Char('/') + feedFolder));
    m_feedCopyPath = MediaUploadRecord::feedCopyPath(feedRecord);
    // The same show published elsewhere before (another feed folder, another server) is what
    // its listeners have until the feed moves: without a copy for this place, the guard compares
    // with the one this document last went out as.
    m_documentFeedCopyPath = MediaUploadRecord::feedCopyPath(
        MediaUploadRecord::localPath(m_request.recordFolder, QString(), QString(),
                                     QStringLiteral("document:") + QFileInfo(request.document).absoluteFilePath()));
    QByteArray before = readSmall(m_feedCopyPath);
    if (before.isEmpty())
        before = readSmall(m_documentFeedCopyPath);
    m_plan.surprises = FeedGuard::surprises(before, readSmall(m_plan.feedPath));
    if (request.checks)
        request.checks(tree, m_plan.feedPath, &m_plan.checkErrors, &m_plan.checkWarnings);

    m_mediaFolderGiven = QString::fromUtf8(show.mediaFolder);
    m_feedFolderGiven = feedFolder;
    m_prepared = true;
    return true;
}

void PodcastPublish::start(const PodcastPublishOutlets &outlets)
{
    m_outlets = outlets;
    m_summary = {};
    m_sends.clear();
    m_toVerify.clear();
    m_sendIndex = m_verifyIndex = 0;
    m_stopping = false;
    m_recordPending = false;
    m_running = true;
    if (!m_prepared || !m_plan.mayStart(m_request.force)) {
        m_summary.error =
            !m_prepared ? tr("Nothing was prepared.")
            : !m_plan.problems.isEmpty()
                ? m_plan.problems.join(QLatin1Char('\n'))
                : tr("Not published: %1").arg((m_plan.checkErrors + m_plan.surprises).join(QLatin1Char('\n')));
        QTimer::singleShot(0, this, &PodcastPublish::finish);
        return;
    }
    m_recordPath =
        MediaUploadRecord::localPath(m_request.recordFolder, m_request.account.server, m_request.account.user,
                                     QDir::cleanPath(QLatin1Char('/') + m_mediaFolderGiven));
    QString error;
    if (!m_record.load(m_recordPath, &error)) {
        m_summary.error = error;
        QTimer::singleShot(0, this, &PodcastPublish::finish);
        return;
    }

    // Content hashes of the files whose size or time changed since they were last hashed, read on
    // a thread of their own so that a window stays responsive over gigabytes.
    QList<QByteArray> hashes;
    QList<int> toHash;
    for (qsizetype i = 0; i < m_plan.media.size(); ++i) {
        const PodcastPublishFile &file = m_plan.media.at(i);
        hashes << m_record.cachedHash(file.localPath, file.size, file.modifiedMs);
        if (hashes.last().isEmpty())
            toHash << int(i);
    }
    if (toHash.isEmpty()) {
        QTimer::singleShot(0, this, [this, hashes] { hashed(hashes, {}); });
        return;
    }
    status(tr("Reading %n media file(s)", nullptr, int(toHash.size())));
    QStringList paths;
    for (const PodcastPublishFile &file : std::as_const(m_plan.media))
        paths << file.localPath;
    if (m_hasher.joinable())
        m_hasher.join();
    m_cancelHashing = false;
    m_hasher = std::thread([this, paths, hashes, toHash]() mutable {
        QStringList errors;
        for (int i : std::as_const(toHash)) {
            if (m_cancelHashing)
                return;
            QString why;
            hashes[i] = MediaUploadRecord::hashFile(paths.at(i), &why);
            if (!why.isEmpty())
                errors << why;
        }
        QMetaObject::invokeMethod(
            this, [this, hashes, errors] { hashed(hashes, errors); }, Qt::QueuedConnection);
    });
}

void PodcastPublish::hashed(const QList<QByteArray> &hashes, const QStringList &errors)
{
    if (!errors.isEmpty()) {
        m_summary.error = errors.join(QLatin1Char('\n'));
        finish();
        return;
    }
    for (qsizetype i = 0; i < m_plan.media.size(); ++i) {
        PodcastPublishFile &file = m_plan.media[i];
        file.hash = hashes.at(i);
        m_record.cacheHash(file.localPath, file.size, file.modifiedMs, file.hash);
    }
    if (m_request.dryRun) {
        for (const PodcastPublishFile &file : std::as_const(m_plan.media)) {
            const auto stored = m_record.files().constFind(file.name);
            if (m_request.all || stored == m_record.files().cend() || !stored->complete || stored->size != file.size
                || stored->hash != file.hash)
                m_summary.toUpload << file.name;
            else
                m_summary.unchanged << file.name;
        }
        m_summary.toUpload << m_plan.feed.name;
        saveRecord(); // the hashes are worth keeping
        finish();
        return;
    }
    status(tr("Connecting to %1").arg(m_request.account.server));
    // The run lists the media and feed folders itself; the login folder's listing would only
    // cost a data connection. The caller's client is left as it was.
    const bool listing = m_client.listingAtLogin();
    m_client.setListingAtLogin(false);
    const bool started = m_client.login(m_request.account.server, m_request.account.user, m_request.account.password);
    m_client.setListingAtLogin(listing);
    afterClient(started, [this] { loggedIn(); });
}

void PodcastPublish::loggedIn()
{
    if (!m_client.isConnected()) {
        // The client's reason names the server itself ("H refused the login of U: 530 ...").
        const QString why = m_client.lastErrorText();
        m_summary.error = why.isEmpty() ? tr("Could not log in to %1.").arg(m_request.account.server) : why;
        finish();
        return;
    }
    m_mediaFolder = m_client.serverPathOf(m_mediaFolderGiven);
    m_feedFolder = m_client.serverPathOf(m_feedFolderGiven);
    listMediaFolder(false);
}

void PodcastPublish::listMediaFolder(bool madeAlready)
{
    auto present = std::make_shared<QHash<QString, qint64>>();
    QObject::disconnect(m_listing);
    m_listing = connect(&m_client, &FtpClient::directoryListed, this,
                        [this, present](const QString &path, const QList<FtpListingEntry> &entries) {
                            if (path != m_mediaFolder)
                                return;
                            present->clear();
                            for (const FtpListingEntry &entry : entries) {
                                if (!entry.isDirectory)
                                    present->insert(entry.name, listedSize(entry.line));
                            }
                        });
    afterClient(m_client.changeDirectory(m_mediaFolder), [this, present, madeAlready] {
        QObject::disconnect(m_listing);
        if (m_client.lastOperationSucceeded()) {
            mediaFolderListed(*present);
            return;
        }
        if (madeAlready) {
            m_summary.error =
                tr("The media folder %1 could not be made: %2").arg(m_mediaFolder, m_client.lastErrorText());
            finish();
            return;
        }
        status(tr("Making the remote folder %1").arg(m_mediaFolder));
        afterClient(m_client.makeDirectory(m_mediaFolder), [this] { listMediaFolder(true); });
    });
}

void PodcastPublish::mediaFolderListed(const QHash<QString, qint64> &present)
{
    for (const PodcastPublishFile &file : std::as_const(m_plan.media)) {
        const auto stored = m_record.files().constFind(file.name);
        const bool ours = stored != m_record.files().cend();
        const bool there = present.contains(file.name);
        const qint64 remoteSize = present.value(file.name, -1);
        const MediaUploadRecord::Stored same{file.size, file.hash, true, false};
        if (ours && stored->complete && stored->size == file.size && stored->hash == file.hash && there
            && (remoteSize < 0 || remoteSize == file.size) && !m_request.all) {
            m_summary.unchanged << file.name;
            if (!stored->verified)
                m_toVerify << &file; // stored by a run that ended before it was checked
            continue;
        }
        if (there && !ours) {
            // Someone else's file of that name: the same size is taken as the same file (put up
            // by hand before); anything else is not replaced unless forced.
            if (remoteSize == file.size && !m_request.all) {
                m_record.setStored(file.name, same);
                m_summary.unchanged << file.name;
                m_toVerify << &file;
                continue;
            }
            if (!m_request.replaceOthers) {
                const QString remote = joined(m_mediaFolder, file.name);
                m_summary.failed.append(
                    {file.name,
                     tr("%1 is already on the server and was not uploaded by this program; it is not replaced.")
                         .arg(remote)});
                m_summary.notOurs << remote;
                continue;
            }
        }
        // An unfinished store of these very bytes is continued; anything else starts over.
        const bool resume = ours && there && !stored->complete && stored->size == file.size && stored->hash == file.hash
                            && remoteSize <= file.size;
        m_sends.append({&file, resume, resume ? remoteSize : -1});
    }
    // A first store saves the whole record itself (synced) before it begins: one sync, not two.
    if (m_sends.isEmpty() || m_stopping || !m_summary.failed.isEmpty())
        saveRecord();
    if (!m_summary.failed.isEmpty()) {
        status(tr("Nothing is uploaded: a media file may not be replaced."));
        m_client.logout();
        afterClient(true, [this] { finish(); });
        return;
    }
    m_runSize = 0;
    for (const Send &send : std::as_const(m_sends))
        m_runSize += send.file->size - std::max<qint64>(send.remoteSize, 0);
    m_runDoneBefore = 0;
    m_samples.clear();
    m_runTimer.start();
    sendNext();
}

void PodcastPublish::sendNext()
{
    if (m_stopping || m_sendIndex >= m_sends.size()) {
        if (m_stopping)
            m_summary.cancelled = true;
        if (m_stopping || !m_summary.failed.isEmpty()) {
            saveRecord(false); // the files stored before
            m_client.logout();
            afterClient(true, [this] { finish(); });
            return;
        }
        verifyNext();
        return;
    }
    const Send &send = m_sends.at(m_sendIndex);
    const PodcastPublishFile &file = *send.file;
    // Marked as begun first: a run broken in the middle continues these bytes next time (lost
    // in a power cut, the server's part would be taken for someone else's file). Written before
    // the store, on the disk while the store's first commands go out: the server answers them
    // before it takes a byte of the file.
    m_record.setStored(file.name, {file.size, file.hash, false, false});
    if (!saveRecord(false)) {
        m_client.logout();
        afterClient(true, [this] { finish(); });
        return;
    }
    status(send.resume ? tr("Continuing %1 at %2 bytes").arg(file.name).arg(send.remoteSize)
                       : tr("Uploading %1").arg(file.name));
    reportProgress(0);
    m_client.setTransferType(FtpClient::TransferType::Image);
    const QString remote = joined(m_mediaFolder, file.name);
    const bool started =
        send.resume ? m_client.resumeStore(file.localPath, remote) : m_client.store(file.localPath, remote);
    // The record's own message, as when it cannot be written at all.
    if (QString why; !syncToDisk(m_recordPath, &why) && m_summary.error.isEmpty())
        m_summary.error = QCoreApplication::translate("MediaUploadRecord", "Cannot write the upload record %1: %2")
                              .arg(native(m_recordPath), why);
    afterClient(started, [this] { sent(); });
}

void PodcastPublish::sent()
{
    const Send &send = m_sends.at(m_sendIndex);
    const PodcastPublishFile &file = *send.file;
    if (m_client.lastOperationSucceeded()) {
        // Saved with the next file's mark or once the files are checked.
        m_record.setStored(file.name, {file.size, file.hash, true, false});
        m_summary.uploaded << file.name;
        if (send.resume)
            m_summary.resumed << file.name;
        m_toVerify << &file;
        m_runDoneBefore += file.size - std::max<qint64>(send.remoteSize, 0);
    } else if (m_stopping) {
        m_summary.cancelled = true;
    } else {
        m_summary.failed.append({file.name, m_client.lastErrorText()});
    }
    ++m_sendIndex;
    sendNext();
}

void PodcastPublish::verifyNext()
{
    if (m_verifyIndex >= m_toVerify.size()) {
        // The stored and checked states in one write, not synced: lost, the files are only
        // checked again (and a stored one continued with nothing left to append). Written
        // while the server takes the feed's first step, not before it.
        m_recordPending = !m_toVerify.isEmpty();
        if (!m_summary.mismatches.isEmpty()) {
            savePendingRecord();
            m_client.logout();
            afterClient(true, [this] { finish(); });
            return;
        }
        sendFeed(false);
        return;
    }
    const PodcastPublishFile *file = m_toVerify.at(m_verifyIndex);
    status(tr("Checking %1").arg(file->address));
    RemoteMediaCheck::askLater(
        file->address, m_request.checkTimeoutMs, this, [this, file](const RemoteMediaCheck::Answer &answer) {
            if (!answer.reached || answer.length != file->size) {
                const QString what = !answer.reached ? answer.message
                                     : answer.length < 0
                                         ? tr("the server does not say how long the file is")
                                         : tr("it has %1 bytes, %2 were uploaded").arg(answer.length).arg(file->size);
                m_summary.mismatches << tr("The server's folder and the media address do not match: %1 (%2) "
                                           "was uploaded to %3, but %4: %5.")
                                            .arg(file->name, file->label, m_mediaFolder, file->address, what);
            } else {
                m_record.setStored(file->name, {file->size, file->hash, true, true});
            }
            ++m_verifyIndex;
            verifyNext();
        });
}

void PodcastPublish::sendFeed(bool madeAlready)
{
    // A feed that goes up anyway needs no look at its folder: the store makes a missing one.
    // Where this computer never uploaded one, a feed already there is someone else's, and what
    // listeners have: it is looked for first and not replaced unasked.
    const QByteArray kept = readSmall(m_feedCopyPath);
    const bool firstHere = kept.isEmpty();
    if (firstHere ? m_request.replaceOthers
                  : m_request.all || !FeedGuard::sameFeed(kept, readSmall(m_plan.feed.localPath))) {
        storeFeed();
        return;
    }
    // The folder is looked at first (and made when missing), as for the media.
    auto present = std::make_shared<QSet<QString>>();
    QObject::disconnect(m_listing);
    m_listing = connect(&m_client, &FtpClient::directoryListed, this,
                        [this, present](const QString &path, const QList<FtpListingEntry> &entries) {
                            if (path != m_feedFolder)
                                return;
                            for (const FtpListingEntry &entry : entries)
                                present->insert(entry.name);
                        });
    const bool listing = m_client.changeDirectory(m_feedFolder);
    savePendingRecord();
    afterClient(listing, [this, madeAlready, present, firstHere] {
        QObject::disconnect(m_listing);
        if (!m_client.lastOperationSucceeded()) {
            if (madeAlready) {
                m_summary.error =
                    tr("The feed folder %1 could not be made: %2").arg(m_feedFolder, m_client.lastErrorText());
                m_client.logout();
                afterClient(true, [this] { finish(); });
                return;
            }
            status(tr("Making the remote folder %1").arg(m_feedFolder));
            afterClient(m_client.makeDirectory(m_feedFolder), [this] { sendFeed(true); });
            return;
        }
        if (firstHere && present->contains(m_plan.feed.name)) {
            const QString remote = joined(m_feedFolder, m_plan.feed.name);
            m_summary.failed.append(
                {m_plan.feed.name,
                 tr("%1 is already on the server and was not uploaded by this program; it is not replaced.")
                     .arg(remote)});
            m_summary.notOurs << remote;
            m_client.logout();
            afterClient(true, [this] { finish(); });
            return;
        }
        // The feed listeners have already, but for the stamps of its saving, is not sent again.
        if (present->contains(m_plan.feed.name)) {
            m_summary.feedUnchanged = true;
            m_summary.unchanged << m_plan.feed.name;
            m_client.logout();
            afterClient(true, [this] { finish(); });
            return;
        }
        storeFeed();
    });
}

void PodcastPublish::storeFeed()
{
    status(tr("Uploading the feed %1").arg(m_plan.feed.name));
    m_client.setTransferType(FtpClient::TransferType::Ascii);
    const bool storing = m_client.store(m_plan.feed.localPath, joined(m_feedFolder, m_plan.feed.name));
    savePendingRecord();
    afterClient(storing, [this] { feedSent(); });
}

void PodcastPublish::feedSent()
{
    const bool stored = m_client.lastOperationSucceeded();
    if (!stored)
        m_summary.failed.append({m_plan.feed.name, m_client.lastErrorText()});
    // Goodbye first: the copy below is written while the server answers.
    m_client.logout();
    if (stored) {
        m_summary.feedUploaded = true;
        // Kept as listeners' apps now have it, for the guard of the next run.
        const QByteArray bytes = readSmall(m_plan.feed.localPath);
        // Not synced: right after large uploads to this disk a sync waits for all their data, and
        // a copy lost in a power cut only means one run without the guard.
        QDir().mkpath(QFileInfo(m_feedCopyPath).absolutePath());
        for (const QString &copy : {m_feedCopyPath, m_documentFeedCopyPath}) {
            if (QString why; !replaceWithoutSync(copy, bytes, &why) && m_summary.error.isEmpty())
                m_summary.error = tr("The feed as uploaded could not be kept in %1: %2").arg(native(copy), why);
        }
    }
    afterClient(true, [this] {
        if (m_summary.feedUploaded)
            verifyFeed();
        else
            finish();
    });
}

void PodcastPublish::verifyFeed()
{
    // Apps subscribe at the feed's own address: a feed folder that address does not serve
    // leaves listeners with nothing new, however well the upload went.
    const QString address = m_plan.feed.address;
    if (address.isEmpty()) {
        finish();
        return;
    }
    status(tr("Checking %1").arg(address));
    RemoteMediaCheck::askLater(address, m_request.checkTimeoutMs, this, [this](const RemoteMediaCheck::Answer &answer) {
        if (!answer.reached)
            m_summary.mismatches << tr("The server's folder and the feed address do not match: the feed %1 was "
                                       "uploaded to %2, but %3")
                                        .arg(m_plan.feed.name, m_feedFolder, answer.message);
        finish();
    });
}

void PodcastPublish::finish()
{
    savePendingRecord();
    m_running = false;
    m_next = nullptr;
    if (m_outlets.finished)
        m_outlets.finished(m_summary);
}

void PodcastPublish::stop()
{
    if (!m_running)
        return;
    m_stopping = true;
    m_cancelHashing = true;
    m_client.abort();
}

void PodcastPublish::afterClient(bool started, std::function<void()> next)
{
    if (started && m_client.isBusy()) {
        m_next = std::move(next);
        return;
    }
    QTimer::singleShot(0, this, std::move(next));
}

void PodcastPublish::onClientIdle(bool busy)
{
    if (busy || !m_next)
        return;
    std::function<void()> next = std::exchange(m_next, nullptr);
    next();
}

void PodcastPublish::reportProgress(qint64 fileBytes)
{
    if (!m_outlets.progress || m_sendIndex >= m_sends.size())
        return;
    const Send &send = m_sends.at(m_sendIndex);
    PodcastPublishProgress progress;
    progress.name = send.file->name;
    progress.number = int(m_sendIndex + 1);
    progress.total = int(m_sends.size());
    const qint64 offset = std::max<qint64>(send.remoteSize, 0);
    progress.fileSize = send.file->size;
    progress.fileDone = std::min(offset + fileBytes, send.file->size);
    progress.runSize = m_runSize;
    progress.runDone = std::min(m_runDoneBefore + fileBytes, m_runSize);
    // The rate of the last few seconds: the start of a transfer fills the sockets' buffers at
    // once, and a connection's pace changes on the way.
    const qint64 now = m_runTimer.elapsed();
    m_samples.append({now, progress.runDone});
    while (m_samples.size() > 2 && now - m_samples.at(1).first >= kRateWindowMs)
        m_samples.removeFirst();
    const auto &[since, bytesThen] = m_samples.first();
    if (now - since >= 200 && progress.runDone > bytesThen) {
        progress.bytesPerSecond = double(progress.runDone - bytesThen) * 1000.0 / double(now - since);
        progress.secondsLeft = double(progress.runSize - progress.runDone) / progress.bytesPerSecond;
    }
    m_outlets.progress(progress);
}

void PodcastPublish::savePendingRecord()
{
    if (std::exchange(m_recordPending, false))
        saveRecord(false);
}

bool PodcastPublish::saveRecord(bool waitForDisk)
{
    QString error;
    if (m_record.save(m_recordPath, &error, waitForDisk))
        return true;
    if (m_summary.error.isEmpty())
        m_summary.error = error;
    return false;
}
