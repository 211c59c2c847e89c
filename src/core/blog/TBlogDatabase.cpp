#include "core/blog/TBlogDatabase.h"

#include "core/blog/BlogDates.h"
#include "core/blog/SqliteRowReader.h"
#include "core/common/AppFolder.h"
#include "core/common/Clock.h"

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

// What the entry lists show, in the order listRowFromReader takes them.
const QString kListColumns = QStringLiteral("entrykey, id, date, time, author, title, archived");

// How much of the file reads may map.
constexpr qint64 kMappedBytes = qint64(256) << 20;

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

QString longText(const QVariant &value)
{
    return value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray()) : value.toString();
}

TBlogEntry entryFromQuery(const QSqlQuery &query)
{
    TBlogEntry entry;
    entry.key = query.value(0).toLongLong();
    entry.id = query.value(1).toInt();
    entry.date = query.value(2).toString();
    entry.time = query.value(3).toString();
    entry.author = query.value(4).toString();
    entry.title = query.value(5).toString();
    entry.category = query.value(6).toString();
    entry.link = query.value(7).toString();
    entry.linkdes = query.value(8).toString();
    entry.blogtext = longText(query.value(9));
    entry.shortblogtext = longText(query.value(10));
    entry.archived = query.value(11).toInt();
    entry.guid = query.value(12).toString();
    entry.month = query.value(13).toString();
    entry.Year = query.value(14).toString();
    entry.modifiedat = query.value(15).toString();
    return entry;
}

TBlogListRow listRowFromReader(const SqliteRowReader &reader)
{
    TBlogListRow row;
    row.key = reader.value(0).toLongLong();
    row.id = reader.value(1).toInt();
    row.date = reader.text(2);
    row.time = reader.text(3);
    row.author = reader.text(4);
    row.title = reader.text(5);
    row.archived = reader.value(6).toInt();
    return row;
}

// SQLite's primary result codes for "another connection holds the lock".
bool isLockError(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    return ok && (code == 5 || code == 6);
}

// A text value for a NOT NULL column: a null QString would bind as SQL NULL.
QVariant text(const QString &value)
{
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

QString nowStamp()
{
    return BlogDates::stampText(Clock::current().now());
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

bool TBlogDatabase::commit_batch()
{
    if (!ensureConnected())
        return false;
    if (!m_inBatch)
        return fail(tr("Blog database %1: no batch is open.").arg(QDir::toNativeSeparators(m_path)));
    m_inBatch = false;
    return commit();
}

void TBlogDatabase::rollback_batch()
{
    if (!isConnected() || !m_inBatch)
        return;
    m_inBatch = false;
    rollback();
}

int TBlogDatabase::count_entries(Table table)
{
    if (!ensureConnected())
        return -1;
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT count(*) FROM ") + tableName(table));
    if (!exec(query) || !query.next())
        return -1;
    return query.value(0).toInt();
}

std::optional<QList<TBlogEntry>> TBlogDatabase::readList(const QString &sql, const QVariantList &values)
{
    if (!ensureConnected())
        return std::nullopt;
    QSqlQuery query(database());
    query.setForwardOnly(true);
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!exec(query))
        return std::nullopt;
    QList<TBlogEntry> entries;
    while (query.next())
        entries.append(entryFromQuery(query));
    return entries;
}

std::optional<QList<TBlogEntry>> TBlogDatabase::read_entries(Table table)
{
    return readList(QStringLiteral("SELECT %1 FROM %2 ORDER BY entrykey").arg(columns(), tableName(table)));
}

bool TBlogDatabase::read_list_rows(Table table, const std::function<void(const TBlogListRow &)> &take)
{
    return readListRows(table, [&take](const SqliteRowReader &reader) { take(listRowFromReader(reader)); });
}

bool TBlogDatabase::read_list_rows_utf8(Table table, const std::function<void(const TBlogListRowUtf8 &)> &take)
{
    QByteArray buffers[4];
    return readListRows(table, [&](const SqliteRowReader &reader) {
        TBlogListRowUtf8 row;
        row.key = reader.value(0).toLongLong();
        row.id = reader.value(1).toInt();
        row.date = reader.textUtf8(2, buffers[0]);
        row.time = reader.textUtf8(3, buffers[1]);
        row.author = reader.textUtf8(4, buffers[2]);
        row.title = reader.textUtf8(5, buffers[3]);
        row.archived = reader.value(6).toInt();
        take(row);
    });
}

bool TBlogDatabase::readListRows(Table table, const std::function<void(const SqliteRowReader &)> &take)
{
    if (!ensureConnected())
        return false;
    // A list touches a page of the file for every record: read through SQLite's small page
    // cache, not the mapping, every touched page of which would stay in the process's memory.
    QSqlQuery mapping(database());
    mapping.exec(QStringLiteral("PRAGMA mmap_size = 0"));
    bool read = false;
    {
        // Straight through SQLite: the driver's per-value cost would be most of a long list's.
        SqliteRowReader reader(
            database(),
            QStringLiteral("SELECT %1 FROM %2 ORDER BY entrykey").arg(kListColumns, tableName(table)).toUtf8());
        while (reader.next())
            take(reader);
        // A read that stops early (the file damaged under it) is a failure, not a shorter list.
        read = !reader.failed() || failSql(reader.error());
    }
    mapping.exec(QStringLiteral("PRAGMA mmap_size = %1").arg(kMappedBytes));
    return read;
}

std::optional<TBlogListRow> TBlogDatabase::read_list_row(Table table, qint64 key)
{
    if (!ensureConnected())
        return std::nullopt;
    SqliteRowReader reader(
        database(),
        QStringLiteral("SELECT %1 FROM %2 WHERE entrykey = ?").arg(kListColumns, tableName(table)).toUtf8());
    if (reader.bind(1, key) && reader.next())
        return listRowFromReader(reader);
    if (reader.failed())
        failSql(reader.error());
    return std::nullopt;
}

QString TBlogDatabase::outside_change_mark()
{
    if (!ensureConnected())
        return QString();
    // data_version changes on this connection only when another connection commits.
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("PRAGMA data_version")) || !query.next()) {
        failQuery(query);
        return QString();
    }
    return m_connectionName + QLatin1Char(':') + query.value(0).toString();
}

