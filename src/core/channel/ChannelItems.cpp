/*
 * Builds, rebuilds and reads the feed items and the image element of a channel tree, where an
 * element is a node carrying its name and the value is a child node below it. Two tables tie
 * element names to struct fields, and the functions loop over them instead of naming fields one by
 * one. The values readItem hands out are the ones replaceItem later compares against, so both must
 * pick the same child and use the same boxText; otherwise an untouched box would count as edited.
 */
#include "core/channel/ChannelItems.h"

#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelDataBlock.h"
#include "core/channel/ChannelText.h"
#include "core/channel/ChannelTree.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

using ChannelText::asciiUpper;

// One row links an element name to its field in both structs. The row's index also serves as the
// box number in replaceItem, so the table order decides where missing elements are added.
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
    // Compared directly with upper-cased node text, so it must be written in upper case here.
    const char *upperName;
    std::optional<QByteArray> ImageFields::*field;
};

constexpr ImageElement kImageElements[] = {
    {"TITLE", &ImageFields::title},   {"LINK", &ImageFields::link},
    {"URL", &ImageFields::url},       {"DESCRIPTION", &ImageFields::description},
    {"HEIGHT", &ImageFields::height}, {"WIDTH", &ImageFields::width},
};

// With the flag set, an item titled "News" and otherwise empty becomes "Item - News" with Title
// holding "News" and Link holding an empty value node; the other elements are left out.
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

// Gives the table index for a name, letter case aside: "pubdate" gives 2, an unknown name -1.
int boxOf(const QByteArray &name)
{
    const QByteArray upper = asciiUpper(name);
    for (int i = 0; i < int(std::size(kItemElements)); ++i) {
        if (upper == asciiUpper(kItemElements[i].name))
            return i;
    }
    return -1;
}

// Copies `source` with its subtree (texts, numbers, data blocks) as the last child of `parent`.
ChannelNode *copySubtree(ChannelTree &tree, const ChannelNode &source, ChannelNode *parent)
{
    // An explicit stack instead of recursion, so a deeply nested subtree cannot exhaust the call
    // stack.
    std::vector<std::pair<const ChannelNode *, ChannelNode *>> pending;
    ChannelNode *top = nullptr;
    pending.push_back({&source, parent});
    while (!pending.empty()) {
        const auto [from, into] = pending.back();
        pending.pop_back();
        ChannelNode *copy = tree.appendNode(into, from->text(), from->imageIndex());
        tree.setStateIndex(copy, from->stateIndex());
        tree.setSelectedIndex(copy, from->selectedIndex());
        if (from->dataBlock())
            tree.setData(copy, *from->dataBlock());
        // The first node popped is `source` itself, so its copy is the one to return.
        if (!top)
            top = copy;
        // Pushed last to first so that they are popped first to last; appendNode then keeps the
        // siblings in their order.
        for (int i = from->childCount() - 1; i >= 0; --i)
            pending.push_back({from->child(i), copy});
    }
    return top;
}

// A box with text whose element the edited item did not have.
void appendMissing(ChannelTree &tree, ChannelNode *item, const ItemFields &fields, int box,
                   const ChannelNode *const *shown)
{
    const QByteArray &value = fields.*kItemElements[box].field;
    if (shown[box] || value.isEmpty())
        return;
    ChannelNode *node = tree.appendNode(item, kItemElements[box].name);
    tree.appendNode(node, value);
}

} // namespace

QByteArray ChannelItems::caption(const QByteArray &title)
{
    // The prefix is what marks the node as an item: isItem looks for "ITEM" in the upper-cased
    // text, and loading picks the item icon by "ITEM -".
    return "Item - " + title;
}

ChannelNode *ChannelItems::addItem(ChannelTree &tree, const ItemFields &fields)
{
    return appendItem(tree, fields, true);
}

