/*
 * Tests how episode and show fields are read from a channel tree and written back to it, and what
 * then appears in the RSS text. Most tests build a small tree, read a struct of fields, change it,
 * write it back, and look at the tree's nodes or at the feed from feedText(). Writing works
 * against what the tree already holds, so the same fields can give different results on different
 * trees, and several tests write more than once for that reason. The last tests cover settings
 * that are saved with the document but kept out of the feed, and the byte layout of the block that
 * holds them.
 */
#include "TreeText.h"
#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelDataBlock.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelItems.h"
#include "core/channel/ChannelTree.h"
#include "core/channel/RssWriter.h"
#include "core/common/Clock.h"
#include "core/podcast/EpisodeItems.h"
#include "core/podcast/PodcastNames.h"
#include "core/podcast/ShowItems.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {

// Given to the writer through FixedClock, so that two feeds made from the same tree can be
// compared byte for byte.
const QDateTime kNow(QDate(2026, 3, 2), QTime(9, 30), QTimeZone::utc());

// Makes a new writer for each call, so whatever stays the same between two calls, such as a guid,
// must be stored in the tree.
QByteArray feedText(const ChannelTree &tree)
{
    FixedClock clock(kNow);
    return RssWriter(clock).rssLines(tree, {}).join("\n");
}

// A channel with one item as an import leaves it: an enclosure with an attribute of its own,
// an element this program does not edit, and a guid.
void buildImported(ChannelTree &tree)
{
    // One tab stands for one level of depth. The item's children are then 0 Title, 1 enclosure, 2
    // media:rating and 3 guid, and the tests use these indexes.
    TreeText::build(tree, {"Title", "\tShow", "Link", "\thttps://show.example/", "Item - One", "\tTitle", "\t\tOne",
                           "\tenclosure", "\tmedia:rating", "\t\tnonadult", "\tguid", "\t\tabc-1"});
    ChannelNode *item = tree.findelement("Item - One");
    // The text form carries names and text only, so the enclosure's attributes are set separately.
    // Their order matters, since a test compares them as a list.
    ChannelAttributes::setAttributes(
        tree, item->child(1),
        {{"url", "http://old.example/1.mp3"}, {"length", "10"}, {"type", "audio/mpeg"}, {"data-x", "kept"}});
}

} // namespace

