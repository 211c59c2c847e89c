#pragma once

#include "core/net/FtpClient.h"

#include <QStringList>

// Records every event of an FTP client as one text a line: "connected", "status 1: USER x", ...
class FtpEventRecorder
{
public:
    explicit FtpEventRecorder(FtpClient &client);

    QStringList events;
    QStringList listedDirectories;
    QList<FtpListingEntry> lastListing;

    int count(const QString &prefix) const;
    // True when no recorded text shows `secret`.
    bool neverShows(const QString &secret) const;
};
