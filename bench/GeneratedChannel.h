#pragma once

// The generated channel the channel benchmarks write: 10,000 items of six elements each, as
// the editor makes them (no data blocks), with a reference-worthy "&" in every description.

#include "core/channel/ChannelTree.h"

#include <QDateTime>

namespace bench {

inline void buildChannel(ChannelTree &tree, int items)
{
    tree.buildNewChannel("Bench channel", "https://example.org/", "A channel with many items",
                         QDateTime::currentDateTimeUtc());
    for (int i = 0; i < items; ++i) {
        const QByteArray n = QByteArray::number(i);
        ChannelNode *item = tree.appendNode(nullptr, "Item - Entry number " + n, 2);
        const QByteArray elements[][2] = {
            {"Title", "Entry number " + n},
            {"Link", "https://example.org/entries/" + n + ".html"},
            {"Description", "A short description of entry " + n + " & what it says about the day."},
            {"Author", "author@example.org (A. Writer)"},
            {"PubDate", "Sat, 14 Dec 2024 09:05:07 GMT"},
            {"guid", "https://example.org/entries/" + n},
        };
        for (const auto &element : elements) {
            ChannelNode *node = tree.appendNode(item, element[0]);
            tree.appendNode(node, element[1]);
        }
    }
}

} // namespace bench
