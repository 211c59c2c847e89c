#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// What earlier podcast publishing runs stored in one remote folder, kept on this computer: per
// remote name the size and content hash of the file stored there, and whether the store was
// finished (an unfinished one is continued where it broke off, never started over on a file
// this program did not begin). Also remembers the content hash of each local file by its size
// and modification time, so a second run reads no file that did not change.
//
// Text, UTF-8: the line "tallowmere-media-upload 1", then "file\t<state>\t<hash>\t<size>\t<name>"
// (state: "part" begun, "sent" stored, "done" stored and found at its public address)
// and "hash\t<mtime ms>\t<size>\t<hash>\t<local path>" lines. Written whole and atomically.
class MediaUploadRecord
{
public:
    struct Stored
    {
        qint64 size = 0;
        QByteArray hash;
        bool complete = false;
        // Found at its public address after it was stored; until then every run checks it.
        bool verified = false;
        bool operator==(const Stored &other) const = default;
    };

    // Where the record for a server, user and remote folder (server path) lives in `folder`;
    // the feed as last uploaded is kept beside it (feedCopyPath).
    static QString localPath(const QString &folder, const QString &server, const QString &user,
                             const QString &remotePath);
    static QString feedCopyPath(const QString &recordPath);

    // An absent file is an empty record; false (with `error`) when it cannot be read or is not one.
    bool load(const QString &path, QString *error);
    // `waitForDisk` false: still atomic, but not synced (for states whose loss only costs a
    // check or an empty append next run).
    bool save(const QString &path, QString *error, bool waitForDisk = true) const;

    const QHash<QString, Stored> &files() const { return m_files; }
    void setStored(const QString &name, const Stored &stored) { m_files.insert(name, stored); }

    // The cached content hash of a local file with this size and modification time; empty when
    // unknown.
    QByteArray cachedHash(const QString &localPath, qint64 size, qint64 mtimeMs) const;
    void cacheHash(const QString &localPath, qint64 size, qint64 mtimeMs, const QByteArray &hash);

    // The content hash of a local file as the upload records keep it (hex), read in pieces.
    static QByteArray hashFile(const QString &path, QString *error);

private:
    struct Cached
    {
        qint64 size = 0;
        qint64 mtimeMs = 0;
        QByteArray hash;
    };
    QHash<QString, Stored> m_files;
    QHash<QString, Cached> m_hashes;
};