std::optional<QList<TBlogEntry>> TBlogDatabase::read_entries_sorted(Table table, Order order)
{
    const QString orderBy = order == Order::IdDescending ? QStringLiteral("id DESC, entrykey DESC")
                                                         : QStringLiteral("datekey DESC, entrykey DESC");
    return readList(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(columns(), tableName(table), orderBy));
}

std::optional<QList<TBlogEntry>> TBlogDatabase::read_month(const QString &month)
{
    // An equality, not LIKE: the name is data and must not act as a pattern.
    return readList(QStringLiteral("SELECT %1 FROM archived WHERE month = ? COLLATE NOCASE "
                                   "ORDER BY datekey DESC, entrykey DESC")
                        .arg(columns()),
                    {month});
}

std::optional<TBlogEntry> TBlogDatabase::findOne(Table table, const QString &where, const QVariant &value)
{
    const auto entries = readList(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY entrykey LIMIT 1")
                                      .arg(columns(), tableName(table), where),
                                  {value});
    if (!entries || entries->isEmpty())
        return std::nullopt;
    return entries->first();
}

std::optional<TBlogEntry> TBlogDatabase::find_entry(Table table, int id)
{
    return findOne(table, QStringLiteral("id"), id);
}

std::optional<TBlogEntry> TBlogDatabase::find_entry_by_key(Table table, qint64 key)
{
    return findOne(table, QStringLiteral("entrykey"), key);
}

std::optional<int> TBlogDatabase::append_entry(const TBlogEntry &fields, qint64 *key)
{
    if (!ensureConnected() || !begin())
        return std::nullopt;
    QSqlQuery count(database());
    count.prepare(QStringLiteral("SELECT count(*) FROM blogtable"));
    if (!exec(count) || !count.next()) {
        rollback();
        return std::nullopt;
    }
    const int id = count.value(0).toInt() + 1;
    count.finish();

    const QDateTime now = Clock::current().now();
    QSqlQuery insert(database());
    insert.prepare(QStringLiteral("INSERT INTO blogtable (id, date, time, author, title, category, link, linkdes, "
                                  "blogtext, shortblogtext, archived, guid, month, Year, datekey) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)"));
    for (const QVariant &value :
         {QVariant(id), QVariant(BlogDates::dateText(now.date())), QVariant(BlogDates::timeText(now.time())),
          text(fields.author), text(fields.title), text(fields.category), text(fields.link), text(fields.linkdes),
          text(fields.blogtext), text(fields.shortblogtext), text(fields.guid),
          QVariant(BlogDates::monthName(now.date().month())), QVariant(QString::number(now.date().year())),
          QVariant(BlogDates::sortKey(now.date()))})
        insert.addBindValue(value);
    if (!exec(insert)) {
        rollback();
        return std::nullopt;
    }
    const qint64 newKey = insert.lastInsertId().toLongLong();
    insert.finish();
    if (!commit())
        return std::nullopt;
    if (key)
        *key = newKey;
    return id;
}

