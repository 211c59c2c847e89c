/*
 * Calls the commands "validate" and "export-db" through run() and checks the text on each output
 * and the exit status. Feeds to validate are written into m_dir with write() or fetched from
 * m_server, which initTestCase() has to start first. One expected report serves both ways in, so a
 * file and an address with the same bytes must give the same text. Status 0 stands for a passed or
 * finished command, 1 for errors in the feed, a failed read or refused arguments.
 */
#include "LocalHttpServer.h"
#include "cli/CliCommands.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelTree.h"

#include <QBuffer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "InProcessCli.h"

namespace {

// The passing feed in validatesAFile() is made by replacing the item's title here. That title must
// occur exactly once, or the report would count more than one problem.
const char kCleanFeed[] = "<?xml version=\"1.0\"?>\r\n<rss version=\"2.0\">\r\n<channel>\r\n<title>News</title>\r\n"
                          "<link>http://www.example.com/</link>\r\n<description>All</description>\r\n<item>\r\n"
                          "<title>One</title>\r\n</item>\r\n</channel>\r\n</rss>\r\n";

// Three things are wrong on purpose: there is no XML declaration, the item's description runs over
// two lines, and the guid is not a URL.
const char kFaultyFeed[] = "<rss version=\"2.0\">\r\n<channel>\r\n<title>News</title>\r\n"
                           "<link>http://www.example.com/</link>\r\n<description>All</description>\r\n<item>\r\n"
                           "<title>One</title>\r\n<description>two\r\nlines</description>\r\n<guid>x</guid>\r\n"
                           "</item>\r\n</channel>\r\n</rss>\r\n";

const QString kFaultyReport = QStringLiteral(
    "1\tMissing XML tag (<?xml version=1.0\"?>)\n"
    "2\terror in description marker \n"
    "conformance: 10:7: guid \"x\" is not a URL; mark it isPermaLink=\"false\" if it is not meant as one\n"
    "Errors in file, details are in the error display\n"
    "Conformance problems: 1 (see the RSS 2.0 conformance list).\n");

} // namespace

