// The feed validator: the marker checks, the RSS 2.0 / XML conformance list and the podcast
// rows. The two lists come from one read of the feed; each must be what its check gives alone.
#include "FuzzSupport.h"

#include "core/common/Clock.h"
#include "core/feedtools/FeedValidator.h"
#include "core/feedtools/PodcastConformance.h"
#include "core/feedtools/RssConformance.h"
#include "core/podcast/PodcastCategories.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QByteArrayList itemNames = {"title",    "link",      "description", "author",  "category",
                                             "comments", "enclosure", "guid",        "pubDate", "source"};
    static const FixedClock clock(QDateTime(QDate(2024, 12, 14), QTime(12, 0), Qt::UTC));
    // What the validator loads: the shipped category list, or its message when it is missing.
    static QString categoryError;
    static const PodcastCategories categories = PodcastCategories::shipped(&categoryError);
    Clock::setCurrent(&clock);
    const QByteArray text = fuzzInput(data, size);
    const FeedValidator::Result result = FeedValidator::validate(text, itemNames);
    if (result.outcome == FeedValidator::Outcome::DataFileMissing)
        std::abort();
    const QList<ConformanceFinding> alone = RssConformance::check(text);
    if (result.conformance != alone)
        std::abort();
    for (const ConformanceFinding &finding : alone) {
        if (finding.line < 1 || finding.column < 1 || finding.message.isEmpty())
            std::abort();
    }
    if (result.podcastChecked) {
        QList<ConformanceFinding> podcast;
        if (categories.isEmpty())
            podcast.append({1, 1, categoryError});
        podcast += PodcastConformance::check(text, clock.now(), categories);
        if (result.podcast != podcast)
            std::abort();
    }
    return 0;
}
