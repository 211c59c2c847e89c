/*
 * Checks how items, the image node and the category list are read, changed and stored. The tree
 * tests build a ChannelTree from tab-indented lines, one tab per level, call ChannelItems on it
 * and compare what comes back or the dumped lines, so element order and untouched neighbours count
 * as much as the values. The category tests work on a plain string list and on files in a
 * temporary folder. Every test makes its own tree, list or folder, so none depends on another
 * having run.
 */
#include "TestFiles.h"
#include "TreeText.h"
#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelItems.h"
#include "core/channel/ChannelTree.h"
#include "core/channel/ItemCategories.h"

#include <QTemporaryDir>
#include <QTest>

class TestChannelItems : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void addItemKeepsTitleAndLinkAndNonEmptyRest()
    {
        ChannelTree tree;
        TreeText::build(tree, {"Title", "\tChannel"});
        ItemFields fields;
        fields.title = "A";
        fields.link = "B";
        ChannelNode *item = ChannelItems::addItem(tree, fields);
        // Filled by position: title, link, pubDate, description, category, author. Assigning the
        // whole struct leaves nothing over from the first item.
        fields = {"C", "D", "date", "text", "cat", "me"};
        ChannelItems::addItem(tree, fields);

        // The pointer from the first call is used after a second item was added, so adding an item
        // must not move the nodes already there.
        QCOMPARE(item->imageIndex(), 2);
        QCOMPARE(
            TreeText::dump(tree),
            (QByteArrayList{"Title",         "\tChannel", "Item - A",   "\tTitle", "\t\tA",    "\tLink",    "\t\tB",
                            "Item - C",      "\tTitle",   "\t\tC",      "\tLink",  "\t\tD",    "\tPubDate", "\t\tdate",
                            "\tDescription", "\t\ttext",  "\tCategory", "\t\tcat", "\tAuthor", "\t\tme"}));
    }

    // The fields leave link empty, so its element goes. Of the two categories only the second
    // changes, from "shown" to "changed", and the new PubDate and Description land before it.
    // Names already there keep their lower case; added ones get capitals.
    void replaceItemStaysInPlaceAndKeepsUnshownElements()
    {
        ChannelTree tree;
        TreeText::build(tree, {"Item - Old", "\ttitle", "\t\tOld", "\tguid", "\t\tg1", "\tlink", "\t\tL",
                               "\tmedia:content", "\t\tmedia:title", "\t\t\tM", "\tcategory", "\t\tfirst", "\tcategory",
                               "\t\tshown", "Item - Other", "\tTitle", "\t\tO", "Title", "\tChannel"});
        // Child 1 is the guid, which ItemFields has no member for. Dump lines carry no attributes,
        // so this one is asked for separately at the end.
        ChannelAttributes::setAttributes(tree, tree.topLevel(0)->child(1), {{"isPermaLink", "false"}});
        const QByteArray longText(3443, 'x');
        ItemFields fields;
        fields.title = "New";
        fields.pubDate = "date";
        fields.description = longText;
        fields.category = "changed";
        ChannelNode *replaced = ChannelItems::replaceItem(tree, tree.topLevel(0), fields);

        // Boxes change the elements they showed (an emptied one drops it, the last category is
        // the one shown); the rest stays in place with its attributes and nesting; a box whose
        // element was missing adds it in the page's order.
        QCOMPARE(replaced, tree.topLevel(0));
        QCOMPARE(
            TreeText::dump(tree),
            (QList<QByteArray>{"Item - New",      "\ttitle",         "\t\tNew",       "\tguid",          "\t\tg1",
                               "\tmedia:content", "\t\tmedia:title", "\t\t\tM",       "\tcategory",      "\t\tfirst",
                               "\tPubDate",       "\t\tdate",        "\tDescription", "\t\t" + longText, "\tcategory",
                               "\t\tchanged",     "Item - Other",    "\tTitle",       "\t\tO",           "Title",
                               "\tChannel"}));
        QCOMPARE(ChannelAttributes::attribute(*replaced->child(1), "isPermaLink"), std::optional<QByteArray>("false"));
    }

    // Description is missing between Link and Author. Appending it would put it after Author, so
    // it has to be inserted at its place.
    void replaceItemOfTheEditorKeepsThePageOrder()
    {
        ChannelTree tree;
        TreeText::build(tree, {"Item - A", "\tTitle", "\t\tA", "\tLink", "\t\tB", "\tAuthor", "\t\tme"});
        ItemFields fields;
        fields.title = "A";
        fields.link = "B";
        fields.description = "D";
        fields.author = "me";
        ChannelItems::replaceItem(tree, tree.topLevel(0), fields);
        QCOMPARE(TreeText::dump(tree), (QList<QByteArray>{"Item - A", "\tTitle", "\t\tA", "\tLink", "\t\tB",
                                                          "\tDescription", "\t\tD", "\tAuthor", "\t\tme"}));
    }

    void readItemByNameAnyCase()
    {
        ChannelTree tree;
        TreeText::build(tree,
                        {"Item - A", "\tTITLE", "\t\tA", "\tpubdate", "\t\tdate", "\tCategory", "\tguid", "\t\tg"});
        // Three states stay apart: an element with a value gives that value, one without a value
        // gives an empty byte array, and a missing one gives nullopt.
        const ItemReadout item = ChannelItems::readItem(*tree.topLevel(0));
        QCOMPARE(item.title, std::optional<QByteArray>("A"));
        QCOMPARE(item.pubDate, std::optional<QByteArray>("date"));
        QCOMPARE(item.category, std::optional<QByteArray>("")); // present without a value
        QVERIFY(!item.link && !item.description && !item.author);
    }

    // Qt Test runs nodeRules once per row; each QFETCH there must match a column's name and type.
    void nodeRules_data()
    {
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<bool>("opensItem");
        QTest::addColumn<bool>("opensImage");
        QTest::addColumn<bool>("mayDelete");
        QTest::newRow("item with three elements")
            << QList<QByteArray>{"Item - A", "\ta", "\tb", "\tc"} << true << false << true;
        QTest::newRow("item with two elements")
            << QList<QByteArray>{"Item - A", "\ta", "\tb"} << false << false << true;
        QTest::newRow("channel element") << QList<QByteArray>{"Title", "\tx"} << false << false << false;
        QTest::newRow("value node") << QList<QByteArray>{"item"} << false << false << false;
        QTest::newRow("image") << QList<QByteArray>{"Image", "\turl", "\ttitle", "\tlink"} << false << true << true;
        // The two editors do not exclude each other: "image" in an item's text, here in capitals,
        // opens the image editor as well.
        QTest::newRow("item about an image")
            << QList<QByteArray>{"item - my IMAGE", "\ta", "\tb", "\tc"} << true << true << true;
    }
    void nodeRules()
    {
        QFETCH(QList<QByteArray>, lines);
        QFETCH(bool, opensItem);
        QFETCH(bool, opensImage);
        QFETCH(bool, mayDelete);
        ChannelTree tree;
        TreeText::build(tree, lines);
        const ChannelNode &node = *tree.topLevel(0);
        QCOMPARE(ChannelItems::opensItemEditor(node), opensItem);
        QCOMPARE(ChannelItems::opensImageEditor(node), opensImage);
        QCOMPARE(ChannelItems::mayDelete(node), mayDelete);
    }

    void imageReadAndWriteBack()
    {
        ChannelTree tree;
        // "title" holds the value "url"; width has no value; the second url is a duplicate.
        TreeText::build(tree, {"Image", "\ttitle", "\t\turl", "\turl", "\t\thttp://x/a.png", "\twidth", "\turl",
                               "\t\tsecond", "Item - url", "\turl", "\t\tkeep"});
        ChannelNode *image = tree.topLevel(0);
        // The lookup has to go by element name; a search that also looked at values would stop at
        // the title's "url".
        const ImageFields read = ChannelItems::readImage(*image);
        QCOMPARE(read.title, std::optional<QByteArray>("url"));
        QCOMPARE(read.width, std::optional<QByteArray>(""));
        QVERIFY(!read.height && !read.link);

        ImageFields written;
        written.title = "Logo";
        written.url = "http://x/b.png";
        written.width = "88";
        written.height = "31"; // the image has no height element: nothing is created
        // Only the first url takes the new address. True tells that something changed.
        QVERIFY(ChannelItems::writeImage(tree, image, written));
        QCOMPARE(TreeText::dump(tree),
                 (QList<QByteArray>{"Image", "\ttitle", "\t\tLogo", "\turl", "\t\thttp://x/b.png", "\twidth", "\t\t88",
                                    "\turl", "\t\tsecond", "Item - url", "\turl", "\t\tkeep"}));
        // The same fields again change nothing, so the result is false. The height, which still
        // has no element to go to, does not count as a change.
        QVERIFY(!ChannelItems::writeImage(tree, image, written));
    }

    void categoriesOnceAndSorted()
    {
        QStringList list;
        // The result tells whether the text was added. "news", "Zebra" and "apple" give apple,
        // news, Zebra, so case does not decide the order; a second "news" is refused, but "News"
        // counts as new and goes before "news".
        QVERIFY(ItemCategories::insertSorted(list, QStringLiteral("news")));
        QVERIFY(ItemCategories::insertSorted(list, QStringLiteral("Zebra")));
        QVERIFY(ItemCategories::insertSorted(list, QStringLiteral("apple")));
        QVERIFY(!ItemCategories::insertSorted(list, QStringLiteral("news")));
        QVERIFY(ItemCategories::insertSorted(list, QStringLiteral("News")));
        QCOMPARE(list, (QStringList{"apple", "News", "news", "Zebra"}));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("category.dat"));
        QVERIFY(ItemCategories::save(list, path));
        QCOMPARE(TestFiles::read(path), QByteArray("apple\r\nNews\r\nnews\r\nZebra\r\n"));
        QCOMPARE(ItemCategories::load(path), list);
    }

    void categoriesLoadAnyLineEnd()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("category.dat"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // CR, LF and CR LF each end a line here. The empty line is dropped, the second sport is
        // not kept, and the result comes out sorted.
        file.write("sport\rculture\n\nart\r\nsport\r\n");
        // Closing writes out what QFile still buffers; load opens the file by its path and would
        // otherwise miss it.
        file.close();
        QCOMPARE(ItemCategories::load(path), (QStringList{"art", "culture", "sport"}));
        QVERIFY(ItemCategories::load(dir.filePath(QStringLiteral("absent.dat"))).isEmpty());
    }

    void categoriesSaveFailureNamesFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("no-such-folder/category.dat"));
        QString error;
        QVERIFY(!ItemCategories::save({QStringLiteral("a")}, path, &error));
        QVERIFY2(error.contains(QStringLiteral("category.dat")), qPrintable(error));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include has to follow
// because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestChannelItems)
#include "tst_channelitems.moc"
