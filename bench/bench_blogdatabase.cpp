// Times the blog database operations the blog tool runs most (append, reading the lists, the
// renumbering after every move) on a blog of many entries, each next to its floor: the same
// statements run directly through QtSql on a copy of the same file, in the same run.
//
// Usage: bench_blogdatabase [path of the shipped blogdata.mdb]
// (default: the build's application folder, ../bin/blog/blogdata.mdb beside this program).

#include "core/blog/TBlogDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kEntries = 2000;
// These come on top of the filled rows, so the reading and renumbering steps work on a larger
// table than the fill made.
constexpr int kAppends = 200;

// The body is 1,500 letters plus its tags and line end, 1,509 characters in all. A guid is
// requested on each call, so the two sides of a comparison share their texts but not their guids.
TBlogEntry sampleEntry(int n)
{
    TBlogEntry entry;
    entry.title = QStringLiteral("Entry number %1").arg(n);
    entry.author = QStringLiteral("A. Writer");
    entry.category = QStringLiteral("News");
    entry.link = QStringLiteral("https://example.org/%1").arg(n);
    entry.linkdes = QStringLiteral("Link %1").arg(n);
    entry.blogtext = QStringLiteral("<p>%1</p>\r\n").arg(QString(1500, QLatin1Char('x')));
    entry.shortblogtext = QString(200, QLatin1Char('x'));
    entry.guid = TBlogDatabase::new_entry_guid();
    return entry;
}

