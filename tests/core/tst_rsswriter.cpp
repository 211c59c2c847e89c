/*
 * Checks RssWriter from two sides: the lines rssLines makes in memory, and the files
 * export_rssfile leaves on disk. Trees are mostly built from tab-indented text by TreeText, given
 * a FixedClock so that dates are predictable, and compared line by line; linesOf also masks
 * generated guids. The export tests work in a temporary folder, read the feed back and in places
 * reopen the .rds document to see that the tree survived. XmlEscape::text and
 * RssWriter::withExtension are tested directly from tables, without a tree.
 */
#include "TestFiles.h"
#include "TreeText.h"
#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelTree.h"
#include "core/channel/RssWriter.h"
#include "core/common/Clock.h"
#include "core/common/Product.h"
#include "core/common/XmlEscape.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {

// Hour, minute and second each have a single digit, so kStamp also proves that the writer pads
// them: 9:5:7 must come out as 09:05:07. The two constants describe one moment and have to be
// changed together.
const QDateTime kNow(QDate(2024, 12, 14), QTime(9, 5, 7), QTimeZone::utc());
const QByteArray kStamp = "Sat, 14 Dec 2024 09:05:07 GMT";

// The six lines that open a feed without namespaces. channelValues relies on this count when it
// skips them with mid(6), and the rss element at index 2 is where
// writesAttributesNestingAndPrefixes looks for the xmlns attributes.
QByteArrayList head()
{
    const QByteArray notice = Product::generatorNotice();
    return {"<?xml version=\"1.0\"?>",
            "<!-- RSS generated with " + notice + " -->",
            "<rss version=\"2.0\">",
            " <channel>",
            " <generator>" + notice + "</generator>",
            " <lastBuildDate>" + kStamp + "</lastBuildDate>"};
}

// The writer's lines with generated guids replaced by a fixed marker.
QByteArrayList linesOf(const ChannelTree &tree)
{
    // Both lastBuildDate and the channel's pubDate come from this clock, which is why kStamp is
    // expected in both places.
    FixedClock clock(kNow);
    QByteArrayList lines = RssWriter(clock).rssLines(tree, {});
    // Only JX followed by 32 digits or capital letters A to F is masked. A guid in another form
    // stays as it is and fails the comparison, so the pattern also checks the format.
    static const QRegularExpression generated(QStringLiteral("JX[0-9A-F]{32}"));
    for (QByteArray &line : lines)
        line = QString::fromUtf8(line).replace(generated, QStringLiteral("JX-ID")).toUtf8();
    return lines;
}

} // namespace

