#pragma once

#include "core/channel/ChannelItems.h"
#include "core/podcast/EpisodeFields.h"

#include <QCoreApplication>
#include <QString>

class ChannelNode;
class ChannelTree;

// An item about to be added, as "Add item" and `item add` make it: its boxes and its episode
// fields, checked by one set of rules before it goes into the tree.
class EpisodeDraft
{
    Q_DECLARE_TR_FUNCTIONS(EpisodeDraft)

public:
    static constexpr int kMaxEpisode = 999999;
    static constexpr int kMaxSeason = 9999;

    ItemFields item;
    EpisodeFields episode;

    // The first rule the draft breaks, in the words the user sees; empty when it may be added.
    // A title is needed; a link too, unless the item carries an enclosure (an episode is its
    // media file); the date, when given, is an RFC 822 date; episode and season, when given,
    // are whole numbers from 1 to kMaxEpisode / kMaxSeason.
    QString problem() const;
    // A box holding what a feed cannot carry, named by its element, or a person without a
    // name, or a soundbite that breaks its rules (Soundbites::problem); empty when none does.
    static QString valuesProblem(const ItemFields &item, const EpisodeFields &episode);

    // Checks, then appends the item with a permanent guid and the episode's elements. Null with
    // `error` set when a rule is broken; the tree is then unchanged.
    ChannelNode *add(ChannelTree &tree, QString *error) const;
};
