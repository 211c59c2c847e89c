#pragma once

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
    // Runs SQL on the database through a connection of its own (for setting up odd records).
    bool execSql(const QString &sql);

private:
    QTemporaryDir m_dir;
    QByteArray m_previousAppDir;
    bool m_valid = false;
};
