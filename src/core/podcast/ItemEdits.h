#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

#include <optional>

class ChannelNode;
class ChannelTree;

// The items of a channel as `item list`, `item set`, `item remove` and `item move` see them:
// numbered 1, 2, ... in the feed's order (the tree's), found by number or by guid.
class ItemEdits
{
    Q_DECLARE_TR_FUNCTIONS(ItemEdits)

public:
    struct Line
    {
        int number;
        QByteArray guid;
        QByteArray pubDate;
        QByteArray title;
    };

    // Which item: by its guid's text, or by its number.
    struct Key
    {
        std::optional<QByteArray> guid;
        std::optional<int> number;
    };

    // Items are the top-level nodes the writer writes as items.
    static QList<ChannelNode *> items(const ChannelTree &tree);
    static QList<Line> list(const ChannelTree &tree);
    static Line lineOf(const ChannelNode &item, int number);

    // The item the key names; null with `error` set (naming the guid or number) when there is
    // none, or when more than one item has the guid.
    static ChannelNode *find(const ChannelTree &tree, const Key &key, QString *error);
    // 1 for the first item.
    static int numberOf(const ChannelTree &tree, const ChannelNode &item);

    // Moves the item, with everything below it, so that it becomes item number `to` (1 to the
    // number of items). Returns the item in its new place (a new node), or null with `error`.
    static ChannelNode *move(ChannelTree &tree, ChannelNode *item, int to, QString *error);

    // After a changed title, the caption follows ("Item - " and the title), as the edit page
    // makes it.
    static void titleChanged(ChannelTree &tree, ChannelNode *item);
};
