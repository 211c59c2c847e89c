#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Where fetched feeds and lists are stored, and under which names: the helpers that the RSS
// import, the OPML import and the command line share.
namespace FeedFiles {

// The application folder's "data" folder, where fetched feeds go.
QString dataFolder();

// The part of an address after the last of `separators` (the whole address when none occurs).
QString nameAfterLast(const QString &address, const QString &separators);
// The address without its query ("?...") and fragment ("#..."): what a file name is taken from.
QString withoutQuery(const QString &address);

// A name taken from an address is used as a file name only when it cannot point anywhere
// but into the target folder: not empty, not "." or "..", no path separator, no NUL.
bool isSafeFileName(const QString &name);
QString unsafeNameMessage(const QString &address);

// Writes `bytes` atomically as `folder`/`name`; refuses names that are not safe. On success
// `path` (may be null) receives the file's full path; on failure `error` names the file.
bool writeFile(const QString &folder, const QString &name, const QByteArray &bytes, const QString &address,
               QString *path, QString *error);

// Reads a whole file of at most `maxSize` bytes.
bool readFile(const QString &path, qint64 maxSize, QByteArray *bytes, QString *error);

// Host names whose feeds the import refuses ("unsupportedfeedhosts" setting, names separated
// by blanks, commas or semicolons; empty by default).
QStringList unsupportedFeedHosts();
// True when the address, ignoring case, contains one of `hosts`.
bool isUnsupportedAddress(const QString &address, const QStringList &hosts);

} // namespace FeedFiles
