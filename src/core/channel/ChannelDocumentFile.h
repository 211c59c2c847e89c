#pragma once

#include "core/channel/ChannelTreeCheck.h"

#include <QString>

#include <functional>

class ChannelNode;
class ChannelTree;
class QIODevice;

// Reads and writes channel documents (".rds"): the channel tree stored node by node in
// little-endian records. There is no signature, so a reader must not trust any count or
// length it finds; a foreign or damaged file is rejected with a message naming it.
class ChannelDocumentFile
{
public:
    // Optional events. While saving: asked once per node for the size of its data block to
    // store. While loading: told after each node has been created, before its children.
    std::function<void(const ChannelNode &node, qint32 &size)> OnRequestDataSize;
    std::function<void(ChannelNode &node)> OnNodeLoaded;

    // Nesting beyond this is refused as damage (the writers check it before they write).
    static constexpr int kMaxDepth = ChannelTreeCheck::kMaxDocumentDepth;
    // Smallest record: length, level, three icon numbers, data size and child count.
    static constexpr qint64 kMinRecordSize = 28;

    // Writes atomically: a failed save leaves an existing file as it was. A tree the reader
    // would refuse (ChannelTreeCheck::documentProblem) is not written; `error` says why.
    bool SaveTreeToFile(const ChannelTree &tree, const QString &path, QString *error = nullptr) const;
    // On failure the tree is left empty and `error` names the file.
    bool LoadTreeFromFile(ChannelTree &tree, const QString &path, QString *error = nullptr) const;

    bool SaveTreeToStream(const ChannelTree &tree, QIODevice *stream) const;
    // `sourceName` is used in the error message.
    bool LoadTreeFromStream(ChannelTree &tree, QIODevice *stream, QString *error = nullptr,
                            const QString &sourceName = QString()) const;

    static QString damagedMessage(const QString &path);

private:
    bool writeTree(const ChannelTree &tree, QIODevice *stream) const;
};
