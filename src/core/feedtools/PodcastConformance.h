#pragma once

#include "core/feedtools/RssConformance.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QList>

#include <memory>

class PodcastCategories;

// What podcast directories and players ask of a feed beyond RSS 2.0: every episode with a
// playable enclosure and a unique guid, the show's title, description, language, artwork,
// category, explicit flag and owner e-mail, secure addresses, valid durations, dates that
// parse and are not in the future. Each finding names the episode (by title) or the show and
// the element. A feed of 512 KB or more gets a warning; the rest are errors.
class PodcastConformance
{
    Q_DECLARE_TR_FUNCTIONS(PodcastConformance)

public:
    static constexpr qsizetype kSizeWarning = 512 * 1024;

    static constexpr char kItunesNamespace[] = "http://www.itunes.com/dtds/podcast-1.0.dtd";
    static constexpr char kPodcastNamespace[] = "https://podcastindex.org/namespace/1.0";

    // Whether the podcast checks apply: the feed has an enclosure or uses the iTunes namespace.
    static bool appliesTo(const QByteArray &text);

    // `now` is the moment dates may not be after; `categories` the list the show's category
    // must come from.
    static QList<ConformanceFinding> check(const QByteArray &text, const QDateTime &now,
                                           const PodcastCategories &categories);
    // The same check, to follow a read of `text` beside others; `categories` must outlive it.
    static std::unique_ptr<ConformanceCheck> checker(const QByteArray &text, const QDateTime &now,
                                                     const PodcastCategories &categories);
};
