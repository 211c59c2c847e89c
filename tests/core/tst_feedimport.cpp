/*
 * Drives feed imports and plain feed reads against a local HTTP server and temporary folders, and
 * checks outcomes, paths, statuses and the bytes on disk. initTestCase() starts the server, gives
 * it two feeds and points TALLOWMERE_APP_DIR at m_app; tests that fetch depend on this having run
 * first. Fetched feeds land in "data" under that folder and stay there for later tests, so a test
 * either deletes the names it expects or compares with a listing taken beforehand. Tests that do
 * not look at signals in detail go through run(), which waits for the end and hands back the
 * result.
 */
#include "LocalHttpServer.h"
#include "TestFiles.h"
#include "TreeText.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelTree.h"
#include "core/import/FeedImport.h"
#include "core/import/FeedSource.h"
#include "core/net/HttpClient.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// importsAnAddress() spells out the tree this feed gives, line by line, so a change here needs the
// same change there.
const char kFeed[] = "<rss><channel><title>T</title><item><title>One</title></item></channel></rss>";
const char kAtom[] = "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>A</title>"
                     "<entry><title>E</title><id>urn:e</id></entry></feed>";

// Starts `import` and waits for its end; the statuses it gave on the way.
FeedImport::Result run(FeedImport &import, const FeedImport::Request &request, QStringList *statuses = nullptr)
{
    // After a timeout this default-made result is returned with only a warning, so the failure
    // shows in the caller's own comparisons.
    FeedImport::Result result;
    bool ended = false;
    // Both connections are made before start(), so a signal given inside start() is heard too.
    // They stay in place after run() returns while the lambdas refer to its locals, so an import
    // goes through here once; each test makes a new one.
    QObject::connect(&import, &FeedImport::status, &import, [statuses](const QString &text) {
        if (statuses)
            statuses->append(text);
    });
    QObject::connect(&import, &FeedImport::finished, &import, [&](const FeedImport::Result &r) {
        result = r;
        ended = true;
    });
    import.start(request);
    // Waiting this way keeps the event loop turning, which the fetch needs to make progress, and
    // returns as soon as `ended` is set.
    if (!QTest::qWaitFor([&] { return ended; }, 20000))
        qWarning("the import did not end");
    return result;
}

} // namespace

// Qt Test calls the private slots in the order they are declared, initTestCase() before and
// cleanupTestCase() after the rest. A slot ending in _data fills the table for the slot of the
// same name, which then runs once per row.
class TestFeedImport : public QObject
{
    Q_OBJECT

private:
    LocalHttpServer m_server;
    QTemporaryDir m_app;

    // Where an import from an address is expected to put its files; an import from a file leaves
    // its document beside the source instead.
    QString dataPath(const QString &name) const { return QDir(m_app.filePath("data")).filePath(name); }

private Q_SLOTS:
    void initTestCase()
    {
        // A failed check in initTestCase() keeps the other tests from running at all, so they need
        // not ask again whether the server is up.
        QVERIFY(m_server.start());
        m_server.setBody(QStringLiteral("/feeds/news.xml"), kFeed);
        m_server.setBody(QStringLiteral("/feeds/atom.xml"), kAtom, "application/atom+xml");
        QVERIFY(QDir(m_app.path()).mkdir(QStringLiteral("data")));
        // Set before the first FeedImport exists, so that no import can pick up another folder.
        qputenv("TALLOWMERE_APP_DIR", m_app.path().toUtf8());
    }

    void cleanupTestCase() { qunsetenv("TALLOWMERE_APP_DIR"); }

