/*
 * Checks that a ChannelEdit can take back and repeat changes to a channel tree. While an edit is
 * set as the tree's recorder it collects the steps of a change, and revert then undoes them and
 * returns another edit that does the opposite. Undo and redo are thus the same call on alternating
 * edits. The tests compare saved bytes and text dumps before and after, for single changes, for a
 * sequence, for repeated writes to one node and for a very deep subtree.
 */
#include "TreeText.h"
#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelEdit.h"
#include "core/channel/ChannelItems.h"
#include "core/channel/ChannelTree.h"
#include "core/podcast/EpisodeItems.h"
#include "core/podcast/ShowItems.h"

#include <QTest>

#include <functional>

namespace {

// A channel with attributes, an image, a plain item and an episode.
void buildChannel(ChannelTree &tree)
{
    // Top-level order matters here: "Item - Plain" is the fifth element, index 4, and its guid is
    // the third child, index 2. The attribute call below and several changes reach the guid by
    // these positions, so inserting a line above it means adjusting them.
    TreeText::build(tree, {"Title",
                           "\tShow",
                           "Link",
                           "\thttp://example.com/",
                           "Description",
                           "\tAbout",
                           "Image",
                           "\tTitle",
                           "\t\tLogo",
                           "\tUrl",
                           "\t\thttp://example.com/logo.png",
                           "\tLink",
                           "\t\thttp://example.com/",
                           "Item - Plain",
                           "\tTitle",
                           "\t\tPlain",
                           "\tLink",
                           "\t\thttp://example.com/plain",
                           "\tguid",
                           "\t\tg-1"});
    ChannelAttributes::setAttributes(tree, tree.topLevel(4)->child(2), {{"isPermaLink", "false"}});
    ItemFields item;
    item.title = "Episode 1";
    item.link = "http://example.com/1";
    EpisodeFields episode;
    episode.enclosureUrl = "http://example.com/1.mp3";
    episode.enclosureLength = "1234";
    episode.enclosureType = "audio/mpeg";
    episode.episode = "1";
    EpisodeItems::addEpisode(tree, item, episode);
}

// Returns the first top-level node whose caption matches exactly, including the "Item - " prefix.
// A missing node aborts the whole run through qFatal, so callers use the result without a null
// check.
ChannelNode *itemTitled(const ChannelTree &tree, const QByteArray &caption)
{
    for (int row = 0; row < tree.topLevelCount(); ++row) {
        if (tree.topLevel(row)->text() == caption)
            return tree.topLevel(row);
    }
    qFatal("no such item");
}

using Change = std::function<void(ChannelTree &)>;

} // namespace

// Lets the test framework store a Change in a data column and fetch it again. Each row wraps its
// lambda in Change explicitly, because a bare lambda has a type of its own that wouldn't match the
// column.
Q_DECLARE_METATYPE(Change)

