#pragma once

#include "core/channel/ChannelNode.h"
#include "core/channel/ChannelNodePool.h"

#include <QByteArray>
#include <QDateTime>

#include <functional>
#include <vector>

class ChannelEditSteps;
class ChannelTreeObserver;
struct ChannelNodeValues;
struct ChannelSubtree;

// The in-memory form of one channel document: an ordered forest of text nodes. The meaning
// of a node follows from its level and text (an element name, an item caption or a value).
// All changes go through this class so that an attached observer (the editor's item model)
// stays in step without rebuilding.
class ChannelTree
{
public:
    // What a new channel puts into its boxes before the user types anything.
    static constexpr char kNewTitle[] = "New title";
    static constexpr char kNewLink[] = "http://www.example.com/";
    static constexpr char kNewDescription[] = "Description of feed";

    ChannelTree();
    ~ChannelTree();
    ChannelTree(const ChannelTree &) = delete;
    ChannelTree &operator=(const ChannelTree &) = delete;

    void setObserver(ChannelTreeObserver *observer) { m_observer = observer; }
    // While set, every change adds the steps that take it back to `edit` (nullptr: none).
    void setRecorder(ChannelEditSteps *edit) { m_recorder = edit; }
    ChannelEditSteps *recorder() const { return m_recorder; }

    int topLevelCount() const { return m_root.childCount(); }
    ChannelNode *topLevel(int row) const { return m_root.child(row); }
    ChannelNode *firstTopLevel() const { return m_root.firstChild(); }
    bool isEmpty() const { return m_root.childCount() == 0; }
    // Every node at every level.
    int nodeCount() const;

    // `parent` nullptr means the top level. Returns the new node.
    ChannelNode *insertNode(ChannelNode *parent, int row, const QByteArray &text, qint32 imageIndex = 0);
    ChannelNode *appendNode(ChannelNode *parent, const QByteArray &text, qint32 imageIndex = 0);
    // Makes room for `count` children of `node` (nullptr: the top level) ahead of appending them.
    void reserveChildren(ChannelNode *node, int count);
    // Removes the node with its whole subtree.
    void removeNode(ChannelNode *node);
    void clear();

    void setText(ChannelNode *node, const QByteArray &text);
    void setImageIndex(ChannelNode *node, qint32 index);
    void setStateIndex(ChannelNode *node, qint32 index);
    void setSelectedIndex(ChannelNode *node, qint32 index);
    void setData(ChannelNode *node, std::optional<QByteArray> data);

    // Replaces this tree's content with a deep copy of `other` (texts, numbers, data, children).
    void copyFrom(const ChannelTree &other);
    // Takes over the content of `other`, leaving it empty. Cheap: no node is copied.
    void takeFrom(ChannelTree &other);

    // Removes, in one linear pass, every top-level node for which `shouldRemove` is true.
    // `afterEach` (may be empty) is called after each top-level node has been decided, with
    // the number of nodes still waiting to be looked at.
    void removeTopLevelNodes(const std::function<bool(const ChannelNode &)> &shouldRemove,
                             const std::function<void(int remaining)> &afterEach = {});

    // Rows from the top level down to `node`; and back from such a path (nullptr when there
    // is no such node; an empty path has none).
    static std::vector<int> pathOf(const ChannelNode *node);
    ChannelNode *nodeAt(const std::vector<int> &path) const;
    static ChannelNodeValues valuesOf(const ChannelNode &node);
    // `node` and its descendants; the whole content.
    static ChannelSubtree copySubtree(const ChannelNode &node);
    ChannelSubtree copyContent() const;
    // Inserts a copy of `subtree` (one node at level 0 and its descendants) as child `row` of
    // `parent` (nullptr: the top level). Returns its first node.
    ChannelNode *insertSubtree(ChannelNode *parent, int row, const ChannelSubtree &subtree);
    // Gives the node `values` (text, icon numbers, data) in one change.
    void setValues(ChannelNode *node, const ChannelNodeValues &values);
    // Replaces the whole content with a copy of `content` (level 0: top-level nodes).
    void replaceContent(const ChannelSubtree &content);

    // Calls `visit(node, level)` for every node in tree order (pre-order), without recursion.
    void forEachNode(const std::function<void(ChannelNode &node, int level)> &visit) const;

    // Depth-first search over `start`, its descendants, then each following sibling of `start`
    // and its descendants: the first node whose text equals `name` ignoring case.
    static ChannelNode *findnode(ChannelNode *start, const QByteArray &name);
    // The first top-level node named `name` (ignoring case); never looks below the top level.
    ChannelNode *findelement(const QByteArray &name) const;
    // Text of the node's first child; empty when it has none (or the node is null).
    static QByteArray elementvalue(const ChannelNode *node);
    // Inserts a channel element `name` with an empty value as the first top-level node.
    ChannelNode *createnewnode(const QByteArray &name);
    // Sets a channel element's value, creating the element first when the channel lacks it.
    ChannelNode *setelementvalue(const QByteArray &name, const QByteArray &value);
    // Sets an element's value: the text of its first child, added when it has none.
    void setValue(ChannelNode *element, const QByteArray &value);

    // The default tree of a new channel, stamped with `now`.
    void buildNewChannel(const QByteArray &title, const QByteArray &link, const QByteArray &description,
                         const QDateTime &now);

private:
    ChannelNode *containerOf(ChannelNode *parent) { return parent ? parent : &m_root; }
    static void renumber(ChannelNode *container, size_t from);
    // Destroys `node` and its descendants; their slots are reused by later nodes.
    void destroySubtree(ChannelNode *node);
    // Destroys every node at once and gives the pool's memory back.
    void releaseAll();
    // Builds `content`'s nodes as children of `container` from `firstRow` on; no one is told.
    void build(ChannelNode *container, int firstRow, const ChannelSubtree &content);
    void recordRemovalOf(const ChannelNode *node);
    void recordInsertOf(const ChannelNode *node);
    void recordValuesOf(const ChannelNode *node);
    void recordContent();

    ChannelNodePool m_pool; // owns every node below the root
    ChannelNode m_root;     // hidden; its children are the top-level nodes
    ChannelTreeObserver *m_observer = nullptr;
    ChannelEditSteps *m_recorder = nullptr;
};
