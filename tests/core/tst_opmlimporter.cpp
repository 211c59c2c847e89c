/*
 * Checks the way from an OPML list to feed files on disk: reading addresses and folders, choosing
 * file names, and a whole run against a server in the test process. The reading and naming tests
 * call the importer's functions directly and need no network. The run tests hand a list of entries
 * to an importer with its client, and the run updates those entries in place, so state, file name
 * and message are read from the same list afterwards. One feed's failure must not end a run; only
 * a cancel does.
 */
#include "LocalHttpServer.h"
#include "TestFiles.h"
#include "TestWait.h"
#include "core/import/OpmlImporter.h"
#include "core/net/HttpClient.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds entries as they stand before a run: waiting, with the other text fields empty.
QList<OpmlEntry> entriesFor(const QStringList &addresses)
{
    QList<OpmlEntry> entries;
    for (const QString &address : addresses)
        entries.append(OpmlEntry{address, OpmlEntry::State::Queue, QString(), QString(), QString()});
    return entries;
}

QString states(const QList<OpmlEntry> &entries)
{
    QStringList names;
    // The state's number picks its name, so this list must keep the order of the enum. An entry
    // without a file name leaves a blank after its state: two entries may give "Done
    // feed.xml,Error ".
    for (const OpmlEntry &entry : entries)
        names << QStringList({"Queue", "Http", "Done", "Error"}).at(int(entry.state)) + QLatin1Char(' ')
                     + entry.fileName;
    return names.join(QLatin1Char(','));
}

} // namespace

