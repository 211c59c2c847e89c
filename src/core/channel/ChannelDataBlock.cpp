/*
 * Converts a ChannelDataBlock to the bytes kept on a channel node and back. A block is a fixed
 * header, then the attributes, then the namespace and settings sections that its flags announce;
 * numbers are little-endian, and every string follows its own length. encode() and encodeElement()
 * append through the same two helpers, while decode() reads through a bounds-checked cursor into a
 * block of its own. The sections carry no tags, so writer and reader must keep the same order. The
 * encoders write the fields unchecked; names, texts and counts are checked on decoding.
 */
#include "core/channel/ChannelDataBlock.h"

#include "core/common/XmlNames.h"

#include <QSet>

#include <cstring>

namespace {

constexpr quint8 kFlagElement = 0x01;
constexpr quint8 kFlagNamespaces = 0x02;
constexpr quint8 kFlagLiteral = 0x04;
constexpr quint8 kFlagSettings = 0x08;
// decode() calls a block with any other bit set damaged, so a new flag has to be added here as
// well as given its section.
constexpr quint8 kKnownFlags = kFlagElement | kFlagNamespaces | kFlagLiteral | kFlagSettings;
constexpr qsizetype kHeaderSize = 6; // magic, version, flags

// Shifting the bytes out one by one makes the layout independent of the machine's byte order: 300
// (0x12C) becomes 2C 01 00 00.
void putInt32(QByteArray &out, qint32 value)
{
    const quint32 v = quint32(value);
    const char bytes[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
    out.append(bytes, 4);
}

void putString(QByteArray &out, QByteArrayView text)
{
    putInt32(out, qint32(text.size()));
    out.append(text);
}

// Reads forward from just after the header, so the bytes must hold a full header before one is
// made. A read that returns false may already have moved past a length; decode() gives up at the
// first failure and never resumes.
class Cursor
{
public:
    explicit Cursor(QByteArrayView bytes) : m_bytes(bytes) {}

    bool atEnd() const { return m_pos == m_bytes.size(); }
    qsizetype left() const { return m_bytes.size() - m_pos; }

    bool int32(qint32 &value)
    {
        if (left() < 4)
            return false;
        // Read as unsigned, since a plain char of 0x80 or more could be sign-extended and spoil
        // the higher bytes.
        const auto *raw = reinterpret_cast<const unsigned char *>(m_bytes.data() + m_pos);
        value = qint32(quint32(raw[0]) | (quint32(raw[1]) << 8) | (quint32(raw[2]) << 16) | (quint32(raw[3]) << 24));
        m_pos += 4;
        return true;
    }

    bool string(QByteArray &text)
    {
        qint32 length = 0;
        // The length is compared with what is left after its own four bytes, so a string may end
        // exactly at the end of the block but not beyond it.
        if (!int32(length) || length < 0 || length > left())
            return false;
        // Makes a copy, so the decoded block does not depend on the caller's bytes staying alive.
        text = QByteArray(m_bytes.data() + m_pos, length);
        m_pos += length;
        return true;
    }

    // A count of entries that each take at least `minSize` bytes.
    bool count(qint32 &value, qsizetype minSize) { return int32(value) && value >= 0 && value <= left() / minSize; }

private:
    QByteArrayView m_bytes;
    qsizetype m_pos = kHeaderSize;
};

// Text that an XML document may carry. Checked so that a block never hands the writer what
// it cannot write.
bool isXmlText(const QByteArray &text)
{
    return XmlNames::isText(text);
}

// An element cannot carry two attributes of one name. Most elements have a handful; a block
// may claim thousands.
bool hasDuplicateName(const QList<ChannelAttribute> &attributes)
{
    constexpr qsizetype kFewAttributes = 16;
    // Comparing each pair costs at most 120 comparisons for 16 names and needs no allocation;
    // longer lists use a set, so the work does not grow with the square of a claimed count.
    if (attributes.size() <= kFewAttributes) {
        for (qsizetype i = 1; i < attributes.size(); ++i) {
            for (qsizetype j = 0; j < i; ++j) {
                if (attributes[i].name == attributes[j].name)
                    return true;
            }
        }
        return false;
    }
    // The views point into the names of the list, which stays unchanged while the set exists.
    QSet<QByteArrayView> seen;
    seen.reserve(attributes.size());
    for (const ChannelAttribute &attribute : attributes) {
        const QByteArrayView name(attribute.name);
        if (seen.contains(name))
            return true;
        seen.insert(name);
    }
    return false;
}

} // namespace

bool ChannelDataBlock::isNcName(QByteArrayView name)
{
    return XmlNames::isNcName(name);
}

bool ChannelDataBlock::isQualifiedName(QByteArrayView name)
{
    return XmlNames::isQualifiedName(name);
}

QByteArray ChannelDataBlock::encode() const
{
    if (isEmpty())
        return {};
    // Sized once: an import encodes a block for every element with attributes.
    qsizetype size = kHeaderSize + 8;
    for (const ChannelAttribute &attribute : attributes)
        size += 8 + attribute.name.size() + attribute.value.size();
    for (const NamespaceDeclaration &declaration : namespaces)
        size += 8 + declaration.prefix.size() + declaration.uri.size();
    for (const DocumentSetting &setting : settings)
        size += 8 + setting.name.size() + setting.value.size();
    QByteArray out;
    out.reserve(size);
    out.append(kMagic, 4);
    out.append(char(kVersion));
    // The settings flag comes from the list itself, whereas the namespace flag comes from
    // hasNamespaces, so a present but empty namespace section survives a round trip.
    out.append(char((element ? kFlagElement : 0) | (hasNamespaces ? kFlagNamespaces : 0) | (literal ? kFlagLiteral : 0)
                    | (settings.isEmpty() ? 0 : kFlagSettings)));
    putInt32(out, qint32(attributes.size()));
    for (const ChannelAttribute &attribute : attributes) {
        putString(out, attribute.name);
        putString(out, attribute.value);
    }
    if (hasNamespaces) {
        putInt32(out, qint32(namespaces.size()));
        for (const NamespaceDeclaration &declaration : namespaces) {
            putString(out, declaration.prefix);
            putString(out, declaration.uri);
        }
    }
    if (!settings.isEmpty()) {
        putInt32(out, qint32(settings.size()));
        for (const DocumentSetting &setting : settings) {
            putString(out, setting.name);
            putString(out, setting.value);
        }
    }
    return out;
}

// Must stay byte for byte what encode() writes for the same element, so a layout change belongs in
// both. Without attributes it still gives a 10-byte block: the header and a zero count.
QByteArray ChannelDataBlock::encodeElement(const AttributeViews &attributes)
{
    qsizetype size = kHeaderSize + 4;
    for (const auto &[name, value] : attributes)
        size += 8 + name.size() + value.size();
    QByteArray out;
    out.reserve(size);
    out.append(kMagic, 4);
    out.append(char(kVersion));
    out.append(char(kFlagElement));
    putInt32(out, qint32(attributes.size()));
    for (const auto &[name, value] : attributes) {
        putString(out, name);
        putString(out, value);
    }
    return out;
}

// Fills `out` only when the result is Ours; a null `out` just classifies the bytes.
ChannelDataBlock::Kind ChannelDataBlock::decode(QByteArrayView bytes, ChannelDataBlock *out)
{
    // Five bytes are enough to recognise the magic and version. A block that ends right there is
    // ours but cut short, hence Damaged below rather than Foreign.
    if (bytes.size() < kHeaderSize - 1 || std::memcmp(bytes.data(), kMagic, 4) != 0 || quint8(bytes[4]) != kVersion)
        return Kind::Foreign;
    if (bytes.size() < kHeaderSize)
        return Kind::Damaged;
    const quint8 flags = quint8(bytes[5]);
    if (flags & ~kKnownFlags)
        return Kind::Damaged;

    ChannelDataBlock block;
    block.element = flags & kFlagElement;
    block.hasNamespaces = flags & kFlagNamespaces;
    block.literal = flags & kFlagLiteral;
    Cursor in(bytes);
    qint32 count = 0;
    // An entry is two strings, so it takes at least two 4-byte lengths. With 20 bytes left a count
    // of 3 is refused, which keeps the reserve below in proportion to the real size of the block.
    if (!in.count(count, 8))
        return Kind::Damaged;
    block.attributes.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        ChannelAttribute attribute;
        if (!in.string(attribute.name) || !in.string(attribute.value) || !isQualifiedName(attribute.name)
            || !isXmlText(attribute.value))
            return Kind::Damaged;
        block.attributes.append(std::move(attribute));
    }
    if (hasDuplicateName(block.attributes))
        return Kind::Damaged;
    if (block.hasNamespaces) {
        if (!in.count(count, 8))
            return Kind::Damaged;
        block.namespaces.reserve(count);
        for (qint32 i = 0; i < count; ++i) {
            NamespaceDeclaration declaration;
            // The empty prefix is let through by itself because it declares the default namespace.
            // Repeated prefixes are accepted here.
            if (!in.string(declaration.prefix) || !in.string(declaration.uri)
                || !(declaration.prefix.isEmpty() || isNcName(declaration.prefix)) || !isXmlText(declaration.uri))
                return Kind::Damaged;
            block.namespaces.append(std::move(declaration));
        }
    }
    if (flags & kFlagSettings) {
        // Present means at least one: an empty section is never written.
        if (!in.count(count, 8) || count == 0)
            return Kind::Damaged;
        block.settings.reserve(count);
        for (qint32 i = 0; i < count; ++i) {
            DocumentSetting setting;
            if (!in.string(setting.name) || !in.string(setting.value) || setting.name.isEmpty()
                || !isXmlText(setting.name) || !isXmlText(setting.value))
                return Kind::Damaged;
            block.settings.append(std::move(setting));
        }
    }
    // Leftover bytes mean the counts and the contents disagree: an 11-byte block with no flags and
    // a zero attribute count has one byte too many.
    if (!in.atEnd())
        return Kind::Damaged;
    if (out)
        *out = std::move(block);
    return Kind::Ours;
}
