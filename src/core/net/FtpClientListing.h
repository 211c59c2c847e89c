#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

// One entry of a directory listing.
struct FtpListingEntry
{
    QString name;
    bool isDirectory = false;
    // The line as the server sent it.
    QString line;

    bool operator==(const FtpListingEntry &other) const = default;
};
Q_DECLARE_METATYPE(FtpListingEntry)

// Reads the LIST answers that servers give: the Unix "ls -l" form (most servers, and SFTP) and
// the MS-DOS form. A line of neither form is taken as a bare file name.
class FtpClientListing
{
public:
    static QList<FtpListingEntry> parse(const QByteArray &listing);
    static FtpListingEntry parseLine(const QString &line);
};
