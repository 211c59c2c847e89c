#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class ChannelTree;
class HttpClient;

// Turns an RSS file into a channel document. Only element names (as written, prefix
// included) and texts are kept; attributes, the declaration, processing instructions and
// top-level comments are dropped, as are the channel's own "generator" and "lastBuildDate".
// The channel's children become the top-level nodes, and an item is named "item - " and its
// title. Texts are stored as UTF-8 whatever the feed's encoding.
class RssImporter
{
public:
    using StatusOutlet = std::function<void(const QString &text)>;

    // Larger local files are refused rather than loaded.
    static constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;
    // Deeper nesting is refused: the channel document reader stops at this depth too.
    static constexpr int kMaxDepth = 500;

    // Builds the channel tree of a feed. On failure `tree` is left empty and `error` says
    // why, naming `sourceName`. `status` (may be empty) gets the working texts.
    // `converted` (may be null) receives the kind of feed converted into RSS 2.0 (Atom, RSS 1.0) or None.
    static bool buildChannelTree(const QByteArray &feed, ChannelTree &tree, const QString &sourceName, QString *error,
                                 const StatusOutlet &status = {}, int *converted = nullptr);

    // The import of a feed already read from `sourcePath`: builds `tree` and writes it as the
    // channel document `documentPath`. False with `error` set when either fails (the tree is
    // then empty or not saved); an existing document is replaced only on success.
    static bool importFeed(const QByteArray &feed, const QString &sourcePath, const QString &documentPath,
                           ChannelTree &tree, QString *error, const StatusOutlet &status = {});

    // The whole import of a feed file: reads it, builds the tree and writes the channel
    // document beside it (see documentPathFor). Returns the document's full path, or an
    // empty text with `error` set; an existing document is replaced only on success.
    // `documentPath` (when not empty) is written instead of documentPathFor(sourcePath).
    static QString importFile(const QString &sourcePath, QString *error, const StatusOutlet &status = {},
                              const QString &documentPath = QString());

    // documentPathFor(sourcePath) when no such file exists, else the first free name made by
    // putting "-2", "-3", ... before the extension ("feed-2.rds").
    static QString freeDocumentPathFor(const QString &sourcePath);

    // The source path with "," removed from the file name and the extension replaced by ".rds".
    static QString documentPathFor(const QString &sourcePath);

    static QString invalidRssMessage();

    // Fetching a feed: the address typed is checked first.
    enum class AddressCheck { Ok, Incomplete, Unsupported };
    static AddressCheck checkAddress(const QString &address, const QStringList &unsupportedHosts);
    static QString incompleteAddressMessage();
    static QString unsupportedAddressMessage();
    // Sets the headers the import sends.
    static void prepareClient(HttpClient &client);
    // Stores a fetched body in the "data" folder under the name after the address's last
    // "/", "\" or ":". Returns the file's path, or an empty text with `error` set.
    static QString storeFetchedFeed(const QString &address, const QByteArray &body, QString *error);
};
