#pragma once

#include <QByteArray>
#include <QString>

// File names as the system keeps them (bytes) against the names the program works with
// (text): the program reads names as UTF-8, so a name whose bytes are not UTF-8 text cannot be
// reached under the text it turns into.
namespace FileNames {

bool isUtf8(const QByteArray &name);
// A name's bytes for a message: UTF-8 as text, any other byte as "\xNN".
QString shown(const QByteArray &name);
// Why the file at `path` cannot be opened for reading, in the system's own words ("No such
// file or directory", "Permission denied", "it is a folder"); for a name that lost bytes that
// were not UTF-8 text on the way in, says so.
QString unreadableReason(const QString &path);

} // namespace FileNames
