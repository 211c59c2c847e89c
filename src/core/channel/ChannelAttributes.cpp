/*
 * Keeps attributes, namespace declarations and document settings in the encoded data block that a
 * channel node may carry, and decides which nodes are elements and which are text. A change
 * decodes the node's block, alters one part and stores the whole again through storeBlock(), so
 * the other parts survive. Namespaces and settings belong to the whole document: reading scans the
 * top-level nodes and takes the first of each name, while writing gathers them on the one node
 * that namespaceHolder() picks. The feed root's attributes and instructions are in turn document
 * settings with reserved name prefixes.
 */
#include "core/channel/ChannelAttributes.h"

#include "core/channel/ChannelText.h"
#include "core/channel/ChannelTree.h"
#include "core/common/XmlEscape.h"

#include <algorithm>

namespace {

// ITEM may stand anywhere in the text, whereas image has to be the whole of it.
bool isItemOrImage(const ChannelNode &node)
{
    return ChannelText::upperContains(node.text(), "ITEM") || ChannelText::equalsIgnoringCase(node.text(), "image");
}

// Where a node's position alone says it is an element.
bool elementByPosition(const ChannelNode &node)
{
    // True for a top-level node and for a direct child of a top-level item or image. A title in a
    // top-level item qualifies; a node below that title does not, and needs children or the stored
    // flag to count as an element.
    const ChannelNode *parent = node.parent();
    return !parent || (!parent->parent() && isItemOrImage(*parent));
}

// When nothing is left to encode, the node loses its block altogether instead of keeping an empty
// one.
void storeBlock(ChannelTree &tree, ChannelNode *node, const ChannelDataBlock &block)
{
    const QByteArray bytes = block.encode();
    if (bytes.isEmpty())
        tree.setData(node, std::nullopt);
    else
        tree.setData(node, bytes);
}

// XML allows an attribute name once per element, so each name is compared with those before it.
// The comparison is by bytes: "a" and "A" are two names. An empty list is valid.
bool validAttributes(const QList<ChannelAttribute> &attributes)
{
    for (qsizetype i = 0; i < attributes.size(); ++i) {
        if (!ChannelDataBlock::isQualifiedName(attributes[i].name))
            return false;
        for (qsizetype j = 0; j < i; ++j) {
            if (attributes[j].name == attributes[i].name)
                return false;
        }
    }
    return true;
}

// The first top-level node that is not an item: of item, title, item it is the title. Writers put
// document-wide data here, and readers scan all top-level nodes, so data is still found after
// another node has become the holder.
ChannelNode *namespaceHolder(const ChannelTree &tree)
{
    for (int row = 0; row < tree.topLevelCount(); ++row) {
        ChannelNode *node = tree.topLevel(row);
        if (!ChannelText::upperContains(node->text(), "ITEM"))
            return node;
    }
    // A channel of items only: the first item keeps them.
    return tree.firstTopLevel();
}

struct WellKnown
{
    const char *prefix;
    const char *uri;
};

// XML compares namespace names character by character, so a final slash or "#" and the choice of
// http or https are part of the name.
constexpr WellKnown kWellKnown[] = {
    {"admin", "http://webns.net/mvcb/"},
    {"atom", "http://www.w3.org/2005/Atom"},
    {"cc", "http://web.resource.org/cc/"},
    {"content", "http://purl.org/rss/1.0/modules/content/"},
    {"creativeCommons", "http://backend.userland.com/creativeCommonsRssModule"},
    {"dc", "http://purl.org/dc/elements/1.1/"},
    {"dcterms", "http://purl.org/dc/terms/"},
    {"feedburner", "http://rssnamespace.org/feedburner/ext/1.0"},
    {"fireside", "http://fireside.fm/modules/rss/fireside"},
    {"geo", "http://www.w3.org/2003/01/geo/wgs84_pos#"},
    {"georss", "http://www.georss.org/georss"},
    {"googleplay", "http://www.google.com/schemas/play-podcasts/1.0"},
    {"itunes", "http://www.itunes.com/dtds/podcast-1.0.dtd"},
    {"media", "http://search.yahoo.com/mrss/"},
    {"podcast", "https://podcastindex.org/namespace/1.0"},
    {"psc", "http://podlove.org/simple-chapters"},
    {"rawvoice", "http://www.rawvoice.com/rawvoiceRssModule/"},
    {"rdf", "http://www.w3.org/1999/02/22-rdf-syntax-ns#"},
    {"slash", "http://purl.org/rss/1.0/modules/slash/"},
    {"spotify", "http://www.spotify.com/ns/rss"},
    {"sy", "http://purl.org/rss/1.0/modules/syndication/"},
    {"thr", "http://purl.org/syndication/thread/1.0"},
    {"trackback", "http://madskills.com/public/xml/rss/module/trackback/"},
    {"wfw", "http://wellformedweb.org/CommentAPI/"},
    {"xhtml", "http://www.w3.org/1999/xhtml"},
};

} // namespace

