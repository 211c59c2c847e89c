/*
 * Runs the command line tool's commands inside the test process and checks exit status, output,
 * error text and the files they write. Each test, and each row of a table, starts with a new
 * folder and a document of three items, so the numbers 1 to 3 are known at its start. The commands
 * share only the document on disk: each run sees what the one before left there, which makes the
 * order of runs part of a test. What a save writes is parsed again to compare titles and element
 * names.
 */
#include "InProcessCli.h"
#include "TestFiles.h"

#include <QTemporaryDir>

#include <QTest>
#include <QXmlStreamReader>
#include <memory>

namespace {

// Empty parts are dropped, so the line break at the end of the output does not count as one more
// line.
QStringList lines(const QString &text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The titles of the saved feed's items, in order, and the names of the elements of the item
// titled `inside`.
struct SavedFeed
{
    QStringList titles;
    // The channel's direct children in order, repeated ones included, without the items.
    QStringList channelElements;
    QStringList elementsOf;
};

// `open` holds the names of the elements around the current position, so its size tells the level:
// rss is 1, channel 2, item or another channel element 3, and a child of an item 4. Elements
// nested deeper are tracked but not recorded.
SavedFeed readSaved(const QString &path, const QString &inside)
{
    SavedFeed feed;
    QXmlStreamReader xml(TestFiles::read(path));
    QStringList open;
    QString title;
    QStringList elements;
    // atEnd() is also true after a parse error, so a broken file ends the loop with what was read
    // until then, and the comparisons in the tests fail on it.
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            open.append(xml.qualifiedName().toString());
            if (open.size() == 3 && open.at(1) == QLatin1String("channel") && open.last() != QLatin1String("item"))
                feed.channelElements.append(open.last());
            // readElementText() below also consumes the title's end tag, so no EndElement follows
            // for it. That is why the name is taken off `open` at once; left there, each level
            // after it would be one too deep.
            if (open.size() == 4 && open.at(2) == QLatin1String("item")) {
                elements.append(open.last());
                if (open.last() == QLatin1String("title"))
                    title = xml.readElementText(), open.removeLast();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // The item's own name is still on the stack here, as it is removed only below. Its
            // child names are kept if it is the wanted item, and cleared in either case before the
            // next item starts.
            if (open.size() == 3 && open.last() == QLatin1String("item")) {
                feed.titles.append(title);
                if (title == inside)
                    feed.elementsOf = elements;
                elements.clear();
            }
            open.removeLast();
        }
    }
    return feed;
}

} // namespace

class TestItemCli : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_doc;

    QString file(const char *name) const { return m_folder->filePath(QLatin1String(name)); }

    // Takes the second tab-separated field of the item's line in "item list". Numbers start at 1,
    // so item 2 is the line at index 1; a number past the end gives an empty string. The list is
    // read afresh on each call, so the answer follows earlier moves and removals.
    QString guidOf(int number)
    {
        return lines(run({"item", "list", m_doc}).out).value(number - 1).section(QLatin1Char('\t'), 1, 1);
    }

