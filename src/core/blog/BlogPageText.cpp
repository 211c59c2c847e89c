/*
 * Turns template lines and single entries into the bytes and HTML fragments that a publishing run
 * writes. Template bytes go through splitLines and templateParts, which set apart the lines
 * holding "{$"; the caller fills a copy of these with replaceAll, and appendParts puts them back
 * between the untouched bytes. The other functions derive links, short texts and page frames from
 * one entry, and they escape plain text before cutting or inserting it. The functions keep no
 * state between calls except constant page pieces that are built once.
 */
#include "core/blog/BlogPageText.h"

#include "core/blog/BlogText.h"
#include "core/common/Product.h"
#include "core/common/XmlEscape.h"

namespace {

// Counted in characters of the escaped text, without the suffix that follows the cut.
constexpr qsizetype kCutLength = 44;
constexpr qsizetype kReadMoreLength = 200;
// Every placeholder starts with it.
constexpr QStringView kPlaceholderStart = u"{$";

// line.indexOf(text, from) for the short texts of placeholders: it looks for their first
// character, which lines hold a few times at most, and compares only there.
qsizetype find(QStringView line, QStringView text, qsizetype from = 0)
{
    // front() must not be called on an empty view, so an empty search text is left to indexOf.
    if (text.isEmpty())
        return line.indexOf(text, from);
    // After a first character that does not begin the text, the search goes on one position later:
    // looking for "{$" in "a{b{$X}" stops at 1, fails there and succeeds at 3.
    for (qsizetype at = line.indexOf(text.front(), from); at >= 0; at = line.indexOf(text.front(), at + 1)) {
        if (line.sliced(at).startsWith(text))
            return at;
    }
    return -1;
}

// Where an escaped text's first `count` characters end: a reference ("&amp;", "&#233;")
// and a surrogate pair count as one character each; -1 when the text has no more.
qsizetype escapedCharactersEnd(const QString &text, qsizetype count)
{
    // For "a&amp;b" and a count of 2 the index goes 0, 1, 6 and 6 is returned; with a count of 3
    // it reaches the size, 7, and the result is -1, because nothing is left to cut off.
    const qsizetype size = text.size();
    qsizetype i = 0;
    for (qsizetype taken = 0; taken < count; ++taken) {
        if (i >= size)
            return -1;
        if (text.at(i) == QLatin1Char('&')) {
            // escaped() leaves "&" only where a reference starts
            const qsizetype end = text.indexOf(QLatin1Char(';'), i);
            // Without a closing semicolon the rest of the text counts as one character, so a cut
            // cannot fall inside it.
            i = end < 0 ? size : end + 1;
        } else if (text.at(i).isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            i += 2;
        } else {
            ++i;
        }
    }
    return i < size ? i : -1;
}

// The plain text escaped, and cut to 44 characters followed by `suffix` when it is longer.
QString cut(const QString &plain, const QLatin1String &suffix)
{
    // Escaping comes before cutting, so the cut is measured on references and cannot leave half of
    // one behind.
    const QString text = BlogPageText::escaped(plain);
    // A text has at most as many characters as UTF-16 units.
    if (text.size() <= kCutLength)
        return text;
    // More than 44 units need not be more than 44 characters: twenty "&amp;" are 100 units but 20
    // characters, so the end is -1 and the text is returned whole.
    const qsizetype end = escapedCharactersEnd(text, kCutLength);
    return end < 0 ? text : text.left(end) + suffix;
}

QString generatedWithLine()
{
    return QStringLiteral("<!-- Blog data generated with ") + QLatin1String(Product::kVersionText)
           + QStringLiteral(" -->");
}

} // namespace

