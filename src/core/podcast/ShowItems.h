#pragma once

#include "core/podcast/ShowFields.h"

class ChannelTree;

// Tree work for the show's podcast fields: top-level elements of the channel, and the media
// address the document keeps for itself.
namespace ShowItems {

ShowFields read(const ChannelTree &tree);
// Sets, changes or removes the channel's elements after `fields`, keeping everything else. An
// empty language leaves the channel's language as it is.
void write(ChannelTree &tree, const ShowFields &fields);

// The document's media address (not part of the feed); empty when it has none.
QByteArray mediaAddress(const ChannelTree &tree);
void setMediaAddress(ChannelTree &tree, const QByteArray &address);

// Any other of the document's own settings (PodcastNames::k...Setting); empty when unset.
// Setting a value trims it; an empty one removes the setting.
QByteArray setting(const ChannelTree &tree, const char *name);
void setSetting(ChannelTree &tree, const char *name, const QByteArray &value);

} // namespace ShowItems
