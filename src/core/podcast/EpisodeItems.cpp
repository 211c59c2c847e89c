/*
 * Reads a channel item's episode elements into an EpisodeFields record and brings the item's
 * elements back in line with such a record. Elements are found by name through one lookup, and
 * small write helpers add, change or remove each one, touching the tree only where a value
 * differs. The local media file travels with the record but lives in a document setting, whose
 * name comes from the item's guid or, without one, its enclosure address. That makes order matter:
 * a new item gets its guid first, and the setting is written after the elements.
 */
#include "core/podcast/EpisodeItems.h"

#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelItems.h"
#include "core/channel/ChannelText.h"
#include "core/channel/ChannelTree.h"
#include "core/podcast/PodcastNames.h"
#include "core/podcast/PodcastPersons.h"
#include "core/podcast/Soundbites.h"

#include <QUuid>

namespace {

using ChannelText::equalsIgnoringCase;

// The item's first element child named `name`, ignoring letter case (names typed in the tree
// or opened from old documents vary).
ChannelNode *childNamed(const ChannelNode &item, const QByteArray &name)
{
    // The first match wins, so a later duplicate is never seen. A node with the right name that is
    // not an element is passed over and the search goes on.
    for (int i = 0; i < item.childCount(); ++i) {
        ChannelNode *child = item.child(i);
        if (equalsIgnoringCase(child->text(), name) && ChannelAttributes::isElement(*child))
            return child;
    }
    return nullptr;
}

// Takes null so that a lookup can be passed straight in. A missing element, a missing attribute
// and an empty attribute all read as empty.
QByteArray attributeOf(const ChannelNode *element, const QByteArray &name)
{
    return element ? ChannelAttributes::attribute(*element, name).value_or(QByteArray()) : QByteArray();
}

QByteArray textOf(const ChannelNode *element)
{
    return element ? ChannelAttributes::text(*element).trimmed() : QByteArray();
}

// A text element: set when `value` is not empty, removed otherwise.
void writeText(ChannelTree &tree, ChannelNode *item, const QByteArray &name, const QByteArray &value)
{
    ChannelNode *element = childNamed(*item, name);
    if (value.isEmpty()) {
        if (element)
            tree.removeNode(element);
        return;
    }
    // The stored text is compared untrimmed, although reading trims it: a stored " 12:30 " written
    // back as "12:30" is set once, and after that nothing changes.
    if (!element)
        ChannelAttributes::appendElement(tree, item, name, value);
    else if (ChannelAttributes::text(*element) != value)
        ChannelAttributes::setText(tree, element, value);
}

// An attribute of an element that exists while the attribute has a value.
void writeAttribute(ChannelTree &tree, ChannelNode *element, const QByteArray &name, const QByteArray &value)
{
    // A missing attribute counts as empty here, so the removal below is reached only when the
    // attribute exists with a value.
    if (ChannelAttributes::attribute(*element, name).value_or(QByteArray()) == value)
        return; // unchanged: nothing marks the document modified
    if (value.isEmpty())
        ChannelAttributes::removeAttribute(tree, element, name);
    else
        ChannelAttributes::setAttribute(tree, element, name, value);
}

// podcast:season or podcast:episode: the number as its text, `label` as its attribute
// `labelName`. Made when a label is given; kept in step while it is there; gone with its number
// and label.
void writeNamespaceNumber(ChannelTree &tree, ChannelNode *item, const QByteArray &name, const QByteArray &number,
                          const QByteArray &labelName, const QByteArray &label)
{
    ChannelNode *element = childNamed(*item, name);
    // A number alone does not create this element; an empty label with no element leaves the item
    // as it is.
    if (!element && label.isEmpty())
        return;
    // The element cannot be null here: the test above has already returned for a missing element
    // with an empty label.
    if (number.isEmpty() && label.isEmpty()) {
        tree.removeNode(element);
        return;
    }
    if (!element)
        element = ChannelAttributes::appendElement(tree, item, name, number);
    else if (textOf(element) != number)
        ChannelAttributes::setText(tree, element, number);
    // With number "3" and label "Winter" the element holds the text 3 and the attribute Winter.
    // Clearing only the label later drops the attribute and keeps the element with its 3.
    writeAttribute(tree, element, labelName, label);
}

} // namespace