// Returns a decoded copy; changes to it reach the node only through storeBlock().
ChannelDataBlock ChannelAttributes::block(const ChannelNode &node)
{
    ChannelDataBlock block;
    if (const QByteArray *bytes = node.dataBlock())
        ChannelDataBlock::decode(*bytes, &block); // a foreign block leaves it empty
    return block;
}

QList<ChannelAttribute> ChannelAttributes::attributes(const ChannelNode &node)
{
    if (!node.dataBlock())
        return {};
    return block(node).attributes;
}

// nullopt means that there is no such attribute; an attribute with an empty value returns an empty
// array.
std::optional<QByteArray> ChannelAttributes::attribute(const ChannelNode &node, const QByteArray &name)
{
    for (const ChannelAttribute &attribute : attributes(node)) {
        if (attribute.name == name)
            return attribute.value;
    }
    return std::nullopt;
}

// Replaces the whole list. A null node, a bad name or a repeated name gives false before anything
// in the tree is touched.
bool ChannelAttributes::setAttributes(ChannelTree &tree, ChannelNode *node, const QList<ChannelAttribute> &attributes)
{
    if (!node || !validAttributes(attributes))
        return false;
    // Starting from the stored block keeps the namespaces and settings that a top-level node may
    // hold. isElement() below still sees the old state, because the new block is stored last.
    ChannelDataBlock changed = block(*node);
    // Once an element, always one: a node that loses its attributes must not turn into text.
    changed.element = !attributes.isEmpty() || (!elementByPosition(*node) && isElement(*node));
    changed.attributes = attributes;
    storeBlock(tree, node, changed);
    return true;
}

// A known name keeps its place in the list and a new one goes to the end. The name itself is
// checked by setAttributes().
bool ChannelAttributes::setAttribute(ChannelTree &tree, ChannelNode *node, const QByteArray &name,
                                     const QByteArray &value)
{
    if (!node)
        return false;
    QList<ChannelAttribute> list = attributes(*node);
    bool found = false;
    for (ChannelAttribute &attribute : list) {
        if (attribute.name == name) {
            attribute.value = value;
            found = true;
        }
    }
    if (!found)
        list.append({name, value});
    return setAttributes(tree, node, list);
}

bool ChannelAttributes::removeAttribute(ChannelTree &tree, ChannelNode *node, const QByteArray &name)
{
    if (!node)
        return false;
    QList<ChannelAttribute> list = attributes(*node);
    const qsizetype removed = list.removeIf([&name](const ChannelAttribute &a) { return a.name == name; });
    // When the name was not there, the result is false and the node is not written.
    return removed > 0 && setAttributes(tree, node, list);
}

// Children, position or the stored flag each suffice. In a top-level item, title is an element by
// position, while its child "Hello", with no children and no block, is text.
bool ChannelAttributes::isElement(const ChannelNode &node)
{
    if (node.childCount() > 0 || elementByPosition(node))
        return true;
    return node.dataBlock() && block(node).element;
}

QList<ChannelNode *> ChannelAttributes::elementChildren(const ChannelNode &element)
{
    QList<ChannelNode *> children;
    for (int i = 0; i < element.childCount(); ++i) {
        if (isElement(*element.child(i)))
            children.append(element.child(i));
    }
    return children;
}

// The isElement() test passes over a text that merely reads like the name, such as the word "link"
// as content. Of several matches the first is returned.
ChannelNode *ChannelAttributes::elementChild(const ChannelNode &element, const QByteArray &name)
{
    for (int i = 0; i < element.childCount(); ++i) {
        ChannelNode *child = element.child(i);
        if (child->text() == name && isElement(*child))
            return child;
    }
    return nullptr;
}

// Joins the element's own texts without a separator and leaves out those inside child elements:
// "a", an element b holding "x", then "c" give "ac".
QByteArray ChannelAttributes::text(const ChannelNode &element)
{
    QByteArray joined;
    for (int i = 0; i < element.childCount(); ++i) {
        if (!isElement(*element.child(i)))
            joined += element.child(i)->text();
    }
    return joined;
}

