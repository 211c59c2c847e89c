/*
 * Loads, sorts and saves the list of item categories as UTF-8 text. Loading passes each line
 * through the sorted insert, which also drops repeats, whereas saving writes the list in the order
 * given.
 */
#include "core/channel/ItemCategories.h"

#include "core/common/AppFolder.h"
#include "core/common/SaveFileCommit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace {

// A category file is a short list typed by hand; anything larger is not ours.
constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

// Orders without regard to case and settles ties by exact text, so "News" and "news" are
// neighbours in a fixed order, "News" first.
bool sortsBefore(const QString &a, const QString &b)
{
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

} // namespace

QString ItemCategories::filePath()
{
    return AppFolder::filePath(QStringLiteral("data/category.dat"));
}

bool ItemCategories::insertSorted(QStringList &list, const QString &entry)
{
    if (list.contains(entry, Qt::CaseSensitive))
        return false;
    // The binary search relies on the list already being sorted by sortsBefore.
    list.insert(std::lower_bound(list.begin(), list.end(), entry, sortsBefore), entry);
    return true;
}

QStringList ItemCategories::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize)
        return {};
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Turns lone CRs into line breaks too: "b\r\na\rb" loads as a, b.
    text.replace(u'\r', u'\n');
    QStringList list;
    for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts))
        insertSorted(list, line);
    return list;
}

bool ItemCategories::save(const QStringList &list, const QString &path, QString *error)
{
    QByteArray content;
    for (const QString &entry : list)
        content += entry.toUtf8() + "\r\n";
    QSaveFile file(path);
    // The steps stop at the first failure; without a commit QSaveFile leaves the existing file as
    // it was.
    if (file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && commitSaveFile(file))
        return true;
    if (error)
        *error = QCoreApplication::translate("ItemCategories", "Cannot write file %1:\n%2.")
                     .arg(QDir::toNativeSeparators(path), saveFileError(file));
    return false;
}
