#pragma once

#include "core/channel/ChannelDataBlock.h"

#include <QByteArray>
#include <QList>

#include <optional>

class ChannelNode;
class ChannelTree;

// An element reached by a path of names from the channel's top level or from an item
// ("itunes:owner/itunes:email"), as `channel set` and `item set` name them. Names match
// ignoring case, the first element of a name at each step.
namespace ElementPath {

// The names of a path split at "/"; unset when one of them is not an element name.
std::optional<QList<QByteArray>> parse(const QByteArray &path);

// `under` is an item, or nullptr for the channel's top level. Null when there is no such
// element.
ChannelNode *find(const ChannelTree &tree, ChannelNode *under, const QList<QByteArray> &steps);

// Sets the element's text and attributes (other attributes stay), making the element and those
// on its path when missing. Returns the element's text before (empty for a new one).
QByteArray set(ChannelTree &tree, ChannelNode *under, const QList<QByteArray> &steps, const QByteArray &value,
               const QList<ChannelAttribute> &attributes);

// Adds a new element for the last name of the path, beside any of that name already there (for
// elements that repeat: several itunes:category or podcast:person); the elements on the way
// are found or made. A new channel element goes before the items.
ChannelNode *add(ChannelTree &tree, ChannelNode *under, const QList<QByteArray> &steps, const QByteArray &value,
                 const QList<ChannelAttribute> &attributes);

} // namespace ElementPath