namespace {

// Texts were trimmed on import; the feed is written with a line break between a text and the
// markup beside it, so the box shows a blank there.
void appendMarkup(const ChannelNode &element, QByteArray &out)
{
    // Writes what is inside the element, not its own tags; the recursion below does the same for
    // each child between that child's tags.
    for (int i = 0; i < element.childCount(); ++i) {
        const ChannelNode &child = *element.child(i);
        // Only two elements side by side go without a blank. The text "Hi" followed by an element
        // b holding "you" becomes "Hi <b>you</b>".
        if (i > 0 && (!ChannelAttributes::isElement(child) || !ChannelAttributes::isElement(*element.child(i - 1))))
            out += ' ';
        if (!ChannelAttributes::isElement(child)) {
            out += XmlEscape::all(child.text());
            continue;
        }
        out += '<' + child.text();
        for (const ChannelAttribute &attribute : ChannelAttributes::attributes(child))
            out += ' ' + attribute.name + "=\"" + XmlEscape::attributeValue(attribute.value) + '"';
        // An element without children is written in the short form, so no closing tag may follow.
        if (child.childCount() == 0) {
            out += "/>";
            continue;
        }
        out += '>';
        appendMarkup(child, out);
        out += "</" + child.text() + '>';
    }
}

} // namespace

// With child elements present the result is markup, with its texts escaped; without them it is the
// plain value from elementvalue(), which is not escaped here.
QByteArray ChannelAttributes::boxText(const ChannelNode &element)
{
    if (elementChildren(element).isEmpty())
        return ChannelTree::elementvalue(&element);
    QByteArray markup;
    appendMarkup(element, markup);
    return markup;
}

// If the element has child elements, all its children give way to a single text node. Markup in
// the given text is not parsed back into elements.
void ChannelAttributes::setBoxText(ChannelTree &tree, ChannelNode *element, const QByteArray &text)
{
    if (elementChildren(*element).isEmpty()) {
        tree.setValue(element, text);
        return;
    }
    while (element->childCount() > 0)
        tree.removeNode(element->child(element->childCount() - 1));
    tree.appendNode(element, text);
}

ChannelNode *ChannelAttributes::appendElement(ChannelTree &tree, ChannelNode *parent, const QByteArray &name,
                                              const QByteArray &text, const QList<ChannelAttribute> &attributes)
{
    // Checked before the node is appended, so a refused list leaves no node behind.
    if (!validAttributes(attributes))
        return nullptr;
    ChannelNode *node = tree.appendNode(parent, name);
    ChannelDataBlock created;
    created.attributes = attributes;
    // Position can be judged only now that the node has its parent. Where it does not settle the
    // matter, the flag is stored even without attributes; otherwise an empty element deeper in the
    // tree would read as text.
    created.element = !attributes.isEmpty() || !elementByPosition(*node);
    storeBlock(tree, node, created);
    if (!text.isEmpty())
        tree.appendNode(node, text);
    return node;
}

// Replaces the element's own text and leaves its child elements alone. For the children text, b,
// text, the last is removed and the first takes the new text.
void ChannelAttributes::setText(ChannelTree &tree, ChannelNode *element, const QByteArray &text)
{
    int firstText = -1;
    for (int i = element->childCount() - 1; i >= 0; --i) {
        if (isElement(*element->child(i)))
            continue;
        // The loop runs down from the end, so firstText finishes as the lowest index of a text
        // node, or -1 if there is none.
        if (firstText < 0 || i < firstText)
            firstText = i;
    }
    // Keep the first text node (its place among the children) and drop the others.
    for (int i = element->childCount() - 1; i > firstText && firstText >= 0; --i) {
        // Going backwards keeps the indexes still to be visited valid after a removal.
        if (!isElement(*element->child(i)))
            tree.removeNode(element->child(i));
    }
    // An empty text removes the node instead of leaving an empty one behind.
    if (firstText >= 0) {
        if (text.isEmpty())
            tree.removeNode(element->child(firstText));
        else
            tree.setText(element->child(firstText), text);
    } else if (!text.isEmpty()) {
        // With no text node to reuse, the text goes in front of the child elements.
        tree.insertNode(element, 0, text);
    }
}

QList<NamespaceDeclaration> ChannelAttributes::namespaces(const ChannelTree &tree)
{
    QList<NamespaceDeclaration> declarations;
    for (int row = 0; row < tree.topLevelCount(); ++row) {
        const ChannelNode *node = tree.topLevel(row);
        if (!node->dataBlock())
            continue;
        const ChannelDataBlock found = block(*node);
        for (const NamespaceDeclaration &declaration : found.namespaces) {
            // A prefix declared on two top-level nodes counts once, with the URI of the earlier
            // node.
            const bool known =
                std::any_of(declarations.cbegin(), declarations.cend(),
                            [&](const NamespaceDeclaration &d) { return d.prefix == declaration.prefix; });
            if (!known)
                declarations.append(declaration);
        }
    }
    return declarations;
}

