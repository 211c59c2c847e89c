#include "core/blog/TBlogDatabase.h"

#include "core/common/AppFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <atomic>
#include <iterator>

namespace {

const QString kColumns = QStringLiteral("entrykey, id, date, time, author, title, category, link, linkdes, blogtext, "
                                        "shortblogtext, archived, guid, month, Year, modifiedat");
// The same, with the two long texts as their stored UTF-8 bytes: decoding them here is much
// cheaper than SQLite's conversion to UTF-16 for the driver.
const QString kColumnsLongTextsAsBytes =
    QStringLiteral("entrykey, id, date, time, author, title, category, link, linkdes, CAST(blogtext AS BLOB), "
                   "CAST(shortblogtext AS BLOB), archived, guid, month, Year, modifiedat");

// The indexes schema.sql makes (name, table and columns): the orders the blog is read in, the
// lookups by id and the listed columns. A database made before them gets them when it is opened.
struct IndexDefinition
{
    const char *name;
    const char *definition;
};
constexpr IndexDefinition kIndexes[] = {
    {"blogtable_by_date", "blogtable (datekey, entrykey)"},
    {"blogtable_by_id", "blogtable (id, entrykey)"},
    {"archived_by_date", "archived (datekey, entrykey)"},
    {"archived_by_id", "archived (id, entrykey)"},
    {"blogtable_list", "blogtable (entrykey, id, date, time, author, title, archived)"},
    {"archived_list", "archived (entrykey, id, date, time, author, title, archived)"},
};

QString uniqueConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("tallowmere-blog-%1").arg(++counter);
}

// SQLite's primary result codes for "another connection holds the lock".
bool isLockError(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    return ok && (code == 5 || code == 6);
}

} // namespace

TBlogDatabase::TBlogDatabase() = default;

TBlogDatabase::~TBlogDatabase()
{
    disconnect();
}

QString TBlogDatabase::defaultPath()
{
    return AppFolder::filePath(QStringLiteral("blog/blogdata.mdb"));
}

QString TBlogDatabase::tableName(Table table)
{
    return table == Table::Active ? QStringLiteral("blogtable") : QStringLiteral("archived");
}

QString TBlogDatabase::new_entry_guid()
{
    const QUuid id = QUuid::createUuid();
    if (id.isNull())
        return QString();
    return QString::fromLatin1(id.toByteArray(QUuid::Id128)).toLower();
}

const QString &TBlogDatabase::columns() const
{
    return m_storesUtf8 ? kColumnsLongTextsAsBytes : kColumns;
}

QSqlDatabase TBlogDatabase::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

bool TBlogDatabase::fail(const QString &message)
{
    m_lastError = message;
    return false;
}

bool TBlogDatabase::failQuery(const QSqlQuery &query)
{
    return failSql(query.lastError());
}

bool TBlogDatabase::failSql(const QSqlError &error)
{
    if (isLockError(error))
        return fail(tr("The blog database %1 is in use by another window or program and stays locked. "
                       "Nothing was changed; please try again.")
                        .arg(QDir::toNativeSeparators(m_path)));
    return fail(tr("Blog database %1: %2").arg(QDir::toNativeSeparators(m_path), error.text()));
}

bool TBlogDatabase::exec(QSqlQuery &query)
{
    return query.exec() || failQuery(query);
}

bool TBlogDatabase::connect(const QString &path)
{
    disconnect();
    m_lastError.clear();
    m_path = QFileInfo(path).absoluteFilePath();
    if (!QFileInfo(m_path).isFile())
        return fail(tr("The blog database %1 does not exist.").arg(QDir::toNativeSeparators(m_path)));

    const QString name = uniqueConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeoutMs));
        if (!db.open()) {
            const QString error = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            return fail(tr("Cannot open the blog database %1: %2").arg(QDir::toNativeSeparators(m_path), error));
        }
    }
    m_connectionName = name;
    if (!checkSchema()) {
        const QString error = m_lastError;
        disconnect();
        m_lastError = error;
        return false;
    }
    addMissingIndexes();
    // Reads map the file instead of copying it page by page: a publishing run reads every
    // record, in date order, which is not the order they are stored in.
    QSqlQuery mapping(database());
    mapping.exec(QStringLiteral("PRAGMA mmap_size = %1").arg(kMappedBytes));
    return true;
}

void TBlogDatabase::addMissingIndexes()
{
    QStringList names;
    for (const IndexDefinition &index : kIndexes)
        names << QLatin1Char('\'') + QLatin1String(index.name) + QLatin1Char('\'');
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name IN (%1)")
                        .arg(names.join(QLatin1Char(','))))
        || !query.next() || query.value(0).toInt() == int(std::size(kIndexes)))
        return;
    query.finish();
    // Indexes only make reads faster: a file that cannot be written now (write-protected, or
    // locked by another connection, which is not waited for) is read without them.
    if (!QFileInfo(m_path).isWritable() || !query.exec(QStringLiteral("PRAGMA busy_timeout = 0")))
        return;
    bool created = query.exec(QStringLiteral("BEGIN IMMEDIATE"));
    for (const IndexDefinition &index : kIndexes) {
        created = created
                  && query.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2")
                                    .arg(QLatin1String(index.name), QLatin1String(index.definition)));
    }
    if (!created || !query.exec(QStringLiteral("COMMIT")))
        query.exec(QStringLiteral("ROLLBACK"));
    query.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(m_busyTimeoutMs));
}

