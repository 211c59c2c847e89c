/*
 * Turns blog entries and site settings into the parts of finished HTML5 pages, plus the sitemap
 * and the robots text. For one entry, entryValues makes the placeholder values, with a shortened
 * body for listings; for one page, appendDocument puts the head from headLines and the page's
 * content into the layout and appends the result to the output. Links are relative, built from the
 * depth of the page's path, while canonical, sharing and sitemap addresses need the site's full
 * address. Parsed entry dates are kept in the Site, so an entry shown on several pages is parsed
 * once.
 */
#include "core/blog/Html5Pages.h"

#include "core/blog/BlogDates.h"
#include "core/blog/BlogText.h"
#include "core/common/Product.h"
#include "core/common/XmlEscape.h"

#include <QCoreApplication>
#include <QRegularExpression>

using BlogPageText::escaped;

namespace {

constexpr qsizetype kDescriptionLength = 160;
constexpr int kExcerptLength = 300;

QString tr(const char *text)
{
    // A free function has no class to take a translation context from, so the context is named
    // here; translations have to be filed under the same name.
    return QCoreApplication::translate("Html5Pages", text);
}

QString metaLine(const char *attribute, const char *name, const QString &content)
{
    // The content is escaped here, so callers pass plain text. The three values go in by one arg
    // call, which leaves a "%1" inside the content alone; chained calls would fill it.
    return QStringLiteral("<meta %1=\"%2\" content=\"%3\">")
        .arg(QLatin1String(attribute), QLatin1String(name), escaped(content));
}

// The moment as a valid global date and time ("2025-09-01T10:00:00+02:00").
QString isoMoment(const QDateTime &moment)
{
    // Qt writes no offset for a local time in ISO form, so the moment is first turned into one
    // with a fixed offset from UTC.
    return moment.toOffsetFromUtc(moment.offsetFromUtc()).toString(Qt::ISODate);
}

// An excerpt cut at a character count ends inside a word: back to the last word it holds whole,
// then an ellipsis, before the tags that close it.
QString endAtAWord(const QString &excerpt)
{
    // Finds the run of closing tags at the very end; without one it matches empty at the end of
    // the text. For "<p>Some wor</p>" the tail starts at 11, the text at 3, and the result is
    // "<p>Some…</p>".
    static const QRegularExpression closing(QStringLiteral("(?:</[a-z0-9]+>)*$"));
    const qsizetype tail = closing.match(excerpt).capturedStart();
    if (tail <= 0)
        return excerpt;
    // With no tag before the tail, lastIndexOf gives -1 and the text starts at 0.
    const qsizetype textStart = excerpt.lastIndexOf(QLatin1Char('>'), tail - 1) + 1;
    QStringView text = QStringView(excerpt).sliced(textStart, tail - textStart);
    if (text.trimmed().isEmpty())
        return excerpt; // it ends with a picture or an element: nothing to mend
    // Without a blank after some text there is no earlier word to go back to, so a single long
    // word stays as it was cut.
    const qsizetype space = text.lastIndexOf(QLatin1Char(' '));
    if (space > 0 && !text.sliced(0, space).trimmed().isEmpty())
        text = text.sliced(0, space);
    // Drops blanks and punctuation before the ellipsis but stops at ";", which may end an entity
    // such as "&amp;": without it the entity would be broken.
    while (!text.isEmpty() && (text.back().isSpace() || text.back().isPunct()) && text.back() != QLatin1Char(';'))
        text.chop(1);
    return excerpt.left(textStart) + text.toString() + QChar(0x2026) + excerpt.mid(tail);
}

} // namespace

