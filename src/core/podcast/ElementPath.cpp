#include "core/podcast/ElementPath.h"

#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelItems.h"
#include "core/channel/ChannelText.h"
#include "core/channel/ChannelTree.h"

namespace {

// The first element child of `parent` (nullptr: the top level) named `name`, ignoring case.
ChannelNode *childNamed(const ChannelTree &tree, ChannelNode *parent, const QByteArray &name)
{
    if (!parent)
        return tree.findelement(name);
    for (ChannelNode *child : ChannelAttributes::elementChildren(*parent)) {
        if (ChannelText::equalsIgnoringCase(child->text(), name))
            return child;
    }
    return nullptr;
}

// The element for `name` below `parent`, made when missing.
ChannelNode *childMade(ChannelTree &tree, ChannelNode *parent, const QByteArray &name)
{
    ChannelNode *existing = childNamed(tree, parent, name);
    return existing ? existing : ChannelAttributes::appendElement(tree, parent, name);
}

// Where a new element `name` goes among the children of `parent` (nullptr: the top level):
// after the last of its name; at the top level else before the first item.
int rowForNew(const ChannelTree &tree, ChannelNode *parent, const QByteArray &name)
{
    const int count = parent ? parent->childCount() : tree.topLevelCount();
    const auto childAt = [&](int row) { return parent ? parent->child(row) : tree.topLevel(row); };
    int firstItem = -1;
    for (int row = count - 1; row >= 0; --row) {
        const ChannelNode *child = childAt(row);
        if (ChannelText::equalsIgnoringCase(child->text(), name))
            return row + 1;
        if (!parent && ChannelItems::isItem(*child))
            firstItem = row;
    }
    return firstItem >= 0 ? firstItem : count;
}

void fill(ChannelTree &tree, ChannelNode *element, const QByteArray &value, const QList<ChannelAttribute> &attributes)
{
    ChannelAttributes::setText(tree, element, value);
    for (const ChannelAttribute &attribute : attributes)
        ChannelAttributes::setAttribute(tree, element, attribute.name, attribute.value);
}

} // namespace

std::optional<QList<QByteArray>> ElementPath::parse(const QByteArray &path)
{
    const QList<QByteArray> steps = path.split('/');
    for (const QByteArray &step : steps) {
        if (!ChannelDataBlock::isQualifiedName(step))
            return std::nullopt;
    }
    return steps;
}

ChannelNode *ElementPath::find(const ChannelTree &tree, ChannelNode *under, const QList<QByteArray> &steps)
{
    ChannelNode *element = under;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        element = childNamed(tree, element, steps.at(i));
        if (!element)
            return nullptr;
    }
    return element;
}

QByteArray ElementPath::set(ChannelTree &tree, ChannelNode *under, const QList<QByteArray> &steps,
                            const QByteArray &value, const QList<ChannelAttribute> &attributes)
{
    ChannelNode *element = find(tree, under, steps);
    const QByteArray before = element ? ChannelAttributes::text(*element).trimmed() : QByteArray();
    if (!element) {
        element = under;
        for (const QByteArray &step : steps)
            element = childMade(tree, element, step);
    }
    fill(tree, element, value, attributes);
    return before;
}

ChannelNode *ElementPath::add(ChannelTree &tree, ChannelNode *under, const QList<QByteArray> &steps,
                              const QByteArray &value, const QList<ChannelAttribute> &attributes)
{
    ChannelNode *parent = under;
    for (qsizetype i = 0; i + 1 < steps.size(); ++i)
        parent = childMade(tree, parent, steps.at(i));
    const QByteArray &name = steps.last();
    ChannelNode *element = nullptr;
    // At the top level and right below an item every node is an element by its place; deeper,
    // the element has to be marked as one, which appendElement does.
    if (!parent || parent == under)
        element = tree.insertNode(parent, rowForNew(tree, parent, name), name);
    else
        element = ChannelAttributes::appendElement(tree, parent, name);
    fill(tree, element, value, attributes);
    return element;
}
