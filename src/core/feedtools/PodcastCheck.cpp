/*
 * Compares what a channel tree says about its episodes and show with the local media and artwork
 * files it names, and puts these rows after those found in the feed's XML. check() renders the
 * tree to feed text and checks that, while publishChecks() reads the saved feed; both then add
 * fileRows(). That method walks the top-level items in order and hands them to episodeRows(),
 * which passes audio and video on to soundRows(). The loudness cache travels down the same path
 * and is saved once at the end. A row's warning flag decides whether it can count as an error.
 */
#include "core/feedtools/PodcastCheck.h"

#include "core/channel/ChannelItems.h"
#include "core/channel/ChannelNode.h"
#include "core/channel/ChannelTree.h"
#include "core/channel/RssWriter.h"
#include "core/common/Clock.h"
#include "core/feedtools/FeedUploadCheck.h"
#include "core/feedtools/PodcastConformance.h"
#include "core/podcast/ArtworkFile.h"
#include "core/podcast/EpisodeCompanions.h"
#include "core/podcast/EpisodeFields.h"
#include "core/podcast/EpisodeItems.h"
#include "core/podcast/MediaAnalysisCache.h"
#include "core/podcast/MediaFile.h"
#include "core/podcast/PodcastCategories.h"
#include "core/podcast/ShowFields.h"
#include "core/podcast/ShowItems.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {

// Line and column 0 mark a row with no place in the feed, which text() prints as the message
// alone.
ConformanceFinding row(bool warning, const QString &message)
{
    return ConformanceFinding{0, 0, message, warning};
}

// Simplifying the title turns one made of blanks into an empty one, so such an item is called by
// its number as well.
QString episodeName(const ChannelNode &item, int number)
{
    const QByteArray title = ChannelItems::readItem(item).title.value_or(QByteArray()).simplified();
    return title.isEmpty() ? PodcastCheck::tr("Episode %1").arg(number)
                           : PodcastCheck::tr("Episode \"%1\"").arg(QString::fromUtf8(title));
}

// Rounding is for display; the limits are tested on the full value, so -17.04 is outside -16 ± 1
// although it prints as -17.0.
QString levelText(double value)
{
    return QString::number(value, 'f', 1);
}

