#pragma once

#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelTree.h"

#include <QBuffer>
#include <QByteArrayList>

// Channel trees written as lines of "<tabs>text", one tab per level: compact fixtures.
namespace TreeText {

inline void build(ChannelTree &tree, const QByteArrayList &lines)
{
    tree.clear();
    std::vector<ChannelNode *> parents;
    for (const QByteArray &line : lines) {
        int level = 0;
        while (level < line.size() && line[level] == '\t')
            ++level;
        // Keeps just this line's ancestors: level 1 after level 2 shrinks three entries to one,
        // the parent. Levels may deepen by one at most, or resize() pads with null.
        parents.resize(size_t(level));
        ChannelNode *node = tree.appendNode(level == 0 ? nullptr : parents.back(), line.mid(level));
        parents.push_back(node);
    }
}

inline QByteArrayList dump(const ChannelTree &tree)
{
    QByteArrayList lines;
    tree.forEachNode([&](ChannelNode &node, int level) { lines << QByteArray(level, '\t') + node.text(); });
    return lines;
}

// The tree as a saved document holds it: every node's text, icon numbers and data block.
inline QByteArray documentBytes(const ChannelTree &tree)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!ChannelDocumentFile().SaveTreeToStream(tree, &buffer))
        qFatal("the tree could not be written");
    return buffer.data();
}

} // namespace TreeText
