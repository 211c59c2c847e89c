#pragma once

#include "core/channel/ChannelDataBlock.h"
#include "core/channel/ChannelTree.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct CliContext;
class ChannelTree;

// What the commands on a channel document share. Each returns false (or nothing) after
// printing the fault.
namespace DocumentCli {

// Opened as the channel window opens it, so that what a command adds is what the window adds.
bool load(CliContext &context, const QString &path, ChannelTree &tree);
bool save(CliContext &context, const ChannelTree &tree, const QString &path);
QString quoted(const QByteArray &text);
// Refuses a value a feed cannot carry; `field` names it.
bool checkValue(CliContext &context, const QString &field, const QByteArray &value);
// "NAME=VALUE" of each --attr.
bool readAttributes(CliContext &context, QList<ChannelAttribute> &attributes);
// A path of element names ("itunes:owner/itunes:email").
std::optional<QList<QByteArray>> readElementPath(CliContext &context, const QByteArray &name);
// Prints `what` with the value ("before" -> "value" for a change, "value" for a new element)
// and the attributes set, one a line.
void printChange(CliContext &context, const QString &what, const std::optional<QByteArray> &before,
                 const QByteArray &value, const QList<ChannelAttribute> &attributes);

// The document and the item named by --guid or --number (exactly one of them).
struct ItemAt
{
    QString path;
    ChannelTree tree;
    ChannelNode *item = nullptr;
    int number = 0;
};
// Loads the document (the first of `words` ordinary words) and finds the item.
bool loadItem(CliContext &context, qsizetype words, ItemAt &at);
// The whole number given with --`option`.
bool readNumber(CliContext &context, const char *option, int *number);
// "item 3 \"Title\"" for messages.
QString itemName(const ItemAt &at);

} // namespace DocumentCli
