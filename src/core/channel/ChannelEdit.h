#pragma once

#include "core/channel/ChannelEditSteps.h"

class ChannelTree;

// One change to a channel tree, kept as the steps that take it back. A tree that has an edit
// attached as its recorder (ChannelTree::setRecorder) adds the inverse of each change it makes:
// an insert is taken back by removing the node, a removal by inserting a copy of the removed
// subtree, a changed node by its old values, a whole new content (clear, copy, take) by the old
// content. Steps find their nodes by path (rows from the top level), never by address, so a
// node that was removed and put back is found again.
//
// Taking an edit back gives the edit that makes it again: undo and redo are the same operation
// (revert), each returning the other.
class ChannelEdit : public ChannelEditSteps
{
public:
    // Takes the change back on `tree`, which must be as the change left it; returns the edit
    // that makes the change again. The tree's own recorder sees nothing of it.
    ChannelEdit revert(ChannelTree &tree) const;

    // Appends `later`'s steps: the two changes become one.
    void append(ChannelEdit &&later);
};
