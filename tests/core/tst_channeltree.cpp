/*
 * Checks the channel tree and its text helpers: building, searching, editing, copying, observer
 * calls and the links between nodes after heavy editing. Local helpers turn tabbed lines into
 * nodes and back, so a tree can be written and compared as text. Some tests hold node pointers
 * across edits, because a node that stays must keep its address. The date tests change the locale
 * or time zone of the whole process, so they depend on the slots running one after another.
 */
#include "core/channel/ChannelText.h"
#include "core/channel/ChannelTree.h"
#include "core/channel/ChannelTreeObserver.h"

#include <QLocale>
#include <QTest>
#include <QTimeZone>

#include <ctime>

namespace {

// Builds a tree from lines of "<tabs>text" (one tab per level).
void buildTree(ChannelTree &tree, const QList<QByteArray> &lines)
{
    // Holds the chain of open ancestors, where entry n is the latest node at level n. For Title,
    // tab A, Item it grows from Title to Title and A, then shrinks to Item alone.
    std::vector<ChannelNode *> parents;
    for (const QByteArray &line : lines) {
        int level = 0;
        while (level < line.size() && line[level] == '\t')
            ++level;
        // Cuts the chain back to the ancestors of this line, so the last entry is its parent. A
        // line may go at most one level deeper than the one before; a skipped level would pad the
        // chain with null and put the node at top level.
        parents.resize(size_t(level));
        ChannelNode *node = tree.appendNode(level == 0 ? nullptr : parents.back(), line.mid(level));
        parents.push_back(node);
    }
}

QList<QByteArray> dumpTree(const ChannelTree &tree)
{
    QList<QByteArray> lines;
    tree.forEachNode([&](ChannelNode &node, int level) { lines << QByteArray(level, '\t') + node.text(); });
    return lines;
}

// Stores text instead of node pointers, so the log stays readable after nodes are removed. The
// calls made before a change carry the parent and the row range, and the matching call afterwards
// carries nothing.
class RecordingObserver : public ChannelTreeObserver
{
public:
    QStringList events;
    void nodesAboutToBeInserted(ChannelNode *parent, int first, int last) override
    {
        events << QStringLiteral("insert %1 %2-%3")
                      .arg(parent ? QString::fromUtf8(parent->text()) : "top")
                      .arg(first)
                      .arg(last);
    }
    void nodesInserted() override { events << QStringLiteral("inserted"); }
    void nodesAboutToBeRemoved(ChannelNode *parent, int first, int last) override
    {
        events << QStringLiteral("remove %1 %2-%3")
                      .arg(parent ? QString::fromUtf8(parent->text()) : "top")
                      .arg(first)
                      .arg(last);
    }
    void nodesRemoved() override { events << QStringLiteral("removed"); }
    void nodeChanged(ChannelNode *node) override { events << "changed " + QString::fromUtf8(node->text()); }
    void aboutToReset() override { events << QStringLiteral("reset"); }
    void resetDone() override { events << QStringLiteral("reset done"); }
};

} // namespace

