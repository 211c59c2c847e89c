// The feed validator: the marker checks and the RSS 2.0 / XML conformance list.
#include "FuzzSupport.h"

#include "core/feedtools/FeedValidator.h"
#include "core/feedtools/RssConformance.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QByteArrayList itemNames = {"title",    "link",      "description", "author",  "category",
                                             "comments", "enclosure", "guid",        "pubDate", "source"};
    const QByteArray text = fuzzInput(data, size);
    const FeedValidator::Result result = FeedValidator::validate(text, itemNames);
    if (result.outcome == FeedValidator::Outcome::DataFileMissing)
        std::abort();
    for (const ConformanceFinding &finding : RssConformance::check(text)) {
        if (finding.line < 1 || finding.column < 1 || finding.message.isEmpty())
            std::abort();
    }
    return 0;
}
