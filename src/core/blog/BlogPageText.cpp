#include "BlogPageText.h"

#include "common/Product.h"

namespace {

constexpr qsizetype kCutLength = 44;
constexpr qsizetype kReadMoreLength = 200;
// Every placeholder starts with it.
constexpr QStringView kPlaceholderStart = u"{$";

// line.indexOf(text, from) for the short texts of placeholders: it looks for their first
// character, which lines hold a few times at most, and compares only there.
qsizetype find(QStringView line, QStringView text, qsizetype from = 0)
{
    if (text.isEmpty())
        return line.indexOf(text, from);
    for (qsizetype at = line.indexOf(text.front(), from); at >= 0; at = line.indexOf(text.front(), at + 1)) {
        if (line.sliced(at).startsWith(text))
            return at;
    }
    return -1;
}

// QString::replace(placeholder, value), cheaper for the usual line that holds the placeholder
// once or not at all: QString::replace prepares a search table on every call.
bool replaceEvery(QString &line, const QString &placeholder, const QString &value)
{
    const qsizetype at = find(line, placeholder);
    if (at < 0)
        return false;
    if (find(line, placeholder, at + placeholder.size()) < 0)
        line.replace(at, placeholder.size(), value);
    else
        line.replace(placeholder, value);
    return true;
}

QString cut(const QString &text, const QLatin1String &suffix)
{
    // A text has at most as many characters as UTF-16 units.
    if (text.size() <= kCutLength || BlogPageText::characterCount(text) <= kCutLength)
        return text;
    return BlogPageText::leftCharacters(text, kCutLength) + suffix;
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
    out.reserve(size);
    appendLines(out, lines);
    return out;
}

TemplateParts templateParts(const QStringList &lines)
{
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
    Q_ASSERT(filled.size() == parts.fillable.size());
    for (qsizetype i = 0; i < filled.size(); ++i) {
        out.append(parts.between.at(i));
        out.append(filled.at(i).toUtf8());
        out.append("\r\n", 2);
    }
    out.append(parts.between.last());
}

void replaceAll(QStringList &lines, const std::vector<Replacement> &sequence, int passes)
{
    for (QString &line : lines) {
        for (int pass = 0; pass < passes; ++pass) {
            // Every placeholder starts with "{$": a line without one is left as it is.
            if (find(line, kPlaceholderStart) < 0)
                break;
            // A pass that finds none leaves the line as it was, and so would every later pass.
            bool replaced = false;
            for (const Replacement &replacement : sequence)
                replaced |= replaceEvery(line, replacement.first, replacement.second);
            if (!replaced)
                break;
        }
    }
}

qsizetype characterCount(const QString &text)
{
    qsizetype count = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

QString leftCharacters(const QString &text, qsizetype count)
{
    qsizetype i = 0;
    const qsizetype size = text.size();
    for (qsizetype taken = 0; taken < count && i < size; ++taken) {
        if (text.at(i).isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate())
            ++i;
        ++i;
    }
    return text.left(i);
}

QString shortTitle(const QString &title)
{
    return cut(title, QLatin1String(" >>"));
}

QString shortLinkDescription(const QString &linkdes)
{
    return cut(linkdes, QLatin1String(".."));
}

QString titleLink(const TBlogEntry &entry)
{
    const QString cutTitle = shortTitle(entry.title);
    QString link;
    link.reserve(30 + entry.guid.size() + entry.title.size() + cutTitle.size());
    link.append(u"<a href=\"").append(entry.guid).append(u".htm\" title=\"").append(entry.title).append(u"\">");
    return link.append(cutTitle).append(u"</a>");
}

QString shortText(const TBlogEntry &entry)
{
    if (entry.shortblogtext.size() < kReadMoreLength || characterCount(entry.shortblogtext) < kReadMoreLength)
        return entry.shortblogtext;
    return entry.shortblogtext + QStringLiteral(" <a href=\"") + entry.guid
           + QStringLiteral(".htm\" title=\"Read more here..\">&gt;&gt;</a>");
}

QString dateStamp(const TBlogEntry &entry)
{
    return entry.date + QStringLiteral(" - ") + entry.time;
}

QStringList entryPage(const QString &title, const QStringList &body)
{
    QStringList page;
    page.reserve(body.size() + 6);
    page << QStringLiteral("<html>") << QStringLiteral("<title>") + title + QStringLiteral("</title>")
         << QStringLiteral("<head></head>") << generatedWithLine();
    page += body;
    page << QStringLiteral("<a href=\"javascript:history.go(-1)\"><--</a>") << QStringLiteral("</html>");
    return page;
}

void appendEntryPage(QByteArray &out, const QString &title, const TemplateParts &parts, const QStringList &body)
{
    static const QByteArray head = "<html>\r\n<title>";
    static const QByteArray headEnd = "</title>\r\n<head></head>\r\n" + generatedWithLine().toUtf8() + "\r\n";
    static const QByteArray foot = "<a href=\"javascript:history.go(-1)\"><--</a>\r\n</html>\r\n";
    out.append(head);
    out.append(title.toUtf8());
    out.append(headEnd);
    appendParts(out, parts, body);
    out.append(foot);
}

QStringList monthPage(const QString &month, const QStringList &listing)
{
    QStringList page;
    page.reserve(listing.size() + 7);
    page << QStringLiteral("<html>") << QStringLiteral("<title>") + month + QStringLiteral("</title>")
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
    return !guid.contains(QLatin1Char('/')) && !guid.contains(QLatin1Char('\\')) && !guid.contains(QChar(0));
}

} // namespace BlogPageText
