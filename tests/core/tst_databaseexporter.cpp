#include "TestFiles.h"
#include "TreeText.h"
#include "core/channel/ChannelTree.h"
#include "core/common/AppFolder.h"
#include "core/common/Clock.h"
#include "core/feedtools/DatabaseExporter.h"

#include <QFile>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(DatabaseExporter::Format)

namespace {

// Reads an exported file back through its own connection.
class Readback
{
public:
    explicit Readback(const QString &path) : m_name(QStringLiteral("readback-%1").arg(++s_count))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        m_open = db.open();
    }
    ~Readback() { QSqlDatabase::removeDatabase(m_name); }

    bool isOpen() const { return m_open; }

    // Each row's values joined by "|", NULL written as "<null>".
    QStringList rows(const QString &sql) const
    {
        QStringList rows;
        QSqlQuery query(QSqlDatabase::database(m_name));
        if (!query.exec(sql))
            return {QStringLiteral("<error>")};
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i)
                values << (query.isNull(i) ? QStringLiteral("<null>") : query.value(i).toString());
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    }

    // "name type pk" for each column of a table.
    QStringList columns(const QString &table) const
    {
        return rows(QStringLiteral("SELECT name || ' ' || type || ' ' || pk || ' ' || \"notnull\" FROM "
                                   "pragma_table_info('%1')")
                        .arg(QString(table).replace(QLatin1Char('\''), QLatin1String("''"))));
    }