// Episodes and the show's fields in the channel tree, and the settings a document keeps for
// itself.
class TestPodcastItems : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void episodeFieldsChangeOnlyTheirElements()
    {
        ChannelTree tree;
        buildImported(tree);
        ChannelNode *item = tree.findelement("Item - One");
        EpisodeFields fields = EpisodeItems::read(tree, *item);
        QCOMPARE(fields.enclosureUrl, QByteArray("http://old.example/1.mp3"));
        QCOMPARE(fields.enclosureLength, QByteArray("10"));

        // The enclosure type is left as it was read. Writing takes the whole struct, so fields
        // have to be read first: one left empty would take its value out of the tree.
        fields.enclosureUrl = "https://new.example/1.mp3";
        fields.enclosureLength = "2048";
        fields.duration = "00:01:05";
        fields.episode = "4";
        fields.season = "2";
        fields.episodeType = "bonus";
        fields.explicitFlag = "false";
        fields.image = "https://new.example/1.png";
        EpisodeItems::write(tree, item, fields);
        QCOMPARE(EpisodeItems::read(tree, *item), fields);
        // The enclosure keeps its own attribute and place; the other elements stay.
        QCOMPARE(
            ChannelAttributes::attributes(*item->child(1)),
            (QList<ChannelAttribute>{
                {"url", "https://new.example/1.mp3"}, {"length", "2048"}, {"type", "audio/mpeg"}, {"data-x", "kept"}}));
        QCOMPARE(ChannelAttributes::text(*item->child(2)), QByteArray("nonadult"));
        const QByteArray feed = feedText(tree);
        QVERIFY2(feed.contains("<itunes:image href=\"https://new.example/1.png\"/>"), feed.constData());
        QVERIFY(feed.contains("<itunes:episodeType>bonus</itunes:episodeType>"));
        // The tree was built without a namespace declaration, so this one has to come from writing
        // the itunes elements.
        QVERIFY(feed.contains("xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\""));

        // Emptied fields take their elements away; the enclosure goes when all three are empty.
        EpisodeItems::write(tree, item, {});
        // The enclosure goes although it still had data-x, an attribute that the fields do not
        // cover.
        QCOMPARE(EpisodeItems::read(tree, *item), EpisodeFields());
        // The four entries skipped are the show's Title and Link, each with its text.
        QCOMPARE(TreeText::dump(tree).mid(4), (QByteArrayList{"Item - One", "\tTitle", "\t\tOne", "\tmedia:rating",
                                                              "\t\tnonadult", "\tguid", "\t\tabc-1"}));
    }

    // podcast:season and podcast:episode carry the itunes numbers with their name and display
    // text; made only when one is given.
    void namespaceSeasonAndEpisode()
    {
        ChannelTree tree;
        buildImported(tree);
        ChannelNode *item = tree.findelement("Item - One");
        EpisodeFields fields = EpisodeItems::read(tree, *item);
        fields.season = "2";
        fields.episode = "5";
        EpisodeItems::write(tree, item, fields);
        // The numbers alone make only the itunes elements; a season name or an episode display
        // text is what brings in the podcast ones.
        QVERIFY(!feedText(tree).contains("<podcast:"));
        fields.seasonName = "Harbour life";
        fields.episodeDisplay = "5a";
        EpisodeItems::write(tree, item, fields);
        QCOMPARE(EpisodeItems::read(tree, *item), fields);
        QByteArray feed = feedText(tree);
        QVERIFY2(feed.contains("<podcast:season name=\"Harbour life\">2</podcast:season>"), feed.constData());
        QVERIFY(feed.contains("<podcast:episode display=\"5a\">5</podcast:episode>"));
        // Kept in step with the numbers while there; the label may go and the element stays.
        fields.season = "3";
        fields.episodeDisplay.clear();
        EpisodeItems::write(tree, item, fields);
        feed = feedText(tree);
        // The changed number has to reach both elements, or the feed would give two different
        // seasons for one episode.
        QVERIFY(feed.contains("<podcast:season name=\"Harbour life\">3</podcast:season>"));
        // Here the fields hold a number and no label, as they did at the first write, yet the
        // element is written. The result depends on whether the tree already has it, not on the
        // fields alone.
        QVERIFY2(feed.contains("<podcast:episode>5</podcast:episode>"), feed.constData());
        EpisodeItems::write(tree, item, {});
        QVERIFY(!feedText(tree).contains("<podcast:"));
    }

    void guids()
    {
        ChannelTree tree;
        // A colon in a title does not make an item a prefixed element.
        TreeText::build(tree,
                        {"Title", "\tShow", "Item - One", "\tTitle", "\t\tOne", "\tguid", "\t\tabc-1", "Item - Two",
                         "\tTitle", "\t\tTwo", "\tGUID", "Item - Three: the end", "\tTitle", "\t\tThree: the end"});
        ChannelNode *one = tree.findelement("Item - One");
        QVERIFY(EpisodeItems::hasGuid(*one));
        // False means that nothing was changed.
        QVERIFY(!EpisodeItems::ensureGuid(tree, one));     // an item's own guid is never replaced
        // Item - Two has a GUID element without text and Item - Three has none at all, which makes
        // two. The upper-case name is still recognised as a guid.
        QCOMPARE(EpisodeItems::itemsWithoutGuid(tree), 2); // an empty guid is none

        QCOMPARE(EpisodeItems::giveEveryItemAGuid(tree), 2);
        QCOMPARE(EpisodeItems::itemsWithoutGuid(tree), 0);
        // Gives the number of guids made, so a second run finds nothing to do and gives 0.
        QCOMPARE(EpisodeItems::giveEveryItemAGuid(tree), 0);
        const ChannelNode *two = tree.findelement("Item - Two");
        QCOMPARE(two->childCount(), 2); // the empty guid was replaced, not kept beside the new one
        // A made-up guid is not a web address, and RSS readers take a guid for a permalink unless
        // this attribute says false.
        QCOMPARE(ChannelAttributes::attribute(*two->child(1), "isPermaLink"), QByteArray("false"));
        const QByteArray feed = feedText(tree);
        // Counts opening tags only, as "</guid" does not match. The imported guid keeps its plain
        // form, without the attribute.
        QCOMPARE(feed.count("<guid"), 3);
        QVERIFY(feed.contains("<guid>abc-1</guid>"));
    }

    void addedEpisodesAreItemsWithTheirOwnGuids()
    {
        ChannelTree tree;
        tree.buildNewChannel("Show", "https://show.example/", "About", kNow);
        ItemFields item;
        item.title = "One";
        item.link = "https://show.example/1";
        EpisodeFields episode;
        episode.enclosureUrl = "https://show.example/1.mp3";
        episode.enclosureLength = "5";
        episode.enclosureType = "audio/mpeg";
        // The returned node is still used after the second episode is added, so adding one must
        // not move or replace the nodes of earlier ones.
        const ChannelNode *first = EpisodeItems::addEpisode(tree, item, episode);
        const ChannelNode *second = EpisodeItems::addEpisode(tree, item, {});
        QCOMPARE(EpisodeItems::read(tree, *first), episode);
        // Skips the 18 entries that buildNewChannel() makes, so a change to the new channel's
        // elements changes this offset. The guid comes third in the item, after title and link,
        // which is why child(2) is used below.
        QCOMPARE(TreeText::dump(tree).mid(18, 6), (QByteArrayList{"Item - One", "\tTitle", "\t\tOne", "\tLink",
                                                                  "\t\thttps://show.example/1", "\tguid"}));
        // Both episodes were added with the same title and link, so a guid worked out from these
        // alone would be the same twice.
        QVERIFY(ChannelAttributes::text(*first->child(2)) != ChannelAttributes::text(*second->child(2)));
        // Saved twice, the feed's guids are the items' own.
        const QByteArray feed = feedText(tree);
        QCOMPARE(feed.count("<guid isPermaLink=\"false\">"), 2);
        QVERIFY(feed.contains(ChannelAttributes::text(*first->child(2))));
        QCOMPARE(feedText(tree).count(ChannelAttributes::text(*second->child(2))), 1);
    }

    void showFieldsRoundTrip()
    {
        ChannelTree tree;
        tree.buildNewChannel("Show", "https://show.example/", "About", kNow);
        // A null parent puts the element at the channel's own level. The hub link is there before
        // the write, which must tell it from the self link by its rel value and leave it alone.
        ChannelAttributes::appendElement(tree, nullptr, "atom:link", {},
                                         {{"rel", "hub"}, {"href", "https://hub.example/"}});
        ShowFields show;
        show.author = "Ann";
        show.ownerName = "Ann Example";
        show.ownerEmail = "ann@show.example";
        show.image = "https://show.example/art.png";
        show.category = "Arts";
        show.subcategory = "Books";
        show.explicitFlag = "false";
        show.type = "serial";
        show.podcastGuid = "0e5a3e59-1e30-5a30-8f4d-1a45a8e1c2ad";
        show.locked = true;
        show.selfLink = "https://show.example/feed.xml";
        show.language = "de-de";
        show.mediaAddress = "https://show.example/episodes/";
        ShowItems::write(tree, show);
        // Covers the media address too, although that is not an element of the feed: it is kept as
        // a document setting and read back from there.
        QCOMPARE(ShowItems::read(tree), show);

        const QByteArray feed = feedText(tree);
        // The owner attribute of podcast:locked is filled from ownerEmail, and the subcategory
        // becomes a category element inside the first one.
        for (const char *line :
             {"<itunes:category text=\"Arts\">", "<itunes:category text=\"Books\"/>",
              "<podcast:locked owner=\"ann@show.example\">yes</podcast:locked>",
              "<atom:link href=\"https://show.example/feed.xml\" rel=\"self\" type=\"application/rss+xml\"/>",
              "<atom:link rel=\"hub\" href=\"https://hub.example/\"/>", "<language>de-de</language>",
              "xmlns:podcast=\"https://podcastindex.org/namespace/1.0\""})
            QVERIFY2(feed.contains(line), line);
        // The media address is the only value set above that contains this text, so finding it
        // would mean that the setting had reached the feed.
        QVERIFY(!feed.contains("show.example/episodes"));

        // Cleared, the podcast elements go; the language, the hub link and the rest stay.
        ShowFields cleared;
        ShowItems::write(tree, cleared);
        // An empty language leaves the channel's language as it is, unlike the other fields here,
        // so the expected struct needs it put back.
        cleared.language = "de-de";
        QCOMPARE(ShowItems::read(tree), cleared);
        const QByteArray plain = feedText(tree);
        QVERIFY(!plain.contains("itunes:") && !plain.contains("podcast:") && !plain.contains("rel=\"self\""));
        QVERIFY(plain.contains("rel=\"hub\""));
    }

    // The boxes say "true" and "false"; a feed that says "yes"/"no" (or "explicit"/"clean")
    // keeps its words: an unchanged box changes nothing, a changed one answers in the feed's
    // own words.
    void explicitKeepsTheFeedsWords_data()
    {
        QTest::addColumn<QByteArray>("feed");
        QTest::addColumn<QByteArray>("box");
        QTest::addColumn<QByteArray>("written");
        // The columns are the word in the feed, the value of the box and the word expected after
        // writing. The words form pairs: yes and no, explicit and clean, true and false. A change
        // picks the other word of the same pair and follows its capital, so "Yes" becomes "No".
        QTest::newRow("no, unchanged") << QByteArray("no") << QByteArray("false") << QByteArray("no");
        QTest::newRow("no, changed") << QByteArray("no") << QByteArray("true") << QByteArray("yes");
        QTest::newRow("Yes, changed") << QByteArray("Yes") << QByteArray("false") << QByteArray("No");
        QTest::newRow("clean, changed") << QByteArray("clean") << QByteArray("true") << QByteArray("explicit");
        QTest::newRow("true, changed") << QByteArray("true") << QByteArray("false") << QByteArray("false");
        QTest::newRow("none, set") << QByteArray() << QByteArray("true") << QByteArray("true");
        QTest::newRow("emptied") << QByteArray("no") << QByteArray() << QByteArray();
    }
    void explicitKeepsTheFeedsWords()
    {
        QFETCH(QByteArray, feed);
        QFETCH(QByteArray, box);
        QFETCH(QByteArray, written);
        ChannelTree tree;
        buildImported(tree);
        ChannelNode *item = tree.findelement("Item - One");
        // An empty word stands for a feed without the element. Otherwise the show and the episode
        // both get it, since the same rule is tested on each.
        if (!feed.isEmpty()) {
            ChannelAttributes::appendElement(tree, nullptr, "itunes:explicit", feed);
            ChannelAttributes::appendElement(tree, item, "itunes:explicit", feed);
        }
        EpisodeFields episode = EpisodeItems::read(tree, *item);
        episode.explicitFlag = box;
        EpisodeItems::write(tree, item, episode);
        const ChannelNode *element = ChannelAttributes::elementChild(*item, "itunes:explicit");
        // No element is read as empty text, which is what the "emptied" row expects after the
        // write.
        QCOMPARE(element ? ChannelAttributes::text(*element) : QByteArray(), written);

        ShowFields show = ShowItems::read(tree);
        show.explicitFlag = box;
        ShowItems::write(tree, show);
        const ChannelNode *channel = tree.findelement("itunes:explicit");
        QCOMPARE(channel ? ChannelAttributes::text(*channel) : QByteArray(), written);
    }

    // Unticked "Locked" keeps a feed's <podcast:locked>no</podcast:locked> as it was; a locked
    // show unlocked loses the element.
    void lockedKeepsTheFeedsNo()
    {
        ChannelTree tree;
        buildImported(tree);
        ChannelAttributes::appendElement(tree, nullptr, "podcast:locked", "no", {{"owner", "feed@show.example"}});
        // Reads and writes back with no change in between, which must leave the element's text and
        // its owner as they were.
        ShowItems::write(tree, ShowItems::read(tree));
        const ChannelNode *locked = tree.findelement("podcast:locked");
        QVERIFY(locked);
        QCOMPARE(ChannelAttributes::text(*locked), QByteArray("no"));
        QCOMPARE(ChannelAttributes::attributes(*locked), (QList<ChannelAttribute>{{"owner", "feed@show.example"}}));

        ShowFields show = ShowItems::read(tree);
        show.locked = true;
        show.ownerEmail = "ann@show.example";
        ShowItems::write(tree, show);
        // Looked up again instead of using the earlier pointer, since a write may replace the
        // node.
        QCOMPARE(ChannelAttributes::text(*tree.findelement("podcast:locked")), QByteArray("yes"));
        // The element now says "yes", so unlocking takes it away. Only a "no" that was already
        // there is kept, so the write has to look at the present text.
        show.locked = false;
        ShowItems::write(tree, show);
        QVERIFY(!tree.findelement("podcast:locked"));
    }

    void documentSettingsStayOutOfTheFeed()
    {
        ChannelTree tree;
        tree.buildNewChannel("Show", "https://show.example/", "About", kNow);
        // Taken before any setting exists, to compare with the feed afterwards.
        const QByteArray before = feedText(tree);
        QVERIFY(ChannelAttributes::setDocumentSetting(tree, "media-address", QByteArray("https://a.example/")));
        QVERIFY(ChannelAttributes::setDocumentSetting(tree, PodcastNames::kGuidOfferedSetting, QByteArray("yes")));
        QCOMPARE(feedText(tree), before);
        // The namespaces an import sets later share the block with them.
        QList<NamespaceDeclaration> declarations = ChannelAttributes::namespaces(tree);
        declarations.append(NamespaceDeclaration{"itunes", "http://www.itunes.com/dtds/podcast-1.0.dtd"});
        QVERIFY(ChannelAttributes::setNamespaces(tree, declarations));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("show.rds"));
        QVERIFY(ChannelDocumentFile().SaveTreeToFile(tree, path));
        ChannelTree reread;
        QVERIFY(ChannelDocumentFile().LoadTreeFromFile(reread, path));
        // Set above by its plain name and read here through ShowItems, so both must use the same
        // setting name. The next check does the same for kGuidOfferedSetting.
        QCOMPARE(ShowItems::mediaAddress(reread), QByteArray("https://a.example/"));
        QCOMPARE(ChannelAttributes::documentSetting(reread, "guid-offered"), QByteArray("yes"));
        // Only the itunes declaration is counted; the settings in the same block must not turn up
        // as namespaces.
        QCOMPARE(ChannelAttributes::namespaces(reread).size(), 1);

        // An address of spaces alone removes the setting: it reads back as nullopt, not as an
        // empty value, and the other setting stays.
        ShowItems::setMediaAddress(reread, "  ");
        QCOMPARE(ChannelAttributes::documentSetting(reread, "media-address"), std::nullopt);
        QCOMPARE(ChannelAttributes::documentSetting(reread, "guid-offered"), QByteArray("yes"));
        // What a reader would refuse is never stored.
        QVERIFY(!ChannelAttributes::setDocumentSetting(reread, "", QByteArray("x")));
        // Refused are an empty name, a control character and a byte that cannot occur in UTF-8.
        // Each call returns false and leaves the setting unset.
        QVERIFY(!ChannelAttributes::setDocumentSetting(reread, "media-address", QByteArray("a\x01")));
        QVERIFY(!ChannelAttributes::setDocumentSetting(reread, "media-address", QByteArray("\xff")));
        QCOMPARE(ChannelAttributes::documentSetting(reread, "media-address"), std::nullopt);
        // A tree with nothing built in it does not take a setting, and the call says so by
        // returning false.
        ChannelTree empty;
        QVERIFY(!ChannelAttributes::setDocumentSetting(empty, "media-address", QByteArray("x")));
    }

    void settingsSectionOfABlock_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kind");

        // Copies the number's four bytes in the machine's own order, so the rows are built for the
        // byte order of the machine running the test.
        const auto int32 = [](qint32 v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); };
        // A string is its length followed by its bytes: "n" takes 4 + 1 = 5 bytes.
        const auto string = [&](const QByteArray &s) { return int32(qint32(s.size())) + s; };
        const QByteArray head = QByteArray("TMEB\x01", 5);
        // After the head come a flag byte, a number, the count of settings, and then a name and a
        // value for each. Here that is 5 + 1 + 4 + 4 + 17 + 14 = 45 bytes.
        const QByteArray good = head + '\x08' + int32(0) + int32(1) + string("media-address") + string("https://a/");
        QTest::newRow("one setting") << good << int(ChannelDataBlock::Kind::Ours);
        // The flags add up: 0x0A is 0x08 for settings and 0x02 for namespaces. The namespace
        // section comes first, with a count of its own.
        QTest::newRow("with namespaces") << head + '\x0A' + int32(0) + int32(1) + string("itunes") + string("u")
                                                + int32(1) + string("n") + string("v")
                                         << int(ChannelDataBlock::Kind::Ours);
        // A section that is announced must hold something, so a block has one valid form and
        // encodes back to the same bytes.
        QTest::newRow("flag without a setting")
            << head + '\x08' + int32(0) + int32(0) << int(ChannelDataBlock::Kind::Damaged);
        // Five settings are announced and one follows. The count must be checked against the bytes
        // that are left, not trusted.
        QTest::newRow("count beyond the block")
            << head + '\x08' + int32(0) + int32(5) + string("n") + string("v") << int(ChannelDataBlock::Kind::Damaged);
        // This row and the next hold what setDocumentSetting() refuses to store, so reading and
        // writing keep the same rules.
        QTest::newRow("empty name") << head + '\x08' + int32(0) + int32(1) + string("") + string("v")
                                    << int(ChannelDataBlock::Kind::Damaged);
        QTest::newRow("control character") << head + '\x08' + int32(0) + int32(1) + string("n") + string("a\x02")
                                           << int(ChannelDataBlock::Kind::Damaged);
        QTest::newRow("bytes after the section") << good + 'x' << int(ChannelDataBlock::Kind::Damaged);
        // A flag that is not known makes the block damaged instead of being skipped, as the reader
        // could not tell what its section holds.
        QTest::newRow("unknown flag") << head + '\x10' + int32(0) << int(ChannelDataBlock::Kind::Damaged);
    }

    void settingsSectionOfABlock()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        ChannelDataBlock block;
        QCOMPARE(int(ChannelDataBlock::decode(bytes, &block)), kind);
        // The decoded block is looked at only when decoding succeeded; for damaged bytes the
        // returned kind is the whole result.
        if (kind == int(ChannelDataBlock::Kind::Ours))
            QCOMPARE(block.encode(), bytes); // read and written the same way
    }
};

// Creates no application object, so tests added here cannot rely on one, for instance for an event
// loop.
QTEST_APPLESS_MAIN(TestPodcastItems)
#include "tst_podcastitems.moc"
