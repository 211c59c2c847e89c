#pragma once

#include <QByteArray>
#include <QList>

class ChannelNode;
class ChannelTree;

// One podcast:person of the show or of an episode, in the namespace's spelling: the name is the
// element's text, the rest its attributes (role and group from the namespace's taxonomy, img
// and href addresses). Empty texts mean "not given".
struct PodcastPerson
{
    QByteArray name, role, group, img, href;
    bool operator==(const PodcastPerson &other) const = default;
};

namespace PodcastPersons {

// The podcast:person elements of `under` (an item, or nullptr for the channel).
QList<PodcastPerson> read(const ChannelTree &tree, const ChannelNode *under);
// They become `persons`, one element each (empty ones are none); see ElementLists::write.
void write(ChannelTree &tree, ChannelNode *under, const QList<PodcastPerson> &persons);

} // namespace PodcastPersons
