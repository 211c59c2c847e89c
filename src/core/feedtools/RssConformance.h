#pragma once

#include "core/feedtools/ConformanceCheck.h"
#include "core/feedtools/FeedXmlWalk.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

#include <memory>

// Checks a feed's text against the rules of XML and RSS 2.0 that readers trip over:
// well-formedness, the declared encoding, the required channel and item elements,
// dates, guids, enclosures, ttl, the language code and relative links. Elements in a
// namespace (extensions) are not examined. The findings come in text order.
class RssConformance
{
    Q_DECLARE_TR_FUNCTIONS(RssConformance)

public:
    static QList<ConformanceFinding> check(const QByteArray &text);
    // The same check, to follow a read of `text` beside others. The caller makes sure the
    // text may be read at all (XmlInputLimits).
    static std::unique_ptr<ConformanceCheck> checker(const QByteArray &text);

    static constexpr qsizetype kPieceSize = FeedXmlWalk::kPieceSize;
};
