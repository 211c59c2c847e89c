#pragma once

#include "core/blog/TBlogDatabase.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

// A temporary application folder holding a fresh copy of the shipped blog database (and the
// category list); TALLOWMERE_APP_DIR points at it while the object lives.
class BlogTestFolder
{
public:
    BlogTestFolder();
    ~BlogTestFolder();

    bool isValid() const { return m_valid; }
    QString path() const { return m_dir.path(); }
    QString databasePath() const;
    // Copies the shipped page templates into "template" of the folder (made if missing).
    bool copyShippedTemplates();
    // Every record of a table in natural order, read as the blog tool reads them: the listed
    // rows, then each record by its key. nullopt when the database failed.
    static std::optional<QList<TBlogEntry>> entries(TBlogDatabase &database, TBlogDatabase::Table table);
    // The number of records of a table; -1 when the database failed.
    static int entryCount(TBlogDatabase &database, TBlogDatabase::Table table);
    // Runs SQL on the database through a connection of its own (for setting up odd records).
    bool execSql(const QString &sql);

private:
    QTemporaryDir m_dir;
    QByteArray m_previousAppDir;
    bool m_valid = false;
};
