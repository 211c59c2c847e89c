#include "core/import/ChannelTreeBuilder.h"

#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelText.h"
#include "core/channel/ChannelTree.h"
#include "core/common/XmlEscape.h"

#include <algorithm>

namespace {

bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Trims blanks, tabs and line ends at both ends of the text, in place; white space inside
// (a plain-text summary's paragraph breaks) is the feed's and stays. Other white space (a
// no-break space) is text. Works on UTF-8: the trimmed characters are ASCII and never part of
// a longer sequence.
void trimWhiteSpace(QByteArray &text)
{
    qsizetype end = text.size();
    while (end > 0 && isXmlSpace(text[end - 1]))
        --end;
    qsizetype start = 0;
    while (start < end && isXmlSpace(text[start]))
        ++start;
    text.truncate(end);
    if (start > 0)
        text.remove(0, start);
}

} // namespace

ChannelTreeBuilder::ChannelTreeBuilder(ChannelTree &tree, int maxDepth) : m_tree(tree), m_maxDepth(maxDepth) {}

bool ChannelTreeBuilder::isBlank(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(), isXmlSpace);
}

void ChannelTreeBuilder::startElement(QByteArrayView name, const ChannelDataBlock::AttributeViews &attributes)
{
    flushText();
    const QByteArray text = sharedName(name);
    note(text);
    if (m_frames.empty()) { // the root element
        keepDeclarations(attributes);
        m_sawRoot = true;
        for (const auto &[attribute, value] : attributes) {
            if (attribute != "version" && attribute != "xmlns" && !attribute.startsWith("xmlns:"))
                m_rootAttributes.append({attribute.toByteArray(), value.toByteArray()});
        }
        m_frames.push_back({nullptr, false, false});
        return;
    }
    if (m_frames.size() >= size_t(m_maxDepth))
        m_tooDeep = true;
    if (m_frames.size() == 1 && ChannelText::equalsIgnoringCase(text, "channel")) {
        m_sawChannel = true;
        keepDeclarations(attributes); // some feeds declare their prefixes here
        m_frames.push_back({nullptr, false, false});
        return;
    }
    ChannelNode *node = append(text);
    bool marked = false;
    if (node && !attributes.isEmpty()) {
        m_tree.setData(node, ChannelDataBlock::encodeElement(attributes));
        marked = true;
    }
    m_frames.push_back({node, node == nullptr, marked});
}

void ChannelTreeBuilder::endElement()
{
    flushText();
    const Frame frame = m_frames.back();
    m_frames.pop_back();
    // An empty element where a text could stand is marked, or it would read back as text.
    if (frame.target && !frame.marked && frame.target->childCount() == 0
        && !ChannelAttributes::isElement(*frame.target)) {
        static const QByteArray elementMark = [] {
            ChannelDataBlock block;
            block.element = true;
            return block.encode();
        }();
        m_tree.setData(frame.target, elementMark);
    }
}

void ChannelTreeBuilder::text(QByteArrayView text, bool cdata, bool whitespace)
{
    if (cdata) {
        // The CDATA sections alone are the pending text's start until another part comes
        // between them; only then are they gathered apart. Beside plain text they do not count.
        if (m_cdataApart) {
            m_pendingCdata.append(text);
        } else if (m_pendingText.size() != m_cdataLength && !m_hasPlainText) {
            m_pendingCdata = m_pendingText.first(m_cdataLength);
            m_pendingCdata.append(text);
            m_cdataApart = true;
        }
        m_cdataLength += text.size();
        m_hasCdata = true;
    } else if (!whitespace) {
        m_hasPlainText = true;
    } else if (!m_hasPendingText) {
        return; // white space before anything else is never kept
    }
    m_pendingText.append(text);
    m_hasPendingText = true;
}

void ChannelTreeBuilder::unresolvedEntity(QByteArrayView name)
{
    m_pendingText.append('&').append(name).append(';');
    m_hasPendingText = m_hasPlainText = m_hasEntityReference = true;
}

// Comments and processing instructions inside a value are left out, so that the text around
// them stays whole.
void ChannelTreeBuilder::comment()
{
    if (insideValue())
        return;
    flushText();
    leaf("Comment");
}

