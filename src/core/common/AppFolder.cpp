/*
 * Decides which folder the program writes to and which one its shipped files come from. The path
 * helpers go through current(), which collects the inputs of the running process and hands them to
 * resolve(). Nothing is cached, so each call looks at the environment and the disk again.
 */
#include "core/common/AppFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// Where an installed copy keeps its shipped files, relative to the folder of its programs.
// The build sets it from the install layout.
#ifndef TALLOWMERE_INSTALLED_APP_FOLDER
#define TALLOWMERE_INSTALLED_APP_FOLDER "../share/tallowmere"
#endif

namespace {

// Works on the text of the path and leaves symbolic links as they are. Both folders get this same
// form because perUser() compares them as strings.
QString cleanAbsolute(const QString &path)
{
    return QDir::cleanPath(QDir(path).absolutePath());
}

bool isBelowUsr(const QString &path)
{
    // The trailing slash keeps a folder such as /usrdata from matching.
    return path.startsWith(QLatin1String("/usr/"));
}

} // namespace

AppFolder::Folders AppFolder::resolve(const Inputs &inputs)
{
    if (!inputs.overridePath.isEmpty()) {
        const QString overridden = cleanAbsolute(inputs.overridePath);
        return {overridden, overridden};
    }

    QString shipped = cleanAbsolute(inputs.programFolder);
    // With programs in /usr/bin, the default layout gives /usr/share/tallowmere.
    const QString installed =
        cleanAbsolute(QDir(inputs.programFolder).filePath(QStringLiteral(TALLOWMERE_INSTALLED_APP_FOLDER)));
    if (QFileInfo(installed).isDir())
        shipped = installed;

    // Without a user data folder there is nowhere else to go, so the shipped folder serves as both
    // even when it is not writable.
    if (inputs.isWritable(shipped) || inputs.userDataFolder.isEmpty())
        return {shipped, shipped};
    return {cleanAbsolute(QDir(inputs.userDataFolder).filePath(QStringLiteral("tallowmere"))), shipped};
}

AppFolder::Inputs AppFolder::currentInputs()
{
    Inputs inputs;
    inputs.overridePath = qEnvironmentVariable("TALLOWMERE_APP_DIR");
    inputs.programFolder = QCoreApplication::applicationDirPath();
    inputs.userDataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Nothing below /usr is written at run time, even by root: a package owns those files.
    inputs.isWritable = [](const QString &folder) {
        const QFileInfo info(folder);
        return info.isDir() && info.isWritable() && !isBelowUsr(info.canonicalFilePath());
    };
    return inputs;
}

AppFolder::Folders AppFolder::current()
{
    return resolve(currentInputs());
}

QString AppFolder::path()
{
    return current().application;
}

QString AppFolder::filePath(const QString &relative)
{
    return QDir(path()).filePath(relative);
}

QString AppFolder::shippedFilePath(const QString &relative)
{
    return QDir(current().shipped).filePath(relative);
}

const QStringList &AppFolder::programOwnedFolders()
{
    static const QStringList folders{QStringLiteral("help"), QStringLiteral("podcast"), QStringLiteral("translations")};
    return folders;
}