TBlogDatabase::Result TBlogDatabase::updateWhere(const QString &where, const QVariant &value, const TBlogEntry &fields)
{
    if (!ensureConnected())
        return Result::Failed;
    QSqlQuery query(database());
    query.prepare(QStringLiteral("UPDATE blogtable SET title = ?, link = ?, category = ?, blogtext = ?, "
                                 "shortblogtext = ?, author = ?, linkdes = ?, guid = ? "
                                 "WHERE entrykey = (SELECT entrykey FROM blogtable WHERE %1 = ? "
                                 "ORDER BY entrykey LIMIT 1)")
                      .arg(where));
    for (const QVariant &bound :
         {text(fields.title), text(fields.link), text(fields.category), text(fields.blogtext),
          text(fields.shortblogtext), text(fields.author), text(fields.linkdes), QVariant(new_entry_guid()), value})
        query.addBindValue(bound);
    if (!exec(query))
        return Result::Failed;
    return query.numRowsAffected() > 0 ? Result::Done : Result::NoSuchEntry;
}

TBlogDatabase::Result TBlogDatabase::update_entry(int id, const TBlogEntry &fields)
{
    return updateWhere(QStringLiteral("id"), id, fields);
}

TBlogDatabase::Result TBlogDatabase::update_entry_by_key(qint64 key, const TBlogEntry &fields)
{
    return updateWhere(QStringLiteral("entrykey"), key, fields);
}

TBlogDatabase::Result TBlogDatabase::redate_entry(int id, const QDate &date)
{
    if (!ensureConnected())
        return Result::Failed;
    if (!date.isValid()) {
        fail(tr("The date is not valid."));
        return Result::Failed;
    }
    QSqlQuery query(database());
    query.prepare(QStringLiteral("UPDATE blogtable SET date = ?, month = ?, Year = ?, datekey = ? "
                                 "WHERE entrykey = (SELECT entrykey FROM blogtable WHERE id = ? "
                                 "ORDER BY entrykey LIMIT 1)"));
    for (const QVariant &value :
         {QVariant(BlogDates::dateText(date)), QVariant(BlogDates::monthName(date.month())),
          QVariant(QString::number(date.year())), QVariant(BlogDates::sortKey(date)), QVariant(id)})
        query.addBindValue(value);
    if (!exec(query))
        return Result::Failed;
    return query.numRowsAffected() > 0 ? Result::Done : Result::NoSuchEntry;
}

TBlogDatabase::Result TBlogDatabase::delete_entry(int id)
{
    if (!ensureConnected())
        return Result::Failed;
    QSqlQuery query(database());
    query.prepare(QStringLiteral("DELETE FROM blogtable WHERE entrykey = "
                                 "(SELECT entrykey FROM blogtable WHERE id = ? ORDER BY entrykey LIMIT 1)"));
    query.addBindValue(id);
    if (!exec(query))
        return Result::Failed;
    return query.numRowsAffected() > 0 ? Result::Done : Result::NoSuchEntry;
}

TBlogDatabase::Result TBlogDatabase::archive_entry(int id)
{
    return moveEntry(Table::Active, id);
}

TBlogDatabase::Result TBlogDatabase::restore_entry(int id)
{
    return moveEntry(Table::Archived, id);
}

