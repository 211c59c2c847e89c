// Subscription lists (OPML) from untrusted bytes, and the file names taken from their addresses.
#include "FuzzSupport.h"

#include "core/import/FeedFiles.h"
#include "core/import/OpmlImporter.h"

#include <QSet>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QStringList addresses;
    QString error;
    if (!OpmlImporter::readAddresses(fuzzInput(data, size), QStringLiteral("fuzz.opml"), &addresses, &error)) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    // A hostile address must never give a file name that leaves the download folder.
    QSet<QString> used;
    for (const QString &address : std::as_const(addresses)) {
        const QString name = OpmlImporter::uniqueFileName(address, used);
        if (FeedFiles::isSafeFileName(name) && (name.contains(QLatin1Char('/')) || name == QLatin1String("..")))
            std::abort();
    }
    return 0;
}