bool EpisodeItems::isItem(const ChannelNode &node)
{
    return ChannelItems::isItem(node);
}

// Fields whose element or attribute is absent come back empty, which is also what makes write()
// remove them, so a record read here and written back keeps the item's episode data.
EpisodeFields EpisodeItems::read(const ChannelTree &tree, const ChannelNode &item)
{
    EpisodeFields fields;
    const ChannelNode *enclosure = childNamed(item, PodcastNames::kEnclosure);
    fields.enclosureUrl = attributeOf(enclosure, "url");
    fields.enclosureLength = attributeOf(enclosure, "length");
    fields.enclosureType = attributeOf(enclosure, "type");
    fields.duration = textOf(childNamed(item, PodcastNames::kDuration));
    fields.episode = textOf(childNamed(item, PodcastNames::kEpisode));
    fields.season = textOf(childNamed(item, PodcastNames::kSeason));
    fields.seasonName = attributeOf(childNamed(item, "podcast:season"), "name");
    fields.episodeDisplay = attributeOf(childNamed(item, "podcast:episode"), "display");
    fields.episodeType = textOf(childNamed(item, PodcastNames::kEpisodeType));
    fields.explicitFlag = textOf(childNamed(item, PodcastNames::kExplicit));
    fields.image = attributeOf(childNamed(item, PodcastNames::kImage), "href");
    fields.persons = PodcastPersons::read(tree, &item);
    fields.soundbites = Soundbites::read(tree, item);
    const QByteArray setting = mediaFileSettingName(item);
    if (!setting.isEmpty())
        fields.mediaFile = ChannelAttributes::documentSetting(tree, setting).value_or(QByteArray());
    return fields;
}

// The guid is preferred because it stays the same when the media address changes. Both sources are
// read trimmed or as stored, and an empty result tells callers that there is no setting to look up
// or write.
QByteArray EpisodeItems::mediaFileSettingName(const ChannelNode &item)
{
    QByteArray key = textOf(childNamed(item, PodcastNames::kGuid));
    if (key.isEmpty())
        key = attributeOf(childNamed(item, PodcastNames::kEnclosure), "url");
    return key.isEmpty() ? QByteArray() : PodcastNames::kMediaFileSettingPrefix + key;
}

