#pragma once

#include "core/blog/TBlogEntry.h"
#include "core/blog/TBlogInformation.h"

#include <QCoreApplication>
#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QSqlDatabase;
class QSqlError;
class SqliteRowReader;
class QSqlQuery;

// The blog database (blog/blogdata.mdb): active entries, archived entries and the blog's own
// description, in an SQLite file. Each window holds its own TBlogDatabase; every instance opens
// its own connection, so several may be connected to the same file at once.
//
// Failures return false, nullopt or Result::Failed and leave a message in lastError(); each
// operation clears the previous message first.
class TBlogDatabase
{
    Q_DECLARE_TR_FUNCTIONS(TBlogDatabase)

public:
    enum class Table { Active, Archived }; // `blogtable`, `archived`
    enum class Order { IdDescending, DateDescending };
    enum class Result { Done, NoSuchEntry, Failed };

    // The schema version this program writes (PRAGMA user_version).
    static constexpr int kSchemaVersion = 1;
    // How long an operation waits by default for another connection's lock before it fails.
    static constexpr int kBusyTimeoutMs = 5000;

    TBlogDatabase();
    ~TBlogDatabase();
    TBlogDatabase(const TBlogDatabase &) = delete;
    TBlogDatabase &operator=(const TBlogDatabase &) = delete;

    // The shipped database: application folder + blog/blogdata.mdb.
    static QString defaultPath();
    static QString tableName(Table table);

    // Opens the file (which must exist: it is never created here) and checks its schema. A
    // writable file made before the current indexes gets them; its data stays as it is.
    bool connect(const QString &path);
    void disconnect();
    // Takes effect at the next connect().
    void setBusyTimeout(int milliseconds) { m_busyTimeoutMs = milliseconds; }
    bool isConnected() const { return !m_connectionName.isEmpty(); }
    QString path() const { return m_path; }
    QString lastError() const { return m_lastError; }

    // All records, newest id or newest date first.
    std::optional<QList<TBlogEntry>> read_entries_sorted(Table table, Order order);
    // The listed columns of every record in natural order, one row at a time (nothing is kept,
    // so a long list costs no memory); false on failure.
    bool read_list_rows(Table table, const std::function<void(const TBlogListRow &row)> &take);
    // The same rows with their texts as UTF-8, the bytes that TBlogListRow's texts' toUtf8() gives.
    bool read_list_rows_utf8(Table table, const std::function<void(const TBlogListRowUtf8 &row)> &take);
    // The listed columns of one record; nullopt when there is none (lastError() says if it failed).
    std::optional<TBlogListRow> read_list_row(Table table, qint64 key);
    // Marks taken on one connection are equal when no other connection (another window, the
    // command line) has changed the file in between; marks of different connections never are.
    // Empty on failure.
    QString outside_change_mark();
    // The first record with the id; nullopt when there is none (lastError() says if it failed).
    std::optional<TBlogEntry> find_entry(Table table, int id);
    std::optional<TBlogEntry> find_entry_by_key(Table table, qint64 key);

    // Adds an active entry with the caller's author, title, category, link, linkdes, blogtext,
    // shortblogtext and guid; dates, month, Year and id are set here. Returns the new id (and
    // the new record's key in `key`).
    std::optional<int> append_entry(const TBlogEntry &fields, qint64 *key = nullptr);
    // Rewrites title, link, category, blogtext, shortblogtext, author and linkdes of the active
    // entry with the key. Its guid (its page's name) stays; a record without one gets one.
    Result update_entry_by_key(qint64 key, const TBlogEntry &fields);
    Result redate_entry(int id, const QDate &date);
    Result delete_entry(int id);
    Result archive_entry(int id);
    Result restore_entry(int id);
    // A batch: one transaction around many changes, so that they share one sync to the disk.
    // Inside it, each change that takes a transaction of its own (append_entry, archive_entry,
    // ...) takes a savepoint instead: it still happens whole or not at all, but becomes
    // durable, or is lost, with the batch. Keep batches short: other connections wait for the
    // file meanwhile.
    bool begin_batch();
    bool commit_batch();
    void rollback_batch();
    bool in_batch() const { return m_inBatch; }
    // Gives the records of each table the ids 1..N in natural order; `progress` hears
    // "Scanning record #k" before each record.
    bool renumber_entries(const std::function<void(const QString &)> &progress = {});
    // Compacts the file in place (VACUUM) and checks it (PRAGMA integrity_check). Works on
    // the file last connected, whether or not this instance is connected now.
    bool compact_db();

    // The first record in natural order; nullopt when the table is empty or on failure.
    std::optional<TBlogInformation> read_blog_information();
    Result write_blog_information(int id, const QString &name, const QString &owner, const QString &email);
    // For a table without a record: adds one and returns its id.
    std::optional<int> add_blog_information(const QString &name, const QString &owner, const QString &email);

    // 32 lower-case hexadecimal digits of a new UUID; empty if none could be made.
    static QString new_entry_guid();

private:
    // How much of the file reads may map.
    static constexpr qint64 kMappedBytes = qint64(256) << 20;

    QSqlDatabase database() const;
    // The columns of a record, in the order entryFromQuery takes them.
    const QString &columns() const;
    bool ensureConnected();
    bool fail(const QString &message);
    bool failQuery(const QSqlQuery &query);
    bool failSql(const QSqlError &error);
    bool exec(QSqlQuery &query);
    bool checkSchema();
    void addMissingIndexes();
    bool readListRows(Table table, const std::function<void(const SqliteRowReader &reader)> &take);
    std::optional<QList<TBlogEntry>> readList(const QString &sql, const QVariantList &values = {});
    std::optional<TBlogEntry> findOne(Table table, const QString &where, const QVariant &value);
    Result updateWhere(const QString &where, const QVariant &value, const TBlogEntry &fields);
    Result moveEntry(Table from, int id);
    bool begin();
    bool commit();
    void rollback();

    QString m_connectionName;
    QString m_path;
    QString m_lastError;
    int m_busyTimeoutMs = kBusyTimeoutMs;
    bool m_storesUtf8 = false;
    bool m_inBatch = false;
};