class TestOpmlImporter : public QObject
{
    Q_OBJECT

private:
    LocalHttpServer m_server;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_server.setBody(QStringLiteral("/a/feed.xml"), "<rss>a</rss>");
        m_server.setBody(QStringLiteral("/b/feed.xml"), "<rss>b</rss>");
        // This address is served like the others but ends in "/", so it leaves no file name to
        // save under.
        m_server.setBody(QStringLiteral("/c/"), "<rss>c</rss>");
        m_server.setBody(QStringLiteral("/news.rss"), "<rss>news</rss>");
    }

    void readsAddresses_data()
    {
        QTest::addColumn<QByteArray>("opml");
        QTest::addColumn<QStringList>("addresses");

        // Several feeds on one line must all be found, so reading cannot work line by line.
        QTest::newRow("all on one line") << QByteArray(
            "<opml version=\"1.0\"><body><outline text=\"a\" xmlUrl=\"http://a/1.xml\"/><outline "
            "text=\"b\" xmlUrl=\"http://b/2.xml\"/><outline xmlUrl=\"http://c/3.xml\"/></body></opml>")
                                         << QStringList({"http://a/1.xml", "http://b/2.xml", "http://c/3.xml"});
        // Feeds come out in document order whatever their depth, and headings without an xmlUrl
        // add nothing. One outline also has its attributes spread over two lines.
        QTest::newRow("nested categories")
            << QByteArray("<?xml version=\"1.0\"?>\n<opml version=\"2.0\">\n<head><title>x</title></head>\n<body>\n"
                          "  <outline text=\"News\">\n"
                          "    <outline text=\"Deep\">\n"
                          "      <outline type=\"rss\" text=\"d\" xmlUrl=\"http://d/deep.xml\"/>\n"
                          "    </outline>\n"
                          "    <outline type=\"rss\" text=\"n\"\n        xmlUrl=\"http://n/news.xml\"/>\n"
                          "  </outline>\n"
                          "  <outline type=\"rss\" text=\"top\" xmlUrl=\"http://t/top.xml\"/>\n"
                          "</body>\n</opml>\n")
            << QStringList({"http://d/deep.xml", "http://n/news.xml", "http://t/top.xml"});
        // The address must be given with its references resolved, "&amp;" as "&", or the request
        // would ask for another query.
        QTest::newRow("single quotes and references")
            << QByteArray("<opml><body><outline title=\"it's\" xmlUrl='http://a/feed.php?a=1&amp;b=2' "
                          "htmlUrl=\"http://a/\"/></body></opml>")
            << QStringList({"http://a/feed.php?a=1&b=2"});
        // A list without feeds is still a valid list: reading succeeds and gives no addresses.
        QTest::newRow("no feeds") << QByteArray("<opml><body><outline text=\"heading\"/></body></opml>")
                                  << QStringList();
    }

    void readsAddresses()
    {
        QFETCH(QByteArray, opml);
        QFETCH(QStringList, addresses);
        QStringList found;
        QString error;
        QVERIFY2(OpmlImporter::readAddresses(opml, QStringLiteral("list.opml"), &found, &error), qPrintable(error));
        QCOMPARE(found, addresses);
    }

    // Each feed carries the list's folders around it, made into names that cannot leave the data folder.
    void readsFolders_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("folders");

        // The folder is the path of headings around a feed, joined with "/". A heading may carry
        // its name in `text` or in `title`. The second feed comes after "Deep" has closed, so it
        // is back in "News", and the third is outside both.
        QTest::newRow("nested headings") << QByteArray(
            "<outline text=\"News\"><outline title=\"Deep\"><outline xmlUrl=\"http://d/1\"/></outline>"
            "<outline xmlUrl=\"http://n/2\"/></outline><outline xmlUrl=\"http://t/3\"/>")
                                         << QStringList({"News/Deep", "News", ""});
        // Slashes and backslashes become "_" and dots at the start go, so "../.." ends as "_..", a
        // single plain name. Tabs and line breaks count as blanks, and blanks at the ends are
        // dropped. A heading named "category.dat" gives no folder at all.
        QTest::newRow("names that would climb or hide")
            << QByteArray("<outline text=\"../..\"><outline xmlUrl=\"http://a/1\"/></outline>"
                          "<outline text=\"a/b\\c\"><outline xmlUrl=\"http://a/2\"/></outline>"
                          "<outline text=\".hidden\"><outline xmlUrl=\"http://a/3\"/></outline>"
                          "<outline text=\"  &#9;tab&#10;line  \"><outline xmlUrl=\"http://a/4\"/></outline>"
                          "<outline text=\"category.dat\"><outline xmlUrl=\"http://a/5\"/></outline>")
            << QStringList({"_..", "a_b_c", "hidden", "tab line", ""});
        // An outline with an address is a feed and not a folder, so the feed inside it does not
        // get "f" as its folder.
        QTest::newRow("a feed inside a feed's outline, and an empty heading")
            << QByteArray("<outline text=\"\"><outline text=\"f\" xmlUrl=\"http://a/1\">"
                          "<outline xmlUrl=\"http://a/2\"/></outline></outline>")
            << QStringList({"", ""});
        // One heading's name keeps at most 64 characters, so 100 become 64.
        QTest::newRow("long names are cut")
            << QByteArray("<outline text=\"" + QByteArray(100, 'x') + "\"><outline xmlUrl=\"http://a/1\"/></outline>")
            << QStringList({QString(64, 'x')});
    }

    void readsFolders()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, folders);
        QList<OpmlEntry> entries;
        QString error;
        QVERIFY2(OpmlImporter::readEntries("<opml><body>" + body + "</body></opml>", QStringLiteral("list.opml"),
                                           &entries, &error),
                 qPrintable(error));
        QStringList found;
        for (const OpmlEntry &entry : std::as_const(entries))
            found.append(entry.folder);
        QCOMPARE(found, folders);
    }

    void refusesBrokenLists()
    {
        // Filled beforehand to show that a failed read leaves the caller's list alone, although
        // one address was already seen before the error.
        QStringList found{"untouched"};
        QString error;
        QVERIFY(!OpmlImporter::readAddresses("<opml>\n<body>\n<outline xmlUrl=\"http://a/1.xml\">\n</body></opml>",
                                             QStringLiteral("list.opml"), &found, &error));
        QVERIFY2(error.startsWith(QStringLiteral("list.opml is not a well-formed OPML file")), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("line 4")), qPrintable(error));
        QCOMPARE(found, QStringList({"untouched"}));
    }

    void namesFilesOncePerRun()
    {
        // Passed to each call below and filled by them, so every result depends on the calls
        // before it and the order of the checks matters.
        QSet<QString> used;
        QCOMPARE(OpmlImporter::uniqueFileName(QStringLiteral("http://a/feed.xml"), used), QStringLiteral("feed.xml"));
        // The number goes before the extension, which keeps the file's type; a name without an
        // extension, like "rss" below, gets it at the end.
        QCOMPARE(OpmlImporter::uniqueFileName(QStringLiteral("http://b/feed.xml"), used), QStringLiteral("feed-2.xml"));
        QCOMPARE(OpmlImporter::uniqueFileName(QStringLiteral("http://c/feed.xml"), used), QStringLiteral("feed-3.xml"));
        // With no path in the address, the name comes from what follows the last separator, here
        // the port.
        QCOMPARE(OpmlImporter::uniqueFileName(QStringLiteral("http://d:8080"), used), QStringLiteral("8080"));
        QCOMPARE(OpmlImporter::uniqueFileName(QStringLiteral("http://d/rss"), used), QStringLiteral("rss"));
        QCOMPARE(OpmlImporter::uniqueFileName(QStringLiteral("http://e/rss"), used), QStringLiteral("rss-2"));
        // An empty result means that the address holds no usable name; the run reports such a feed
        // as an error.
        QCOMPARE(OpmlImporter::uniqueFileName(QStringLiteral("http://e/"), used), QString());
        // Queries and fragments are no part of a file name, even when they hold a "/".
        QCOMPARE(OpmlImporter::uniqueFileName(QStringLiteral("http://f/6268335_200.xml?x=1"), used),
                 QStringLiteral("6268335_200.xml"));
        // Cut at the last "/" of the whole address, the name would be taken from the query and be
        // "h"; query and fragment have to go first.
        QCOMPARE(OpmlImporter::uniqueFileName(QStringLiteral("http://f/list.xml?u=http://g/h#top"), used),
                 QStringLiteral("list.xml"));
        QCOMPARE(OpmlImporter::uniqueFileName(QStringLiteral("http://f/page#a?b"), used), QStringLiteral("page"));
    }

    void fetchesEveryFeed()
    {
        QTemporaryDir folder;
        // The failing entries stand between good ones, so the test also shows that the run
        // continues after each kind of failure.
        QList<OpmlEntry> entries =
            entriesFor({m_server.url("/a/feed.xml"), m_server.url("/missing.xml"), m_server.url("/b/feed.xml"),
                        m_server.url("/c/"), m_server.url("/news.rss")});
        HttpClient client;
        // This is the only test here that prepares the client, and the only one that checks the
        // request headers, at its end.
        OpmlImporter::prepareClient(client);
        OpmlImporter importer(client);
        QStringList events;
        OpmlRunOutlets outlets;
        outlets.status = [&](const QString &text) { events << text; };
        // Reads the entry at the moment of the call, so the run must have stored the new state
        // before it reports the change. The numbers follow the enum: 1 is Http, 2 is Done.
        outlets.entryChanged = [&](int index) {
            events << QStringLiteral("entry %1 %2").arg(index).arg(int(entries[index].state));
        };
        outlets.progressPosition = [&](int position) { events << QStringLiteral("progress %1").arg(position); };
        QString error;
        QVERIFY2(TestWait::processurls(importer, entries, folder.path(), outlets, &error), qPrintable(error));

        // The failed feed in the middle is marked with its reason and the run goes on.
        QCOMPARE(states(entries), QStringLiteral("Done feed.xml,Error ,Done feed-2.xml,Error ,Done news.rss"));
        QVERIFY(entries[1].message.contains(QStringLiteral("404")));
        // The server answered this one, so the failure comes from the missing file name, and the
        // message has to show the address for the user to find it.
        QVERIFY(entries[3].message.contains(m_server.url("/c/")));
        QCOMPARE(TestFiles::read(folder.filePath("feed.xml")), QByteArray("<rss>a</rss>"));
        QCOMPARE(TestFiles::read(folder.filePath("feed-2.xml")), QByteArray("<rss>b</rss>"));
        QCOMPARE(TestFiles::read(folder.filePath("news.rss")), QByteArray("<rss>news</rss>"));
        // Exactly the three good feeds are on disk: a failed one must not leave an empty or
        // partial file.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 3);
        // The fixed order for a feed that succeeds: marked as being fetched, saved, marked as
        // done, and only then counted as progress.
        QCOMPARE(events.mid(0, 4), QStringList({"entry 0 1", "Saving file to disk..", "entry 0 2", "progress 0"}));
        // Positions start at 0, so the last of five entries is 4. Failed entries count towards
        // progress as well.
        QCOMPARE(events.last(), QStringLiteral("progress 4"));
        QCOMPARE(m_server.lastHeader("User-Agent"), QByteArray("none"));
        QCOMPARE(m_server.lastHeader("From"), QByteArray("Wendmoor RSS import module"));
        QCOMPARE(m_server.lastHeader("Referer"), QByteArray("none"));
    }

    void goesOnPastServersThatCannotBeReached_data()
    {
        QTest::addColumn<QString>("deadAddress");
        // Closed when this data function returns, before the rows run, so the port in the first
        // row refuses connections.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        QTest::newRow("connection refused") << QStringLiteral("http://127.0.0.1:%1/x.xml").arg(closed.serverPort());
        QTest::newRow("host not found") << QStringLiteral("http://no-such-host.invalid/x.xml");
    }

    void goesOnPastServersThatCannotBeReached()
    {
        QFETCH(QString, deadAddress);
        QTemporaryDir folder;
        QList<OpmlEntry> entries = entriesFor({m_server.url("/a/feed.xml"), deadAddress, m_server.url("/b/feed.xml")});
        HttpClient client;
        OpmlImporter importer(client);
        QString error;
        // The run reports success although a feed fails, since its result tells only whether it
        // went through the whole list. The empty braces leave all outlets unset, which a run has
        // to accept.
        QVERIFY(TestWait::processurls(importer, entries, folder.path(), {}, &error));
        // The message must name the host, so that a user with a long list can tell which server
        // was out of reach.
        QVERIFY2(entries[1].message.contains(QUrl(deadAddress).host()), qPrintable(entries[1].message));
        QCOMPARE(states(entries), QStringLiteral("Done feed.xml,Error ,Done feed-2.xml"));
        QCOMPARE(OpmlImporter::summaryText(OpmlImporter::summary(entries)), "2 of 3 feeds imported, 1 failed");
    }

    // Cancelling stops after the feed being fetched, which waits again with the rest.
    void cancelledRunLeavesTheRestWaiting()
    {
        QTemporaryDir folder;
        QList<OpmlEntry> entries =
            entriesFor({m_server.url("/a/feed.xml"), m_server.url("/b/feed.xml"), m_server.url("/news.rss")});
        HttpClient client;
        OpmlImporter importer(client);
        OpmlRunOutlets outlets;
        // Cancels from inside the run, at the moment the second feed is marked as being fetched,
        // so the cancel arrives with work under way and the importer has to cope with being called
        // from its own outlet.
        outlets.entryChanged = [&](int index) {
            if (index == 1 && entries[1].state == OpmlEntry::State::Http)
                importer.cancel();
        };
        QString error;
        QVERIFY(!TestWait::processurls(importer, entries, folder.path(), outlets, &error));
        QCOMPARE(error, "The import was stopped.");
        // The feed in progress goes back to Queue and not to Error, as stopping is no fault of the
        // feed. What was finished before stays Done.
        QCOMPARE(states(entries), QStringLiteral("Done feed.xml,Queue ,Queue "));
        // Feeds left in the queue change the wording: 1 imported, 0 failed and 2 not fetched make
        // up the 3.
        QCOMPARE(OpmlImporter::summaryText(OpmlImporter::summary(entries)),
                 "Import stopped: 1 of 3 feeds imported, 0 failed, 2 not fetched");
    }
};

QTEST_GUILESS_MAIN(TestOpmlImporter)
#include "tst_opmlimporter.moc"
