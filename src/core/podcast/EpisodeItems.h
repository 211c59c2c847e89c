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

EpisodeFields read(const ChannelNode &item);
// Sets, changes or removes each element after `fields`, keeping every other element of the
// item and the other attributes of those it changes.
void write(ChannelTree &tree, ChannelNode *item, const EpisodeFields &fields);

// "Add item" and `item add`: the item's boxes, then its guid, then the episode's elements.
ChannelNode *addEpisode(ChannelTree &tree, const ItemFields &item, const EpisodeFields &episode);

// Gives the item a guid element (isPermaLink="false", a new id) unless it has a guid with a
// value. True when one was given.
bool ensureGuid(ChannelTree &tree, ChannelNode *item);
bool hasGuid(const ChannelNode &item);
// Items (top-level nodes whose caption holds "Item") without a guid.
int itemsWithoutGuid(const ChannelTree &tree);
// Returns the number of guids given.
int giveEveryItemAGuid(ChannelTree &tree);
// A new permanent identifier: a random UUID, lower-case, without braces.
QByteArray newGuid();

} // namespace EpisodeItems
