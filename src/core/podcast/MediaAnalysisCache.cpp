/*
 * Answers loudness queries from a table keyed by absolute path, which the constructor fills from a
 * JSON file. A stored result counts only while both size and modification time match; otherwise
 * the file is measured and the new result goes into the table. Results stay in memory until save()
 * is called, and save() touches the disk only if something was stored since the last successful
 * write.
 */
#include "core/podcast/MediaAnalysisCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>
#include <limits>

namespace {

constexpr qint64 kMaxCacheBytes = 8 * 1024 * 1024;
constexpr int kMaxEntries = 10000;

// JSON has no infinity: silence is written as null.
QJsonValue level(double value)
{
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue();
}

double levelFrom(const QJsonValue &value)
{
    // Anything that is not a number, a missing key included, reads back as -inf, so the null
    // written for silence makes the round trip.
    return value.isDouble() ? value.toDouble() : -std::numeric_limits<double>::infinity();
}

} // namespace

MediaAnalysisCache::MediaAnalysisCache(const QString &file) : m_file(file)
{
    if (m_file.isEmpty())
        m_file = QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                     .filePath(QStringLiteral("media-analysis.json"));
    // Has to follow the choice of path, since load() opens m_file.
    load();
}

void MediaAnalysisCache::load()
{
    QFile file(m_file);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxCacheBytes)
        return;
    // Each step of this chain gives an empty value on a mismatch, so broken JSON or a missing
    // "files" key ends as an empty array and the loop does nothing.
    const QJsonArray entries = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("files")).toArray();
    for (const QJsonValue &value : entries) {
        const QJsonObject object = value.toObject();
        Entry entry;
        // A missing size becomes -1, which the check before the insert rejects.
        entry.size = qint64(object.value(QLatin1String("size")).toDouble(-1));
        entry.modified = qint64(object.value(QLatin1String("modified")).toDouble(-1));
        // The flag is not in the JSON: only successful measurements are stored, so it is set here.
        entry.facts.measured = true;
        entry.facts.channels = object.value(QLatin1String("channels")).toInt();
        entry.facts.sampleRate = object.value(QLatin1String("sampleRate")).toInt();
        entry.facts.integrated = levelFrom(object.value(QLatin1String("integrated")));
        entry.facts.truePeak = levelFrom(object.value(QLatin1String("truePeak")));
        const QString path = object.value(QLatin1String("path")).toString();
        if (!path.isEmpty() && entry.size >= 0 && entry.facts.channels > 0)
            m_entries.insert(path, entry);
    }
}

LoudnessFacts MediaAnalysisCache::loudness(const QString &path)
{
    const QFileInfo info(path);
    const QString key = info.absoluteFilePath();
    // Taken before measuring: a file rewritten during decoding ends up with a later time than the
    // stored one and is measured again.
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    const auto found = m_entries.constFind(key);
    if (found != m_entries.constEnd() && found->size == info.size() && found->modified == modified)
        return found->facts;
    const LoudnessFacts facts = MediaLoudness::measure(path);
    ++m_measuredNow;
    // A failed measurement is not kept, so the next call tries again. Once the table holds 10000
    // entries, results are still returned but no longer stored.
    if (facts.measured && m_entries.size() < kMaxEntries) {
        m_entries.insert(key, Entry{info.size(), modified, facts});
        m_changed = true;
    }
    return facts;
}

bool MediaAnalysisCache::save()
{
    if (!m_changed)
        return true;
    QJsonArray entries;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        entries.append(QJsonObject{{QLatin1String("path"), it.key()},
                                   {QLatin1String("size"), double(it->size)},
                                   {QLatin1String("modified"), double(it->modified)},
                                   {QLatin1String("channels"), it->facts.channels},
                                   {QLatin1String("sampleRate"), it->facts.sampleRate},
                                   {QLatin1String("integrated"), level(it->facts.integrated)},
                                   {QLatin1String("truePeak"), level(it->facts.truePeak)}});
    }
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed save
    // leaves the previous cache in place. commit() also reports earlier write errors.
    QSaveFile file(m_file);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(QJsonObject{{QLatin1String("files"), entries}}).toJson(QJsonDocument::Compact));
    if (!file.commit())
        return false;
    // Cleared only after the commit, so a failed save can be repeated.
    m_changed = false;
    return true;
}
