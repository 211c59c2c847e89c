/*
 * Numbers the items of a channel, finds one by number or guid, and moves it to another place. The
 * numbers come from items(), which filters the top-level nodes afresh on each call, so they count
 * items only and may differ from tree rows. They hold until items are added, removed or moved. A
 * move copies the item's subtree to its new row and then deletes the original.
 */
#include "core/podcast/ItemEdits.h"

#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelItems.h"
#include "core/channel/ChannelText.h"
#include "core/channel/ChannelTree.h"
#include "core/podcast/EpisodeItems.h"

#include <vector>

namespace {

QByteArray childText(const ChannelNode &item, const char *name)
{
    for (int i = 0; i < item.childCount(); ++i) {
        if (ChannelText::equalsIgnoringCase(item.child(i)->text(), name))
            return ChannelAttributes::text(*item.child(i)).trimmed();
    }
    return {};
}

// Copies `source` with its subtree (texts, numbers, data blocks) to row `row` of the top level.
ChannelNode *copyToTopLevel(ChannelTree &tree, const ChannelNode &source, int row)
{
    ChannelNode *top = tree.insertNode(nullptr, row, source.text(), source.imageIndex());
    std::vector<std::pair<const ChannelNode *, ChannelNode *>> pending{{&source, top}};
    while (!pending.empty()) {
        // Taken by value, because the pop and the pushes below would leave a reference into the
        // vector dangling.
        const auto [from, copy] = pending.back();
        pending.pop_back();
        tree.setStateIndex(copy, from->stateIndex());
        tree.setSelectedIndex(copy, from->selectedIndex());
        if (from->dataBlock())
            tree.setData(copy, *from->dataBlock());
        // Children are made in order here; their own children follow when they are taken.
        for (int i = 0; i < from->childCount(); ++i) {
            const ChannelNode *child = from->child(i);
            pending.push_back({child, tree.appendNode(copy, child->text(), child->imageIndex())});
        }
    }
    return top;
}

} // namespace

QList<ChannelNode *> ItemEdits::items(const ChannelTree &tree)
{
    QList<ChannelNode *> found;
    for (int row = 0; row < tree.topLevelCount(); ++row) {
        if (EpisodeItems::isItem(*tree.topLevel(row)))
            found.append(tree.topLevel(row));
    }
    return found;
}

ItemEdits::Line ItemEdits::lineOf(const ChannelNode &item, int number)
{
    return {number, childText(item, "guid"), childText(item, "pubDate"), childText(item, "title")};
}

QList<ItemEdits::Line> ItemEdits::list(const ChannelTree &tree)
{
    QList<Line> lines;
    const QList<ChannelNode *> all = items(tree);
    for (qsizetype i = 0; i < all.size(); ++i)
        lines.append(lineOf(*all.at(i), int(i + 1)));
    return lines;
}

ChannelNode *ItemEdits::find(const ChannelTree &tree, const Key &key, QString *error)
{
    const QList<ChannelNode *> all = items(tree);
    // A number takes precedence when the key has both. `error` must not be null, as it is written
    // on each failure.
    if (key.number) {
        if (*key.number >= 1 && *key.number <= all.size())
            return all.at(*key.number - 1);
        *error = tr("There is no item number %1; the channel has %2 items.").arg(*key.number).arg(all.size());
        return nullptr;
    }
    const QByteArray guid = key.guid.value_or(QByteArray()).trimmed();
    QList<ChannelNode *> matching;
    for (ChannelNode *item : all) {
        // An empty guid in the key matches nothing, so items that lack a guid are never picked by
        // accident.
        if (!guid.isEmpty() && childText(*item, "guid") == guid)
            matching.append(item);
    }
    if (matching.size() == 1)
        return matching.first();
    if (matching.isEmpty())
        *error = tr("There is no item with the guid \"%1\".").arg(QString::fromUtf8(guid));
    else
        *error = tr("%1 items have the guid \"%2\"; name the item by its number.")
                     .arg(matching.size())
                     .arg(QString::fromUtf8(guid));
    return nullptr;
}

int ItemEdits::numberOf(const ChannelTree &tree, const ChannelNode &item)
{
    // A node that is not among the items gives 0, since indexOf() returns -1 for it.
    return int(items(tree).indexOf(&item)) + 1;
}

// `item` must be one of the tree's items. After a real move its pointer is dead, and callers must
// go on with the returned node.
ChannelNode *ItemEdits::move(ChannelTree &tree, ChannelNode *item, int to, QString *error)
{
    QList<ChannelNode *> all = items(tree);
    if (to < 1 || to > all.size()) {
        *error = tr("An item can only move to a number from 1 to %1.").arg(all.size());
        return nullptr;
    }
    const qsizetype from = all.indexOf(item);
    // This also covers a channel with a single item, so the list below still has an element after
    // the removal.
    if (from + 1 == to)
        return item;
    // For items A, B, C, moving A to 2 leaves B, C and inserts before C; moving A to 3 goes past
    // the end of that list and inserts after C.
    all.removeAt(from);
    // Before the item that is number `to` once this one is out; after the last one at the end.
    const int row = to <= all.size() ? all.at(to - 1)->row() : all.last()->row() + 1;
    // The row was worked out with the original still in the tree, so the copy goes in first;
    // removing the original earlier could shift the row by one.
    ChannelNode *moved = copyToTopLevel(tree, *item, row);
    tree.removeNode(item);
    return moved;
}

void ItemEdits::titleChanged(ChannelTree &tree, ChannelNode *item)
{
    // Takes the title from the tree, so call it after the new title has been stored.
    tree.setText(item, ChannelItems::caption(childText(*item, "title")));
}
