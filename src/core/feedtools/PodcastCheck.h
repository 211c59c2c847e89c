#pragma once

#include "core/feedtools/ConformanceFinding.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>

class ChannelTree;
class MediaAnalysisCache;
class PodcastCategories;

// The check before a podcast goes out: the feed's podcast rows (as the validator gives them),
// then what the episodes' and the show's local files say against the feed — the media's size,
// type, playing time, format, loudness, peak, bit rate and sample rate, and the artwork — as
// podcast directories judge them. Each row names the episode or the show; rows about local
// files have no line. Errors stop a publish (unless forced); warnings are worth knowing.
class PodcastCheck
{
    Q_DECLARE_TR_FUNCTIONS(PodcastCheck)

public:
    static constexpr double kStereoTarget = -16.0; // LUFS, integrated
    static constexpr double kMonoTarget = -19.0;
    static constexpr double kTolerance = 1.0;
    static constexpr double kMaxTruePeak = -1.0; // dBTP
    static constexpr qint64 kDurationSlackMs = 2000;

    // The whole check of a channel document's tree. `cache` keeps loudness between runs.
    static QList<ConformanceFinding> check(const ChannelTree &tree, const QDateTime &now,
                                           const PodcastCategories &categories, MediaAnalysisCache &cache);
    // Only the rows about the local files the document names.
    static QList<ConformanceFinding> fileRows(const ChannelTree &tree, MediaAnalysisCache &cache);

    static bool hasErrors(const QList<ConformanceFinding> &rows);
    // A row as one line: "LINE:COLUMN: message" for rows about the feed, the message alone else.
    static QString text(const ConformanceFinding &row);

    // What a podcast publishing run checks before anything goes out: the validator's errors in
    // the saved feed, then every row of check() (with the shipped category list), each as text.
    static void publishChecks(const ChannelTree &tree, const QString &feedPath, QStringList *errors,
                              QStringList *warnings);
};
