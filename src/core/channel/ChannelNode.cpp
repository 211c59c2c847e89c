#include "ChannelNode.h"

ChannelNode::~ChannelNode()
{
    // Release descendants without recursion: a deep tree read from a foreign file must not
    // overflow the stack on its way out.
    std::vector<std::unique_ptr<ChannelNode>> pending = std::move(m_children);
    while (!pending.empty()) {
        std::unique_ptr<ChannelNode> node = std::move(pending.back());
        pending.pop_back();
        for (auto &child : node->m_children)
            pending.push_back(std::move(child));
        node->m_children.clear();
    }
}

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
    return next < m_parent->m_children.size() ? m_parent->m_children[next].get() : nullptr;
}
