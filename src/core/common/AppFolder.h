#pragma once

#include <QString>

// The application folder: where the program's data files, blog, templates and published
// pages live. By default the folder of the program file; TALLOWMERE_APP_DIR overrides it.
class AppFolder
{
public:
    static QString path();
    // A path inside the application folder, e.g. filePath("items.dat") or filePath("blog/blogdata.mdb").
    static QString filePath(const QString &relative);
};