// Apple Podcasts takes M4A, MP3, MOV, MP4, M4V, PDF and EPUB; the rest by the name people know.
QString refusedFormat(const QString &type)
{
    // Whole type names are compared, ignoring case, and an empty result tells the caller that the
    // type is accepted.
    static const char *const accepted[] = {"audio/mpeg",      "audio/x-m4a",         "audio/mp4",   "audio/x-m4b",
                                           "audio/aac",       "video/mp4",           "video/x-m4v", "video/quicktime",
                                           "application/pdf", "application/epub+zip"};
    for (const char *name : accepted)
        if (type.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QString();
    const QString lower = type.toLower();
    // Opus is looked for before Ogg because a type can name both: "audio/ogg; codecs=opus" is
    // reported as Opus.
    if (lower.contains(QLatin1String("opus")))
        return QStringLiteral("Opus");
    if (lower.contains(QLatin1String("flac")))
        return QStringLiteral("FLAC");
    if (lower.contains(QLatin1String("ogg")) || lower.contains(QLatin1String("vorbis")))
        return QStringLiteral("Ogg");
    if (lower.contains(QLatin1String("wav")) || lower.contains(QLatin1String("wave")))
        return QStringLiteral("WAV");
    // The result is set into the sentence "does not take ... media", so an empty type needs
    // wording of its own.
    return type.isEmpty() ? PodcastCheck::tr("of no known type") : type;
}

// Adds nothing but warnings, so sound alone never makes hasErrors() true.
void soundRows(QList<ConformanceFinding> &rows, const QString &name, const QString &type, const MediaFacts &facts,
               const LoudnessFacts &sound)
{
    // Without a measurement there are no figures to judge, so one row stands for the whole sound
    // check, bit rate included.
    if (!sound.measured) {
        rows << row(true, PodcastCheck::tr("%1: its loudness could not be measured: %2").arg(name, sound.error));
        return;
    }
    // Exactly one channel counts as mono; any other number is held to the stereo figures.
    const bool mono = sound.channels == 1;
    const double target = mono ? PodcastCheck::kMonoTarget : PodcastCheck::kStereoTarget;
    // Must come before the subtraction: an infinite loudness would otherwise be reported as a
    // distance from the target. For stereo, -17.5 is 1.5 away from -16 and gives a row, while
    // -15.0 is exactly 1.0 away and passes.
    if (!std::isfinite(sound.integrated))
        rows << row(true, PodcastCheck::tr("%1 is silent (no measurable loudness).").arg(name));
    else if (std::abs(sound.integrated - target) > PodcastCheck::kTolerance)
        rows << row(true, PodcastCheck::tr("%1: loudness %2 LUFS is outside the %3 ± 1 LUFS asked for %4 episodes.")
                              .arg(name, levelText(sound.integrated), levelText(target),
                                   mono ? PodcastCheck::tr("mono") : PodcastCheck::tr("stereo")));
    // A peak of exactly -1.0 passes.
    if (std::isfinite(sound.truePeak) && sound.truePeak > PodcastCheck::kMaxTruePeak)
        rows << row(true, PodcastCheck::tr("%1: true peak %2 dBTP is above -1 dBTP; players may distort it.")
                              .arg(name, levelText(sound.truePeak)));
    if (sound.sampleRate != 44100 && sound.sampleRate != 48000)
        rows << row(true, PodcastCheck::tr("%1: sample rate %2 Hz; 44100 or 48000 Hz is recommended.")
                              .arg(name)
                              .arg(sound.sampleRate));
    // Limited to MP3 with a known bit rate; 0 gives no row. Both ends of the range are allowed, so
    // 128 kbps suits mono and stereo alike.
    if (type == QLatin1String("audio/mpeg") && facts.bitrateKbps > 0) {
        const int low = mono ? 96 : 128;
        const int high = mono ? 128 : 256;
        if (facts.bitrateKbps < low || facts.bitrateKbps > high)
            rows << row(true, PodcastCheck::tr("%1: bit rate %2 kbps is outside the %3-%4 kbps recommended for %5 MP3.")
                                  .arg(name)
                                  .arg(facts.bitrateKbps)
                                  .arg(low)
                                  .arg(high)
                                  .arg(mono ? PodcastCheck::tr("mono") : PodcastCheck::tr("stereo")));
    }
}

// Where the document contradicts the file's size or type, or the file cannot be read, the row is
// an error; format, playing time and sound give warnings. An item that names no media file adds no
// rows.
void episodeRows(QList<ConformanceFinding> &rows, const ChannelTree &tree, const ChannelNode &item, int number,
                 MediaAnalysisCache &cache)
{
    const QString name = episodeName(item, number);
    const EpisodeFields fields = EpisodeItems::read(tree, item);
    if (fields.mediaFile.isEmpty())
        return;
    const QString path = QString::fromUtf8(fields.mediaFile);
    const MediaFacts facts = MediaFile::read(path);
    // Stops here because the comparisons below need facts from the file.
    if (!facts.readable) {
        rows << row(false, PodcastCheck::tr("%1: its media file cannot be read: %2").arg(name, facts.error));
        return;
    }
    // A failed conversion yields 0, so lengthOk keeps empty or non-numeric text from being
    // compared with the file size.
    bool lengthOk = false;
    const qint64 length = fields.enclosureLength.trimmed().toLongLong(&lengthOk);
    if (lengthOk && length != facts.size)
        rows << row(false, PodcastCheck::tr("%1: the enclosure length %2 differs from the size of %3 (%4 bytes).")
                               .arg(name)
                               .arg(length)
                               .arg(QDir::toNativeSeparators(path))
                               .arg(facts.size));
    const QString enclosureType = QString::fromUtf8(fields.enclosureType.trimmed());
    if (!enclosureType.isEmpty() && enclosureType.compare(facts.mediaType, Qt::CaseInsensitive) != 0)
        rows << row(false, PodcastCheck::tr("%1: the enclosure type %2 differs from what %3 holds (%4).")
                               .arg(name, enclosureType, QDir::toNativeSeparators(path), facts.mediaType));
    // Judged by the type found in the file, not by the one the document states.
    const QString refused = refusedFormat(facts.mediaType);
    if (!refused.isEmpty())
        rows << row(true, PodcastCheck::tr("%1: Apple Podcasts does not take %2 media (it takes M4A, MP3, MOV, MP4, "
                                           "M4V, PDF and EPUB).")
                              .arg(name, refused));
    // Compared only when both times are known. The stated one is in seconds, the file's in
    // milliseconds: 1800 s against 1802500 ms differ by 2500 ms, more than the 2000 allowed, while
    // 1801500 ms passes.
    const std::optional<qint64> stated = MediaFile::parseDuration(QString::fromUtf8(fields.duration));
    if (stated && facts.durationMs && std::abs(*stated * 1000 - *facts.durationMs) > PodcastCheck::kDurationSlackMs)
        rows << row(true, PodcastCheck::tr("%1: itunes:duration %2 differs from the file's playing time %3.")
                              .arg(name, QString::fromUtf8(fields.duration.trimmed()),
                                   MediaFile::durationText(*facts.durationMs)));
    // Other media, such as PDF, has no sound, so the cache is not asked about it.
    if (facts.mediaType.startsWith(QLatin1String("audio/")) || facts.mediaType.startsWith(QLatin1String("video/")))
        soundRows(rows, name, facts.mediaType, facts, cache.loudness(path));
}

} // namespace

