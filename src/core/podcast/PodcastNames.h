#pragma once

// The element names of podcast feeds, in one place. The writer declares their prefixes (itunes,
// podcast, atom) from its table of well-known namespaces.
namespace PodcastNames {

// Episodes.
inline constexpr char kGuid[] = "guid";
inline constexpr char kEnclosure[] = "enclosure";
inline constexpr char kDuration[] = "itunes:duration";
inline constexpr char kEpisode[] = "itunes:episode";
inline constexpr char kSeason[] = "itunes:season";
inline constexpr char kEpisodeType[] = "itunes:episodeType";
inline constexpr char kExplicit[] = "itunes:explicit";
inline constexpr char kImage[] = "itunes:image";

// The show.
inline constexpr char kAuthor[] = "itunes:author";
inline constexpr char kOwner[] = "itunes:owner";
inline constexpr char kOwnerName[] = "itunes:name";
inline constexpr char kOwnerEmail[] = "itunes:email";
inline constexpr char kCategory[] = "itunes:category";
inline constexpr char kType[] = "itunes:type";
inline constexpr char kPodcastGuid[] = "podcast:guid";
inline constexpr char kLocked[] = "podcast:locked";
inline constexpr char kAtomLink[] = "atom:link";
inline constexpr char kLanguage[] = "Language";

// Settings the document keeps for itself, never written into the feed.
// The web folder the episodes' files are published in.
inline constexpr char kMediaAddressSetting[] = "media-address";
// The folder on the feed's server that the media address serves, and the folder the feed goes in.
inline constexpr char kMediaFolderSetting[] = "media-folder";
inline constexpr char kFeedFolderSetting[] = "feed-folder";
// The local picture the show's artwork address was made from.
inline constexpr char kArtworkFileSetting[] = "artwork-file";
// Prefix of the setting that keeps the local media file an episode's enclosure was made from;
// the rest of the name is the episode's guid (or, without one, its enclosure address).
inline constexpr char kMediaFileSettingPrefix[] = "media-file:";
// Set once "Give every item a permanent guid" has been offered for the document.
inline constexpr char kGuidOfferedSetting[] = "guid-offered";

} // namespace PodcastNames