namespace BlogPageText {

QStringList splitLines(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // "a\r\nb\n" gives "a" and "b": the CR ends the first line, its LF is skipped, and after the
    // last LF start equals size, so no empty line is added. An empty line in the middle is kept,
    // as its two line ends are separate.
    QStringList lines;
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar ch = text.at(i);
        if (ch != QLatin1Char('\r') && ch != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (ch == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // Only a last line without a line end is still open here.
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

void appendLines(QByteArray &out, const QStringList &lines)
{
    for (const QString &line : lines) {
        out.append(line.toUtf8());
        out.append("\r\n", 2);
    }
}

QByteArray joinLines(const QStringList &lines)
{
    QByteArray out;
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 2;
    // The sum counts UTF-16 units plus the line end. It is exact for ASCII; other text needs more
    // bytes and the array then grows.
    out.reserve(size);
    appendLines(out, lines);
    return out;
}

TemplateParts templateParts(const QStringList &lines)
{
    // `between` has one element more than `fillable` at each step, which appendParts relies on.
    // The lines "A", "{$X}", "B" give between = "A\r\n", "B\r\n" and fillable = "{$X}".
    TemplateParts parts;
    parts.between.append(QByteArray());
    for (const QString &line : lines) {
        if (find(line, kPlaceholderStart) >= 0) {
            parts.fillable.append(line);
            parts.between.append(QByteArray());
        } else {
            appendLines(parts.between.last(), {line});
        }
    }
    return parts;
}

void appendParts(QByteArray &out, const TemplateParts &parts, const QStringList &filled)
{
    // `filled` must hold one line for each fillable line, in the same order, since they are paired
    // by index.
    Q_ASSERT(filled.size() == parts.fillable.size());
    for (qsizetype i = 0; i < filled.size(); ++i) {
        out.append(parts.between.at(i));
        out.append(filled.at(i).toUtf8());
        out.append("\r\n", 2);
    }
    out.append(parts.between.last());
}

void replaceAll(QStringList &lines, const std::vector<Replacement> &sequence)
{
    for (QString &line : lines) {
        // Every placeholder starts with "{$": a line without one is left as it is.
        qsizetype at = find(line, kPlaceholderStart);
        if (at < 0)
            continue;
        QString filled;
        filled.reserve(line.size() + 64);
        // `copied` marks how far the original line has been taken over into `filled`. Searching
        // goes on in the original, so "x{$A}y" with the value "{$B}" for "{$A}" becomes "x{$B}y"
        // and stays so.
        qsizetype copied = 0;
        while (at >= 0) {
            const QStringView rest = QStringView(line).sliced(at);
            const Replacement *match = nullptr;
            for (const Replacement &replacement : sequence) {
                // The first fitting replacement wins, so the order of the sequence matters if one
                // placeholder begins with another.
                if (rest.startsWith(replacement.first)) {
                    match = &replacement;
                    break;
                }
            }
            if (match) {
                filled.append(QStringView(line).sliced(copied, at - copied)).append(match->second);
                copied = at + match->first.size();
                at = find(line, kPlaceholderStart, copied);
            } else {
                // An unknown placeholder stays in the text; it is copied with the next match or
                // with the tail.
                at = find(line, kPlaceholderStart, at + 1);
            }
        }
        // A match moves `copied` past its placeholder, so 0 means that nothing was replaced and
        // the line can stay.
        if (copied == 0)
            continue;
        filled.append(QStringView(line).sliced(copied));
        line = std::move(filled);
    }
}

QString escaped(const QString &plain)
{
    // Text without one of these five characters is returned without any conversion, which spares
    // the common case two encodings.
    for (const QChar ch : plain) {
        const char16_t c = ch.unicode();
        if (c == u'<' || c == u'>' || c == u'&' || c == u'"' || c == u'\'')
            return QString::fromUtf8(XmlEscape::attribute(plain.toUtf8()));
    }
    return plain;
}

QString shortTitle(const QString &title)
{
    return cut(title, QLatin1String(" >>"));
}

QString shortLinkDescription(const QString &linkdes)
{
    return cut(linkdes, QLatin1String(".."));
}

QString pageAddress(const QString &guid)
{
    // "./" keeps a guid with a colon from reading as a scheme ("javascript:x.htm").
    const QString address = escaped(guid) + QStringLiteral(".htm");
    // The guid "a:b" becomes "./a:b.htm", while "ab" stays "ab.htm".
    return guid.contains(QLatin1Char(':')) ? QStringLiteral("./") + address : address;
}

QString titleLink(const TBlogEntry &entry)
{
    const QString cutTitle = shortTitle(entry.title);
    const QString fullTitle = escaped(entry.title);
    const QString address = pageAddress(entry.guid);
    QString link;
    // The fixed markup takes 24 characters, so 30 covers it and the appends need no further
    // allocation.
    link.reserve(30 + address.size() + fullTitle.size() + cutTitle.size());
    link.append(u"<a href=\"").append(address).append(u"\" title=\"").append(fullTitle).append(u"\">");
    return link.append(cutTitle).append(u"</a>");
}

QString shortText(const TBlogEntry &entry)
{
    // The start of the body with its lists and pictures; the stored short text when the body
    // shows nothing (or is not read).
    bool more = false;
    // The excerpt is HTML already and is not escaped; only the stored short text below is plain.
    QString text = BlogText::listingExcerpt(entry.blogtext, int(kReadMoreLength), &more);
    if (text.isEmpty()) {
        text = escaped(QString(entry.shortblogtext).remove(QChar::ObjectReplacementCharacter));
        // An end found after 199 characters means that a 200th exists. The size test comes first
        // because it is cheap, and fewer than 200 units cannot hold 200 characters.
        more = text.size() >= kReadMoreLength && escapedCharactersEnd(text, kReadMoreLength - 1) >= 0;
    }
    if (!more)
        return text;
    return text + QStringLiteral(" <a href=\"") + pageAddress(entry.guid)
           + QStringLiteral("\" title=\"Read more here..\">&gt;&gt;</a>");
}

QString dateStamp(const TBlogEntry &entry)
{
    return escaped(entry.date + QStringLiteral(" - ") + entry.time);
}

QString entryLink(const TBlogEntry &entry)
{
    // The address is judged as it was stored and escaped afterwards, so references do not disturb
    // the check.
    return escaped(safeLink(entry.link));
}

QStringList entryPage(const QString &title, const QStringList &body)
{
    QStringList page;
    page.reserve(body.size() + 6);
    page << QStringLiteral("<html>") << QStringLiteral("<title>") + escaped(title) + QStringLiteral("</title>")
         << QStringLiteral("<head></head>") << generatedWithLine();
    page += body;
    page << QStringLiteral("<a href=\"javascript:history.go(-1)\"><--</a>") << QStringLiteral("</html>");
    return page;
}

void appendEntryPage(QByteArray &out, const QString &title, const TemplateParts &parts, const QStringList &body)
{
    // These pieces have to stay equal to the lines of entryPage, as both functions produce the
    // same page. They are built on the first call and reused for each entry.
    static const QByteArray head = "<html>\r\n<title>";
    static const QByteArray headEnd = "</title>\r\n<head></head>\r\n" + generatedWithLine().toUtf8() + "\r\n";
    static const QByteArray foot = "<a href=\"javascript:history.go(-1)\"><--</a>\r\n</html>\r\n";
    out.append(head);
    out.append(escaped(title).toUtf8());
    out.append(headEnd);
    appendParts(out, parts, body);
    out.append(foot);
}

QStringList monthPage(const QString &month, const QStringList &listing)
{
    QStringList page;
    page.reserve(listing.size() + 7);
    page << QStringLiteral("<html>") << QStringLiteral("<title>") + escaped(month) + QStringLiteral("</title>")
         << QStringLiteral("<head></head>") << generatedWithLine();
    page += listing;
    page << QStringLiteral("</html>") << QStringLiteral("<br>")
         << QStringLiteral("<a href=\"javascript:history.go(-1)\">Back to previous page.</a>");
    return page;
}

QString entryMarker(int position)
{
    return QStringLiteral("<!-- blogging data  #") + QString::number(position) + QStringLiteral(" -->");
}

bool isPlainFileName(const QString &guid)
{
    if (guid.isEmpty() || guid == QLatin1String(".") || guid == QLatin1String(".."))
        return false;
    // Both separators are refused on any system, and a NUL because it would end the name early in
    // a system call.
    return !guid.contains(QLatin1Char('/')) && !guid.contains(QLatin1Char('\\')) && !guid.contains(QChar(0));
}

} // namespace BlogPageText
