#pragma once

#include <QString>
#include <QStringList>

// The categories offered by the item pages, kept in "data/category.dat" of the application
// folder: one category a line, sorted, each line ended by CR LF.
namespace ItemCategories {

QString filePath();

// Inserts `entry` in sorted place unless the list already holds exactly that text.
// Returns whether it was inserted.
bool insertSorted(QStringList &list, const QString &entry);

// The categories in the file, sorted, each once; empty when the file is absent or unreadable.
QStringList load(const QString &path);

// Replaces the file atomically. On failure `error` names the file.
bool save(const QStringList &list, const QString &path, QString *error = nullptr);

} // namespace ItemCategories
