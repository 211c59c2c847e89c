#pragma once

#include <QByteArray>

#include <optional>
#include <vector>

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

// The steps that take a change to a channel tree back, as the tree records them while it is
// changed (ChannelTree::setRecorder). ChannelEdit adds taking them back; the tree needs only this.
class ChannelEditSteps
{
public:
    bool isEmpty() const { return m_steps.empty(); }
    int stepCount() const { return int(m_steps.size()); }

protected:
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
