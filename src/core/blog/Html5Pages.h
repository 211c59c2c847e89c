#pragma once

#include "core/blog/BlogPageText.h"
#include "core/blog/TBlogEntry.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>

#include <utility>

// The text of the "html5" page layout: every page a complete HTML5 document made from the
// user's "layout.htm" (the frame of every page) and "entry.htm" (one entry), with the head,
// the headings, the lists and the navigation written here. Every value from an entry or the
// blog information is escaped where it lands; only an entry's body is HTML as stored.
//
// Placeholders of "layout.htm": {$PAGE_LANG}, {$PAGE_HEAD} (the head's lines: charset,
// viewport, title, description, canonical address, Open Graph, feed links), {$PAGE_ROOT} (the
// way from the page to the blog's folder: "", "../../" or the site address), {$PAGE_KIND},
// {$PAGE_CONTENT} (the main content, its h1 first), {$BLOG_NAME}, {$BLOG_OWNER}, {$BLOG_MAIL},
// {$BLOG_DESCRIPTION}, {$BLOG_LASTUPDATE}.
// Placeholders of "entry.htm": those of "blogs.htm" ({$BLOG_TITLE}, {$BLOG_DATE} as a time
// element, {$BLOG_AUTHOR}, {$BLOG_LINK}, {$BLOG_LINK_DESC}, {$BLOG_TEXT}) and {$BLOG_HEADING}
// (the entry's h1 on its page, an h2 linking to it in a list) and {$BLOG_SOURCE} (a paragraph
// with the entry's link, empty when it has none).
namespace Html5Pages {

// The entries' moments, read once per date and time text (reading a localized date is slow).
struct MomentCache
{
    QHash<QString, QDateTime> known;
};

// What every page of a run shares.
struct Site
{
    QString language = QStringLiteral("en");
    QString blogName;
    QString owner;
    QString mail;
    QString description; // the blog's, for its index pages
    QString lastUpdate;  // HTML (a time element)
    QString address;     // the blog's full web address ending in "/", empty when not known
    bool rss = false;
    bool atom = false;
    QString shareImage; // a picture for pages without one of their own, relative; may be empty
    QLocale locale;     // how the entries' stored dates and times are written
    mutable MomentCache moments;

    // entryMoment through the cache.
    QDateTime momentOf(const TBlogEntry &entry) const;
};

// One page.
struct Page
{
    QString path;        // in the published folder, "/" between folders
    QString title;       // plain text, the whole <title>
    QString description; // plain text
    QString kind;        // the body's class
    QString image;       // Open Graph picture relative to the blog's folder, or empty
    bool article = false;
    bool missing = false; // the "not found" page: not indexed, links from the site address
    QString content;      // the main content, HTML
};

// The way from a page in the folder to the folder itself: "" for "x.htm", "../../" for
// "archive/2025/09.htm".
QString rootOf(const QString &path);
// The page's root as its links use it: the site address for the "not found" page when known.
QString linkRoot(const Site &site, const Page &page);
QString headLines(const Site &site, const Page &page);
// The page in the frame of "layout.htm".
void appendDocument(QByteArray &out, const BlogPageText::TemplateParts &layout, const Site &site, const Page &page);

// The entry's date and time as a time element; the stored text alone when the date cannot be
// read.
QString timeElement(const TBlogEntry &entry, const Site &site);
QString timeElement(const QDateTime &moment, const QString &text);
// The entry's local date and time; invalid when the date cannot be read (midnight when only
// the time cannot).
QDateTime entryMoment(const TBlogEntry &entry, const QLocale &locale);

// The values of "entry.htm" for one entry: on its own page (the heading an h1, the whole
// body) or in a list (an h2 linking to the page, the start of the body).
std::vector<BlogPageText::Replacement> entryValues(const TBlogEntry &entry, bool ownPage, bool hasPage,
                                                   const Site &site);
// The entry's short text as a page description: plain, one line, at most 160 characters.
QString descriptionOf(const TBlogEntry &entry);

// The start page and the older pages: "index.htm", "page2.htm", ...
QString listPageName(int page);
// The navigation between list pages (empty for a single page).
QString listNavigation(int page, int pages);

// "archive/2025/09.htm", "archive/2025/index.htm", "archive/index.htm"
QString monthPagePath(int year, int month);
QString yearPagePath(int year);
QString archiveIndexPath();

// sitemap.xml for these pages (path and last change, which may be invalid) below the address.
QByteArray sitemap(const QString &address, const QList<std::pair<QString, QDate>> &pages);
QByteArray robots(const QString &address);

} // namespace Html5Pages
