/*
 * Keeps, in one text file, what was stored in a remote folder and the content hashes of local
 * files, and computes those hashes. load() replaces both in-memory maps, so it has to come before
 * any entry is set; cachedHash() and cacheHash() then work on memory alone, and nothing reaches
 * the disk until save() writes both maps out whole. hashFile() touches neither map, so its caller
 * passes the result to cacheHash().
 */
#include "core/upload/MediaUploadRecord.h"

#include "core/common/ReplaceWithoutSync.h"

#include "core/upload/FtpUploadRecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <sodium.h>

#include <algorithm>

namespace {

constexpr char kHeader[] = "tallowmere-media-upload 1";
constexpr qint64 kMaxRecordSize = 64 * 1024 * 1024;
// 16 bytes become 32 hex digits. Hashes are compared as whole strings across runs, so newly
// computed ones of another length would match none already recorded.
constexpr size_t kHashBytes = 16; // as the blog's published files are hashed
constexpr qint64 kReadPiece = 1024 * 1024;

// PodcastPublish::sendNext() looks up the "Cannot write the upload record" text in this same
// context, so the wording has to stay equal in both places.
QString tr(const char *text)
{
    return QCoreApplication::translate("MediaUploadRecord", text);
}

// Refusing characters below 0x20 also covers the tab and line end that separate the record's
// fields and lines.
bool isRemoteName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && name != QLatin1String(".") && name != QLatin1String("..")
           && std::none_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x20; });
}

// Lower case only, as toHex() writes it; the length is not checked.
bool isHash(const QByteArray &hash)
{
    return !hash.isEmpty() && std::all_of(hash.cbegin(), hash.cend(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
}

} // namespace

QString MediaUploadRecord::localPath(const QString &folder, const QString &server, const QString &user,
                                     const QString &remotePath)
{
    return FtpUploadRecord::localPath(folder, server, user, remotePath);
}

// "a.txt" gives "a.feed.xml"; a path without that ending just gets the suffix added.
QString MediaUploadRecord::feedCopyPath(const QString &recordPath)
{
    QString path = recordPath;
    if (path.endsWith(QLatin1String(".txt")))
        path.chop(4);
    return path + QStringLiteral(".feed.xml");
}

bool MediaUploadRecord::load(const QString &path, QString *error)
{
    // Cleared before anything can fail, so an absent or refused file leaves an empty record, not
    // the previous one.
    m_files.clear();
    m_hashes.clear();
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxRecordSize) {
        *error = tr("Cannot read the upload record %1: %2")
                     .arg(QDir::toNativeSeparators(path),
                          file.size() > kMaxRecordSize ? tr("it is too large") : file.errorString());
        return false;
    }
    const QList<QByteArray> lines = file.readAll().split('\n');
    // An exact match: an empty file fails it, and so does a header ending in "\r\n", because the
    // split leaves the "\r" on.
    if (lines.value(0) != kHeader) {
        *error = tr("%1 is not an upload record.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).split('\t');
        // Lines that do not fit are skipped without an error, among them the empty piece after the
        // final line end.
        if (fields.size() != 5)
            continue;
        bool sizeOk = false;
        const qint64 size = fields.at(3).toLongLong(&sizeOk);
        const QString name = QString::fromUtf8(fields.at(4));
        if (fields.at(0) == "file" && sizeOk && size >= 0 && isHash(fields.at(2)) && isRemoteName(name)
            && (fields.at(1) == "done" || fields.at(1) == "sent" || fields.at(1) == "part")) {
            // "part" gives complete and verified both false, "sent" true and false, "done" both
            // true. A name that occurs twice keeps its last line.
            m_files.insert(name, {size, fields.at(2), fields.at(1) != "part", fields.at(1) == "done"});
        } else if (fields.at(0) == "hash" && sizeOk && isHash(fields.at(2)) && !name.isEmpty()) {
            bool timeOk = false;
            const qint64 mtime = fields.at(1).toLongLong(&timeOk);
            if (timeOk)
                m_hashes.insert(name, {size, mtime, fields.at(2)});
        }
    }
    return true;
}

bool MediaUploadRecord::save(const QString &path, QString *error, bool waitForDisk) const
{
    QByteArray bytes = QByteArray(kHeader) + '\n';
    // QHash has no fixed order; sorting makes equal records give equal bytes.
    QStringList names = m_files.keys();
    names.sort();
    for (const QString &name : std::as_const(names)) {
        const Stored &stored = m_files.value(name);
        // An incomplete file is written as "part" even if verified is set.
        bytes += QByteArray("file\t")
                 + (!stored.complete  ? "part"
                    : stored.verified ? "done"
                                      : "sent")
                 + '\t' + stored.hash + '\t' + QByteArray::number(stored.size) + '\t' + name.toUtf8() + '\n';
    }
    QStringList paths = m_hashes.keys();
    paths.sort();
    for (const QString &local : std::as_const(paths)) {
        const Cached &cached = m_hashes.value(local);
        // A path with a line end or tab in it cannot be kept; its file is hashed again next time.
        if (local.contains(QLatin1Char('\n')) || local.contains(QLatin1Char('\t')) || local.contains(QLatin1Char('\r')))
            continue;
        // The field order must match load(): time 1000 and size 20 are written as "hash", 1000,
        // the hash, 20, the path, and read back from fields 1 to 4.
        bytes += "hash\t" + QByteArray::number(cached.mtimeMs) + '\t' + cached.hash + '\t'
                 + QByteArray::number(cached.size) + '\t' + local.toUtf8() + '\n';
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!waitForDisk) {
        QString why;
        if (replaceWithoutSync(path, bytes, &why))
            return true;
        *error = tr("Cannot write the upload record %1: %2").arg(QDir::toNativeSeparators(path), why);
        return false;
    }
    // QSaveFile replaces the old record only in commit(); after a failed open or short write the
    // earlier one stays.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = tr("Cannot write the upload record %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

// Both values must match: an entry of size 500 and time 1000 gives nothing for 500 and 2000, and
// PodcastPublish::start() then hashes the file again.
QByteArray MediaUploadRecord::cachedHash(const QString &localPath, qint64 size, qint64 mtimeMs) const
{
    const auto found = m_hashes.constFind(localPath);
    if (found == m_hashes.cend() || found->size != size || found->mtimeMs != mtimeMs)
        return QByteArray();
    return found->hash;
}

void MediaUploadRecord::cacheHash(const QString &localPath, qint64 size, qint64 mtimeMs, const QByteArray &hash)
{
    m_hashes.insert(localPath, {size, mtimeMs, hash});
}

// An empty result means failure, with `error` set; an empty file still gives a full hash.
QByteArray MediaUploadRecord::hashFile(const QString &path, QString *error)
{
    static const bool ready = sodium_init() >= 0;
    Q_UNUSED(ready);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = tr("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return QByteArray();
    }
    crypto_generichash_state state;
    // No key is used, so equal bytes give equal hashes in every run.
    crypto_generichash_init(&state, nullptr, 0, kHashBytes);
    QByteArray piece(kReadPiece, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(piece.data(), kReadPiece);
        if (got < 0) {
            *error = tr("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
            // What was hashed before the failed read is dropped, so a partial hash cannot pass for
            // the file's.
            return QByteArray();
        }
        if (got == 0)
            break;
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char *>(piece.constData()), quint64(got));
    }
    unsigned char hash[kHashBytes];
    crypto_generichash_final(&state, hash, sizeof hash);
    return QByteArray(reinterpret_cast<const char *>(hash), sizeof hash).toHex();
}
