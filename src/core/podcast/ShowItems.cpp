/*
 * Translates between the channel's element tree and the flat ShowFields struct, in both
 * directions. read looks up each element and leaves a text empty where it finds none. write goes
 * through the same fields and creates, alters or removes elements through a few helpers, which
 * compare before they set so that equal values cause no change. Values that belong to the document
 * and not to the feed go through setting and setSetting. The podcast namespace elements are handed
 * on to ShowNamespace.
 */
#include "core/podcast/ShowItems.h"

#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelText.h"
#include "core/channel/ChannelTree.h"
#include "core/podcast/EpisodeFields.h"
#include "core/podcast/PodcastNames.h"

namespace {

using ChannelText::equalsIgnoringCase;

// Looks at direct children only and returns the first match, or nullptr. The name is compared
// without regard to case, and a child that has the name but is not an element is passed over.
ChannelNode *childNamed(const ChannelNode &parent, const QByteArray &name)
{
    for (int i = 0; i < parent.childCount(); ++i) {
        ChannelNode *child = parent.child(i);
        if (equalsIgnoringCase(child->text(), name) && ChannelAttributes::isElement(*child))
            return child;
    }
    return nullptr;
}

// The feed's own address: the first atom:link whose rel is "self".
ChannelNode *selfLinkOf(const ChannelTree &tree)
{
    for (int row = 0; row < tree.topLevelCount(); ++row) {
        ChannelNode *node = tree.topLevel(row);
        if (equalsIgnoringCase(node->text(), PodcastNames::kAtomLink)
            && ChannelAttributes::attribute(*node, "rel").value_or(QByteArray()) == "self")
            return node;
    }
    return nullptr;
}

// Accepts nullptr, so a lookup that found nothing can be passed straight in and yields an empty
// text. The result is trimmed, unlike that of attributeOf.
QByteArray textOf(const ChannelNode *element)
{
    return element ? ChannelAttributes::text(*element).trimmed() : QByteArray();
}

// A missing element and a missing attribute both give an empty text, so callers cannot tell either
// from an attribute that is present but empty.
QByteArray attributeOf(const ChannelNode *element, const QByteArray &name)
{
    return element ? ChannelAttributes::attribute(*element, name).value_or(QByteArray()) : QByteArray();
}

// A missing attribute differs from every value, even an empty one, so calling this with an empty
// value would create an empty attribute. Callers that want it gone have to remove it themselves.
// The element must not be null.
void setAttributeIfChanged(ChannelTree &tree, ChannelNode *element, const QByteArray &name, const QByteArray &value)
{
    if (ChannelAttributes::attribute(*element, name) != value)
        ChannelAttributes::setAttribute(tree, element, name, value);
}

// A text element below `parent` (nullptr: the top level): set when not empty, removed otherwise.
ChannelNode *writeText(ChannelTree &tree, ChannelNode *parent, const QByteArray &name, const QByteArray &value)
{
    // The returned pointer is the element as it stands after the call: found, newly appended, or
    // nullptr once the value is empty. Callers must go on with this result, because a pointer they
    // held before may belong to a removed node.
    ChannelNode *element = parent ? childNamed(*parent, name) : tree.findelement(name);
    if (value.isEmpty()) {
        if (element)
            tree.removeNode(element);
        return nullptr;
    }
    if (!element)
        return ChannelAttributes::appendElement(tree, parent, name, value);
    if (ChannelAttributes::text(*element) != value)
        ChannelAttributes::setText(tree, element, value);
    return element;
}

// An element that carries its value in an attribute: set when not empty, removed otherwise.
ChannelNode *writeAttributeElement(ChannelTree &tree, ChannelNode *parent, ChannelNode *element, const QByteArray &name,
                                   const QByteArray &attribute, const QByteArray &value)
{
    if (value.isEmpty()) {
        if (element)
            tree.removeNode(element);
        return nullptr;
    }
    // A new element gets no text and this single attribute. An existing one keeps its text, its
    // children and its other attributes, as only the named attribute is touched.
    if (!element)
        return ChannelAttributes::appendElement(tree, parent, name, {}, {{attribute, value}});
    setAttributeIfChanged(tree, element, attribute, value);
    return element;
}

} // namespace

