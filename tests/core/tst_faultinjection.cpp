// Failures from outside while the program writes or fetches: a disk that fills up half-way
// (a file size limit, which works for root too) and servers that stop answering. The user's
// existing files must stay as they were, the message must name the file or address, and
// nothing may report success.
#include "BlogTestFolder.h"
#include "FileSizeLimit.h"
#include "LocalHttpServer.h"
#include "TestFiles.h"
#include "TestWait.h"
#include "TreeText.h"
#include "core/blog/BlogPublisher.h"
#include "core/blog/TBlogDatabase.h"
#include "core/channel/ChannelTree.h"
#include "core/channel/ItemCategories.h"
#include "core/channel/RssWriter.h"
#include "core/common/Clock.h"
#include "core/import/OpmlImporter.h"
#include "core/import/RssImporter.h"
#include "core/net/HttpClient.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {

// Handed to the tests' FixedClock objects, so that dates written during a save or a publish do not
// depend on the day of the run.
const QDateTime kNow(QDate(2024, 12, 14), QTime(9, 5, 7), QTimeZone::utc());
// Small enough that any of the writes below overflows it, large enough for nothing else.
constexpr rlim_t kDiskRoom = 2048;

// A failed write says why, in the system's words; never Qt's "Unknown error".
bool namesTheReason(const QString &message)
{
    // This is the system's text for EFBIG, the error a write gets beyond the file size limit. A
    // disk that is really full reports another text, so the check is tied to the way these tests
    // provoke the failure.
    return message.contains(QStringLiteral("File too large")) && !message.contains(QStringLiteral("Unknown error"));
}

// A feed whose channel document and RSS texts are far larger than kDiskRoom.
QByteArray largeFeed()
{
    // The descriptions alone come to 50 times 200, or 10000 bytes, about five times kDiskRoom.
    QByteArray feed = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Big</title>";
    for (int i = 0; i < 50; ++i)
        feed += "<item><title>Item " + QByteArray::number(i) + "</title><description>" + QByteArray(200, 'd')
                + "</description></item>";
    return feed + "</channel></rss>";
}

} // namespace