class TestFeedToolsCli : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    LocalHttpServer m_server;

    // Gives the path of the written file, or an empty string when opening or writing fails. The
    // file is closed on return, so the command reads the complete bytes. Empty input works too: 0
    // bytes written equals a size of 0, and an empty file is left.
    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile file(m_dir.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? file.fileName() : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_server.setBody(QStringLiteral("/faulty.xml"), kFaultyFeed);
    }

    void validatesAFile()
    {
        const CliRun clean = run({"validate", write("clean.xml", kCleanFeed)});
        QCOMPARE(clean.out, QStringLiteral("Congratulations, this file seems to checks out ok\n"));
        QCOMPARE(clean.status, 0);

        const CliRun faulty = run({"validate", write("faulty.xml", kFaultyFeed)});
        QCOMPARE(faulty.out, kFaultyReport);
        QCOMPARE(faulty.status, 1);

        const CliRun empty = run({"validate", write("empty.xml", QByteArray())});
        // Only this stretch is fixed; rows before it and the number of problems after it may vary.
        QVERIFY(empty.out.contains(QLatin1String("Important markers are missing, validation cannot be continued.\n"
                                                 "Errors in file, details are in the error display\n"
                                                 "Conformance problems: ")));

        // Markers that pass do not end the report while the conformance list holds findings.
        const CliRun passing =
            run({"validate",
                 write("passing.xml",
                       QByteArray(kCleanFeed).replace("<title>One</title>", "<title>One</title><guid>x</guid>"))});
        QVERIFY2(passing.out.endsWith(QLatin1String("Congratulations, this file seems to checks out ok\n"
                                                    "Conformance problems: 1 (see the RSS 2.0 conformance list).\n")),
                 qPrintable(passing.out));
        // Conformance findings alone do not change the status: one problem is listed here and the
        // command still ends with 0.
        QCOMPARE(passing.status, 0);
        QCOMPARE(empty.status, 1);

        const CliRun missing = run({"validate", m_dir.filePath("none.xml")});
        QCOMPARE(missing.status, 1);
        QVERIFY2(missing.err.contains(m_dir.filePath("none.xml")), qPrintable(missing.err));
    }

    // Podcast feeds get the podcast rows as well; blog feeds (above) never do.
    void validatesAPodcast()
    {
        QFile show(QStringLiteral(TALLOWMERE_TEST_DATA "/podcast/show.xml"));
        QVERIFY(show.open(QIODevice::ReadOnly));
        // Only the opening tag and the number are replaced. If show.xml no longer had this
        // duration, the text would pass through unchanged and the check for "soon" would fail.
        const QByteArray text = show.readAll().replace("<itunes:duration>1867", "<itunes:duration>soon");
        const CliRun podcast = run({"validate", write("show.xml", text)});
        // The place 29:21 is counted in show.xml, so moving lines there changes this text.
        QVERIFY2(podcast.out.contains(QLatin1String(
                     "podcast: 29:21: Episode \"Second tide\": itunes:duration \"soon\" is not a duration")),
                 qPrintable(podcast.out));
        // The shared show's second episode has no date: a warning of its own.
        QVERIFY2(podcast.out.contains(QLatin1String("Episode \"Second tide\" has no pubDate")),
                 qPrintable(podcast.out));
        // The two are the bad duration and the missing date; a further podcast finding in the
        // shared show would break the count.
        QCOMPARE(podcast.out.count(QLatin1String("podcast: ")), 2);
        QVERIFY(!run({"validate", write("clean.xml", kCleanFeed)}).out.contains(QLatin1String("podcast: ")));
    }

    void validatesAnAddress()
    {
        const CliRun remote = run({"validate", m_server.url("/faulty.xml")});
        QCOMPARE(remote.out, kFaultyReport);
        QCOMPARE(remote.status, 1);
        QCOMPARE(m_server.lastHeader("From"), QByteArray("Wendmoor RSS import module"));

        // No body was set for this path. The reason goes to the error output, and no half-made
        // report appears on the other one.
        const CliRun gone = run({"validate", m_server.url("/gone.xml")});
        QCOMPARE(gone.status, 1);
        QVERIFY(gone.out.isEmpty());
        QVERIFY2(gone.err.contains(QLatin1String("404")), qPrintable(gone.err));
    }

    void exportsADocument()
    {
        ChannelTree tree;
        tree.buildNewChannel(ChannelTree::kNewTitle, ChannelTree::kNewLink, ChannelTree::kNewDescription,
                             QDateTime::currentDateTimeUtc());
        ChannelNode *item = tree.appendNode(nullptr, "Item - One", 2);
        // The inner call runs first and returns the new "Title" node, which becomes the parent of
        // the text node "One".
        tree.appendNode(tree.appendNode(item, "Title"), "One");
        const QString document = m_dir.filePath("news.rds");
        QVERIFY(ChannelDocumentFile().SaveTreeToFile(tree, document));

        // Must not exist before the first export; the second run below relies on the file that
        // export leaves behind.
        const QString database = m_dir.filePath("news.db");
        const CliRun exported = run({"export-db", document, database, "--table", "stories", "--format", "97"});
        QCOMPARE(exported.err, QString());
        QCOMPARE(exported.status, 0);
        QVERIFY(exported.out.endsWith(QLatin1String("Parsing && adding item data..\nDone.. data exported..\n")));
        {
            // The inner block ends the life of `db` and `query` before removeDatabase(), which Qt
            // requires: a connection still in use there gives a warning and leaves its queries
            // unusable.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("cli"));
            db.setDatabaseName(database);
            QVERIFY(db.open());
            QSqlQuery query(db);
            // Fetches three values in one row: the channel's title, the first item's title, found
            // under ID 0 in the table named by --table, and the database's user_version.
            QVERIFY(query.exec("SELECT (SELECT title FROM ChannelInfo), (SELECT title FROM stories WHERE ID = 0), "
                               "user_version FROM pragma_user_version"));
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toString(), QStringLiteral("New title"));
            QCOMPARE(query.value(1).toString(), QStringLiteral("One"));
            QCOMPARE(query.value(2).toInt(), 30);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("cli"));

        // The same target without options: an existing database is refused, not overwritten or
        // added to.
        const CliRun again = run({"export-db", document, database});
        QCOMPARE(again.status, 1);
        QVERIFY2(again.err.contains(QLatin1String("exists already")), qPrintable(again.err));
    }

    void refusesBadArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        const QString usage = QStringLiteral("Usage: tallowmere-cli ");
        QTest::newRow("validate without a source") << QStringList{"validate"} << usage;
        QTest::newRow("export without a target") << QStringList{"export-db", "a.rds"} << usage;
        // Neither a.rds nor b.db is ever created by these tests, so the usage text has to come
        // from checking the arguments, before a file is looked for.
        QTest::newRow("unknown format") << QStringList{"export-db", "a.rds", "b.db", "--format", "95"} << usage;
        QTest::newRow("table without a name")
            << QStringList{"export-db", "a.rds", "b.db", "--table"} << QStringLiteral("Option --table needs a value.");
    }

    void refusesBadArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const CliRun refused = run(args);
        QCOMPARE(refused.status, 1);
        // Compares only the beginning, because the usage text goes on after the program's name.
        QVERIFY2(refused.err.startsWith(message), qPrintable(refused.err));
    }
};

QTEST_GUILESS_MAIN(TestFeedToolsCli)
#include "tst_feedtoolscli.moc"
