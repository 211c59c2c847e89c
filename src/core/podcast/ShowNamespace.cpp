#include "core/podcast/ShowNamespace.h"

#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelText.h"
#include "core/channel/ChannelTree.h"
#include "core/podcast/ElementPath.h"

namespace {

struct Wanted
{
    QByteArray text;
    QList<ChannelAttribute> attributes; // an empty value removes the attribute
    bool isEmpty() const
    {
        if (!text.isEmpty())
            return false;
        for (const ChannelAttribute &attribute : attributes) {
            if (!attribute.value.isEmpty())
                return false;
        }
        return true;
    }
};

// The channel's own elements named `name` (ignoring case), in order.
QList<ChannelNode *> channelElements(const ChannelTree &tree, const QByteArray &name)
{
    QList<ChannelNode *> found;
    for (int row = 0; row < tree.topLevelCount(); ++row) {
        ChannelNode *node = tree.topLevel(row);
        if (ChannelText::equalsIgnoringCase(node->text(), name))
            found.append(node);
    }
    return found;
}

QByteArray attributeOf(const ChannelNode *element, const QByteArray &name)
{
    return element ? ChannelAttributes::attribute(*element, name).value_or(QByteArray()) : QByteArray();
}

QByteArray textOf(const ChannelNode *element)
{
    return element ? ChannelAttributes::text(*element).trimmed() : QByteArray();
}

void update(ChannelTree &tree, ChannelNode *element, const Wanted &wanted)
{
    if (textOf(element) != wanted.text.trimmed())
        ChannelAttributes::setText(tree, element, wanted.text.trimmed());
    for (const ChannelAttribute &attribute : wanted.attributes) {
        const QByteArray value = attribute.value.trimmed();
        if (attributeOf(element, attribute.name) == value)
            continue;
        if (value.isEmpty())
            ChannelAttributes::removeAttribute(tree, element, attribute.name);
        else
            ChannelAttributes::setAttribute(tree, element, attribute.name, value);
    }
}

// The elements named `name` become `wanted`, one for one: the first ones are changed in place,
// the rest removed or added (before the items).
void writeList(ChannelTree &tree, const QByteArray &name, QList<Wanted> wanted)
{
    wanted.removeIf([](const Wanted &each) { return each.isEmpty(); });
    const QList<ChannelNode *> existing = channelElements(tree, name);
    for (qsizetype i = 0; i < existing.size(); ++i) {
        if (i < wanted.size())
            update(tree, existing.at(i), wanted.at(i));
        else
            tree.removeNode(existing.at(i));
    }
    for (qsizetype i = existing.size(); i < wanted.size(); ++i) {
        QList<ChannelAttribute> attributes;
        for (const ChannelAttribute &attribute : wanted.at(i).attributes) {
            if (!attribute.value.trimmed().isEmpty())
                attributes.append({attribute.name, attribute.value.trimmed()});
        }
        ElementPath::add(tree, nullptr, {name}, wanted.at(i).text.trimmed(), attributes);
    }
}

void writeOne(ChannelTree &tree, const QByteArray &name, const Wanted &wanted)
{
    writeList(tree, name, {wanted});
}

} // namespace

ShowNamespace ShowNamespace::read(const ChannelTree &tree)
{
    ShowNamespace fields;
    for (const ChannelNode *element : channelElements(tree, "podcast:funding"))
        fields.funding.append({attributeOf(element, "url"), textOf(element)});
    for (const ChannelNode *element : channelElements(tree, "podcast:person"))
        fields.persons.append({textOf(element), attributeOf(element, "role"), attributeOf(element, "group"),
                               attributeOf(element, "img"), attributeOf(element, "href")});
    const ChannelNode *location = channelElements(tree, "podcast:location").value(0);
    fields.locationName = textOf(location);
    fields.locationGeo = attributeOf(location, "geo");
    fields.locationOsm = attributeOf(location, "osm");
    const ChannelNode *license = channelElements(tree, "podcast:license").value(0);
    fields.license = textOf(license);
    fields.licenseUrl = attributeOf(license, "url");
    const ChannelNode *trailer = channelElements(tree, "podcast:trailer").value(0);
    fields.trailerTitle = textOf(trailer);
    fields.trailerUrl = attributeOf(trailer, "url");
    fields.trailerPubdate = attributeOf(trailer, "pubdate");
    fields.medium = textOf(channelElements(tree, "podcast:medium").value(0));
    return fields;
}

void ShowNamespace::write(ChannelTree &tree, const ShowNamespace &fields)
{
    QList<Wanted> funding;
    for (const Funding &each : fields.funding)
        funding.append({each.text, {{"url", each.url}}});
    writeList(tree, "podcast:funding", funding);
    QList<Wanted> persons;
    for (const Person &each : fields.persons)
        persons.append(
            {each.name, {{"role", each.role}, {"group", each.group}, {"img", each.img}, {"href", each.href}}});
    writeList(tree, "podcast:person", persons);
    writeOne(tree, "podcast:location",
             {fields.locationName, {{"geo", fields.locationGeo}, {"osm", fields.locationOsm}}});
    writeOne(tree, "podcast:license", {fields.license, {{"url", fields.licenseUrl}}});
    writeOne(tree, "podcast:trailer",
             {fields.trailerTitle, {{"pubdate", fields.trailerPubdate}, {"url", fields.trailerUrl}}});
    writeOne(tree, "podcast:medium", {fields.medium, {}});
}
