#include "ChannelItems.h"

#include "ChannelText.h"
#include "ChannelTree.h"

namespace {

using ChannelText::asciiUpper;

struct ItemElement
{
    const char *name;
    QByteArray ItemFields::*field;
    std::optional<QByteArray> ItemReadout::*readout;
};

// The elements of an item, in the order an item is built.
constexpr ItemElement kItemElements[] = {
    {"Title", &ItemFields::title, &ItemReadout::title},
    {"Link", &ItemFields::link, &ItemReadout::link},
    {"PubDate", &ItemFields::pubDate, &ItemReadout::pubDate},
    {"Description", &ItemFields::description, &ItemReadout::description},
    {"Category", &ItemFields::category, &ItemReadout::category},
    {"Author", &ItemFields::author, &ItemReadout::author},
};

struct ImageElement
{
    const char *upperName;
    std::optional<QByteArray> ImageFields::*field;
};

constexpr ImageElement kImageElements[] = {
    {"TITLE", &ImageFields::title},   {"LINK", &ImageFields::link},
    {"URL", &ImageFields::url},       {"DESCRIPTION", &ImageFields::description},
    {"HEIGHT", &ImageFields::height}, {"WIDTH", &ImageFields::width},
};

ChannelNode *appendItem(ChannelTree &tree, const ItemFields &fields, bool keepEmptyTitleAndLink)
{
    ChannelNode *item = tree.appendNode(nullptr, ChannelItems::caption(fields.title), 2);
    for (const ItemElement &element : kItemElements) {
        const QByteArray &value = fields.*element.field;
        const bool always =
            keepEmptyTitleAndLink && (element.field == &ItemFields::title || element.field == &ItemFields::link);
        if (!always && value.isEmpty())
            continue;
        ChannelNode *node = tree.appendNode(item, element.name);
        tree.appendNode(node, value);
    }
    return item;
}

} // namespace

QByteArray ChannelItems::caption(const QByteArray &title)
{
    return "Item - " + title;
}

ChannelNode *ChannelItems::addItem(ChannelTree &tree, const ItemFields &fields)
{
    return appendItem(tree, fields, true);
}

ChannelNode *ChannelItems::replaceItem(ChannelTree &tree, ChannelNode *edited, const ItemFields &fields)
{
    tree.removeNode(edited);
    return appendItem(tree, fields, false);
}

ItemReadout ChannelItems::readItem(const ChannelNode &item)
{
    ItemReadout readout;
    for (int i = 0; i < item.childCount(); ++i) {
        const ChannelNode *child = item.child(i);
        const QByteArray upper = asciiUpper(child->text());
        for (const ItemElement &element : kItemElements) {
            if (upper == asciiUpper(element.name))
                readout.*element.readout = ChannelTree::elementvalue(child);
        }
    }
    return readout;
}

bool ChannelItems::opensItemEditor(const ChannelNode &node)
{
    return node.childCount() >= 3 && ChannelText::upperContains(node.text(), "ITEM");
}

bool ChannelItems::opensImageEditor(const ChannelNode &node)
{
    return node.childCount() >= 3 && ChannelText::upperContains(node.text(), "IMAGE");
}

bool ChannelItems::mayDelete(const ChannelNode &node)
{
    return node.childCount() >= 2;
}

ImageFields ChannelItems::readImage(const ChannelNode &image)
{
    ImageFields fields;
    for (int i = 0; i < image.childCount(); ++i) {
        const ChannelNode *child = image.child(i);
        const QByteArray upper = asciiUpper(child->text());
        for (const ImageElement &element : kImageElements) {
            if (upper == element.upperName)
                fields.*element.field = ChannelTree::elementvalue(child);
        }
    }
    return fields;
}

bool ChannelItems::writeImage(ChannelTree &tree, ChannelNode *image, const ImageFields &fields)
{
    bool changed = false;
    for (const ImageElement &element : kImageElements) {
        const std::optional<QByteArray> &value = fields.*element.field;
        if (!value)
            continue;
        // The image's own child, never a value node that happens to read like a name.
        ChannelNode *target = nullptr;
        for (int i = 0; i < image->childCount() && !target; ++i) {
            if (asciiUpper(image->child(i)->text()) == element.upperName)
                target = image->child(i);
        }
        if (!target)
            continue;
        if (target->childCount() == 0) {
            tree.appendNode(target, *value);
            changed = true;
        } else if (target->firstChild()->text() != *value) {
            tree.setText(target->firstChild(), *value);
            changed = true;
        }
    }
    return changed;
}
