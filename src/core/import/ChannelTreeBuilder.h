#pragma once

#include "core/channel/ChannelDataBlock.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>

#include <deque>
#include <vector>

class ChannelNode;
class ChannelTree;

// Builds a channel tree from the parts of a feed as an XML reader meets them, all in UTF-8,
// so that the document's tree is never held whole: the root element and the channel element
// make no node, the channel's children (and any other child of the root) land at the top
// level. Character data is gathered until another part comes: a value that is only CDATA is
// kept as written, any other text is trimmed at its ends (white space inside stays).
class ChannelTreeBuilder
{
public:
    ChannelTreeBuilder(ChannelTree &tree, int maxDepth);

    bool sawRss() const { return m_sawRss; }
    bool sawChannel() const { return m_sawChannel; }
    bool tooDeep() const { return m_tooDeep; }
    const QList<NamespaceDeclaration> &declarations() const { return m_declarations; }
    // The root's other attributes (xml:lang; not its version) and the processing instructions
    // before it.
    const QList<ChannelAttribute> &rootAttributes() const { return m_rootAttributes; }
    const QList<ProcessingInstruction> &instructionsBeforeRoot() const { return m_instructionsBeforeRoot; }

    // `attributes`: as written, values resolved; the caller has left out none.
    void startElement(QByteArrayView name, const ChannelDataBlock::AttributeViews &attributes);
    void endElement();
    // `whitespace`: the reader's own word on whether the text is white space only (a
    // character reference to a blank is not).
    void text(QByteArrayView text, bool cdata, bool whitespace);
    // An entity the document declares but the reader cannot resolve: kept as written.
    void unresolvedEntity(QByteArrayView name);
    void comment();
    void processingInstruction(QByteArrayView target, QByteArrayView data);
    // The end of the document: what is gathered is placed.
    void finish() { flushText(); }

    static bool isBlank(QByteArrayView text);

private:
    static constexpr qsizetype kMostInstructionsBeforeRoot = 16;

    struct Frame
    {
        ChannelNode *target; // where this element's children go; nullptr: the top level
        bool dropped;        // inside a subtree that is left out
        bool marked;         // the node has a data block
    };

    bool insideValue() const;
    void flushText();
    void leaf(const QByteArray &text, bool resolved = true);
    void keepDeclarations(const ChannelDataBlock::AttributeViews &attributes);
    QByteArray sharedName(QByteArrayView name);
    void note(const QByteArray &text);
    ChannelNode *append(const QByteArray &text);

    ChannelTree &m_tree;
    const int m_maxDepth;
    std::vector<Frame> m_frames;
    std::deque<QByteArray> m_nameStore; // keeps the keys of m_names alive and in place
    QHash<QByteArrayView, QByteArray> m_names;
    QList<NamespaceDeclaration> m_declarations;
    QList<ChannelAttribute> m_rootAttributes;
    QList<ProcessingInstruction> m_instructionsBeforeRoot;
    bool m_sawRoot = false;
    bool m_sawRss = false;
    bool m_sawChannel = false;
    bool m_tooDeep = false;

    QByteArray m_pendingText;    // every part
    QByteArray m_pendingCdata;   // the CDATA sections alone, once other parts came between them
    qsizetype m_cdataLength = 0; // of the CDATA sections
    bool m_cdataApart = false;   // m_pendingCdata holds them; else they are m_pendingText's start
    bool m_hasPendingText = false;
    bool m_hasPlainText = false; // text outside CDATA that is not all white space
    bool m_hasCdata = false;
    bool m_hasEntityReference = false;
};
