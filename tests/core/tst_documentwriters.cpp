// The writers of channel documents and feeds (the command line, the save, the import) against
// what would make their own readers refuse the result: they refuse with a reason and write
// nothing, and what they do write reads back.
#include "InProcessCli.h"
#include "TestFiles.h"
#include "TreeText.h"
#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelTree.h"
#include "core/channel/RssWriter.h"
#include "core/common/Clock.h"
#include "core/common/XmlNames.h"
#include "core/import/RssImporter.h"
#include "core/podcast/PodcastAddresses.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

QString nested(int levels)
{
    QStringList steps;
    for (int i = 0; i < levels; ++i)
        steps << QStringLiteral("a");
    return steps.join(QLatin1Char('/'));
}

// A namespace-aware reader's verdict on a written feed: empty when it reads it whole.
QString readerFault(const QByteArray &feed)
{
    QXmlStreamReader reader(feed);
    while (!reader.atEnd())
        reader.readNext();
    return reader.hasError() ? QStringLiteral("%1 (line %2)").arg(reader.errorString()).arg(reader.lineNumber())
                             : QString();
}

QStringList filesIn(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
}

const QByteArray kFeed =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel><title>Pod A</title>"
    "<link>http://a.example/</link><description>D</description>"
    "<item><title>One</title><guid>g1</guid></item></channel></rss>\n";

} // namespace

