#include "TestFiles.h"
#include "channel/ChannelDocumentFile.h"
#include "channel/ChannelTree.h"
#include "import/RssImporter.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One line a node: a tab per level, then the text with line breaks shown as "\n".
QByteArray dump(const ChannelTree &tree)
{
    QByteArray text;
    tree.forEachNode([&](ChannelNode &node, int level) {
        text += QByteArray(level, '\t') + QByteArray(node.text()).replace('\n', "\\n") + '\n';
    });
    return text;
}

const char kFullFeed[] = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- made by hand -->
<!DOCTYPE rss>
<rss version="2.0">
<channel>
  <title>My  feed
     title</title>
  <link>http://example.com/</link>
  <generator>Some generator 1.0</generator>
  <lastBuildDate>Mon, 01 Jan 2024 00:00:00 GMT</lastBuildDate>
  <!-- channel comment -->
  <item>
    <guid isPermaLink="false">abc</guid>
    <title>First &amp; best &#233;&#x20AC;</title>
    <generator>item generator</generator>
    <lastBuildDate>x</lastBuildDate>
    <enclosure url="http://example.com/a.mp3" length="1" type="audio/mpeg"/>
    <category domain="d">Cat</category>
    <source url="http://example.com/s">Src</source>
  </item>
  <item><description>No title</description></item>
</channel>
</rss>
<!-- trailing -->
)";

const char kFullFeedDump[] = "title\n\tMy feed title\n"
                             "link\n\thttp://example.com/\n"
                             "Comment\n"
                             "item - First & best \xC3\xA9\xE2\x82\xAC\n"
                             "\tguid\n\t\tabc\n"
                             "\ttitle\n\t\tFirst & best \xC3\xA9\xE2\x82\xAC\n"
                             "\tgenerator\n\t\titem generator\n"
                             "\tlastBuildDate\n\t\tx\n"
                             "\tenclosure\n"
                             "\tcategory\n\t\tCat\n"
                             "\tsource\n\t\tSrc\n"
                             "item\n\tdescription\n\t\tNo title\n";

// A feed with the title "Café €" (or "Café" where the encoding lacks the euro sign).
QByteArray encodedFeed(const char *encoding, const QString &title, bool withBom)
{
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n<rss><channel><title>%2</title>"
                                        "</channel></rss>")
                             .arg(QLatin1String(encoding), title);
    QStringEncoder encoder(encoding, withBom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder(text);
}

} // namespace

