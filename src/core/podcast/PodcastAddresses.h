#pragma once

#include <QCoreApplication>
#include <QString>

#include <optional>

// The addresses and identifiers a podcast feed is built from.
class PodcastAddresses
{
    Q_DECLARE_TR_FUNCTIONS(PodcastAddresses)

public:
    // Where an episode's file will be found: the channel's media address (an absolute http or
    // https folder address; a missing final "/" is added) followed by the file's name, every
    // byte outside the unreserved set percent-encoded. Unset, with `error` saying why, when the
    // media address is not usable.
    static std::optional<QString> enclosureAddress(const QString &mediaAddress, const QString &fileName,
                                                   QString *error = nullptr);
    // Why a media address must not be kept, or empty: one with a user name or password would
    // put them into every enclosure address of the public feed.
    static QString mediaAddressProblem(const QString &mediaAddress);

    // The show's lasting identifier (podcast:guid): a name-based UUID (version 5) of the feed's
    // address without its scheme and trailing slashes, under the podcast namespace UUID.
    // Lower-case, without braces. Empty for an empty address.
    static QString podcastGuid(const QString &feedAddress);
};