// QtTest runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row.
class TestRssWriter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Only title, link, description and time are passed in, yet language and ttl are expected too:
    // buildNewChannel supplies them. The writer does not add them by itself, as channelValues
    // shows with a tree that lacks them.
    void newChannel()
    {
        ChannelTree tree;
        tree.buildNewChannel(ChannelTree::kNewTitle, ChannelTree::kNewLink, ChannelTree::kNewDescription, kNow);
        const QByteArrayList expected = head()
                                        + QByteArrayList{"  <title>New title</title>",
                                                         "  <link>http://www.example.com/</link>",
                                                         "  <description>Description of feed</description>",
                                                         "  <language>en-us</language>",
                                                         "  <ttl>30</ttl>",
                                                         "  <pubDate>" + kStamp + "</pubDate>",
                                                         " </channel>",
                                                         "</rss>"};
        QCOMPARE(linesOf(tree), expected);
    }

    // Everything after the channel's pubDate line, for a table of channels.
    void bodyLines_data()
    {
        // Each string is one node and its leading tabs are its depth: "Item - A" is at the top,
        // "\tTitle" is an element of it and "\t\tA" the value of that element. "\t\t" alone is a
        // value node with empty text.
        QTest::addColumn<QByteArrayList>("tree");
        QTest::addColumn<QByteArrayList>("expected");

        // The top-level Title is written ahead of pubDate, so it does not appear in the expected
        // part. The generated guid goes after the item's own elements.
        QTest::newRow("one item gets a generated guid")
            << QByteArrayList{"Title", "\tT", "Item - A", "\tTitle", "\t\tA", "\tLink", "\t\tB"}
            << QByteArrayList{"   <item>", "     <title>A</title>", "     <link>B</link>",
                              "     <guid isPermaLink=\"false\">JX-ID</guid>", "   </item>"};
        QTest::newRow("generated guid only in the last item")
            << QByteArrayList{"Item - A", "\tTitle", "\t\tA", "Item - B", "\tTitle", "\t\tB"}
            << QByteArrayList{"   <item>", "     <title>A</title>", "   </item>",
                              "   <item>", "     <title>B</title>", "     <guid isPermaLink=\"false\">JX-ID</guid>",
                              "   </item>"};
        // Item A has no guid here either and still gets none, because generation concerns the last
        // item, and that one brings its own.
        QTest::newRow("an item's own guid stops generation")
            << QByteArrayList{"Item - A", "\tTitle", "\t\tA", "Item - B", "\tGUID", "\t\tg-1"}
            << QByteArrayList{"   <item>", "     <title>A</title>", "   </item>",
                              "   <item>", "     <guid>g-1</guid>", "   </item>"};
        // The empty element is not written, but its presence in the last item is enough to prevent
        // a generated guid, so the item comes out with no lines inside.
        QTest::newRow("an item with an empty guid element gets none")
            << QByteArrayList{"Item - A", "\tguid", "\t\t"} << QByteArrayList{"   <item>", "   </item>"};
        QTest::newRow("an empty guid elsewhere does not count for the channel")
            << QByteArrayList{"Item - A", "\tguid", "\t\t", "Item - B", "\tTitle", "\t\tB"}
            << QByteArrayList{"   <item>",
                              "   </item>",
                              "   <item>",
                              "     <title>B</title>",
                              "     <guid isPermaLink=\"false\">JX-ID</guid>",
                              "   </item>"};
        // Known names are matched without regard to case and written in their RSS spelling, so
        // GUID becomes guid and SOURCE becomes source. MyTag and pubDate_friendly are unknown and
        // pass through unchanged; the latter must not be taken for pubDate because of its
        // beginning.
        QTest::newRow("names the writer does not know keep their case")
            << QByteArrayList{"Item - A", "\tpubDate_friendly", "\t\tf", "\tMyTag", "\t\tm", "\tComments",
                              "\t\tc",    "\tEnclosure",        "\t\te", "\tGUID",  "\t\tg", "\tSOURCE",
                              "\t\ts",    "\tAuthor",           "\t\ta"}
            << QByteArrayList{"   <item>",
                              "     <pubDate_friendly>f</pubDate_friendly>",
                              "     <MyTag>m</MyTag>",
                              "     <comments>c</comments>",
                              "     <enclosure>e</enclosure>",
                              "     <guid>g</guid>",
                              "     <source>s</source>",
                              "     <author>a</author>",
                              "   </item>"};
        // The node "below" is dropped and the address stays the text of source. Compare the row
        // with deeper nodes, where "deep" turns into an element: an address contains slashes and
        // could not be an XML element name.
        QTest::newRow("a value with nodes below it keeps its value")
            << QByteArrayList{"Item - A", "\tSource", "\t\thttp://example.com/s", "\t\t\tbelow", "\tguid", "\t\tg"}
            << QByteArrayList{"   <item>", "     <source>http://example.com/s</source>", "     <guid>g</guid>",
                              "   </item>"};
        // Spaces are ignored as well as case, so "Pub Date" and "PUBDATE" both become pubDate. Two
        // elements of the same name are both kept, in tree order.
        QTest::newRow("element names") << QByteArrayList{"Item - A", "\tPub Date", "\t\td", "\tCategory",
                                                         "\t\tc",    "\tPUBDATE",  "\t\te"}
                                       << QByteArrayList{"   <item>",
                                                         "     <pubDate>d</pubDate>",
                                                         "     <category>c</category>",
                                                         "     <pubDate>e</pubDate>",
                                                         "     <guid isPermaLink=\"false\">JX-ID</guid>",
                                                         "   </item>"};
        // Each value of an element gets an element of its own, so category appears twice. An
        // author whose only value is empty is left out, and a value that has a child becomes a
        // nested element, indented by two more spaces.
        QTest::newRow("two values, an empty value, deeper nodes")
            << QByteArrayList{"Item - A", "\tcategory", "\t\tx",    "\t\ty",       "\tauthor",
                              "\t\t",     "\tsource",   "\t\tdeep", "\t\t\tdeeper"}
            << QByteArrayList{"   <item>",
                              "     <category>x</category>",
                              "     <category>y</category>",
                              "     <source>",
                              "       <deep>deeper</deep>",
                              "     </source>",
                              "     <guid isPermaLink=\"false\">JX-ID</guid>",
                              "   </item>"};
        // The old pubDate is not written because the channel's date comes from the clock. The
        // first Title has its fixed place before pubDate, outside the compared part; the second is
        // treated as a further element and follows it. With no item in the channel, no guid is
        // generated.
        QTest::newRow("further channel elements are written, pubDate and comments are not")
            << QByteArrayList{"PubDate", "\told", "Category", "\tc", "Comment", "Title", "\tfirst", "Title", "\tsecond"}
            << QByteArrayList{"  <category>c</category>", "  <title>second</title>"};
        // "ITEM - loud" is not recognised as an item, and its whole subtree is left out instead of
        // being written as a channel element.
        QTest::newRow("item test is case-sensitive when pruning")
            << QByteArrayList{"ITEM - loud", "\tTitle", "\t\tL", "Item - A", "\tTitle", "\t\tA"}
            << QByteArrayList{"   <item>", "     <title>A</title>", "     <guid isPermaLink=\"false\">JX-ID</guid>",
                              "   </item>"};
        // A bare ampersand and a less-than sign are escaped, &#233; and &amp; stay as they are,
        // and &eacute; becomes numeric because XML does not define that name.
        QTest::newRow("values are escaped, references kept")
            << QByteArrayList{"Item - A", "\tTitle", "\t\tTom & Jerry <3", "\tDescription",
                              "\t\tCaf&eacute; &#233; &amp;"}
            << QByteArrayList{"   <item>", "     <title>Tom &amp; Jerry &lt;3</title>",
                              "     <description>Caf&#233; &#233; &amp;</description>",
                              "     <guid isPermaLink=\"false\">JX-ID</guid>", "   </item>"};
    }
    void bodyLines()
    {
        QFETCH(QByteArrayList, tree);
        QFETCH(QByteArrayList, expected);
        ChannelTree channel;
        TreeText::build(channel, tree);
        QByteArrayList lines = linesOf(channel);
        // indexOf gives -1 when the line is not found, and mid(0) would then compare the entire
        // feed. The check below reports the real cause first.
        const qsizetype pubDate = lines.indexOf("  <pubDate>" + kStamp + "</pubDate>");
        QVERIFY(pubDate > 0);
        const QByteArrayList body = expected + QByteArrayList{" </channel>", "</rss>"};
        QCOMPARE(lines.mid(pubDate + 1), body);
    }

    // The output order is the writer's, not the tree's: Rating stands before Docs in the tree but
    // after it in the feed, and the image's url stands before its title but is written after it.
    // Link is empty and Description is absent, yet both are written as empty elements, while
    // optional values such as language are simply omitted. The image's height and width of 31 and
    // 88 are filled in by the writer, since the tree has neither.
    void channelValues()
    {
        ChannelTree channel;
        TreeText::build(channel, {"Title",
                                  "\tQ&A",
                                  "Rating",
                                  "\tr",
                                  "Docs",
                                  "\td",
                                  "WEBMASTER",
                                  "\tw@x",
                                  "managingEditor",
                                  "\tm@x",
                                  "Copyright",
                                  "\tc",
                                  "Link",
                                  "\t",
                                  "Image",
                                  "\turl",
                                  "\t\thttp://x/i.png",
                                  "\tTITLE",
                                  "\t\tlogo",
                                  "\tlink",
                                  "\t\thttp://x/"});
        const QByteArrayList lines = linesOf(channel);
        QCOMPARE(
            lines.mid(6),
            (QByteArrayList{"  <title>Q&amp;A</title>", "  <link></link>", "  <description></description>",
                            "  <copyright>c</copyright>", "  <managingEditor>m@x</managingEditor>",
                            "  <webMaster>w@x</webMaster>", "  <docs>d</docs>", "  <rating>r</rating>",
                            "  <pubDate>" + kStamp + "</pubDate>", "  <image>", "    <title>logo</title>",
                            "    <url>http://x/i.png</url>", "    <link>http://x/</link>", "    <height>31</height>",
                            "    <width>88</width>", "  </image>", " </channel>", "</rss>"}));
    }

    void writesAttributesNestingAndPrefixes()
    {
        ChannelTree tree;
        TreeText::build(tree, {"Title", "\tT", "Itunes:author", "\tA"});
        // This address differs on purpose from what a well-known itunes prefix would get, so the
        // check of the rss line proves that the document's own declaration wins.
        ChannelAttributes::setNamespaces(tree, {{"itunes", "urn:itunes-of-this-feed"}});
        // A null parent appends at the top level, that is, to the channel itself. The quotes and
        // the ampersand in href test the escaping of attribute values, where a plain quote would
        // end the attribute early.
        ChannelAttributes::appendElement(tree, nullptr, "atom:link", {},
                                         {{"href", "http://e.org/feed?a=1&b=\"2\""}, {"rel", "self"}});
        ChannelNode *owner = ChannelAttributes::appendElement(tree, nullptr, "Itunes:owner");
        ChannelAttributes::appendElement(tree, owner, "itunes:name", "N <&>");
        // Neither value nor attribute is given, and the element is still written, as
        // <itunes:email/>. That differs from a plain element such as author with an empty value,
        // which bodyLines expects to be left out.
        ChannelAttributes::appendElement(tree, owner, "itunes:email");
        ChannelNode *item = tree.appendNode(nullptr, "Item - I", 2);
        ChannelAttributes::appendElement(tree, item, "title", "I");
        ChannelAttributes::appendElement(tree, item, "enclosure", {},
                                         {{"url", "http://e.org/a.mp3"}, {"length", "1"}, {"type", "audio/mpeg"}});
        ChannelAttributes::appendElement(tree, item, "guid", "g", {{"isPermaLink", "false"}});
        ChannelNode *group = ChannelAttributes::appendElement(tree, item, "media:group");
        // This element has an attribute and a child, so it needs an opening and a closing tag,
        // whereas enclosure, with attributes alone, closes itself.
        ChannelNode *content = ChannelAttributes::appendElement(tree, group, "media:content", {}, {{"url", "u"}});
        ChannelAttributes::appendElement(tree, content, "media:title", "M");
        ChannelAttributes::appendElement(tree, item, "zz:unknown", "z");
        ChannelAttributes::appendElement(tree, item, "itunes:episodeType", "full");

        FixedClock clock(kNow);
        QByteArrayList undeclared;
        // rssLines is called directly because linesOf does not pass on the undeclared prefixes. No
        // masking is needed, as the item has its own guid.
        const QByteArrayList lines = RssWriter(clock).rssLines(tree, {}, &undeclared);
        // The document's own namespace first, then the well-known ones in the order first used.
        QCOMPARE(lines.at(2), QByteArray("<rss version=\"2.0\" xmlns:itunes=\"urn:itunes-of-this-feed\" "
                                         "xmlns:atom=\"http://www.w3.org/2005/Atom\" "
                                         "xmlns:media=\"http://search.yahoo.com/mrss/\">"));
        // The prefix is only reported: the zz:unknown element is still expected in the feed below.
        QCOMPARE(undeclared, QByteArrayList{"zz"});
        const qsizetype pubDate = lines.indexOf("  <pubDate>" + kStamp + "</pubDate>");
        QCOMPARE(lines.mid(pubDate + 1),
                 (QByteArrayList{"  <itunes:author>A</itunes:author>",
                                 "  <atom:link href=\"http://e.org/feed?a=1&amp;b=&quot;2&quot;\" rel=\"self\"/>",
                                 "  <itunes:owner>",
                                 "    <itunes:name>N &lt;&amp;&gt;</itunes:name>",
                                 "    <itunes:email/>",
                                 "  </itunes:owner>",
                                 "   <item>",
                                 "     <title>I</title>",
                                 "     <enclosure url=\"http://e.org/a.mp3\" length=\"1\" type=\"audio/mpeg\"/>",
                                 "     <guid isPermaLink=\"false\">g</guid>",
                                 "     <media:group>",
                                 "       <media:content url=\"u\">",
                                 "         <media:title>M</media:title>",
                                 "       </media:content>",
                                 "     </media:group>",
                                 "     <zz:unknown>z</zz:unknown>",
                                 "     <itunes:episodeType>full</itunes:episodeType>",
                                 "   </item>",
                                 " </channel>",
                                 "</rss>"}));
    }

    // An imported <guid isPermaLink="false"></guid> is the item's guid element: no second one.
    void emptyGuidWithAttributesIsTheOnlyGuid()
    {
        ChannelTree tree;
        TreeText::build(tree, {"Title", "\tT", "Item - A", "\ttitle", "\t\tA", "\tguid"});
        // topLevel(1) is the item and child(1) its guid, after title. The guid has no value node
        // at all, so the attribute is all it carries, and it must be written instead of being
        // dropped as empty.
        ChannelAttributes::setAttributes(tree, tree.topLevel(1)->child(1), {{"isPermaLink", "false"}});
        const QByteArrayList lines = linesOf(tree);
        QCOMPARE(std::count_if(lines.cbegin(), lines.cend(), [](const QByteArray &l) { return l.contains("<guid"); }),
                 1);
        QVERIFY(lines.contains("     <guid isPermaLink=\"false\"/>"));
    }

    // A generated guid is kept in the document: every later save, of the window's tree or of
    // the reopened document, writes the same one.
    void generatedGuidIsKept()
    {
        QTemporaryDir dir;
        ChannelTree tree;
        TreeText::build(tree, {"Title", "\tT", "Item - A", "\tTitle", "\t\tA", "Item - B", "\tTitle", "\t\tB"});
        // Collects the texts of all guid elements in an exported file, whatever attributes they
        // carry, so that feeds from different saves can be compared.
        const auto guidsOf = [&dir](const char *name) {
            const QByteArray rss = TestFiles::read(dir.filePath(QLatin1String(name)));
            static const QRegularExpression guid(QStringLiteral("<guid[^>]*>([^<]*)</guid>"));
            QStringList found;
            for (const QRegularExpressionMatch &match : guid.globalMatch(QString::fromUtf8(rss)))
                found << match.captured(1);
            return found;
        };
        FixedClock clock(kNow);
        // Besides one.rss the export writes one.rds, which is reopened further down. It must
        // therefore already contain the generated guid.
        QVERIFY(RssWriter(clock).export_rssfile(tree, dir.filePath(QStringLiteral("one.rss")), {}));
        const QStringList first = guidsOf("one.rss");
        QCOMPARE(first.size(), 1);
        QVERIFY(first.first().startsWith(QLatin1String("JX")));
        // Top-level node 0 is Title, 1 is Item A and 2 is Item B, the last item and so the one
        // that receives the guid, appended as its last child. The isPermaLink attribute is kept on
        // the node along with it.
        const ChannelNode *kept = tree.topLevel(2)->child(tree.topLevel(2)->childCount() - 1);
        QCOMPARE(kept->text(), QByteArray("guid"));
        QCOMPARE(ChannelAttributes::attribute(*kept, "isPermaLink"), std::optional<QByteArray>("false"));

        // Another day changes the dates in the feed, so an unchanged guid can only come from the
        // tree and not from a repeated export under the same conditions.
        FixedClock later(kNow.addDays(1));
        QVERIFY(RssWriter(later).export_rssfile(tree, dir.filePath(QStringLiteral("two.rss")), {}));
        QCOMPARE(guidsOf("two.rss"), first);

        ChannelTree reopened;
        QVERIFY(ChannelDocumentFile().LoadTreeFromFile(reopened, dir.filePath(QStringLiteral("one.rds"))));
        QVERIFY(RssWriter(later).export_rssfile(reopened, dir.filePath(QStringLiteral("three.rss")), {}));
        QCOMPARE(guidsOf("three.rss"), first);
        // Both files were written with the later clock, so they must agree byte for byte, dates
        // included. one.rss could not be used here because it carries the earlier date.
        QCOMPARE(TestFiles::read(dir.filePath(QStringLiteral("three.rss"))),
                 TestFiles::read(dir.filePath(QStringLiteral("two.rss"))));
    }

    void literalTextsAreEscapedWhole()
    {
        ChannelTree tree;
        TreeText::build(tree, {"Description", "\tTom &amp; Jerry", "Item - I", "\tdescription", "\t\t&rsquo;"});
        // The literal flag is set on the value nodes, not on the elements. It turns off the
        // keeping of references: &amp; becomes &amp;amp; and &rsquo; becomes &amp;rsquo; where it
        // would otherwise turn into a number.
        ChannelDataBlock literal;
        literal.literal = true;
        tree.setData(tree.topLevel(0)->child(0), literal.encode());
        tree.setData(tree.topLevel(1)->child(0)->child(0), literal.encode());
        const QByteArrayList lines = linesOf(tree);
        QVERIFY(lines.contains("  <description>Tom &amp;amp; Jerry</description>"));
        QVERIFY(lines.contains("     <description>&amp;rsquo;</description>"));
    }

    void unknownPrefixIsNamedOnTheStatusLine()
    {
        QTemporaryDir dir;
        ChannelTree tree;
        TreeText::build(tree, {"Title", "\tT", "Item - I", "\tzz:tag", "\t\tz"});
        FixedClock clock(kNow);
        QStringList status;
        RssWriterOutlets outlets;
        // Only the status outlet is set. The writer has to cope with outlets left empty, as other
        // tests export with none at all.
        outlets.status = [&status](const QString &text) { status << text; };
        // An undeclared prefix does not make the export fail; the warning is appended to the
        // closing message, which names the .rds file even though the target here is feed.rss.
        QVERIFY(RssWriter(clock).export_rssfile(tree, dir.filePath(QStringLiteral("feed.rss")), outlets));
        QCOMPARE(status.last(), QStringLiteral("File feed.rds succesfully exported to RSS format, Data has been saved. "
                                               "The feed uses the prefixes zz without a namespace; readers may "
                                               "refuse it."));
    }

    void escaping_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("escaped");
        QTest::newRow("plain") << QByteArray("plain text") << QByteArray("plain text");
        QTest::newRow("ampersand") << QByteArray("Tom & Jerry") << QByteArray("Tom &amp; Jerry");
        QTest::newRow("angle brackets") << QByteArray("<b>bold</b>") << QByteArray("&lt;b&gt;bold&lt;/b&gt;");
        QTest::newRow("xml entities kept")
            << QByteArray("&amp;&lt;&gt;&quot;&apos;") << QByteArray("&amp;&lt;&gt;&quot;&apos;");
        QTest::newRow("numeric kept") << QByteArray("&#233;&#x2014;&#9;") << QByteArray("&#233;&#x2014;&#9;");
        // XML's hex references take a small x: "&#X" is no reference, and kept it made the
        // feed unreadable.
        QTest::newRow("capital X is no reference") << QByteArray("&#X1F600;") << QByteArray("&amp;#X1F600;");
        // One name can stand for two characters: &NotSquareSubset; becomes &#8847;&#824;. A
        // conversion that assumes one code point per name would lose the second.
        QTest::newRow("html entities become numeric")
            << QByteArray("&nbsp;&eacute;&rsquo;&euro;&NotSquareSubset;&semi;")
            << QByteArray("&#160;&#233;&#8217;&#8364;&#8847;&#824;&#59;");
        // HTML accepts &not without a semicolon, but &notit; must not be split into that and a
        // rest. AMP in capitals is an HTML name and not an XML one, so it becomes &#38; instead of
        // being kept.
        QTest::newRow("unknown names escaped")
            << QByteArray("&foo; &notit; &a:b; &AMP;") << QByteArray("&amp;foo; &amp;notit; &amp;a:b; &#38;");
        // These are the null character, a control character, a surrogate, a noncharacter and a
        // number beyond U+10FFFF. The last value does not fit into 64 bits, so a parser that let
        // it wrap around could mistake it for a valid character.
        QTest::newRow("characters xml forbids escaped")
            << QByteArray("&#0;&#x1;&#xD800;&#xFFFE;&#x110000;&#99999999999999999999;")
            << QByteArray("&amp;#0;&amp;#x1;&amp;#xD800;&amp;#xFFFE;&amp;#x110000;&amp;#99999999999999999999;");
        QTest::newRow("not references") << QByteArray("&; &#; &#x; &#12a; &name &1a;")
                                        << QByteArray("&amp;; &amp;#; &amp;#x; &amp;#12a; &amp;name &amp;1a;");
        QTest::newRow("ampersand at the end") << QByteArray("a &") << QByteArray("a &amp;");
        QTest::newRow("utf-8 untouched") << QByteArray("Caf\xC3\xA9 \xE2\x80\x94")
                                         << QByteArray("Caf\xC3\xA9 \xE2\x80\x94");
    }
    void escaping()
    {
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, escaped);
        QCOMPARE(XmlEscape::text(value), escaped);
    }

    void writesThreeFilesAndReports()
    {
        QTemporaryDir dir;
        ChannelTree tree;
        TreeText::build(tree, {"Title", "\tNews & more", "Item - A", "\tTitle", "\t\tA", "\tLink", "\t\thttp://a/"});
        const QByteArrayList before = TreeText::dump(tree);

        QStringList statuses;
        QList<int> positions;
        // Starts at a value no count can have, so an outlet that is never called shows up in the
        // comparison.
        int maximum = -1;
        RssWriterOutlets outlets;
        outlets.status = [&](const QString &text) { statuses << text; };
        outlets.progressMaximum = [&](int m) { maximum = m; };
        outlets.progressPosition = [&](int p) { positions << p; };

        FixedClock clock(kNow);
        QString error;
        QVERIFY2(RssWriter(clock).export_rssfile(tree, dir.filePath(QStringLiteral("news.xml")), outlets, &error),
                 qPrintable(error));

        const QStringList expectedStatuses{"Exporting and saving RSS file",
                                           "File news.rds succesfully exported to RSS format, Data has been saved."};
        QCOMPARE(statuses, expectedStatuses);
        QCOMPARE(positions.last(), 0);
        // Counted by hand: the item, Title, A, Link, its address, guid and the guid's value make
        // 7. The channel's own Title and its value are not included.
        QCOMPARE(maximum, 7); // the item's nodes, with the guid it keeps
        // The only change to the tree is the generated guid it keeps.
        QByteArrayList after = TreeText::dump(tree);
        // The two added lines are the guid element and its value. They stand at the very end of
        // the dump because the item is the last top-level node, so everything before them must
        // match the old dump.
        QCOMPARE(after.size(), before.size() + 2);
        QCOMPARE(after.mid(0, before.size()), before);
        QCOMPARE(after.at(before.size()), QByteArray("\tguid"));

        const QByteArray rss = TestFiles::read(dir.filePath(QStringLiteral("news.rss")));
        QCOMPARE(TestFiles::read(dir.filePath(QStringLiteral("news.xml"))), rss);
        QVERIFY(rss.startsWith("<?xml version=\"1.0\"?>\r\n"));
        QVERIFY(rss.endsWith(" </channel>\r\n</rss>\r\n"));
        // Equal counts mean that each line feed has a carriage return before it. The first
        // condition catches line ends converted twice, which would give \r\r\n.
        QVERIFY(!rss.contains("\r\r") && rss.count('\n') == rss.count("\r\n"));

        ChannelTree reopened;
        QVERIFY(ChannelDocumentFile().LoadTreeFromFile(reopened, dir.filePath(QStringLiteral("news.rds"))));
        QCOMPARE(TreeText::dump(reopened), after);

        // The feed is well-formed XML for a real parser.
        QProcess xmllint;
        xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), dir.filePath(QStringLiteral("news.xml"))});
        // Every check that needs no outside tool has already run by now. Failing to start and
        // taking longer than ten seconds both lead to the skip.
        if (!xmllint.waitForFinished(10000) || xmllint.error() == QProcess::FailedToStart)
            QSKIP("xmllint is not installed");
        QCOMPARE(xmllint.exitCode(), 0);
    }

    // A channel large enough that its nodes, its feed's text and, reopened, its texts take the
    // memory laid out for huge pages: every line is written, in order, and the document
    // reopens whole.
    void largeChannelIsWrittenWhole()
    {
        // Each item has 7 nodes, so the tree holds 84000 of them besides the channel's own. An
        // item takes 239 bytes of feed plus three times its number, so 12000 items give at least
        // 2868000 bytes, above the 2097152 checked below.
        constexpr int kItems = 12000;
        ChannelTree tree;
        tree.buildNewChannel("Big", "https://example.org/", "Many items", kNow);
        const QByteArray filler(120, 'x');
        for (int i = 0; i < kItems; ++i) {
            const QByteArray n = QByteArray::number(i);
            ChannelNode *item = tree.appendNode(nullptr, "Item - " + n, 2);
            // appendNode returns the new node, so the inner call makes the element and the outer
            // one hangs the value under it.
            tree.appendNode(tree.appendNode(item, "Title"), "Entry " + n + " & more");
            tree.appendNode(tree.appendNode(item, "Description"), filler + n);
            tree.appendNode(tree.appendNode(item, "guid"), "id-" + n);
        }
        QTemporaryDir dir;
        FixedClock clock(kNow);
        QString error;
        QVERIFY2(RssWriter(clock).export_rssfile(tree, dir.filePath(QStringLiteral("big.rss")), {}, &error),
                 qPrintable(error));

        const QByteArray rss = TestFiles::read(dir.filePath(QStringLiteral("big.rss")));
        QVERIFY(rss.size() > 2 * 1024 * 1024);
        // The second rendering can equal the file only because the clock is fixed and the last
        // item has its own guid; a newly generated guid could differ between the two. The added
        // line end is the one after </rss>, which join does not supply.
        QCOMPARE(rss, RssWriter(clock).rssLines(tree, {}).join("\r\n") + "\r\n");
        QCOMPARE(rss.count("   <item>\r\n"), kItems);
        const qsizetype first = rss.indexOf("<title>Entry 0 &amp; more</title>");
        const qsizetype last = rss.indexOf("<guid>id-" + QByteArray::number(kItems - 1) + "</guid>");
        QVERIFY(first > 0 && last > first);
        QVERIFY(rss.endsWith("</guid>\r\n   </item>\r\n </channel>\r\n</rss>\r\n"));

        ChannelTree reopened;
        QVERIFY(ChannelDocumentFile().LoadTreeFromFile(reopened, dir.filePath(QStringLiteral("big.rds"))));
        QCOMPARE(TreeText::dump(reopened), TreeText::dump(tree));
    }

    void firstFailureStopsTheRest()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("feed.rss"))); // cannot be replaced by a file
        ChannelTree tree;
        tree.buildNewChannel("T", "L", "D", kNow);
        QStringList statuses;
        RssWriterOutlets outlets;
        outlets.status = [&](const QString &text) { statuses << text; };
        FixedClock clock(kNow);
        QString error;
        // The target is feed.rds, yet the failure has to come from feed.rss: that file is
        // attempted before the other two, and neither of them may exist afterwards. Of the status
        // texts only the opening one is sent.
        QVERIFY(!RssWriter(clock).export_rssfile(tree, dir.filePath(QStringLiteral("feed.rds")), outlets, &error));
        QVERIFY2(error.contains(dir.filePath(QStringLiteral("feed.rss"))), qPrintable(error));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("feed.xml"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("feed.rds"))));
        QCOMPARE(statuses, QStringList{"Exporting and saving RSS file"});
    }

    void targetExtensions_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("rds");
        QTest::newRow("xml") << "/a/news.xml"
                             << "/a/news.rds";
        QTest::newRow("none") << "/a/news"
                              << "/a/news.rds";
        // Only the last suffix is replaced. Cutting at the first dot would give /a/my.rds.
        QTest::newRow("two dots") << "/a/my.news.rss"
                                  << "/a/my.news.rds";
        // The dot belongs to the folder and the file has no suffix, so the extension is appended.
        // Searching the whole path for its last dot would give /a.rds.
        QTest::newRow("dotted folder") << "/a.b/news"
                                       << "/a.b/news.rds";
    }
    void targetExtensions()
    {
        QFETCH(QString, target);
        QFETCH(QString, rds);
        QCOMPARE(RssWriter::withExtension(target, QStringLiteral(".rds")), rds);
    }
};

QTEST_GUILESS_MAIN(TestRssWriter)
#include "tst_rsswriter.moc"
