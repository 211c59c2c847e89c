#pragma once

#include "core/podcast/Chapters.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <optional>

class ChannelNode;
class ChannelTree;

// The files that travel with an episode's media file: its chapters ("NAME.chapters.json") and
// its transcripts, kept in the media file's folder so that they are uploaded beside it, and
// the feed elements (podcast:chapters, podcast:transcript) that give their public addresses.
class EpisodeCompanions
{
    Q_DECLARE_TR_FUNCTIONS(EpisodeCompanions)

public:
    // A file beside the media file and where the public finds it.
    struct File
    {
        QString localPath;
        QString address;
        bool operator==(const File &other) const = default;
    };

    // The local media file of the item (its document setting); empty when it has none.
    static QString mediaFile(const ChannelTree &tree, const ChannelNode &item);
    // The episode's playing time: the media file's own when it can be read, else its
    // itunes:duration; unset when neither is known.
    static std::optional<double> durationSeconds(const ChannelTree &tree, const ChannelNode &item);
    // Where a file named `fileName` goes beside the item's media file, and its address: the
    // channel's media address, or else the folder of the enclosure's address, followed by the
    // name. Unset with `error` when the item has no local media file or no address can be made.
    static std::optional<File> besideMedia(const ChannelTree &tree, const ChannelNode &item, const QString &fileName,
                                           QString *error);

    // Writes the checked chapters as NAME.chapters.json beside the media file and points the
    // item's podcast:chapters at it (type application/json+chapters). An empty list removes
    // the element (the file stays). Nothing changes when the list is refused.
    static bool setChapters(ChannelTree &tree, ChannelNode *item, QList<Chapter> chapters, QString *error);
    // The chapters of the file beside the media file; an empty list when the item has no
    // podcast:chapters element.
    static std::optional<QList<Chapter>> chapters(const ChannelTree &tree, const ChannelNode &item, QString *error);
    // The chapters file's place (whether or not it exists yet).
    static std::optional<File> chaptersFile(const ChannelTree &tree, const ChannelNode &item, QString *error);

    // Every companion file the item's elements name that exists on disk, for the upload.
    static QList<File> filesOf(const ChannelTree &tree, const ChannelNode &item);
};