class TestFaultInjection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void channelSaveOnAFullDisk()
    {
        QTemporaryDir dir;
        // Saving news.rds also writes news.rss and news.xml. All three exist beforehand, so damage
        // to any of them is noticed.
        const QStringList names{"news.rss", "news.xml", "news.rds"};
        for (const QString &name : names)
            QVERIFY(TestFiles::write(dir.filePath(name), "earlier " + name.toUtf8()));

        ChannelTree tree;
        QString error;
        QVERIFY(RssImporter::buildChannelTree(largeFeed(), tree, QStringLiteral("big.rss"), &error));
        QStringList statuses;
        RssWriterOutlets outlets;
        outlets.status = [&](const QString &text) { statuses << text; };
        FixedClock clock(kNow);
        // Starts with the value the test must not see, so the later check holds only if the call
        // really reported a failure.
        bool saved = true;
        {
            // The limit applies to the whole process, so it is confined to this block; the test's
            // later file work and output have to run without it.
            FileSizeLimit limit(kDiskRoom);
            saved = RssWriter(clock).export_rssfile(tree, dir.filePath(QStringLiteral("news.rds")), outlets, &error);
        }
        QVERIFY(!saved);
        // The error names news.rss, though the caller asked for news.rds: the message has to point
        // at the file that could not be written.
        QVERIFY2(error.contains(dir.filePath(QStringLiteral("news.rss"))), qPrintable(error));
        QVERIFY2(namesTheReason(error), qPrintable(error));
        for (const QString &name : names)
            QCOMPARE(TestFiles::read(dir.filePath(name)), "earlier " + name.toUtf8());
        // The spelling has to match the program's own success text, or this check would pass
        // whatever was reported.
        for (const QString &status : std::as_const(statuses))
            QVERIFY2(!status.contains(QStringLiteral("succesfully")), qPrintable(status));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), names.size()); // no temporary files left
    }

    void importOnAFullDisk()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("big.xml"));
        // The importer puts its document beside the source under the same base name, so importing
        // big.xml would replace this file.
        const QString document = dir.filePath(QStringLiteral("big.rds"));
        QVERIFY(TestFiles::write(source, largeFeed()));
        QVERIFY(TestFiles::write(document, "earlier document"));
        QStringList statuses;
        QString error;
        QString imported;
        {
            FileSizeLimit limit(kDiskRoom);
            imported = RssImporter::importFile(source, &error, [&](const QString &text) { statuses << text; });
        }
        // importFile returns the document's path, and an empty string is its sign of failure.
        QVERIFY(imported.isEmpty());
        QVERIFY2(error.contains(document), qPrintable(error));
        QVERIFY2(namesTheReason(error), qPrintable(error));
        QCOMPARE(TestFiles::read(document), QByteArray("earlier document"));
        QVERIFY(!statuses.join(QLatin1Char('\n')).contains(QStringLiteral("succesfully")));
        // Just the source and the earlier document: a temporary file left by the failed save would
        // make it three.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    }

    void listDownloadOnAFullDisk()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        server.setBody(QStringLiteral("/feed.xml"), largeFeed());
        QTemporaryDir folder;
        const QString existing = folder.filePath(QStringLiteral("feed.xml"));
        QVERIFY(TestFiles::write(existing, "earlier feed"));

        QList<OpmlEntry> entries(1);
        entries[0].address = server.url(QStringLiteral("/feed.xml"));
        HttpClient client;
        OpmlImporter importer(client);
        QString error;
        {
            FileSizeLimit limit(kDiskRoom);
            QVERIFY2(TestWait::processurls(importer, entries, folder.path(), {}, &error), qPrintable(error));
        }
        QCOMPARE(entries[0].state, OpmlEntry::State::Error);
        QVERIFY2(entries[0].message.contains(existing), qPrintable(entries[0].message));
        QVERIFY2(namesTheReason(entries[0].message), qPrintable(entries[0].message));
        QCOMPARE(TestFiles::read(existing), QByteArray("earlier feed"));
    }

    void categoryListOnAFullDisk()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("category.dat"));
        QVERIFY(TestFiles::write(path, "earlier\r\n"));
        QStringList categories;
        // Numbers are padded to four digits, as in "Category 0007". 500 names of 13 characters
        // make 6500 bytes before line ends, well over the limit.
        for (int i = 0; i < 500; ++i)
            categories << QStringLiteral("Category %1").arg(i, 4, 10, QLatin1Char('0'));
        QString error;
        bool saved = true;
        {
            FileSizeLimit limit(kDiskRoom);
            saved = ItemCategories::save(categories, path, &error);
        }
        QVERIFY(!saved);
        QVERIFY2(error.contains(path), qPrintable(error));
        QVERIFY2(namesTheReason(error), qPrintable(error));
        QCOMPARE(TestFiles::read(path), QByteArray("earlier\r\n"));
        // Comparing the names, not just their number, shows that the original is still there and
        // nothing was left next to it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"category.dat"});
    }

    void publishingOnAFullDisk()
    {
        BlogTestFolder app;
        QVERIFY(app.isValid());
        {
            // The inner block closes the database before its bytes are read for the later
            // comparison, and before the limit is set.
            TBlogDatabase database;
            QVERIFY2(database.connect(app.databasePath()), qPrintable(database.lastError()));
            TBlogEntry entry;
            entry.title = QStringLiteral("A long entry");
            entry.author = QStringLiteral("Writer");
            entry.date = QStringLiteral("2024-12-14");
            entry.time = QStringLiteral("09:05:07");
            // A single paragraph of 4000 letters is enough to push a page that contains it over
            // the limit.
            entry.blogtext = QString(QStringLiteral("<p>%1</p>")).arg(QString(4000, QLatin1Char('w')));
            entry.guid = TBlogDatabase::new_entry_guid();
            QVERIFY2(database.append_entry(entry), qPrintable(database.lastError()));
        }
        const QByteArray databaseBefore = TestFiles::read(app.databasePath());
        QTemporaryDir published;
        BlogPublishFolders folders{app.databasePath(), QStringLiteral(TALLOWMERE_BUILD_APP_DIR "/template"),
                                   published.path()};
        FixedClock clock(kNow);
        BlogPublisher publisher(folders, clock);
        BlogPublishOptions options;
        options.information.blogname = QStringLiteral("Blog");
        options.generateFeed = true;
        QStringList statuses;
        BlogPublishOutlets outlets;
        outlets.status = [&](const QString &text) { statuses << text; };
        BlogPublisher::Result result = BlogPublisher::Result::Done;
        {
            FileSizeLimit limit(kDiskRoom);
            result = publisher.publish(options, outlets);
        }
        QCOMPARE(result, BlogPublisher::Result::Failed);
        // The message shows paths with the platform's separators, so the expected folder is
        // converted in the same way.
        QVERIFY2(publisher.lastError().contains(QDir::toNativeSeparators(published.path())),
                 qPrintable(publisher.lastError()));
        QVERIFY(!statuses.contains(QStringLiteral("Publishing done..")));
        // Publishing reads the entries from this database, and a failed run must not alter it by a
        // single byte.
        QCOMPARE(TestFiles::read(app.databasePath()), databaseBefore);
    }

    // A server that sends half an answer and then nothing: the fetch ends at the client's
    // time-out with a message naming the address, and nothing is stored.
    void stalledServer_data()
    {
        QTest::addColumn<bool>("halfAnswer");
        QTest::newRow("never answers") << false;
        QTest::newRow("stops in the body") << true;
    }
    void stalledServer()
    {
        QFETCH(bool, halfAnswer);
        LocalHttpServer stallingServer;
        QVERIFY(stallingServer.start());
        LocalHttpServer::Route stalling;
        stalling.silent = !halfAnswer;
        stalling.stallInBody = halfAnswer;
        stalling.body = "<rss><channel><title>half of a longer title</title></channel></rss>";
        stallingServer.setRoute(QStringLiteral("/feed.xml"), stalling);
        const QString address = stallingServer.url(QStringLiteral("/feed.xml"));

        HttpClient client;
        RssImporter::prepareClient(client);
        client.setTransferTimeout(300);
        QElapsedTimer timer;
        timer.start();
        const HttpClient::Result result = TestWait::fetch(client, address);
        QCOMPARE(result.outcome, HttpClient::Outcome::ConnectionFailed);
        QVERIFY2(result.message.contains(QStringLiteral("127.0.0.1")), qPrintable(result.message));
        QVERIFY(result.body.isEmpty());
        QVERIFY(!client.isRunning());
        // Bounded by the time-out, not by the server (a hang would reach the test's own limit).
        QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));

        // The next fetch on the same client works again.
        LocalHttpServer goodServer;
        QVERIFY(goodServer.start());
        goodServer.setBody(QStringLiteral("/ok.xml"), "<rss/>");
        QCOMPARE(TestWait::fetch(client, goodServer.url(QStringLiteral("/ok.xml"))).outcome,
                 HttpClient::Outcome::Success);
    }
};

QTEST_GUILESS_MAIN(TestFaultInjection)
#include "tst_faultinjection.moc"
