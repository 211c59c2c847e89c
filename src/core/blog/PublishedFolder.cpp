/*
 * Brings a published folder into line with the files a run offers and lists what such a folder
 * holds. A run goes through begin(), then write() for each file, then finish(): the first loads
 * the old manifest into m_previous, the second compares each offer with the recorded entries and
 * the disk and collects m_current, the third removes leftovers and saves m_current as the new
 * manifest. The helpers report failure through errno, which the methods turn into m_error, so
 * cleanup calls must not disturb it. The static listing functions need no run and use the manifest
 * only to save hashing.
 */
#include "core/blog/PublishedFolder.h"

#include "core/common/FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A manifest whose first line differs from this counts as empty, so changing the text makes the
// next run write its files again.
constexpr char kManifestHeader[] = "tallowmere-published 1";
constexpr size_t kHashBytes = 16;

QString nativePath(const QString &folder, const QString &relative)
{
    return QDir::toNativeSeparators(folder + QLatin1Char('/') + relative);
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Seconds and nanoseconds in one number, so that times compare exactly: 2 s and 5 ns give
// 2000000005. The cast comes before the multiplication to keep it in 64 bits.
qint64 mtimeOf(const struct stat &info)
{
    return qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

// The folder that holds `relative` inside `root`, opened without following a link on the way:
// a link in the published folder (to a folder elsewhere) never leads a write or a deletion out
// of it. `leaf` gets the last part of the path. -1 with errno set (ELOOP, ENOTDIR) otherwise.
int openParent(const QString &root, const QString &relative, QByteArray *leaf)
{
    // For "archive/2025/09.htm" the loop opens "archive", then "2025", and the leaf is "09.htm". A
    // name without a slash skips the loop and yields the root itself. No folder is created on the
    // way, so a subfolder must exist before a file is written into it. The caller closes the
    // returned descriptor.
    const QList<QByteArray> parts = QFile::encodeName(relative).split('/');
    // The root is opened without O_NOFOLLOW: the published folder itself may be a link, only the
    // parts below it may not.
    int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (qsizetype i = 0; fd >= 0 && i + 1 < parts.size(); ++i) {
        const int next = ::openat(fd, parts.at(i).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Closing the parent may change errno, and the callers decide by the value openat() left.
        const int saved = errno;
        ::close(fd);
        fd = next;
        errno = saved;
    }
    *leaf = parts.last();
    return fd;
}

// Writes `bytes` to `leaf` in the open folder `dir` through a file beside it and a rename;
// errno tells why not.
bool writeWhole(int dir, const QByteArray &leaf, const QByteArray &bytes, qint64 *mtime)
{
    // The temporary file lies in the same folder so that the rename stays within one file system
    // and replaces the old file in one step. "index.htm" is written as ".index.htm.part"; the
    // leading dot keeps a leftover out of the QDir listings below.
    const QByteArray temporary = '.' + leaf + ".part";
    // O_TRUNC reuses a leftover of an interrupted run, and O_NOFOLLOW makes the open fail if a
    // link has taken the temporary name.
    const int fd = ::openat(dir, temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        return false;
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        // One call may write less than asked, so the loop goes on from where it stopped. The cap
        // keeps each request at 1 GiB or less: 3 GiB take at least three calls.
        const ssize_t done = ::write(fd, data, size_t(std::min<qint64>(left, 1 << 30)));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            // A write of 0 bytes sets no errno; it is reported as a full disk instead of being
            // tried forever.
            const int saved = done < 0 ? errno : ENOSPC;
            ::close(fd);
            ::unlinkat(dir, temporary.constData(), 0);
            errno = saved;
            return false;
        }
        data += done;
        left -= done;
    }
    struct stat info = {};
    // Taken after the last write and before the rename, which leaves the modification time alone:
    // this is the time a later run will find on the disk.
    const bool statted = ::fstat(fd, &info) == 0;
    // close() stands first so that the descriptor is released even when fstat() failed, and
    // because it can still report a write error. The rename comes only after both succeeded, so on
    // failure the old file is still in place.
    if (::close(fd) != 0 || !statted || ::renameat(dir, temporary.constData(), dir, leaf.constData()) != 0) {
        const int saved = errno;
        ::unlinkat(dir, temporary.constData(), 0);
        errno = saved;
        return false;
    }
    *mtime = mtimeOf(info);
    return true;
}

bool writeWhole(const QString &root, const QString &relative, const QByteArray &bytes, qint64 *mtime)
{
    QByteArray leaf;
    const int dir = openParent(root, relative, &leaf);
    if (dir < 0)
        return false;
    const bool written = writeWhole(dir, leaf, bytes, mtime);
    const int saved = errno;
    ::close(dir);
    errno = saved;
    return written;
}

// A manifest path: plain, relative, and reached inside the folder without a link on the way.
bool isPlainPathInside(const QString &root, const QString &path)
{
    // cleanPath() changes "a//b", "./a" and "a/../b", so the comparison rejects them. It leaves
    // "../x" as it is, hence the separate checks. A null character would cut the name short in the
    // system calls.
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || QDir::cleanPath(path) != path
        || path.startsWith(QLatin1String("../")) || path == QLatin1String("..") || path == QLatin1String(".")
        || path.contains(QChar(0)))
        return false;
    // No folder lies on the way, and a link at the file's own name does no harm to its target:
    // unlinkat() removes the link itself.
    if (!path.contains(QLatin1Char('/')))
        return true;
    QByteArray leaf;
    const int dir = openParent(root, path, &leaf);
    if (dir >= 0) {
        ::close(dir);
        return true;
    }
    // A folder that is gone no longer holds anything to delete; a link is never followed.
    return errno == ENOENT;
}

} // namespace

