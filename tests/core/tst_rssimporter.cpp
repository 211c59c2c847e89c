/*
 * Gives feeds, as byte arrays or files, to the importer and compares the resulting tree or
 * document with an expected picture in text. Two dump functions flatten a tree to one line a node,
 * the second with attributes and marks, so whole trees compare as byte arrays. The tests go from
 * trees in memory, through refused feeds and the agreement of two XML readers, to importing a
 * file, storing a fetched feed and checking an address. A refused feed leaves the tree empty and
 * an existing document as it was.
 */
#include "TestFiles.h"
#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelTree.h"
#include "core/common/Utf8XmlReader.h"
#include "core/import/RssImporter.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One line a node: a tab per level, then the text with line breaks shown as "\n".
QByteArray dump(const ChannelTree &tree)
{
    // The level counts from 0, so the tabs show each node's parent: the nearest line above with
    // one tab less.
    QByteArray text;
    tree.forEachNode([&](ChannelNode &node, int level) {
        // A copy is changed, not the node's own text. Without the replacement a value with a line
        // break would spread over two lines and look like two nodes.
        text += QByteArray(level, '\t') + QByteArray(node.text()).replace('\n', "\\n") + '\n';
    });
    return text;
}

// Holds parts that need a decision of the importer: comments before, inside and after the root,
// generator and lastBuildDate on both levels, a title with a line break, character references, and
// attributes. The file import test uses the same text, and its document must read back to the same
// dump.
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

// The gaps show the rules: generator and lastBuildDate are dropped from the channel but kept in an
// item, and comments outside the root leave no node, while the one in the channel becomes a bare
// Comment. An item is labelled with its title when it has one. The enclosure looks empty because
// this dump leaves attributes out.
const char kFullFeedDump[] = "title\n\tMy  feed\\n     title\n"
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

