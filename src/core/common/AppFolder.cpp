#include "AppFolder.h"

#include <QCoreApplication>
#include <QDir>

QString AppFolder::path()
{
    const QString overridden = qEnvironmentVariable("TALLOWMERE_APP_DIR");
    if (!overridden.isEmpty())
        return QDir(overridden).absolutePath();
    return QCoreApplication::applicationDirPath();
}

QString AppFolder::filePath(const QString &relative)
{
    return QDir(path()).filePath(relative);
}
