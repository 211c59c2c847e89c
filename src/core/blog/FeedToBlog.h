#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

#include <optional>

class ChannelNode;
class ChannelTree;
class TBlogDatabase;
struct TBlogEntry;

// Copying the items of a channel into the blog as active entries: shared by the feed-to-blog
// window and the command line.
class FeedToBlog
{
    Q_DECLARE_TR_FUNCTIONS(FeedToBlog)

public:
    // One row of the article list.
    struct Article
    {
        int number = 0; // "#": 1 for the last item of the channel
        QString title;  // the item node's text without "Item - "
        ChannelNode *item = nullptr;
    };

    // The elements an export reads from an item; unset when the item lacks them.
    struct ItemValues
    {
        std::optional<QByteArray> title, link, description, author;
        bool isComplete() const { return title && link && description; }
    };

    // The outcome of one item as the result list shows it.
    struct Outcome
    {
        bool added = false;
        int id = 0;            // the new entry's id when added
        QString status;        // "Ok" / "Error"
        QString message;       // for the result list
        QString statusBarText; // for the window's status bar
    };

    static constexpr int kTitlePrefixLength = 7; // "Item - "

    // Turns a copy of a channel tree into the article list: walks the top level from the last
    // node to the first, lists every node whose text contains ITEM (in upper case) and removes
    // every other top-level node from the copy.
    static QList<Article> buildArticleList(ChannelTree &copy);

    // Title, link, description and author among the item's children (names compared ignoring
    // case; the first element of each name counts).
    static ItemValues readItem(const ChannelNode &item);

    // The entry an item becomes: the description cleaned of what could run in a browser, the
    // author "Unknown" when missing, category "Feed" and a new "JX" guid.
    static TBlogEntry entryFor(const ItemValues &values);

    // Appends a complete item to the blog's active entries; an incomplete one is not added.
    // `databaseError` receives the database's message when an append failed.
    static Outcome addtotable(TBlogDatabase &database, const ItemValues &values, QString *databaseError = nullptr);

    // The outcome of an item that was (or was not, or is no longer) added.
    static Outcome outcome(bool added, int id = 0);
};
