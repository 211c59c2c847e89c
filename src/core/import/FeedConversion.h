#pragma once

#include <QByteArray>
#include <QString>

class ChannelTree;

// Atom 1.0 and RSS 1.0 (RDF) feeds turned into the channel tree of an RSS 2.0 feed, read with
// the same XML reader as RSS: channel title, link and description (subtitle); items from
// entries with title, link, description (from summary, else content), pubDate (from published,
// else updated, as an RFC 822 date), guid (from id or rdf:about), author, categories and
// enclosures (Atom links with rel="enclosure").
namespace FeedConversion {

enum class Kind { None, Atom, Rdf };

// What the root element says the feed is; None for RSS 2.0, other XML, or no XML at all.
Kind detect(const QByteArray &feed);

// Fills `tree` (cleared first) as the RSS import would for the same feed in RSS 2.0. False
// with `error` set when the feed is not well-formed or nested deeper than `maxDepth`.
bool convert(const QByteArray &feed, Kind kind, ChannelTree &tree, int maxDepth, QString *error);

// The status text that says a feed was converted.
QString convertedMessage(Kind kind);

} // namespace FeedConversion