class TestRssImporter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void importsFeeds_data()
    {
        QTest::addColumn<QByteArray>("feed");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("full feed") << QByteArray(kFullFeed) << QByteArray(kFullFeedDump);
        QTest::newRow("letter case of names") << QByteArray("<RSS><Channel><Title>T</Title><GENERATOR>g</GENERATOR>"
                                                            "<item><title>x</title></item>"
                                                            "<Item><title>y</title></Item>"
                                                            "<item><Title>z</Title></item></Channel></RSS>")
                                              << QByteArray("Title\n\tT\n"
                                                            "item - x\n\ttitle\n\t\tx\n"
                                                            "Item\n\ttitle\n\t\ty\n"
                                                            "item\n\tTitle\n\t\tz\n");
        QTest::newRow("title without text") << QByteArray("<rss><channel><item><title> </title><link>l</link>"
                                                          "</item></channel></rss>")
                                            << QByteArray("item\n\ttitle\n\tlink\n\t\tl\n");
        QTest::newRow("cdata with line breaks")
            << QByteArray("<rss><channel><item><title>T</title><description><![CDATA[\n  <p>one\n  two</p>\n]]>"
                          "</description></item></channel></rss>")
            << QByteArray("item - T\n\ttitle\n\t\tT\n\tdescription\n\t\t\\n  <p>one\\n  two</p>\\n\n");
        QTest::newRow("prefixes as written") << QByteArray("<rss xmlns:itunes=\"http://www.itunes.com/dtds/"
                                                           "podcast-1.0.dtd\"><channel><itunes:author>A"
                                                           "</itunes:author><media:content url=\"x\"/>"
                                                           "</channel></rss>")
                                             << QByteArray("itunes:author\n\tA\nmedia:content\n");
        QTest::newRow("style sheet before the root")
            << QByteArray("<?xml version=\"1.0\"?>\n<?xml-stylesheet href=\"s.xsl\" type=\"text/xsl\"?>\n"
                          "<rss><channel><title>T</title></channel></rss>\n<?after x?>")
            << QByteArray("title\n\tT\n");
        QTest::newRow("white space folded, other spaces kept")
            << QByteArray("<rss><channel><description>  a \t\r\n b&#160; c\n</description></channel></rss>")
            << QByteArray("description\n\ta b\xC2\xA0 c\n");
        QTest::newRow("comment splits a text") << QByteArray("<rss><channel><description>a<!--x-->b</description>"
                                                             "</channel></rss>")
                                               << QByteArray("description\n\ta\n\tComment\n\tb\n");
        QTest::newRow("children of the root beside the channel")
            << QByteArray("<rss><channel><title>T</title></channel><item><title>I</title></item></rss>")
            << QByteArray("title\n\tT\nitem - I\n\ttitle\n\t\tI\n");
        QTest::newRow("entity of an external DTD kept") << QByteArray("<!DOCTYPE rss SYSTEM \"rss-0.91.dtd\">"
                                                                      "<rss><channel><title>a&nbsp;b</title>"
                                                                      "</channel></rss>")
                                                        << QByteArray("title\n\ta&nbsp;b\n");
    }

    void importsFeeds()
    {
        QFETCH(QByteArray, feed);
        QFETCH(QByteArray, expected);
        ChannelTree tree;
        QString error;
        QVERIFY2(RssImporter::buildChannelTree(feed, tree, QStringLiteral("feed.rss"), &error), qPrintable(error));
        QCOMPARE(dump(tree), expected);
        // Imported nodes carry no icons: opening the document sets them.
        tree.forEachNode([](ChannelNode &node, int) {
            QCOMPARE(node.imageIndex(), 0);
            QCOMPARE(node.stateIndex(), -1);
        });
    }

    void encodings_data()
    {
        QTest::addColumn<QByteArray>("feed");
        QTest::addColumn<QByteArray>("title");
        const QString euro = QStringLiteral("Caf\u00e9 \u20ac");
        const QByteArray euroUtf8("Caf\xC3\xA9 \xE2\x82\xAC");
        QTest::newRow("UTF-8 undeclared") << QByteArray("<rss><channel><title>Caf\xC3\xA9 \xE2\x82\xAC</title>"
                                                        "</channel></rss>")
                                          << euroUtf8;
        QTest::newRow("UTF-16LE with BOM") << encodedFeed("UTF-16LE", euro, true) << euroUtf8;
        QTest::newRow("UTF-16BE with BOM") << encodedFeed("UTF-16BE", euro, true) << euroUtf8;
        QTest::newRow("ISO-8859-1") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                                                  "<rss><channel><title>Caf\xE9</title></channel></rss>")
                                    << QByteArray("Caf\xC3\xA9");
        QTest::newRow("windows-1252") << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>"
                                                    "<rss><channel><title>Caf\xE9 \x80</title></channel></rss>")
                                      << euroUtf8;
    }

    void encodings()
    {
        QFETCH(QByteArray, feed);
        QFETCH(QByteArray, title);
        ChannelTree tree;
        QString error;
        QVERIFY2(RssImporter::buildChannelTree(feed, tree, QStringLiteral("feed.rss"), &error), qPrintable(error));
        QCOMPARE(dump(tree), "title\n\t" + title + '\n');
    }

    void refusesFeeds_data()
    {
        QTest::addColumn<QByteArray>("feed");
        QTest::addColumn<QString>("message");
        const QString invalid = RssImporter::invalidRssMessage();
        QTest::newRow("RSS 1.0") << QByteArray("<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
                                               "xmlns=\"http://purl.org/rss/1.0/\"><channel><title>T</title>"
                                               "</channel><item><title>I</title></item></rdf:RDF>")
                                 << invalid;
        QTest::newRow("root without a channel") << QByteArray("<rss><item><title>x</title></item></rss>") << invalid;
        QTest::newRow("channel not below the root") << QByteArray("<rss><x><channel><title>t</title></channel></x>"
                                                                  "</rss>")
                                                    << invalid;
        QTest::newRow("empty file") << QByteArray(" \n") << invalid;
        QTest::newRow("not well-formed") << QByteArray("<rss>\n<channel>\n<title>x</channel></rss>")
                                         << QStringLiteral("feed.rss is not well-formed XML");
        QTest::newRow("unknown encoding") << QByteArray("<?xml version=\"1.0\" encoding=\"x-nothing\"?><rss/>")
                                          << QStringLiteral("feed.rss is not well-formed XML");
        QTest::newRow("entity expansion")
            << QByteArray("<!DOCTYPE rss [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;"
                          "&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;"
                          "&c;&c;&c;&c;&c;\">]><rss><channel><title>&d;&d;&d;&d;</title></channel></rss>")
            << QStringLiteral("feed.rss is not well-formed XML");
        QTest::newRow("nested too deep") << QByteArray("<rss><channel>") + QByteArray("<a>").repeated(600)
                                                + QByteArray("</a>").repeated(600) + "</channel></rss>"
                                         << QStringLiteral("nested more than 500 levels");
    }

    void refusesFeeds()
    {
        QFETCH(QByteArray, feed);
        QFETCH(QString, message);
        ChannelTree tree;
        tree.appendNode(nullptr, "left over");
        QString error;
        QVERIFY(!RssImporter::buildChannelTree(feed, tree, QStringLiteral("feed.rss"), &error));
        QVERIFY2(error.startsWith(message) || error.contains(message), qPrintable(error));
        QVERIFY(tree.isEmpty());
    }

    void documentPaths_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("document");
        QTest::newRow("extension replaced") << "/d/feed.xml"
                                            << "/d/feed.rds";
        QTest::newRow("commas removed from the name") << "/d/my,feed,.rss"
                                                      << "/d/myfeed.rds";
        QTest::newRow("commas kept in folders") << "/a,b/feed.rss"
                                                << "/a,b/feed.rds";
        QTest::newRow("last extension only") << "/d/a.b.rss"
                                             << "/d/a.b.rds";
        QTest::newRow("no extension") << "/d/feed"
                                      << "/d/feed.rds";
        QTest::newRow("query in a fetched name") << "/d/feed.xml?x=1"
                                                 << "/d/feed.rds";
    }

    void documentPaths()
    {
        QFETCH(QString, source);
        QFETCH(QString, document);
        QCOMPARE(RssImporter::documentPathFor(source), document);
    }

    void importsAFileBesideIt()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("my,feed.rss"));
        QVERIFY(TestFiles::write(source, kFullFeed));
        QStringList statuses;
        QString error;
        const QString document =
            RssImporter::importFile(source, &error, [&](const QString &text) { statuses << text; });
        QCOMPARE(document, dir.filePath(QStringLiteral("myfeed.rds")));
        QCOMPARE(statuses,
                 QStringList({"Parsing RSS file", "Parsing done, cleaning up", "Saving resulting file to disk...",
                              "myfeed.rds retrieved and parsed succesfully"}));
        ChannelTree tree;
        QVERIFY(ChannelDocumentFile().LoadTreeFromFile(tree, document, &error));
        QCOMPARE(dump(tree), QByteArray(kFullFeedDump));
    }

    void failedImportKeepsTheDocument_data()
    {
        QTest::addColumn<QByteArray>("feed");
        QTest::addColumn<QString>("message");
        QTest::newRow("not RSS") << QByteArray("<html><body>x</body></html>") << RssImporter::invalidRssMessage();
        QTest::newRow("broken") << QByteArray("<rss><channel>") << QStringLiteral("is not well-formed XML");
    }

    void failedImportKeepsTheDocument()
    {
        QFETCH(QByteArray, feed);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("feed.xml"));
        const QString document = dir.filePath(QStringLiteral("feed.rds"));
        QVERIFY(TestFiles::write(source, feed));
        QVERIFY(TestFiles::write(document, "earlier document"));
        QString error;
        QVERIFY(RssImporter::importFile(source, &error).isEmpty());
        QVERIFY2(error.contains(message), qPrintable(error));
        QCOMPARE(TestFiles::read(document), QByteArray("earlier document"));
    }

    void missingFileIsNamed()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("absent.rss"));
        QString error;
        QVERIFY(RssImporter::importFile(source, &error).isEmpty());
        QVERIFY2(error.contains(source), qPrintable(error));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("absent.rds"))));
    }

    void storesFetchedFeeds_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name"); // empty: refused
        QTest::newRow("path") << "http://example.com/news/feed.xml"
                              << "feed.xml";
        QTest::newRow("backslash") << "http://example.com/a\\b.rss"
                                   << "b.rss";
        QTest::newRow("port without path") << "http://example.com:8080"
                                           << "8080";
        QTest::newRow("query kept") << "http://example.com/feed.php?id=3"
                                    << "feed.php?id=3";
        QTest::newRow("ends in a slash") << "http://example.com/" << QString();
        QTest::newRow("dot dot") << "http://example.com/a/.." << QString();
        QTest::newRow("dot") << "http://example.com/." << QString();
    }

    void storesFetchedFeeds()
    {
        QFETCH(QString, address);
        QFETCH(QString, name);
        QTemporaryDir app;
        QVERIFY(QDir(app.path()).mkdir(QStringLiteral("data")));
        qputenv("TALLOWMERE_APP_DIR", app.path().toUtf8());
        QString error;
        const QString path = RssImporter::storeFetchedFeed(address, "<rss/>", &error);
        qunsetenv("TALLOWMERE_APP_DIR");
        if (name.isEmpty()) {
            QVERIFY(path.isEmpty());
            QVERIFY2(error.contains(address), qPrintable(error));
            QCOMPARE(QDir(app.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"data"}));
            QVERIFY(QDir(app.filePath(QStringLiteral("data"))).isEmpty());
        } else {
            QCOMPARE(path, app.filePath(QStringLiteral("data/") + name));
            QCOMPARE(TestFiles::read(path), QByteArray("<rss/>"));
        }
    }

    void checksAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("hosts");
        QTest::addColumn<int>("check");
        using C = RssImporter::AddressCheck;
        QTest::newRow("empty") << "" << QStringList() << int(C::Incomplete);
        QTest::newRow("scheme only") << "HTTP://" << QStringList() << int(C::Incomplete);
        QTest::newRow("no scheme") << "example.com/feed.xml" << QStringList() << int(C::Ok);
        QTest::newRow("no host listed") << "http://feeds.example.com/x" << QStringList() << int(C::Ok);
        QTest::newRow("listed host") << "http://FEEDS.example.com/x" << QStringList({"feeds.example.com"})
                                     << int(C::Unsupported);
        QTest::newRow("other host") << "http://example.org/x" << QStringList({"feeds.example.com"}) << int(C::Ok);
    }

    void checksAddresses()
    {
        QFETCH(QString, address);
        QFETCH(QStringList, hosts);
        QFETCH(int, check);
        QCOMPARE(int(RssImporter::checkAddress(address, hosts)), check);
    }
};

QTEST_GUILESS_MAIN(TestRssImporter)
#include "tst_rssimporter.moc"
