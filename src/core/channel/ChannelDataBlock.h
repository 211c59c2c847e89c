#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QVarLengthArray>

#include <utility>

// One attribute of an element, as written in the feed (prefix included), value with its
// references resolved. UTF-8.
struct ChannelAttribute
{
    QByteArray name;
    QByteArray value;

    bool operator==(const ChannelAttribute &other) const = default;
};

// An "xmlns" declaration: an empty prefix declares the default namespace.
struct NamespaceDeclaration
{
    QByteArray prefix;
    QByteArray uri;

    bool operator==(const NamespaceDeclaration &other) const = default;
};

// A processing instruction before a feed's root element (`<?xml-stylesheet …?>`): its target
// and its data, UTF-8.
struct ProcessingInstruction
{
    QByteArray target;
    QByteArray data;

    bool operator==(const ProcessingInstruction &other) const = default;
};

// A setting the document keeps for itself (the channel's media address, questions already
// asked): never written into the feed. UTF-8 name and value.
struct DocumentSetting
{
    QByteArray name;
    QByteArray value;

    bool operator==(const DocumentSetting &other) const = default;
};

// The contents of a channel node's data block as this program writes it (layout in
// docs/CHANNEL-DATA-BLOCKS.md): whether the node is an element, the element's attributes
// and, on the node that keeps them, the feed root's namespace declarations and the document's
// own settings.
struct ChannelDataBlock
{
    enum class Kind {
        Ours,    // a block of this layout and version, read into the fields
        Foreign, // another program's block or a later version: kept as it is, not read
        Damaged, // claims to be ours but does not hold together
    };

    static constexpr char kMagic[4] = {'T', 'M', 'E', 'B'};
    static constexpr quint8 kVersion = 1;

    bool element = false;
    // On a text node: the feed's own text, to be written with every special character
    // escaped (an editor value keeps references typed by hand).
    bool literal = false;
    QList<ChannelAttribute> attributes;
    bool hasNamespaces = false; // the namespace section is present (it may be empty)
    QList<NamespaceDeclaration> namespaces;
    QList<DocumentSetting> settings; // the settings section is present when not empty

    bool operator==(const ChannelDataBlock &other) const = default;

    // A block with nothing to say encodes to nothing: the node then carries no block.
    bool isEmpty() const
    {
        return !element && !literal && attributes.isEmpty() && !hasNamespaces && settings.isEmpty();
    }
    QByteArray encode() const;
    static Kind decode(QByteArrayView bytes, ChannelDataBlock *out);

    // An element's attributes as views into a reader's own memory: name, value.
    using AttributeViews = QVarLengthArray<std::pair<QByteArrayView, QByteArrayView>, 16>;
    // The bytes encode() gives for an element with these attributes (nothing else set), in
    // one allocation: an import makes one for every element with attributes.
    static QByteArray encodeElement(const AttributeViews &attributes);

    // An XML name with at most one colon, not at either end (what a namespace-aware reader
    // accepts as an element or attribute name).
    static bool isQualifiedName(QByteArrayView name);
    // A name without a colon (a namespace prefix).
    static bool isNcName(QByteArrayView name);
};
