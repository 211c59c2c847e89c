#pragma once

#include <QByteArray>

#include <optional>
#include <vector>

class ChannelTree;

// What a node holds apart from its children.
struct ChannelNodeValues
{
    QByteArray text;
    qint32 imageIndex = 0;
    qint32 stateIndex = -1;
    qint32 selectedIndex = 0;
    std::optional<QByteArray> data;
};

// Nodes in tree order, each with its level below the first node's parent (0 for the first
// node and its siblings). A flat list rather than nested copies: a deep tree read from a
// foreign file is copied and rebuilt without recursion.
struct ChannelSubtree
{
    std::vector<std::pair<int, ChannelNodeValues>> nodes;
};

// One change to a channel tree, kept as the steps that take it back. A tree that has an edit
// attached as its recorder (ChannelTree::setRecorder) adds the inverse of each change it makes:
// an insert is taken back by removing the node, a removal by inserting a copy of the removed
// subtree, a changed node by its old values, a whole new content (clear, copy, take) by the old
// content. Steps find their nodes by path (rows from the top level), never by address, so a
// node that was removed and put back is found again.
//
// Taking an edit back gives the edit that makes it again: undo and redo are the same operation
// (revert), each returning the other.
class ChannelEdit
{
public:
    bool isEmpty() const { return m_steps.empty(); }
    int stepCount() const { return int(m_steps.size()); }

    // Takes the change back on `tree`, which must be as the change left it; returns the edit
    // that makes the change again. The tree's own recorder sees nothing of it.
    ChannelEdit revert(ChannelTree &tree) const;

    // Appends `later`'s steps: the two changes become one.
    void append(ChannelEdit &&later);

private:
    friend class ChannelTree;

    enum class Kind { Remove, Insert, SetValues, Reset };
    struct Step
    {
        Kind kind;
        std::vector<int> path;    // the node (for Insert: where the subtree's first node goes)
        ChannelSubtree nodes;     // Insert: the subtree; Reset: the whole content
        ChannelNodeValues values; // SetValues
    };
    void add(Step &&step);

    std::vector<Step> m_steps;
};