namespace Html5Pages {

QString rootOf(const QString &path)
{
    // One step up for each folder in the path: "index.htm" gives nothing, "archive/2025/09.htm"
    // gives "../../".
    return QStringLiteral("../").repeated(path.count(QLatin1Char('/')));
}

QString linkRoot(const Site &site, const Page &page)
{
    // The "not found" page is shown at any address the visitor asked for.
    if (page.missing && !site.address.isEmpty())
        return escaped(site.address);
    return rootOf(page.path);
}

QString headLines(const Site &site, const Page &page)
{
    const QString root = linkRoot(site, page);
    QStringList lines{QStringLiteral("<meta charset=\"utf-8\">"),
                      QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"),
                      QStringLiteral("<title>") + escaped(page.title) + QStringLiteral("</title>")};
    const QString description = page.description.isEmpty() ? site.description : page.description;
    if (!description.isEmpty())
        lines << metaLine("name", "description", description);
    if (page.missing)
        lines << QStringLiteral("<meta name=\"robots\" content=\"noindex\">");
    // These lines need a full address, and the "not found" page has none of its own. Address and
    // path are joined with nothing between them, so the address has to end in "/".
    if (!site.address.isEmpty() && !page.missing) {
        // Many servers give "index.html", not "index.htm", for a folder: every address names its file.
        const QString url = site.address + page.path;
        lines << QStringLiteral("<link rel=\"canonical\" href=\"%1\">").arg(escaped(url))
              << metaLine("property", "og:type", page.article ? QStringLiteral("article") : QStringLiteral("website"))
              << metaLine("property", "og:title", page.title) << metaLine("property", "og:url", url)
              << metaLine("property", "og:site_name", site.blogName);
        if (!description.isEmpty())
            lines << metaLine("property", "og:description", description);
        // The page's picture goes before the site's; either one is a path from the site's root,
        // since the address is put in front.
        const QString image = page.image.isEmpty() ? site.shareImage : page.image;
        if (!image.isEmpty())
            lines << metaLine("property", "og:image", site.address + image);
    }
    if (site.rss)
        lines << QStringLiteral(
                     "<link rel=\"alternate\" type=\"application/rss+xml\" title=\"%1\" href=\"%2news.xml\">")
                     .arg(escaped(site.blogName), root);
    if (site.atom)
        lines << QStringLiteral(
                     "<link rel=\"alternate\" type=\"application/atom+xml\" title=\"%1\" href=\"%2atom.xml\">")
                     .arg(escaped(site.blogName), root);
    lines << QStringLiteral("<meta name=\"generator\" content=\"%1\">").arg(QLatin1String(Product::kVersionText));
    return lines.join(QStringLiteral("\r\n"));
}

void appendDocument(QByteArray &out, const BlogPageText::TemplateParts &layout, const Site &site, const Page &page)
{
    QStringList filled = layout.fillable;
    // Works on a copy of the fillable parts, so one layout serves many pages. Names and
    // descriptions are escaped here; the head, the content and the last update go in as finished
    // HTML.
    BlogPageText::replaceAll(filled, {{QStringLiteral("{$PAGE_LANG}"), escaped(site.language)},
                                      {QStringLiteral("{$PAGE_HEAD}"), headLines(site, page)},
                                      {QStringLiteral("{$PAGE_ROOT}"), linkRoot(site, page)},
                                      {QStringLiteral("{$PAGE_KIND}"), escaped(page.kind)},
                                      {QStringLiteral("{$PAGE_CONTENT}"), page.content},
                                      {QStringLiteral("{$BLOG_NAME}"), escaped(site.blogName)},
                                      {QStringLiteral("{$BLOG_OWNER}"), escaped(site.owner)},
                                      {QStringLiteral("{$BLOG_MAIL}"), escaped(BlogPageText::safeLink(site.mail))},
                                      {QStringLiteral("{$BLOG_DESCRIPTION}"), escaped(site.description)},
                                      {QStringLiteral("{$BLOG_LASTUPDATE}"), site.lastUpdate}});
    BlogPageText::appendParts(out, layout, filled);
}

QDateTime entryMoment(const TBlogEntry &entry, const QLocale &locale)
{
    const QDate date = BlogDates::parseDate(entry.date, locale);
    if (!date.isValid())
        return {};
    // An unreadable time counts as midnight, so the entry keeps its date; an unreadable date gives
    // an invalid moment.
    const QTime time = locale.toTime(entry.time.trimmed(), BlogDates::longTimeFormat(locale));
    return QDateTime(date, time.isValid() ? time : QTime(0, 0));
}

QString timeElement(const QDateTime &moment, const QString &text)
{
    // The datetime attribute needs a real moment, so a text that could not be parsed is shown
    // without the element.
    if (!moment.isValid())
        return escaped(text);
    return QStringLiteral("<time datetime=\"%1\">%2</time>").arg(isoMoment(moment), escaped(text));
}

QDateTime Site::momentOf(const TBlogEntry &entry) const
{
    // The zero character keeps date and time apart, so different pairs cannot run together into
    // one key. The locale is not part of the key: it must not change once moments have been looked
    // up.
    const QString key = entry.date + QChar(0) + entry.time;
    auto known = moments.known.constFind(key);
    // Invalid moments are kept too, so an unreadable date is not parsed again.
    if (known == moments.known.cend())
        known = moments.known.insert(key, entryMoment(entry, locale));
    return *known;
}

QString timeElement(const TBlogEntry &entry, const Site &site)
{
    return timeElement(site.momentOf(entry), entry.date + QStringLiteral(" - ") + entry.time);
}

QString descriptionOf(const TBlogEntry &entry)
{
    // The body is read only when the short text is empty, for example when it held nothing but
    // picture marks. The result is plain text on one line; callers escape it.
    QString text = QString(entry.shortblogtext).remove(QChar::ObjectReplacementCharacter).simplified();
    if (text.isEmpty())
        text = BlogText::plainTextOfHtml(entry.blogtext).simplified();
    if (BlogPageText::characterCount(text) <= kDescriptionLength)
        return text;
    // The ellipsis counts towards the limit: a text of 161 characters keeps at most 159 and gets
    // one more.
    return BlogPageText::leftCharacters(text, kDescriptionLength - 1).trimmed() + QChar(0x2026);
}

std::vector<BlogPageText::Replacement> entryValues(const TBlogEntry &entry, bool ownPage, bool hasPage,
                                                   const Site &site)
{
    const QString title = escaped(entry.title);
    const QString address = BlogPageText::pageAddress(entry.guid);
    QString heading;
    QString text;
    if (ownPage) {
        heading = QStringLiteral("<h1 class=\"entry-title\">") + title + QStringLiteral("</h1>");
        text = entry.blogtext;
    } else {
        // A listing links the title only when the entry has a page to lead to.
        heading = hasPage ? QStringLiteral("<h2 class=\"entry-title\"><a href=\"%1\">%2</a></h2>").arg(address, title)
                          : QStringLiteral("<h2 class=\"entry-title\">%1</h2>").arg(title);
        bool more = false;
        text = BlogText::listingExcerpt(entry.blogtext, kExcerptLength, &more);
        if (more)
            text = endAtAWord(text);
        // The excerpt is empty when the body shows nothing or the parser refuses it. `more` is
        // then false, so no "Read all" link follows.
        if (text.isEmpty())
            text = QStringLiteral("<p>") + escaped(descriptionOf(entry)) + QStringLiteral("</p>");
        // Takes the raw title, not the escaped one above, because the whole translated sentence is
        // escaped afterwards.
        if (more && hasPage)
            text += QStringLiteral("\r\n<p class=\"more\"><a href=\"%1\">%2</a></p>")
                        .arg(address, escaped(tr("Read all of \u201c%1\u201d").arg(entry.title)));
    }
    const QString link = BlogPageText::entryLink(entry);
    QString source;
    if (!link.isEmpty()) {
        // The link goes in as entryLink gives it, both as address and as label, while a
        // description is escaped here.
        const QString label = entry.linkdes.trimmed().isEmpty() ? link : escaped(entry.linkdes);
        source = QStringLiteral("<p class=\"entry-link\"><a href=\"%1\">%2</a></p>").arg(link, label);
    }
    return {{QStringLiteral("{$BLOG_HEADING}"), heading},
            {QStringLiteral("{$BLOG_SOURCE}"), source},
            {QStringLiteral("{$BLOG_LINK_DESC}"), BlogPageText::shortLinkDescription(entry.linkdes)},
            {QStringLiteral("{$BLOG_AUTHOR}"), escaped(entry.author)},
            {QStringLiteral("{$BLOG_DATE}"), timeElement(entry, site)},
            {QStringLiteral("{$BLOG_LINK}"), link},
            {QStringLiteral("{$BLOG_TITLE}"), hasPage ? BlogPageText::titleLink(entry) : title},
            {QStringLiteral("{$BLOG_TEXT}"), text}};
}

QString listPageName(int page)
{
    // Pages count from 1, and the first is the start page: 1 gives "index.htm", 2 gives
    // "page2.htm".
    return page <= 1 ? QStringLiteral("index.htm") : QStringLiteral("page%1.htm").arg(page);
}

QString listNavigation(int page, int pages)
{
    if (pages <= 1)
        return QString();
    QString nav = QStringLiteral("<nav class=\"pagination\" aria-label=\"%1\">").arg(escaped(tr("Entry pages")));
    // Lower numbers hold newer entries: page 2 of 3 links "index.htm" as newer and "page3.htm" as
    // older. The names carry no root, so the list pages must share one folder.
    if (page > 1)
        nav += QStringLiteral("\r\n<a class=\"newer\" rel=\"prev\" href=\"%1\">%2</a>")
                   .arg(listPageName(page - 1), escaped(tr("Newer entries")));
    nav += QStringLiteral("\r\n<span class=\"page-number\">%1</span>")
               .arg(escaped(tr("Page %1 of %2").arg(page).arg(pages)));
    if (page < pages)
        nav += QStringLiteral("\r\n<a class=\"older\" rel=\"next\" href=\"%1\">%2</a>")
                   .arg(listPageName(page + 1), escaped(tr("Older entries")));
    return nav + QStringLiteral("\r\n</nav>");
}

QString monthPagePath(int year, int month)
{
    // The month is padded to two digits: 2025 and 9 give "archive/2025/09.htm".
    return QStringLiteral("archive/%1/%2.htm").arg(year).arg(month, 2, 10, QLatin1Char('0'));
}

QString yearPagePath(int year)
{
    return QStringLiteral("archive/%1/index.htm").arg(year);
}

QString archiveIndexPath()
{
    return QStringLiteral("archive/index.htm");
}

QByteArray sitemap(const QString &address, const QList<std::pair<QString, QDate>> &pages)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\n";
    // An estimate that saves reallocations; the array still grows when paths are longer.
    out.reserve(out.size() + pages.size() * (address.size() + 80));
    for (const auto &[path, changed] : pages) {
        out += "<url><loc>";
        out += XmlEscape::all((address + path).toUtf8());
        out += "</loc>";
        // A page without a valid date is listed without a lastmod element.
        if (changed.isValid())
            out += "<lastmod>" + changed.toString(Qt::ISODate).toLatin1() + "</lastmod>";
        out += "</url>\n";
    }
    out += "</urlset>\n";
    return out;
}

QByteArray robots(const QString &address)
{
    // The sitemap is named by its full address, so this needs a site address ending in "/".
    return "User-agent: *\nAllow: /\nSitemap: " + (address + QStringLiteral("sitemap.xml")).toUtf8() + "\n";
}

} // namespace Html5Pages
