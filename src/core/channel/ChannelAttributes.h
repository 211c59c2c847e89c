#pragma once

#include "core/channel/ChannelDataBlock.h"

#include <QByteArray>
#include <QList>

#include <optional>

class ChannelNode;
class ChannelTree;

// What a channel tree keeps of a feed beyond names and texts: an element's attributes, which
// nodes below the plain element/value layout are elements, and the namespaces the feed's root
// declared. All of it lives in the nodes' data blocks (ChannelDataBlock); this is the one
// place that reads and changes them, so the rest of the program asks here.
//
// Which nodes are elements: every top-level node; the children of an item or of the image;
// any node with children; any node whose data block marks it. Every other node is text (the
// value of its parent element).
namespace ChannelAttributes {

// The node's block as this program reads it; an empty block for a node without one or
// with a foreign block.
ChannelDataBlock block(const ChannelNode &node);

QList<ChannelAttribute> attributes(const ChannelNode &node);
std::optional<QByteArray> attribute(const ChannelNode &node, const QByteArray &name);

// Replaces the node's attributes (in this order), keeping the rest of its block; a node that
// gets attributes is marked as an element. False (and nothing changed) when a name is not an
// XML name or a name repeats.
bool setAttributes(ChannelTree &tree, ChannelNode *node, const QList<ChannelAttribute> &attributes);
// Changes the value of the attribute `name`, or appends it when the node lacks it.
bool setAttribute(ChannelTree &tree, ChannelNode *node, const QByteArray &name, const QByteArray &value);
// False when the node has no such attribute.
bool removeAttribute(ChannelTree &tree, ChannelNode *node, const QByteArray &name);

// True when the node is an element (see above) rather than a text.
bool isElement(const ChannelNode &node);
// The element children of an element, in order.
QList<ChannelNode *> elementChildren(const ChannelNode &element);
// The first element child named `name` (case as written); nullptr when there is none.
ChannelNode *elementChild(const ChannelNode &element, const QByteArray &name);
// The element's text: its text children joined.
QByteArray text(const ChannelNode &element);

// Appends an element below `parent` (nullptr: the top level), with a value child when `text`
// is not empty, and marks it where its position alone would not say it is an element.
ChannelNode *appendElement(ChannelTree &tree, ChannelNode *parent, const QByteArray &name, const QByteArray &text = {},
                           const QList<ChannelAttribute> &attributes = {});
// Sets an element's text: its text children are replaced by one (none for an empty text);
// element children stay.
void setText(ChannelTree &tree, ChannelNode *element, const QByteArray &text);

// What an editing box shows for an element: its value, or, when it holds nested elements
// (markup in a description), its content written as markup, so the box shows all of it.
QByteArray boxText(const ChannelNode &element);
// Puts a box's text back: an element holding nested elements gets the text as its only
// content (the box showed all of it); otherwise its first value is set, as for any value.
void setBoxText(ChannelTree &tree, ChannelNode *element, const QByteArray &text);

// The namespace declarations of the feed's root, as imported or set (first declaration of a
// prefix wins).
QList<NamespaceDeclaration> namespaces(const ChannelTree &tree);
// Replaces every root declaration (used by the import). They are kept by the first top-level
// node that is not an item (the first item in a channel of items only). False when a prefix is
// not a name, or the tree is empty and there are declarations.
bool setNamespaces(ChannelTree &tree, const QList<NamespaceDeclaration> &declarations);

// The document's own settings (kept in the document only, never written into the feed), held
// by the same node as the namespaces. Unset when the document has no such setting.
std::optional<QByteArray> documentSetting(const ChannelTree &tree, const QByteArray &name);
// Sets (or, for an unset value, removes) a setting. False when the name is empty or either
// text is not valid UTF-8 without control characters, or the tree is empty.
bool setDocumentSetting(ChannelTree &tree, const QByteArray &name, const std::optional<QByteArray> &value);

// What the feed had around its channel that the tree has no node for: the root element's own
// attributes beside its version and namespace declarations (xml:lang), and the processing
// instructions before the root (a style sheet). Kept as document settings whose names start
// with "feed-root " (the one kind of setting the writer writes into the feed).
QList<ChannelAttribute> rootAttributes(const ChannelTree &tree);
QList<ProcessingInstruction> instructionsBeforeRoot(const ChannelTree &tree);
// Replaces both. Attributes whose names are not XML names, "version" and namespace
// declarations, and instructions a reader would not take back (target not a name or "xml",
// data holding "?>") are left out. False when the tree cannot hold settings.
bool setFeedRoot(ChannelTree &tree, const QList<ChannelAttribute> &attributes,
                 const QList<ProcessingInstruction> &instructions);

// The namespace of a prefix that feeds commonly use without saying it (itunes, podcast,
// content, dc, atom, media, ...); empty when the prefix is not known.
QByteArray wellKnownNamespace(const QByteArray &prefix);

} // namespace ChannelAttributes
