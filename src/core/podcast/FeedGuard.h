#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QStringList>

// Compares a feed about to be published with the one listeners' apps already have and names
// what would surprise them: an episode whose guid changed (apps show it again as new), an
// enclosure address that changed for the same guid, an episode that disappeared, a pubDate moved
// by more than a day, and the feed's own address (atom:link rel="self", itunes:new-feed-url)
// changed. One sentence per finding; empty when nothing would surprise them (or when there is
// no earlier feed).
class FeedGuard
{
    Q_DECLARE_TR_FUNCTIONS(FeedGuard)

public:
    static QStringList surprises(const QByteArray &published, const QByteArray &next);
    // Whether two feeds are the same but for the channel's lastBuildDate and pubDate, which every
    // save stamps anew.
    static bool sameFeed(const QByteArray &published, const QByteArray &next);
};
