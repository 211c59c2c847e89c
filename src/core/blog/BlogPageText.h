#pragma once

#include "core/blog/BlogText.h"
#include "core/blog/TBlogEntry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The text work of publishing: template lines, placeholders and the texts derived from one
// entry. Lengths count characters (Unicode code points), never bytes.
//
// An entry's title, author, link, link description, short text, date and time are plain text,
// and may come from someone else's feed: every text derived from them here is HTML, escaped
// for text and quoted attribute values alike. Only the entry's body is HTML as stored.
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

// Replaces every placeholder of the sequence in one pass over each line. Inserted values are
// not searched again, so text in a value never becomes a placeholder, however it is written.
void replaceAll(QStringList &lines, const std::vector<Replacement> &sequence);

// Plain text as HTML: "<", ">", '"' and "'" escaped, and "&" unless it already starts a
// character or entity reference (as the feed writer keeps it), so values escaped by hand
// stay as they are.
QString escaped(const QString &plain);
// The address when it may be a link (BlogText::safeLink).
using BlogText::safeLink;

// The title, escaped, cut to 44 characters followed by " >>" when it is longer. The cut
// counts the characters of the text (a reference counts as one) and never splits a reference.
QString shortTitle(const QString &title);
// The link description, escaped, cut to 44 characters followed by ".." when it is longer.
QString shortLinkDescription(const QString &linkdes);
// The entry's page as a link target: guid + ".htm", never read as an address with a scheme.
QString pageAddress(const QString &guid);
// <a href="guid.htm" title="full title">short title</a>
QString titleLink(const TBlogEntry &entry);
// The listing's text: the body's first 200 characters with its paragraphs, lists, links and
// pictures (BlogText::listingExcerpt), with the read-more link when the body holds more. A
// body that shows nothing gives the stored short text, escaped, with the link once that is
// 200 characters long.
QString shortText(const TBlogEntry &entry);
// date - time, escaped
QString dateStamp(const TBlogEntry &entry);
// The entry's link, escaped, when it is a safe one; otherwise empty.
QString entryLink(const TBlogEntry &entry);

// The page of one current entry around the filled entry template; `title` is plain text.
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

// Counting and cutting by characters (code points), not UTF-16 units.
using BlogText::characterCount;
using BlogText::leftCharacters;

} // namespace BlogPageText
