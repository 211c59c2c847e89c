/*
 * Plays the recorded steps of a change backwards on the tree, while a second edit records the
 * inverse of each one and so becomes the way forward again.
 */
#include "core/channel/ChannelEdit.h"

#include "core/channel/ChannelTree.h"

void ChannelEdit::append(ChannelEdit &&later)
{
    // Going through add() lets a value change at the seam merge with one of the same node.
    for (Step &step : later.m_steps)
        add(std::move(step));
    later.m_steps.clear();
}

ChannelEdit ChannelEdit::revert(ChannelTree &tree) const
{
    ChannelEdit again;
    ChannelEditSteps *const previous = tree.recorder();
    tree.setRecorder(&again);
    // Newest first: each path is only right for the tree as it stood just after its own step.
    for (auto step = m_steps.rbegin(); step != m_steps.rend(); ++step) {
        switch (step->kind) {
        case Kind::Remove:
            tree.removeNode(tree.nodeAt(step->path));
            break;
        case Kind::Insert: {
            if (step->path.empty())
                break;
            // Path {2, 0, 1} means row 1 under node {2, 0}; a one-entry path means the top level.
            const std::vector<int> parentPath(step->path.begin(), step->path.end() - 1);
            ChannelNode *parent = parentPath.empty() ? nullptr : tree.nodeAt(parentPath);
            if (parentPath.empty() || parent)
                tree.insertSubtree(parent, step->path.back(), step->nodes);
            break;
        }
        case Kind::SetValues:
            if (ChannelNode *node = tree.nodeAt(step->path))
                tree.setValues(node, step->values);
            break;
        case Kind::Reset:
            tree.replaceContent(step->nodes);
            break;
        }
    }
    tree.setRecorder(previous);
    return again;
}
