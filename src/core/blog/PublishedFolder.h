#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

// One file of the published folder as the last run left it.
struct PublishedFile
{
    QString path; // relative to the folder, "/" between folders
    qint64 size = 0;
    QByteArray hash;   // content hash, hex
    bool link = false; // a symbolic link: neither read nor sent
    // The name's bytes are not UTF-8 text: `path` shows them ("\xe9"), the file is not read.
    bool badName = false;
};

// The output stage of a publishing run: the published folder with a manifest of what the last
// run wrote (relative path, size, modification time, content hash), kept beside the folder as
// "<folder>.manifest". A run offers every file it makes; only new or changed ones are written,
// each whole or not at all (written beside, then renamed over the old one, without a sync per
// file). When the run ends, the files the previous run published and this one did not, and
// any other plain file of the folder, are deleted: the folder then holds what a run into an
// empty folder would have made, byte for byte. No write or deletion follows a link in the
// folder (a subfolder that is a link to elsewhere), and manifest lines that are not plain
// relative paths inside the folder are ignored: nothing outside the folder is touched.
//
// A file counts as unchanged only when the disk still shows the size and modification time the
// manifest recorded for it and the new content has the recorded hash, so a page edited or
// removed by hand is written again.
class PublishedFolder
{
    Q_DECLARE_TR_FUNCTIONS(PublishedFolder)

public:
    explicit PublishedFolder(const QString &folder);

    static QString manifestPath(const QString &folder);
    // Whether the last run into the folder made this file (its manifest names it).
    static bool lastRunMade(const QString &folder, const QString &relativePath);
    // Content hash of bytes as the manifest keeps it (hex).
    static QByteArray contentHash(const QByteArray &bytes);

    // Reads the manifest. With `rebuild` the folder's plain files and the files of the
    // manifest are deleted first and every file is written. False with errorString() set when
    // a file cannot be deleted.
    bool begin(bool rebuild);
    // Writes a file of this run unless the folder holds it unchanged. False when the write
    // failed; errorString() names the file and the system's reason, and the old file stays.
    bool write(const QString &relativePath, const QByteArray &content);
    // A complete run: deletes what this run did not make, then writes the manifest. A broken
    // run deletes nothing and records what it wrote. False when a deletion or the manifest
    // failed.
    bool finish(bool complete);
    // Hears the name of every file deleted because the run did not make it.
    void setRemovingOutlet(std::function<void(const QString &name)> outlet) { m_removing = std::move(outlet); }

    QString errorString() const { return m_error; }
    int writtenCount() const { return int(m_written.size()); }
    int unchangedCount() const { return m_unchanged; }
    int deletedCount() const { return m_deleted; }

    // The plain files at the top of a published folder with their sizes and hashes: taken
    // from the manifest where the disk matches it, otherwise read and hashed. Links are listed
    // with `link` set and are not read; names that are not UTF-8 text come last, with
    // `badName` set. Sorted by name.
    static QList<PublishedFile> topLevelFiles(const QString &folder, QString *error);
    // The same for the whole site: the top-level files, then those of every subfolder
    // ("archive/2025/09.htm"), folders that are links never entered.
    static QList<PublishedFile> siteFiles(const QString &folder, QString *error);

private:
    struct Entry
    {
        qint64 size = -1;
        qint64 mtime = 0; // nanoseconds
        QByteArray hash;
    };
    static QHash<QString, Entry> readManifest(const QString &folder);
    bool deleteFile(const QString &relativePath);

    std::function<void(const QString &)> m_removing;
    QString m_folder;
    QHash<QString, Entry> m_previous; // the last run's manifest
    QHash<QString, Entry> m_current;  // what this run has made so far
    QSet<QString> m_written;
    int m_unchanged = 0;
    int m_deleted = 0;
    QString m_error;
};