bool ChannelAttributes::setNamespaces(ChannelTree &tree, const QList<NamespaceDeclaration> &declarations)
{
    // An empty prefix is allowed: it stands for the default namespace. All prefixes are checked
    // before the first change, so a refusal leaves the tree as it was.
    for (const NamespaceDeclaration &declaration : declarations) {
        if (!declaration.prefix.isEmpty() && !ChannelDataBlock::isNcName(declaration.prefix))
            return false;
    }
    // A tree without nodes has nowhere to keep declarations, so only an empty list succeeds.
    ChannelNode *holder = namespaceHolder(tree);
    if (!holder)
        return declarations.isEmpty();
    for (int row = 0; row < tree.topLevelCount(); ++row) {
        ChannelNode *node = tree.topLevel(row);
        if (node == holder || !node->dataBlock())
            continue;
        // Declarations left on another node would still be found by namespaces(), so they are
        // cleared there; that node's attributes and settings stay.
        ChannelDataBlock other = block(*node);
        if (other.hasNamespaces) {
            other.hasNamespaces = false;
            other.namespaces.clear();
            storeBlock(tree, node, other);
        }
    }
    ChannelDataBlock kept = block(*holder);
    kept.hasNamespaces = !declarations.isEmpty();
    kept.namespaces = declarations;
    storeBlock(tree, holder, kept);
    return true;
}

std::optional<QByteArray> ChannelAttributes::documentSetting(const ChannelTree &tree, const QByteArray &name)
{
    for (int row = 0; row < tree.topLevelCount(); ++row) {
        const ChannelNode *node = tree.topLevel(row);
        if (!node->dataBlock())
            continue;
        for (const DocumentSetting &setting : block(*node).settings) {
            if (setting.name == name)
                return setting.value;
        }
    }
    return std::nullopt;
}

// nullopt removes the setting, and an empty value is stored as an empty setting. Removing a name
// that is not there also succeeds.
bool ChannelAttributes::setDocumentSetting(ChannelTree &tree, const QByteArray &name,
                                           const std::optional<QByteArray> &value)
{
    ChannelNode *holder = namespaceHolder(tree);
    if (!holder || name.isEmpty())
        return false;
    // Checked the way a reader checks it, so that the document can always be opened again.
    ChannelDataBlock alone;
    // A trial block holding only this setting is encoded and decoded before the tree is touched.
    // For a removal the name is tried with an empty value.
    alone.settings.append({name, value.value_or(QByteArray())});
    if (ChannelDataBlock::decode(alone.encode(), nullptr) != ChannelDataBlock::Kind::Ours)
        return false;
    // Every setting moves to the holder, this one changed, so that a reader finds one of each.
    QList<DocumentSetting> settings;
    for (int row = 0; row < tree.topLevelCount(); ++row) {
        ChannelNode *node = tree.topLevel(row);
        if (!node->dataBlock())
            continue;
        ChannelDataBlock found = block(*node);
        for (const DocumentSetting &setting : std::as_const(found.settings)) {
            const bool known = std::any_of(settings.cbegin(), settings.cend(),
                                           [&](const DocumentSetting &s) { return s.name == setting.name; });
            // The old value of the changed setting is left out here and the new one is appended
            // after the loop, so it moves to the end: setting a in a, b, c gives b, c, a.
            if (!known && setting.name != name)
                settings.append(setting);
        }
        if (node != holder && !found.settings.isEmpty()) {
            found.settings.clear();
            storeBlock(tree, node, found);
        }
    }
    if (value)
        settings.append({name, *value});
    ChannelDataBlock kept = block(*holder);
    kept.settings = settings;
    if (kept == block(*holder))
        return true; // nothing changes: the document stays unmodified
    storeBlock(tree, holder, kept);
    return true;
}