bool TBlogDatabase::checkSchema()
{
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return fail(
            tr("%1 is not a blog database: %2").arg(QDir::toNativeSeparators(m_path), query.lastError().text()));
    const int version = query.value(0).toInt();
    if (version > kSchemaVersion)
        return fail(tr("The blog database %1 was made by a newer version of this program.")
                        .arg(QDir::toNativeSeparators(m_path)));
    // Version 1 is the first layout; later layouts add their upgrade steps here, one per version.
    if (version < 1)
        return fail(tr("%1 is not a blog database.").arg(QDir::toNativeSeparators(m_path)));
    query.finish();
    // A file made elsewhere may store its texts as UTF-16; their bytes are then read as texts.
    if (!query.exec(QStringLiteral("PRAGMA encoding")) || !query.next())
        return failQuery(query);
    m_storesUtf8 = query.value(0).toString() == QLatin1String("UTF-8");
    query.finish();
    if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                                   "AND name IN ('blogtable', 'archived', 'bloginformation')"))
        || !query.next() || query.value(0).toInt() != 3)
        return fail(tr("%1 is not a blog database: its tables are missing.").arg(QDir::toNativeSeparators(m_path)));
    return true;
}

void TBlogDatabase::disconnect()
{
    if (m_connectionName.isEmpty())
        return;
    // An open batch ends with the connection (closing rolls it back); say so plainly.
    rollback_batch();
    {
        QSqlDatabase db = database();
        db.close();
    }
    // Every QSqlDatabase and QSqlQuery of this connection is gone by now.
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
}

bool TBlogDatabase::ensureConnected()
{
    m_lastError.clear();
    if (!isConnected())
        return fail(tr("The blog database is not connected."));
    return true;
}

bool TBlogDatabase::begin()
{
    QSqlQuery query(database());
    if (m_inBatch)
        return query.exec(QStringLiteral("SAVEPOINT change")) || failQuery(query);
    // IMMEDIATE takes the write lock at once, so a count and the insert that uses it cannot
    // interleave with another connection's writes.
    return query.exec(QStringLiteral("BEGIN IMMEDIATE")) || failQuery(query);
}

bool TBlogDatabase::commit()
{
    QSqlQuery query(database());
    if (query.exec(m_inBatch ? QStringLiteral("RELEASE change") : QStringLiteral("COMMIT")))
        return true;
    failQuery(query);
    rollback();
    return false;
}

void TBlogDatabase::rollback()
{
    QSqlQuery query(database());
    if (m_inBatch) {
        // Undoes the change and ends its savepoint; the batch goes on.
        query.exec(QStringLiteral("ROLLBACK TO change"));
        query.exec(QStringLiteral("RELEASE change"));
        return;
    }
    query.exec(QStringLiteral("ROLLBACK"));
}

bool TBlogDatabase::begin_batch()
{
    if (!ensureConnected())
        return false;
    if (m_inBatch)
        return fail(tr("Blog database %1: a batch is already open.").arg(QDir::toNativeSeparators(m_path)));
    if (!begin())
        return false;
    m_inBatch = true;
    return true;
}

void TBlogDatabase::rollback_batch()
{
    if (!isConnected() || !m_inBatch)
        return;
    m_inBatch = false;
    rollback();
}

bool TBlogDatabase::commit_batch()
{
    if (!ensureConnected())
        return false;
    if (!m_inBatch)
        return fail(tr("Blog database %1: no batch is open.").arg(QDir::toNativeSeparators(m_path)));
    m_inBatch = false;
    return commit();
}

bool TBlogDatabase::compact_db()
{
    m_lastError.clear();
    if (m_path.isEmpty())
        return fail(tr("No blog database to compact."));
    if (!QFileInfo(m_path).isFile())
        return fail(tr("The blog database %1 does not exist.").arg(QDir::toNativeSeparators(m_path)));
    // In place: other windows may hold connections to this file, and a copy renamed over it
    // would leave them writing into a deleted file.
    const QString name = uniqueConnectionName();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeoutMs));
        if (!db.open()) {
            fail(tr("Cannot open the blog database %1: %2")
                     .arg(QDir::toNativeSeparators(m_path), db.lastError().text()));
        } else {
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("VACUUM"))) {
                failQuery(query);
            } else if (!query.exec(QStringLiteral("PRAGMA integrity_check"))) {
                failQuery(query);
            } else {
                QStringList problems;
                while (query.next())
                    problems.append(query.value(0).toString());
                ok = problems == QStringList{QStringLiteral("ok")};
                if (!ok)
                    fail(tr("The blog database %1 is damaged: %2")
                             .arg(QDir::toNativeSeparators(m_path), problems.join(QLatin1Char('\n'))));
            }
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}
