/*
 * Exercises TBlogDatabase on a real SQLite file, from ids, dates and archiving to batches, locks,
 * indexes and text encodings, and then the small date, text and category helpers around it. Before
 * each test init() sets locale and clock, makes a new folder and connects m_db; cleanup() undoes
 * this in turn and checks that no Qt database connection is left. Tests mostly add entries with
 * addEntries(), change them through m_db, and look at the result through m_db, a second
 * TBlogDatabase or plain SQL. Raw connections live in a block of their own, because their name may
 * be removed only after the objects using it are gone.
 */
#include "BlogTestFolder.h"
#include "TestFiles.h"
#include "core/blog/BlogCategories.h"
#include "core/blog/BlogDates.h"
#include "core/blog/BlogText.h"
#include "core/blog/EntryDrafting.h"
#include "core/blog/TBlogDatabase.h"
#include "core/common/Clock.h"
#include "core/common/LineEnds.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using Table = TBlogDatabase::Table;
using Result = TBlogDatabase::Result;

namespace {

// Most texts are built from the title, so a value that lands in the wrong column shows up in a
// comparison. Id, key, date and time stay unset, as append_entry() decides them. The guid is new
// on each call, so two entries with the same title still differ.
TBlogEntry entryTitled(const QString &title)
{
    TBlogEntry entry;
    entry.title = title;
    entry.author = QStringLiteral("Ann");
    entry.category = QStringLiteral("News");
    entry.link = QStringLiteral("http://example.com/") + title;
    entry.linkdes = QStringLiteral("about ") + title;
    entry.blogtext = QStringLiteral("<p>") + title + QStringLiteral("</p>\r\n");
    entry.shortblogtext = title;
    entry.guid = TBlogDatabase::new_entry_guid();
    return entry;
}

// Keeps the order of reading and any repeated ids, so a test can see gaps such as 1, 3, 4 and
// doubles such as 1, 2, 2.
QList<int> idsOf(TBlogDatabase &database, Table table)
{
    QList<int> ids;
    const QList<TBlogEntry> entries = BlogTestFolder::entries(database, table).value();
    for (const TBlogEntry &entry : entries)
        ids << entry.id;
    return ids;
}

// Comparing the result checks which entries there are and their order in one step.
QStringList titlesOf(const QList<TBlogEntry> &entries)
{
    QStringList titles;
    for (const TBlogEntry &entry : entries)
        titles << entry.title;
    return titles;
}

// The names of the indexes in the database file, read through a connection of its own.
QStringList indexNames(const QString &path)
{
    QStringList names;
    {
        // The block makes db and query go out of scope before removeDatabase(); Qt warns and
        // leaves queries unusable when a connection is removed while still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "index-names");
        db.setDatabaseName(path);
        // A file that cannot be opened gives an empty list, the same as a file without indexes.
        if (db.open()) {
            QSqlQuery query(db);
            query.exec("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name");
            while (query.next())
                names << query.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("index-names");
    return names;
}

// Three indexes for each of the two tables, in alphabetical order because indexNames() sorts by
// name and the lists are compared element by element. A new index has to be entered at its sorted
// place.
const QStringList kIndexNames{"archived_by_date",  "archived_by_id",  "archived_list",
                              "blogtable_by_date", "blogtable_by_id", "blogtable_list"};

// 32 lower-case hex digits with no braces or dashes; the anchors rule out anything before or after
// them.
const QRegularExpression kGuidForm(QStringLiteral("^[0-9a-f]{32}$"));

} // namespace

// Qt Test runs all test functions on one object, so m_db and m_clock carry over from test to test,
// and init() and cleanup() have to bring them back to a known state.
class TestBlogDatabase : public QObject
{
    Q_OBJECT

    std::unique_ptr<BlogTestFolder> m_folder;
    // Must stay declared ahead of m_clock, which is initialised from it: members are initialised
    // in the order of their declaration.
    const QDateTime m_start{QDate(2003, 12, 14), QTime(21, 5, 9)};
    FixedClock m_clock{m_start};
    TBlogDatabase m_db;

    // In an empty table the titles get the ids 1, 2, 3 and so on, in the order given. A QVERIFY
    // that fails here leaves only this helper; the calling test is marked as failed but runs on.
    void addEntries(const QStringList &titles)
    {
        for (const QString &title : titles)
            QVERIFY(m_db.append_entry(entryTitled(title)).has_value());
    }

private Q_SLOTS:
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Some tests move the clock forward, so it is set back each time.
        m_clock.set(m_start);
        Clock::setCurrent(&m_clock);
        m_folder = std::make_unique<BlogTestFolder>();
        QVERIFY(m_folder->isValid());
        // The folder has to exist by now, since the default path leads to the database inside it.
        QVERIFY2(m_db.connect(TBlogDatabase::defaultPath()), qPrintable(m_db.lastError()));
    }
    // The connection is closed before the folder goes, because some platforms refuse to delete an
    // open file. The clock pointer is cleared so that nothing keeps the address of a member of
    // this object.
    void cleanup()
    {
        m_db.disconnect();
        m_folder.reset();
        Clock::setCurrent(nullptr);
        QLocale::setDefault(QLocale::c());
        // Fails a test that forgot to remove a raw connection, which would otherwise clash with
        // the same name in a later test.
        QVERIFY(QSqlDatabase::connectionNames().isEmpty());
    }

    void shippedDatabaseHasItsSchemaAndOneRecord()
    {
        // entryCount() gives -1 when it cannot read, so comparing with 0 also proves that the
        // table is there.
        QCOMPARE(BlogTestFolder::entryCount(m_db, Table::Active), 0);
        QCOMPARE(BlogTestFolder::entryCount(m_db, Table::Archived), 0);
        const auto information = m_db.read_blog_information();
        QVERIFY(information.has_value());
        QCOMPARE(information->id, 1);
        QVERIFY(!information->blogname.isEmpty());
        // The stamp stays empty until the information is first written.
        QVERIFY(information->modified.isEmpty());
    }

    // The new id is the number of active entries plus one: the first gets 1, the next three get 2
    // to 4, and the fifth gets 5. Date, time, month and year come from the clock, not from the
    // entry passed in, while the guid is taken over as given.
    void appendGivesCountPlusOneAndStampsToday()
    {
        TBlogEntry given = entryTitled("first");
        QCOMPARE(m_db.append_entry(given), 1);
        addEntries({"b", "c", "d"});
        QCOMPARE(m_db.append_entry(entryTitled("fifth")), 5);

        const auto stored = m_db.find_entry(Table::Active, 1);
        QVERIFY(stored.has_value());
        QCOMPARE(stored->date, "12/14/2003");
        QCOMPARE(stored->time, "9:05:09 PM");
        QCOMPARE(stored->month, "December");
        QCOMPARE(stored->Year, "2003");
        QCOMPARE(stored->archived, 0);
        // Only later changes such as archiving, restoring or renumbering fill this stamp; a new
        // entry has none.
        QCOMPARE(stored->modifiedat, QString());
        QCOMPARE(stored->guid, given.guid);
        for (const auto &[field, expected] : {std::pair{stored->title, given.title},
                                              {stored->author, given.author},
                                              {stored->category, given.category},
                                              {stored->link, given.link},
                                              {stored->linkdes, given.linkdes},
                                              {stored->blogtext, given.blogtext},
                                              {stored->shortblogtext, given.shortblogtext}})
            QCOMPARE(field, expected);
        QCOMPARE(idsOf(m_db, Table::Active), QList<int>({1, 2, 3, 4, 5}));
    }

    void emptyFieldsAreStoredAsEmptyTexts()
    {
        // An entry with no field set is accepted, so checking for a title is left to the callers.
        QCOMPARE(m_db.append_entry(TBlogEntry{}), 1);
        const auto stored = m_db.find_entry(Table::Active, 1);
        QVERIFY(stored.has_value());
        QCOMPARE(stored->blogtext, QString());
        QCOMPARE(stored->shortblogtext, QString());
    }

    // Archiving copies the record with its id, and the renumbering that follows closes the gaps.
    void archiveThenRenumber()
    {
        addEntries({"a1", "a2", "a3", "a4", "x1", "x2"});
        QCOMPARE(m_db.archive_entry(5), Result::Done);
        QCOMPARE(m_db.archive_entry(6), Result::Done);
        // Each table is numbered by itself: the archived entries 5 and 6 become 1 and 2, while the
        // active ones already run from 1 to 4.
        QVERIFY(m_db.renumber_entries());
        QCOMPARE(idsOf(m_db, Table::Active), QList<int>({1, 2, 3, 4}));
        QCOMPARE(idsOf(m_db, Table::Archived), QList<int>({1, 2}));

        const TBlogEntry before = m_db.find_entry(Table::Active, 2).value();
        // A later time tells the stamp written by archiving apart from the entry's own date and
        // time, which must not change.
        m_clock.set(QDateTime(QDate(2004, 1, 2), QTime(8, 0, 0)));
        QCOMPARE(m_db.archive_entry(2), Result::Done);
        QCOMPARE(idsOf(m_db, Table::Active), QList<int>({1, 3, 4}));
        // The entry arrives with its old id 2 although the archive already has a 2. Ids may
        // therefore repeat until the next renumbering, and only the key tells such entries apart.
        QCOMPARE(idsOf(m_db, Table::Archived), QList<int>({1, 2, 2}));
        const TBlogEntry moved = BlogTestFolder::entries(m_db, Table::Archived).value().last();
        QCOMPARE(moved.title, "a2");
        QCOMPARE(moved.archived, 1);
        QCOMPARE(moved.date, before.date);
        QCOMPARE(moved.time, before.time);
        QCOMPARE(moved.blogtext, before.blogtext);
        QCOMPARE(moved.modifiedat, "1/2/2004 8:00:00 AM");
        QCOMPARE(moved.guid, before.guid); // its page keeps its address

        QStringList progress;
        // The callback gets one text for each record, the active table first and then the archive.
        // It names the new number, not the old id: the active ids 1, 3 and 4 are reported as 1, 2
        // and 3.
        QVERIFY(m_db.renumber_entries([&](const QString &text) { progress << text; }));
        QCOMPARE(progress, QStringList({"Scanning record #1", "Scanning record #2", "Scanning record #3",
                                        "Scanning record #1", "Scanning record #2", "Scanning record #3"}));
        QCOMPARE(idsOf(m_db, Table::Active), QList<int>({1, 2, 3}));
        QCOMPARE(idsOf(m_db, Table::Archived), QList<int>({1, 2, 3}));
        // Of the two entries with id 2, the one archived earlier keeps its place: x2 stays 2 and
        // a2 becomes 3.
        QCOMPARE(titlesOf(BlogTestFolder::entries(m_db, Table::Archived).value()), QStringList({"x1", "x2", "a2"}));
        // This entry had id 1 before and after, and is stamped all the same: renumbering marks
        // also those records whose number does not change.
        QCOMPARE(m_db.find_entry(Table::Active, 1)->modifiedat, "1/2/2004 8:00:00 AM");
    }

    // The id is worked out as for a new entry: three entries are still active, so the restored one
    // gets 3 + 1 = 4. That it had 4 before plays no part. The guid stays, the archived mark goes
    // back to 0 and the change is stamped.
    void restoreAppendsWithNewId()
    {
        addEntries({"a", "b", "c", "old"});
        QCOMPARE(m_db.archive_entry(4), Result::Done);
        const TBlogEntry archived = m_db.find_entry(Table::Archived, 4).value();
        QCOMPARE(m_db.restore_entry(4), Result::Done);
        QCOMPARE(BlogTestFolder::entryCount(m_db, Table::Archived), 0);
        const TBlogEntry restored = BlogTestFolder::entries(m_db, Table::Active).value().last();
        QCOMPARE(restored.id, 4);
        QCOMPARE(restored.title, "old");
        QCOMPARE(restored.archived, 0);
        QCOMPARE(restored.guid, archived.guid);
        QVERIFY(!restored.modifiedat.isEmpty());
    }

    void unknownIdChangesNothing_data()
    {
        QTest::addColumn<int>("operation");
        QTest::newRow("update") << 0;
        QTest::newRow("redate") << 1;
        QTest::newRow("delete") << 2;
        QTest::newRow("archive") << 3;
        QTest::newRow("restore") << 4;
    }
    // The row's number picks one result out of the array, but the array is built whole, so all
    // five calls run in each row, from left to right. The checks that nothing changed thus cover
    // all of them each time.
    void unknownIdChangesNothing()
    {
        QFETCH(int, operation);
        addEntries({"a", "b"});
        const QList<TBlogEntry> before = BlogTestFolder::entries(m_db, Table::Active).value();
        // An update goes by key, the others by id. The key is taken well past the last one in use;
        // restoring 1 must fail although an active entry 1 exists, because only the archive is
        // searched.
        const Result results[] = {m_db.update_entry_by_key(before.last().key + 100, entryTitled("x")),
                                  m_db.redate_entry(7, QDate(2001, 1, 1)), m_db.delete_entry(7), m_db.archive_entry(7),
                                  m_db.restore_entry(1)};
        QCOMPARE(results[operation], Result::NoSuchEntry);
        // NoSuchEntry is an answer and not an error, so no message is set. Callers can tell it
        // from Failed, which goes with a text in lastError().
        QVERIFY(m_db.lastError().isEmpty());
        QCOMPARE(titlesOf(BlogTestFolder::entries(m_db, Table::Active).value()), titlesOf(before));
        QCOMPARE(BlogTestFolder::entries(m_db, Table::Active).value().first().guid, before.first().guid);
        QCOMPARE(BlogTestFolder::entryCount(m_db, Table::Archived), 0);
        QVERIFY(!m_db.find_entry(Table::Active, 7).has_value());
        QVERIFY(m_db.lastError().isEmpty());
    }

    // The guid names the entry's page and feed item: an edit keeps it, so links and readers
    // keep finding the entry; only a record stored without one gets one.
    void updateRewritesSevenFieldsAndKeepsTheGuid()
    {
        addEntries({"a"});
        const TBlogEntry before = m_db.find_entry(Table::Active, 1).value();
        // With the clock moved on, a date, time or change stamp written by the update would show.
        m_clock.set(QDateTime(QDate(2005, 6, 1), QTime(1, 2, 3)));
        // This entry brings a guid of its own, which the update has to ignore in favour of the
        // stored one.
        TBlogEntry changed = entryTitled("changed");
        changed.author = "Bob";
        QCOMPARE(m_db.update_entry_by_key(before.key, changed), Result::Done);
        const TBlogEntry first = m_db.find_entry(Table::Active, 1).value();
        QCOMPARE(first.title, "changed");
        QCOMPARE(first.author, "Bob");
        QCOMPARE(first.blogtext, changed.blogtext);
        QCOMPARE(first.date, before.date);
        QCOMPARE(first.time, before.time);
        QCOMPARE(first.month, before.month);
        QCOMPARE(first.modifiedat, QString());
        QCOMPARE(first.guid, before.guid);
        // Takes the guid away behind the class's back, to stand for a record stored without one.
        // The next update must draw a new guid, and the one after that must keep it.
        QVERIFY(m_folder->execSql(QStringLiteral("UPDATE blogtable SET guid = ''")));
        QCOMPARE(m_db.update_entry_by_key(first.key, changed), Result::Done);
        const QString drawn = m_db.find_entry(Table::Active, 1)->guid;
        QVERIFY(kGuidForm.match(drawn).hasMatch());
        QCOMPARE(m_db.update_entry_by_key(first.key, changed), Result::Done);
        QCOMPARE(m_db.find_entry(Table::Active, 1)->guid, drawn);
    }

    void redateSetsDateMonthAndYearAndKeepsTime()
    {
        addEntries({"a"});
        // Day and month are written without leading zeros, as in "3/3/2004"; the month's name and
        // the year are separate columns and have to follow the date.
        QCOMPARE(m_db.redate_entry(1, QDate(2004, 3, 3)), Result::Done);
        const TBlogEntry entry = m_db.find_entry(Table::Active, 1).value();
        QCOMPARE(entry.date, "3/3/2004");
        QCOMPARE(entry.month, "March");
        QCOMPARE(entry.Year, "2004");
        QCOMPARE(entry.time, "9:05:09 PM");
    }

    // "10/1/2003" sorts before "9/1/2004" as text; by date it is the other way round.
    void sortsByDateNotByText()
    {
        addEntries({"oldest", "newest", "middle"});
        QCOMPARE(m_db.redate_entry(1, QDate(2003, 10, 1)), Result::Done);
        QCOMPARE(m_db.redate_entry(2, QDate(2004, 9, 1)), Result::Done);
        QCOMPARE(m_db.redate_entry(3, QDate(2003, 12, 24)), Result::Done);
        QCOMPARE(titlesOf(m_db.read_entries_sorted(Table::Active, TBlogDatabase::Order::DateDescending).value()),
                 QStringList({"newest", "middle", "oldest"}));
        // Changing a date does not touch the id: the titles have the ids 3, 2 and 1 here, whatever
        // their dates.
        QCOMPARE(titlesOf(m_db.read_entries_sorted(Table::Active, TBlogDatabase::Order::IdDescending).value()),
                 QStringList({"middle", "newest", "oldest"}));
    }

    void blogInformationRoundTrip()
    {
        const int id = m_db.read_blog_information()->id;
        QCOMPARE(m_db.write_blog_information(id, "Name", "Owner", "o@example.com"), Result::Done);
        const auto information = m_db.read_blog_information();
        QCOMPARE(information->blogname, "Name");
        QCOMPARE(information->blogowner, "Owner");
        QCOMPARE(information->blogemail, "o@example.com");
        QCOMPARE(information->modified, "12/14/2003 9:05:09 PM");
        // The shipped table holds one record, so the next id does not exist and nothing is
        // written.
        QCOMPARE(m_db.write_blog_information(id + 1, "x", "y", "z"), Result::NoSuchEntry);

        // An empty table reads as no value and no error, which lets a caller tell it from a failed
        // read and add a record. The id handed back by the adding call must be the one that is
        // read afterwards.
        QVERIFY(m_folder->execSql("DELETE FROM bloginformation"));
        QVERIFY(!m_db.read_blog_information().has_value());
        QVERIFY(m_db.lastError().isEmpty());
        const auto added = m_db.add_blog_information("New", "", "");
        QVERIFY(added.has_value());
        QCOMPARE(m_db.read_blog_information()->id, *added);
    }

    void guidsAreLowerHexAndDistinct()
    {
        const QString first = TBlogDatabase::new_entry_guid();
        QVERIFY(kGuidForm.match(first).hasMatch());
        QVERIFY(first != TBlogDatabase::new_entry_guid());
    }

    void twoConnectionsSeeEachOther()
    {
        TBlogDatabase other;
        QVERIFY(other.connect(TBlogDatabase::defaultPath()));
        // Each connected object holds one named Qt connection of its own and gives it up in
        // disconnect(); the final check in cleanup() builds on that.
        QCOMPARE(QSqlDatabase::connectionNames().size(), 2);
        addEntries({"mine"});
        QCOMPARE(BlogTestFolder::entryCount(other, Table::Active), 1);
        // The count behind the new id is read from the file each time: the other connection gives
        // 2 because it sees the entry added here. A count kept in memory would hand out 1 again.
        QCOMPARE(other.append_entry(entryTitled("theirs")), 2);
        QCOMPARE(other.archive_entry(1), Result::Done);
        QCOMPARE(titlesOf(BlogTestFolder::entries(m_db, Table::Active).value()), QStringList({"theirs"}));
        QCOMPARE(titlesOf(BlogTestFolder::entries(m_db, Table::Archived).value()), QStringList({"mine"}));
        other.disconnect();
        QCOMPARE(QSqlDatabase::connectionNames().size(), 1);
    }

    // The lists' rows carry the same values as the whole records, in the same order.
    void listRowsMatchTheRecords()
    {
        addEntries({"a", "b", "c"});
        // A changed date and an archived entry give both tables rows and make the rows differ in
        // more than the title.
        QCOMPARE(m_db.redate_entry(3, QDate(2004, 3, 3)), Result::Done);
        QCOMPARE(m_db.archive_entry(2), Result::Done);
        for (const Table table : {Table::Active, Table::Archived}) {
            const QList<TBlogEntry> entries = BlogTestFolder::entries(m_db, table).value();
            QList<TBlogListRow> rows;
            // Rows arrive one at a time through the callback; the return value only says whether
            // the reading worked.
            QVERIFY(m_db.read_list_rows(table, [&rows](const TBlogListRow &row) { rows.append(row); }));
            QCOMPARE(rows.size(), entries.size());
            for (qsizetype i = 0; i < rows.size(); ++i) {
                const TBlogEntry &entry = entries.at(i);
                const TBlogListRow &row = rows.at(i);
                // Putting the seven fields into one list each compares them in a single step. A
                // field added to TBlogListRow has to be added on both sides to be checked.
                QCOMPARE(QVariantList({row.key, row.id, row.date, row.time, row.author, row.title, row.archived}),
                         QVariantList(
                             {entry.key, entry.id, entry.date, entry.time, entry.author, entry.title, entry.archived}));
                const auto one = m_db.read_list_row(table, entry.key);
                QVERIFY(one.has_value());
                QCOMPARE(one->title, entry.title);
            }
        }
        // An unknown key gives no value and, as with find_entry(), no error message.
        QVERIFY(!m_db.read_list_row(Table::Active, 999).has_value());
        QVERIFY(m_db.lastError().isEmpty());
    }

    // The mark moves when another connection changes the file, not for this connection's own
    // changes, and a new connection never repeats an old mark.
    void outsideChangeMarkMovesForOthersOnly()
    {
        const QString first = m_db.outside_change_mark();
        QVERIFY(!first.isEmpty());
        addEntries({"mine"});
        QCOMPARE(m_db.redate_entry(1, QDate(2004, 3, 3)), Result::Done);
        QCOMPARE(m_db.outside_change_mark(), first);
        TBlogDatabase other;
        QVERIFY(other.connect(TBlogDatabase::defaultPath()));
        QVERIFY(other.append_entry(entryTitled("theirs")).has_value());
        const QString second = m_db.outside_change_mark();
        QVERIFY(second != first);
        // Asking for the mark does not move it, so a caller may poll it and act only when it
        // differs from the last one.
        QCOMPARE(m_db.outside_change_mark(), second);
        m_db.disconnect();
        // An empty mark means that there is no connection, which is why a connected one must never
        // be empty.
        QVERIFY(m_db.outside_change_mark().isEmpty());
        QVERIFY(m_db.connect(TBlogDatabase::defaultPath()));
        QVERIFY(m_db.outside_change_mark() != second);
    }

    // Inside a batch a change that fails is undone alone; the batch reaches the file (and other
    // connections) only when committed, and a rolled back or abandoned batch leaves no trace.
    void batchGroupsChangesAndKeepsEachWhole()
    {
        addEntries({"before"});
        QVERIFY(m_db.begin_batch());
        QVERIFY(m_db.in_batch());
        // Batches do not nest: a second begin is refused and the first one goes on.
        QVERIFY(!m_db.begin_batch());
        QCOMPARE(m_db.append_entry(entryTitled("a")), 2);
        QCOMPARE(m_db.archive_entry(99), Result::NoSuchEntry); // rolls its own part back
        QCOMPARE(m_db.archive_entry(1), Result::Done);
        // Archiving entry 1 leaves one active entry, "a" with id 2, so count plus one gives 2 once
        // more. Both entries carry that id until they are renumbered.
        QCOMPARE(m_db.append_entry(entryTitled("b")), 2);
        TBlogDatabase other;
        QVERIFY(other.connect(TBlogDatabase::defaultPath()));
        // The other connection still sees the committed state, the single entry "before"; the
        // batch's own count would be 2.
        QCOMPARE(BlogTestFolder::entryCount(other, Table::Active), 1);
        QVERIFY2(m_db.commit_batch(), qPrintable(m_db.lastError()));
        QVERIFY(!m_db.in_batch());
        // Without an open batch there is nothing to commit, and the call says so by failing.
        QVERIFY(!m_db.commit_batch());
        QCOMPARE(titlesOf(BlogTestFolder::entries(other, Table::Active).value()), QStringList({"a", "b"}));
        QCOMPARE(titlesOf(BlogTestFolder::entries(other, Table::Archived).value()), QStringList({"before"}));

        QVERIFY(m_db.begin_batch());
        QVERIFY(m_db.append_entry(entryTitled("rolled back")).has_value());
        m_db.rollback_batch();
        QVERIFY(!m_db.in_batch());
        QVERIFY(m_db.begin_batch());
        QVERIFY(m_db.append_entry(entryTitled("abandoned")).has_value());
        // Disconnecting drops the open batch without committing it, and the next connection starts
        // outside any batch.
        m_db.disconnect();
        QVERIFY(m_db.connect(TBlogDatabase::defaultPath()));
        QVERIFY(!m_db.in_batch());
        QCOMPARE(titlesOf(BlogTestFolder::entries(m_db, Table::Active).value()), QStringList({"a", "b"}));
        // Without a batch, changes commit one by one again.
        addEntries({"c"});
        QCOMPARE(BlogTestFolder::entryCount(other, Table::Active), 3);
    }

    // In place: a connection that stays open keeps working on the same file afterwards.
    void compactWithAnotherConnectionOpen()
    {
        TBlogDatabase other;
        QVERIFY(other.connect(TBlogDatabase::defaultPath()));
        addEntries({"a", "b", "c"});
        QCOMPARE(m_db.delete_entry(2), Result::Done);
        QVERIFY2(m_db.compact_db(), qPrintable(m_db.lastError()));
        QVERIFY(m_db.isConnected());
        // Deleting entry 2 left a gap, and compacting does not renumber: a and c keep the ids 1
        // and 3. The count is 2, so the new entry gets 3 as well.
        QCOMPARE(other.append_entry(entryTitled("after")), 3);
        QCOMPARE(titlesOf(BlogTestFolder::entries(m_db, Table::Active).value()), QStringList({"a", "c", "after"}));
        m_db.disconnect();
        QVERIFY(m_db.compact_db()); // also while disconnected, on the file last connected
        QVERIFY(m_db.connect(TBlogDatabase::defaultPath()));
        QCOMPARE(BlogTestFolder::entryCount(m_db, Table::Active), 3);
    }

    void lockedDatabaseFailsWithClearMessage()
    {
        addEntries({"a"});
        {
            QSqlDatabase holder = QSqlDatabase::addDatabase("QSQLITE", "holder");
            holder.setDatabaseName(m_folder->databasePath());
            QVERIFY(holder.open());
            QSqlQuery lock(holder);
            // BEGIN IMMEDIATE takes the write lock at once instead of at the first change. Others
            // may still connect and read, but each attempt to write fails until the lock is
            // released.
            QVERIFY(lock.exec("BEGIN IMMEDIATE"));
            TBlogDatabase waiting;
            // Keeps the test short: each of the three writes below waits this many milliseconds
            // before it gives up.
            waiting.setBusyTimeout(100);
            QVERIFY(waiting.connect(TBlogDatabase::defaultPath()));
            QVERIFY(!waiting.append_entry(entryTitled("b")).has_value());
            QVERIFY2(waiting.lastError().contains("locked"), qPrintable(waiting.lastError()));
            // Entry 1 exists, so the result must be Failed; NoSuchEntry would tell the caller
            // something untrue.
            QCOMPARE(waiting.archive_entry(1), Result::Failed);
            QVERIFY(!waiting.compact_db());
            QVERIFY(lock.exec("ROLLBACK"));
            // Archiving is a copy followed by a delete. One active and no archived entry show that
            // neither half was left behind.
            QCOMPARE(BlogTestFolder::entryCount(waiting, Table::Active), 1);
            QCOMPARE(BlogTestFolder::entryCount(waiting, Table::Archived), 0);
            holder.close();
        }
        QSqlDatabase::removeDatabase("holder");
    }

    // A file made before the indexes gets them when it is opened, its records unchanged; one
    // that cannot be written now is read without them, and opening it does not wait for a lock.
    void olderFileGetsTheIndexesWhenItCanBeWritten_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("none") << "";
        QTest::newRow("locked by another connection") << "locked";
        QTest::newRow("write-protected") << "write-protected";
    }
    void olderFileGetsTheIndexesWhenItCanBeWritten()
    {
        QFETCH(QString, obstacle);
        const QString path = TBlogDatabase::defaultPath();
        QCOMPARE(indexNames(path), kIndexNames);
        addEntries({"a", "b", "c"});
        // The early date makes the two orders differ: by date descending a comes before b, by id
        // descending b comes before a. A wrong order without the indexes would be noticed.
        QCOMPARE(m_db.redate_entry(2, QDate(2001, 1, 1)), Result::Done);
        QCOMPARE(m_db.archive_entry(3), Result::Done);
        m_db.disconnect();
        // Brings the file to the state it had before the indexes existed. m_db is disconnected by
        // then, so its next connect() meets the file as an old one.
        for (const QString &name : kIndexNames)
            QVERIFY(m_folder->execSql("DROP INDEX " + name));
        QVERIFY(indexNames(path).isEmpty());

        QSqlDatabase::addDatabase("QSQLITE", "holder").setDatabaseName(path);
        {
            QSqlDatabase holder = QSqlDatabase::database("holder");
            // Opened before the file is write-protected and kept open until the end of the block,
            // to hold the lock in one row and to read the version in all three.
            QVERIFY(holder.open());
            QSqlQuery lock(holder);
            if (obstacle == "locked")
                QVERIFY(lock.exec("BEGIN IMMEDIATE"));
            if (obstacle == "write-protected")
                QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            // Asks the file system instead of assuming: for a user such as root the file stays
            // writable in spite of its permissions, and then the indexes are expected. A locked
            // file counts as not writable.
            const bool writable = obstacle.isEmpty() || (obstacle == "write-protected" && QFileInfo(path).isWritable());

            QElapsedTimer timer;
            timer.start();
            QVERIFY2(m_db.connect(path), qPrintable(m_db.lastError()));
            QCOMPARE_LT(timer.elapsed(), 2000); // the lock is not waited for (5 s by default)
            QCOMPARE(titlesOf(m_db.read_entries_sorted(Table::Active, TBlogDatabase::Order::DateDescending).value()),
                     QStringList({"a", "b"}));
            QCOMPARE(titlesOf(m_db.read_entries_sorted(Table::Active, TBlogDatabase::Order::IdDescending).value()),
                     QStringList({"b", "a"}));
            QCOMPARE(titlesOf(BlogTestFolder::entries(m_db, Table::Archived).value()), QStringList({"c"}));
            QCOMPARE(m_db.find_entry(Table::Active, 2)->title, "b");
            m_db.disconnect();
            if (obstacle == "locked")
                QVERIFY(lock.exec("ROLLBACK"));
            // Checked only after m_db has disconnected and the lock is gone, so the answer shows
            // what connect() did and not what it might do later.
            QCOMPARE(indexNames(path), writable ? kIndexNames : QStringList());
            QSqlQuery version(holder);
            QVERIFY(version.exec("PRAGMA user_version") && version.next());
            // The version is the same in all three rows, with or without indexes. Their absence
            // must therefore not be read as a sign of another schema.
            QCOMPARE(version.value(0).toInt(), TBlogDatabase::kSchemaVersion);
            holder.close();
        }
        QSqlDatabase::removeDatabase("holder");
        // With the obstacle gone, connecting once more has to add the indexes that could not be
        // made before.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(m_db.connect(path));
        QCOMPARE(indexNames(path), kIndexNames);
    }

