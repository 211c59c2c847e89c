/*
 * Builds a throwaway application folder out of the built one and points TALLOWMERE_APP_DIR at it,
 * so tests can change the blog database freely. The constructor copies and redirects, the
 * destructor puts the variable back, and the QTemporaryDir member removes the files. Reads go
 * through the caller's TBlogDatabase, while execSql() opens the same file directly with Qt's
 * SQLite driver.
 */
#include "BlogTestFolder.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

BlogTestFolder::BlogTestFolder() : m_previousAppDir(qgetenv("TALLOWMERE_APP_DIR"))
{
    const QDir shipped(QStringLiteral(TALLOWMERE_BUILD_APP_DIR));
    // The chain stops at the first failure, so m_valid is true only when the folder and both
    // copies are in place.
    m_valid = m_dir.isValid() && QDir(m_dir.path()).mkpath(QStringLiteral("blog"))
              && QFile::copy(shipped.filePath(QStringLiteral("blog/blogdata.mdb")), databasePath())
              && QFile::copy(shipped.filePath(QStringLiteral("blogcats.dat")),
                             m_dir.filePath(QStringLiteral("blogcats.dat")));
    // QFile::copy() takes over the source's permissions; a read-only shipped database would give a
    // copy that SQLite cannot write to.
    QFile::setPermissions(databasePath(), QFile::ReadOwner | QFile::WriteOwner);
    qputenv("TALLOWMERE_APP_DIR", m_dir.path().toLocal8Bit());
}

BlogTestFolder::~BlogTestFolder()
{
    qputenv("TALLOWMERE_APP_DIR", m_previousAppDir);
}

QString BlogTestFolder::databasePath() const
{
    return m_dir.filePath(QStringLiteral("blog/blogdata.mdb"));
}

bool BlogTestFolder::copyShippedTemplates()
{
    const QDir shipped(QStringLiteral(TALLOWMERE_BUILD_APP_DIR "/template"));
    const QDir target(m_dir.filePath(QStringLiteral("template")));
    if (!target.mkpath(QStringLiteral(".")))
        return false;
    const QStringList names = shipped.entryList(QDir::Files);
    for (const QString &name : names) {
        // QFile::copy() never overwrites, so a second call on the same folder fails at the first
        // template.
        if (!QFile::copy(shipped.filePath(name), target.filePath(name)))
            return false;
    }
    return !names.isEmpty();
}

std::optional<QList<TBlogEntry>> BlogTestFolder::entries(TBlogDatabase &database, TBlogDatabase::Table table)
{
    QList<qint64> keys;
    if (!database.read_list_rows(table, [&keys](const TBlogListRow &row) { keys << row.key; }))
        return std::nullopt;
    QList<TBlogEntry> entries;
    for (const qint64 key : std::as_const(keys)) {
        auto entry = database.find_entry_by_key(table, key);
        // A listed key without a record gives up the whole result rather than returning a shorter
        // list.
        if (!entry)
            return std::nullopt;
        entries << *entry;
    }
    return entries;
}

int BlogTestFolder::entryCount(TBlogDatabase &database, TBlogDatabase::Table table)
{
    int count = 0;
    return database.read_list_rows(table, [&count](const TBlogListRow &) { ++count; }) ? count : -1;
}

bool BlogTestFolder::execSql(const QString &sql)
{
    const QString name = QStringLiteral("blog-test-sql");
    bool ok = false;
    {
        // The connection and query live in this inner block because both must be gone before
        // removeDatabase() drops the name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databasePath());
        if (db.open()) {
            QSqlQuery query(db);
            ok = query.exec(sql);
            if (!ok)
                qWarning("%s", qPrintable(query.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}
