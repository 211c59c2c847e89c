#pragma once

#include "core/channel/ChannelDataBlock.h"

#include <QByteArray>
#include <QList>

class ChannelNode;
class ChannelTree;

// Elements that repeat (podcast:person, podcast:funding, podcast:soundbite) in the channel or
// in an item, edited as a list: the first ones change in place, so that their other attributes
// and their places stay; the rest are removed or added.
namespace ElementLists {

// One wanted element: its text and the attributes the list edits (an empty value removes the
// attribute). A wanted element with neither is no element.
struct Wanted
{
    QByteArray text;
    QList<ChannelAttribute> attributes;
    bool isEmpty() const;
};

// The elements named `name` (ignoring case) of `under` (an item, or nullptr for the channel),
// in order.
QList<ChannelNode *> named(const ChannelTree &tree, const ChannelNode *under, const QByteArray &name);

QByteArray attributeOf(const ChannelNode *element, const QByteArray &name);
QByteArray textOf(const ChannelNode *element);

// The elements named `name` of `under` become `wanted`, one for one; texts and values are
// trimmed. Changes only what differs, so an unchanged list changes nothing.
void write(ChannelTree &tree, ChannelNode *under, const QByteArray &name, QList<Wanted> wanted);

} // namespace ElementLists
