#pragma once

#include "core/channel/ChannelTree.h"
#include "core/channel/ChannelTreeCheck.h"
#include "core/channel/RssWriter.h"
#include "core/common/Clock.h"

#include <QXmlStreamReader>

#include <cstdlib>

// What a save promises for any tree: when the writers' checks let it through, the feed it
// writes is well-formed XML, read whole by Qt's reader; namespace-aware when every prefix the
// feed uses is declared. Aborts otherwise. Returns whether the checks let the tree through.
inline bool requireWellFormedFeed(const ChannelTree &tree)
{
    if (!ChannelTreeCheck::feedProblem(tree).isEmpty() || !ChannelTreeCheck::documentProblem(tree).isEmpty())
        return false;
    const FixedClock clock(QDateTime::fromSecsSinceEpoch(0));
    QByteArrayList undeclared;
    const QByteArray written = RssWriter(clock).rssLines(tree, {}, &undeclared).join('\n');
    QXmlStreamReader reader(written);
    reader.setNamespaceProcessing(undeclared.isEmpty());
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        std::abort();
    return true;
}
