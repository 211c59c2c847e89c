#pragma once

#include <QString>
#include <QStringList>

// Makes the application folder ready before the program reads it. A per-user application
// folder receives every shipped file it lacks, at every start, so that files added by an
// upgrade arrive too; a file that is there already is never replaced, so the user's blog
// database, templates and published site survive upgrades.
class AppFolderSetup
{
public:
    // Called early by both programs. Returns false with a message naming the file when a
    // shipped file could not be copied; the program still runs.
    static bool prepare(QString *error = nullptr);

    // Copies what `shipped` holds and `target` lacks: folders (also empty ones) and files,
    // except the program's own folders and, at the top, program files (a portable copy keeps
    // its programs beside its data). `copied` receives the relative paths of the copied files.
    static bool copyMissingFiles(const QString &shipped, const QString &target, QStringList *copied = nullptr,
                                 QString *error = nullptr);
};