    // One rule for every caller: a command's argument, a window's field.
    void whatIsAnAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("address");
        QTest::newRow("http") << "http://example.com/feed.xml" << true;
        QTest::newRow("https, capitals") << "HTTPS://Example.com/feed.xml" << true;
        QTest::newRow("blanks around") << "  http://example.com/feed.xml\n" << true;
        QTest::newRow("ftp") << "ftp://example.com/feed.xml" << false;
        QTest::newRow("file address") << "file:///home/me/feed.xml" << false;
        QTest::newRow("relative file") << "feeds/feed.rss" << false;
        // Read as a URL this has the scheme "c", so having some scheme is not enough to be an
        // address.
        QTest::newRow("drive letter") << "C:/feeds/feed.rss" << false;
        QTest::newRow("host without scheme") << "example.com/feed.xml" << false;
        QTest::newRow("empty") << "" << false;
    }
    void whatIsAnAddress()
    {
        QFETCH(QString, text);
        QFETCH(bool, address);
        QCOMPARE(HttpClient::isWebAddress(text), address);
    }

    // The fetched feed is kept in "data", built once and handed back as written: the tree is
    // the document's, and nothing waits (start() returns before the fetch has ended).
    void importsAnAddress()
    {
        // The exact names are expected below, and a document already there could push the import
        // to another one, as "feed-2.rds" in existingDocument().
        QFile::remove(dataPath("news.xml"));
        QFile::remove(dataPath("news.rds"));
        FeedImport import;
        QSignalSpy fetched(&import, &FeedImport::fetched);
        QSignalSpy finished(&import, &FeedImport::finished);
        FeedImport::Request request;
        request.source = m_server.url("/feeds/news.xml");
        import.start(request);
        // No event loop has run since start(), so a running import with no finished signal shows
        // that the end is not told from inside start().
        QVERIFY(import.isRunning());
        QCOMPARE(finished.size(), 0);
        // The spy waits for a new signal; had the end come earlier, this would run into the
        // timeout.
        QVERIFY(finished.wait(20000));
        const auto result = finished.first().first().value<FeedImport::Result>();
        QCOMPARE(result.outcome, FeedImport::Outcome::Imported);
        QCOMPARE(fetched.size(), 1);
        QCOMPARE(result.feedPath, dataPath("news.xml"));
        QCOMPARE(result.documentPath, dataPath("news.rds"));
        QCOMPARE(TestFiles::read(dataPath("news.xml")), QByteArray(kFeed));
        QVERIFY(result.tree);
        ChannelTree saved;
        QVERIFY(ChannelDocumentFile().LoadTreeFromFile(saved, result.documentPath));
        // Compares the tree handed back with one loaded afresh from the document, both as bytes,
        // so neither can hold something the other lacks.
        QCOMPARE(TreeText::documentBytes(*result.tree), TreeText::documentBytes(saved));
        // One tab per level: the item is a top-level row, its title lies one level down, and the
        // text "One" is a node of its own below that.
        QCOMPARE(TreeText::dump(saved), QByteArrayList({"title", "\tT", "item - One", "\ttitle", "\t\tOne"}));
        QCOMPARE(m_server.lastHeader("From"), QByteArray("Wendmoor RSS import module"));
    }

    // A converted feed says so once, in the last status.
    void importsAConvertedFile()
    {
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath("atom.xml"), kAtom));
        FeedImport import;
        QStringList statuses;
        FeedImport::Request request;
        request.source = dir.filePath("atom.xml");
        const FeedImport::Result result = run(import, request, &statuses);
        QCOMPARE(result.outcome, FeedImport::Outcome::Imported);
        QCOMPARE(result.documentPath, dir.filePath("atom.rds"));
        QCOMPARE(statuses.first(), QStringLiteral("Parsing RSS file"));
        // Only the start is fixed, trailing blank included, because the note about the conversion
        // follows it.
        QVERIFY2(statuses.last().startsWith(QLatin1String("atom.rds retrieved and parsed succesfully ")),
                 qPrintable(statuses.last()));
        // The filter minds case, so the "atom.rds" in the last status does not count as a match by
        // itself.
        QCOMPARE(statuses.filter(QLatin1String("Atom")).size(), 2); // the converter's own status, and the last
    }

    // An existing document is asked about once, with its path; no keeps it and imports beside it.
    void existingDocument_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("written");
        QTest::newRow("kept") << false << "feed-2.rds";
        QTest::newRow("replaced") << true << "feed.rds";
    }
    void existingDocument()
    {
        QFETCH(bool, replace);
        QFETCH(QString, written);
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath("feed.rss"), kFeed));
        // Bytes no import would write, so the last check can tell whether the file was replaced.
        QVERIFY(TestFiles::write(dir.filePath("feed.rds"), "not a document"));
        QStringList asked;
        FeedImport import;
        FeedImport::Request request;
        request.source = dir.filePath("feed.rss");
        request.replaceExisting = [&](const QString &document) {
            asked << document;
            return replace;
        };
        const FeedImport::Result result = run(import, request);
        QCOMPARE(result.outcome, FeedImport::Outcome::Imported);
        QCOMPARE(asked, QStringList{dir.filePath("feed.rds")});
        QCOMPARE(result.documentPath, dir.filePath(written));
        // Kept: the old bytes are still there, true against !false. Replaced: they are gone, false
        // against !true.
        QCOMPARE(TestFiles::read(dir.filePath("feed.rds")) == "not a document", !replace);
    }

    // Each way of failing ends the request with its outcome and a message naming the source;
    // nothing is left in "data".
    void failures_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << "/no/such/feed.rss" << false << int(FeedImport::Outcome::Failed)
                                      << "/no/such/feed.rss";
        QTest::newRow("typed, incomplete")
            << "http://" << true << int(FeedImport::Outcome::AddressIncomplete) << "Please fill in complete url";
        QTest::newRow("typed, empty") << "" << true << int(FeedImport::Outcome::AddressIncomplete)
                                      << "Please fill in complete url";
        // The server has no body for this path. The row data is made after initTestCase(), so
        // url() already speaks of a started server. Failure here and Failed in the next row are
        // separate outcomes.
        QTest::newRow("404") << m_server.url("/feeds/gone.xml") << false << int(FeedImport::Outcome::Failure)
                             << m_server.url("/feeds/gone.xml");
        QTest::newRow("no file name") << m_server.url("/feeds/") << false << int(FeedImport::Outcome::Failed)
                                      << "The address " + m_server.url("/feeds/");
    }
    void failures()
    {
        QFETCH(QString, source);
        QFETCH(bool, typed);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        // With a body at "/feeds/" the "no file name" row cannot end in a 404; the missing name is
        // left as the reason.
        m_server.setBody(QStringLiteral("/feeds/"), kFeed);
        // Earlier tests may have left files in "data", so the check is for no change, not for an
        // empty folder.
        const QStringList before = QDir(m_app.filePath("data")).entryList(QDir::Files);
        FeedImport import;
        FeedImport::Request request;
        request.source = source;
        request.typedAddress = typed;
        const FeedImport::Result result = run(import, request);
        QCOMPARE(int(result.outcome), outcome);
        QVERIFY2(result.message.contains(message), qPrintable(result.message));
        QVERIFY(!result.tree);
        QCOMPARE(QDir(m_app.filePath("data")).entryList(QDir::Files), before);
    }

    // The validator's and the command line's reading: a file at once, an address when fetched,
    // both held to one size.
    void feedSourceReadsFilesAndAddresses()
    {
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath("feed.rss"), kFeed));
        FeedSource source;
        QSignalSpy finished(&source, &FeedSource::finished);
        source.start(dir.filePath("feed.rss"));
        QCOMPARE(finished.size(), 1); // a file: before start() returns
        // takeFirst() empties the spy, so the counts after the second start() begin at 0 again.
        auto read = finished.takeFirst().first().value<FeedSource::Result>();
        QCOMPARE(read.outcome, FeedSource::Outcome::Read);
        QCOMPARE(read.bytes, QByteArray(kFeed));
        QVERIFY(!read.fetched);

        // The same FeedSource takes a second request once the first has ended.
        source.start(m_server.url("/feeds/news.xml"));
        QCOMPARE(finished.size(), 0);
        QVERIFY(finished.wait(20000));
        read = finished.takeFirst().first().value<FeedSource::Result>();
        QCOMPARE(read.outcome, FeedSource::Outcome::Read);
        QCOMPARE(read.bytes, QByteArray(kFeed));
        QVERIFY(read.fetched);
    }
};

QTEST_GUILESS_MAIN(TestFeedImport)
#include "tst_feedimport.moc"