TBlogDatabase::Result TBlogDatabase::moveEntry(Table from, int id)
{
    if (!ensureConnected() || !begin())
        return Result::Failed;
    const Table to = from == Table::Active ? Table::Archived : Table::Active;
    QSqlQuery source(database());
    source.prepare(
        QStringLiteral("SELECT entrykey, id FROM %1 WHERE id = ? ORDER BY entrykey LIMIT 1").arg(tableName(from)));
    source.addBindValue(id);
    if (!exec(source)) {
        rollback();
        return Result::Failed;
    }
    if (!source.next()) {
        source.finish();
        rollback();
        return Result::NoSuchEntry;
    }
    const qint64 key = source.value(0).toLongLong();
    source.finish();

    int newId = id; // an archived copy keeps its id until the next renumbering
    if (to == Table::Active) {
        QSqlQuery count(database());
        count.prepare(QStringLiteral("SELECT count(*) FROM blogtable"));
        if (!exec(count) || !count.next()) {
            rollback();
            return Result::Failed;
        }
        newId = count.value(0).toInt() + 1;
    }

    // The copy is stored before the original is deleted, both in one transaction.
    QSqlQuery copy(database());
    copy.prepare(QStringLiteral("INSERT INTO %1 (id, date, time, author, title, category, link, linkdes, blogtext, "
                                "shortblogtext, month, Year, datekey, modifiedat, archived, guid) "
                                "SELECT ?, date, time, author, title, category, link, linkdes, blogtext, "
                                "shortblogtext, month, Year, datekey, ?, ?, ? FROM %2 WHERE entrykey = ?")
                     .arg(tableName(to), tableName(from)));
    for (const QVariant &value : {QVariant(newId), QVariant(nowStamp()), QVariant(to == Table::Archived ? 1 : 0),
                                  QVariant(new_entry_guid()), QVariant(key)})
        copy.addBindValue(value);
    QSqlQuery remove(database());
    remove.prepare(QStringLiteral("DELETE FROM %1 WHERE entrykey = ?").arg(tableName(from)));
    remove.addBindValue(key);
    if (!exec(copy) || !exec(remove)) {
        rollback();
        return Result::Failed;
    }
    copy.finish();
    remove.finish();
    return commit() ? Result::Done : Result::Failed;
}

bool TBlogDatabase::renumber_entries(const std::function<void(const QString &)> &progress)
{
    if (!ensureConnected())
        return false;
    for (const Table table : {Table::Active, Table::Archived}) {
        QList<qint64> keys;
        {
            QSqlQuery query(database());
            query.setForwardOnly(true);
            query.prepare(QStringLiteral("SELECT entrykey FROM %1 ORDER BY entrykey").arg(tableName(table)));
            if (!exec(query))
                return false;
            while (query.next())
                keys.append(query.value(0).toLongLong());
        }
        if (keys.isEmpty())
            continue;
        const QString stamp = nowStamp();
        // One transaction per table: a failure leaves the table's ids as they were.
        if (!begin())
            return false;
        QSqlQuery update(database());
        update.prepare(QStringLiteral("UPDATE %1 SET id = ?, modifiedat = ? WHERE entrykey = ?").arg(tableName(table)));
        for (int k = 1; k <= keys.size(); ++k) {
            if (progress)
                progress(QStringLiteral("Scanning record #%1").arg(k));
            update.bindValue(0, k);
            update.bindValue(1, stamp);
            update.bindValue(2, keys.at(k - 1));
            if (!exec(update)) {
                rollback();
                return false;
            }
        }
        update.finish();
        if (!commit())
            return false;
    }
    return true;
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

std::optional<TBlogInformation> TBlogDatabase::read_blog_information()
{
    if (!ensureConnected())
        return std::nullopt;
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT id, blogname, blogowner, blogemail, modified FROM bloginformation "
                                 "ORDER BY rowid LIMIT 1"));
    if (!exec(query) || !query.next())
        return std::nullopt;
    TBlogInformation information;
    information.id = query.value(0).toInt();
    information.blogname = query.value(1).toString();
    information.blogowner = query.value(2).toString();
    information.blogemail = query.value(3).toString();
    information.modified = query.value(4).toString();
    return information;
}

TBlogDatabase::Result TBlogDatabase::write_blog_information(int id, const QString &name, const QString &owner,
                                                            const QString &email)
{
    if (!ensureConnected())
        return Result::Failed;
    QSqlQuery query(database());
    query.prepare(QStringLiteral("UPDATE bloginformation SET blogname = ?, blogowner = ?, blogemail = ?, "
                                 "modified = ? WHERE id = ?"));
    for (const QVariant &value : {text(name), text(owner), text(email), QVariant(nowStamp()), QVariant(id)})
        query.addBindValue(value);
    if (!exec(query))
        return Result::Failed;
    return query.numRowsAffected() > 0 ? Result::Done : Result::NoSuchEntry;
}

std::optional<int> TBlogDatabase::add_blog_information(const QString &name, const QString &owner, const QString &email)
{
    if (!ensureConnected())
        return std::nullopt;
    QSqlQuery query(database());
    query.prepare(QStringLiteral("INSERT INTO bloginformation (blogname, blogowner, blogemail, modified) "
                                 "VALUES (?, ?, ?, ?)"));
    for (const QVariant &value : {text(name), text(owner), text(email), QVariant(nowStamp())})
        query.addBindValue(value);
    if (!exec(query))
        return std::nullopt;
    return query.lastInsertId().toInt();
}
