// Real feeds (a few from the shared corpus, checked in under tests/data/roundtrip) go through
// import, opening, an edit of their last item through the edit page's boxes and a save, and
// must come out the same for a namespace-aware reader. scripts/feed-roundtrip.py runs the same
// comparison over a whole folder of feeds through the command-line companion.
#include "FeedComparison.h"
#include "TestFiles.h"
#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelDocumentLoading.h"
#include "core/channel/ChannelItems.h"
#include "core/channel/ChannelTree.h"
#include "core/channel/RssWriter.h"
#include "core/common/Clock.h"
#include "core/import/RssImporter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using FeedComparison::Element;

namespace {

// Hands out only the root of the parsed feed. The root is assigned even when parsing fails, so
// callers must check the return value before they look at it.
bool parse(const QByteArray &xml, Element *root, QString *error)
{
    FeedComparison::Feed feed;
    const bool ok = FeedComparison::parse(xml, &feed, error);
    *root = feed.root;
    return ok;
}

} // namespace

// The tests share one road: RssImporter turns a feed file into a document, parserssfile() opens
// that into a tree and the channel's box values, RssWriter exports the tree, and the saved feed is
// parsed again for comparison. Each step needs the result of the one before, so each is checked at
// once, with its error text as the failure message.
class TestFeedRoundTrip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void feedsSurviveImportEditAndSave_data()
    {
        QTest::addColumn<QString>("feed");
        // TALLOWMERE_TEST_DATA has to be a string literal, since it is joined with the folder name
        // at compile time.
        const QDir folder(QStringLiteral(TALLOWMERE_TEST_DATA "/roundtrip"));
        const QStringList names = folder.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
        // A missing or thinned-out folder fails here instead of quietly testing less.
        QVERIFY(names.size() >= 5);
        for (const QString &name : names)
            QTest::newRow(qPrintable(name)) << folder.filePath(name);
    }

    void feedsSurviveImportEditAndSave()
    {
        QFETCH(QString, feed);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("feed.rss"));
        // The import works on a copy, so the checked-in feed stays untouched and can be read again
        // below as the "before" side.
        QVERIFY(QFile::copy(feed, source));
        QString error;
        // An empty path means the import failed; the reason is then in `error`.
        const QString document = RssImporter::importFile(source, &error);
        QVERIFY2(!document.isEmpty(), qPrintable(error));

        ChannelTree tree;
        ChannelBoxValues boxes;
        QVERIFY2(ChannelDocumentLoading::parserssfile(tree, document, boxes, &error), qPrintable(error));
        // The last item through the edit page, every box as it was: it keeps its place.
        ChannelNode *last = nullptr;
        // Runs through all rows without stopping, so the last row that opens the item editor wins.
        // A feed without items leaves `last` null and skips the edit.
        for (int row = 0; row < tree.topLevelCount(); ++row) {
            if (ChannelItems::opensItemEditor(*tree.topLevel(row)))
                last = tree.topLevel(row);
        }
        if (last) {
            // An element the item lacks reads as no value and goes back as an empty one, like a
            // box nobody touched. The saved items must still equal the source's, so such an empty
            // field may not add anything the comparison sees.
            const ItemReadout shown = ChannelItems::readItem(*last);
            ItemFields fields;
            fields.title = shown.title.value_or(QByteArray());
            fields.link = shown.link.value_or(QByteArray());
            fields.pubDate = shown.pubDate.value_or(QByteArray());
            fields.description = shown.description.value_or(QByteArray());
            fields.category = shown.category.value_or(QByteArray());
            fields.author = shown.author.value_or(QByteArray());
            // The node pointer is not used again after the replacement; later steps go through the
            // tree.
            ChannelItems::replaceItem(tree, last, fields);
        }
        QStringList status;
        RssWriterOutlets outlets;
        outlets.status = [&status](const QString &text) { status << text; };
        QVERIFY2(RssWriter(Clock::current())
                     .export_rssfile(tree, dir.filePath(QStringLiteral("saved.rss")), outlets, &error),
                 qPrintable(error));
        // last() needs a list that is not empty, so this also relies on the export giving at least
        // one status.
        QVERIFY2(!status.last().contains(QLatin1String("without a namespace")), qPrintable(status.last()));

        Element before, after;
        QVERIFY2(parse(TestFiles::read(feed), &before, &error), qPrintable(error));
        QVERIFY2(parse(TestFiles::read(dir.filePath(QStringLiteral("saved.rss"))), &after, &error), qPrintable(error));
        // This one view, made from the source's root, reads both feeds, so the saved elements are
        // looked up by the same rules as the original ones.
        const FeedComparison::RssView rss(before);
        QCOMPARE(after.name, before.name);
        const Element *sourceChannel = rss.child(before, "channel");
        const Element *savedChannel = rss.child(after, "channel");
        QVERIFY(sourceChannel && savedChannel);
        QCOMPARE(rss.channelElements(*savedChannel, false), rss.channelElements(*sourceChannel, true));
        const QList<QStringList> sourceItems = rss.itemElements(*sourceChannel);
        QList<QStringList> savedItems = rss.itemElements(*savedChannel);
        // When no source item has a guid, one added on the way would count as a difference, so it
        // is taken out of the saved list, which is why that list is not const. As soon as one
        // source item has a guid, nothing is dropped and every guid must match.
        if (!rss.anyGuid(sourceItems))
            rss.dropGeneratedGuid(savedItems);
        // Checked before the loop, so at(i) is in range for both lists. Items are then compared
        // pairwise, which makes a changed order a failure as well.
        QCOMPARE(savedItems.size(), sourceItems.size());
        for (qsizetype i = 0; i < sourceItems.size(); ++i)
            QCOMPARE(savedItems.at(i), sourceItems.at(i));
    }

    // The root's language and a style sheet before the root survive import, opening and two
    // saves, through either reader (a Latin-1 feed goes to Qt's).
    void rootLanguageAndStyleSheetSurvive_data()
    {
        // The feed's other bytes are plain ASCII and valid in both encodings, so the rows differ
        // only in what the declaration says.
        QTest::addColumn<QByteArray>("declaration");
        QTest::newRow("utf-8") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        QTest::newRow("latin-1") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
    }
    void rootLanguageAndStyleSheetSurvive()
    {
        QFETCH(QByteArray, declaration);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("feed.rss"));
        // Holds four instructions besides the declaration: two before the root, one inside the
        // channel and one after the root. Only the first two are expected back below. The &amp; in
        // the style sheet's address is not an entity inside an instruction and must come out
        // letter for letter.
        TestFiles::write(source, declaration
                                     + "\n<?xml-stylesheet type=\"text/xsl\" href=\"/feed.xsl?a=1&amp;b\"?>\n"
                                       "<?no-data?>\n<rss version=\"2.0\" xml:lang=\"de-AT\" "
                                       "xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\"><channel>"
                                       "<title>T</title><link>http://x/</link><description>d</description>"
                                       "<?inside channel?><item><title>I</title><guid>g</guid></item>"
                                       "</channel></rss>\n<?after root?>\n");
        QString error;
        const QString document = RssImporter::importFile(source, &error);
        QVERIFY2(!document.isEmpty(), qPrintable(error));
        ChannelTree tree;
        ChannelBoxValues boxes;
        QVERIFY2(ChannelDocumentLoading::parserssfile(tree, document, boxes, &error), qPrintable(error));
        // Both saves use the same tree, so the second shows that the first did not use up or
        // double the instructions or the root's attributes.
        for (const char *name : {"one.rss", "two.rss"}) {
            QVERIFY2(RssWriter(Clock::current()).export_rssfile(tree, dir.filePath(QLatin1String(name)), {}, &error),
                     qPrintable(error));
            // The saved lines end in CR LF; splitting at the line feed leaves the "\r" that the
            // expected values carry. The style sheet must be the third line, the other instruction
            // the fourth and the root the fifth.
            const QByteArrayList lines = TestFiles::read(dir.filePath(QLatin1String(name))).split('\n');
            QCOMPARE(lines.at(2), QByteArray("<?xml-stylesheet type=\"text/xsl\" href=\"/feed.xsl?a=1&amp;b\"?>\r"));
            QCOMPARE(lines.at(3), QByteArray("<?no-data?>\r"));
            QVERIFY2(lines.at(4).startsWith("<rss version=\"2.0\" xml:lang=\"de-AT\" xmlns:itunes="),
                     lines.at(4).constData());
            Element saved;
            QVERIFY2(parse(TestFiles::read(dir.filePath(QLatin1String(name))), &saved, &error), qPrintable(error));
            // Attributes read as {namespace}name=value. The xml prefix is bound to this namespace
            // by the XML standard, so the entry proves that the prefix was kept, not just the
            // letters "lang".
            QVERIFY(saved.attributes.contains(QStringLiteral("{http://www.w3.org/XML/1998/namespace}lang=de-AT")));
        }
        // Reopened from the document the second save wrote.
        ChannelTree reopened;
        // The document lies beside the exported feed under the same base name: two.rss was saved
        // with two.rds.
        QVERIFY(ChannelDocumentLoading::parserssfile(reopened, dir.filePath(QStringLiteral("two.rds")), boxes, &error));
        QCOMPARE(ChannelAttributes::rootAttributes(reopened), (QList<ChannelAttribute>{{"xml:lang", "de-AT"}}));
        // The style sheet and <?no-data?>; the instructions inside the channel and after the root
        // are not among them.
        QCOMPARE(ChannelAttributes::instructionsBeforeRoot(reopened).size(), 2);
    }

    // Markup inside a value is shown in its box as markup; a changed box replaces all of it,
    // and the saved feed carries the new text as text (no left-over nested elements).
    void markupInABoxIsShownAndReplacedWhole()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("feed.rss"));
        QVERIFY(
            QFile::copy(QStringLiteral(TALLOWMERE_TEST_DATA "/roundtrip/channel-attributes-and-markup.xml"), source));
        QString error;
        const QString document = RssImporter::importFile(source, &error);
        QVERIFY2(!document.isEmpty(), qPrintable(error));
        ChannelTree tree;
        ChannelBoxValues boxes;
        QVERIFY2(ChannelDocumentLoading::parserssfile(tree, document, boxes, &error), qPrintable(error));
        // The box shows source markup, so the link's &amp; stays escaped and is not turned into a
        // bare ampersand.
        QCOMPARE(boxes.description.value_or(QByteArray()),
                 QByteArray("Intro <b>bold</b> and <a href=\"http://example.org/a?x=1&amp;y=2\">a link</a> tail"));

        ChannelNode *item = nullptr;
        for (int row = 0; row < tree.topLevelCount(); ++row) {
            if (ChannelItems::opensItemEditor(*tree.topLevel(row)))
                item = tree.topLevel(row);
        }
        // Guards the dereference in the next line; unlike the round trip above, this test cannot
        // do without an item.
        QVERIFY(item);
        const ItemReadout shown = ChannelItems::readItem(*item);
        QCOMPARE(shown.description.value_or(QByteArray()), QByteArray("Item <i>markup</i> stays"));

        // The new text has a bare ampersand and tags that are meant as plain characters, so the
        // writer has to escape them for the saved feed to parse at all and to give the same text
        // back.
        ChannelAttributes::setBoxText(tree, tree.findelement("Description"), "Intro <b>bolder</b> & more");
        ItemFields fields;
        fields.title = shown.title.value_or(QByteArray());
        fields.description = "Item <i>changed</i>";
        ChannelItems::replaceItem(tree, item, fields);
        QVERIFY2(
            RssWriter(Clock::current()).export_rssfile(tree, dir.filePath(QStringLiteral("saved.rss")), {}, &error),
            qPrintable(error));

        Element saved;
        QVERIFY2(parse(TestFiles::read(dir.filePath(QStringLiteral("saved.rss"))), &saved, &error), qPrintable(error));
        const FeedComparison::RssView rss(saved);
        const Element *channel = rss.child(saved, "channel");
        QVERIFY(channel);
        const Element *description = rss.child(*channel, "description");
        QVERIFY(description);
        // The tags stand inside the quotes, so they were read as characters of one text. A nested
        // <b> element left over from the old value would give a different string.
        QCOMPARE(description->canonical(), QStringLiteral("description()\"Intro <b>bolder</b> & more\""));
        const Element *savedItem = rss.child(*channel, "item");
        // Both lookups can give null, and the next line dereferences the second.
        QVERIFY(savedItem && rss.child(*savedItem, "description"));
        QCOMPARE(rss.child(*savedItem, "description")->canonical(),
                 QStringLiteral("description()\"Item <i>changed</i>\""));
    }
};

QTEST_GUILESS_MAIN(TestFeedRoundTrip)
#include "tst_feedroundtrip.moc"
