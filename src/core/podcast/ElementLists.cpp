/*
 * Makes a run of same-named elements match a wanted list by position, not by content. write()
 * drops the empty entries, updates the elements that exist, removes the surplus and adds what is
 * lacking. Going from A, B, C to B, C therefore rewrites the first two elements and removes the
 * third, and attributes outside the list stay with their position. The reading functions also
 * supply the comparisons that keep unchanged elements untouched.
 */
#include "core/podcast/ElementLists.h"

#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelText.h"
#include "core/channel/ChannelTree.h"
#include "core/podcast/ElementPath.h"

namespace {

void update(ChannelTree &tree, ChannelNode *element, const ElementLists::Wanted &wanted)
{
    if (ElementLists::textOf(element) != wanted.text.trimmed())
        ChannelAttributes::setText(tree, element, wanted.text.trimmed());
    for (const ChannelAttribute &attribute : wanted.attributes) {
        const QByteArray value = attribute.value.trimmed();
        // attributeOf() gives an empty value for a missing attribute, so wanting none where there
        // is none changes nothing.
        if (ElementLists::attributeOf(element, attribute.name) == value)
            continue;
        if (value.isEmpty())
            ChannelAttributes::removeAttribute(tree, element, attribute.name);
        else
            ChannelAttributes::setAttribute(tree, element, attribute.name, value);
    }
}

} // namespace

bool ElementLists::Wanted::isEmpty() const
{
    if (!text.trimmed().isEmpty())
        return false;
    for (const ChannelAttribute &attribute : attributes) {
        if (!attribute.value.trimmed().isEmpty())
            return false;
    }
    return true;
}

QList<ChannelNode *> ElementLists::named(const ChannelTree &tree, const ChannelNode *under, const QByteArray &name)
{
    QList<ChannelNode *> found;
    if (under) {
        for (ChannelNode *child : ChannelAttributes::elementChildren(*under)) {
            if (ChannelText::equalsIgnoringCase(child->text(), name))
                found.append(child);
        }
        return found;
    }
    for (int row = 0; row < tree.topLevelCount(); ++row) {
        ChannelNode *node = tree.topLevel(row);
        if (ChannelText::equalsIgnoringCase(node->text(), name))
            found.append(node);
    }
    return found;
}

QByteArray ElementLists::attributeOf(const ChannelNode *element, const QByteArray &name)
{
    return element ? ChannelAttributes::attribute(*element, name).value_or(QByteArray()) : QByteArray();
}

QByteArray ElementLists::textOf(const ChannelNode *element)
{
    return element ? ChannelAttributes::text(*element).trimmed() : QByteArray();
}

void ElementLists::write(ChannelTree &tree, ChannelNode *under, const QByteArray &name, QList<Wanted> wanted)
{
    // Must come before the pairing: with A, an empty entry and C wanted over two elements, the
    // second becomes C instead of being blanked.
    wanted.removeIf([](const Wanted &each) { return each.isEmpty(); });
    const QList<ChannelNode *> existing = named(tree, under, name);
    for (qsizetype i = 0; i < existing.size(); ++i) {
        if (i < wanted.size())
            update(tree, existing.at(i), wanted.at(i));
        else
            tree.removeNode(existing.at(i));
    }
    // ElementPath::add() puts a new top-level element after the last of its name, so adding in
    // list order keeps that order.
    for (qsizetype i = existing.size(); i < wanted.size(); ++i) {
        QList<ChannelAttribute> attributes;
        for (const ChannelAttribute &attribute : wanted.at(i).attributes) {
            // add() sets every attribute it is given, so empty ones are filtered out here.
            if (!attribute.value.trimmed().isEmpty())
                attributes.append({attribute.name, attribute.value.trimmed()});
        }
        ElementPath::add(tree, under, {name}, wanted.at(i).text.trimmed(), attributes);
    }
}
