/*
 * Turns stored rows into entries, list rows and the blog's description, along two paths. Full
 * records go through QSqlQuery and readList, which collects them in memory; the shorter list rows
 * go through SqliteRowReader, which hands them on one at a time. Both paths pick values by
 * position, so a column list and the function that unpacks it must change together. The public
 * reads pass through ensureConnected first, which also clears the last message, so an empty result
 * with an empty lastError() means nothing was found.
 */
#include "core/blog/TBlogDatabase.h"

#include "core/blog/SqliteRowReader.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

// Reading entries and the blog's description.

namespace {

// What the entry lists show, in the order listRowFromReader takes them.
const QString kListColumns = QStringLiteral("entrykey, id, date, time, author, title, archived");

// columns() selects the long texts as blobs when the file stores UTF-8, and those arrive here as
// byte arrays to decode. Texts of a UTF-16 file, and NULL, which a cast leaves NULL, take the
// toString() branch.
QString longText(const QVariant &value)
{
    return value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray()) : value.toString();
}

// The query must already stand on a row. The positions are those of both column lists in
// columns(), which differ only in how 9 and 10 are delivered.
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

// Positions follow kListColumns, not the full record: archived is 6 here but 11 in entryFromQuery.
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

} // namespace

// Values bind to the question marks of the SQL in list order. No matching row gives an empty list,
// while a query that fails to run gives nullopt.
std::optional<QList<TBlogEntry>> TBlogDatabase::readList(const QString &sql, const QVariantList &values)
{
    if (!ensureConnected())
        return std::nullopt;
    QSqlQuery query(database());
    // Each row is copied out as it passes, so the driver need not cache rows for going back; this
    // has to be set before the query runs.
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

bool TBlogDatabase::read_list_rows(Table table, const std::function<void(const TBlogListRow &)> &take)
{
    return readListRows(table, [&take](const SqliteRowReader &reader) { take(listRowFromReader(reader)); });
}

bool TBlogDatabase::read_list_rows_utf8(Table table, const std::function<void(const TBlogListRowUtf8 &)> &take)
{
    // One buffer for each text column, since textUtf8 may return a view into the buffer it was
    // given; a shared one would let the title overwrite the author.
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
        // The views in the row last only for this call: the next step or a refilled buffer
        // invalidates them, so a receiver that keeps a text must copy it.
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
    // Restores the limit set by connect(), 256 << 20 = 268435456 bytes, after a failed read too.
    // The block above has ended, so the reader's statement is already finalized.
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
    // SQLite counts parameters from 1. If preparing the statement failed, bind returns false and
    // the error is reported below.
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
    // The connection name is new at each connect(), so reconnecting changes the mark as well, even
    // if the file did not change. A mark looks like "tallowmere-blog-3:7".
    return m_connectionName + QLatin1Char(':') + query.value(0).toString();
}

std::optional<QList<TBlogEntry>> TBlogDatabase::read_entries_sorted(Table table, Order order)
{
    // The key settles ties, so the order is fixed: of two records with id 7 and keys 12 and 30,
    // the one with key 30 comes first. Dates sort by datekey, not by the date text that is shown.
    const QString orderBy = order == Order::IdDescending ? QStringLiteral("id DESC, entrykey DESC")
                                                         : QStringLiteral("datekey DESC, entrykey DESC");
    return readList(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(columns(), tableName(table), orderBy));
}

// `where` is a column name placed directly in the SQL, so it must be a fixed name from the code;
// only `value` is bound. With duplicates the lowest key wins: id 5 under keys 10 and 40 gives the
// record with key 10.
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

std::optional<TBlogInformation> TBlogDatabase::read_blog_information()
{
    if (!ensureConnected())
        return std::nullopt;
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT id, blogname, blogowner, blogemail, modified FROM bloginformation "
                                 "ORDER BY rowid LIMIT 1"));
    // Only a failing exec sets a message here; an empty table leaves lastError() empty.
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
