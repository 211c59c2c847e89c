/*
 * Changes entries and the blog's description with prepared SQL on this instance's own connection.
 * Each operation makes sure of the connection, binds its values in the order of the question marks
 * and turns a failed step into nullopt, false or Result::Failed. Adding, moving and renumbering
 * take several statements, so they run between begin() and commit() and roll back on failure; the
 * other changes are one statement each. Entries are addressed by id or by entrykey: ids can
 * repeat, so a match by id settles on the record with the lowest entrykey.
 */
#include "core/blog/TBlogDatabase.h"

#include "core/blog/BlogDates.h"
#include "core/common/Clock.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

// Changing entries and the blog's description.

namespace {

// A text value for a NOT NULL column: a null QString would bind as SQL NULL.
QVariant text(const QString &value)
{
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

// Fills modifiedat and modified. It reads the same replaceable clock that append_entry() dates new
// entries with.
QString nowStamp()
{
    return BlogDates::stampText(Clock::current().now());
}

} // namespace

// Count and insert share one transaction. SQLite refuses the write if another connection has
// committed since the count was read, so the id still fits the table when the insert succeeds.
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
    // The number of records plus one, not the highest id plus one: five records give 6. If ids 1
    // to 5 lose id 2, the next entry gets 5 as well, and the two share it until renumber_entries()
    // runs.
    const int id = count.value(0).toInt() + 1;
    count.finish();

    // One reading of the clock serves date, time, month, Year and datekey, so an entry added
    // around midnight cannot mix two days.
    const QDateTime now = Clock::current().now();
    QSqlQuery insert(database());
    insert.prepare(QStringLiteral("INSERT INTO blogtable (id, date, time, author, title, category, link, linkdes, "
                                  "blogtext, shortblogtext, archived, guid, month, Year, datekey) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)"));
    // Fourteen values for fifteen columns, because archived is the literal 0 in the SQL. A new
    // column needs its value at the same place in this list.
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
    // Has to come before finish(): Qt's SQLite driver gives the last insert id only while the
    // query is active.
    const qint64 newKey = insert.lastInsertId().toLongLong();
    insert.finish();
    if (!commit())
        return std::nullopt;
    // Set only after the commit, so on failure the caller's variable keeps its old value.
    if (key)
        *key = newKey;
    return id;
}

// `where` is pasted into the SQL as a column name, so it must be a name fixed in the code; `value`
// is bound. The inner SELECT narrows the match to one entrykey, so at most one record changes.
TBlogDatabase::Result TBlogDatabase::updateWhere(const QString &where, const QVariant &value, const TBlogEntry &fields)
{
    if (!ensureConnected())
        return Result::Failed;
    QSqlQuery query(database());
    query.prepare(QStringLiteral("UPDATE blogtable SET title = ?, link = ?, category = ?, blogtext = ?, "
                                 "shortblogtext = ?, author = ?, linkdes = ?, "
                                 // The guid names the entry's page and its feed item: it stays
                                 // for the entry's life; only a record without one gets one.
                                 "guid = CASE WHEN guid = '' THEN ? ELSE guid END "
                                 "WHERE entrykey = (SELECT entrykey FROM blogtable WHERE %1 = ? "
                                 "ORDER BY entrykey LIMIT 1)")
                      .arg(where));
    // A new guid is made on each call, but the CASE uses it only when the stored one is empty.
    // `value` goes last because its question mark is in the closing WHERE.
    for (const QVariant &bound :
         {text(fields.title), text(fields.link), text(fields.category), text(fields.blogtext),
          text(fields.shortblogtext), text(fields.author), text(fields.linkdes), QVariant(new_entry_guid()), value})
        query.addBindValue(bound);
    if (!exec(query))
        return Result::Failed;
    // SQLite counts matched rows, even when the new values equal the old ones, so saving an
    // unchanged entry is still Done.
    return query.numRowsAffected() > 0 ? Result::Done : Result::NoSuchEntry;
}

TBlogDatabase::Result TBlogDatabase::update_entry_by_key(qint64 key, const TBlogEntry &fields)
{
    return updateWhere(QStringLiteral("entrykey"), key, fields);
}

// date, month, Year and datekey all derive from the same day and must change together; time and
// modifiedat stay as they are.
TBlogDatabase::Result TBlogDatabase::redate_entry(int id, const QDate &date)
{
    if (!ensureConnected())
        return Result::Failed;
    // An invalid QDate reports month 0 and year 0, so it is turned away before any column text is
    // made from it.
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

// The other entries keep their ids, so a gap stays until renumber_entries() closes it.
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

// Copies the record into the other table and deletes the original. entrykey is not among the
// copied columns, so the copy gets a new key, and a key held from before the move no longer leads
// to this entry.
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
        // The same rule as in append_entry(): with seven active entries, the restored one gets id
        // 8.
        newId = count.value(0).toInt() + 1;
    }

    // The copy is stored before the original is deleted, both in one transaction.
    QSqlQuery copy(database());
    copy.prepare(QStringLiteral("INSERT INTO %1 (id, date, time, author, title, category, link, linkdes, blogtext, "
                                "shortblogtext, month, Year, datekey, modifiedat, archived, guid) "
                                "SELECT ?, date, time, author, title, category, link, linkdes, blogtext, "
                                "shortblogtext, month, Year, datekey, ?, ?, "
                                "CASE WHEN guid = '' THEN ? ELSE guid END FROM %2 WHERE entrykey = ?")
                     .arg(tableName(to), tableName(from)));
    // The order is id, modifiedat, archived, spare guid, source key. The date columns are copied
    // unchanged, so a moved entry keeps its place by date.
    for (const QVariant &value : {QVariant(newId), QVariant(nowStamp()), QVariant(to == Table::Archived ? 1 : 0),
                                  QVariant(new_entry_guid()), QVariant(key)})
        copy.addBindValue(value);
    QSqlQuery remove(database());
    remove.prepare(QStringLiteral("DELETE FROM %1 WHERE entrykey = ?").arg(tableName(from)));
    remove.addBindValue(key);
    // If the copy fails, || skips the delete.
    if (!exec(copy) || !exec(remove)) {
        rollback();
        return Result::Failed;
    }
    copy.finish();
    remove.finish();
    return commit() ? Result::Done : Result::Failed;
}

// Outside a batch the active table is committed before the archived one is begun, so a failure in
// the second leaves the first renumbered.
bool TBlogDatabase::renumber_entries(const std::function<void(const QString &)> &progress)
{
    if (!ensureConnected())
        return false;
    for (const Table table : {Table::Active, Table::Archived}) {
        QList<qint64> keys;
        {
            // The inner block ends this query before the transaction and the updates on the same
            // table begin.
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
        // k is the new id, while the list counts from 0: keys 3, 8 and 9 get the ids 1, 2 and 3.
        for (int k = 1; k <= keys.size(); ++k) {
            // Called while the transaction is open, so a slow callback can keep other connections
            // waiting.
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

// The id is not in the column list: the database assigns it, and the insert's row id is returned
// as that id.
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
