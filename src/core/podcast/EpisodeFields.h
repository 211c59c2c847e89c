#pragma once

#include "core/podcast/PodcastPersons.h"
#include "core/podcast/Soundbites.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

// An episode's own fields beyond the item boxes, as the item pages and `item add` edit them.
// Empty texts mean "not set": the element is removed.
struct EpisodeFields
{
    QByteArray enclosureUrl, enclosureLength, enclosureType;
    QByteArray duration; // itunes:duration, HH:MM:SS
    QByteArray episode;  // itunes:episode, a whole number
    QByteArray season;   // itunes:season
    // podcast:season's name and podcast:episode's display text; the elements carry the numbers
    // above and are written while a name, a display text or the element itself is there.
    QByteArray seasonName, episodeDisplay;
    QByteArray episodeType;  // itunes:episodeType: full, trailer or bonus
    QByteArray explicitFlag; // itunes:explicit: true or false
    QByteArray image;        // itunes:image href
    // podcast:person (they replace the show's for this episode) and podcast:soundbite, several.
    QList<PodcastPerson> persons;
    QList<Soundbite> soundbites;
    // The local media file the enclosure was made from: a document setting, never in the feed.
    QByteArray mediaFile;

    bool operator==(const EpisodeFields &other) const = default;
};

// Filling episode fields from a local media file.
class EpisodeMedia
{
    Q_DECLARE_TR_FUNCTIONS(EpisodeMedia)

public:
    // The enclosure (address made from `mediaAddress` and the file's name, length, type), the
    // duration and the path of a local media file. False with `error` set (naming the file or the
    // address) when either is not usable; `fields` is then unchanged.
    static bool fromMediaFile(const QString &path, const QString &mediaAddress, EpisodeFields *fields, QString *error);
    // "true"/"false" for what people type (yes, no, clean, explicit, ...); trimmed and otherwise
    // unchanged when unknown.
    static QByteArray explicitValue(const QByteArray &typed);
    // What to write over the flag `current` for what a box says (`wanted`): `current` itself
    // while both mean the same; a change in the words `current` uses ("no" becomes "yes",
    // "Clean" becomes "Explicit"); `wanted` when either is empty or unknown.
    static QByteArray explicitInFeedWords(const QByteArray &current, const QByteArray &wanted);
};
