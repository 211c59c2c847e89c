/*
 * Prints the application folder and the folder of the shipped files with native separators; the
 * command takes no words and refuses them as wrong usage.
 */
#include "cli/FolderCliCommands.h"

#include "cli/CliContext.h"
#include "core/common/AppFolder.h"

#include <QDir>

int cliFolders(CliContext &context)
{
    if (!context.args.isEmpty())
        return context.failUsage();
    const AppFolder::Folders folders = AppFolder::current();
    context.print(QStringLiteral("application folder: %1").arg(QDir::toNativeSeparators(folders.application)));
    context.print(QStringLiteral("shipped files: %1").arg(QDir::toNativeSeparators(folders.shipped)));
    return 0;
}