namespace {

// The blank at the end belongs to the prefix; what follows is the attribute's name, as in
// "feed-root attribute xml:lang".
const QByteArray kRootAttributeSetting = "feed-root attribute ";
const QByteArray kRootInstructionSetting = "feed-root instruction ";

// Every setting of the document, the first of each name, in order.
QList<DocumentSetting> allSettings(const ChannelTree &tree)
{
    QList<DocumentSetting> settings;
    for (int row = 0; row < tree.topLevelCount(); ++row) {
        const ChannelNode *node = tree.topLevel(row);
        if (!node->dataBlock())
            continue;
        for (const DocumentSetting &setting : ChannelAttributes::block(*node).settings) {
            if (std::none_of(settings.cbegin(), settings.cend(),
                             [&](const DocumentSetting &s) { return s.name == setting.name; }))
                settings.append(setting);
        }
    }
    return settings;
}

// Namespace declarations have their own store in setNamespaces() and are refused here, as is
// version.
bool isRootAttribute(const QByteArray &name)
{
    return ChannelDataBlock::isQualifiedName(name) && name != "version" && name != "xmlns"
           && !name.startsWith("xmlns:");
}

// XML reserves the target "xml" in any letter case, and "?>" inside the data would end the
// instruction early.
bool isWritableInstruction(const ProcessingInstruction &instruction)
{
    return ChannelDataBlock::isNcName(instruction.target) && !ChannelText::equalsIgnoringCase(instruction.target, "xml")
           && !instruction.data.contains("?>");
}

} // namespace

QList<ChannelAttribute> ChannelAttributes::rootAttributes(const ChannelTree &tree)
{
    QList<ChannelAttribute> attributes;
    for (const DocumentSetting &setting : allSettings(tree)) {
        // Cut off before the prefix is tested, which does no harm: the result counts only if the
        // test on the next line holds. Names are checked on reading too, so an unsuitable stored
        // one is skipped.
        const QByteArray name = setting.name.mid(kRootAttributeSetting.size());
        if (setting.name.startsWith(kRootAttributeSetting) && isRootAttribute(name))
            attributes.append({name, setting.value});
    }
    return attributes;
}

QList<ProcessingInstruction> ChannelAttributes::instructionsBeforeRoot(const ChannelTree &tree)
{
    // Settings named "feed-root instruction N", in the order of N; the value is the target, a
    // blank and the data.
    QList<std::pair<int, ProcessingInstruction>> numbered;
    for (const DocumentSetting &setting : allSettings(tree)) {
        if (!setting.name.startsWith(kRootInstructionSetting))
            continue;
        bool ok = false;
        const int number = setting.name.mid(kRootInstructionSetting.size()).toInt(&ok);
        // Only the first blank separates, so the data may contain more of them. Without a blank
        // the whole value is the target.
        const qsizetype blank = setting.value.indexOf(' ');
        ProcessingInstruction instruction{blank < 0 ? setting.value : setting.value.left(blank),
                                          blank < 0 ? QByteArray() : setting.value.mid(blank + 1)};
        if (ok && isWritableInstruction(instruction))
            numbered.append({number, instruction});
    }
    // Sorted as numbers, so 10 comes after 2, which an order by name would reverse.
    std::stable_sort(numbered.begin(), numbered.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<ProcessingInstruction> instructions;
    for (const auto &[number, instruction] : numbered)
        instructions.append(instruction);
    return instructions;
}

// Replaces the whole set: old root settings are removed first, then the given ones stored.
// Unsuitable attributes and instructions are left out without an error; false means only that the
// tree has no node to hold them.
bool ChannelAttributes::setFeedRoot(ChannelTree &tree, const QList<ChannelAttribute> &attributes,
                                    const QList<ProcessingInstruction> &instructions)
{
    if (!namespaceHolder(tree))
        return false;
    // allSettings() returns a list of its own, so settings can be removed from the tree while it
    // is walked.
    for (const DocumentSetting &setting : allSettings(tree)) {
        if (setting.name.startsWith(kRootAttributeSetting) || setting.name.startsWith(kRootInstructionSetting))
            setDocumentSetting(tree, setting.name, std::nullopt);
    }
    for (const ChannelAttribute &attribute : attributes) {
        if (isRootAttribute(attribute.name))
            setDocumentSetting(tree, kRootAttributeSetting + attribute.name, attribute.value);
    }
    int number = 0;
    for (const ProcessingInstruction &instruction : instructions) {
        if (!isWritableInstruction(instruction))
            continue;
        const QByteArray value =
            instruction.data.isEmpty() ? instruction.target : instruction.target + ' ' + instruction.data;
        // Numbers start at 1 and have no gaps: if the second of three instructions is refused, the
        // third is stored as 2.
        if (setDocumentSetting(tree, kRootInstructionSetting + QByteArray::number(++number), value))
            continue;
        --number; // a text the document cannot hold (a control character) is left out
    }
    return true;
}

// The match is exact, including case: "dc" is found and "DC" is not. An unknown prefix gives an
// empty array.
QByteArray ChannelAttributes::wellKnownNamespace(const QByteArray &prefix)
{
    for (const WellKnown &entry : kWellKnown) {
        if (prefix == entry.prefix)
            return entry.uri;
    }
    return {};
}