// Runs the work once, which suits operations that change the file and would meet a different state
// the second time.
template <typename F> double timeMs(F &&work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The best of five runs, for operations that do not change the file.
template <typename F> double bestOfFiveMs(F &&work)
{
    // This first run counts too, so the loop adds four. Taking the minimum drops runs slowed by
    // other load on the machine.
    double best = timeMs(work);
    for (int i = 1; i < 5; ++i)
        best = std::min(best, timeMs(work));
    return best;
}

// The ratio is measured time over floor time: 30 ms against 20 ms prints 1.50x.
void report(const char *what, double ms, double floorMs)
{
    std::printf("%-40s %9.2f ms   floor %9.2f ms   ratio %5.2fx\n", what, ms, floorMs, ms / floorMs);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString shipped = argc > 1
                                ? QString::fromLocal8Bit(argv[1])
                                : QDir(app.applicationDirPath()).filePath(QStringLiteral("../bin/blog/blogdata.mdb"));
    QTemporaryDir dir;
    const QString apiPath = dir.filePath(QStringLiteral("api.mdb"));
    const QString floorPath = dir.filePath(QStringLiteral("floor.mdb"));
    if (!QFile::copy(shipped, apiPath) || !QFile::copy(shipped, floorPath)) {
        std::fprintf(stderr, "Cannot copy %s\n", qPrintable(shipped));
        return 1;
    }
    // Both copies inherit the shipped file's permissions and must be writable for the fill and the
    // updates.
    QFile::setPermissions(apiPath, QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(floorPath, QFile::ReadOwner | QFile::WriteOwner);

    TBlogDatabase database;
    if (!database.connect(apiPath)) {
        std::fprintf(stderr, "%s\n", qPrintable(database.lastError()));
        return 1;
    }
    {
        // The floor has its own named connection, and the block ends its lifetime and that of its
        // queries before the name is removed below.
        QSqlDatabase floor = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor"));
        floor.setDatabaseName(floorPath);
        floor.open();
        QSqlQuery query(floor);

        // Fill both files alike in one transaction each (not timed).
        QSqlQuery fill(floor);
        // Without an explicit transaction SQLite would commit, and sync, after each of the 2,000
        // inserts.
        fill.exec(QStringLiteral("BEGIN"));
        // All filled rows get the same datekey, so a sort by date finds them tied on that column.
        fill.prepare(QStringLiteral("INSERT INTO blogtable (id, title, blogtext, shortblogtext, guid, datekey) "
                                    "VALUES (?, ?, ?, ?, ?, '2003-12-14')"));
        for (int i = 1; i <= kEntries; ++i) {
            const TBlogEntry entry = sampleEntry(i);
            // Values are bound by position, and each exec starts the count again at the first
            // placeholder, so the order here must match the column list.
            fill.addBindValue(i);
            fill.addBindValue(entry.title);
            fill.addBindValue(entry.blogtext);
            fill.addBindValue(entry.shortblogtext);
            fill.addBindValue(entry.guid);
            fill.exec();
        }
        fill.exec(QStringLiteral("COMMIT"));
        fill.finish();
        // The filled floor file replaces the API copy, so both sides start from identical content.
        // The floor is closed before the copy is taken, and the API side connects again afterwards
        // because its earlier connection belongs to the removed file.
        QFile::remove(apiPath);
        floor.close();
        QFile::copy(floorPath, apiPath);
        floor.open();
        database.connect(apiPath);
        std::printf("blog: %d entries, %d appended one by one\n", kEntries, kAppends);

        // Building the sample entry is inside both timings, so each side carries that cost.
        const double appendMs = timeMs([&] {
            for (int i = 0; i < kAppends; ++i)
                database.append_entry(sampleEntry(i));
        });
        const double appendFloorMs = timeMs([&] {
            for (int i = 0; i < kAppends; ++i) {
                const TBlogEntry entry = sampleEntry(i);
                // IMMEDIATE takes the write lock before the count is read, so no other writer can
                // change the count before the insert. A table of 2,000 rows gives the new entry id
                // 2001.
                query.exec(QStringLiteral("BEGIN IMMEDIATE"));
                query.exec(QStringLiteral("SELECT count(*) FROM blogtable"));
                query.next();
                const int id = query.value(0).toInt() + 1;
                // The same query object also runs BEGIN, SELECT and COMMIT, so the INSERT has to
                // be prepared again for each row.
                query.prepare(QStringLiteral("INSERT INTO blogtable (id, title, blogtext, shortblogtext, guid) "
                                             "VALUES (?, ?, ?, ?, ?)"));
                for (const QVariant &value : {QVariant(id), QVariant(entry.title), QVariant(entry.blogtext),
                                              QVariant(entry.shortblogtext), QVariant(entry.guid)})
                    query.addBindValue(value);
                query.exec();
                query.exec(QStringLiteral("COMMIT"));
            }
        });
        report("append_entry (own transaction each)", appendMs, appendFloorMs);

        const double readMs = bestOfFiveMs(
            [&] { database.read_entries_sorted(TBlogDatabase::Table::Active, TBlogDatabase::Order::IdDescending); });
        const double readFloorMs = bestOfFiveMs([&] {
            QSqlQuery read(floor);
            // Forward-only reading lets QtSql drop rows already passed instead of caching them.
            read.setForwardOnly(true);
            read.exec(QStringLiteral("SELECT * FROM blogtable ORDER BY id DESC, entrykey DESC"));
            // Turning all 16 columns into strings makes the floor pay for fetching the values, not
            // just for stepping through rows: 2,200 rows give 35,200 strings.
            QStringList texts;
            while (read.next())
                for (int column = 0; column < 16; ++column)
                    texts << read.value(column).toString();
        });
        report("read_entries (the active list)", readMs, readFloorMs);

        const double sortedMs = timeMs(
            [&] { database.read_entries_sorted(TBlogDatabase::Table::Active, TBlogDatabase::Order::DateDescending); });
        // The floor here is the id-ordered read from above, so the ratio also contains the
        // difference between the two orders, and it sets a single run against a best of five.
        report("read_entries_sorted by date", sortedMs, readFloorMs);

        const double renumberMs = timeMs([&] { database.renumber_entries(); });
        const double renumberFloorMs = timeMs([&] {
            // The keys are collected before any row is updated, so the SELECT is already exhausted
            // when the writes begin. Ids then follow key order without gaps: keys 3, 7 and 9 get
            // ids 1, 2 and 3.
            QList<qint64> keys;
            query.exec(QStringLiteral("SELECT entrykey FROM blogtable ORDER BY entrykey"));
            while (query.next())
                keys << query.value(0).toLongLong();
            query.exec(QStringLiteral("BEGIN IMMEDIATE"));
            QSqlQuery update(floor);
            update.prepare(QStringLiteral("UPDATE blogtable SET id = ?, modifiedat = 'x' WHERE entrykey = ?"));
            for (int k = 0; k < keys.size(); ++k) {
                update.bindValue(0, k + 1);
                update.bindValue(1, keys.at(k));
                update.exec();
            }
            query.exec(QStringLiteral("COMMIT"));
        });
        report("renumber_entries", renumberMs, renumberFloorMs);

        const double compactMs = timeMs([&] { database.compact_db(); });
        // VACUUM cannot run inside a transaction, so it has to follow the COMMIT above. The floor
        // does no integrity check, so the cost of one shows in the ratio.
        const double compactFloorMs = timeMs([&] { query.exec(QStringLiteral("VACUUM")); });
        report("compact_db (VACUUM + integrity_check)", compactMs, compactFloorMs);
        query.finish();
        floor.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("floor"));
    return 0;
}
