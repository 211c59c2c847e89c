#pragma once

class ChannelNode;

// Told about every structural and content change of a ChannelTree, in the order a Qt item
// model needs (begin/end pairs around inserts, removals and resets). `parent` is nullptr for
// the top level.
class ChannelTreeObserver
{
public:
    virtual ~ChannelTreeObserver() = default;
    virtual void nodesAboutToBeInserted(ChannelNode *parent, int first, int last) = 0;
    virtual void nodesInserted() = 0;
    virtual void nodesAboutToBeRemoved(ChannelNode *parent, int first, int last) = 0;
    virtual void nodesRemoved() = 0;
    virtual void nodeChanged(ChannelNode *node) = 0;
    virtual void aboutToReset() = 0;
    virtual void resetDone() = 0;
};
