/*
 * Moves the show's podcast namespace elements between the channel tree and a ShowNamespace.
 * Reading collects the elements by name at channel level and picks out their text and attributes.
 * Writing goes the other way: it describes the wanted elements and leaves the comparing and
 * changing to ElementLists::write. Persons take the same route through PodcastPersons.
 */
#include "core/podcast/ShowNamespace.h"

#include "core/podcast/ElementLists.h"

using ElementLists::attributeOf;
using ElementLists::textOf;
using ElementLists::Wanted;

namespace {

// The nullptr stands for the channel itself, where an item would be given for an episode's
// elements.
QList<ChannelNode *> channelElements(const ChannelTree &tree, const QByteArray &name)
{
    return ElementLists::named(tree, nullptr, name);
}

void writeList(ChannelTree &tree, const QByteArray &name, const QList<Wanted> &wanted)
{
    ElementLists::write(tree, nullptr, name, wanted);
}

// For elements the show has at most once: the wanted list holds a single entry, so the struct's
// fields describe the whole set of that name.
void writeOne(ChannelTree &tree, const QByteArray &name, const Wanted &wanted)
{
    writeList(tree, name, {wanted});
}

} // namespace

ShowNamespace ShowNamespace::read(const ChannelTree &tree)
{
    ShowNamespace fields;
    for (const ChannelNode *element : channelElements(tree, "podcast:funding"))
        fields.funding.append({attributeOf(element, "url"), textOf(element)});
    fields.persons = PodcastPersons::read(tree, nullptr);
    // value(0) gives the first element, or a null pointer when the list is empty, where at(0)
    // would be out of range. Further elements of the name are not read.
    const ChannelNode *location = channelElements(tree, "podcast:location").value(0);
    fields.locationName = textOf(location);
    fields.locationGeo = attributeOf(location, "geo");
    fields.locationOsm = attributeOf(location, "osm");
    const ChannelNode *license = channelElements(tree, "podcast:license").value(0);
    fields.license = textOf(license);
    fields.licenseUrl = attributeOf(license, "url");
    const ChannelNode *trailer = channelElements(tree, "podcast:trailer").value(0);
    fields.trailerTitle = textOf(trailer);
    fields.trailerUrl = attributeOf(trailer, "url");
    fields.trailerPubdate = attributeOf(trailer, "pubdate");
    fields.medium = textOf(channelElements(tree, "podcast:medium").value(0));
    return fields;
}

void ShowNamespace::write(ChannelTree &tree, const ShowNamespace &fields)
{
    // The list keeps the order of fields.funding, and the text comes first in Wanted although
    // Funding has its url first.
    QList<Wanted> funding;
    for (const Funding &each : fields.funding)
        funding.append({each.text, {{"url", each.url}}});
    writeList(tree, "podcast:funding", funding);
    PodcastPersons::write(tree, nullptr, fields.persons);
    writeOne(tree, "podcast:location",
             {fields.locationName, {{"geo", fields.locationGeo}, {"osm", fields.locationOsm}}});
    writeOne(tree, "podcast:license", {fields.license, {{"url", fields.licenseUrl}}});
    writeOne(tree, "podcast:trailer",
             {fields.trailerTitle, {{"pubdate", fields.trailerPubdate}, {"url", fields.trailerUrl}}});
    writeOne(tree, "podcast:medium", {fields.medium, {}});
}