private Q_SLOTS:
    void init()
    {
        // Replacing the pointer deletes the previous QTemporaryDir and with it the files of the
        // test before.
        m_folder = std::make_unique<QTemporaryDir>();
        m_doc = file("show.rds");
        QCOMPARE(run({"new", m_doc}).status, 0);
        for (const char *title : {"One", "Two", "Three"}) {
            // Each item gets title, link and pubDate here and a guid from the command itself. The
            // tests on saved elements count on these four coming first.
            const CliRun added = run({"item", "add", m_doc, "--title", title, "--link", "https://a.example/",
                                      "--pubdate", "Mon, 02 Mar 2026 08:00:00 GMT"});
            QCOMPARE(added.err, QString());
        }
    }

    void listsItemsInTheFeedsOrder()
    {
        const QStringList listed = lines(run({"item", "list", m_doc}).out);
        QCOMPARE(listed.size(), 3);
        const QStringList first = listed.first().split(QLatin1Char('\t'));
        QCOMPARE(first.size(), 4);
        QCOMPARE(first.at(0), QStringLiteral("1"));
        QCOMPARE(first.at(1).size(), 36); // a permanent guid from "Add item"
        QCOMPARE(first.at(2), QStringLiteral("Mon, 02 Mar 2026 08:00:00 GMT"));
        // Without an end index, section() takes everything from the fourth field on, so the whole
        // rest of the line is compared as the title.
        QCOMPARE(listed.at(2).section(QLatin1Char('\t'), 3), QStringLiteral("Three"));
    }

    // A typo fixed from a script: the title (and with it the item's name), a nested element with
    // attributes, repeated elements in the item and in the channel; all of it in the saved feed.
    void setsAndAddsElements()
    {
        CliRun result = run({"item", "set", m_doc, "--number", "2", "title", "Two, fixed"});
        QCOMPARE(result.err, QString());
        // The report names the item by its old title, since that is what the caller knew it by,
        // and then shows the change from old to new value.
        QCOMPARE(result.out, QStringLiteral("%1: item 2 \"Two\" title \"Two\" -> \"Two, fixed\"\n").arg(m_doc));
        // The item has no such element yet, so "set" has to create it. The guid is looked up after
        // the title change and still finds the item.
        result = run({"item", "set", m_doc, "--guid", guidOf(2), "podcast:transcript", "", "--attr",
                      "url=https://a.example/2.vtt", "--attr", "type=text/vtt"});
        QCOMPARE(result.status, 0);
        QVERIFY2(result.out.endsWith("  @url=\"https://a.example/2.vtt\"\n  @type=\"text/vtt\"\n"),
                 qPrintable(result.out));
        // Unlike "set", adding the same name twice must give two elements; the saved feed below is
        // checked for both.
        for (const char *person : {"Ann", "Bob"})
            QCOMPARE(run({"item", "add-element", m_doc, "--number", "2", "podcast:person", person}).status, 0);
        result = run({"channel", "add", m_doc, "itunes:category", "", "--attr", "text=Arts"});
        QCOMPARE(result.out, QStringLiteral("%1: added itunes:category \"\"\n  @text=\"Arts\"\n").arg(m_doc));
        QCOMPARE(run({"channel", "add", m_doc, "itunes:category", "", "--attr", "text=News"}).status, 0);

        const QString dump = run({"dump", m_doc}).out;
        // The name in the document's tree has to follow the title, or the dump would go on showing
        // "Item - Two".
        QVERIFY(dump.contains("Item - Two, fixed\n"));
        QCOMPARE(run({"save", m_doc, file("show")}).status, 0);
        const SavedFeed feed = readSaved(file("show.xml"), QStringLiteral("Two, fixed"));
        QCOMPARE(feed.titles, (QStringList{"One", "Two, fixed", "Three"}));
        // mid(4) skips title, link, pubDate and guid, which each item has from init().
        QCOMPARE(feed.elementsOf.mid(4), (QStringList{"podcast:transcript", "podcast:person", "podcast:person"}));
        QCOMPARE(feed.channelElements.count("itunes:category"), 2);
    }

    void removesAndMovesItemsWhole()
    {
        // The number changes with each move, so the guid is kept to recognise the item afterwards.
        const QString guid = guidOf(1);
        QCOMPARE(run({"item", "add-element", m_doc, "--number", "1", "podcast:person", "Ann"}).status, 0);
        // `--to` is the number the item has after the move. One, Two, Three becomes Two, Three,
        // One, and the next move from 3 to 2 gives Two, One, Three.
        CliRun result = run({"item", "move", m_doc, "--guid", guid, "--to", "3"});
        QCOMPARE(result.out, QStringLiteral("%1: moved item 1 \"One\" to 3\n").arg(m_doc));
        QCOMPARE(run({"item", "move", m_doc, "--number", "3", "--to", "2"}).status, 0);
        QCOMPARE(guidOf(2), guid);
        // Read before the removal, because the report must show the guid of an item that can no
        // longer be listed.
        const QString removed = guidOf(1);
        result = run({"item", "remove", m_doc, "--number", "1"});
        QCOMPARE(result.out, QStringLiteral("%1: removed item 1 \"Two\" (guid %2)\n").arg(m_doc, removed));

        QCOMPARE(run({"save", m_doc, file("show")}).status, 0);
        const SavedFeed feed = readSaved(file("show.xml"), QStringLiteral("One"));
        QCOMPARE(feed.titles, (QStringList{"One", "Three"}));
        // The element added before both moves is still last, so the item travelled with all its
        // children and in their order.
        QCOMPARE(feed.elementsOf, (QStringList{"title", "link", "pubDate", "guid", "podcast:person"}));
    }

    void addsAtTheTopOrTheEnd()
    {
        CliRun result = run({"item", "add", m_doc, "--title", "Newest", "--link", "L", "--at", "top"});
        QVERIFY2(result.out.contains("\n  number 1\n"), qPrintable(result.out));
        // Without `--at` the item goes to the end. With three items from init() and one put at the
        // top, its number is 5.
        result = run({"item", "add", m_doc, "--title", "Last", "--link", "L"});
        QVERIFY2(result.out.contains("\n  number 5\n"), qPrintable(result.out));
        QCOMPARE(run({"save", m_doc, file("show")}).status, 0);
        QCOMPARE(readSaved(file("show.xml"), QString()).titles, (QStringList{"Newest", "One", "Two", "Three", "Last"}));
    }

    void refusesAndLeavesTheDocument_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // "@DOC" stands for the document's path. The rows are built once, before init() has made
        // the folder for each of them, so the real path can only be put in when the row runs.
        QTest::newRow("both keys") << QStringList{"item", "remove", "@DOC", "--guid", "g", "--number", "1"}
                                   << "Usage: tallowmere-cli item remove";
        QTest::newRow("no key") << QStringList{"item", "set", "@DOC", "title", "x"} << "Usage: tallowmere-cli item set";
        QTest::newRow("no such number") << QStringList{"item", "remove", "@DOC", "--number", "4"}
                                        << "There is no item number 4; the channel has 3 items.";
        QTest::newRow("not a number") << QStringList{"item", "remove", "@DOC", "--number", "two"}
                                      << "Option --number takes an item number, not \"two\".";
        QTest::newRow("no such guid") << QStringList{"item", "set", "@DOC", "--guid", "nope", "title", "x"}
                                      << "There is no item with the guid \"nope\".";
        QTest::newRow("move out of range") << QStringList{"item", "move", "@DOC", "--number", "1", "--to", "4"}
                                           << "An item can only move to a number from 1 to 3.";
        QTest::newRow("move without a place")
            << QStringList{"item", "move", "@DOC", "--number", "1"} << "Usage: tallowmere-cli item move";
        QTest::newRow("not an element name")
            << QStringList{"item", "set", "@DOC", "--number", "1", "a b", "x"} << "\"a b\" is not an element name.";
        QTest::newRow("add where") << QStringList{"item", "add", "@DOC", "--title", "T", "--link", "L", "--at", "2"}
                                   << "Option --at takes top or end, not \"2\".";
    }
    void refusesAndLeavesTheDocument()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        args.replaceInStrings(QStringLiteral("@DOC"), m_doc);
        // The bytes are compared afterwards, so a refused command must not even rewrite the file
        // with equal content in another form.
        const QByteArray before = TestFiles::read(m_doc);
        const CliRun result = run(args);
        QCOMPARE(result.status, 1);
        QCOMPARE(result.out, QString());
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QCOMPARE(TestFiles::read(m_doc), before);
    }

    void twoItemsWithOneGuidAreNamedByNumber()
    {
        const QString guid = guidOf(1);
        // A guid can be set to a value another item already has. After that it names two items,
        // and the removal must refuse instead of taking the first match.
        QCOMPARE(run({"item", "set", m_doc, "--number", "2", "guid", guid}).status, 0);
        const CliRun result = run({"item", "remove", m_doc, "--guid", guid});
        QCOMPARE(result.status, 1);
        QVERIFY2(
            result.err.contains(QStringLiteral("2 items have the guid \"%1\"; name the item by its number.").arg(guid)),
            qPrintable(result.err));
    }

    // Only the writer's own extensions are replaced: "ep1.5" is a name, not "ep1" with ".5".
    void saveKeepsAnUnknownExtension()
    {
        QCOMPARE(run({"save", m_doc, file("ep1.5")}).status, 0);
        for (const char *name : {"ep1.5.rss", "ep1.5.xml", "ep1.5.rds"})
            QVERIFY2(QFile::exists(m_folder->filePath(QLatin1String(name))), name);
        QVERIFY(!QFile::exists(file("ep1.rss")));
        // The extension is recognised in any case, so "feed.XML" gives "feed" as the base name for
        // the written files.
        QCOMPARE(run({"save", m_doc, file("feed.XML")}).status, 0);
        QVERIFY(QFile::exists(file("feed.rss")));
        QVERIFY(!QFile::exists(file("feed.XML.rss")));
    }
};

QTEST_GUILESS_MAIN(TestItemCli)
#include "tst_itemcli.moc"
