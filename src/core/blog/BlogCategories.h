#pragma once

#include <QStringList>

#include <optional>

// The categories offered for blog entries, kept in "blogcats.dat" of the application folder:
// one category a line in the local 8-bit encoding, any line ends.
namespace BlogCategories {

QString filePath();

// The non-empty lines of the file's first MiB, sorted ignoring case; nullopt when the file does
// not exist, an empty list when it cannot be read.
std::optional<QStringList> load(const QString &path);

} // namespace BlogCategories
