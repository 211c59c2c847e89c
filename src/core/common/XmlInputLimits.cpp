/*
 * Scans a document's raw bytes once, without parsing it, and turns three totals and a flag into
 * either an empty text or a refusal message. The size limit, the estimate and the message are
 * separate steps: refusal() asks for an estimate, which converts UTF-16 or UTF-32 to UTF-8 and
 * runs one scanner over the bytes. The scanner jumps from one "<" to the next and hands each to
 * the routine for its kind of markup. Entity declarations have to be met before the text that
 * references them, as they are in XML, because references are looked up in what has been collected
 * so far.
 */
#include "core/common/XmlInputLimits.h"

#include <QHash>
#include <QStringConverter>

#include <algorithm>
#include <cstring>

namespace {

// A ceiling for totals, far above the limits they are compared with. Two values at the ceiling add
// up to 2^51, which fits a qint64, so nested entities that multiply at every level stop here
// instead of overflowing.
constexpr qint64 kSaturated = qint64(1) << 50;

qint64 saturatedAdd(qint64 a, qint64 b)
{
    return std::min(kSaturated, a + b);
}

bool isNameStart(char c)
{
    // Any byte with the high bit set is accepted, so a name written with multi-byte UTF-8
    // characters is read as one name. This is wider than XML's own rule, but a name counts for
    // something only when the same bytes were declared.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || (c & 0x80) != 0;
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The document as UTF-8 bytes: documents in UTF-16 or UTF-32 are converted, so that one scan
// over bytes finds the markup.
QByteArray asBytes(const QByteArray &document)
{
    // The expected first character lets the encoding be recognised from the zero bytes around "<"
    // when there is no byte order mark. The single-byte encodings and UTF-8 need no conversion, as
    // markup characters have the same byte values in them.
    const auto encoding = QStringConverter::encodingForData(document, u'<');
    if (!encoding || *encoding == QStringConverter::Utf8 || *encoding == QStringConverter::Latin1
        || *encoding == QStringConverter::System)
        return document;
    QStringDecoder decoder(*encoding);
    return QString(decoder(document)).toUtf8();
}

// Good for one run: the declarations, the cached expansions and the estimate build up in the
// object. It keeps a bare pointer to the bytes, which must outlive it.
class Scanner
{
public:
    explicit Scanner(const QByteArray &bytes) : m_data(bytes.constData()), m_size(bytes.size()) {}

    XmlInputLimits::Estimate run()
    {
        qsizetype i = 0;
        while (i < m_size) {
            const char *next = static_cast<const char *>(std::memchr(m_data + i, '<', size_t(m_size - i)));
            const qsizetype lt = next ? next - m_data : m_size;
            // Text between two tags is looked at only once an entity is declared, so a document
            // without declarations costs little more than the search for "<". This stands before
            // the end check so that text after the last tag is counted too.
            if (!m_declared.isEmpty())
                countReferences(i, lt);
            if (lt >= m_size)
                break;
            i = markup(lt);
        }
        return m_estimate;
    }

private:
    const char *m_data;
    qsizetype m_size;
    XmlInputLimits::Estimate m_estimate;
    // Declared general entities: their replacement text as written, and what one reference
    // expands to once computed (characters -1 while it is being computed, so a loop counts as
    // saturated).
    struct Expansion
    {
        qint64 characters = 0;
        qint64 attributePairs = 0; // of the elements written in the replacement text
    };
    QHash<QByteArray, QByteArray> m_declared;
    QHash<QByteArray, Expansion> m_expansion;

    bool startsWith(qsizetype at, const char *text) const
    {
        const qsizetype length = qsizetype(std::strlen(text));
        return at + length <= m_size && std::memcmp(m_data + at, text, size_t(length)) == 0;
    }

    // The position after the end marker, or the end of the document.
    qsizetype skipPast(qsizetype from, const char *end) const
    {
        const qsizetype length = qsizetype(std::strlen(end));
        for (qsizetype i = from; i + length <= m_size; ++i) {
            const char *at = static_cast<const char *>(std::memchr(m_data + i, end[0], size_t(m_size - i)));
            if (!at)
                break;
            // Moves to the candidate found; if the rest of the marker does not match, the loop's
            // own step goes one byte further. With "--->" and the marker "-->", the first dash
            // fails and the second one matches.
            i = at - m_data;
            if (i + length <= m_size && std::memcmp(at, end, size_t(length)) == 0)
                return i + length;
        }
        return m_size;
    }

    qsizetype skipQuoted(qsizetype at) const
    {
        const char quote = m_data[at];
        const char *end = static_cast<const char *>(std::memchr(m_data + at + 1, quote, size_t(m_size - at - 1)));
        return end ? end - m_data + 1 : m_size;
    }

    // The entity name of a reference "&name;" starting at `at`, or empty.
    QByteArray referenceAt(const char *data, qsizetype size, qsizetype at, qsizetype *end) const
    {
        qsizetype i = at + 1;
        if (i >= size || !isNameStart(data[i]))
            return {};
        while (i < size && isNameChar(data[i]))
            ++i;
        // Without the closing semicolon this is no reference, and `end` is left untouched. Callers
        // use `end` only when the name returned is not empty.
        if (i >= size || data[i] != ';')
            return {};
        *end = i + 1;
        return QByteArray(data + at + 1, i - at - 1);
    }

    // Computes one entity's cost by walking its replacement text and recursing into the declared
    // entities it names, then caches it. Thousands of references to one name therefore cost one
    // walk and many lookups.
    Expansion expansionOf(const QByteArray &name, int depth)
    {
        const auto known = m_expansion.constFind(name);
        if (known != m_expansion.cend())
            return known->characters < 0 ? Expansion{kSaturated, kSaturated} : *known;
        const auto declared = m_declared.constFind(name);
        if (declared == m_declared.cend())
            return {}; // predefined, or not declared here: the parser does not expand it either
        // Bounds the recursion, so a long chain of entities, each naming the next, cannot exhaust
        // the stack. The callers add the saturated value to their own totals and end up saturated
        // as well.
        if (depth > 64)
            return {kSaturated, kSaturated};
        // The mark must be set before the text is walked. If a names b and b names a, the inner
        // request for a finds -1 and gets the ceiling, so both end saturated instead of recursing
        // without end.
        m_expansion.insert(name, {-1, 0});
        const QByteArray &text = *declared;
        Expansion total;
        // Elements written in the text are parsed again at every reference; their attributes
        // are at most the text's "=" signs.
        if (text.contains('<')) {
            // Replacement text holding an element with two attributes has two "=" signs, giving 4
            // pairs for each reference. Signs in plain text or spread over several elements are
            // counted together, so the figure can be too high but not too low.
            const qint64 attributes = text.count('=');
            m_estimate.mostAttributes = std::max(m_estimate.mostAttributes, attributes);
            total.attributePairs = attributes * attributes;
        }
        for (qsizetype i = 0; i < text.size(); ++i) {
            qsizetype end = 0;
            if (text.at(i) == '&') {
                const QByteArray inner = referenceAt(text.constData(), text.size(), i, &end);
                if (!inner.isEmpty() && m_declared.contains(inner)) {
                    const Expansion innerExpansion = expansionOf(inner, depth + 1);
                    total.characters = saturatedAdd(total.characters, innerExpansion.characters);
                    total.attributePairs = saturatedAdd(total.attributePairs, innerExpansion.attributePairs);
                    i = end - 1;
                    continue;
                }
            }
            // One for each byte that is not part of a declared reference, so a non-ASCII character
            // counts as two or more. If c expands to 10, the text "ab&c;d" gives 2 + 10 + 1 = 13.
            ++total.characters;
        }
        m_expansion.insert(name, total);
        return total;
    }

    void countReferences(qsizetype from, qsizetype to)
    {
        for (qsizetype i = from; i < to; ++i) {
            const char *amp = static_cast<const char *>(std::memchr(m_data + i, '&', size_t(to - i)));
            if (!amp)
                return;
            i = amp - m_data;
            qsizetype end = 0;
            // The search is bounded by `to`, so a name cut off by the next "<" or by the closing
            // quote is not taken for a reference.
            const QByteArray name = referenceAt(m_data, to, i, &end);
            if (!name.isEmpty() && m_declared.contains(name)) {
                const Expansion expansion = expansionOf(name, 0);
                m_estimate.expansion = saturatedAdd(m_estimate.expansion, expansion.characters);
                m_estimate.attributePairs = saturatedAdd(m_estimate.attributePairs, expansion.attributePairs);
                i = end - 1;
            }
        }
    }

    // Markup starting with "<" at `at`; returns where the scan goes on.
    qsizetype markup(qsizetype at)
    {
        if (startsWith(at, "<!--"))
            return skipPast(at + 4, "-->");
        if (startsWith(at, "<![CDATA["))
            return skipPast(at + 9, "]]>");
        if (startsWith(at, "<?"))
            return skipPast(at + 2, "?>");
        if (startsWith(at, "<!DOCTYPE"))
            return doctype(at + 9);
        if (at + 1 < m_size && isNameStart(m_data[at + 1]))
            return tag(at + 1);
        // End tags and stray "<" signs need no counting. Going one byte on is enough, since the
        // main loop searches for the next "<" from there, and it guarantees progress.
        return at + 1;
    }

    qsizetype tag(qsizetype i)
    {
        qint64 attributes = 0;
        while (i < m_size) {
            const char c = m_data[i];
            if (c == '>')
                break;
            if (c == '"' || c == '\'') {
                // Quoted values are stepped over whole, because a ">" inside one does not end the
                // tag and a "=" inside one is no attribute. References in them are expanded by a
                // parser too, so they are counted first.
                const qsizetype end = skipQuoted(i);
                if (!m_declared.isEmpty())
                    countReferences(i, end);
                i = end;
                continue;
            }
            if (c == '=')
                ++attributes;
            ++i;
        }
        m_estimate.mostAttributes = std::max(m_estimate.mostAttributes, attributes);
        // Squared because each attribute is compared with the earlier ones of its element. 1,000
        // attributes on one element give 1,000,000 pairs, while 1,000 elements with one attribute
        // each give 1,000.
        m_estimate.attributePairs = saturatedAdd(m_estimate.attributePairs, attributes * attributes);
        return i + 1;
    }

    // The document type declaration after "<!DOCTYPE": its internal subset's entity
    // declarations are kept; the rest is skipped.
    qsizetype doctype(qsizetype i)
    {
        while (i < m_size && m_data[i] != '[' && m_data[i] != '>') {
            // A public or system identifier may hold "[" or ">", which must not be taken for the
            // start of the internal subset or the end of the declaration.
            if (m_data[i] == '"' || m_data[i] == '\'')
                i = skipQuoted(i);
            else
                ++i;
        }
        if (i >= m_size || m_data[i] == '>')
            return i + 1;
        ++i;
        while (i < m_size && m_data[i] != ']') {
            // Comments and processing instructions are tested before the general "<" case, since a
            // quote or percent sign inside them has no meaning and would otherwise mislead the
            // scan.
            if (startsWith(i, "<!--")) {
                i = skipPast(i + 4, "-->");
            } else if (startsWith(i, "<?")) {
                i = skipPast(i + 2, "?>");
            } else if (startsWith(i, "<!ENTITY")) {
                i = entityDeclaration(i + 8);
            } else if (m_data[i] == '<') {
                i = declaration(i + 1);
            } else {
                if (m_data[i] == '%')
                    m_estimate.parameterEntities = true;
                ++i;
            }
        }
        // Continues after the "]"; the ">" that closes the declaration is then passed over as
        // ordinary text. The result may lie one past the end in a truncated document, which ends
        // the main loop.
        return i + 1;
    }

    // Any other declaration: up to its ">", quoted parts skipped; attribute defaults may
    // reference entities and land on every element, so their references count for each.
    qsizetype declaration(qsizetype i)
    {
        while (i < m_size && m_data[i] != '>') {
            if (m_data[i] == '"' || m_data[i] == '\'') {
                const qsizetype end = skipQuoted(i);
                if (std::memchr(m_data + i, '&', size_t(end - i)))
                    m_estimate.parameterEntities = true; // refused like parameter entities
                i = end;
            } else {
                if (m_data[i] == '%')
                    m_estimate.parameterEntities = true;
                ++i;
            }
        }
        return i + 1;
    }

    qsizetype entityDeclaration(qsizetype i)
    {
        while (i < m_size && isSpace(m_data[i]))
            ++i;
        if (i < m_size && m_data[i] == '%') {
            m_estimate.parameterEntities = true;
            return declaration(i);
        }
        const qsizetype nameStart = i;
        while (i < m_size && isNameChar(m_data[i]))
            ++i;
        const QByteArray name(m_data + nameStart, i - nameStart);
        while (i < m_size && isSpace(m_data[i]))
            ++i;
        // Only a quoted text directly after the name is kept. For an external entity a keyword
        // stands here, so nothing is stored, its references add nothing, and declaration() skips
        // the rest.
        if (i < m_size && (m_data[i] == '"' || m_data[i] == '\'')) {
            const qsizetype end = skipQuoted(i);
            // The first declaration of a name counts, as for the parser.
            if (!name.isEmpty() && !m_declared.contains(name))
                m_declared.insert(name, QByteArray(m_data + i + 1, std::max<qsizetype>(0, end - i - 2)));
            if (std::memchr(m_data + i, '%', size_t(end - i)))
                m_estimate.parameterEntities = true;
            i = end;
        }
        return declaration(i);
    }
};

} // namespace

qint64 XmlInputLimits::maxExpansion(qint64 documentSize)
{
    // A 100,000-byte document gets the lower bound of 1,048,576, one of 300,000 bytes gets
    // 1,200,000, and from 16 MiB upwards the limit stays at 64 MiB.
    return std::clamp<qint64>(4 * documentSize, qint64(1) << 20, qint64(64) << 20);
}

XmlInputLimits::Estimate XmlInputLimits::estimate(const QByteArray &document)
{
    // Held in a local variable because the scanner points into these bytes while it runs.
    const QByteArray bytes = asBytes(document);
    return Scanner(bytes).run();
}

QString XmlInputLimits::refusal(const QByteArray &document, const QString &sourceName)
{
    const Estimate found = estimate(document);
    if (found.parameterEntities)
        return tr("%1 cannot be read: its document type declaration uses parameter entities or entities in "
                  "attribute defaults.")
            .arg(sourceName);
    // Measured against the size of the document as it arrived, before any conversion to UTF-8.
    // Reaching the limit exactly is still accepted.
    if (found.expansion > maxExpansion(document.size()))
        return tr("%1 cannot be read: its entities would expand to %2 characters, more than %3.")
            .arg(sourceName)
            .arg(found.expansion >= kSaturated ? QStringLiteral("billions of") : QString::number(found.expansion))
            .arg(maxExpansion(document.size()));
    // The second condition catches many moderately large elements: 67 elements with 1,000
    // attributes make 67,000,000 pairs and pass, while a 68th goes beyond the 67,108,864 allowed.
    if (found.mostAttributes > kMaxAttributes || found.attributePairs > kMaxAttributePairs)
        return tr("%1 cannot be read: an element has %2 attributes (at most %3 are read).")
            .arg(sourceName)
            .arg(found.mostAttributes)
            .arg(kMaxAttributes);
    return {};
}