// Like dump, with each node's attributes ("[name=value ...]"), and "{e}" for a node marked as
// an element, "{lit}" for a text marked literal.
QByteArray dumpWithAttributes(const ChannelTree &tree)
{
    QByteArray text;
    tree.forEachNode([&](ChannelNode &node, int level) {
        text += QByteArray(level, '\t') + QByteArray(node.text()).replace('\n', "\\n");
        const ChannelDataBlock block = ChannelAttributes::block(node);
        if (!block.attributes.isEmpty()) {
            QByteArrayList pairs;
            for (const ChannelAttribute &attribute : block.attributes)
                pairs << attribute.name + '=' + attribute.value;
            text += " [" + pairs.join(' ') + ']';
        }
        // Shown just for an element without attributes; where there are some, the brackets already
        // tell it from a text of the same wording.
        if (block.element && block.attributes.isEmpty())
            text += " {e}";
        if (block.literal)
            text += " {lit}";
        text += '\n';
    });
    return text;
}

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
        // Dropping generator ignores letter case, and so does finding rss and channel. The label
        // is stricter: an Item, or an item whose child is a Title, gets no title in its name.
        QTest::newRow("letter case of names") << QByteArray("<RSS><Channel><Title>T</Title><GENERATOR>g</GENERATOR>"
                                                            "<item><title>x</title></item>"
                                                            "<Item><title>y</title></Item>"
                                                            "<item><Title>z</Title></item></Channel></RSS>")
                                              << QByteArray("Title\n\tT\n"
                                                            "item - x\n\ttitle\n\t\tx\n"
                                                            "Item\n\ttitle\n\t\ty\n"
                                                            "item\n\tTitle\n\t\tz\n");
        // White space alone is no value: the title node stays but gets no text below it, and the
        // item gets no label from it.
        QTest::newRow("title without text") << QByteArray("<rss><channel><item><title> </title><link>l</link>"
                                                          "</item></channel></rss>")
                                            << QByteArray("item\n\ttitle\n\tlink\n\t\tl\n");
        // White space at the ends of a CDATA section is kept, unlike that of ordinary text: the
        // break before the first tag and the one after the last both appear.
        QTest::newRow("cdata with line breaks")
            << QByteArray("<rss><channel><item><title>T</title><description><![CDATA[\n  <p>one\n  two</p>\n]]>"
                          "</description></item></channel></rss>")
            << QByteArray("item - T\n\ttitle\n\t\tT\n\tdescription\n\t\t\\n  <p>one\\n  two</p>\\n\n");
        // The media prefix has no declaration here; the name is still taken as written, so an
        // undeclared prefix is no reason to refuse a feed.
        QTest::newRow("prefixes as written") << QByteArray("<rss xmlns:itunes=\"http://www.itunes.com/dtds/"
                                                           "podcast-1.0.dtd\"><channel><itunes:author>A"
                                                           "</itunes:author><media:content url=\"x\"/>"
                                                           "</channel></rss>")
                                             << QByteArray("itunes:author\n\tA\nmedia:content\n");
        QTest::newRow("style sheet before the root")
            << QByteArray("<?xml version=\"1.0\"?>\n<?xml-stylesheet href=\"s.xsl\" type=\"text/xsl\"?>\n"
                          "<rss><channel><title>T</title></channel></rss>\n<?after x?>")
            << QByteArray("title\n\tT\n");
        // Paragraph breaks in a plain-text summary are the feed's: only the ends are trimmed.
        QTest::newRow("white space trimmed at the ends, kept inside")
            << QByteArray("<rss><channel><description>  a \t\r\n b&#160; c\n</description>"
                          "<itunes:summary>\n    One.\n\n    Two.\n  </itunes:summary></channel></rss>")
            << QByteArray("description\n\ta \t\\n b\xC2\xA0 c\nitunes:summary\n\tOne.\\n\\n    Two.\n");
        QTest::newRow("comment inside a value is left out") << QByteArray("<rss><channel><description>a<!--x-->b"
                                                                          "</description></channel></rss>")
                                                            << QByteArray("description\n\tab\n");
        // An item after the channel's end follows the channel's own nodes at the same level, as if
        // it had stood inside.
        QTest::newRow("children of the root beside the channel")
            << QByteArray("<rss><channel><title>T</title></channel><item><title>I</title></item></rss>")
            << QByteArray("title\n\tT\nitem - I\n\ttitle\n\t\tI\n");
        // The reader has no text for nbsp, as its definition would be in the external DTD; the
        // reference stays in the value as written instead of failing the import.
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

    void keepsAttributesNestingAndDeclarations_data()
    {
        QTest::addColumn<QByteArray>("feed");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QList<NamespaceDeclaration>>("declarations");

        const QByteArray head = "<rss version=\"2.0\" xmlns:itunes=\"urn:i\" xmlns:media=\"urn:m\"><channel>";
        const QList<NamespaceDeclaration> both{{"itunes", "urn:i"}, {"media", "urn:m"}};
        // The escaped ampersand in the address must come out as a plain one: the tree stores the
        // attribute's value, not its source text.
        QTest::newRow("attributes as written, references resolved")
            << head
                   + "<title>T</title><item><title>I</title><enclosure url=\"http://e.org/a.mp3?a=1&amp;b=2\" "
                     "length=\"12\" type=\"audio/mpeg\"/><guid isPermaLink=\"false\">g</guid></item>"
                     "</channel></rss>"
            << QByteArray("title\n\tT\nitem - I\n\ttitle\n\t\tI\n"
                          "\tenclosure [url=http://e.org/a.mp3?a=1&b=2 length=12 type=audio/mpeg]\n"
                          "\tguid [isPermaLink=false]\n\t\tg\n")
            << both;
        // The empty keywords element has neither attributes nor children, so without its mark it
        // would look like a text node holding that name.
        QTest::newRow("nesting at any depth, empty elements marked")
            << head
                   + "<itunes:owner><itunes:name>N</itunes:name></itunes:owner>"
                     "<itunes:category text=\"Arts\"><itunes:category text=\"Books\"/></itunes:category>"
                     "<item><media:group><media:content url=\"u\"><media:title>M</media:title>"
                     "<media:keywords/></media:content></media:group></item></channel></rss>"
            << QByteArray("itunes:owner\n\titunes:name\n\t\tN\n"
                          "itunes:category [text=Arts]\n\titunes:category [text=Books]\n"
                          "item\n\tmedia:group\n\t\tmedia:content [url=u]\n\t\t\tmedia:title\n\t\t\t\tM\n"
                          "\t\t\tmedia:keywords {e}\n")
            << both;
        // A CDATA section cannot contain its own end mark, so the title spreads that mark over two
        // sections; their texts must join without a gap to give it back whole.
        QTest::newRow("CDATA joins the text around it")
            << QByteArray("<rss><channel><description>a <![CDATA[<b>b</b>]]> c</description>"
                          "<title><![CDATA[x]]]]><![CDATA[>]]></title></channel></rss>")
            << QByteArray("description\n\ta <b>b</b> c\ntitle\n\tx]]>\n") << QList<NamespaceDeclaration>{};
        // Inside CDATA, and after one round of resolving, these ampersand sequences are plain
        // characters. The mark keeps them apart from real references; the link's value has a lone
        // ampersand between spaces, reads like no reference and needs no mark.
        QTest::newRow("text that reads like a reference is marked literal")
            << QByteArray("<rss><channel><description><![CDATA[Tom &amp; Jerry &rsquo;]]></description>"
                          "<title>A &amp;amp; B</title><link>a &amp; b</link></channel></rss>")
            << QByteArray("description\n\tTom &amp; Jerry &rsquo; {lit}\ntitle\n\tA &amp; B {lit}\n"
                          "link\n\ta & b\n")
            << QList<NamespaceDeclaration>{};
        // The prefix a is declared twice, as urn:a on the root and as urn:x on the channel, and
        // the root's wins. The default namespace is listed with an empty prefix, and the order is
        // that of first declaration.
        QTest::newRow("declarations of root and channel, default namespace")
            << QByteArray("<rss xmlns=\"urn:d\" xmlns:a=\"urn:a\"><channel xmlns:b=\"urn:b\" xmlns:a=\"urn:x\">"
                          "<title>T</title></channel></rss>")
            << QByteArray("title\n\tT\n") << QList<NamespaceDeclaration>{{"", "urn:d"}, {"a", "urn:a"}, {"b", "urn:b"}};
    }

    void keepsAttributesNestingAndDeclarations()
    {
        QFETCH(QByteArray, feed);
        QFETCH(QByteArray, expected);
        QFETCH(QList<NamespaceDeclaration>, declarations);
        ChannelTree tree;
        QString error;
        QVERIFY2(RssImporter::buildChannelTree(feed, tree, QStringLiteral("feed.rss"), &error), qPrintable(error));
        QCOMPARE(dumpWithAttributes(tree), expected);
        QCOMPARE(ChannelAttributes::namespaces(tree), declarations);
    }

    void convertsAtomAndRss1_data()
    {
        QTest::addColumn<QByteArray>("feed");
        QTest::addColumn<QByteArray>("expected");
        // The date comes from published, ahead of updated: 10:05:07+01:00 becomes 09:05:07 GMT.
        // The second entry has just updated and uses that. The summary is preferred to the
        // content, a link marked self is passed over, the author becomes the address with the name
        // in parentheses, and the id becomes a guid marked as no permalink. XHTML content keeps
        // its text and loses its tags.
        QTest::newRow("Atom 1.0")
            << QByteArray("<?xml version=\"1.0\"?><feed xmlns=\"http://www.w3.org/2005/Atom\"><title>A feed</title>"
                          "<subtitle>Sub</subtitle><link rel=\"self\" href=\"http://e.org/feed\"/>"
                          "<link href=\"http://e.org/\"/><updated>2024-12-14T09:05:07Z</updated>"
                          "<entry><title>E1</title><link href=\"http://e.org/1\"/><link rel=\"enclosure\" "
                          "href=\"http://e.org/1.mp3\" length=\"5\" type=\"audio/mpeg\"/><id>urn:1</id>"
                          "<published>2024-12-14T10:05:07+01:00</published><updated>2024-12-15T00:00:00Z</updated>"
                          "<author><name>Ann</name><email>ann@e.org</email></author><category term=\"news\"/>"
                          "<summary>S &amp;amp; more</summary><content type=\"html\">C</content></entry>"
                          "<entry><id>urn:2</id><updated>2024-12-15T00:00:00Z</updated><content type=\"xhtml\">"
                          "<div xmlns=\"http://www.w3.org/1999/xhtml\"><p>Hello <b>you</b></p></div></content>"
                          "</entry></feed>")
            << QByteArray(
                   "title\n\tA feed\nlink\n\thttp://e.org/\ndescription\n\tSub\n"
                   "item - E1\n\ttitle\n\t\tE1\n\tlink\n\t\thttp://e.org/1\n\tdescription\n\t\tS &amp; more {lit}\n"
                   "\tpubDate\n\t\tSat, 14 Dec 2024 09:05:07 GMT\n\tguid [isPermaLink=false]\n\t\turn:1\n"
                   "\tauthor\n\t\tann@e.org (Ann)\n"
                   "\tenclosure [url=http://e.org/1.mp3 length=5 type=audio/mpeg]\n\tcategory\n\t\tnews\n"
                   "item\n\tdescription\n\t\tHello you\n\tpubDate\n\t\tSun, 15 Dec 2024 00:00:00 GMT\n"
                   "\tguid [isPermaLink=false]\n\t\turn:2\n");
        // Items stand beside the channel in this format and follow its nodes in the tree. An
        // item's rdf:about value becomes the guid, and the dc names for date, creator and subject
        // become pubDate, author and category. The channel's own rdf:about leaves no node.
        QTest::newRow("RSS 1.0")
            << QByteArray("<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
                          "xmlns=\"http://purl.org/rss/1.0/\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
                          "<channel rdf:about=\"http://e.org/\"><title>T</title><link>http://e.org/</link>"
                          "<description>D</description></channel><item rdf:about=\"http://e.org/i\"><title>I</title>"
                          "<link>http://e.org/i</link><dc:date>2024-12-14T09:05:07Z</dc:date><dc:creator>Bob"
                          "</dc:creator><dc:subject>s</dc:subject></item></rdf:RDF>")
            << QByteArray(
                   "title\n\tT\nlink\n\thttp://e.org/\ndescription\n\tD\n"
                   "item - I\n\ttitle\n\t\tI\n\tlink\n\t\thttp://e.org/i\n"
                   "\tpubDate\n\t\tSat, 14 Dec 2024 09:05:07 GMT\n\tguid [isPermaLink=false]\n\t\thttp://e.org/i\n"
                   "\tauthor\n\t\tBob\n\tcategory\n\t\ts\n");
    }

    void convertsAtomAndRss1()
    {
        QFETCH(QByteArray, feed);
        QFETCH(QByteArray, expected);
        ChannelTree tree;
        QString error;
        QStringList status;
        QVERIFY2(RssImporter::buildChannelTree(feed, tree, QStringLiteral("feed.xml"), &error,
                                               [&status](const QString &text) { status << text; }),
                 qPrintable(error));
        QCOMPARE(dumpWithAttributes(tree), expected);
        QVERIFY(status.last().startsWith(QLatin1String("Converted from ")));
    }

    void plainFeedsGiveTheSameDocumentAsBefore()
    {
        // A feed without attributes or nesting makes no data block: the document's bytes are
        // those of the plain record format.
        const QByteArray feed = "<rss><channel><title>T</title><item><title>I</title><link>L</link></item>"
                                "</channel></rss>";
        ChannelTree tree;
        QVERIFY(RssImporter::buildChannelTree(feed, tree, QStringLiteral("feed.rss"), nullptr));
        bool anyBlock = false;
        tree.forEachNode([&](ChannelNode &node, int) { anyBlock = anyBlock || node.dataBlock(); });
        QVERIFY(!anyBlock);
    }

    // UTF-8 feeds without a document type are read by a quicker reader than the rest; both
    // must build the same tree, attributes and marks included.
    void bothReadersBuildTheSameTree_data()
    {
        // Rows hold no expected tree, as the two readers are compared with each other. A new row
        // needs a feed that the quick reader takes, so UTF-8 and without a document type.
        QTest::addColumn<QByteArray>("feed");
        QTest::newRow("CDATA, text and white space")
            << QByteArray("<rss><channel><item><title> <![CDATA[ a & b ]]> </title>"
                          "<description><![CDATA[x]]>\n<![CDATA[y]]>\n</description>"
                          "<author><![CDATA[z]]> w</author><comments>&amp;<![CDATA[q]]></comments>"
                          "<link>\n  <![CDATA[ spaced ]]>\n</link></item></channel></rss>");
        // XML turns a CR LF pair into one line feed, and a lone CR as well. The CR that ends one
        // CDATA section and the line feed that starts the next are not a pair, so they make two
        // line ends. A line end within an attribute becomes a space.
        QTest::newRow("line ends in and out of CDATA")
            << QByteArray("<rss>\r\n<channel><title><![CDATA[a\r\n\r\nb\r\r\nc\r]]></title>"
                          "<description><![CDATA[\r]]><![CDATA[\nx]]></description>"
                          "<link>one\r\ntwo\rthree</link><guid a=\"x\r\ny\">g</guid></channel></rss>");
        // The title's text comes in three pieces, cut by a comment and an instruction, and each
        // reader has to join them into one value.
        QTest::newRow("comments and processing instructions")
            << QByteArray("<?xml version=\"1.0\"?><!-- top --><?xml-stylesheet href=\"a.xsl\"?>"
                          "<rss><channel><!-- c --><?pi data here ?><title>a<!-- c -->b<?p x?>c</title>"
                          "<item><!-- i --><?pi2   spaced  ?><title>x</title></item></channel></rss><!-- end -->");
        // The prefix y is used without a declaration, and z is declared on an ordinary element
        // below the channel. Both readers have to accept the first and deal with the second alike.
        QTest::newRow("attributes and declarations")
            << QByteArray("<rss version=\"2.0\" xmlns:itunes=\"urn:i\" xmlns=\"urn:d\"><channel xmlns:x=\"urn:x\">"
                          "<itunes:author>me</itunes:author><y:undeclared a=\"1\" y:b=\"2\" xmlns:z=\"urn:z\">v"
                          "</y:undeclared><item><enclosure url=\"http://a/b?c=1&amp;d=&lt;2&gt;\" length=\"1\"/>"
                          "<guid a=\"x\\ty \\nz\">g</guid></item></channel></rss>");
        // The character 1F600 takes two UTF-16 units in Qt's reader and four bytes in UTF-8; both
        // ways must end in the same node text.
        QTest::newRow("references and literal-looking text")
            << QByteArray("<rss><channel><title>&#x1F600; &#233;&#38;&lt;</title>"
                          "<description><![CDATA[&amp; &lt;p&gt;]]></description><link>&amp;amp;</link>"
                          "</channel></rss>");
        // Upper-case and lower-case names check that both readers leave out the same parts, and
        // the element beside the channel has to land at the same place in both trees.
        QTest::newRow("empty elements, case and left-out parts")
            << QByteArray("<RSS><CHANNEL><TITLE/><ITEM><TITLE></TITLE><description>  </description><x><y/></x>"
                          "</ITEM><Generator>g</Generator><lastbuilddate>d</lastbuilddate></CHANNEL>"
                          "<other>o</other></RSS>");
    }

    void bothReadersBuildTheSameTree()
    {
        QFETCH(QByteArray, feed);
        // Makes sure the feed goes the quick way; otherwise both trees could come from one reader
        // and the comparison would prove nothing.
        QVERIFY(Utf8XmlReader::takes(feed));
        ChannelTree quick;
        QString error;
        QVERIFY2(RssImporter::buildChannelTree(feed, quick, QStringLiteral("feed.rss"), &error), qPrintable(error));

        // A document type sends the same feed to Qt's reader.
        QByteArray typed = feed;
        // A document type must stand after the XML declaration. In a declaration of 21 bytes the
        // end mark is found at 19, so the offset is 21; without a declaration it is 0. The space
        // in the searched text keeps a style sheet instruction from matching.
        const qsizetype declarationEnd = typed.startsWith("<?xml ") ? typed.indexOf("?>") + 2 : 0;
        typed.insert(declarationEnd, "<!DOCTYPE rss>");
        QVERIFY(!Utf8XmlReader::takes(typed));
        ChannelTree whole;
        QVERIFY2(RssImporter::buildChannelTree(typed, whole, QStringLiteral("feed.rss"), &error), qPrintable(error));
        QCOMPARE(dumpWithAttributes(quick), dumpWithAttributes(whole));
        QCOMPARE(ChannelAttributes::namespaces(quick), ChannelAttributes::namespaces(whole));
    }

    void encodings_data()
    {
        QTest::addColumn<QByteArray>("feed");
        QTest::addColumn<QByteArray>("title");
        const QString euro = QStringLiteral("Caf\u00e9 \u20ac");
        // The tree holds UTF-8 whatever the feed's encoding, so the rows share this expected
        // value; ISO-8859-1, which has no euro sign, needs a shorter one.
        const QByteArray euroUtf8("Caf\xC3\xA9 \xE2\x82\xAC");
        QTest::newRow("UTF-8 undeclared") << QByteArray("<rss><channel><title>Caf\xC3\xA9 \xE2\x82\xAC</title>"
                                                        "</channel></rss>")
                                          << euroUtf8;
        QTest::newRow("UTF-16LE with BOM") << encodedFeed("UTF-16LE", euro, true) << euroUtf8;
        QTest::newRow("UTF-16BE with BOM") << encodedFeed("UTF-16BE", euro, true) << euroUtf8;
        QTest::newRow("ISO-8859-1") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                                                  "<rss><channel><title>Caf\xE9</title></channel></rss>")
                                    << QByteArray("Caf\xC3\xA9");
        // Byte 0x80 is the euro sign in windows-1252 but a control character in ISO-8859-1, so
        // this row fails if one is taken for the other.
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
        // Taken from the importer, so a change of wording needs no change here. It is the answer
        // to input that holds no usable feed; XML that breaks off or cannot be decoded gets the
        // message that names the file.
        const QString invalid = RssImporter::invalidRssMessage();
        QTest::newRow("RDF of another kind")
            << QByteArray("<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax"
                          "-ns#\"><x/></rdf:RDF>")
            << invalid;
        QTest::newRow("Atom not well-formed") << QByteArray("<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>")
                                              << QStringLiteral("feed.rss is not well-formed XML");
        // An item is not enough: the root must have a channel as its direct child, and in the next
        // row the channel is one level too deep.
        QTest::newRow("root without a channel") << QByteArray("<rss><item><title>x</title></item></rss>") << invalid;
        QTest::newRow("channel not below the root") << QByteArray("<rss><x><channel><title>t</title></channel></x>"
                                                                  "</rss>")
                                                    << invalid;
        QTest::newRow("empty file") << QByteArray(" \n") << invalid;
        QTest::newRow("not well-formed") << QByteArray("<rss>\n<channel>\n<title>x</channel></rss>")
                                         << QStringLiteral("feed.rss is not well-formed XML");
        QTest::newRow("unknown encoding") << QByteArray("<?xml version=\"1.0\" encoding=\"x-nothing\"?><rss/>")
                                          << QStringLiteral("feed.rss is not well-formed XML");
        // Ten a in b, ten b in c and ten c in d make 1000 copies of a for each d, and the title
        // asks for four of those. Such a short feed would grow to 4000 copies, so the reader has
        // to stop instead.
        QTest::newRow("entity expansion")
            << QByteArray("<!DOCTYPE rss [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;"
                          "&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;"
                          "&c;&c;&c;&c;&c;\">]><rss><channel><title>&d;&d;&d;&d;</title></channel></rss>")
            << QStringLiteral("feed.rss is not well-formed XML");
        // This XML is well-formed, so depth is the one reason to refuse it: 600 nested elements,
        // with rss and channel around them, are over the limit of 500.
        QTest::newRow("nested too deep") << QByteArray("<rss><channel>") + QByteArray("<a>").repeated(600)
                                                + QByteArray("</a>").repeated(600) + "</channel></rss>"
                                         << QStringLiteral("nested more than 500 levels");
    }

    void refusesFeeds()
    {
        QFETCH(QByteArray, feed);
        QFETCH(QString, message);
        ChannelTree tree;
        // The tree has a node at the start, so the last check shows that a refusal clears it and
        // does not merely leave it alone.
        tree.appendNode(nullptr, "left over");
        QString error;
        QVERIFY(!RssImporter::buildChannelTree(feed, tree, QStringLiteral("feed.rss"), &error));
        QVERIFY2(error.startsWith(message) || error.contains(message), qPrintable(error));
        QVERIFY(tree.isEmpty());
    }

    // Names a namespace-aware reader refuses and bytes that are not UTF-8 (which libxml2 lets
    // through): the quick reader hands the feed on, and both readers refuse it alike, saying
    // where (with a document type declaration only Qt's reader reads it).
    void readersAgree_data()
    {
        // The element stands on the third line, with columns counted from 1: in the first row the
        // second colon is the fifth character, after the bracket, a, a colon and b.
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<QString>("where");
        QTest::newRow("two colons") << QByteArray("<a:b:c>x</a:b:c>") << "line 3, column 5";
        QTest::newRow("colon first") << QByteArray("<:e>x</:e>") << "line 3, column 2";
        QTest::newRow("colon last") << QByteArray("<e:>x</e:>") << "line 3, column 4";
        QTest::newRow("attribute with colon first") << QByteArray("<e :y=\"1\">x</e>") << "line 3, column 4";
        // The two bytes are the letter U+0132, which the fifth edition of XML 1.0 admits in names
        // and the fourth does not. The row asks for the line alone, without a column.
        QTest::newRow("letter of the fifth edition only") << QByteArray("<\xC4\xB2>x</\xC4\xB2>") << "line 3";
        // C1 BD spells a closing brace, 0x7D, in two bytes where UTF-8 requires one; a lenient
        // decoder would let it through.
        QTest::newRow("overlong UTF-8 in a text")
            << QByteArray("<description>\xC1\xBD</description>") << "incorrectly encoded content";
    }
    void readersAgree()
    {
        QFETCH(QByteArray, element);
        QFETCH(QString, where);
        const QByteArray feed = "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel><title>T</title>\n" + element
                                + "</channel></rss>\n";
        QByteArray typed = feed;
        typed.insert(typed.indexOf('\n') + 1, "<!DOCTYPE rss>");
        for (const QByteArray &input : {feed, typed}) {
            ChannelTree tree;
            QString error;
            QVERIFY(!RssImporter::buildChannelTree(input, tree, QStringLiteral("feed.rss"), &error));
            QVERIFY2(error.startsWith(QStringLiteral("feed.rss is not well-formed XML")), qPrintable(error));
            QVERIFY2(error.contains(where), qPrintable(error));
        }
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
        // The query goes together with the extension, so no question mark remains, which Windows
        // does not allow in a file name.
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
        // The messages are compared letter by letter and in order; the last one gives the
        // document's name without its folder.
        QCOMPARE(statuses,
                 QStringList({"Parsing RSS file", "Parsing done, cleaning up", "Saving resulting file to disk...",
                              "myfeed.rds retrieved and parsed succesfully"}));
        ChannelTree tree;
        // Reading the document back from disk checks the writing as well; the tests above look at
        // trees in memory.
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

    // An earlier document lies where the import would write, since feed.xml leads to feed.rds. The
    // import must report failure with an empty path and an error text, and the old bytes must
    // still be there afterwards.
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
        // A failed import must not leave a new document behind, which would look like a result.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("absent.rds"))));
    }

    void storesFetchedFeeds_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name"); // empty: refused
        QTest::newRow("path") << "http://example.com/news/feed.xml"
                              << "feed.xml";
        // A backslash separates like a slash; kept in the name, it would act as a folder separator
        // on Windows.
        QTest::newRow("backslash") << "http://example.com/a\\b.rss"
                                   << "b.rss";
        // A colon ends the part before the name too, so with no path at all the port number is
        // what remains.
        QTest::newRow("port without path") << "http://example.com:8080"
                                           << "8080";
        QTest::newRow("query left out") << "http://example.com/feed.php?id=3"
                                        << "feed.php";
        QTest::newRow("ends in a slash") << "http://example.com/" << QString();
        // The two dot names mean a folder, the parent or the current one, and cannot be a file; a
        // path joined with the first would lead out of the data folder.
        QTest::newRow("dot dot") << "http://example.com/a/.." << QString();
        QTest::newRow("dot") << "http://example.com/." << QString();
    }

    void storesFetchedFeeds()
    {
        QFETCH(QString, address);
        QFETCH(QString, name);
        QTemporaryDir app;
        QVERIFY(QDir(app.path()).mkdir(QStringLiteral("data")));
        // The variable makes the temporary directory the program's folder for this call, so the
        // feed lands in the data folder made just above.
        qputenv("TALLOWMERE_APP_DIR", app.path().toUtf8());
        QString error;
        const QString path = RssImporter::storeFetchedFeed(address, "<rss/>", &error);
        // Cleared right after the call and ahead of the checks: a failed check returns at once,
        // and the variable would stay set for later rows, pointing to a directory already removed.
        qunsetenv("TALLOWMERE_APP_DIR");
        if (name.isEmpty()) {
            QVERIFY(path.isEmpty());
            QVERIFY2(error.contains(address), qPrintable(error));
            // A refused address may leave no file behind: the directory still holds just data, and
            // data itself is empty.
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
        // Incomplete covers a text with nothing to fetch from: an empty one, or a scheme in any
        // letter case with no host after it.
        QTest::newRow("empty") << "" << QStringList() << int(C::Incomplete);
        QTest::newRow("scheme only") << "HTTP://" << QStringList() << int(C::Incomplete);
        QTest::newRow("no scheme") << "example.com/feed.xml" << QStringList() << int(C::Ok);
        QTest::newRow("no host listed") << "http://feeds.example.com/x" << QStringList() << int(C::Ok);
        // The host is compared without regard to letter case. The list names hosts that are turned
        // down, not those allowed, so an empty list lets this kind of address pass.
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