ShowFields ShowItems::read(const ChannelTree &tree)
{
    ShowFields fields;
    fields.author = textOf(tree.findelement(PodcastNames::kAuthor));
    // The name and e-mail are looked up inside the owner element, so elements of the same names
    // elsewhere in the channel are not mistaken for them.
    if (const ChannelNode *owner = tree.findelement(PodcastNames::kOwner)) {
        fields.ownerName = textOf(childNamed(*owner, PodcastNames::kOwnerName));
        fields.ownerEmail = textOf(childNamed(*owner, PodcastNames::kOwnerEmail));
    }
    fields.image = attributeOf(tree.findelement(PodcastNames::kImage), "href");
    if (const ChannelNode *category = tree.findelement(PodcastNames::kCategory)) {
        fields.category = attributeOf(category, "text");
        // The subcategory is a category element nested in the first one and has the same name,
        // which is why it is searched among that element's children and not at the top level.
        fields.subcategory = attributeOf(childNamed(*category, PodcastNames::kCategory), "text");
    }
    fields.explicitFlag = textOf(tree.findelement(PodcastNames::kExplicit));
    fields.type = textOf(tree.findelement(PodcastNames::kType));
    fields.podcastGuid = textOf(tree.findelement(PodcastNames::kPodcastGuid));
    fields.locked = equalsIgnoringCase(textOf(tree.findelement(PodcastNames::kLocked)), "yes");
    fields.selfLink = attributeOf(selfLinkOf(tree), "href");
    fields.language = ChannelTree::elementvalue(tree.findelement(PodcastNames::kLanguage)).trimmed();
    fields.mediaAddress = mediaAddress(tree);
    fields.mediaFolder = setting(tree, PodcastNames::kMediaFolderSetting);
    fields.feedFolder = setting(tree, PodcastNames::kFeedFolderSetting);
    fields.artworkFile = setting(tree, PodcastNames::kArtworkFileSetting);
    fields.podcastNamespace = ShowNamespace::read(tree);
    return fields;
}