class TestChannelTree : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newChannelDefaults()
    {
        ChannelTree tree;
        const QDateTime now(QDate(2024, 12, 14), QTime(9, 5, 7), QTimeZone::utc());
        tree.buildNewChannel(ChannelTree::kNewTitle, ChannelTree::kNewLink, ChannelTree::kNewDescription, now);

        const QList<QByteArray> names{"Title",          "Link",      "Description", "Language", "Copyright",
                                      "ManagingEditor", "WebMaster", "Ttl",         "pubDate"};
        const QList<QByteArray> values{
            "New title", "http://www.example.com/",      "Description of feed", "en-us", "", "", "",
            "30",        "Sat, 14 Dec 2024 09:05:07 GMT"};
        const QList<int> images{1, 1, 1, 1, 0, 0, 0, 0, 0};
        QCOMPARE(tree.topLevelCount(), 9);
        for (int i = 0; i < 9; ++i) {
            const ChannelNode *node = tree.topLevel(i);
            QCOMPARE(node->text(), names[i]);
            QCOMPARE(node->childCount(), 1);
            QCOMPARE(ChannelTree::elementvalue(node), values[i]);
            QCOMPARE(node->imageIndex(), images[i]);
            QCOMPARE(node->stateIndex(), -1);
            QCOMPARE(node->selectedIndex(), 0);
        }
    }

    void findelementIgnoresCaseAndStaysAtTopLevel_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("expectedRow"); // -1: none
        QTest::newRow("ttl finds Ttl") << QByteArray("ttl") << 1;
        QTest::newRow("TTL finds Ttl") << QByteArray("TTL") << 1;
        QTest::newRow("item element not found") << QByteArray("pubDate") << -1;
        QTest::newRow("image sub-element not found") << QByteArray("url") << -1;
        QTest::newRow("no Latin-1 folding") << QByteArray("TITL\xC9") << -1;
    }
    // Rows count top-level nodes only: Title 0, Ttl 1, Image 2. The item's pubDate and the image's
    // url exist but lie deeper, hence -1. Case is folded for ASCII letters alone, so byte C9 does
    // not find the last node, which ends in E9.
    void findelementIgnoresCaseAndStaysAtTopLevel()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, expectedRow);
        ChannelTree tree;
        buildTree(tree, {"Title", "\tNews", "Ttl", "\t30", "Image", "\turl", "\t\thttp://x/i.png", "Item - A",
                         "\tpubDate", "\t\tMon, 01 Jan 2024 00:00:00 GMT", "titl\xE9"});
        ChannelNode *found = tree.findelement(name);
        QCOMPARE(found ? found->row() : -1, expectedRow);
        if (found)
            QCOMPARE(found->parent(), nullptr);
    }

    // The pubDate inside the item must not be taken for the channel's, so a new one is created at
    // row 0 and Title moves to row 1. Setting TITLE then finds that node, keeps its spelling and
    // replaces just the value.
    void setelementvalueCreatesMissingElementFirst()
    {
        ChannelTree tree;
        buildTree(tree, {"Title", "\tNews", "Item - A", "\tpubDate", "\t\told"});
        tree.setelementvalue("pubDate", "Sat, 14 Dec 2024 09:05:07 GMT");
        QCOMPARE(dumpTree(tree), (QList<QByteArray>{"pubDate", "\tSat, 14 Dec 2024 09:05:07 GMT", "Title", "\tNews",
                                                    "Item - A", "\tpubDate", "\t\told"}));
        tree.setelementvalue("TITLE", "Other");
        QCOMPARE(tree.topLevel(1)->text(), QByteArray("Title"));
        QCOMPARE(ChannelTree::elementvalue(tree.topLevel(1)), QByteArray("Other"));
    }

    void findnodeSearchesSubtreeThenFollowingSiblings()
    {
        ChannelTree tree;
        buildTree(tree, {"Title", "\tChannel", "Image", "\turl", "\t\tu", "\ttitle", "\t\timage title", "Item - A",
                         "\tTitle", "\t\tA", "Item - B", "\tTitle", "\t\tB"});
        ChannelNode *image = tree.topLevel(1);
        ChannelNode *found = ChannelTree::findnode(image, "TITLE");
        QVERIFY(found);
        QCOMPARE(found->parent(), image);

        // From the whole tree the channel's own Title comes first.
        QCOMPARE(ChannelTree::findnode(tree.firstTopLevel(), "title"), tree.topLevel(0));
        // From an item's element: its own subtree and following siblings only, never upwards.
        ChannelNode *itemTitle = tree.topLevel(2)->child(0);
        // The search starts at the value A, which has no children and no later siblings. Its
        // parent is called Title but lies upwards, so the result is null.
        QCOMPARE(ChannelTree::findnode(itemTitle->child(0), "Title"), nullptr);
        // Values are searched like any other node: b misses in Item - A and matches the value B in
        // the next item. The whole text has to match, or Item - B itself would be hit first.
        QCOMPARE(ChannelTree::findnode(tree.topLevel(2), "b"), tree.topLevel(3)->child(0)->child(0));
        QCOMPARE(ChannelTree::findnode(nullptr, "x"), nullptr);
    }

    // A missing value node and a null node both read as empty, so the result of a failed
    // findelement can be passed on without a check.
    void elementvalueOfNodeWithoutChildrenIsEmpty()
    {
        ChannelTree tree;
        buildTree(tree, {"Comment"});
        QCOMPARE(ChannelTree::elementvalue(tree.firstTopLevel()), QByteArray());
        QCOMPARE(ChannelTree::elementvalue(nullptr), QByteArray());
    }

    void newidIsUniqueAndWellFormed()
    {
        const QByteArray a = ChannelText::newid();
        const QByteArray b = ChannelText::newid();
        QVERIFY(a != b);
        for (const QByteArray &id : {a, b}) {
            // The prefix of two letters and 32 upper-case hexadecimal digits make 34 characters.
            QCOMPARE(id.size(), 34);
            QVERIFY(id.startsWith("JX"));
            for (char c : id.mid(2))
                QVERIFY2((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'), id.constData());
        }
    }

    void datestampIsEnglishUtc_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("utc") << QDateTime(QDate(2024, 12, 14), QTime(9, 5, 7), QTimeZone::utc())
                             << QByteArray("Sat, 14 Dec 2024 09:05:07 GMT");
        QTest::newRow("one hour ahead") << QDateTime(QDate(2024, 12, 14), QTime(10, 5, 7), QTimeZone("Europe/Berlin"))
                                        << QByteArray("Sat, 14 Dec 2024 09:05:07 GMT");
        // Berlin is one hour ahead in winter, so 00:30 on 1 January is 23:30 UTC the day before,
        // and weekday, day, month and year change with it.
        QTest::newRow("after midnight ahead of utc")
            << QDateTime(QDate(2025, 1, 1), QTime(0, 30, 0), QTimeZone("Europe/Berlin"))
            << QByteArray("Tue, 31 Dec 2024 23:30:00 GMT");
        QTest::newRow("behind utc") << QDateTime(QDate(2024, 3, 3), QTime(20, 0, 0), QTimeZone("America/New_York"))
                                    << QByteArray("Mon, 04 Mar 2024 01:00:00 GMT");
    }
    void datestampIsEnglishUtc()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QByteArray, expected);
        const QLocale saved;
        // Under a German default locale, a stamp built from localised names would not match the
        // English ones. The default is put back before the comparison, as a failing QCOMPARE
        // returns at once and would leave German set for later tests.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QByteArray text = ChannelText::datestamp(moment);
        QLocale::setDefault(saved);
        QCOMPARE(text, expected);
    }

    void datestampOfLocalTimeUsesTheZone()
    {
        const QByteArray savedTz = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        // Makes the C library read TZ again; without it the earlier zone could stay in force for
        // the local time below.
        tzset();
        const QDateTime local(QDate(2024, 6, 1), QTime(0, 15, 0)); // local time, summer: UTC+2
        const QByteArray text = ChannelText::datestamp(local);
        qputenv("TZ", savedTz);
        tzset();
        QCOMPARE(text, QByteArray("Fri, 31 May 2024 22:15:00 GMT"));
    }

    void copyIsDeepAndIndependent()
    {
        ChannelTree tree;
        buildTree(tree, {"Title", "\tA", "Item - x", "\tLink", "\t\thttp://a/"});
        tree.setImageIndex(tree.topLevel(1), 2);
        tree.setData(tree.topLevel(0), QByteArray("blob"));
        ChannelTree copy;
        copy.copyFrom(tree);
        QCOMPARE(dumpTree(copy), dumpTree(tree));
        QCOMPARE(copy.topLevel(1)->imageIndex(), 2);
        QCOMPARE(copy.topLevel(0)->data().value_or("none"), QByteArray("blob"));
        // Climbing from the grandchild must end in the copy's own item; links taken over unchanged
        // would lead back into the source tree.
        QCOMPARE(copy.topLevel(1)->child(0)->child(0)->parent()->parent(), copy.topLevel(1));

        copy.setText(copy.topLevel(0)->child(0), "changed");
        QCOMPARE(ChannelTree::elementvalue(tree.topLevel(0)), QByteArray("A"));
    }

    void removeTopLevelNodesKeepsOrderAndRows()
    {
        ChannelTree tree;
        buildTree(tree, {"Title", "\tA", "Item - 1", "Link", "\tL", "Item - 2", "item - lower", "Item - 3"});
        QList<int> remaining;
        // A true result removes the node. The match respects case, so item - lower goes along with
        // Title and Link.
        tree.removeTopLevelNodes([](const ChannelNode &n) { return !n.text().contains("Item"); },
                                 [&remaining](int left) { remaining << left; });
        QCOMPARE(dumpTree(tree), (QList<QByteArray>{"Item - 1", "Item - 2", "Item - 3"}));
        // The callback gets the number of top-level nodes still to be looked at, once for each of
        // the six, whether it stays or goes.
        QCOMPARE(remaining, (QList<int>{5, 4, 3, 2, 1, 0}));
        for (int i = 0; i < tree.topLevelCount(); ++i) {
            QCOMPARE(tree.topLevel(i)->row(), i);
            QCOMPARE(tree.topLevel(i)->nextSibling(), i + 1 < tree.topLevelCount() ? tree.topLevel(i + 1) : nullptr);
        }
    }

    void observerSeesEveryChangeWithStableNodes()
    {
        ChannelTree tree;
        buildTree(tree, {"Title", "\tA", "Item - 1"});
        ChannelNode *item = tree.topLevel(1);
        RecordingObserver observer;
        tree.setObserver(&observer);

        tree.createnewnode("Ttl");
        QCOMPARE(item->row(), 2); // same node, new position
        // The change is reported for the value node after its text was set, so the log reads
        // changed 60 and not changed Ttl.
        tree.setelementvalue("ttl", "60");
        // Takes out Ttl together with its value. The log shows a single removal, because a subtree
        // is reported by its top node only.
        tree.removeNode(tree.topLevel(0));
        QCOMPARE(item->row(), 1);
        tree.appendNode(item, "Title");
        QCOMPARE(observer.events, (QStringList{"insert top 0-0", "inserted", "insert Ttl 0-0", "inserted", "changed 60",
                                               "remove top 0-0", "removed", "insert Item - 1 0-0", "inserted"}));
        // The observer is declared after the tree and so destroyed before it; the tree must let go
        // of the pointer first.
        tree.setObserver(nullptr);
    }

    void editingKeepsLinksAndAddressesRight()
    {
        // Removed nodes free their places for new ones; the nodes that stay keep their
        // addresses, and every parent, row and sibling link stays right. Large enough to
        // take several storage blocks.
        ChannelTree tree;
        for (int i = 0; i < 40000; ++i) {
            ChannelNode *item = tree.appendNode(nullptr, "Item - " + QByteArray::number(i));
            tree.appendNode(tree.appendNode(item, "Title"), QByteArray::number(i));
        }
        ChannelNode *kept = tree.topLevel(39999);
        // Removes the even rows from 39998 down to 0. Going downwards keeps the rows still to come
        // unshifted, and the 20000 items with odd numbers remain.
        for (int row = tree.topLevelCount() - 2; row >= 0; row -= 2)
            tree.removeNode(tree.topLevel(row));
        // Inserting at row 0 each time reverses the order, so value 4999 ends up first. With its
        // Title, kept then has 5001 children.
        for (int i = 0; i < 5000; ++i)
            tree.insertNode(kept, 0, "value " + QByteArray::number(i));
        tree.insertNode(nullptr, 3, "Middle");
        // Takes out the 4000 remaining items whose number ends in 1. Item - 1 is among them, which
        // moves Middle from row 3 to row 2, and 20000 + 1 - 4000 leaves 16001 top-level nodes.
        tree.removeTopLevelNodes([](const ChannelNode &node) { return node.text().endsWith('1'); });

        QCOMPARE(kept->text(), QByteArray("Item - 39999"));
        QCOMPARE(kept->childCount(), 5001);
        QCOMPARE(kept->child(0)->text(), QByteArray("value 4999"));
        QCOMPARE(tree.topLevel(2)->text(), QByteArray("Middle"));
        int nodes = 0;
        tree.forEachNode([&](ChannelNode &node, int level) {
            ++nodes;
            // A failing QCOMPARE returns from the lambda only and the walk goes on, which is why
            // the node is counted first.
            QCOMPARE(node.level(), level);
            ChannelNode *parent = node.parent();
            QCOMPARE(parent ? parent->child(node.row()) : tree.topLevel(node.row()), &node);
            const int siblings = parent ? parent->childCount() : tree.topLevelCount();
            QCOMPARE(node.nextSibling() != nullptr, node.row() + 1 < siblings);
        });
        QCOMPARE(nodes, tree.nodeCount());
        QCOMPARE(tree.topLevelCount(), 16001);

        ChannelTree copy;
        copy.copyFrom(tree);
        ChannelTree moved;
        // takeFrom empties its source, and the parent links must still hold under the new owner.
        moved.takeFrom(copy);
        QVERIFY(copy.isEmpty());
        QCOMPARE(moved.nodeCount(), nodes);
        QCOMPARE(moved.topLevel(1)->parent(), nullptr);
        QCOMPARE(moved.topLevel(1)->child(0)->parent(), moved.topLevel(1));
    }

    // Each node is the child of the one before, so the tree is 200000 levels deep. A release that
    // called itself once per level would need as many stack frames and could overflow the stack.
    void deepTreeIsReleasedWithoutRecursion()
    {
        ChannelTree tree;
        ChannelNode *parent = nullptr;
        for (int i = 0; i < 200000; ++i)
            parent = tree.appendNode(parent, "n");
        QCOMPARE(tree.nodeCount(), 200000);
        tree.clear();
        QVERIFY(tree.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestChannelTree)
#include "tst_channeltree.moc"
