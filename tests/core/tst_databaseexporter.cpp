/*
 * Exports channel trees with DatabaseExporter, then opens the written file as an SQLite database
 * and compares its schema and values, or checks that a refused export left nothing behind. Most
 * tests build their tree from tab-indented lines through exportLines() and query the result
 * through Readback. All exports go to one temporary folder and an existing file is refused, so
 * tests that write need file names of their own. A fixed clock stays installed for the whole run
 * to make the exported date predictable, and the application folder variable is restored after
 * each test.
 */
#include "FeedComparison.h"
#include "TestFiles.h"
#include "TreeText.h"
#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelDocumentLoading.h"
#include "core/channel/ChannelTree.h"
#include "core/common/AppFolder.h"
#include "core/common/Clock.h"
#include "core/feedtools/DatabaseExporter.h"
#include "core/import/RssImporter.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

// Lets the format travel through a test data column and QFETCH. The macro has to stand outside the
// unnamed namespace.
Q_DECLARE_METATYPE(DatabaseExporter::Format)

namespace {

// Reads an exported file back through its own connection.
class Readback
{
public:
    // The counter gives each instance its own connection name, such as readback-1 and readback-2.
    // Two can then be open in one test, where a shared name would make Qt replace the first
    // connection.
    explicit Readback(const QString &path) : m_name(QStringLiteral("readback-%1").arg(++s_count))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        // Must be set before open() to take effect. Without it SQLite would create a missing file,
        // and a failed export could look like an empty database.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        m_open = db.open();
    }
    // Qt wants no QSqlDatabase or query object left on a connection when it is removed. Those in
    // the constructor and in rows() are local, so they are gone by now.
    ~Readback() { QSqlDatabase::removeDatabase(m_name); }

    bool isOpen() const { return m_open; }

    // Each row's values joined by "|", NULL written as "<null>".
    QStringList rows(const QString &sql) const
    {
        QStringList rows;
        QSqlQuery query(QSqlDatabase::database(m_name));
        // Failing SQL gives one row "<error>", which differs from the empty list of a query that
        // finds nothing. A missing column or table therefore shows up in the comparison.
        if (!query.exec(sql))
            return {QStringLiteral("<error>")};
        while (query.next()) {
            QStringList values;
            // NULL is tested for first, because toString() would turn it into an empty text and
            // hide the difference.
            for (int i = 0; i < query.record().count(); ++i)
                values << (query.isNull(i) ? QStringLiteral("<null>") : query.value(i).toString());
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    }

    // "name type pk" for each column of a table.
    QStringList columns(const QString &table) const
    {
        // The fourth value is notnull, so "rss VARCHAR(254) 1 0" is a key column not declared NOT
        // NULL. The table name stands inside an SQL string here, which is why single quotes are
        // doubled rather than double ones.
        return rows(QStringLiteral("SELECT name || ' ' || type || ' ' || pk || ' ' || \"notnull\" FROM "
                                   "pragma_table_info('%1')")
                        .arg(QString(table).replace(QLatin1Char('\''), QLatin1String("''"))));
    }

private:
    static inline int s_count = 0;
    QString m_name;
    bool m_open = false;
};

// Leading tabs give the depth, so a value stands one level below its element. The channel has no
// category, One has no category either, and Two has no link or author, which gives the tests cells
// that must be NULL.
const QByteArrayList kChannel = {
    "Title",
    "\tNews",
    "Link",
    "\thttp://www.example.com/",
    "Description",
    "\tAll of it",
    "Language",
    "\ten-us",
    "Ttl",
    "\t30",
    "Item - One",
    "\tTitle",
    "\t\tOne",
    "\tLink",
    "\t\thttp://www.example.com/1",
    "\tAuthor",
    "\t\tann@example.com",
    "Item - Two",
    "\tTitle",
    "\t\tTwo",
    "\tCategory",
    "\t\tSecond",
};

} // namespace

