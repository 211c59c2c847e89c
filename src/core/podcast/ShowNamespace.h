#pragma once

#include "core/podcast/PodcastPersons.h"

#include <QByteArray>
#include <QList>

class ChannelTree;

// The show's podcast namespace elements that the Podcast page edits, in the namespace's own
// spelling: podcast:funding and podcast:person (several), podcast:location, podcast:license,
// podcast:trailer and podcast:medium. Empty texts mean "not set": the element (or attribute)
// is removed. Other attributes of the elements stay as the feed had them.
struct ShowNamespace
{
    struct Funding
    {
        QByteArray url, text;
        bool operator==(const Funding &other) const = default;
    };
    using Person = PodcastPerson;

    QList<Funding> funding;
    QList<Person> persons;
    QByteArray locationName, locationGeo, locationOsm;
    QByteArray license, licenseUrl;
    QByteArray trailerTitle, trailerUrl, trailerPubdate;
    QByteArray medium;

    bool operator==(const ShowNamespace &other) const = default;

    static ShowNamespace read(const ChannelTree &tree);
    // Changes only what differs from the tree, so an unchanged page changes nothing.
    static void write(ChannelTree &tree, const ShowNamespace &fields);
};