PublishedFolder::PublishedFolder(const QString &folder) : m_folder(QDir::cleanPath(folder)) {}

QString PublishedFolder::manifestPath(const QString &folder)
{
    // Cleaning drops a trailing slash: "site/" gives "site.manifest" beside the folder, not
    // "site/.manifest" inside it.
    return QDir::cleanPath(folder) + QStringLiteral(".manifest");
}

bool PublishedFolder::lastRunMade(const QString &folder, const QString &relativePath)
{
    // Reads and checks the whole manifest on each call; false also when there is none.
    return readManifest(QDir::cleanPath(folder)).contains(relativePath);
}

QByteArray PublishedFolder::contentHash(const QByteArray &bytes)
{
    // sodium_init() returns 1 when the library was already initialized, so both 0 and 1 count as
    // ready. The static runs it once, even with several threads.
    static const bool ready = sodium_init() >= 0;
    Q_UNUSED(ready);
    unsigned char hash[kHashBytes];
    // No key is used, so equal bytes give equal hashes in every run. The 16 bytes become 32 hex
    // digits.
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char *>(bytes.constData()),
                       quint64(bytes.size()), nullptr, 0);
    return QByteArray(reinterpret_cast<const char *>(hash), sizeof hash).toHex();
}

QHash<QString, PublishedFolder::Entry> PublishedFolder::readManifest(const QString &folder)
{
    // Whatever cannot be used is left out rather than reported: a file without an entry is simply
    // written again. If a path occurs twice, the later line wins.
    QHash<QString, Entry> entries;
    QFile file(manifestPath(folder));
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty() || lines.first() != kManifestHeader)
        return entries;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).split('\t');
        // This also skips the empty piece after the manifest's final newline.
        if (fields.size() != 4)
            continue;
        const QString path = QString::fromUtf8(fields.at(3));
        // A damaged or foreign manifest must not name files outside the folder.
        if (!isPlainPathInside(folder, path))
            continue;
        Entry entry;
        bool sizeOk = false;
        bool timeOk = false;
        entry.hash = fields.at(0);
        entry.size = fields.at(1).toLongLong(&sizeOk);
        entry.mtime = fields.at(2).toLongLong(&timeOk);
        if (sizeOk && timeOk)
            entries.insert(path, entry);
    }
    return entries;
}

bool PublishedFolder::deleteFile(const QString &relativePath)
{
    QByteArray leaf;
    const int dir = openParent(m_folder, relativePath, &leaf);
    // Through a link that leads elsewhere nothing is deleted; a folder that is gone holds nothing.
    if (dir < 0 && (errno == ELOOP || errno == ENOTDIR || errno == ENOENT))
        return true;
    // A file that is already gone counts as deleted, since only its absence matters; begin()
    // relies on this when both of its loops name the same file. With flags 0 unlinkat() refuses to
    // remove a folder.
    const bool removed = dir >= 0 && (::unlinkat(dir, leaf.constData(), 0) == 0 || errno == ENOENT);
    const int saved = errno;
    if (dir >= 0)
        ::close(dir);
    errno = saved;
    if (removed) {
        ++m_deleted;
        return true;
    }
    m_error = tr("Cannot delete file %1:\n%2.").arg(nativePath(m_folder, relativePath), systemReason(errno));
    return false;
}