class TestDocumentWriters : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each command is refused, says why (naming the field), and leaves the document as it was.
    void commandLineRefusesWhatItsReadersCannotTake_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("nesting beyond the document reader")
            << QStringList{"channel", "set", "@doc", nested(513), "v"} << "more than a channel document holds";
        QTest::newRow("control character") << QStringList{"channel", "set", "@doc", "title",
                                                          "a\x01"
                                                          "b"}
                                           << "title holds U+0001, which a feed cannot carry.";
        QTest::newRow("U+FFFF") << QStringList{"channel", "set", "@doc", "title", QStringLiteral("a\uFFFF")}
                                << "title holds U+FFFF";
        QTest::newRow("U+FFFE in an attribute")
            << QStringList{"channel", "set", "@doc", "itunes:image", "", "--attr", QStringLiteral("href=\uFFFE")}
            << "href holds U+FFFE";
        QTest::newRow("attribute name that is no XML name")
            << QStringList{"channel", "set", "@doc", "itunes:image", "", "--attr", QStringLiteral("a\u00A0b=1")}
            << "is not an attribute name";
        QTest::newRow("item title") << QStringList{"item", "add", "@doc", "--title", "x\x02"} << "--title holds U+0002";
        QTest::newRow("description file that is not UTF-8")
            << QStringList{"item", "add", "@doc", "--title", "T", "--description-file", "@latin1"}
            << "holds bytes that are not UTF-8";
        QTest::newRow("media address with a password")
            << QStringList{"channel", "set", "@doc", "media-address", "http://user:secret@media.example/pod/"}
            << "holds a user name or password";
        QTest::newRow("media address with a user, on item add")
            << QStringList{"item", "add", "@doc", "--title", "T", "--media-address", "https://user@media.example/"}
            << "holds a user name or password";
    }
    void commandLineRefusesWhatItsReadersCannotTake()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString doc = dir.filePath(QStringLiteral("show.rds"));
        QCOMPARE(run({QStringLiteral("new"), doc}).status, 0);
        const QByteArray before = TestFiles::read(doc);
        const QString latin1 = dir.filePath(QStringLiteral("notes.txt"));
        QVERIFY(TestFiles::write(latin1, "Caf\xE9"));
        args.replaceInStrings(QStringLiteral("@doc"), doc);
        args.replaceInStrings(QStringLiteral("@latin1"), latin1);

        const CliRun result = run(args);
        QCOMPARE(result.status, 1);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QVERIFY2(!result.err.contains(QStringLiteral("secret")), qPrintable(result.err));
        QCOMPARE(TestFiles::read(doc), before);
        QCOMPARE(run({QStringLiteral("dump"), doc}).status, 0);
    }

    // Up to the reader's depth a path is set and reads back; one more level is refused.
    void deepestPathTheReaderTakes()
    {
        QTemporaryDir dir;
        const QString doc = dir.filePath(QStringLiteral("deep.rds"));
        QCOMPARE(run({QStringLiteral("new"), doc}).status, 0);
        QCOMPARE(run({QStringLiteral("channel"), QStringLiteral("set"), doc, nested(512), QStringLiteral("v")}).status,
                 0);
        const CliRun get = run({QStringLiteral("channel"), QStringLiteral("get"), doc, nested(512)});
        QCOMPARE(get.out, QStringLiteral("v\n"));
    }

    // A tree that holds what a feed or the document cannot carry (from an older version, a
    // damaged file, a window) stops the save naming the node; not one file is written.
    void saveStopsBeforeWritingAnything_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("control character")
            << QByteArray("Gulls\x01", 6) << "\"Item - Gulls / title\" holds U+0001, which a feed cannot carry.";
        QTest::newRow("invalid UTF-8") << QByteArray("Caf\xE9") << "holds bytes that are not UTF-8";
        QTest::newRow("U+FFFE") << QByteArray("a\xEF\xBF\xBE") << "holds U+FFFE";
        QTest::newRow("surrogate written as UTF-8") << QByteArray("a\xED\xA0\x80") << "holds bytes that are not UTF-8";
    }
    void saveStopsBeforeWritingAnything()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        ChannelTree tree;
        TreeText::build(tree, {"Title", "\tT", "Link", "\thttp://a/", "Item - Gulls", "\ttitle", "\t\t" + text});
        QTemporaryDir dir;
        QString error;
        QVERIFY(!RssWriter(FixedClock(QDateTime::fromSecsSinceEpoch(0)))
                     .saveChannel(tree, dir.filePath(QStringLiteral("feed.rss")), {}, &error));
        QVERIFY2(error.startsWith(QStringLiteral("The channel cannot be saved: ")), qPrintable(error));
        QVERIFY2(error.contains(message), qPrintable(error));
        QCOMPARE(filesIn(dir), QStringList());
    }

    void documentBeyondTheReadersLimitsIsNotWritten()
    {
        ChannelTree tree;
        ChannelNode *parent = tree.appendNode(nullptr, "Title");
        for (int level = 1; level <= ChannelDocumentFile::kMaxDepth + 1; ++level)
            parent = tree.appendNode(parent, "n");
        QTemporaryDir dir;
        QString error;
        QVERIFY(!ChannelDocumentFile().SaveTreeToFile(tree, dir.filePath(QStringLiteral("deep.rds")), &error));
        QVERIFY2(error.contains(QStringLiteral("more than a channel document holds")), qPrintable(error));
        QVERIFY(!RssWriter(FixedClock(QDateTime::fromSecsSinceEpoch(0)))
                     .export_rssfile(tree, dir.filePath(QStringLiteral("deep.rss")), {}, &error));
        QCOMPARE(filesIn(dir), QStringList());

        // One level less is written and read back.
        tree.removeNode(parent);
        QVERIFY2(ChannelDocumentFile().SaveTreeToFile(tree, dir.filePath(QStringLiteral("deep.rds")), &error),
                 qPrintable(error));
        ChannelTree again;
        QVERIFY(ChannelDocumentFile().LoadTreeFromFile(again, dir.filePath(QStringLiteral("deep.rds")), &error));
        QCOMPARE(again.nodeCount(), tree.nodeCount());
    }

    // Documents once found to save feeds that no reader takes: each is refused as damaged, or
    // its save stops before writing, or the feed it writes reads whole.
    void hostileDocumentsSaveWellFormedOrNotAtAll_data()
    {
        QTest::addColumn<QString>("path");
        const QDir folder(QStringLiteral(TALLOWMERE_TEST_DATA "/regressions/rds"));
        for (const QString &name : folder.entryList(QDir::Files))
            QTest::newRow(qPrintable(name)) << folder.filePath(name);
    }
    void hostileDocumentsSaveWellFormedOrNotAtAll()
    {
        QFETCH(QString, path);
        ChannelTree tree;
        QString error;
        if (!ChannelDocumentFile().LoadTreeFromFile(tree, path, &error)) {
            QVERIFY2(error.endsWith(QStringLiteral("is not a channel document or is damaged.")), qPrintable(error));
            return;
        }
        QTemporaryDir dir;
        if (!RssWriter(FixedClock(QDateTime::fromSecsSinceEpoch(0)))
                 .saveChannel(tree, dir.filePath(QStringLiteral("feed.rss")), {}, &error)) {
            QVERIFY2(error.startsWith(QStringLiteral("The channel cannot be saved: ")), qPrintable(error));
            QCOMPARE(filesIn(dir), QStringList());
            return;
        }
        QCOMPARE(readerFault(TestFiles::read(dir.filePath(QStringLiteral("feed.rss")))), QString());
    }

    // Declarations a namespace-aware reader refuses and element names no reader takes are left
    // out: the feed reads whole with namespace processing on.
    void savedFeedIsWellFormedWithNamespaces()
    {
        ChannelTree tree;
        TreeText::build(tree, {"Title", "\tT", "Link", "\thttp://a/", "Item - A", "\ttitle", "\t\tA", "\ta&b",
                               "\t\tdropped", "\t1st", "\t\tdropped", "xmlns:errorReportsTo", "\tdropped"});
        QVERIFY(ChannelAttributes::setNamespaces(tree, {{"xml", "urn:not-xml"},
                                                        {"xmlns", "urn:x"},
                                                        {"empty", ""},
                                                        {"itunes", "http://www.itunes.com/dtds/podcast-1.0.dtd"}}));
        ChannelNode *image = ChannelAttributes::appendElement(
            tree, nullptr, "itunes:image", {},
            {{"href", "http://a/i.png"}, {"xmlns:xml", "urn:other"}, {"xmlns:xmlns", "urn:y"}, {"xmlns:p", ""}});
        QVERIFY(image);
        const QByteArray feed = RssWriter(FixedClock(QDateTime::fromSecsSinceEpoch(0))).rssLines(tree, {}).join('\n');
        QCOMPARE(readerFault(feed), QString());
        QVERIFY(feed.contains("xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\""));
        QVERIFY(feed.contains("<itunes:image href=\"http://a/i.png\"/>"));
        QVERIFY(!feed.contains("dropped"));
    }

    // A prefix an element declares for itself reaches only that element: used elsewhere too, it
    // is declared on the root, with the namespace the feed gave it.
    void prefixDeclaredOnOneElementIsDeclaredWhereverUsed()
    {
        const QByteArray feed = "<rss version=\"2.0\"><channel><title>T</title><link>http://a/</link>"
                                "<x:first xmlns:x=\"urn:x\">1</x:first><x:second>2</x:second>"
                                "<item><title>I</title><y:inside xmlns:y=\"urn:y\"><y:deeper/></y:inside></item>"
                                "</channel></rss>";
        ChannelTree tree;
        QString error;
        QVERIFY2(RssImporter::buildChannelTree(feed, tree, QStringLiteral("feed.rss"), &error), qPrintable(error));
        const QByteArray written =
            RssWriter(FixedClock(QDateTime::fromSecsSinceEpoch(0))).rssLines(tree, {}).join('\n');
        QCOMPARE(readerFault(written), QString());
        QVERIFY2(written.contains("<rss version=\"2.0\" xmlns:x=\"urn:x\">"), written.constData());
    }

    // The name check the writers and the quick reader use gives Qt's reader's verdict, outside
    // ASCII too (where libxml2 takes more).
    void namesAsANamespaceAwareReaderTakesThem_data()
    {
        QTest::addColumn<QByteArray>("name");
        for (const char *name : {"a",
                                 "itunes:image",
                                 "_x",
                                 "a-b.c",
                                 "caf\xC3\xA9",
                                 "\xE6\x97\xA5\xE6\x9C\xAC",
                                 "a\xC2\xB7",
                                 "x\xCC\x80",
                                 "a:b:c",
                                 ":e",
                                 "e:",
                                 "1a",
                                 "-a",
                                 "\xC2\xB7"
                                 "a",
                                 "\xCC\x80"
                                 "a",
                                 "a\xC2\xA0"
                                 "b",
                                 "a\xCD\xBE",
                                 "a\xE2\x80\x8D",
                                 "a\xEF\xBF\xBF",
                                 "\xF0\x90\x80\x80",
                                 "a\xE9",
                                 "a b",
                                 "a\xEF\xBF\xBD"})
            QTest::newRow(name) << QByteArray(name);
    }
    void namesAsANamespaceAwareReaderTakesThem()
    {
        QFETCH(QByteArray, name);
        QXmlStreamReader reader("<" + name + " " + name + "=\"v\"/>");
        reader.setNamespaceProcessing(false);
        while (!reader.atEnd())
            reader.readNext();
        QCOMPARE(XmlNames::isQualifiedName(name), !reader.hasError());
    }

    // A feed imported beside its document is the user's own file: the command line replaces it
    // only with --force, and knows its own feed afterwards.
    void saveReplacesOnlyItsOwnFeedFiles()
    {
        QTemporaryDir dir;
        const QString feed = dir.filePath(QStringLiteral("podA.xml"));
        QVERIFY(TestFiles::write(feed, kFeed));
        CliRun result = run({QStringLiteral("import"), feed});
        QCOMPARE(result.status, 0);
        const QString doc = dir.filePath(QStringLiteral("podA.rds"));
        const QString target = dir.filePath(QStringLiteral("podA"));

        result = run({QStringLiteral("save"), doc, target});
        QCOMPARE(result.status, 1);
        QVERIFY2(result.err.contains(QStringLiteral("podA.xml already exists and was not written by this program")),
                 qPrintable(result.err));
        QVERIFY2(result.err.contains(QStringLiteral("--force")), qPrintable(result.err));
        QCOMPARE(TestFiles::read(feed), kFeed);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("podA.rss"))));

        QCOMPARE(run({QStringLiteral("save"), QStringLiteral("--force"), doc, target}).status, 0);
        QVERIFY(TestFiles::read(feed).contains("<generator>"));
        // Its own feed files are replaced without --force.
        QCOMPARE(run({QStringLiteral("save"), doc, target}).status, 0);

        // Changed by hand (or another program) since: the user's file again.
        QVERIFY(TestFiles::write(dir.filePath(QStringLiteral("podA.rss")), "<rss>edited by hand</rss>"));
        result = run({QStringLiteral("save"), doc, target});
        QCOMPARE(result.status, 1);
        QVERIFY2(result.err.contains(QStringLiteral("podA.rss already exists")), qPrintable(result.err));
        QCOMPARE(TestFiles::read(dir.filePath(QStringLiteral("podA.rss"))), QByteArray("<rss>edited by hand</rss>"));
    }

    void mediaAddressWithCredentialsMakesNoEnclosure()
    {
        QString error;
        QVERIFY(!PodcastAddresses::enclosureAddress(QStringLiteral("http://user:secret@media.example/pod/"),
                                                    QStringLiteral("ep1.mp3"), &error));
        QVERIFY2(error.contains(QStringLiteral("user name or password")), qPrintable(error));
        QVERIFY2(!error.contains(QStringLiteral("secret")), qPrintable(error));
        QCOMPARE(
            PodcastAddresses::enclosureAddress(QStringLiteral("http://media.example/pod"), QStringLiteral("ep1.mp3")),
            QStringLiteral("http://media.example/pod/ep1.mp3"));
    }
};

QTEST_GUILESS_MAIN(TestDocumentWriters)
#include "tst_documentwriters.moc"
