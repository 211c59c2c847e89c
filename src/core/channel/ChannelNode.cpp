#include "core/channel/ChannelNode.h"

ChannelNode *ChannelNode::parent() const
{
    // The hidden root is the only node without a parent of its own.
    return (m_parent && m_parent->m_parent) ? m_parent : nullptr;
}

int ChannelNode::level() const
{
    int level = 0;
    for (const ChannelNode *p = parent(); p; p = p->parent())
        ++level;
    return level;
}

ChannelNode *ChannelNode::nextSibling() const
{
    if (!m_parent)
        return nullptr;
    const size_t next = size_t(m_row) + 1;
    return next < size_t(m_parent->m_children.size()) ? m_parent->m_children[next] : nullptr;
}