bool PublishedFolder::begin(bool rebuild)
{
    m_previous = readManifest(m_folder);
    m_current.clear();
    m_written.clear();
    m_unchanged = 0;
    m_deleted = 0;
    m_error.clear();
    if (!rebuild)
        return true;
    // This listing sees the top of the folder only. Files in subfolders are known from the
    // manifest alone, which is why it was read before anything is deleted and is gone through
    // next.
    for (const QString &name : QDir(m_folder).entryList(QDir::Files)) {
        if (m_removing)
            m_removing(name);
        if (!deleteFile(name))
            return false;
    }
    for (auto it = m_previous.cbegin(); it != m_previous.cend(); ++it)
        if (!deleteFile(it.key()))
            return false;
    // With no earlier entries left, write() finds nothing to compare with and writes each file.
    // The count is reset so that deletedCount() tells only what finish() removes.
    m_previous.clear();
    m_deleted = 0;
    return true;
}

bool PublishedFolder::write(const QString &relativePath, const QByteArray &content)
{
    const QByteArray hash = contentHash(content);
    // What the folder holds for this name now: made earlier in this run, or by the last run.
    const Entry *known = nullptr;
    // This run's entry goes first: once a name has been written again, the last run's entry no
    // longer describes the disk.
    if (const auto made = m_current.constFind(relativePath); made != m_current.cend())
        known = &*made;
    else if (const auto left = m_previous.constFind(relativePath); left != m_previous.cend())
        known = &*left;
    if (known && known->hash == hash && known->size == content.size()) {
        struct stat info = {};
        QByteArray leaf;
        const int dir = openParent(m_folder, relativePath, &leaf);
        const bool statted = dir >= 0 && ::fstatat(dir, leaf.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
        if (dir >= 0)
            ::close(dir);
        // A hand edit that keeps the size at 120 bytes still changes the time, and the file is
        // written again. A link at this name is not a regular file, so it is replaced by a real
        // one through the rename.
        if (statted && S_ISREG(info.st_mode) && qint64(info.st_size) == known->size && mtimeOf(info) == known->mtime) {
            // Copied first because `known` may point into m_current, where the insertion can move
            // or overwrite the entry.
            const Entry same = *known;
            m_current.insert(relativePath, same);
            return true;
        }
    }
    Entry entry;
    entry.size = content.size();
    entry.hash = hash;
    if (!writeWhole(m_folder, relativePath, content, &entry.mtime)) {
        m_error = tr("Cannot write file %1:\n%2.").arg(nativePath(m_folder, relativePath), systemReason(errno));
        return false;
    }
    // Recorded only after the write succeeded: after a failure the last run's entry still
    // describes the old file, and finish(false) keeps it.
    m_current.insert(relativePath, entry);
    m_written.insert(relativePath);
    return true;
}

bool PublishedFolder::finish(bool complete)
{
    // If the last run left a and b, and this one wrote a and c before it broke off, the manifest
    // lists the new a, the old b and c. A later complete run can then still remove b.
    if (!complete) {
        // What the folder holds now: the last run's files, and over them this run's.
        for (auto it = m_current.cbegin(); it != m_current.cend(); ++it)
            m_previous.insert(it.key(), it.value());
        m_current = m_previous;
    } else {
        // The last run's files, and anything else lying at the top of the folder, that this
        // run did not make.
        QStringList stale;
        for (auto it = m_previous.cbegin(); it != m_previous.cend(); ++it)
            if (!m_current.contains(it.key()))
                stale << it.key();
        // Names in m_previous are already in the list from the loop above; the second test keeps
        // them from being listed twice.
        for (const QString &name : QDir(m_folder).entryList(QDir::Files))
            if (!m_current.contains(name) && !m_previous.contains(name))
                stale << name;
        for (const QString &name : std::as_const(stale)) {
            if (m_removing)
                m_removing(name);
            // Stopping here leaves the old manifest on the disk, which still names the last run's
            // files, so the next run can try their deletion again.
            if (!deleteFile(name))
                return false;
        }
    }
    // With 10 files made and 3 of them written, 7 are unchanged. After a broken run m_current also
    // holds files that were never offered, so the difference would count those too.
    if (complete)
        m_unchanged = int(m_current.size() - m_written.size());

    QByteArray manifest = QByteArray(kManifestHeader) + '\n';
    QStringList names = m_current.keys();
    // A QHash has no fixed order; sorting gives the same manifest for the same entries.
    names.sort();
    for (const QString &name : std::as_const(names)) {
        const Entry &entry = m_current[name];
        manifest += entry.hash + '\t' + QByteArray::number(entry.size) + '\t' + QByteArray::number(entry.mtime) + '\t'
                    + name.toUtf8() + '\n';
    }
    qint64 mtime = 0;
    const QFileInfo manifestFile(manifestPath(m_folder));
    if (!writeWhole(manifestFile.path(), manifestFile.fileName(), manifest, &mtime)) {
        m_error =
            tr("Cannot write file %1:\n%2.").arg(QDir::toNativeSeparators(manifestPath(m_folder)), systemReason(errno));
        return false;
    }
    m_previous = m_current;
    return true;
}

QList<PublishedFile> PublishedFolder::topLevelFiles(const QString &folder, QString *error)
{
    // An empty list may mean an empty folder or a failure; only `error` tells them apart, and it
    // is not cleared here, so the caller passes an empty string.
    const QString root = QDir::cleanPath(folder);
    const QHash<QString, Entry> manifest = readManifest(root);
    QList<PublishedFile> files;
    for (const QFileInfo &info : QDir(root).entryInfoList(QDir::Files, QDir::Name)) {
        PublishedFile file;
        file.path = info.fileName();
        // A link may lead anywhere (`ln -s /etc/hostname leak.txt`): it is listed, never read.
        if (info.isSymLink()) {
            file.link = true;
            files.append(file);
            continue;
        }
        struct stat status = {};
        const QByteArray path = QFile::encodeName(info.absoluteFilePath());
        const auto known = manifest.constFind(file.path);
        if (known != manifest.cend() && ::lstat(path.constData(), &status) == 0 && qint64(status.st_size) == known->size
            && mtimeOf(status) == known->mtime) {
            file.size = known->size;
            file.hash = known->hash;
        } else {
            QFile source(info.absoluteFilePath());
            if (!source.open(QIODevice::ReadOnly)) {
                if (error)
                    *error = tr("Cannot read file %1:\n%2.")
                                 .arg(QDir::toNativeSeparators(info.absoluteFilePath()), source.errorString());
                return {};
            }
            const QByteArray bytes = source.readAll();
            // Size and hash both come from the bytes just read, so they describe the same content
            // even if the file changed after it was listed.
            file.size = bytes.size();
            file.hash = contentHash(bytes);
        }
        files.append(file);
    }
    // Qt cannot name these (their bytes turn into other text), so it leaves them out.
    if (DIR *dir = ::opendir(QFile::encodeName(root).constData())) {
        while (const dirent *entry = ::readdir(dir)) {
            // Hidden names are left out as in the listing above, and UTF-8 names were handled
            // there.
            const QByteArray name(entry->d_name);
            if (name.startsWith('.') || FileNames::isUtf8(name))
                continue;
            struct stat status = {};
            if (::fstatat(::dirfd(dir), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0
                || !(S_ISREG(status.st_mode) || S_ISLNK(status.st_mode)))
                continue;
            PublishedFile file;
            file.path = FileNames::shown(name);
            file.badName = true;
            files.append(file);
        }
        ::closedir(dir);
    }
    return files;
}

QList<PublishedFile> PublishedFolder::siteFiles(const QString &folder, QString *error)
{
    const QString root = QDir::cleanPath(folder);
    QList<PublishedFile> files = topLevelFiles(root, error);
    // Breadth first, each folder's files by name; hidden folders (a server's own) are left alone.
    QStringList pending{QString()};
    while (!pending.isEmpty()) {
        const QString relative = pending.takeFirst();
        const QDir dir(relative.isEmpty() ? root : root + QLatin1Char('/') + relative);
        for (const QFileInfo &info : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            // Skipping links also keeps a link to a parent folder from making the walk endless.
            if (info.isSymLink() || !FileNames::isUtf8(QFile::encodeName(info.fileName())))
                continue;
            const QString sub = relative.isEmpty() ? info.fileName() : relative + QLatin1Char('/') + info.fileName();
            // A string of its own, because `error` may be null and a failure must be noticed all
            // the same.
            QString subError;
            QList<PublishedFile> inside = topLevelFiles(info.absoluteFilePath(), &subError);
            if (!subError.isEmpty()) {
                if (error)
                    *error = subError;
                return {};
            }
            for (PublishedFile &file : inside) {
                // topLevelFiles() gives bare names; the prefix turns "09.htm" into
                // "archive/2025/09.htm".
                file.path = sub + QLatin1Char('/') + file.path;
                files.append(file);
            }
            pending.append(sub);
        }
    }
    return files;
}