// Merges the boxes into a new item built beside the old one. Each old child is copied, changed or
// dropped in turn, and elements that only the boxes have are slipped in between. `edited` must be
// a top-level node, because its row is used as a top-level row; it is gone afterwards, and the
// returned node stands in its place.
ChannelNode *ChannelItems::replaceItem(ChannelTree &tree, ChannelNode *edited, const ItemFields &fields)
{
    // The element each box showed: the last child of that name (see readItem).
    constexpr int kBoxes = int(std::size(kItemElements));
    // With two Category children the second overwrites the first here, so only the second is
    // matched with its box and the first is copied untouched.
    const ChannelNode *shown[kBoxes] = {};
    for (int i = 0; i < edited->childCount(); ++i) {
        const int box = boxOf(edited->child(i)->text());
        if (box >= 0)
            shown[box] = edited->child(i);
    }

    // The new item takes the edited one's place: editing an item never reorders the feed.
    ChannelNode *item = tree.insertNode(nullptr, edited->row(), ChannelItems::caption(fields.title), 2);
    // `edited` now sits one row below the new item and is still the source for everything copied
    // from here on.
    if (edited->dataBlock())
        tree.setData(item, *edited->dataBlock());
    // The highest box number passed so far; boxes up to it have already had their chance to be
    // added.
    int lastBox = -1;
    for (int i = 0; i < edited->childCount(); ++i) {
        const ChannelNode *child = edited->child(i);
        const int box = boxOf(child->text());
        if (box < 0 || shown[box] != child) {
            copySubtree(tree, *child, item); // what the page does not show stays as it was
            continue;
        }
        // Boxes whose element the item lacks come before this one, in the page's order.
        for (int missing = lastBox + 1; missing < box; ++missing)
            appendMissing(tree, item, fields, missing, shown);
        // The maximum matters when children are out of order. After Description (3) comes Title
        // (0): falling back to 0 would make the next element add a missing Link a second time, as
        // `shown` does not record added elements.
        lastBox = std::max(lastBox, box);
        const QByteArray &value = fields.*kItemElements[box].field;
        // A box left as readItem filled it keeps its element whole (attributes, text after
        // markup, an element of attributes alone).
        if (value == ChannelAttributes::boxText(*child)) {
            copySubtree(tree, *child, item);
            continue;
        }
        if (value.isEmpty())
            continue; // an emptied box drops its element
        // Changing a copy rather than building a fresh element keeps the parts the box does not
        // show.
        ChannelNode *copy = copySubtree(tree, *child, item);
        if (!ChannelAttributes::elementChildren(*copy).isEmpty()) {
            ChannelAttributes::setBoxText(tree, copy, value); // the box showed the markup: it is all replaced
        } else if (ChannelAttributes::text(*copy) != value) {
            // A changed value is the editor's text from now on, not the feed's.
            for (int j = copy->childCount() - 1; j >= 0; --j) {
                // Running from the last row down keeps the rows still to be visited valid when a
                // node is removed.
                if (!ChannelAttributes::isElement(*copy->child(j)))
                    tree.removeNode(copy->child(j));
            }
            // The new value goes in front of the children that were kept.
            tree.insertNode(copy, 0, value);
        }
    }
    // Filled boxes after the last one reached. If the old item had no known element, lastBox is
    // still -1 and every filled box is added here.
    for (int missing = lastBox + 1; missing < kBoxes; ++missing)
        appendMissing(tree, item, fields, missing, shown);
    // Last, since the loops above read from `edited` and `shown` points at its children.
    tree.removeNode(edited);
    return item;
}

// With several children of one name the last one wins; a field without an element stays unset,
// which differs from an element whose text is empty.
ItemReadout ChannelItems::readItem(const ChannelNode &item)
{
    ItemReadout readout;
    for (int i = 0; i < item.childCount(); ++i) {
        const ChannelNode *child = item.child(i);
        const QByteArray upper = asciiUpper(child->text());
        for (const ItemElement &element : kItemElements) {
            if (upper == asciiUpper(element.name))
                readout.*element.readout = ChannelAttributes::boxText(*child);
        }
    }
    return readout;
}

// A colon alone does not rule a node out: the text must also pass as a qualified name, so a
// caption may have a colon in its title.
bool ChannelItems::isItem(const ChannelNode &node)
{
    const QByteArray &text = node.text();
    return ChannelText::upperContains(text, "ITEM") && !(text.contains(':') && ChannelDataBlock::isQualifiedName(text));
}

// Looser than isItem about the name, since qualified names are not excluded, but at least three
// children are required.
bool ChannelItems::opensItemEditor(const ChannelNode &node)
{
    return node.childCount() >= 3 && ChannelText::upperContains(node.text(), "ITEM");
}

bool ChannelItems::opensImageEditor(const ChannelNode &node)
{
    return node.childCount() >= 3 && ChannelText::upperContains(node.text(), "IMAGE");
}

// A value node without children, or an element holding just its value, is refused; an item with
// Title and Link has two children and passes.
bool ChannelItems::mayDelete(const ChannelNode &node)
{
    return node.childCount() >= 2;
}

// Fields without an element stay unset, and writeImage skips unset fields, so a readout written
// back adds no elements.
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

// Updates existing elements only and returns true only if the tree was really altered.
bool ChannelItems::writeImage(ChannelTree &tree, ChannelNode *image, const ImageFields &fields)
{
    bool changed = false;
    for (const ImageElement &element : kImageElements) {
        // Unset means leave the element alone; a set but empty value is written like any other.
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
        // An element without a value node gets one; otherwise its first child is taken as the
        // value and rewritten only if it differs.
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
