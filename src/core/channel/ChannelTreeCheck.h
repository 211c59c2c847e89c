#pragma once

#include <QByteArrayView>
#include <QCoreApplication>
#include <QList>
#include <QString>

#include <utility>

class ChannelNode;
class ChannelTree;

// What the writers check before they write anything: a channel document must read back with
// its own reader, and a feed must be well-formed XML. Each check gives a message naming the
// node (or field) at fault, or an empty string when all is well.
class ChannelTreeCheck
{
    Q_DECLARE_TR_FUNCTIONS(ChannelTreeCheck)

public:
    // Nesting beyond this is refused as damage by the channel document reader: channel trees
    // are three levels deep.
    static constexpr int kMaxDocumentDepth = 512;

    // What the channel document reader would refuse: nesting deeper than it reads, a text or
    // data block too large for its length field, a data block of this program's layout that
    // does not hold together.
    static QString documentProblem(const ChannelTree &tree);
    // What a feed cannot carry: characters XML does not allow (control characters, bytes that
    // are not UTF-8, U+FFFE, U+FFFF) in any text of the tree. Attribute values are data blocks,
    // which documentProblem() checks as the reader does.
    static QString feedProblem(const ChannelTree &tree);
    // The same for one value about to be put into a tree: `field` names it in the message.
    static QString valueProblem(const QString &field, QByteArrayView value);
    // The first problem among named values (the boxes of a form), or empty.
    static QString valuesProblem(const QList<std::pair<QString, QByteArray>> &fields);

    // A node as a message names it: the texts from its top-level node down to it.
    static QString describe(const ChannelNode &node);
};