void ChannelTreeBuilder::processingInstruction(QByteArrayView target, QByteArrayView data)
{
    if (!m_sawRoot) { // before the root: a style sheet for browsers, kept for the feed
        if (m_instructionsBeforeRoot.size() < kMostInstructionsBeforeRoot)
            m_instructionsBeforeRoot.append({target.toByteArray(), data.toByteArray()});
        return;
    }
    if (insideValue())
        return;
    flushText();
    leaf(target.toByteArray() + ' ' + data.toByteArray());
}

// True inside an element below the channel's children and items.
bool ChannelTreeBuilder::insideValue() const
{
    if (m_frames.size() < 3)
        return false;
    const ChannelNode *target = m_frames.back().target;
    return !target || target->parent() || !ChannelText::upperContains(target->text(), "ITEM");
}

void ChannelTreeBuilder::flushText()
{
    if (!m_hasPendingText)
        return;
    if (m_hasCdata && !m_hasPlainText) {
        if (!m_cdataApart)
            m_pendingText.truncate(m_cdataLength);
        leaf(m_cdataApart ? m_pendingCdata : m_pendingText);
    } else {
        trimWhiteSpace(m_pendingText);
        if (!m_pendingText.isEmpty())
            leaf(m_pendingText, !m_hasEntityReference);
    }
    m_pendingText = QByteArray();
    m_pendingCdata = QByteArray();
    m_cdataLength = 0;
    m_cdataApart = false;
    m_hasPendingText = m_hasPlainText = m_hasCdata = m_hasEntityReference = false;
}

// A part that makes a leaf node; at the top level (outside the root) none is kept.
// `resolved`: the text holds no reference left unresolved, so an "&" in it is a character.
void ChannelTreeBuilder::leaf(const QByteArray &text, bool resolved)
{
    note(text);
    if (m_frames.empty())
        return;
    ChannelNode *node = append(text);
    // A text with "&" that reads like a reference ("&amp;" in a CDATA section) would be
    // taken for one when written; it is marked so that it is written as the feed had it.
    if (node && resolved && XmlEscape::hasReference(text)) {
        static const QByteArray literalMark = [] {
            ChannelDataBlock block;
            block.literal = true;
            return block.encode();
        }();
        m_tree.setData(node, literalMark);
    }
}

void ChannelTreeBuilder::keepDeclarations(const ChannelDataBlock::AttributeViews &attributes)
{
    for (const auto &[name, value] : attributes) {
        QByteArrayView prefix;
        if (name.startsWith("xmlns:"))
            prefix = name.sliced(6);
        else if (name != "xmlns")
            continue;
        if (!prefix.isEmpty() && !ChannelDataBlock::isNcName(prefix))
            continue;
        const bool known = std::any_of(m_declarations.cbegin(), m_declarations.cend(),
                                       [&](const NamespaceDeclaration &d) { return d.prefix == prefix; });
        if (!known)
            m_declarations.append({prefix.toByteArray(), value.toByteArray()});
    }
}

// Element names repeat; nodes share one copy of each.
QByteArray ChannelTreeBuilder::sharedName(QByteArrayView name)
{
    const auto found = m_names.constFind(name);
    if (found != m_names.constEnd())
        return *found;
    QByteArray text = name.toByteArray();
    if (m_names.size() < 4096) {
        m_nameStore.push_back(text);
        m_names.insert(QByteArrayView(m_nameStore.back()), text);
    }
    return text;
}

void ChannelTreeBuilder::note(const QByteArray &text)
{
    if (!m_sawRss && ChannelText::equalsIgnoringCase(text, "rss"))
        m_sawRss = true;
}

// Appends a node for a part at the current depth; nullptr when the part is left out.
ChannelNode *ChannelTreeBuilder::append(const QByteArray &text)
{
    const Frame &parent = m_frames.back();
    if (parent.dropped)
        return nullptr;
    // The channel's own generator and build date are not kept (an item's are).
    if (m_frames.size() == 2
        && (ChannelText::equalsIgnoringCase(text, "generator")
            || ChannelText::equalsIgnoringCase(text, "lastBuildDate")))
        return nullptr;
    return m_tree.appendNode(parent.target, text);
}
