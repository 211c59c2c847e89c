/*
 * Runs ChannelTreeModel against a live ChannelTree and checks that changes made on the tree reach
 * the model, its indexes and an attached view. Each test creates the tree first and the model on
 * top of it, then edits only through the tree, so the model gives the right answers only if it
 * follows along.
 */
#include "core/channel/ChannelTree.h"
#include "gui/channel/ChannelTreeModel.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

class TestChannelTreeModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt's model tester checks every signal against the model's answers before and after.
    void staysConsistentThroughEveryKindOfChange()
    {
        ChannelTree tree;
        ChannelTreeModel model(tree);
        // Attached while the tree is still empty, so the tester watches all the edits below; a
        // mismatch fails the running test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

        tree.buildNewChannel("T", "L", "D", QDateTime::currentDateTimeUtc());
        QCOMPARE(model.rowCount(), 9);
        ChannelNode *item = tree.appendNode(nullptr, "Item - A", 2);
        ChannelNode *title = tree.appendNode(item, "Title");
        tree.appendNode(title, "A");
        tree.createnewnode("Copyright");
        tree.setelementvalue("Copyright", "me");
        tree.insertNode(item, 0, "Link");
        // The title still has its child "A" here, so this removes a branch and not just a leaf.
        tree.removeNode(title);
        tree.removeNode(tree.topLevel(3));
        tree.clear();
        QCOMPARE(model.rowCount(), 0);
    }

    void indexesFollowTheNodes()
    {
        ChannelTree tree;
        ChannelTreeModel model(tree);
        ChannelNode *a = tree.appendNode(nullptr, "A", 1);
        ChannelNode *b = tree.appendNode(nullptr, "Item - B", 2);
        ChannelNode *value = tree.appendNode(b, "value");

        const QModelIndex bIndex = model.indexFromNode(b);
        QCOMPARE(bIndex.row(), 1);
        QCOMPARE(model.nodeFromIndex(model.index(0, 0, bIndex)), value);
        QCOMPARE(model.parent(model.indexFromNode(value)), bIndex);
        QCOMPARE(model.data(bIndex).toString(), QStringLiteral("Item - B"));
        QVERIFY(!model.data(bIndex, Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(!(model.flags(bIndex) & Qt::ItemIsEditable));

        // A persistent index survives an insertion before it and dies with its node.
        const QPersistentModelIndex persistent(bIndex);
        // The row of b goes from 1 to 2 when "First" is put ahead of it, and back to 1 once a is
        // removed.
        tree.insertNode(nullptr, 0, "First");
        QCOMPARE(persistent.row(), 2);
        QCOMPARE(model.nodeFromIndex(persistent), b);
        tree.removeNode(a);
        QCOMPARE(persistent.row(), 1);
        tree.removeNode(b);
        QVERIFY(!persistent.isValid());
    }

    void viewKeepsItsStateWithoutAReset()
    {
        ChannelTree tree;
        ChannelTreeModel model(tree);
        QTreeView view;
        view.setModel(&model);
        tree.buildNewChannel("T", "L", "D", QDateTime::currentDateTimeUtc());
        view.expandAll();
        // The spies start after the tree is built and expanded, so they count only the two edits
        // below.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

        tree.setelementvalue("Title", "Changed");
        tree.appendNode(nullptr, "Item - new", 2);
        QCOMPARE(resets.count(), 0);
        // Setting the title accounts for the one change; a new row is announced by insertion
        // signals instead.
        QCOMPARE(changes.count(), 1);
        QVERIFY(view.isExpanded(model.indexFromNode(tree.findelement("Title"))));
        // An element's text sits in a child row, so the value is read from the first row under
        // Title.
        QCOMPARE(model.data(model.index(0, 0, model.indexFromNode(tree.findelement("Title")))).toString(),
                 QStringLiteral("Changed"));
    }
};

QTEST_MAIN(TestChannelTreeModel)
#include "tst_channeltreemodel.moc"