private:
    static inline int s_count = 0;
    QString m_name;
    bool m_open = false;
};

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
    FixedClock m_clock{QDateTime(QDate(2024, 12, 14), QTime(9, 5, 7), Qt::UTC)};
    QByteArray m_shippedAppDir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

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
        m_shippedAppDir = qgetenv("TALLOWMERE_APP_DIR");
    }

    void cleanupTestCase() { Clock::setCurrent(nullptr); }

    void cleanup() { qputenv("TALLOWMERE_APP_DIR", m_shippedAppDir); }

    void writesTheSchema_data()
    {
        QTest::addColumn<DatabaseExporter::Format>("format");
        QTest::addColumn<int>("userVersion");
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
        QCOMPARE(statuses, (QStringList{"Database created..", "Channel table created..", "Item table created..",
                                        "Parsing && adding channel data..", "Parsing && adding item data..",
                                        "Done.. data exported.."}));

        Readback db(file);
        QVERIFY(db.isOpen());
        QCOMPARE(db.rows("PRAGMA user_version"), QStringList{QString::number(userVersion)});
        QCOMPARE(db.rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"),
                 (QStringList{"FileInfo", "ChannelInfo", "jx_feeditems"}));
        QCOMPARE(db.columns("FileInfo"), (QStringList{"id INTEGER 0 0", "rss VARCHAR(254) 1 0", "date VARCHAR(254) 0 0",
                                                      "generator VARCHAR(254) 0 0"}));
        QStringList channelColumns;
        for (const char *name : {"title", "link", "description", "language", "copyright", "managingEditor", "webMaster",
                                 "pubDate", "lastBuildDate", "category", "generator", "docs", "cloud", "ttl", "image",
                                 "rating", "textInput", "skipHours", "skipDays"})
            channelColumns
                << QStringLiteral("%1 VARCHAR(254) %2 0").arg(QLatin1String(name)).arg(qstrcmp(name, "title") == 0);
        QCOMPARE(db.columns("ChannelInfo"), channelColumns);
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
        QCOMPARE(db.rows("SELECT * FROM FileInfo"),
                 QStringList{"<null>|2.0|" + QLocale::system().toString(QDate(2024, 12, 14), QLocale::ShortFormat)
                             + "|Tallowmere 1.32"});
        QCOMPARE(db.rows("SELECT title, link, description, language, ttl, copyright FROM ChannelInfo"),
                 QStringList{"News|http://www.example.com/|All of it|en-us|30|<null>"});
        QCOMPARE(db.rows("SELECT ID, title, link, author, category FROM jx_feeditems ORDER BY ID"),
                 (QStringList{"0|One|http://www.example.com/1|ann@example.com|<null>", "1|Two|<null>|<null>|<null>"}));
    }

    // A channel element the channel lacks is taken from the first node of that name: an item's.
    void channelValueComesFromTheFirstItem()
    {
        const QString file = path(QStringLiteral("consuming.mdb"));
        QCOMPARE(exportLines(kChannel, file).outcome, DatabaseExporter::Outcome::Done);
        Readback db(file);
        QCOMPARE(db.rows("SELECT category, link FROM ChannelInfo"), QStringList{"Second|http://www.example.com/"});
        QCOMPARE(db.rows("SELECT category FROM jx_feeditems WHERE title = 'Two'"), QStringList{"<null>"});
        // Channel elements channel.dat does not list become item rows.
        QCOMPARE(exportLines({"Title", "\tT", "Unlisted", "\tlink", "Item - A", "\tTitle", "\t\tA"},
                             path(QStringLiteral("unlisted.mdb")))
                     .outcome,
                 DatabaseExporter::Outcome::Done);
        Readback unlisted(path(QStringLiteral("unlisted.mdb")));
        QCOMPARE(unlisted.rows("SELECT ID, title, link FROM jx_feeditems ORDER BY ID"),
                 (QStringList{"0|<null>|<null>", "1|A|<null>"}));
    }

    void cutsLongTexts()
    {
        const QByteArray description = QByteArray("x").repeated(299) + "y";
        const QByteArray title = QByteArray("a").repeated(253) + "\xF0\x9F\x98\x80" + "b"; // emoji as one character
        const QString file = path(QStringLiteral("cut.mdb"));
        QCOMPARE(exportLines({"Title", "\tT", "Description", "\tD", "Item - A", "\tDescription", "\t\t" + description,
                              "\tTitle", "\t\t" + title},
                             file)
                     .outcome,
                 DatabaseExporter::Outcome::Done);
        Readback db(file);
        QCOMPARE(db.rows("SELECT description, title FROM jx_feeditems"),
                 QStringList{QString(254, QLatin1Char('x')) + '|' + QString::fromUtf8(title.left(257))});
        QCOMPARE(DatabaseExporter::cutText(QString(254, QLatin1Char('z'))).size(), 254);
    }

    void refusesAnExistingFile()
    {
        const QString file = path(QStringLiteral("existing.mdb"));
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

        const auto noFolder = exportLines(kChannel, path(QStringLiteral("no/such/folder.mdb")));
        QCOMPARE(noFolder.outcome, DatabaseExporter::Outcome::CreateFailed);
    }

    void refusesAnEmptyTree()
    {
        const QString file = path(QStringLiteral("empty.mdb"));
        const auto result = exportLines({}, file);
        QCOMPARE(result.outcome, DatabaseExporter::Outcome::NothingToExport);
        QCOMPARE(result.message, QStringLiteral("There is nothing to export at this time"));
        QVERIFY(!QFile::exists(file));
    }

    // The image's "url" has no column: the export stops there and leaves no file, neither
    // under its name nor beside it; the name can be used again.
    void stopsAtAnUnknownColumn()
    {
        const QString file = path(QStringLiteral("unknown.mdb"));
        QStringList statuses;
        const auto result =
            exportLines({"Title", "\tT", "Item - A", "\tTitle", "\t\tA", "Picture", "\tUrl",
                         "\t\thttp://www.example.com/logo.png", "Item - B", "\tTitle", "\t\tB"},
                        file, QStringLiteral("jx_feeditems"), DatabaseExporter::Format::Access2000, &statuses);
        QCOMPARE(result.outcome, DatabaseExporter::Outcome::UnknownColumn);
        QVERIFY2(result.message.contains(QLatin1String("\"Url\"")), qPrintable(result.message));
        QCOMPARE(statuses.last(), QStringLiteral("Parsing && adding item data.."));
        QVERIFY(!QFile::exists(file));
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("*unknown.mdb*")}, QDir::Files | QDir::Hidden),
                 QStringList());
        QCOMPARE(exportLines(kChannel, file).outcome, DatabaseExporter::Outcome::Done);
    }

    void quotesTheTableName()
    {
        const QString hostile = QStringLiteral("x\"; DROP TABLE \"FileInfo\"; --");
        const QString file = path(QStringLiteral("hostile.mdb"));
        QCOMPARE(exportLines(kChannel, file, hostile).outcome, DatabaseExporter::Outcome::Done);
        Readback db(file);
        QCOMPARE(db.rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"),
                 (QStringList{"FileInfo", "ChannelInfo", hostile}));
        QCOMPARE(db.rows("SELECT count(*) FROM " + DatabaseExporter::quoteIdentifier(hostile)), QStringList{"2"});
        QCOMPARE(db.rows("SELECT count(*) FROM FileInfo"), QStringList{"1"});
    }

    void refusesUnusableTableNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("blank") << QStringLiteral("  ");
        QTest::newRow("FileInfo") << QStringLiteral("FileInfo");
        QTest::newRow("channelinfo") << QStringLiteral("channelinfo");
        QTest::newRow("reserved") << QStringLiteral("sqlite_items");
        QTest::newRow("control character") << QStringLiteral("a\nb");
    }

    void refusesUnusableTableNames()
    {
        QFETCH(QString, name);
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
        qputenv("TALLOWMERE_APP_DIR", app.path().toUtf8());
        const QString noChannelList = path(QStringLiteral("no-channel-dat.mdb"));
        const auto missing = exportLines(kChannel, noChannelList);
        QCOMPARE(missing.outcome, DatabaseExporter::Outcome::DataFileMissing);
        QCOMPARE(missing.message, QStringLiteral("Serious error: data file not found, please reinstall program"));
        QVERIFY(!QFile::exists(noChannelList));

        QVERIFY(TestFiles::write(AppFolder::filePath("channel.dat"), "link\r\nti\"tle\r\n"));
        const QString noItemList = path(QStringLiteral("no-items-dat.mdb"));
        QCOMPARE(exportLines(kChannel, noItemList).outcome, DatabaseExporter::Outcome::DataFileMissing);
        QVERIFY(!QFile::exists(noItemList));

        QVERIFY(TestFiles::write(AppFolder::filePath("items.dat"), "title\r\nlink\r\nauthor\r\ncategory\r\n"));
        const QString file = path(QStringLiteral("own-lists.mdb"));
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
