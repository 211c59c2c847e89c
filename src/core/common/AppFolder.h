#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The application folder: where the program's data files, blog, templates and published
// pages live.
//
// The shipped folder holds the files that come with the program: the program's own folder
// (a build tree or a portable copy), or `../share/tallowmere` beside it when that exists (an
// installed copy). When the shipped folder is writable it is the application folder; when it
// is not, or lies below /usr, the application folder is `$XDG_DATA_HOME/tallowmere`
// (default ~/.local/share/tallowmere), filled from the shipped folder by AppFolderSetup.
// TALLOWMERE_APP_DIR overrides both.
class AppFolder
{
public:
    struct Inputs
    {
        QString overridePath;   // TALLOWMERE_APP_DIR, empty when unset
        QString programFolder;  // the folder of the program file
        QString userDataFolder; // $XDG_DATA_HOME
        std::function<bool(const QString &folder)> isWritable;
    };
    struct Folders
    {
        QString application; // where the program reads and writes its files
        QString shipped;     // the files that came with the program
        bool perUser() const { return application != shipped; }
    };

    // The rule itself, apart from the running process, so that it can be tried with any inputs.
    static Folders resolve(const Inputs &inputs);
    // The inputs of the running program.
    static Inputs currentInputs();
    static Folders current();

    static QString path();
    // A path inside the application folder, e.g. filePath("items.dat") or filePath("blog/blogdata.mdb").
    static QString filePath(const QString &relative);

    // The program's own files that it never changes (help, translations) are read from the
    // shipped folder and not copied into a per-user folder, so an upgrade reaches them.
    static QString shippedFilePath(const QString &relative);
    static const QStringList &programOwnedFolders();
};
