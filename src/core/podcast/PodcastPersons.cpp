/*
 * Converts between the podcast:person elements under a node and a list of PodcastPerson values.
 * The name is the element's text and the rest are attributes, so read() and write() must use the
 * same attribute names for a value to survive the round trip.
 */
#include "core/podcast/PodcastPersons.h"

#include "core/podcast/ElementLists.h"

QList<PodcastPerson> PodcastPersons::read(const ChannelTree &tree, const ChannelNode *under)
{
    using ElementLists::attributeOf;
    QList<PodcastPerson> persons;
    // The values fill PodcastPerson by position, so their order must follow its fields.
    for (const ChannelNode *element : ElementLists::named(tree, under, "podcast:person"))
        persons.append({ElementLists::textOf(element), attributeOf(element, "role"), attributeOf(element, "group"),
                        attributeOf(element, "img"), attributeOf(element, "href")});
    return persons;
}

void PodcastPersons::write(ChannelTree &tree, ChannelNode *under, const QList<PodcastPerson> &persons)
{
    QList<ElementLists::Wanted> wanted;
    for (const PodcastPerson &each : persons)
        wanted.append(
            {each.name, {{"role", each.role}, {"group", each.group}, {"img", each.img}, {"href", each.href}}});
    ElementLists::write(tree, under, "podcast:person", wanted);
}