class TestDatabaseExporter : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Clock keeps a pointer to this member from initTestCase() until cleanupTestCase(). Its date
    // is the one expected in FileInfo.
    FixedClock m_clock{QDateTime(QDate(2024, 12, 14), QTime(9, 5, 7), Qt::UTC)};
    QByteArray m_shippedAppDir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Each call builds a fresh tree and exporter, so only the files in m_dir carry over from one
    // call to the next. If statuses is given, the progress texts are appended to it in the order
    // they are reported.
    DatabaseExporter::Result exportLines(const QByteArrayList &lines, const QString &file,
                                         const QString &table = QStringLiteral("jx_feeditems"),
                                         DatabaseExporter::Format format = DatabaseExporter::Format::Access2000,
                                         QStringList *statuses = nullptr)
    {
        ChannelTree tree;
        TreeText::build(tree, lines);
        DatabaseExporter exporter;
        if (statuses)
            exporter.status = [statuses](const QString &text) { *statuses << text; };
        return exporter.exportTree(tree, file, table, format);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        Clock::setCurrent(&m_clock);
        // Read before any test can change the variable, since cleanup() writes this value back.
        m_shippedAppDir = qgetenv("TALLOWMERE_APP_DIR");
    }

    // Takes the pointer away while the clock it refers to still exists.
    void cleanupTestCase() { Clock::setCurrent(nullptr); }

    // Runs after every test function and data row, also after a failed one, so the folder set in
    // takesColumnsFromTheDataFiles() cannot leak into another test.
    void cleanup() { qputenv("TALLOWMERE_APP_DIR", m_shippedAppDir); }

    void writesTheSchema_data()
    {
        QTest::addColumn<DatabaseExporter::Format>("format");
        QTest::addColumn<int>("userVersion");
        // The two formats are told apart by the number in user_version. The tables and columns
        // expected below are the same for both.
        QTest::newRow("97") << DatabaseExporter::Format::Access97 << 30;
        QTest::newRow("2000") << DatabaseExporter::Format::Access2000 << 40;
    }

    void writesTheSchema()
    {
        QFETCH(DatabaseExporter::Format, format);
        QFETCH(int, userVersion);
        const QString file = path(QStringLiteral("schema-%1.mdb").arg(userVersion));
        QStringList statuses;
        const auto result = exportLines(kChannel, file, QStringLiteral("jx_feeditems"), format, &statuses);
        QCOMPARE(result.outcome, DatabaseExporter::Outcome::Done);
        QVERIFY(result.message.isEmpty());
        // The order matters too: all tables exist before the first data is added, and the
        // channel's data comes before the items'.
        QCOMPARE(statuses, (QStringList{"Database created..", "Channel table created..", "Item table created..",
                                        "Parsing && adding channel data..", "Parsing && adding item data..",
                                        "Done.. data exported.."}));

        Readback db(file);
        QVERIFY(db.isOpen());
        QCOMPARE(db.rows("PRAGMA user_version"), QStringList{QString::number(userVersion)});
        // Ordering by rowid lists the tables as they were created, with the item table last under
        // the name the caller chose.
        QCOMPARE(db.rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"),
                 (QStringList{"FileInfo", "ChannelInfo", "jx_feeditems"}));
        QCOMPARE(db.columns("FileInfo"), (QStringList{"id INTEGER 0 0", "rss VARCHAR(254) 1 0", "date VARCHAR(254) 0 0",
                                                      "generator VARCHAR(254) 0 0"}));
        QStringList channelColumns;
        // The comparison with "title" supplies the key digit, giving "title VARCHAR(254) 1 0" and
        // "link VARCHAR(254) 0 0". Title is thus the channel table's only key column.
        for (const char *name : {"title", "link", "description", "language", "copyright", "managingEditor", "webMaster",
                                 "pubDate", "lastBuildDate", "category", "generator", "docs", "cloud", "ttl", "image",
                                 "rating", "textInput", "skipHours", "skipDays"})
            channelColumns
                << QStringLiteral("%1 VARCHAR(254) %2 0").arg(QLatin1String(name)).arg(qstrcmp(name, "title") == 0);
        QCOMPARE(db.columns("ChannelInfo"), channelColumns);
        // ID is a plain integer column without a key, placed ahead of the texts.
        QStringList itemColumns{"ID INTEGER 0 0"};
        for (const char *name : {"title", "link", "description", "author", "category", "comments", "enclosure", "guid",
                                 "pubDate", "source"})
            itemColumns << QStringLiteral("%1 VARCHAR(254) 0 0").arg(QLatin1String(name));
        QCOMPARE(db.columns("jx_feeditems"), itemColumns);
        // One index on the item table, not unique, on title.
        QCOMPARE(db.rows("SELECT il.\"unique\", ii.name FROM pragma_index_list('jx_feeditems') il, "
                         "pragma_index_info(il.name) ii"),
                 QStringList{"0|title"});
    }

    void writesTheValues()
    {
        const QString file = path(QStringLiteral("values.mdb"));
        QCOMPARE(exportLines(kChannel, file).outcome, DatabaseExporter::Outcome::Done);
        Readback db(file);
        // The id column stays NULL. The date is written in the system locale's short form, so the
        // expected text is made the same way; a fixed string would fail on machines with other
        // settings.
        QCOMPARE(db.rows("SELECT * FROM FileInfo"),
                 QStringList{"<null>|2.0|" + QLocale::system().toString(QDate(2024, 12, 14), QLocale::ShortFormat)
                             + "|Tallowmere 1.32"});
        QCOMPARE(db.rows("SELECT title, link, description, language, ttl, copyright FROM ChannelInfo"),
                 QStringList{"News|http://www.example.com/|All of it|en-us|30|<null>"});
        // Row numbers start at 0 and follow the order of the items in the tree.
        QCOMPARE(db.rows("SELECT ID, title, link, author, category FROM jx_feeditems ORDER BY ID"),
                 (QStringList{"0|One|http://www.example.com/1|ann@example.com|<null>", "1|Two|<null>|<null>|Second"}));
    }

    void cutsLongTexts()
    {
        // 300 characters, of which the first 254 are kept, so the final y and 45 of the x are
        // lost.
        const QByteArray description = QByteArray("x").repeated(299) + "y";
        // 253 letters, the emoji and b make 255 characters but 256 UTF-16 units. A cut at 254
        // units would split the emoji's surrogate pair; a cut at 254 characters keeps it whole and
        // drops only b.
        const QByteArray title = QByteArray("a").repeated(253) + "\xF0\x9F\x98\x80" + "b"; // emoji as one character
        const QString file = path(QStringLiteral("cut.mdb"));
        QCOMPARE(exportLines({"Title", "\tT", "Description", "\tD", "Item - A", "\tDescription", "\t\t" + description,
                              "\tTitle", "\t\t" + title},
                             file)
                     .outcome,
                 DatabaseExporter::Outcome::Done);
        Readback db(file);
        // In UTF-8 the kept title is 253 bytes plus 4 for the emoji, hence left(257).
        QCOMPARE(db.rows("SELECT description, title FROM jx_feeditems"),
                 QStringList{QString(254, QLatin1Char('x')) + '|' + QString::fromUtf8(title.left(257))});
        // A text of exactly the limit loses nothing.
        QCOMPARE(DatabaseExporter::cutText(QString(254, QLatin1Char('z'))).size(), 254);
    }

    void refusesAnExistingFile()
    {
        const QString file = path(QStringLiteral("existing.mdb"));
        // The file is not a database, so any attempt to open and fill it would show in its bytes
        // afterwards.
        QVERIFY(TestFiles::write(file, "precious"));
        const auto result = exportLines(kChannel, file);
        QCOMPARE(result.outcome, DatabaseExporter::Outcome::CreateFailed);
        QVERIFY2(result.message.contains(file), qPrintable(result.message));
        QCOMPARE(TestFiles::read(file), QByteArray("precious"));

        // A second export to the same name leaves the first file as it was.
        const QString first = path(QStringLiteral("first.mdb"));
        QCOMPARE(exportLines(kChannel, first).outcome, DatabaseExporter::Outcome::Done);
        const QByteArray written = TestFiles::read(first);
        QCOMPARE(exportLines(kChannel, first).outcome, DatabaseExporter::Outcome::CreateFailed);
        QCOMPARE(TestFiles::read(first), written);

        // A missing folder is not created; it ends in the same outcome as a file that is in the
        // way.
        const auto noFolder = exportLines(kChannel, path(QStringLiteral("no/such/folder.mdb")));
        QCOMPARE(noFolder.outcome, DatabaseExporter::Outcome::CreateFailed);
    }

    void refusesAnEmptyTree()
    {
        const QString file = path(QStringLiteral("empty.mdb"));
        // With no lines the tree is empty, and the export must stop before it creates a file.
        const auto result = exportLines({}, file);
        QCOMPARE(result.outcome, DatabaseExporter::Outcome::NothingToExport);
        QCOMPARE(result.message, QStringLiteral("There is nothing to export at this time"));
        QVERIFY(!QFile::exists(file));
    }

    // The channel's row comes from the channel alone: an item's element is never taken for a
    // value the channel lacks, and a channel element channel.dat does not list has a column.
    void channelValuesComeFromTheChannelOnly()
    {
        const QString file = path(QStringLiteral("channel-only.mdb"));
        QCOMPARE(exportLines(kChannel, file).outcome, DatabaseExporter::Outcome::Done);
        Readback db(file);
        // Only the item Two has a category, so a search through the whole tree would wrongly put
        // "Second" here.
        QCOMPARE(db.rows("SELECT category, link FROM ChannelInfo"), QStringList{"<null>|http://www.example.com/"});
        QCOMPARE(db.rows("SELECT category FROM jx_feeditems WHERE title = 'Two'"), QStringList{"Second"});

        const QString unlisted = path(QStringLiteral("unlisted.mdb"));
        // "Unlisted" is not a name in the channel list, so its column has to come from the tree
        // itself.
        QCOMPARE(exportLines({"Title", "\tT", "Unlisted", "\tvalue", "Item - A", "\tTitle", "\t\tA"}, unlisted).outcome,
                 DatabaseExporter::Outcome::Done);
        Readback second(unlisted);
        QCOMPARE(second.rows("SELECT title, Unlisted FROM ChannelInfo"), QStringList{"T|value"});
        QCOMPARE(second.rows("SELECT ID, title FROM jx_feeditems ORDER BY ID"), QStringList{"0|A"});
    }

    // Every element has a column: nested ones by their path, attributes as path@name, a name
    // repeated below one parent numbered; an element named like the row number gets its own.
    void everyElementHasAColumn()
    {
        // Built here and not through exportLines(), because attributes and mixed content are added
        // to the nodes after the lines are read.
        ChannelTree tree;
        TreeText::build(tree, {"Title",
                               "\tT",
                               "itunes:owner",
                               "\titunes:name",
                               "\t\tPat Owner",
                               "\titunes:email",
                               "\t\tpat@example.com",
                               "Item - A",
                               "\ttitle",
                               "\t\tA",
                               "\tenclosure",
                               "\tcategory",
                               "\t\tfirst",
                               "\tcategory",
                               "\t\tsecond",
                               "\tmedia:group",
                               "\t\tmedia:content",
                               "\t\tmedia:content",
                               "\tid",
                               "\t\tmine",
                               "\tpubDate_friendly",
                               "\t\tMonday",
                               "Item - B: with a colon",
                               "\tdescription",
                               "\t\tText <b>bold</b>"});
        ChannelNode *a = tree.findelement("Item - A");
        // Children count from 0 in the order of the lines above: title, enclosure, two categories,
        // media:group. So child(1) is the enclosure and child(4) the group. The enclosure has no
        // text, which leaves its attributes as the only values to export.
        ChannelAttributes::setAttributes(tree, a->child(1), {{"url", "http://e.org/a.mp3"}, {"length", "5"}});
        ChannelNode *group = a->child(4);
        ChannelAttributes::setAttributes(tree, group->child(0), {{"url", "u1"}});
        ChannelAttributes::setAttributes(tree, group->child(1), {{"url", "u2"}});
        ChannelNode *b = tree.findelement("Item - B: with a colon");
        // Turns the description from one plain text into a text node followed by a b element. The
        // export must write such mixed content back as markup in the description's single column.
        ChannelAttributes::appendElement(tree, b->child(0), "b", "bold");
        // The new element went to the end, so index 0 is still the original text. Its replacement
        // is then put in front of b.
        tree.removeNode(b->child(0)->child(0));
        tree.insertNode(b->child(0), 0, "Text");
        const QString file = path(QStringLiteral("columns.mdb"));
        QCOMPARE(DatabaseExporter()
                     .exportTree(tree, file, QStringLiteral("jx_feeditems"), DatabaseExporter::Format::Access2000)
                     .outcome,
                 DatabaseExporter::Outcome::Done);
        Readback db(file);
        QCOMPARE(db.rows("SELECT \"itunes:owner/itunes:name\", \"itunes:owner/itunes:email\" FROM ChannelInfo"),
                 QStringList{"Pat Owner|pat@example.com"});
        // SQLite compares column names without regard to case, so an element id would clash with
        // the row number ID and becomes "id[1]". The first category keeps its bare name and the
        // second is "category[2]". Item B has none of A's elements and shows NULL for them.
        QCOMPARE(db.rows("SELECT ID, title, \"enclosure@url\", \"enclosure@length\", category, \"category[2]\", "
                         "\"media:group/media:content@url\", \"media:group/media:content[2]@url\", \"id[1]\", "
                         "pubDate_friendly, description FROM jx_feeditems ORDER BY ID"),
                 (QStringList{"0|A|http://e.org/a.mp3|5|first|second|u1|u2|mine|Monday|<null>",
                              "1|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|Text <b>bold</b>"}));
    }

    // More distinct elements than a table can have columns stop the export, leaving no file,
    // neither under its name nor beside it; the name can be used again.
    void tooManyColumnsStopAndLeaveNoFile()
    {
        // SQLite allows 2000 columns per table by default. The elements x0 to x1999 use that up
        // alone, and ID and the listed item columns come on top.
        QByteArrayList lines{"Title", "\tT", "Item - A"};
        for (int i = 0; i < 2000; ++i)
            lines << "\tx" + QByteArray::number(i) << "\t\tv";
        const QString file = path(QStringLiteral("wide.mdb"));
        QStringList statuses;
        const auto result =
            exportLines(lines, file, QStringLiteral("jx_feeditems"), DatabaseExporter::Format::Access2000, &statuses);
        QCOMPARE(result.outcome, DatabaseExporter::Outcome::UnknownColumn);
        // The message has to name the table that could not be made, since the channel's table is
        // not the one at fault.
        QVERIFY2(result.message.contains(QLatin1String("jx_feeditems")), qPrintable(result.message));
        QVERIFY(!QFile::exists(file));
        // Wildcards on both sides and the hidden files catch a partial file whose name adds
        // something before or after the real one.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("*wide.mdb*")}, QDir::Files | QDir::Hidden),
                 QStringList());
        // Would end in CreateFailed if the stopped export had left its file behind.
        QCOMPARE(exportLines(kChannel, file).outcome, DatabaseExporter::Outcome::Done);
    }

    // A real podcast channel exports whole: every item, and every element, attribute and nested
    // element of each item and of the channel, against the feed read on its own.
    void podcastChannelExportsWhole()
    {
        const QString feed = QStringLiteral(TALLOWMERE_TEST_DATA "/roundtrip/7579747_200.xml");
        QTemporaryDir dir;
        // The import reads a copy in its own folder, so anything written beside the source stays
        // out of the test data.
        const QString source = dir.filePath(QStringLiteral("feed.xml"));
        QVERIFY(QFile::copy(feed, source));
        QString error;
        const QString document = RssImporter::importFile(source, &error);
        QVERIFY2(!document.isEmpty(), qPrintable(error));
        ChannelTree tree;
        ChannelBoxValues boxes;
        QVERIFY(ChannelDocumentLoading::parserssfile(tree, document, boxes, &error));
        const QString file = path(QStringLiteral("podcast.mdb"));
        const auto result = DatabaseExporter().exportTree(tree, file, QStringLiteral("jx_feeditems"),
                                                          DatabaseExporter::Format::Access2000);
        QCOMPARE(result.outcome, DatabaseExporter::Outcome::Done);

        // The feed's own values: "path" and "path@attribute" of every element with text or
        // attributes, names numbered where they repeat below one parent.
        QList<QMap<QString, QString>> items;
        QMap<QString, QString> channel;
        QXmlStreamReader reader(TestFiles::read(feed));
        // Keeps names as the feed writes them, such as itunes:owner, to match the column names.
        // Namespace declarations then appear as ordinary attributes, which is why those starting
        // with xmlns are skipped below.
        reader.setNamespaceProcessing(false);
        // One entry per element still being read. An empty path marks the channel or an item,
        // whose children start a new path; seen counts the child names met so far.
        struct Open
        {
            QString path;
            QString text;
            QHash<QString, int> seen;
        };
        std::vector<Open> open;
        // Points at the map that receives values: the channel's, or that of the item being read.
        // It is null until the channel opens.
        QMap<QString, QString> *row = nullptr;
        while (!reader.atEnd()) {
            const auto token = reader.readNext();
            if (token == QXmlStreamReader::StartElement) {
                const QString name = reader.qualifiedName().toString();
                // One open element means the reader is directly inside the root.
                if (open.size() == 1 && name == QLatin1String("channel")) {
                    open.push_back({});
                    row = &channel;
                    continue;
                }
                // Two open elements mean the reader is directly inside the channel; an element
                // called item at any other depth is treated like the rest. The pointer is taken
                // after the append, because growing the list can move its maps.
                if (open.size() == 2 && name == QLatin1String("item")) {
                    items.append(QMap<QString, QString>());
                    row = &items.last();
                    open.push_back({});
                    continue;
                }
                QString path = name;
                if (open.size() >= 2) {
                    // Counting is per parent: the first media:content in a group gives
                    // "media:group/media:content", the second "media:group/media:content[2]".
                    const int number = ++open.back().seen[name];
                    path = (open.back().path.isEmpty() ? QString() : open.back().path + QLatin1Char('/')) + name
                           + (number > 1 ? QStringLiteral("[%1]").arg(number) : QString());
                    // Attributes are stored as soon as the element opens, so an element without
                    // text still counts. Values get the same cut as in the export, or long ones
                    // would never match.
                    for (const QXmlStreamAttribute &attribute : reader.attributes())
                        if (!attribute.qualifiedName().startsWith(QLatin1String("xmlns")))
                            (*row)[path + QLatin1Char('@') + attribute.qualifiedName().toString()] =
                                DatabaseExporter::cutText(attribute.value().toString());
                }
                open.push_back({path, {}, {}});
            } else if (token == QXmlStreamReader::Characters && !open.empty()) {
                // The reader may deliver one element's text in several pieces, so they are joined.
                open.back().text += reader.text();
            } else if (token == QXmlStreamReader::EndElement) {
                const Open done = open.back();
                open.pop_back();
                // Elements that follow an item inside the channel belong to the channel again.
                if (done.path.isEmpty()) { // the channel or an item
                    row = &channel;
                    continue;
                }
                const QString text = FeedComparison::trimmedXmlSpace(done.text);
                // Only an element without child elements gives a text value; the white space
                // around nested elements is not taken for one. An empty element adds nothing, as
                // its cell is not compared.
                if (row && done.seen.isEmpty() && !text.isEmpty())
                    (*row)[done.path] = DatabaseExporter::cutText(text);
            }
        }
        // Makes sure the feed was really read, since an empty list would let the item loop pass.
        QVERIFY(items.size() >= 10);

        Readback db(file);
        // Returns the first mismatch as "path: found values", shortened for the message, or an
        // empty string when all agree. The result must be exactly one row, so a missing column,
        // which reads as "<error>", and a duplicate row both count as mismatches.
        const auto check = [&db](const QString &table, const QString &where, const QMap<QString, QString> &expected) {
            for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
                const QStringList found = db.rows(QStringLiteral("SELECT %1 FROM %2 %3")
                                                      .arg(DatabaseExporter::quoteIdentifier(it.key()), table, where));
                if (found != QStringList{it.value()})
                    return it.key() + QStringLiteral(": ") + found.join(QLatin1Char(',')).left(80);
            }
            return QString();
        };
        channel.remove(QStringLiteral("generator"));     // the import keeps neither of the
        channel.remove(QStringLiteral("lastBuildDate")); // channel's own
        QString problem = check(QStringLiteral("ChannelInfo"), QString(), channel);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // Without a nested element among the channel's values, the check above would say nothing
        // about paths.
        QVERIFY(channel.contains(QStringLiteral("itunes:owner/itunes:email")));
        // The loop below looks only at the row numbers it expects, so extra rows would show up
        // here alone.
        QCOMPARE(db.rows("SELECT count(*) FROM jx_feeditems"), QStringList{QString::number(items.size())});
        for (qsizetype i = 0; i < items.size(); ++i) {
            // The list index equals ID, because both count items from 0 in feed order.
            problem = check(QStringLiteral("jx_feeditems"), QStringLiteral("WHERE ID = %1").arg(i), items.at(i));
            QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("item %1: ").arg(i) + problem));
        }
    }

    void quotesTheTableName()
    {
        // The double quote would end a carelessly quoted identifier, and the rest would run as a
        // statement that drops FileInfo. The whole text has to end up as one odd table name.
        const QString hostile = QStringLiteral("x\"; DROP TABLE \"FileInfo\"; --");
        const QString file = path(QStringLiteral("hostile.mdb"));
        QCOMPARE(exportLines(kChannel, file, hostile).outcome, DatabaseExporter::Outcome::Done);
        Readback db(file);
        QCOMPARE(db.rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"),
                 (QStringList{"FileInfo", "ChannelInfo", hostile}));
        QCOMPARE(db.rows("SELECT count(*) FROM " + DatabaseExporter::quoteIdentifier(hostile)), QStringList{"2"});
        // The table exists and still holds its single row.
        QCOMPARE(db.rows("SELECT count(*) FROM FileInfo"), QStringList{"1"});
    }

    void refusesUnusableTableNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("blank") << QStringLiteral("  ");
        QTest::newRow("FileInfo") << QStringLiteral("FileInfo");
        // Written in lower case because SQLite compares table names without regard to case, so
        // this is the same name as ChannelInfo.
        QTest::newRow("channelinfo") << QStringLiteral("channelinfo");
        // SQLite keeps names beginning with sqlite_ for itself and refuses to create such a table.
        QTest::newRow("reserved") << QStringLiteral("sqlite_items");
        QTest::newRow("control character") << QStringLiteral("a\nb");
    }

    void refusesUnusableTableNames()
    {
        QFETCH(QString, name);
        // All rows can share this name, since a refused export leaves no file.
        const QString file = path(QStringLiteral("refused.mdb"));
        const auto result = exportLines(kChannel, file, name);
        QCOMPARE(result.outcome, DatabaseExporter::Outcome::BadTableName);
        QVERIFY(!result.message.isEmpty());
        QVERIFY(!QFile::exists(file));
    }

    // Column names come from the data files and are quoted as well; missing files stop the
    // export, leaving no file.
    void takesColumnsFromTheDataFiles()
    {
        QTemporaryDir app;
        // Points the application folder at an empty one, so both column lists are missing at
        // first. They are then added one at a time.
        qputenv("TALLOWMERE_APP_DIR", app.path().toUtf8());
        const QString noChannelList = path(QStringLiteral("no-channel-dat.mdb"));
        const auto missing = exportLines(kChannel, noChannelList);
        QCOMPARE(missing.outcome, DatabaseExporter::Outcome::DataFileMissing);
        QCOMPARE(missing.message, QStringLiteral("Serious error: data file not found, please reinstall program"));
        QVERIFY(!QFile::exists(noChannelList));

        // The list has no title, and one name contains a double quote that must survive as part of
        // the column name.
        QVERIFY(TestFiles::write(AppFolder::filePath("channel.dat"), "link\r\nti\"tle\r\n"));
        const QString noItemList = path(QStringLiteral("no-items-dat.mdb"));
        // The channel list alone is not enough; a missing item list stops the export as well,
        // again without leaving a file.
        QCOMPARE(exportLines(kChannel, noItemList).outcome, DatabaseExporter::Outcome::DataFileMissing);
        QVERIFY(!QFile::exists(noItemList));

        QVERIFY(TestFiles::write(AppFolder::filePath("items.dat"), "title\r\nlink\r\nauthor\r\ncategory\r\n"));
        const QString file = path(QStringLiteral("own-lists.mdb"));
        // The item's element is written TITLE while the list says title. It must fill the listed
        // column, not ask for a second one that differs only in case.
        QCOMPARE(
            exportLines({"Link", "\thttp://a.example/", "ti\"tle", "\tquoted", "Item - A", "\tTITLE", "\t\tA"}, file)
                .outcome,
            DatabaseExporter::Outcome::Done);
        Readback db(file);
        // Without a title column the channel table has no key.
        QCOMPARE(db.columns("ChannelInfo"), (QStringList{"link VARCHAR(254) 0 0", "ti\"tle VARCHAR(254) 0 0"}));
        QCOMPARE(db.rows("SELECT * FROM ChannelInfo"), QStringList{"http://a.example/|quoted"});
        QCOMPARE(db.rows("SELECT ID, title FROM jx_feeditems"), QStringList{"0|A"});
    }
};

QTEST_GUILESS_MAIN(TestDatabaseExporter)
#include "tst_databaseexporter.moc"
