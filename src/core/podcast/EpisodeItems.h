#pragma once

#include "core/podcast/EpisodeFields.h"

#include <QByteArray>

class ChannelNode;
class ChannelTree;
struct ItemFields;

// Tree work for episodes: their fields, and the guid every item made by this program carries
// from the start (isPermaLink="false", a new id), so that the writer never has to invent one
// and podcast apps never see an episode twice.
namespace EpisodeItems {

// The item's fields; the local media file from the document's settings of `tree`.
EpisodeFields read(const ChannelTree &tree, const ChannelNode &item);
// Sets, changes or removes each element after `fields`, keeping every other element of the
// item and the other attributes of those it changes; the local media file is kept as a
// document setting under the item's guid (or enclosure address), when it has either.
void write(ChannelTree &tree, ChannelNode *item, const EpisodeFields &fields);

// "Add item" and `item add`: the item's boxes, then its guid, then the episode's elements.
ChannelNode *addEpisode(ChannelTree &tree, const ItemFields &item, const EpisodeFields &episode);

// Gives the item a guid element (isPermaLink="false", a new id) unless it has a guid with a
// value. True when one was given.
bool ensureGuid(ChannelTree &tree, ChannelNode *item);
bool hasGuid(const ChannelNode &item);
// Top-level nodes that are items (their caption holds "Item").
bool isItem(const ChannelNode &node);
// Items (top-level nodes whose caption holds "Item") without a guid.
int itemsWithoutGuid(const ChannelTree &tree);
// Returns the number of guids given.
int giveEveryItemAGuid(ChannelTree &tree);
// The name of the document setting that keeps the item's local media file; empty when the item
// has neither a guid nor an enclosure address.
QByteArray mediaFileSettingName(const ChannelNode &item);

// A new permanent identifier: a random UUID, lower-case, without braces.
QByteArray newGuid();

} // namespace EpisodeItems
