#pragma once

#include "core/channel/ChannelChildList.h"

#include <QByteArray>

#include <memory>
#include <optional>

class ChannelTree;

// One node of a channel tree: its text (bytes exactly as given), three icon numbers, an
// optional data block and its children. Nodes are created and destroyed by their tree (kept
// in its node pool); a node's address stays the same for its whole life, so views may hold
// on to it while others are inserted or removed. Changes go through ChannelTree, which keeps
// views informed.
class ChannelNode
{
public:
    ChannelNode() = default;
    ChannelNode(const ChannelNode &) = delete;
    ChannelNode &operator=(const ChannelNode &) = delete;

    const QByteArray &text() const { return m_text; }
    qint32 imageIndex() const { return m_imageIndex; }
    qint32 stateIndex() const { return m_stateIndex; }
    qint32 selectedIndex() const { return m_selectedIndex; }
    std::optional<QByteArray> data() const { return m_data ? std::optional<QByteArray>(*m_data) : std::nullopt; }
    // The data block without a copy; nullptr when the node carries none.
    const QByteArray *dataBlock() const { return m_data.get(); }

    // nullptr for a top-level node.
    ChannelNode *parent() const;
    // Position among the parent's (or the tree's top-level) children.
    int row() const { return m_row; }
    // 0 for a top-level node.
    int level() const;

    int childCount() const { return int(m_children.size()); }
    ChannelNode *child(int row) const { return m_children[size_t(row)]; }
    ChannelNode *firstChild() const { return m_children.empty() ? nullptr : m_children.front(); }
    ChannelNode *nextSibling() const;

private:
    friend class ChannelTree;

    QByteArray m_text;
    ChannelNode *m_parent = nullptr; // the tree's hidden root for top-level nodes
    ChannelChildList m_children;
    std::unique_ptr<QByteArray> m_data; // rare: only imported elements with attributes carry one
    int m_row = 0;
    qint32 m_imageIndex = 0;
    qint32 m_stateIndex = -1;
    qint32 m_selectedIndex = 0;
};
