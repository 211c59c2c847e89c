#pragma once

#include "TBlogEntry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The text work of publishing: template lines, placeholders and the texts derived from one
// entry. Lengths count characters (Unicode code points), never bytes.
namespace BlogPageText {

// One placeholder and the text that replaces it.
using Replacement = std::pair<QString, QString>;

// Splits a template's text into lines ending at CR LF, LF or a lone CR. A final line end does
// not start another line; a leading UTF-8 byte order mark is dropped.
QStringList splitLines(const QByteArray &bytes);
// The lines as UTF-8 with CR LF after every line.
QByteArray joinLines(const QStringList &lines);
void appendLines(QByteArray &out, const QStringList &lines);

// A template's lines with those that hold no placeholder kept as the bytes they are written
// as: no replacement changes a line without "{$", so only the others are filled for each use.
struct TemplateParts
{
    QStringList fillable;      // the lines that hold "{$", in order
    QList<QByteArray> between; // between[i]: the lines before fillable[i] (after fillable[i - 1])
                               // as appendLines writes them; one more for the lines after the last
};
TemplateParts templateParts(const QStringList &lines);
// The template as appendLines writes it, with `filled` (its fillable lines after replacement)
// in their places.
void appendParts(QByteArray &out, const TemplateParts &parts, const QStringList &filled);

// Replaces every occurrence of each placeholder in turn; `passes` times over the whole
// sequence, so a placeholder inside an inserted value is replaced too, down to that depth.
void replaceAll(QStringList &lines, const std::vector<Replacement> &sequence, int passes = 1);

// The title cut to 44 characters followed by " >>" when it is longer.
QString shortTitle(const QString &title);
// The link description cut to 44 characters followed by ".." when it is longer.
QString shortLinkDescription(const QString &linkdes);
// <a href="guid.htm" title="full title">short title</a>
QString titleLink(const TBlogEntry &entry);
// The short text, with the read-more link once it is 200 characters long.
QString shortText(const TBlogEntry &entry);
// date - time
QString dateStamp(const TBlogEntry &entry);

// The page of one current entry around the filled entry template.
QStringList entryPage(const QString &title, const QStringList &body);
// The same page as the bytes appendLines writes: `body` are the template's fillable lines,
// filled.
void appendEntryPage(QByteArray &out, const QString &title, const TemplateParts &parts, const QStringList &body);
// The page of one month of archived entries around their listing lines.
QStringList monthPage(const QString &month, const QStringList &listing);

// "<!-- blogging data  #N -->"
QString entryMarker(int position);

// True when the guid can name a file in the published folder as it stands: not empty, no
// path separator, no NUL, not "." or "..".
bool isPlainFileName(const QString &guid);

// Number of characters (code points) in a text, and its first `count` characters.
qsizetype characterCount(const QString &text);
QString leftCharacters(const QString &text, qsizetype count);

} // namespace BlogPageText