    // The long texts are read as their stored bytes when the file stores UTF-8, else as texts.
    void textsReadBackInEitherEncoding_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::newRow("UTF-8") << "UTF-8";
        QTest::newRow("UTF-16le") << "UTF-16le";
    }
    void textsReadBackInEitherEncoding()
    {
        QFETCH(QString, encoding);
        // The file is about to be removed and built anew, so no connection may have it open.
        m_db.disconnect();
        QStringList schema;
        {
            QSqlDatabase shipped = QSqlDatabase::addDatabase("QSQLITE", "shipped");
            shipped.setDatabaseName(m_folder->databasePath());
            QVERIFY(shipped.open());
            QSqlQuery query(shipped);
            // Copying the schema from the shipped file keeps the test in step with it. Ordering by
            // rowid puts tables ahead of their indexes, and the indexes SQLite makes by itself
            // have no SQL text and are left out.
            QVERIFY(query.exec("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid"));
            while (query.next())
                schema << query.value(0).toString();
            shipped.close();
        }
        QSqlDatabase::removeDatabase("shipped");
        QVERIFY(QFile::remove(m_folder->databasePath()));
        // SQLite cannot change the encoding of a database that already has content, so this has to
        // come before the schema statements.
        QVERIFY(m_folder->execSql(QString("PRAGMA encoding = '%1'").arg(encoding)));
        for (const QString &statement : std::as_const(schema))
            QVERIFY(m_folder->execSql(statement));
        // The version number is kept in the file's header and not in sqlite_master, so the copied
        // statements do not bring it along.
        QVERIFY(m_folder->execSql("PRAGMA user_version = 1"));

        QVERIFY2(m_db.connect(TBlogDatabase::defaultPath()), qPrintable(m_db.lastError()));
        TBlogEntry entry = entryTitled(QString::fromUtf8("Grüße"));
        // The emoji takes four bytes in UTF-8 and a surrogate pair in UTF-16, so a slip in either
        // conversion or in a length shows.
        entry.blogtext = QString::fromUtf8("<p>Grüße aus Köln \u2014 \xF0\x9F\x98\x80</p>\r\n");
        entry.shortblogtext = QString::fromUtf8("Grüße \xF0\x9F\x98\x80");
        QVERIFY(m_db.append_entry(entry).has_value());
        const TBlogEntry read = m_db.find_entry(Table::Active, 1).value();
        QCOMPARE(read.title, entry.title);
        QCOMPARE(read.blogtext, entry.blogtext);
        QCOMPARE(read.shortblogtext, entry.shortblogtext);
        // The same text is read again as part of the whole table, not only through the search for
        // one entry.
        QCOMPARE(BlogTestFolder::entries(m_db, Table::Active)->first().blogtext, entry.blogtext);
    }

    void connectRefusesMissingAndForeignFiles()
    {
        TBlogDatabase database;
        const QString missing = m_folder->path() + "/blog/none.mdb";
        QVERIFY(!database.connect(missing));
        QVERIFY(database.lastError().contains("none.mdb"));
        // A plain SQLite open would have created the file, and a mistyped path would then look
        // like an empty blog.
        QVERIFY(!QFile::exists(missing));

        const QString foreign = m_folder->path() + "/blog/foreign.mdb";
        QFile file(foreign);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Standard Jet DB, not SQLite at all");
        file.close();
        // SQLite does not look at a file's content when opening it, only at the first access, so
        // connect() has to read something before it can report success.
        QVERIFY(!database.connect(foreign));
        QVERIFY(database.lastError().contains("foreign.mdb"));
        QVERIFY(!database.isConnected());
        // Without a connection the count is -1, which cannot be mistaken for an empty table.
        QCOMPARE(BlogTestFolder::entryCount(database, Table::Active), -1);
    }

    void newerSchemaIsRefused()
    {
        m_db.disconnect();
        // A version above the one this program knows may mean a layout it would damage, so the
        // file is refused instead of opened for reading.
        QVERIFY(m_folder->execSql("PRAGMA user_version = 99"));
        QVERIFY(!m_db.connect(TBlogDatabase::defaultPath()));
        QVERIFY(m_db.lastError().contains("newer version"));
    }

    // Every stored date reads back as the same day, whatever the locale's short format.
    void datesRoundTripInLocales_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expectedDate");
        QTest::newRow("en_US") << "en_US"
                               << "12/14/2003";
        QTest::newRow("de_DE") << "de_DE"
                               << "14.12.2003";
        QTest::newRow("en_GB") << "en_GB"
                               << "14/12/2003";
    }
    void datesRoundTripInLocales()
    {
        QFETCH(QString, locale);
        QFETCH(QString, expectedDate);
        QLocale::setDefault(QLocale(locale));
        // Many locales have two-digit years in their short format. With those, 2075 could not be
        // told from 1975, so the format must ask for four.
        QVERIFY(BlogDates::shortDateFormat().contains("yyyy"));
        // A "t" in the format would add the time zone to each stored time.
        QVERIFY(!BlogDates::longTimeFormat().contains('t'));
        for (const QDate date : {QDate(1999, 1, 31), QDate(2003, 12, 14), QDate(2049, 7, 4), QDate(2075, 2, 28)})
            QCOMPARE(BlogDates::parseDate(BlogDates::dateText(date)), date);

        QCOMPARE(m_db.append_entry(entryTitled("a")), 1);
        const TBlogEntry entry = m_db.find_entry(Table::Active, 1).value();
        QCOMPARE(entry.date, expectedDate);
        // The month's name is English in all three locales, unlike the date, which follows the
        // locale.
        QCOMPARE(entry.month, "December");
        QCOMPARE(BlogDates::parseDate(entry.date), QDate(2003, 12, 14));
    }

    void shortTextKeepsTheFirst200Characters_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("199") << QString(199, 'a') << QString(199, 'a');
        QTest::newRow("200") << QString(200, 'b') << QString(200, 'b');
        QTest::newRow("201") << QString(201, 'c') << QString(200, 'c');
        QTest::newRow("250") << QString(200, 'd') + QString(50, 'e') << QString(200, 'd');
        // A character outside the BMP is not cut in half.
        QTest::newRow("surrogate at the cut")
            << QString(199, 'f') + QString::fromUtf8("\xF0\x9F\x98\x80") + "g" << QString(199, 'f');
    }
    // The limit counts UTF-16 units. In the last row 199 letters are followed by a character of
    // two units, at places 200 and 201; a cut after 200 would leave half of it, so the result ends
    // at 199.
    void shortTextKeepsTheFirst200Characters()
    {
        QFETCH(QString, plain);
        QFETCH(QString, expected);
        QCOMPARE(EntryDrafting::shortText(plain), expected);
    }

    void linesAreJoinedWithCrLf_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("one line") << "<p>a</p>"
                                  << "<p>a</p>\r\n";
        QTest::newRow("mixed ends") << "a\nb\r\nc\rd\r\n"
                                    << "a\r\nb\r\nc\r\nd\r\n";
        QTest::newRow("blank lines kept") << "a\n\nb"
                                          << "a\r\n\r\nb\r\n";
    }
    // Each line gets a CRLF, the last one too, whether it had an end or not. An end that is
    // already there is not doubled: the mixed text has four lines and no blank fifth. Empty text
    // stays empty instead of becoming one blank line.
    void linesAreJoinedWithCrLf()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(LineEnds::joinLinesCrLf(text), expected);
    }

    // The entry categories offered by the blog tool: one a line whatever the line ends, blank
    // lines left out, sorted without regard to case; no file is no list at all.
    void blogCategoriesAreReadLineByLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("mixed line ends") << QByteArray("b\r\nA\nc\rd") << QStringList{"A", "b", "c", "d"};
        QTest::newRow("blank lines") << QByteArray("\r\n\r\nNews\n\n") << QStringList{"News"};
        QTest::newRow("case ignored in order")
            << QByteArray("beta\nAlpha\nalpha2") << QStringList{"Alpha", "alpha2", "beta"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        // The x's fill the limit exactly, so the line feed and "late" lie past it and are not
        // read.
        QTest::newRow("only the first MiB")
            << QByteArray(1024 * 1024, 'x') + "\nlate" << QStringList{QString(1024 * 1024, 'x')};
    }
    void blogCategoriesAreReadLineByLine()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        const QString path = m_folder->path() + QStringLiteral("/categories.dat");
        QVERIFY(TestFiles::write(path, bytes));
        // Comparing with a filled optional tells an empty file, which is a list with no entries,
        // from a missing one, which is no list.
        QCOMPARE(BlogCategories::load(path), std::optional<QStringList>(expected));
        QVERIFY(!BlogCategories::load(m_folder->path() + QStringLiteral("/none.dat")).has_value());
        QCOMPARE(BlogCategories::filePath(), m_folder->path() + QStringLiteral("/blogcats.dat"));
    }

    void plainTextOfHtml_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        QTest::newRow("paragraphs") << "<p>One <b>bold</b></p>\r\n<p>Two</p>"
                                    << "One bold\nTwo";
        QTest::newRow("entities and spaces") << "<p>a &amp;   b<br>c</p>"
                                             << "a & b\nc";
        QTest::newRow("script dropped") << "<p>x<script>var y = 1;</script></p>"
                                        << "x";
    }
    // Paragraphs and br tags become single line feeds, and the line end between two paragraphs in
    // the source adds none. Entities are decoded and runs of spaces shrink to one, so "a &amp;
    // b" becomes "a & b".
    void plainTextOfHtml()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(BlogText::plainTextOfHtml(html), expected);
    }
};

// Runs with a QCoreApplication only, so the tests need no display; whatever they call has to do
// without GUI classes that demand one.
QTEST_GUILESS_MAIN(TestBlogDatabase)
#include "tst_blogdatabase.moc"
