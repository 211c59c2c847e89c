/*
 * Checks, on a tree built in memory, that an item's move is counted in item numbers and not in
 * rows of the channel. Each row of the table gives the old and new number and the expected top
 * level; the test finds the item, moves it and then looks it up again by its guid.
 */
#include "TreeText.h"
#include "core/podcast/ItemEdits.h"

#include <QTest>

// Items move among the items only: channel elements between or after them stay where they are.
class TestItemEdits : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void movesAmongTheItemsOnly_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QByteArrayList>("order");
        QTest::newRow("first to last") << 1 << 3 << QByteArrayList{"Title",    "Ttl",      "Item - B",
                                                                   "Item - C", "Item - A", "Copyright"};
        // The item lands directly before the item that had the number, not at the channel's first
        // row, so Title stays in front.
        QTest::newRow("last to first") << 3 << 1 << QByteArrayList{"Title", "Item - C", "Item - A",
                                                                   "Ttl",   "Item - B", "Copyright"};
        QTest::newRow("in place") << 2 << 2
                                  << QByteArrayList{"Title", "Item - A", "Ttl", "Item - B", "Item - C", "Copyright"};
    }
    void movesAmongTheItemsOnly()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QByteArrayList, order);
        ChannelTree tree;
        // Tabs give the depth: "guid" is a child of "Item - A", and "ga" is its value.
        TreeText::build(tree, {"Title", "\tT", "Item - A", "\tTitle", "\t\tA", "\tguid", "\t\tga", "Ttl", "\t30",
                               "Item - B", "\tTitle", "\t\tB", "Item - C", "\tTitle", "\t\tC", "Copyright", "\tc"});
        QString error;
        // An item is looked up by guid or by number, in that order in the braces, with the unused
        // one left empty.
        ChannelNode *item = ItemEdits::find(tree, {std::nullopt, from}, &error);
        QVERIFY(item);
        const QByteArrayList before = TreeText::dump(tree);
        ChannelNode *moved = ItemEdits::move(tree, item, to, &error);
        QVERIFY2(moved, qPrintable(error));
        QCOMPARE(ItemEdits::numberOf(tree, *moved), to);
        QByteArrayList top;
        for (int row = 0; row < tree.topLevelCount(); ++row)
            top << tree.topLevel(row)->text();
        QCOMPARE(top, order);
        // The moved item keeps everything below it.
        QCOMPARE(TreeText::dump(tree).size(), before.size());
        QCOMPARE(ItemEdits::find(tree, {QByteArray("ga"), std::nullopt}, &error)->text(), QByteArray("Item - A"));
    }
};

QTEST_GUILESS_MAIN(TestItemEdits)
#include "tst_itemedits.moc"
