#include "core/import/FeedFiles.h"

#include "core/common/AppFolder.h"
#include "core/common/PageHints.h"
#include "core/common/SaveFileCommit.h"
#include "core/settings/SettingsKeys.h"
#include "core/settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("FeedFiles", text);
}

} // namespace

namespace FeedFiles {

QString dataFolder()
{
    return AppFolder::filePath(QStringLiteral("data"));
}

QString nameAfterLast(const QString &address, const QString &separators)
{
    qsizetype last = -1;
    for (const QChar separator : separators)
        last = std::max(last, address.lastIndexOf(separator));
    return address.mid(last + 1);
}

QString withoutQuery(const QString &address)
{
    const qsizetype query = address.indexOf(QLatin1Char('?'));
    const qsizetype fragment = address.indexOf(QLatin1Char('#'));
    qsizetype end = address.size();
    if (query >= 0)
        end = query;
    if (fragment >= 0 && fragment < end)
        end = fragment;
    return address.left(end);
}

bool isSafeFileName(const QString &name)
{
    // The data folder also holds the program's own category list; a fetched feed never
    // replaces it (compared without case, for file systems that ignore it).
    if (name.compare(QLatin1String("category.dat"), Qt::CaseInsensitive) == 0)
        return false;
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QString unsafeNameMessage(const QString &address)
{
    return tr("The address %1 does not end in a file name under which it can be saved.").arg(address);
}

bool writeFile(const QString &folder, const QString &name, const QByteArray &bytes, const QString &address,
               QString *path, QString *error)
{
    const QDir dir(folder);
    const QString target = dir.filePath(name);
    // Checked again on the resolved path, so that no name can leave the folder.
    if (!isSafeFileName(name) || QFileInfo(target).absoluteDir() != QDir(dir.absolutePath())) {
        if (error)
            *error = unsafeNameMessage(address);
        return false;
    }
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !commitSaveFile(file)) {
        if (error)
            *error = tr("Cannot write file %1:\n%2.").arg(QDir::toNativeSeparators(target), saveFileError(file));
        return false;
    }
    if (path)
        *path = target;
    return true;
}

bool readFile(const QString &path, qint64 maxSize, QByteArray *bytes, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = tr("Cannot open file %1:\n%2.").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    if (file.size() > maxSize) {
        if (error)
            *error = tr("The file %1 is larger than %2 MiB.")
                         .arg(QDir::toNativeSeparators(path))
                         .arg(maxSize / (1024 * 1024));
        return false;
    }
    // Read into memory sized once and asked for huge pages: for a large feed, the fresh pages
    // cost more than the copy. Then on to the end, for a file that grew since (or a device
    // that tells no size), up to one byte past the limit.
    const qint64 size = file.size();
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    if (size_t(size) >= PageHints::kLargeBytes)
        PageHints::preferHugePages(data.data(), size_t(size));
    const qint64 got = size > 0 ? file.read(data.data(), size) : 0;
    if (got >= 0) {
        data.truncate(qsizetype(got));
        if (got == size)
            data += file.read(maxSize + 1 - got);
    }
    *bytes = std::move(data);
    if (got < 0 || bytes->size() > maxSize || file.error() != QFileDevice::NoError) {
        if (error)
            *error = tr("Cannot read file %1:\n%2.").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

QStringList unsupportedFeedHosts()
{
    const QString value = SettingsStore().text(QLatin1String(SettingsKeys::kUnsupportedFeedHosts));
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    return value.split(separators, Qt::SkipEmptyParts);
}

bool isUnsupportedAddress(const QString &address, const QStringList &hosts)
{
    for (const QString &host : hosts) {
        if (!host.isEmpty() && address.contains(host, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace FeedFiles
