#pragma once

#include "core/podcast/Chapters.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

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
    // The episode's chapters: as the document keeps them (a document setting, so that undo
    // takes them back), else as the file beside the media file says; an empty list when the
    // item has no podcast:chapters element.
    static std::optional<QList<Chapter>> chapters(const ChannelTree &tree, const ChannelNode &item, QString *error);
    // Writes the chapters file of every episode whose chapters the document keeps when the file
    // says otherwise (after undo or redo took the document back). Returns the files it could not
    // write, with why.
    static QStringList syncChapterFiles(const ChannelTree &tree);
    // The chapters file's place (whether or not it exists yet).
    static std::optional<File> chaptersFile(const ChannelTree &tree, const ChannelNode &item, QString *error);

    // A transcript of the item, as its podcast:transcript element and the document keep it.
    struct Transcript
    {
        QString address;
        QString type;
        QString language;
        bool captions = false;
        QString localPath; // empty when the document does not know the file
    };
    // Checks the transcript file (against the episode's duration), copies it beside the media
    // file (unless it is there already) and adds a podcast:transcript (or updates the one with
    // the same address). A different file of the same name beside the media is never replaced.
    // `language` may be empty; otherwise a language tag ("en", "pt-BR").
    static bool addTranscript(ChannelTree &tree, ChannelNode *item, const QString &path, const QString &language,
                              bool captions, QString *error);
    // Removes the transcript whose address or file name is `which`; its file stays on disk.
    static bool removeTranscript(ChannelTree &tree, ChannelNode *item, const QString &which, QString *error);
    static QList<Transcript> transcripts(const ChannelTree &tree, const ChannelNode &item);

    // Every companion file of the item whose local file the document knows, for the upload
    // (whether or not it is still there).
    static QList<File> filesOf(const ChannelTree &tree, const ChannelNode &item);
    // What is wrong with the companion files of the tree's episodes: a chapters file or a
    // transcript that is missing, does not read, or reaches past its episode. Each line names
    // the episode and the element.
    static QStringList problems(const ChannelTree &tree);
};
