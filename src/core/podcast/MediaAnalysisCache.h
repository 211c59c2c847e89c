#pragma once

#include "core/podcast/MediaLoudness.h"

#include <QHash>
#include <QString>

// Loudness measurements kept between runs, so that each media file is decoded once: an entry
// stands for the file as long as its size and modification time are the same. Kept as a small
// JSON file in the user's cache folder; a damaged or oversized file is taken as empty.
class MediaAnalysisCache
{
public:
    // `file` empty: the cache folder's "media-analysis.json".
    explicit MediaAnalysisCache(const QString &file = QString());

    // The measurement of `path`, from the cache when the file is unchanged, else measured now
    // (and remembered, when measuring gave a result).
    LoudnessFacts loudness(const QString &path);
    // Writes the cache back when it changed; false when it could not be written (never fatal).
    bool save();

    int measuredNow() const { return m_measuredNow; }

private:
    struct Entry
    {
        qint64 size = 0;
        qint64 modified = 0; // ms since the epoch
        LoudnessFacts facts;
    };

    void load();

    QString m_file;
    QHash<QString, Entry> m_entries;
    bool m_changed = false;
    int m_measuredNow = 0;
};
