#include "XmlEscape.h"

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

// Does the text at `pos` (an '&') start a well-formed reference?
bool startsReference(const QByteArray &s, qsizetype pos)
{
    qsizetype i = pos + 1;
    const qsizetype n = s.size();
    if (i < n && s[i] == '#') {
        ++i;
        bool hex = false;
        if (i < n && (s[i] == 'x' || s[i] == 'X')) {
            hex = true;
            ++i;
        }
        const qsizetype digitsStart = i;
        while (i < n && (hex ? isHexDigit(s[i]) : isAsciiDigit(s[i])))
            ++i;
        return i > digitsStart && i < n && s[i] == ';';
    }
    if (i >= n || !(isAsciiLetter(s[i]) || s[i] == '_' || s[i] == ':'))
        return false;
    ++i;
    while (i < n
           && (isAsciiLetter(s[i]) || isAsciiDigit(s[i]) || s[i] == '_' || s[i] == '-' || s[i] == '.' || s[i] == ':'))
        ++i;
    return i < n && s[i] == ';';
}

} // namespace

QByteArray XmlEscape::text(const QByteArray &value)
{
    qsizetype firstSpecial = 0;
    while (firstSpecial < value.size()) {
        const char c = value[firstSpecial];
        if (c == '<' || c == '>' || (c == '&' && !startsReference(value, firstSpecial)))
            break;
        ++firstSpecial;
    }
    if (firstSpecial == value.size())
        return value;

    QByteArray out;
    out.reserve(value.size() + 16);
    out.append(value.constData(), firstSpecial);
    for (qsizetype i = firstSpecial; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '<')
            out.append("&lt;");
        else if (c == '>')
            out.append("&gt;");
        else if (c == '&' && !startsReference(value, i))
            out.append("&amp;");
        else
            out.append(c);
    }
    return out;
}
