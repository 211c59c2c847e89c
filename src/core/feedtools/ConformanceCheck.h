#pragma once

#include "core/feedtools/ConformanceFinding.h"
#include "core/feedtools/FeedXmlWalk.h"

#include <QList>

// A check that follows a read of the feed (FeedXmlWalk) and ends with its findings, in text
// order, once the read is over.
class ConformanceCheck : public FeedXmlWalk::Listener
{
public:
    virtual QList<ConformanceFinding> findings() const = 0;
};