QList<ConformanceFinding> PodcastCheck::fileRows(const ChannelTree &tree, MediaAnalysisCache &cache)
{
    QList<ConformanceFinding> rows;
    int number = 0;
    for (int index = 0; index < tree.topLevelCount(); ++index) {
        const ChannelNode *node = tree.topLevel(index);
        if (!EpisodeItems::isItem(*node))
            continue;
        // The number rises for items alone, so "Episode 3" is the third item even when other nodes
        // stand between.
        episodeRows(rows, tree, *node, ++number, cache);
    }
    // The chapters and transcripts kept beside the episodes' media.
    for (const QString &problem : EpisodeCompanions::problems(tree))
        rows << row(false, problem);
    const ShowFields show = ShowItems::read(tree);
    if (!show.artworkFile.isEmpty()) {
        const QString path = QString::fromUtf8(show.artworkFile);
        const ArtworkFacts artwork = ArtworkFile::read(path);
        // Artwork that cannot be read is an error; faults found in readable artwork are warnings.
        if (!artwork.readable) {
            rows << row(false, tr("The show's artwork: %1").arg(artwork.error));
        } else {
            for (const QString &problem : ArtworkFile::problems(artwork))
                rows << row(true, tr("The show's artwork %1: %2").arg(QDir::toNativeSeparators(path), problem));
        }
    }
    // Saved after the last episode so that the next run can reuse what was measured in this one.
    cache.save();
    return rows;
}

QList<ConformanceFinding> PodcastCheck::check(const ChannelTree &tree, const QDateTime &now,
                                              const PodcastCategories &categories, MediaAnalysisCache &cache)
{
    // The feed is written afresh from the tree, so line numbers in these rows refer to this text
    // and not to a file on disk.
    const QByteArray feed = RssWriter(Clock::current()).rssLines(tree, {}).join('\n');
    QList<ConformanceFinding> rows = PodcastConformance::check(feed, now, categories);
    rows += fileRows(tree, cache);
    return rows;
}

bool PodcastCheck::hasErrors(const QList<ConformanceFinding> &rows)
{
    // One row that is not a warning is enough; an empty list has no errors.
    for (const ConformanceFinding &finding : rows)
        if (!finding.warning)
            return true;
    return false;
}

QString PodcastCheck::text(const ConformanceFinding &row)
{
    return row.line > 0 ? QStringLiteral("%1:%2: %3").arg(row.line).arg(row.column).arg(row.message) : row.message;
}

// Appends to both lists without clearing them, so the caller may pass lists that already hold
// lines.
void PodcastCheck::publishChecks(const ChannelTree &tree, const QString &feedPath, QStringList *errors,
                                 QStringList *warnings)
{
    QFile file(feedPath);
    constexpr qint64 kMaxFeedBytes = 64 * 1024 * 1024;
    // A file that cannot be opened, or that has 64 MiB or more, is treated as an empty feed;
    // appliesTo() then turns it down below.
    const QByteArray feed =
        file.open(QIODevice::ReadOnly) && file.size() < kMaxFeedBytes ? file.readAll() : QByteArray();
    // The validator's errors, the podcast rows' among them; the podcast rows' warnings besides.
    *errors << FeedUploadCheck::problems(feed);
    QString categoriesError;
    const PodcastCategories categories = PodcastCategories::shipped(&categoriesError);
    if (!categoriesError.isEmpty())
        *warnings << categoriesError;
    // Errors from this second pass are skipped because they are already in the list from
    // problems(); adding them would show them twice.
    if (PodcastConformance::appliesTo(feed)) {
        for (const ConformanceFinding &row : PodcastConformance::check(feed, Clock::current().now(), categories))
            if (row.warning)
                *warnings << text(row);
    }
    // These rows are drawn from the tree, not from the saved feed read above.
    MediaAnalysisCache cache;
    for (const ConformanceFinding &row : fileRows(tree, cache))
        *(row.warning ? warnings : errors) << text(row);
}
