#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// What earlier uploads stored in one remote folder: per remote name its size and content hash.
// Kept twice: as a small hidden file in the remote folder (so a second computer, or one that
// lost its own copy, knows what is there) and as a local file per server, user and folder,
// which also takes a line after every stored or deleted file (so a broken run resumes where
// it stopped). Both carry a generation: the local copy counts only while it continues the
// generation the remote one has.
//
// Text, UTF-8: the line "tallowmere-upload 1", the line "generation <hex>", the line
// "site <hex>" (which server, user and folder it was written for; older records lack it), then
// one line per change in order: "<hash>\t<size>\t<name>" for a stored file, "-\t<name>" for
// a deleted one.
//
// Anyone who can write to the remote folder can write a record there, so the remote copy alone
// never decides a deletion: only a remote record that continues this computer's own local one
// (same generation, same site) is believed.
class FtpUploadRecord
{
public:
    struct File
    {
        qint64 size = 0;
        QByteArray hash;
        bool operator==(const File &other) const = default;
    };

    // The name of the remote copy in the remote folder.
    static QString remoteFileName();
    // Where the local copy for a server, user and remote folder (server path) lives.
    static QString localPath(const QString &folder, const QString &server, const QString &user,
                             const QString &remotePath);

    // The site line for a server, user and remote folder (server path).
    static QByteArray siteOf(const QString &server, const QString &user, const QString &remotePath);
    // Records larger than this are not read (the most the FTP client reads of a remote file).
    static constexpr qint64 kMaxBytes = 8 * 1024 * 1024;

    // False when the bytes are not a record.
    bool parse(const QByteArray &bytes);
    QByteArray toBytes() const;

    QByteArray generation() const { return m_generation; }
    void setGeneration(const QByteArray &generation) { m_generation = generation; }
    static QByteArray newGeneration();
    QByteArray site() const { return m_site; }
    void setSite(const QByteArray &site) { m_site = site; }

    const QHash<QString, File> &files() const { return m_files; }
    void set(const QString &name, const File &file) { m_files.insert(name, file); }
    void remove(const QString &name) { m_files.remove(name); }

    // The lines a change appends to the local copy.
    static QByteArray storedLine(const QString &name, const File &file);
    static QByteArray deletedLine(const QString &name);

private:
    QByteArray m_generation;
    QByteArray m_site;
    QHash<QString, File> m_files;
};
