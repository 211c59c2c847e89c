#pragma once

#include "core/podcast/ShowNamespace.h"

#include <QByteArray>

// The show's podcast fields, as the channel window's Podcast page edits them. Empty texts mean
// "not set": the element (or attribute) is removed.
struct ShowFields
{
    QByteArray author;                // itunes:author
    QByteArray ownerName, ownerEmail; // itunes:owner
    QByteArray image;                 // itunes:image href
    QByteArray category, subcategory; // itunes:category text, nested
    QByteArray explicitFlag;          // itunes:explicit: true or false
    QByteArray type;                  // itunes:type: episodic or serial
    QByteArray podcastGuid;           // podcast:guid
    bool locked = false;              // podcast:locked yes, owner = the owner's e-mail
    QByteArray selfLink;              // atom:link rel="self": the feed's public address
    QByteArray language;              // the channel's language
    // Document settings, never in the feed:
    QByteArray mediaAddress; // the public address of the media folder
    QByteArray mediaFolder;  // the folder on the feed's server the episodes' files go in
    QByteArray feedFolder;   // the folder on the feed's server the feed goes in
    QByteArray artworkFile;  // the local picture the artwork address was made from
    // podcast:funding, person, location, license, trailer, medium.
    ShowNamespace podcastNamespace;

    bool operator==(const ShowFields &other) const = default;
};