// The record is taken as complete: an empty field removes its element or attribute rather than
// leaving it alone. To change one field, start from read(), change it there and pass the whole
// record back.
void EpisodeItems::write(ChannelTree &tree, ChannelNode *item, const EpisodeFields &fields)
{
    ChannelNode *enclosure = childNamed(*item, PodcastNames::kEnclosure);
    // The enclosure stays while any one of its three values is left; a record with only a length
    // still keeps the element.
    if (fields.enclosureUrl.isEmpty() && fields.enclosureLength.isEmpty() && fields.enclosureType.isEmpty()) {
        if (enclosure)
            tree.removeNode(enclosure);
    } else {
        if (!enclosure)
            enclosure = ChannelAttributes::appendElement(tree, item, PodcastNames::kEnclosure);
        // A new enclosure gets the three in the order feeds write them; attributes of other
        // names stay.
        writeAttribute(tree, enclosure, "url", fields.enclosureUrl);
        writeAttribute(tree, enclosure, "length", fields.enclosureLength);
        writeAttribute(tree, enclosure, "type", fields.enclosureType);
    }
    writeText(tree, item, PodcastNames::kDuration, fields.duration);
    writeText(tree, item, PodcastNames::kEpisode, fields.episode);
    writeText(tree, item, PodcastNames::kSeason, fields.season);
    // The same number goes to both forms of the season, and below to both forms of the episode, so
    // the two cannot drift apart when the number changes.
    writeNamespaceNumber(tree, item, "podcast:season", fields.season, "name", fields.seasonName);
    writeNamespaceNumber(tree, item, "podcast:episode", fields.episode, "display", fields.episodeDisplay);
    writeText(tree, item, PodcastNames::kEpisodeType, fields.episodeType);
    // The element's present text is passed along with the new flag, so it has to be read before
    // writeText replaces it.
    writeText(
        tree, item, PodcastNames::kExplicit,
        EpisodeMedia::explicitInFeedWords(textOf(childNamed(*item, PodcastNames::kExplicit)), fields.explicitFlag));

    ChannelNode *image = childNamed(*item, PodcastNames::kImage);
    if (fields.image.isEmpty()) {
        if (image)
            tree.removeNode(image);
    } else if (!image) {
        // The element is created together with its href and has no text; an existing one has only
        // its href changed.
        ChannelAttributes::appendElement(tree, item, PodcastNames::kImage, {}, {{"href", fields.image}});
    } else {
        writeAttribute(tree, image, "href", fields.image);
    }

    PodcastPersons::write(tree, item, fields.persons);
    Soundbites::write(tree, item, fields.soundbites);

    // Worked out after the enclosure is written, so for an item without a guid the name is built
    // from the new address, the one read() will look under.
    const QByteArray setting = mediaFileSettingName(*item);
    // No value stands for "no setting", so an empty path compares equal to an absent setting and
    // nothing is touched.
    const std::optional<QByteArray> mediaFile =
        fields.mediaFile.isEmpty() ? std::nullopt : std::optional<QByteArray>(fields.mediaFile);
    if (!setting.isEmpty() && ChannelAttributes::documentSetting(tree, setting) != mediaFile)
        ChannelAttributes::setDocumentSetting(tree, setting, mediaFile);
}

// The guid must come before write(): otherwise the media file would be stored under the enclosure
// address, while later reads would look for it under the guid.
ChannelNode *EpisodeItems::addEpisode(ChannelTree &tree, const ItemFields &item, const EpisodeFields &episode)
{
    ChannelNode *added = ChannelItems::addItem(tree, item);
    ensureGuid(tree, added);
    write(tree, added, episode);
    return added;
}

// A guid holding only white space counts as missing.
bool EpisodeItems::hasGuid(const ChannelNode &item)
{
    const ChannelNode *guid = childNamed(item, PodcastNames::kGuid);
    return guid && !ChannelAttributes::text(*guid).trimmed().isEmpty();
}

bool EpisodeItems::ensureGuid(ChannelTree &tree, ChannelNode *item)
{
    if (hasGuid(*item))
        return false;
    // The empty element has to go first. childNamed() returns the first match, so it would hide
    // the new guid appended behind it, and the item would still count as having none.
    if (ChannelNode *empty = childNamed(*item, PodcastNames::kGuid))
        tree.removeNode(empty);
    ChannelAttributes::appendElement(tree, item, PodcastNames::kGuid, newGuid(), {{"isPermaLink", "false"}});
    return true;
}

int EpisodeItems::itemsWithoutGuid(const ChannelTree &tree)
{
    int count = 0;
    for (int row = 0; row < tree.topLevelCount(); ++row) {
        const ChannelNode *node = tree.topLevel(row);
        if (isItem(*node) && !hasGuid(*node))
            ++count;
    }
    return count;
}

// Running it again gives 0, since items that have a guid are skipped. Only the children of items
// change, so the top-level rows stay valid during the loop.
int EpisodeItems::giveEveryItemAGuid(ChannelTree &tree)
{
    int given = 0;
    for (int row = 0; row < tree.topLevelCount(); ++row) {
        ChannelNode *node = tree.topLevel(row);
        if (isItem(*node) && ensureGuid(tree, node))
            ++given;
    }
    return given;
}

// The text is 36 characters of hexadecimal digits and hyphens, so the conversion to Latin-1 loses
// nothing.
QByteArray EpisodeItems::newGuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1();
}
