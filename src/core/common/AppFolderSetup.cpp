/*
 * Fills a per-user application folder with the shipped files it lacks. prepare() does nothing when
 * both folders are the same; otherwise copyMissingFiles() walks the shipped tree, leaves out what
 * isSkipped() names and copies the rest. Existing files are left alone, so it can run again after
 * a partial failure and pick up what is still absent.
 */
#include "core/common/AppFolderSetup.h"

#include "core/common/AppFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("AppFolderSetup", text);
}

bool isSkipped(const QString &relative, const QFileInfo &info)
{
    // The walk also enters skipped folders, so the first path part decides: "help/img/a.png" is
    // tested as "help".
    const QString top = relative.section(QLatin1Char('/'), 0, 0);
    if (AppFolder::programOwnedFolders().contains(top))
        return true;
    const bool atTop = !relative.contains(QLatin1Char('/'));
    // Only executables directly in the shipped folder are left out; one in a subfolder is copied.
    // The isFile() test matters because folders normally carry the execute bit too.
    return atTop && info.isFile() && info.isExecutable();
}

} // namespace

bool AppFolderSetup::prepare(QString *error)
{
    const AppFolder::Folders folders = AppFolder::current();
    if (!folders.perUser())
        return true;
    return copyMissingFiles(folders.shipped, folders.application, nullptr, error);
}

bool AppFolderSetup::copyMissingFiles(const QString &shipped, const QString &target, QStringList *copied,
                                      QString *error)
{
    const QDir from(shipped);
    const QDir to(target);
    if (!QFileInfo(shipped).isDir()) {
        if (error)
            *error = tr("The folder %1 with the program's files is missing.").arg(QDir::toNativeSeparators(shipped));
        return false;
    }
    if (!to.mkpath(QStringLiteral("."))) {
        if (error)
            *error = tr("The folder %1 could not be created.").arg(QDir::toNativeSeparators(target));
        return false;
    }

    QString firstError;
    // Keeps the first message only; the walk carries on, so one bad file does not hold back the
    // others.
    auto fail = [&firstError](const QString &message) {
        if (firstError.isEmpty())
            firstError = message;
    };
    // Not following links: only what really lies in the shipped folder is copied.
    QDirIterator it(shipped, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = from.relativeFilePath(info.filePath());
        if (isSkipped(relative, info))
            continue;
        const QString destination = to.filePath(relative);
        if (info.isDir()) {
            if (!to.mkpath(relative))
                fail(tr("The folder %1 could not be created.").arg(QDir::toNativeSeparators(destination)));
            continue;
        }
        // A dangling link at the destination counts as present: it is the user's, not ours to replace.
        const QFileInfo existing(destination);
        if (existing.exists() || existing.isSymLink())
            continue;
        // The parent folder is made here as well, so the copy does not depend on the walk having
        // listed that folder earlier. For a top-level file the parent is ".", the target itself.
        if (!to.mkpath(QFileInfo(relative).path()) || !QFile::copy(info.filePath(), destination)) {
            fail(tr("The file %1 could not be copied to %2.")
                     .arg(QDir::toNativeSeparators(info.filePath()), QDir::toNativeSeparators(destination)));
            continue;
        }
        // Shipped files may be read-only; the user's copies are the user's to change.
        QFile::setPermissions(destination,
                              QFile::permissions(destination) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (copied)
            copied->append(relative);
    }
    // On success this clears any text the caller's string held before.
    if (error)
        *error = firstError;
    return firstError.isEmpty();
}
