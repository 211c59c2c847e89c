/*
 * Escapes UTF-8 text for XML in two ways. text() and attribute() go through escape(), which keeps
 * references already written and asks referenceAt() what each "&" starts; running them on their
 * own output changes nothing. all() and attributeValue() go through escapeAll(), which takes the
 * value as plain characters, so "&amp;" becomes "&amp;amp;". hasReference() uses referenceAt() too
 * and so agrees with escape() on what a reference is.
 */
#include "core/common/XmlEscape.h"

#include "core/common/HtmlEntities.h"

namespace {

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return isAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Expects a character isHexDigit() accepts. Setting bit 0x20 makes a letter small, so "F" and "f"
// both give 15.
int digitValue(char c)
{
    if (isAsciiDigit(c))
        return c - '0';
    return (c | 0x20) - 'a' + 10;
}

// Characters XML allows in a document.
bool isXmlChar(qint64 code)
{
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF)
           || (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

bool isXmlEntity(QByteArrayView name)
{
    return name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos";
}

// What an "&" at `pos` starts: a reference an XML reader accepts (kept as written), an HTML
// entity XML does not know (written as numeric references), or neither (the "&" is escaped).
struct Reference
{
    qsizetype length = 0;   // of the reference as written, 0 when there is none
    QByteArray replacement; // empty when kept as written
};

// Expects an "&" at `pos`. The length counts from the "&" to the ";" inclusive, 5 for "&amp;"; a
// reference without its ";" is none.
Reference referenceAt(const QByteArray &s, qsizetype pos)
{
    qsizetype i = pos + 1;
    const qsizetype n = s.size();
    if (i < n && s[i] == '#') {
        ++i;
        bool hex = false;
        if (i < n && s[i] == 'x') { // XML writes hex references with a small x only
            hex = true;
            ++i;
        }
        const qsizetype digitsStart = i;
        qint64 code = 0;
        while (i < n && (hex ? isHexDigit(s[i]) : isAsciiDigit(s[i]))) {
            // Stops adding once the code is beyond Unicode, so a long run of digits cannot
            // overflow; the remaining digits are still skipped, and isXmlChar() then refuses the
            // code.
            if (code <= 0x10FFFF)
                code = code * (hex ? 16 : 10) + digitValue(s[i]);
            ++i;
        }
        // A reference to a character XML forbids counts as none: "&#0;" is later written as
        // "&amp;#0;".
        if (i == digitsStart || i >= n || s[i] != ';' || !isXmlChar(code))
            return {};
        return {i + 1 - pos, {}};
    }
    if (i >= n || !(isAsciiLetter(s[i]) || s[i] == '_' || s[i] == ':'))
        return {};
    ++i;
    while (i < n
           && (isAsciiLetter(s[i]) || isAsciiDigit(s[i]) || s[i] == '_' || s[i] == '-' || s[i] == '.' || s[i] == ':'))
        ++i;
    if (i >= n || s[i] != ';')
        return {};
    const QByteArrayView name(s.constData() + pos + 1, i - pos - 1);
    if (isXmlEntity(name))
        return {i + 1 - pos, {}};
    // The name is looked up only after the five XML names, which must stay as they are. An unknown
    // name gives a null string, and its "&" is escaped.
    const QString decoded = HtmlEntities::decode(name.toByteArray());
    if (decoded.isNull())
        return {};
    QByteArray numeric;
    // Goes by whole code points, because XML does not allow a reference to half of a surrogate
    // pair. "&rsquo;" (U+2019) becomes "&#8217;"; a name standing for two characters gives two
    // references.
    for (const char32_t code : decoded.toUcs4())
        numeric += "&#" + QByteArray::number(quint32(code)) + ';';
    return {i + 1 - pos, numeric};
}

} // namespace

namespace {

// With `quotes`, both kinds of quote are escaped, so the result fits between either. For example,
// "a<b &rsquo; AT&T" becomes "a&lt;b &#8217; AT&amp;T".
QByteArray escape(const QByteArray &value, bool quotes)
{
    const auto special = [quotes](char c) {
        return c == '<' || c == '>' || c == '&' || (quotes && (c == '"' || c == '\''));
    };
    qsizetype firstSpecial = 0;
    while (firstSpecial < value.size() && !special(value[firstSpecial]))
        ++firstSpecial;
    // Nothing to escape: the value is returned shared, without a copy of its bytes.
    if (firstSpecial == value.size())
        return value;

    QByteArray out;
    out.reserve(value.size() + 16);
    out.append(value.constData(), firstSpecial);
    for (qsizetype i = firstSpecial; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '<') {
            out.append("&lt;");
        } else if (c == '>') {
            out.append("&gt;");
        } else if (quotes && c == '"') {
            out.append("&quot;");
        } else if (quotes && c == '\'') {
            out.append("&#39;");
        } else if (c == '&') {
            const Reference reference = referenceAt(value, i);
            if (reference.length == 0) {
                out.append("&amp;");
            } else {
                out.append(reference.replacement.isEmpty() ? value.mid(i, reference.length) : reference.replacement);
                // Moves to the ";" of the reference, as the loop's own ++i then steps past it;
                // without this the name would be written a second time.
                i += reference.length - 1;
            }
        } else {
            out.append(c);
        }
    }
    return out;
}

} // namespace

QByteArray XmlEscape::text(const QByteArray &value)
{
    return escape(value, false);
}

QByteArray XmlEscape::attribute(const QByteArray &value)
{
    return escape(value, true);
}

namespace {

// Escapes every special character, whatever follows it; a value without any comes back shared.
QByteArray escapeAll(const QByteArray &value, bool inAttribute)
{
    const auto replacement = [inAttribute](char c) -> const char * {
        switch (c) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        // The single quote is left alone, so a value from attributeValue() must be placed between
        // double quotes.
        case '"':
            return inAttribute ? "&quot;" : nullptr;
        // An XML reader turns a raw tab or line end in an attribute into a space; written as
        // references they survive the reading.
        case '\t':
            return inAttribute ? "&#9;" : nullptr;
        case '\n':
            return inAttribute ? "&#10;" : nullptr;
        case '\r':
            return inAttribute ? "&#13;" : nullptr;
        default:
            return nullptr;
        }
    };
    qsizetype first = 0;
    while (first < value.size() && !replacement(value[first]))
        ++first;
    if (first == value.size())
        return value;
    QByteArray out;
    out.reserve(value.size() + 16);
    out.append(value.constData(), first);
    for (qsizetype i = first; i < value.size(); ++i) {
        if (const char *escaped = replacement(value[i]))
            out.append(escaped);
        else
            out.append(value[i]);
    }
    return out;
}

} // namespace

QByteArray XmlEscape::all(const QByteArray &value)
{
    return escapeAll(value, false);
}

QByteArray XmlEscape::attributeValue(const QByteArray &value)
{
    return escapeAll(value, true);
}

bool XmlEscape::hasReference(const QByteArray &text)
{
    // Goes on after an "&" that starts nothing, so "a & b &lt;" is still found to have a
    // reference. HTML names such as "&rsquo;" count as well.
    for (qsizetype at = text.indexOf('&'); at >= 0; at = text.indexOf('&', at + 1)) {
        if (referenceAt(text, at).length > 0)
            return true;
    }
    return false;
}
