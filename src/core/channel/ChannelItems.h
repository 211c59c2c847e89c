#pragma once

#include <QByteArray>

#include <optional>

class ChannelNode;
class ChannelTree;

// The boxes of an item page, as the item editor reads and writes them.
struct ItemFields
{
    QByteArray title;
    QByteArray link;
    QByteArray pubDate;
    QByteArray description;
    QByteArray category;
    QByteArray author;
};

// What an item holds for each box of the edit page; unset when the item lacks the element.
struct ItemReadout
{
    std::optional<QByteArray> title, link, pubDate, description, category, author;
};

// The channel image's sub-elements as the image properties window shows them.
struct ImageFields
{
    std::optional<QByteArray> title, link, url, description, height, width;
};

// Tree work of the item editor: building, reading and replacing items, and the image.
namespace ChannelItems {

// "Item - " followed by the title.
QByteArray caption(const QByteArray &title);

// Appends a new item (icon 2): Title and Link always, then PubDate, Description, Category
// and Author when not empty.
ChannelNode *addItem(ChannelTree &tree, const ItemFields &fields);

// Replaces `edited` with its subtree by the item updated from `fields`, in its place: each
// element a box showed takes the box's text (an emptied box drops it), a box whose element the
// item lacked adds one in the page's order, and every element the page does not show stays as
// it was, with its attributes and nested elements, in its place.
ChannelNode *replaceItem(ChannelTree &tree, ChannelNode *edited, const ItemFields &fields);

ItemReadout readItem(const ChannelNode &item);

// A top-level node that stands for an item: its text holds "item" in any letter case and is
// not a prefixed element name ("podcast:liveItem"); a colon in a title ("Item - Ep. 1: Start")
// keeps it an item.
bool isItem(const ChannelNode &node);
// A double-click opens the item editor / the image properties for these nodes.
bool opensItemEditor(const ChannelNode &node);
bool opensImageEditor(const ChannelNode &node);
// Channel elements (one value child) and values are never deleted.
bool mayDelete(const ChannelNode &node);

ImageFields readImage(const ChannelNode &image);
// Writes every field that is set into the image's own sub-element of that name (the first
// child named so). A sub-element without a value gets one. Returns whether anything changed.
bool writeImage(ChannelTree &tree, ChannelNode *image, const ImageFields &fields);

} // namespace ChannelItems