void ShowItems::write(ChannelTree &tree, const ShowFields &fields)
{
    writeText(tree, nullptr, PodcastNames::kAuthor, fields.author);

    ChannelNode *owner = tree.findelement(PodcastNames::kOwner);
    // The owner element goes as a whole only when both texts are empty. With one of them left, the
    // element stays and writeText removes just the child whose text is empty.
    if (fields.ownerName.isEmpty() && fields.ownerEmail.isEmpty()) {
        if (owner)
            tree.removeNode(owner);
    } else {
        if (!owner)
            owner = ChannelAttributes::appendElement(tree, nullptr, PodcastNames::kOwner);
        writeText(tree, owner, PodcastNames::kOwnerName, fields.ownerName);
        writeText(tree, owner, PodcastNames::kOwnerEmail, fields.ownerEmail);
    }

    writeAttributeElement(tree, nullptr, tree.findelement(PodcastNames::kImage), PodcastNames::kImage, "href",
                          fields.image);

    ChannelNode *category = writeAttributeElement(tree, nullptr, tree.findelement(PodcastNames::kCategory),
                                                  PodcastNames::kCategory, "text", fields.category);
    // An empty category has removed the outer element together with its nested one, so there is
    // nothing left to hold a subcategory and fields.subcategory is not written.
    if (category) {
        writeAttributeElement(tree, category, childNamed(*category, PodcastNames::kCategory), PodcastNames::kCategory,
                              "text", fields.subcategory);
    }

    // The feed's present text is passed along with the wanted flag, so that the value to write can
    // be chosen with regard to the wording the feed already uses.
    writeText(
        tree, nullptr, PodcastNames::kExplicit,
        EpisodeMedia::explicitInFeedWords(textOf(tree.findelement(PodcastNames::kExplicit)), fields.explicitFlag));
    writeText(tree, nullptr, PodcastNames::kType, fields.type);
    writeText(tree, nullptr, PodcastNames::kPodcastGuid, fields.podcastGuid);

    // Unticked, a show the feed locked is unlocked (the element goes); any other value the feed
    // gave ("no") stays as it is, attributes and all.
    ChannelNode *locked = tree.findelement(PodcastNames::kLocked);
    // Remembered before anything is written, because both branches below depend on what the feed
    // said. A feed that says "Yes" gets its own "Yes" back and not "yes", so its spelling
    // survives.
    const bool lockedInFeed = locked && equalsIgnoringCase(textOf(locked), "yes");
    if (fields.locked)
        locked = writeText(tree, nullptr, PodcastNames::kLocked, lockedInFeed ? textOf(locked) : QByteArray("yes"));
    else if (lockedInFeed)
        locked = writeText(tree, nullptr, PodcastNames::kLocked, {});
    // The owner attribute follows the owner's e-mail only while the show is to be locked. An
    // element kept with "no" also reaches this point and must be left alone, hence the test of
    // fields.locked.
    if (locked && fields.locked) {
        if (fields.ownerEmail.isEmpty())
            ChannelAttributes::removeAttribute(tree, locked, "owner");
        else
            setAttributeIfChanged(tree, locked, "owner", fields.ownerEmail);
    }

    // A new self link says what it is; the feed's own keeps its attributes as they were.
    ChannelNode *const feedSelf = selfLinkOf(tree);
    ChannelNode *self =
        writeAttributeElement(tree, nullptr, feedSelf, PodcastNames::kAtomLink, "href", fields.selfLink);
    if (self && !feedSelf) {
        // Without rel="self", selfLinkOf would not find this link on the next read, and the next
        // write would append another one.
        setAttributeIfChanged(tree, self, "rel", "self");
        setAttributeIfChanged(tree, self, "type", "application/rss+xml");
    }

    if (!fields.language.isEmpty()
        && ChannelTree::elementvalue(tree.findelement(PodcastNames::kLanguage)) != fields.language)
        tree.setelementvalue(PodcastNames::kLanguage, fields.language);
    setMediaAddress(tree, fields.mediaAddress);
    setSetting(tree, PodcastNames::kMediaFolderSetting, fields.mediaFolder);
    setSetting(tree, PodcastNames::kFeedFolderSetting, fields.feedFolder);
    setSetting(tree, PodcastNames::kArtworkFileSetting, fields.artworkFile);
    ShowNamespace::write(tree, fields.podcastNamespace);
}

QByteArray ShowItems::mediaAddress(const ChannelTree &tree)
{
    return ChannelAttributes::documentSetting(tree, PodcastNames::kMediaAddressSetting).value_or(QByteArray());
}

void ShowItems::setMediaAddress(ChannelTree &tree, const QByteArray &address)
{
    setSetting(tree, PodcastNames::kMediaAddressSetting, address);
}

QByteArray ShowItems::setting(const ChannelTree &tree, const char *name)
{
    return ChannelAttributes::documentSetting(tree, name).value_or(QByteArray());
}

void ShowItems::setSetting(ChannelTree &tree, const char *name, const QByteArray &value)
{
    const QByteArray trimmed = value.trimmed();
    // An unset setting is std::nullopt and not an empty text, so a value of blanks compares equal
    // to a setting that does not exist and nothing is changed. " media " is stored as "media".
    const std::optional<QByteArray> wanted = trimmed.isEmpty() ? std::nullopt : std::optional<QByteArray>(trimmed);
    if (ChannelAttributes::documentSetting(tree, name) != wanted)
        ChannelAttributes::setDocumentSetting(tree, name, wanted);
}