class TestChannelEdit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each kind of change the channel window makes: undone, the tree and its saved bytes are as
    // before; redone, as after; and the two alternate as often as asked.
    void undoAndRedoRestoreTreeAndBytes_data()
    {
        QTest::addColumn<Change>("change");
        QTest::newRow("box value") << Change([](ChannelTree &tree) { tree.setelementvalue("Title", "Renamed"); });
        QTest::newRow("box of a missing element")
            << Change([](ChannelTree &tree) { tree.setelementvalue("Copyright", "(c) me"); });
        QTest::newRow("box text keeps attributes") << Change([](ChannelTree &tree) {
            ChannelAttributes::setBoxText(tree, tree.findelement("Link"), "http://example.org/");
        });
        QTest::newRow("add item") << Change([](ChannelTree &tree) {
            ChannelItems::addItem(tree, {"New", "http://example.com/new", "date", "text", "cat", "me"});
        });
        QTest::newRow("update item") << Change([](ChannelTree &tree) {
            ItemFields fields;
            fields.title = "Plain again";
            fields.description = "now with text";
            // Work continues on the node that replaceItem returns, since the node passed in is the
            // one being replaced. Both calls fall into one recording, so a single revert must undo
            // the pair.
            ChannelNode *item = ChannelItems::replaceItem(tree, itemTitled(tree, "Item - Plain"), fields);
            EpisodeFields episode;
            episode.enclosureUrl = "http://example.com/p.mp3";
            episode.enclosureLength = "9";
            episode.enclosureType = "audio/mpeg";
            EpisodeItems::write(tree, item, episode);
        });
        QTest::newRow("delete item") << Change(
            [](ChannelTree &tree) { tree.removeNode(itemTitled(tree, "Item - Episode 1")); });
        QTest::newRow("image") << Change([](ChannelTree &tree) {
            ImageFields fields;
            fields.title = "New logo";
            fields.width = "88";
            ChannelItems::writeImage(tree, tree.findelement("Image"), fields);
        });
        QTest::newRow("attributes") << Change([](ChannelTree &tree) {
            ChannelNode *guid = itemTitled(tree, "Item - Plain")->child(2);
            // This changes an existing attribute from "false" to "true" and adds a second one,
            // whose value consists of characters that markup reserves. The byte comparison then
            // also covers how they are written.
            ChannelAttributes::setAttributes(tree, guid, {{"isPermaLink", "true"}, {"extra", "<&>"}});
        });
        QTest::newRow("podcast fields") << Change([](ChannelTree &tree) {
            // Reading first and writing the whole set back keeps the fields that aren't assigned
            // here.
            ShowFields show = ShowItems::read(tree);
            show.author = "Someone";
            show.category = "Arts";
            show.subcategory = "Design";
            show.explicitFlag = "false";
            show.language = "de";
            ShowItems::write(tree, show);
        });
        QTest::newRow("permanent guids") << Change([](ChannelTree &tree) {
            // With the guid of "Item - Plain" removed, exactly one item lacks a guid, as the
            // episode already has one. The expected count is therefore 1.
            tree.removeNode(itemTitled(tree, "Item - Plain")->child(2));
            QCOMPARE(EpisodeItems::giveEveryItemAGuid(tree), 1);
        });
        QTest::newRow("whole content") << Change([](ChannelTree &tree) {
            // The other tree dies when the lambda returns, while the changed tree is saved, undone
            // and redone afterwards. The copy must not lean on nodes of its source.
            ChannelTree other;
            TreeText::build(other, {"Title", "\tOther"});
            tree.copyFrom(other);
        });
        QTest::newRow("cleared") << Change([](ChannelTree &tree) { tree.clear(); });
    }
    void undoAndRedoRestoreTreeAndBytes()
    {
        QFETCH(Change, change);
        ChannelTree tree;
        buildChannel(tree);
        const QByteArray before = TreeText::documentBytes(tree);
        const QByteArrayList beforeText = TreeText::dump(tree);

        ChannelEdit edit;
        // The recorder is attached after the tree is built and detached right after the change, so
        // the edit holds this change and nothing of the setup.
        tree.setRecorder(&edit);
        change(tree);
        tree.setRecorder(nullptr);
        const QByteArray after = TreeText::documentBytes(tree);
        // A change without effect would pass all the comparisons below, so both the bytes and the
        // edit must show that something happened.
        QVERIFY(after != before);
        QVERIFY(!edit.isEmpty());

        // Each revert yields the edit for the opposite direction, and the second round runs on
        // edits that were themselves produced by reverting. This catches an edit that works only
        // the first time.
        for (int round = 0; round < 2; ++round) {
            ChannelEdit redo = edit.revert(tree);
            QCOMPARE(TreeText::dump(tree), beforeText);
            QCOMPARE(TreeText::documentBytes(tree), before);
            edit = redo.revert(tree);
            QCOMPARE(TreeText::documentBytes(tree), after);
        }
    }

    // Edits made one after another, on nodes that earlier edits inserted, removed and put back:
    // undone from the last to the first and redone in order, every step shows its own state.
    void aSequenceUndoesAndRedoesStepByStep()
    {
        ChannelTree tree;
        buildChannel(tree);
        const std::vector<Change> changes{
            [](ChannelTree &t) {
                ChannelItems::addItem(t, {"Second", "http://example.com/2", {}, {}, {}, {}});
            },
            [](ChannelTree &t) { t.removeNode(itemTitled(t, "Item - Plain")); },
            [](ChannelTree &t) {
                // This item was inserted by the first change. Once everything is undone it is
                // gone, so redoing this step depends on the first redo having put it back in a
                // form the later edit can still find.
                ChannelNode *second = itemTitled(t, "Item - Second");
                ChannelItems::replaceItem(t, second, {"Second!", "http://example.com/2", "date", {}, {}, {}});
            },
            [](ChannelTree &t) { EpisodeItems::giveEveryItemAGuid(t); },
            [](ChannelTree &t) { t.setelementvalue("Title", "Last"); },
        };
        // Holds one state more than there are edits: states[i] is the document before change i and
        // states[i + 1] the one after it. Five changes give six states.
        std::vector<QByteArray> states{TreeText::documentBytes(tree)};
        std::vector<ChannelEdit> edits;
        for (const Change &change : changes) {
            ChannelEdit edit;
            tree.setRecorder(&edit);
            change(tree);
            // The tree keeps the recorder's address, so it must let go of the local edit before
            // that is moved into the vector and goes out of scope.
            tree.setRecorder(nullptr);
            edits.push_back(std::move(edit));
            states.push_back(TreeText::documentBytes(tree));
        }
        // Runs from the last edit to the first, because an edit fits only the tree as its own
        // change left it. The index is unsigned, so it is tested before it is decremented: 4 down
        // to 0 for five edits. Each slot then holds the redo for the loop below.
        for (size_t i = edits.size(); i-- > 0;) {
            edits[i] = edits[i].revert(tree);
            QCOMPARE(TreeText::documentBytes(tree), states[i]);
        }
        for (size_t i = 0; i < edits.size(); ++i) {
            edits[i] = edits[i].revert(tree);
            QCOMPARE(TreeText::documentBytes(tree), states[i + 1]);
        }
    }

    // A tree's own recorder does not hear undo and redo; a tree that records nothing keeps
    // nothing; a node changed many times in one edit is kept once.
    void recordingStaysWhereItBelongs()
    {
        ChannelTree tree;
        buildChannel(tree);
        ChannelEdit edit;
        tree.setRecorder(&edit);
        ChannelNode *title = tree.findelement("Title")->child(0);
        for (int i = 0; i < 100; ++i)
            tree.setText(title, QByteArray::number(i));
        // The edit keeps the text from before the first write, "Show", and ignores the 99 writes
        // that follow. One revert therefore leads from "99" straight back to "Show".
        QCOMPARE(edit.stepCount(), 1);

        ChannelEdit other;
        tree.setRecorder(&other);
        const ChannelEdit redo = edit.revert(tree);
        QVERIFY(other.isEmpty());
        // Reverting must leave the attached recorder in place as well as silent, so that later
        // changes are still recorded by it.
        QCOMPARE(tree.recorder(), &other);
        QCOMPARE(TreeText::dump(tree).at(1), QByteArray("\tShow"));
        QCOMPARE(redo.stepCount(), 1);
    }

    // Subtrees many levels deep (a foreign document) are copied and rebuilt without recursion.
    void deepSubtreeComesBack()
    {
        ChannelTree tree;
        // The chain has one child per level, 100001 nodes in all. A function calling itself once
        // per level could exhaust the stack at this depth.
        ChannelNode *node = tree.appendNode(nullptr, "Item - deep");
        for (int level = 0; level < 100000; ++level)
            node = tree.appendNode(node, QByteArray::number(level));
        // Levels and texts (the tab-indented dump would be gigabytes at this depth).
        const auto shape = [&tree] {
            std::vector<std::pair<int, QByteArray>> nodes;
            tree.forEachNode([&nodes](ChannelNode &each, int level) { nodes.emplace_back(level, each.text()); });
            return nodes;
        };
        // Levels together with texts in visiting order pin down the structure completely, so equal
        // lists mean an equal tree.
        const auto before = shape();
        ChannelEdit edit;
        tree.setRecorder(&edit);
        tree.removeNode(tree.topLevel(0));
        tree.setRecorder(nullptr);
        QVERIFY(tree.isEmpty());
        edit.revert(tree);
        QVERIFY(shape() == before);
    }
};

QTEST_GUILESS_MAIN(TestChannelEdit)
#include "tst_channeledit.moc"
