/*
 * Runs the import, dump, save and opml commands inside the test process and checks their exit
 * status, their output and the files they leave. Feeds come from a temporary folder or from a
 * LocalHttpServer. initTestCase points an environment variable at m_app, whose data folder
 * receives what is imported from an address, while a feed on disk gets its document beside it.
 */
#include "LocalHttpServer.h"
#include "TestFiles.h"
#include "cli/CliCommands.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "InProcessCli.h"

namespace {

const char kFeed[] = "<rss><channel><title>T</title><item><title>I</title></item></channel></rss>";

} // namespace

class TestImportCli : public QObject
{
    Q_OBJECT

private:
    LocalHttpServer m_server;
    QTemporaryDir m_app;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_server.setBody(QStringLiteral("/feeds/news.xml"), kFeed);
        // Just the first of the two feeds has a route, so the list gives one success and one
        // failure.
        m_server.setBody(QStringLiteral("/lists/subs.opml"),
                         "<opml><body><outline xmlUrl=\"" + m_server.url("/feeds/news.xml").toUtf8()
                             + "\"/><outline xmlUrl=\"" + m_server.url("/gone.xml").toUtf8() + "\"/></body></opml>");
        QVERIFY(QDir(m_app.path()).mkdir(QStringLiteral("data")));
        // The commands run in this process, so a variable set here reaches them. cleanupTestCase
        // takes it away again.
        qputenv("TALLOWMERE_APP_DIR", m_app.path().toUtf8());
    }

    void cleanupTestCase() { qunsetenv("TALLOWMERE_APP_DIR"); }

    void importsAFile()
    {
        QTemporaryDir dir;
        // The comma is dropped from the document's name: my,feed.rss becomes myfeed.rds. import
        // prints that path, and dump then reads the document back.
        QVERIFY(TestFiles::write(dir.filePath("my,feed.rss"), kFeed));
        const CliRun imported = run({"import", dir.filePath("my,feed.rss")});
        QCOMPARE(imported.status, 0);
        QCOMPARE(imported.out, dir.filePath("myfeed.rds") + '\n');
        const CliRun dumped = run({"dump", dir.filePath("myfeed.rds")});
        QCOMPARE(dumped.out, QStringLiteral("title\n\tT\nitem - I\n\ttitle\n\t\tI\n"));

        // Well-formed XML is not enough: the file is refused for its content, with the reason on
        // the error output.
        QVERIFY(TestFiles::write(dir.filePath("page.xml"), "<html/>"));
        const CliRun refused = run({"import", dir.filePath("page.xml")});
        QCOMPARE(refused.status, 1);
        QCOMPARE(refused.err, QStringLiteral("This does not seem to be a valid RSS file\n"));
    }

    void importNeverReplacesSilentlyAndSaveKeepsTheItems()
    {
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath("feed.rss"), kFeed));
        // With feed.rds and feed-2.rds taken, the next name is feed-3.rds. Both old files are
        // compared before --force is tried, since that run overwrites feed.rds.
        QVERIFY(TestFiles::write(dir.filePath("feed.rds"), "kept"));
        QVERIFY(TestFiles::write(dir.filePath("feed-2.rds"), "kept too"));
        // The next free name, then with --force the document beside the feed.
        QCOMPARE(run({"import", dir.filePath("feed.rss")}).out, dir.filePath("feed-3.rds") + '\n');
        QCOMPARE(TestFiles::read(dir.filePath("feed.rds")), QByteArray("kept"));
        QCOMPARE(TestFiles::read(dir.filePath("feed-2.rds")), QByteArray("kept too"));
        QCOMPARE(run({"import", "--force", dir.filePath("feed.rss")}).out, dir.filePath("feed.rds") + '\n');
        QCOMPARE(run({"dump", dir.filePath("feed.rds")}).out, QStringLiteral("title\n\tT\nitem - I\n\ttitle\n\t\tI\n"));
        QVERIFY(run({"import", "--help"}).out.contains("--force"));

        // save opens the document as the channel window does: the imported item is an item.
        const CliRun saved = run({"save", dir.filePath("feed.rds"), dir.filePath("out")});
        QCOMPARE(saved.status, 0);
        const QByteArray feed = TestFiles::read(dir.filePath("out.rss"));
        // Lines end in CR LF, and the title sits two spaces deeper than its item.
        QVERIFY2(feed.contains("   <item>\r\n     <title>I</title>\r\n"), feed.constData());
    }

    void importsAnAddress()
    {
        const CliRun imported = run({"import", m_server.url("/feeds/news.xml")});
        QCOMPARE(imported.status, 0);
        QCOMPARE(imported.out, m_app.filePath("data/news.rds") + '\n');
        QVERIFY(QFile::exists(m_app.filePath("data/news.xml")));

        const CliRun missing = run({"import", m_server.url("/feeds/gone.xml")});
        QCOMPARE(missing.status, 1);
        QVERIFY2(missing.err.contains("404"), qPrintable(missing.err));
        // A scheme with nothing behind it counts as an address not filled in, even in upper case.
        QCOMPARE(run({"import", "HTTP://"}).err,
                 QStringLiteral("Please fill in complete url of file to be retrieved\n"));
    }

    void fetchesAList()
    {
        QTemporaryDir out;
        const CliRun fetched = run({"opml", m_server.url("/lists/subs.opml"), "--out", out.path()});
        QCOMPARE(fetched.status, 1); // one feed is missing
        const QStringList lines = fetched.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        // Tabs separate the state, the address, the file name and, for a failure, the reason. A
        // failed feed has no file name, which gives the two tabs in a row below.
        QCOMPARE(lines[0], QStringLiteral("Done\t%1\tnews.xml").arg(m_server.url("/feeds/news.xml")));
        QVERIFY2(lines[1].startsWith(QStringLiteral("Error\t%1\t\t").arg(m_server.url("/gone.xml"))),
                 qPrintable(lines[1]));
        QVERIFY(QFile::exists(out.filePath("subs.opml")));
        QVERIFY(QFile::exists(m_app.filePath("data/news.xml")));
    }
};

QTEST_GUILESS_MAIN(TestImportCli)
#include "tst_importcli.moc"
