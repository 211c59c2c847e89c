/*
 * Publishes the blog database as a folder of pages and feeds. A run takes the folder's lock, reads
 * the records on a second thread while the output is prepared, and then follows one of two
 * layouts: classic writes a listing, entry pages and month pages; html5 writes list pages, entry
 * pages and a year and month archive. Pages go out through writePage, and the files they name
 * follow through m_copier. A failing step stores its message with fail and returns false, which
 * ends the run. Members carry records, templates and page text from step to step, so the order of
 * calls matters.
 */
#include "core/blog/BlogPublisher.h"

#include "core/blog/BlogDates.h"
#include "core/blog/BlogPageText.h"
#include "core/channel/ChannelText.h"
#include "core/common/AppFolder.h"
#include "core/common/Clock.h"
#include "core/common/Product.h"
#include "core/common/RunLock.h"
#include "core/common/XmlEscape.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using BlogPageText::Replacement;

namespace {

// For paths shown in messages; the files themselves are opened with plain "/" paths.
QString nativePath(const QString &folder, const QString &name)
{
    return QDir::toNativeSeparators(folder + QLatin1Char('/') + name);
}

// One line of the feed, ended by CR LF.
void appendFeedLine(QByteArray &feed, const char *open, const QString &value, const char *close)
{
    // Only the value is escaped. `open` and `close` are markup and go out as given, so they must
    // come from the code and not from an entry.
    feed += open;
    feed += XmlEscape::text(value.toUtf8());
    feed += close;
    feed += "\r\n";
}

// Why an entry with this guid gets no page of its own; empty when it gets one.
QString pageNameProblem(const QString &guid)
{
    // Each result is the end of a sentence that the callers build: its guid "x" is not a plain
    // file name.
    if (!BlogPageText::isPlainFileName(guid))
        return BlogPublisher::tr("is not a plain file name");
    // The pages the run writes besides the entry pages (compared without case, for servers
    // whose file systems ignore it).
    static const QStringList made = [] {
        // An entry with such a guid would overwrite that page, or be overwritten by it, depending
        // on which is written later. "INDEX" is refused like "index".
        QStringList names{QStringLiteral("index"), QStringLiteral("blogentries"), QStringLiteral("months")};
        for (int m = 1; m <= 12; ++m)
            names << BlogDates::monthName(m);
        return names;
    }();
    if (made.contains(guid, Qt::CaseInsensitive))
        return BlogPublisher::tr("names a page the blog is made of");
    // 255 bytes is the longest name most file systems take.
    if (guid.toUtf8().size() + 4 > 255)
        return BlogPublisher::tr("is too long for a file name");
    return QString();
}

// The text without the characters XML 1.0 cannot hold (C0 controls but tab and line ends).
QString xmlCharacters(const QString &text)
{
    const auto allowed = [](QChar ch) {
        const char16_t c = ch.unicode();
        return c >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r';
    };
    // Text without forbidden characters is handed back without building a new string.
    if (std::all_of(text.cbegin(), text.cend(), allowed))
        return text;
    QString kept;
    kept.reserve(text.size());
    for (const QChar ch : text) {
        if (allowed(ch))
            kept.append(ch);
    }
    return kept;
}

// The first picture of a body that lies in the blog's folder, for sharing; empty when none.
QString firstPicture(const QString &body)
{
    static const QRegularExpression picture(QStringLiteral("<img\\b[^>]*\\bsrc\\s*=\\s*[\"']([^\"'<>]+)[\"']"),
                                            QRegularExpression::CaseInsensitiveOption);
    // A plain search first spares bodies without pictures the regular expression, and gives it a
    // place to start for the others.
    const qsizetype at = body.indexOf(QLatin1String("<img"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    // Without a match the capture is empty, which the next test turns into "no picture". Only the
    // first picture with a quoted src is looked at: if it lies elsewhere, later ones are not
    // tried.
    const QString src = picture.match(body, at).captured(1).trimmed();
    // Relative, inside the folder: no scheme, no root, no way up.
    if (src.isEmpty() || src.contains(QLatin1Char(':')) || src.startsWith(QLatin1Char('/'))
        || src.startsWith(QLatin1Char('\\')) || src.contains(QLatin1String("..")))
        return QString();
    return src;
}

// The icons a page names (<link rel="icon" href="...">): the browser asks for them as for a
// picture.
QStringList iconsOf(const QByteArray &page)
{
    static const QRegularExpression link(QStringLiteral("<link\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression icon(QStringLiteral("\\brel\\s*=\\s*[\"']?[^\"'>]*\\bicon\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression href(QStringLiteral("\\bhref\\s*=\\s*[\"']([^\"'<>]+)[\"']"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    // Only the head is searched, so links in an entry's text do not count. The + 1 handles a page
    // without "</head>": indexOf gives -1, left(0) is empty and no icon is found.
    const QString text = QString::fromUtf8(page.left(page.indexOf("</head>") + 1));
    for (const QRegularExpressionMatch &match : link.globalMatch(text)) {
        const QString element = match.captured(0);
        // "icon" has to stand as a word of its own within rel, so "shortcut icon" and
        // "apple-touch-icon" both match.
        if (icon.match(element).hasMatch())
            found << href.match(element).captured(1);
    }
    // An icon link without a readable href has added an empty string.
    found.removeAll(QString());
    return found;
}

// Makes the folders on the way to `relative` inside `root` without following a link; false
// with errno set when one cannot be made or is not a folder.
bool makeParentFolders(const QString &root, const QString &relative)
{
    // "archive/2024/05.htm" has three parts, of which the first two are folders to make; the last
    // is the file and is left alone. A name without "/" needs nothing.
    const QList<QByteArray> parts = QFile::encodeName(relative).split('/');
    if (parts.size() < 2)
        return true;
    // Each folder is made and opened relative to the descriptor of the one above it, so a folder
    // that is exchanged for a link during the walk cannot lead it elsewhere.
    int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (qsizetype i = 0; fd >= 0 && i + 1 < parts.size(); ++i) {
        // EEXIST is no failure yet: whether the existing thing is a real folder is decided by the
        // openat below.
        if (::mkdirat(fd, parts.at(i).constData(), 0777) != 0 && errno != EEXIST) {
            // close may change errno, and the caller builds its message from it, so the value is
            // saved first.
            const int saved = errno;
            ::close(fd);
            errno = saved;
            return false;
        }
        // O_NOFOLLOW makes a symbolic link at this name fail, even when it points to a folder.
        const int next = ::openat(fd, parts.at(i).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int saved = errno;
        ::close(fd);
        // On failure `next` is -1, which ends the loop and leads to the false below; errno still
        // tells the reason, since it is restored after the close.
        fd = next;
        errno = saved;
    }
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// The year an archived entry is listed under: its stored year, else its date's; 0 when
// neither reads.
int entryYear(const TBlogEntry &entry, const QLocale &locale)
{
    bool ok = false;
    const int year = entry.Year.trimmed().toInt(&ok);
    // A stored " 2019 " counts as 2019. Empty text, "0" or words fall through to the date.
    if (ok && year > 0)
        return year;
    const QDate date = BlogDates::parseDate(entry.date, locale);
    return date.isValid() ? date.year() : 0;
}

} // namespace

BlogPublishFolders BlogPublishFolders::standard()
{
    // The order is that of the struct's members: database, templates, published folder.
    return {TBlogDatabase::defaultPath(), AppFolder::filePath(QStringLiteral("template")),
            AppFolder::filePath(QStringLiteral("published"))};
}

QString BlogPublisher::defaultChannelDescription()
{
    return QStringLiteral("Description of the contents of this channel");
}

QString BlogPublisher::remotePathFromSite(const QString &site)
{
    if (site.isEmpty() || site.endsWith(QLatin1Char('/')))
        return site;
    // Page names are appended directly to the result, so it has to end in a slash: "blog" becomes
    // "blog/". An empty address stays empty, because "/" would mean the root of a server.
    return site + QLatin1Char('/');
}

QString BlogPublisher::generatorText()
{
    return QLatin1String(Product::kVersionText) + QStringLiteral(", ")
           + QUrl(QLatin1String(Product::kWebAddress)).host() + QStringLiteral("/jx");
}

QString BlogPublisher::feedFileName()
{
    return QStringLiteral("news.xml");
}

bool BlogPublisher::removesFeed(const QString &published, const BlogPublishOptions &options)
{
    // True only when the last run wrote the feed and this one will not. publish() then refuses to
    // start unless options.removeFeed is set.
    return !options.generateFeed && PublishedFolder::lastRunMade(published, feedFileName());
}

QString BlogPublisher::feedRemovalQuestion()
{
    return tr("This run will remove %1 from the site; readers subscribed to it will stop getting entries. "
              "Remove it?")
        .arg(feedFileName());
}

BlogPublisher::BlogPublisher(BlogPublishFolders folders, const Clock &clock, const QLocale &locale)
    : m_folders(std::move(folders)), m_shippedTemplates(AppFolder::shippedFilePath(QStringLiteral("template"))),
      m_clock(clock), m_locale(locale)
{
}

BlogPublisher::~BlogPublisher() = default;

BlogPublisher::Result BlogPublisher::publish(const BlogPublishOptions &options, const BlogPublishOutlets &outlets)
{
    // Results of an earlier run are dropped first, so the same object can publish again and its
    // error, notices and counts belong to this run alone.
    m_outlets = outlets;
    m_error.clear();
    m_notices.clear();
    m_templates.clear();
    m_entryTemplate = std::nullopt;
    m_counts = {};
    // Two runs into one folder would rename each other's files away half-way.
    RunLock lock(QDir::cleanPath(m_folders.published) + QStringLiteral(".lock"), tr("A publish of this blog"));
    // The lock object lives until the function returns, so it also covers finish() and the
    // clearing of the members below.
    if (!lock.acquire(options.lockWaitMs)) {
        fail(lock.errorString());
        return Result::Failed;
    }
    // This is settled before the output object exists, so a refused run has not touched the
    // published folder.
    if (!options.removeFeed && removesFeed(m_folders.published, options)) {
        fail(tr("This run will remove %1 from the site; readers subscribed to it will stop getting entries.")
                 .arg(feedFileName()));
        return Result::Failed;
    }
    // Made anew for each run. The writer given to m_copier below uses it, so nothing may be copied
    // after it is reset at the end.
    m_output = std::make_unique<PublishedFolder>(m_folders.published);
    m_output->setRemovingOutlet([this](const QString &name) {
        if (m_outlets.status)
            status(QStringLiteral("Removing old file called ") + name);
    });
    m_copier = std::make_unique<ReferencedFileCopier>(m_folders.templates, m_folders.published);
    m_copier->setNoticeOutlet([this](const QString &text) {
        m_notices << text;
        status(text);
    });
    // Copied files are written by the same object as the pages and not straight to the disk. A
    // source that cannot be opened gives false, and a readable one is held in memory whole.
    m_copier->setWriter([this](const QString &target, const QString &source) {
        QFile file(source);
        return file.open(QIODevice::ReadOnly) && m_output->write(target, file.readAll());
    });
    // Stand-in pages are filled from the templates already read, so building one cannot fail.
    m_layout = options.layout;
    // Builds the page an entry would have in the current layout, without writing it. The callback
    // runs later, while pages are being published, so it reads the layout from m_layout and not
    // from `options`. In html5 it needs the template parts set by html5Templates, which
    // publishHtml5 calls before its first entry page. In classic an unreadable template gives an
    // empty page.
    m_entryReferences = std::make_unique<EntryPageReferences>([this](const TBlogEntry &entry) {
        QByteArray page;
        if (m_layout == BlogLayout::Html5) {
            appendHtml5EntryPage(page, entry);
            return page;
        }
        QStringList snippet;
        QStringList body;
        if (fillEntry(entry, snippet, body))
            appendEntryPage(page, entry, body);
        return page;
    });

    // The records are read, and the feed's items made from them, on a thread of their own
    // while the published folder is emptied: the one mostly computes, the other mostly waits
    // for the file system. The feed lists the current records by date, so they are read in
    // that order then, and put in the pages' order by publishEntries.
    BlogRecords blog;
    // The html5 layout lists the newest entries first.
    const TBlogDatabase::Order order = options.generateFeed || options.layout == BlogLayout::Html5
                                           ? TBlogDatabase::Order::DateDescending
                                           : TBlogDatabase::Order::IdDescending;
    // The thread writes only to `blog`, a local variable captured by reference, and nobody else
    // looks at it before wait() returns. The folders and the locale it reads from this object do
    // not change meanwhile.
    const std::unique_ptr<QThread> reader(QThread::create([&] {
        blog = readRecords(m_folders.database, order);
        if (options.generateFeed && blog.current)
            blog.feedItems = feedItems(*blog.current, options.blogPath, m_locale, options.feedFullText);
    }));
    reader->start();
    // fail() returns false, so `emptied` is false exactly when begin() failed, and the message is
    // already stored.
    const bool emptied = m_output->begin(options.rebuild) || fail(m_output->errorString());
    // Needed even when begin() failed: the thread still uses `blog`, `order` and `options`, which
    // would end with this function.
    reader->wait();

    Result result = Result::Failed;
    if (emptied) {
        // The reader cannot call fail() itself, so its error travels in `blog` and is reported
        // here.
        if (!blog.current) {
            fail(blog.error);
        } else {
            // The records are counted by reading them: the table is read once.
            records(QString::number(blog.current->size()) + QStringLiteral(" Records processed.."));
            // A failure to read the archived records does not stop the run yet. m_archived is then
            // empty and m_archivedError holds the reason, which is reported at the step that needs
            // those records.
            m_archived = std::move(blog.archived);
            m_archivedError = blog.error;
            m_feedItems = std::move(blog.feedItems);
            if (blog.current->isEmpty())
                result = Result::NothingToPublish;
            else if (options.layout == BlogLayout::Html5) {
                // The order matters: publishHtml5 leaves the entries in m_byDate, and
                // createrssfeed takes them from there. The && chain stops at the first failing
                // step, so its message stays the last one stored.
                if (publishHtml5(options, std::move(*blog.current))
                    && (!options.generateFeed || createrssfeed(options))) {
                    status(QStringLiteral("Publishing done.."));
                    result = Result::Done;
                }
            } else if (publishEntries(options, std::move(*blog.current))
                       && (!options.generateFeed || createrssfeed(options)) && process_archives())
                result = Result::Done;
        }
    }
    // A broken run deletes nothing: the pages of the last complete run stay.
    if (emptied && !m_output->finish(result != Result::Failed) && result != Result::Failed) {
        // finish() is called for a failed run too, but its own error counts only when everything
        // before went well; otherwise it would hide the first cause. NothingToPublish is not a
        // failure, so finish() is then told that the run was complete.
        fail(m_output->errorString());
        result = Result::Failed;
    }
    // Taken before m_output is reset, as the object holding the counts is gone afterwards.
    m_counts = {m_output->writtenCount(), m_output->unchangedCount(), m_output->deletedCount()};
    m_output.reset();
    m_archived = std::nullopt;
    m_feedItems = {};
    // The templates are read again in the next run, so edits made between two runs take effect.
    m_templates.clear();
    m_entryTemplate = std::nullopt;
    m_copier.reset();
    m_entryReferences.reset();
    m_byDate = std::nullopt;
    m_layoutParts = std::nullopt;
    m_entryParts = std::nullopt;
    m_sitemap.clear();
    return result;
}

BlogPublisher::BlogRecords BlogPublisher::readRecords(const QString &path, TBlogDatabase::Order currentOrder)
{
    BlogRecords blog;
    // The connection is local, so it is opened and used on the thread that calls this and ends
    // with the function.
    TBlogDatabase database;
    if (database.connect(path)) {
        blog.current = database.read_entries_sorted(TBlogDatabase::Table::Active, currentOrder);
        // After a failed first read the second is not tried, so lastError still describes the
        // failure that matters.
        if (blog.current)
            blog.archived =
                database.read_entries_sorted(TBlogDatabase::Table::Archived, TBlogDatabase::Order::DateDescending);
    }
    // Read in any case; callers look at it only when `current` or `archived` is empty.
    blog.error = database.lastError();
    return blog;
}

bool BlogPublisher::publishEntries(const BlogPublishOptions &options, QList<TBlogEntry> entries)
{
    m_byDate = std::nullopt;
    // Pointers into `entries` spare copying the records for sorting. They hold only while that
    // list stays unchanged, which is why it is moved away only after the last page.
    std::vector<const TBlogEntry *> byId;
    byId.reserve(size_t(entries.size()));
    for (const TBlogEntry &entry : std::as_const(entries))
        byId.push_back(&entry);
    // With a feed the records arrive by date, and the pages want the highest id first: ids 3, 7, 5
    // become 7, 5, 3. Equal ids are ordered by their key, so the result is the same each time.
    // Without a feed they were already read by id.
    if (options.generateFeed) {
        std::sort(byId.begin(), byId.end(), [](const TBlogEntry *a, const TBlogEntry *b) {
            return a->id != b->id ? a->id > b->id : a->key > b->key;
        });
    }

    // What the start page references comes from the template folder first.
    QFile top(m_folders.templates + QStringLiteral("/top.htm"));
    if (!templateInsideItsFolder(QStringLiteral("top.htm")))
        return false;
    if (!top.open(QIODevice::ReadOnly))
        return fail(tr("Cannot read file %1:\n%2.").arg(QDir::toNativeSeparators(top.fileName()), top.errorString()));
    // The references are taken from the raw template, before any placeholder is filled.
    m_copier->copyAll(BlogReferencedFiles::process_images(top.readAll()), m_outlets.status);
    top.close();

    // templateLines hands out a copy of its cached lines, so filling and extending them here
    // leaves the template as it was.
    auto index = templateLines(QStringLiteral("top.htm"));
    if (!index)
        return false;
    const TBlogInformation &information = options.information;
    // The mail address passes safeLink before it is escaped, as a link of an entry does. The
    // archives placeholder is replaced by nothing, since an unreplaced one would stay visible in
    // the page.
    BlogPageText::replaceAll(
        *index,
        {{QStringLiteral("{$BLOG_NAME}"), BlogPageText::escaped(information.blogname)},
         {QStringLiteral("{$BLOG_OWNER}"), BlogPageText::escaped(information.blogowner)},
         {QStringLiteral("{$BLOG_MAIL}"), BlogPageText::escaped(BlogPageText::safeLink(information.blogemail))},
         {QStringLiteral("{$BLOG_ARCHIVES}"), QString()},
         {QStringLiteral("{$BLOG_LASTUPDATE}"), BlogPageText::escaped(BlogDates::stampText(m_clock.now(), m_locale))}});
    index->append(QStringLiteral("<!-- start of blogging data -->"));
    // At this point the start page has no end yet; it is written again, with the lines of
    // bottom.htm, after the entries.
    if (!writePage(QStringLiteral("index.htm"), *index))
        return false;

    // The listing grows to megabytes: it is kept as the bytes it is written as.
    QByteArray listing;
    // The position is also the number shown in markers and messages. If the record at position 0
    // is skipped as archived, the first marker in the listing is #1.
    for (size_t position = 0; position < byId.size(); ++position) {
        const TBlogEntry &entry = *byId[position];
        // Such a record gets no snippet and no page, but its position still counts.
        if (entry.archived != 0)
            continue;
        if (!publishEntry(entry, int(position), listing))
            return false;
    }

    status(QStringLiteral("Publishing done.."));
    const auto bottom = templateLines(QStringLiteral("bottom.htm"));
    if (!bottom)
        return false;
    *index += *bottom;
    if (!writePage(QStringLiteral("blogentries.htm"), listing) || !writePage(QStringLiteral("index.htm"), *index))
        return false;
    // createrssfeed expects the entries in the order they were read, by date, so `entries` itself
    // was left unsorted above. The pointers in byId are not used after this.
    if (options.generateFeed)
        m_byDate = std::move(entries);
    return true;
}

const BlogPageText::TemplateParts *BlogPublisher::entryTemplate()
{
    // The template is split once per run. The returned pointer leads into m_entryTemplate and is
    // good until publish() resets it; a null pointer means that the error is already stored.
    if (!m_entryTemplate) {
        const auto lines = templateLines(QStringLiteral("blogs.htm"));
        if (!lines)
            return nullptr;
        m_entryTemplate = BlogPageText::templateParts(*lines);
    }
    return &*m_entryTemplate;
}

std::vector<Replacement> BlogPublisher::entryValues(const TBlogEntry &entry, const QString &titleLink,
                                                    const QString &text)
{
    // {$BLOG_TEXT} has to stay last, because fillEntry exchanges the value at the back to get from
    // the full text to the short one. `titleLink` and `text` must be HTML already; the other
    // values are escaped here.
    return {{QStringLiteral("{$BLOG_LINK_DESC}"), BlogPageText::shortLinkDescription(entry.linkdes)},
            {QStringLiteral("{$BLOG_AUTHOR}"), BlogPageText::escaped(entry.author)},
            {QStringLiteral("{$BLOG_DATE}"), BlogPageText::dateStamp(entry)},
            {QStringLiteral("{$BLOG_LINK}"), BlogPageText::entryLink(entry)},
            {QStringLiteral("{$BLOG_TITLE}"), titleLink},
            {QStringLiteral("{$BLOG_TEXT}"), text}};
}

bool BlogPublisher::fillEntry(const TBlogEntry &entry, QStringList &snippet, QStringList &body)
{
    const BlogPageText::TemplateParts *parts = entryTemplate();
    if (!parts)
        return false;
    // One pass each, all placeholders at once: no value is searched for placeholders again.
    std::vector<Replacement> values = entryValues(entry, BlogPageText::titleLink(entry), entry.blogtext);
    // The page gets the whole body and the listing the short text; the other values are the same
    // for both, so they are computed once.
    body = parts->fillable;
    BlogPageText::replaceAll(body, values);
    values.back().second = BlogPageText::shortText(entry);
    snippet = parts->fillable;
    BlogPageText::replaceAll(snippet, values);
    return true;
}

void BlogPublisher::appendEntryPage(QByteArray &page, const TBlogEntry &entry, const QStringList &body) const
{
    // m_entryTemplate is used without a test, so a successful fillEntry has to come first; it also
    // supplies `body`.
    BlogPageText::appendEntryPage(page, entry.title, *m_entryTemplate, body);
}

bool BlogPublisher::publishEntry(const TBlogEntry &entry, int position, QByteArray &listing)
{
    if (m_outlets.status) // the text is built only for someone who reads it
        status(QStringLiteral("Publishing record # ") + QString::number(position));
    QStringList snippet;
    QStringList body;
    if (!fillEntry(entry, snippet, body))
        return false;
    // The entry goes into the listing before its guid is examined, so an entry that can get no
    // page is still listed with its marker.
    listing += BlogPageText::entryMarker(position).toUtf8();
    listing += "\r\n";
    BlogPageText::appendParts(listing, *m_entryTemplate, snippet);

    if (const QString problem = pageNameProblem(entry.guid); !problem.isEmpty()) {
        status(tr("Record # %1 gets no page: its guid \"%2\" %3.").arg(position).arg(entry.guid, problem));
        // A guid that cannot name a page is reported but does not end the run.
        return true;
    }
    m_buffer.truncate(0); // keeps its room for the next page
    appendEntryPage(m_buffer, entry, body);
    if (!writePage(entry.guid + QStringLiteral(".htm"), m_buffer))
        return false;
    // The page is still in m_buffer, as writing it does not change the buffer, so its references
    // can be read from there.
    m_copier->copyAll(m_entryReferences->process_images(entry, m_buffer), m_outlets.status);
    return true;
}

BlogPublisher::FeedItems BlogPublisher::feedItems(const QList<TBlogEntry> &entries, const QString &blogPath,
                                                  const QLocale &locale, bool fullText)
{
    // The items come out in the order of `entries`. At the first date that cannot be read the work
    // stops, and badDate holds the index of that entry; createrssfeed turns it into the error of
    // the run. This function reports nothing itself, because publish() calls it on the reading
    // thread.
    FeedItems items;
    qsizetype size = 0;
    for (const TBlogEntry &entry : entries)
        size += 160 + entry.title.size() + blogPath.size() + entry.guid.size() + entry.shortblogtext.size()
                + (fullText ? entry.blogtext.size() + 40 : 0);
    items.bytes.reserve(size); // a guess, right for texts in ASCII
    // Many entries share a day; each date text is read once, each time text too.
    QHash<QString, QDate> dates;
    // Both tables are keyed by the text as stored, so two spellings of the same time are simply
    // parsed twice.
    QHash<QString, QTime> times;
    const QString timeFormat = BlogDates::longTimeFormat(locale);
    // A guid is a permanent link only as a full address; without the site's address the
    // item's guid is the entry's own.
    const bool permaLinks = QUrl(blogPath).isValid() && !QUrl(blogPath).isRelative();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const TBlogEntry &entry = entries.at(i);
        auto date = dates.constFind(entry.date);
        if (date == dates.cend())
            date = dates.insert(entry.date, BlogDates::parseDate(entry.date, locale));
        // Unlike an unreadable time, an unreadable date gives no moment to put into the feed.
        if (!date->isValid()) {
            items.badDate = i;
            return items;
        }
        auto time = times.constFind(entry.time);
        if (time == times.cend()) {
            // Parsing uses the same locale and long format in which the blog's times are stored;
            // blanks around the text do not matter.
            const QTime read = locale.toTime(entry.time.trimmed(), timeFormat);
            // An unreadable time is not worth losing the item: it starts the day.
            time = times.insert(entry.time, read.isValid() ? read : QTime(0, 0));
        }
        // The entry's date and time are local; the feed gives that moment in UTC.
        const QByteArray pubDate = "    <pubDate>" + ChannelText::datestamp(QDateTime(*date, *time)) + "</pubDate>\r\n";
        items.bytes += "   <item>\r\n";
        appendFeedLine(items.bytes, "    <title>", entry.title, "</title>");
        // Nothing is put between address and guid, so blogPath has to bring its own final slash.
        const QString page = blogPath + entry.guid + QStringLiteral(".htm");
        appendFeedLine(items.bytes, "    <link>", page, "</link>");
        // Object marks (U+FFFC) in a short text stored before they were left out are no text.
        // Readers show a description as HTML: the short text is plain text, so it is escaped
        // as HTML first, then whole for the feed ("<b>" reads as "<b>", not bold).
        const QString shortText = QString(entry.shortblogtext).remove(QChar::ObjectReplacementCharacter);
        items.bytes += "    <description>";
        // Two levels of escaping: the short text "<b>" is first "&lt;b&gt;" and then
        // "&amp;lt;b&amp;gt;". The feed parser undoes one level and the HTML display the other, so
        // the reader sees the characters themselves.
        items.bytes += XmlEscape::all(BlogPageText::escaped(shortText).toUtf8());
        items.bytes += " ...</description>\r\n";
        if (fullText) {
            items.bytes += "    <content:encoded>";
            // The body is HTML already and is escaped once. Control characters are dropped first,
            // since XML 1.0 does not allow them even as references and one of them would make the
            // whole feed unreadable.
            items.bytes += XmlEscape::all(xmlCharacters(entry.blogtext).toUtf8());
            items.bytes += "</content:encoded>\r\n";
        }
        if (permaLinks)
            appendFeedLine(items.bytes, "    <guid isPermaLink=\"true\">", page, "</guid>");
        else
            appendFeedLine(items.bytes, "    <guid isPermaLink=\"false\">", entry.guid, "</guid>");
        items.bytes += pubDate;
        items.bytes += "   </item>\r\n";
    }
    return items;
}

bool BlogPublisher::createrssfeed(const BlogPublishOptions &options)
{
    const QString now1 = QString::fromLatin1(ChannelText::datestamp(m_clock.now()));
    const QString now2 = QString::fromLatin1(ChannelText::datestamp(m_clock.now()));
    Q_ASSERT(m_byDate); // read by publishEntries
    // Takes the list over and leaves the member empty. Its order is the one in which feedItems saw
    // the entries, so badDate can be used as an index into it.
    const QList<TBlogEntry> entries = m_byDate ? std::move(*m_byDate) : QList<TBlogEntry>();
    m_byDate = std::nullopt;
    const FeedItems items = std::move(m_feedItems);
    m_feedItems = {};
    // The items were made with the records; the run reports them at this step.
    const qsizetype reported = items.badDate >= 0 ? items.badDate + 1 : entries.size();
    // With badDate 2 the steps #0, #1 and #2 are reported and then the run fails, as if the items
    // were being made now.
    if (m_outlets.status) {
        for (qsizetype i = 0; i < reported; ++i)
            status(QStringLiteral("Publishing feeditem # ") + QString::number(i));
    }
    if (items.badDate >= 0) {
        const TBlogEntry &entry = entries.at(items.badDate);
        return fail(
            tr("The entry \"%1\" has the date \"%2\", which is not a valid date.").arg(entry.title, entry.date));
    }

    QByteArray feed;
    feed.reserve(items.bytes.size() + 1024);
    feed += "<?xml version=\"1.0\"?>\r\n"
            " <rss version=\"2.0\" xmlns:atom=\"http://www.w3.org/2005/Atom\"";
    // The items use the prefix "content" only when full texts were asked for. This flag has to be
    // the same one that was given to feedItems, otherwise the prefix would be undeclared.
    if (options.feedFullText)
        feed += " xmlns:content=\"http://purl.org/rss/1.0/modules/content/\"";
    feed += ">\r\n"
            "  <channel>\r\n";
    // Readers and validators find the feed's own address here; only a full address serves.
    const QUrl site(options.blogPath);
    // An empty or relative address is left out here, although the channel's link element below is
    // written with whatever was given.
    if (site.isValid() && !site.isRelative()) {
        feed += "  <atom:link href=\"";
        feed += XmlEscape::attributeValue((options.blogPath + QStringLiteral("news.xml")).toUtf8());
        feed += "\" rel=\"self\" type=\"application/rss+xml\"/>\r\n";
    }
    appendFeedLine(feed, "  <generator>", generatorText(), "</generator>");
    appendFeedLine(feed, "  <lastBuildDate>", now1, "</lastBuildDate>");
    appendFeedLine(feed, "  <title>", options.channelTitle, "</title>");
    appendFeedLine(feed, "  <link>", options.blogPath, "</link>");
    appendFeedLine(feed, "  <description>", options.channelDescription, "</description>");
    appendFeedLine(feed, "  <pubDate>", now2, "</pubDate>");
    feed += items.bytes;
    feed += "  </channel>\r\n"
            " </rss>\r\n";
    // The Atom feed is tried only after news.xml has been written, and a failure of either fails
    // the step.
    return writePage(feedFileName(), feed) && (!options.atomFeed || writeAtomFeed(options, entries));
}

bool BlogPublisher::process_archives()
{
    const auto months = templateLines(QStringLiteral("months.htm"));
    if (!months)
        return false;
    // The index grows by one line per month and starts from the lines of the template.
    QStringList index = *months;
    // The archived records are read once, by date, and each month takes its own in that order:
    // those whose month equals its name when ASCII letters are compared without case, as the
    // database compares them for one month.
    if (!m_archived)
        return fail(m_archivedError);
    const QList<TBlogEntry> archived = std::move(*m_archived);
    m_archived = std::nullopt;
    records(QString::number(archived.size()) + QStringLiteral(" archived records processed.."));
    // Thirteen places let the month numbers 1 to 12 serve as indexes; place 0 stays unused.
    std::array<QByteArray, 13> monthNames;
    for (int m = 1; m <= 12; ++m)
        monthNames[size_t(m)] = BlogDates::monthName(m).toUtf8();
    std::array<QList<const TBlogEntry *>, 13> byMonth;
    // The lists hold pointers into `archived`, which therefore has to outlive the loop over the
    // months. Because the records are taken in date order, each list is in date order too. A
    // record whose month text is none of the twelve names lands in no list and so on no month
    // page.
    for (const TBlogEntry &entry : archived) {
        const QByteArray month = entry.month.toUtf8();
        for (int m = 1; m <= 12; ++m) {
            if (ChannelText::equalsIgnoringCase(month, monthNames[size_t(m)])) {
                byMonth[size_t(m)].append(&entry);
                break;
            }
        }
    }

    for (int m = 1; m <= 12; ++m) {
        const QString month = BlogDates::monthName(m);
        QStringList listing;
        status(QStringLiteral("Scanning month #") + QString::number(m));
        const QList<const TBlogEntry *> &entries = byMonth[size_t(m)];
        // A month without entries appears in the index as plain text without a link; its page is
        // written all the same, with an empty listing.
        if (entries.isEmpty()) {
            index.append(month + QStringLiteral("<br>"));
        } else {
            status(QStringLiteral("Processing ") + month);
            if (m_outlets.beep)
                m_outlets.beep();
            // %1 appears twice and both places get the month's name; %2 gets the number of
            // entries.
            index.append(QStringLiteral("<a href=\"%1.htm\" title=\"%2 Entries in this archive\" "
                                        "target=\"blogframe\">%1</a><br>")
                             .arg(month)
                             .arg(entries.size()));
            // Under a heading per year, newest year first; by date within a year.
            QList<std::pair<int, const TBlogEntry *>> byYear;
            byYear.reserve(entries.size());
            for (const TBlogEntry *entry : entries)
                byYear.append({entryYear(*entry, m_locale), entry});
            // The sort has to be stable, as it compares only years: the date order the entries
            // came in is what keeps them sorted within a year. Years 2020, 2021, 2020 become 2021,
            // 2020, 2020.
            std::stable_sort(byYear.begin(), byYear.end(),
                             [](const auto &a, const auto &b) { return a.first > b.first; });
            // -1 differs from the 0 that entryYear gives for an unreadable year, so the first
            // entry starts a new group in that case as well. The group of year 0 comes after the
            // years and gets no heading of its own.
            int heading = -1;
            for (qsizetype k = 0; k < byYear.size(); ++k) {
                const TBlogEntry &entry = *byYear.at(k).second;
                if (byYear.at(k).first != heading) {
                    heading = byYear.at(k).first;
                    if (heading > 0)
                        listing.append(QStringLiteral("<h2>%1</h2>").arg(heading));
                }
                const BlogPageText::TemplateParts *parts = entryTemplate();
                if (!parts)
                    return false;
                if (m_outlets.status)
                    status(QStringLiteral("Publishing record # ") + QString::number(k));
                const QString titleLink = BlogPageText::titleLink(entry);
                // A fresh copy from the cache for each entry; filling the same lines twice would
                // find no placeholders left.
                auto lines = templateLines(QStringLiteral("archives.htm"));
                if (!lines)
                    return false;
                BlogPageText::replaceAll(*lines, {{QStringLiteral("{$BLOG_DATE}"), BlogPageText::escaped(entry.date)},
                                                  {QStringLiteral("{$BLOG_TITLE}"), titleLink}});
                listing += *lines;
                // The page of an archived entry is the filled blogs.htm alone, without the title,
                // head and back link that appendEntryPage puts around a current one.
                QStringList page = parts->fillable;
                BlogPageText::replaceAll(page, entryValues(entry, titleLink, entry.blogtext));
                if (const QString problem = pageNameProblem(entry.guid); !problem.isEmpty()) {
                    status(
                        tr("Archived record # %1 gets no page: its guid \"%2\" %3.").arg(k).arg(entry.guid, problem));
                    // The entry's lines are already in the listing, so it stays on the month page
                    // with its title.
                    continue;
                }
                m_buffer.truncate(0);
                BlogPageText::appendParts(m_buffer, *parts, page);
                if (!writePage(entry.guid + QStringLiteral(".htm"), m_buffer))
                    return false;
                // An archived entry shows its pictures as a current one does (its page is the
                // current page's filled template, which is all that references files there).
                m_copier->copyAll(m_entryReferences->process_images(entry, m_buffer), m_outlets.status);
            }
        }
        // This overload builds the page in m_buffer and leaves it there, so from here on the
        // buffer holds the month page and no longer that of an entry.
        if (!writePage(month + QStringLiteral(".htm"), BlogPageText::monthPage(month, listing)))
            return false;
        if (!entries.isEmpty()) // what the archive template references
            m_copier->copyAll(BlogReferencedFiles::process_images(m_buffer), m_outlets.status);
        // Written after each month with the lines gathered so far; the version of the twelfth
        // round is the complete one.
        if (!writePage(QStringLiteral("months.htm"), index))
            return false;
    }
    // The last page written was months.htm, so these are the files the month index refers to.
    m_copier->copyAll(BlogReferencedFiles::process_images(m_buffer), m_outlets.status);
    status(QStringLiteral("Publishing done.."));
    return true;
}

bool BlogPublisher::writeAtomFeed(const BlogPublishOptions &options, const QList<TBlogEntry> &entries)
{
    const QUrl site(options.blogPath);
    const bool addressed = site.isValid() && !site.isRelative();
    // Atom wants RFC 3339 times. In UTC the ISO form ends in "Z", as in "2024-05-01T10:00:00Z",
    // which fits.
    const auto iso = [](const QDateTime &moment) { return moment.toUTC().toString(Qt::ISODate).toUtf8(); };
    const QByteArray now = iso(m_clock.now());
    QByteArray feed;
    feed.reserve(4096 + entries.size() * 600);
    feed += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<feed xmlns=\"http://www.w3.org/2005/Atom\"";
    // An empty xml:lang would declare the language unknown, so the attribute is left out without a
    // language.
    if (!options.language.isEmpty())
        feed += " xml:lang=\"" + XmlEscape::attributeValue(options.language.toUtf8()) + '"';
    feed += ">\r\n";
    appendFeedLine(feed, " <title>", options.channelTitle, "</title>");
    if (!options.channelDescription.isEmpty())
        appendFeedLine(feed, " <subtitle>", options.channelDescription, "</subtitle>");
    // Serves as the feed's own link and as its id, so the id changes when the blog moves to
    // another address. It is used only when the address is a full one.
    const QByteArray self = XmlEscape::attributeValue((options.blogPath + QStringLiteral("atom.xml")).toUtf8());
    if (addressed) {
        feed += " <link rel=\"alternate\" type=\"text/html\" href=\""
                + XmlEscape::attributeValue((options.blogPath + QStringLiteral("index.htm")).toUtf8()) + "\"/>\r\n";
        feed += " <link rel=\"self\" type=\"application/atom+xml\" href=\"" + self + "\"/>\r\n";
        feed += " <id>" + self + "</id>\r\n";
    } else {
        // Without an address the feed is named by its blog: the same every run.
        feed += " <id>urn:uuid:"
                + QUuid::createUuidV5(QUuid(), options.channelTitle).toString(QUuid::WithoutBraces).toUtf8()
                + "</id>\r\n";
    }
    feed += " <updated>" + now + "</updated>\r\n";
    appendFeedLine(feed, " <generator>", generatorText(), "</generator>");
    // Atom needs an author for each entry. This one stands for the whole feed, so entries without
    // an author can leave theirs out below, and the title fills in when no owner is given.
    const QString owner =
        options.information.blogowner.isEmpty() ? options.channelTitle : options.information.blogowner;
    appendFeedLine(feed, " <author><name>", owner, "</name></author>");
    Html5Pages::Site dates; // reads each date and time text once
    // momentOf reads the stored texts in this locale, so it must be the one they were written
    // with; the other members of the object are not needed here.
    dates.locale = m_locale;
    for (const TBlogEntry &entry : entries) {
        const QDateTime moment = dates.momentOf(entry);
        const QString page = options.blogPath + entry.guid + QStringLiteral(".htm");
        feed += " <entry>\r\n";
        appendFeedLine(feed, "  <title>", entry.title, "</title>");
        feed += "  <link rel=\"alternate\" type=\"text/html\" href=\"" + XmlEscape::attributeValue(page.toUtf8())
                + "\"/>\r\n";
        // The entry's guid names it for its whole life, with or without the site's address.
        const QUuid uuid = QUuid::fromString(entry.guid.size() == 32
                                                 ? entry.guid.left(8) + QLatin1Char('-') + entry.guid.mid(8, 4)
                                                       + QLatin1Char('-') + entry.guid.mid(12, 4) + QLatin1Char('-')
                                                       + entry.guid.mid(16, 4) + QLatin1Char('-') + entry.guid.mid(20)
                                                 : entry.guid);
        // With a site address the page's address is the id. Otherwise a guid that reads as a UUID
        // is used directly, where 32 characters get hyphens after the 8th, 12th, 16th and 20th
        // first. For other guids a version 5 UUID is computed from the text; the same guid gives
        // the same id in each run, so readers do not take old entries for new ones.
        const QString id =
            addressed ? page
            : uuid.isNull()
                ? QStringLiteral("urn:uuid:") + QUuid::createUuidV5(QUuid(), entry.guid).toString(QUuid::WithoutBraces)
                : QStringLiteral("urn:uuid:") + uuid.toString(QUuid::WithoutBraces);
        appendFeedLine(feed, "  <id>", id, "</id>");
        // An entry whose date cannot be read gets the time of this run, as the format does not
        // allow an entry without an update time. In contrast to the RSS feed, such a date does not
        // fail the step by itself.
        const QByteArray stamp = moment.isValid() ? iso(moment) : now;
        feed += "  <published>" + stamp + "</published>\r\n  <updated>" + stamp + "</updated>\r\n";
        if (!entry.author.trimmed().isEmpty())
            appendFeedLine(feed, "  <author><name>", entry.author, "</name></author>");
        const QString summary = Html5Pages::descriptionOf(entry);
        if (!summary.isEmpty())
            appendFeedLine(feed, "  <summary>", summary, "</summary>");
        if (options.feedFullText) {
            // type="html" tells readers to undo one level of escaping and show the result as HTML,
            // so the body is escaped exactly once.
            feed += "  <content type=\"html\">";
            feed += XmlEscape::all(xmlCharacters(entry.blogtext).toUtf8());
            feed += "</content>\r\n";
        }
        feed += " </entry>\r\n";
    }
    feed += "</feed>\r\n";
    return writePage(QStringLiteral("atom.xml"), feed);
}

bool BlogPublisher::html5Templates()
{
    // An application folder made by an older version has no templates for this layout: the
    // shipped ones are copied in, never over a file of the user's.
    for (const char *file : {"layout.htm", "entry.htm", "site.css"}) {
        const QString name = QLatin1String(file);
        const QString target = m_folders.templates + QLatin1Char('/') + name;
        const QString source = m_shippedTemplates + QLatin1Char('/') + name;
        // exists() follows links and is false for one that leads nowhere, so links are asked for
        // separately; otherwise the copy would be attempted in place of the user's link. A shipped
        // file that is missing is skipped here, and templateLines reports the template if it is
        // needed.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink() || m_shippedTemplates.isEmpty()
            || !QFileInfo::exists(source))
            continue;
        if (!QFile::copy(source, target))
            return fail(tr("Cannot write file %1:\n%2.")
                            .arg(QDir::toNativeSeparators(target), tr("the shipped template could not be copied")));
        // The copy takes over the permissions of its source, which may be read-only where the
        // program is installed. The user has to be able to edit it.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    const auto layout = templateLines(QStringLiteral("layout.htm"));
    if (!layout)
        return false;
    // m_layoutParts and m_entryParts are used later without a test, so both must be set before the
    // first html5 page is built.
    m_layoutParts = BlogPageText::templateParts(*layout);
    const auto entry = templateLines(QStringLiteral("entry.htm"));
    if (!entry)
        return false;
    m_entryParts = BlogPageText::templateParts(*entry);
    return true;
}

void BlogPublisher::appendHtml5EntryPage(QByteArray &page, const TBlogEntry &entry) const
{
    // The page is made in two stages: the entry's values go into entry.htm, and the result becomes
    // the content that appendDocument places in layout.htm. Nothing but `page` is changed, so the
    // callback that only needs the text of a page can use this too.
    QStringList filled = m_entryParts->fillable;
    BlogPageText::replaceAll(filled, Html5Pages::entryValues(entry, true, true, m_site));
    QByteArray content;
    BlogPageText::appendParts(content, *m_entryParts, filled);
    Html5Pages::Page document;
    document.path = entry.guid + QStringLiteral(".htm");
    document.title = entry.title + QStringLiteral(" \u2013 ") + m_site.blogName;
    document.description = Html5Pages::descriptionOf(entry);
    document.kind = QStringLiteral("entry-page");
    // Stays empty when the first picture is not inside the blog's folder.
    document.image = firstPicture(entry.blogtext);
    document.article = true;
    document.content = QString::fromUtf8(content);
    Html5Pages::appendDocument(page, *m_layoutParts, m_site, document);
}

bool BlogPublisher::writeHtml5Page(const Html5Pages::Page &page, const QDate &changed)
{
    // Archive pages lie in subfolders, which must exist before the page can be written. errno is
    // read right after the failure, before another call can change it.
    if (!makeParentFolders(m_folders.published, page.path))
        return fail(tr("Cannot write file %1:\n%2.")
                        .arg(nativePath(m_folders.published, page.path), QString::fromLocal8Bit(strerror(errno))));
    m_buffer.truncate(0);
    // The finished page stays in m_buffer after the call; publishHtml5 reads the references of the
    // first list page from there.
    Html5Pages::appendDocument(m_buffer, *m_layoutParts, m_site, page);
    if (!writePage(page.path, m_buffer))
        return false;
    // The page for missing addresses is no destination of its own, so it is kept out of the
    // sitemap.
    if (!page.missing)
        m_sitemap.append({page.path, changed});
    return true;
}

bool BlogPublisher::writeHtml5EntryPage(const TBlogEntry &entry)
{
    // The caller has to check the guid with pageNameProblem first. A guid that passed has no
    // separator, so no folders need to be made for it.
    const QString name = entry.guid + QStringLiteral(".htm");
    m_buffer.truncate(0);
    appendHtml5EntryPage(m_buffer, entry);
    if (!writePage(name, m_buffer))
        return false;
    m_copier->copyAll(m_entryReferences->process_images(entry, m_buffer), m_outlets.status);
    // The date is that of the entry, not of this run; it is a null date when the entry's moment
    // cannot be read.
    m_sitemap.append({name, m_site.momentOf(entry).date()});
    return true;
}

bool BlogPublisher::publishHtml5(const BlogPublishOptions &options, QList<TBlogEntry> entries)
{
    m_sitemap.clear();
    // Comes before everything else, as all pages of this layout are built from the parts it sets.
    if (!html5Templates())
        return false;
    const TBlogInformation &information = options.information;
    // Starting from an empty object also drops whatever the last run left in it, such as an
    // address or a share image.
    m_site = {};
    // A language the lang attribute cannot take would make every page invalid.
    static const QRegularExpression languageTag(QStringLiteral("^[A-Za-z]{2,8}(-[A-Za-z0-9]{1,8})*$"));
    // "en" and "en-US" fit the pattern; "en_US" or an empty text does not, and the pages are then
    // marked "en".
    m_site.language =
        languageTag.match(options.language.trimmed()).hasMatch() ? options.language.trimmed() : QStringLiteral("en");
    m_site.blogName = information.blogname;
    m_site.owner = information.blogowner;
    m_site.mail = information.blogemail;
    // The feed panel's stand-in text describes nothing.
    const QString description = options.description.simplified();
    // The description goes into the start page, so an empty or untouched one is replaced by a
    // sentence with the blog's name.
    m_site.description = description.isEmpty() || description == defaultChannelDescription()
                             ? tr("The blog %1").arg(information.blogname)
                             : description;
    m_site.lastUpdate = Html5Pages::timeElement(m_clock.now(), BlogDates::stampText(m_clock.now(), m_locale));
    const QUrl address(options.siteAddress);
    // For a relative or empty address m_site.address stays empty, and sitemap.xml and robots.txt
    // are then not written.
    if (address.isValid() && !address.isRelative())
        m_site.address = remotePathFromSite(options.siteAddress);
    m_site.rss = options.generateFeed;
    // The Atom feed is written by createrssfeed, so without a feed run the pages must not announce
    // it.
    m_site.atom = options.generateFeed && options.atomFeed;
    m_site.locale = m_locale;
    // The picture is named in the pages only once it has been copied, so they do not refer to a
    // file that is not there.
    if (QFileInfo::exists(m_folders.templates + QStringLiteral("/share.png"))
        && m_copier->copy(QStringLiteral("share.png")))
        m_site.shareImage = QStringLiteral("share.png");

    // Records marked archived in the active table get no page, as in the classic layout.
    QList<const TBlogEntry *> shown;
    shown.reserve(entries.size());
    for (const TBlogEntry &entry : std::as_const(entries)) {
        if (entry.archived == 0)
            shown.append(&entry);
    }

    // The start page and the older pages of entries.
    const int size = std::max(1, options.pageSize);
    // Rounded up: 25 entries at 10 a page give (25 + 9) / 10 = 3 pages. With no entry to show the
    // result would be 0, but the start page has to exist, so there is at least one.
    const int pages = std::max<int>(1, int((shown.size() + size - 1) / size));
    for (int page = 1; page <= pages; ++page) {
        QByteArray content;
        const QString heading =
            page == 1 ? information.blogname : tr("%1: older entries, page %2").arg(information.blogname).arg(page);
        content += "<h1 class=\"page-title\">" + BlogPageText::escaped(heading).toUtf8() + "</h1>\r\n";
        if (page == 1)
            content +=
                "<p class=\"blog-description\">" + BlogPageText::escaped(m_site.description).toUtf8() + "</p>\r\n";
        // For page 3 of those 25 entries, i runs from 20 to 24; the smaller bound keeps it inside
        // the list on the last page.
        for (qsizetype i = qsizetype(page - 1) * size; i < std::min<qsizetype>(shown.size(), qsizetype(page) * size);
             ++i) {
            const TBlogEntry &entry = *shown.at(i);
            if (m_outlets.status)
                status(QStringLiteral("Publishing record # ") + QString::number(i));
            QStringList filled = m_entryParts->fillable;
            // The template values are told whether the entry gets a page, so that the list can do
            // without a link to one that is not written.
            BlogPageText::replaceAll(
                filled, Html5Pages::entryValues(entry, false, pageNameProblem(entry.guid).isEmpty(), m_site));
            BlogPageText::appendParts(content, *m_entryParts, filled);
        }
        content += Html5Pages::listNavigation(page, pages).toUtf8();
        Html5Pages::Page list;
        list.path = Html5Pages::listPageName(page);
        list.title = page == 1 ? information.blogname : heading;
        list.kind = QStringLiteral("list-page");
        list.content = QString::fromUtf8(content);
        if (!writeHtml5Page(list))
            return false;
        // m_buffer still holds the start page just written. Once is enough, because each page is
        // built around the same layout; pictures of single entries are handled with their own
        // pages.
        if (page == 1) { // what the layout references, whatever the entries, and its icons
            m_copier->copyAll(BlogReferencedFiles::process_images(m_buffer), m_outlets.status);
            m_copier->copyAll(iconsOf(m_buffer), m_outlets.status);
        }
    }

    // A page of its own for every entry, current or archived.
    for (const TBlogEntry *entry : std::as_const(shown)) {
        // The entry stays in the lists and the archive; only its own page is left out.
        if (const QString problem = pageNameProblem(entry->guid); !problem.isEmpty()) {
            status(tr("Record # %1 gets no page: its guid \"%2\" %3.").arg(entry->id).arg(entry->guid, problem));
            continue;
        }
        if (!writeHtml5EntryPage(*entry))
            return false;
    }
    if (!m_archived)
        return fail(m_archivedError);
    const QList<TBlogEntry> archived = std::move(*m_archived);
    m_archived = std::nullopt;
    records(QString::number(archived.size()) + QStringLiteral(" archived records processed.."));
    // Holds pointers into `entries` and `archived`, so neither list may be moved or changed before
    // writeHtml5Archive is done. Current entries come first, which decides their place among
    // entries of the same moment.
    QList<const TBlogEntry *> all = shown;
    for (const TBlogEntry &entry : archived) {
        all.append(&entry);
        if (const QString problem = pageNameProblem(entry.guid); !problem.isEmpty()) {
            status(tr("Archived record # %1 gets no page: its guid \"%2\" %3.").arg(entry.id).arg(entry.guid, problem));
            continue;
        }
        if (!writeHtml5EntryPage(entry))
            return false;
    }
    if (!writeHtml5Archive(all))
        return false;

    Html5Pages::Page missing;
    missing.path = QStringLiteral("404.htm");
    missing.title = tr("Page not found") + QStringLiteral(" \u2013 ") + information.blogname;
    missing.kind = QStringLiteral("missing-page");
    // Has to be set before linkRoot is asked, since the page is passed to it, and it keeps the
    // page out of the sitemap.
    missing.missing = true;
    // A server may show this page for an address in any folder, so its links start with the root
    // determined for it and not with a plain file name.
    const QString root = Html5Pages::linkRoot(m_site, missing);
    missing.content =
        QStringLiteral(
            "<h1 class=\"page-title\">%1</h1>\r\n<p>%2</p>\r\n<ul>\r\n<li><a href=\"%3index.htm\">%4</a></li>\r\n"
            "<li><a href=\"%3%5\">%6</a></li>\r\n</ul>")
            .arg(BlogPageText::escaped(tr("Page not found")),
                 BlogPageText::escaped(tr("There is no page at this address. It may have moved; the "
                                          "start page and the archive lead to every entry.")),
                 root, BlogPageText::escaped(tr("The latest entries")), Html5Pages::archiveIndexPath(),
                 BlogPageText::escaped(tr("The archive")));
    if (!writeHtml5Page(missing))
        return false;

    // The sitemap needs full addresses and lists what m_sitemap has gathered, so it is written
    // after the last page has been added.
    if (!m_site.address.isEmpty()) {
        if (!writePage(QStringLiteral("sitemap.xml"), Html5Pages::sitemap(m_site.address, m_sitemap))
            || !writePage(QStringLiteral("robots.txt"), Html5Pages::robots(m_site.address)))
            return false;
    }
    // Left to the end, because `shown` and `all` point into this list. createrssfeed needs the
    // complete list, including records without a page, as the feed items were made from it.
    if (options.generateFeed)
        m_byDate = std::move(entries);
    return true;
}

bool BlogPublisher::writeHtml5Archive(const QList<const TBlogEntry *> &entries)
{
    // Year -> month -> entries, newest first; entries whose date cannot be read are in no month.
    struct Dated
    {
        QDateTime moment;
        const TBlogEntry *entry;
    };
    QList<Dated> dated;
    dated.reserve(entries.size());
    for (const TBlogEntry *entry : entries) {
        const QDateTime moment = m_site.momentOf(*entry);
        if (moment.isValid())
            dated.append({moment, entry});
    }
    // The grouping below relies on this order: entries of a year, and of a month within it, must
    // be neighbours. Being stable, the sort keeps entries of the same moment in the order they
    // were passed in.
    std::stable_sort(dated.begin(), dated.end(), [](const Dated &a, const Dated &b) { return a.moment > b.moment; });
    // Month names follow the language of the pages, which need not be that of the user's
    // interface.
    const QLocale pageLocale(m_site.language);
    const auto monthName = [&](int month) { return pageLocale.standaloneMonthName(month); };
    const auto entryLine = [&](const Dated &item, const QString &root) {
        const TBlogEntry &entry = *item.entry;
        const QString title = BlogPageText::escaped(entry.title);
        // Only an entry that gets a page is linked; others appear with their title as plain text.
        // `root` is the way from the listing page back to the folder that holds the entry pages.
        const QString link =
            pageNameProblem(entry.guid).isEmpty()
                ? QStringLiteral("<a href=\"%1%2\">%3</a>").arg(root, BlogPageText::pageAddress(entry.guid), title)
                : title;
        return QStringLiteral("<li>%1 %2</li>").arg(Html5Pages::timeElement(entry, m_site), link);
    };

    QString index = QStringLiteral("<h1 class=\"page-title\">%1</h1>\r\n").arg(BlogPageText::escaped(tr("Archive")));
    if (dated.isEmpty())
        index += QStringLiteral("<p>%1</p>\r\n").arg(BlogPageText::escaped(tr("No entries yet.")));
    qsizetype i = 0;
    // Each round handles one year, the range from i up to but not including yearEnd. With the
    // dates 2024-05-03, 2024-05-01, 2024-02-10 and 2023-12-31, the first round covers 0 to 2, with
    // May as 0 to 1 and February as 2, and the second covers 3. Three texts grow side by side: the
    // index, the year page and the month page.
    while (i < dated.size()) {
        const int year = dated.at(i).moment.date().year();
        qsizetype yearEnd = i;
        while (yearEnd < dated.size() && dated.at(yearEnd).moment.date().year() == year)
            ++yearEnd;
        QString yearContent = QStringLiteral("<h1 class=\"page-title\">%1</h1>\r\n").arg(year);
        index += QStringLiteral("<section class=\"archive-year\">\r\n<h2><a href=\"%1/index.htm\">%1</a></h2>\r\n"
                                "<ul class=\"archive-months\">\r\n")
                     .arg(year);
        qsizetype m = i;
        // The bound is yearEnd and not the end of the list, so May of one year cannot run into May
        // of the year before when no other month lies between them.
        while (m < yearEnd) {
            const int month = dated.at(m).moment.date().month();
            qsizetype monthEnd = m;
            while (monthEnd < yearEnd && dated.at(monthEnd).moment.date().month() == month)
                ++monthEnd;
            // Two digits with a leading zero, so May is "05.htm". The links built from this must
            // name the same file as monthPagePath does for the page written below.
            const QString monthFile = QStringLiteral("%1.htm").arg(month, 2, 10, QLatin1Char('0'));
            const QString name = BlogPageText::escaped(monthName(month));
            const int count = int(monthEnd - m);
            index += QStringLiteral("<li><a href=\"%1/%2\">%3</a> <span class=\"count\">(%4)</span></li>\r\n")
                         .arg(QString::number(year), monthFile, name,
                              BlogPageText::escaped(count == 1 ? tr("1 entry") : tr("%1 entries").arg(count)));
            yearContent += QStringLiteral("<section class=\"archive-month\">\r\n<h2><a href=\"%1\">%2</a></h2>\r\n"
                                          "<ul class=\"archive-list\">\r\n")
                               .arg(monthFile, name);
            QString monthContent = QStringLiteral("<h1 class=\"page-title\">%1</h1>\r\n")
                                       .arg(BlogPageText::escaped(tr("%1 %2").arg(monthName(month)).arg(year)));
            // A null date sorts before any valid one, so the first entry replaces it and the
            // newest date of the month remains.
            QDate changed;
            for (qsizetype k = m; k < monthEnd; ++k) {
                const TBlogEntry &entry = *dated.at(k).entry;
                // The year page gets one line per entry, and the month page below a short article
                // with the description. Both lie two folders below the entry pages, hence
                // "../../".
                yearContent += entryLine(dated.at(k), QStringLiteral("../../")) + QStringLiteral("\r\n");
                const QString title = BlogPageText::escaped(entry.title);
                const QString heading = pageNameProblem(entry.guid).isEmpty()
                                            ? QStringLiteral("<a href=\"../../%1\">%2</a>")
                                                  .arg(BlogPageText::pageAddress(entry.guid), title)
                                            : title;
                monthContent += QStringLiteral("<article class=\"archive-entry\">\r\n<h2>%1</h2>\r\n"
                                               "<p class=\"entry-meta\">%2</p>\r\n<p>%3</p>\r\n</article>\r\n")
                                    .arg(heading, Html5Pages::timeElement(entry, m_site),
                                         BlogPageText::escaped(Html5Pages::descriptionOf(entry)));
                changed = std::max(changed, dated.at(k).moment.date());
            }
            monthContent +=
                QStringLiteral("<nav class=\"archive-nav\" aria-label=\"%1\"><a href=\"index.htm\">%2</a> "
                               "<a href=\"../index.htm\">%3</a></nav>")
                    .arg(BlogPageText::escaped(tr("Archive")), BlogPageText::escaped(tr("All of %1").arg(year)),
                         BlogPageText::escaped(tr("All years")));
            yearContent += QStringLiteral("</ul>\r\n</section>\r\n");
            Html5Pages::Page monthPage;
            monthPage.path = Html5Pages::monthPagePath(year, month);
            monthPage.title =
                tr("%1 %2").arg(monthName(month)).arg(year) + QStringLiteral(" \u2013 ") + m_site.blogName;
            monthPage.description =
                tr("The entries of %1 %2 in %3.").arg(monthName(month)).arg(year).arg(m_site.blogName);
            monthPage.kind = QStringLiteral("archive-page");
            monthPage.content = monthContent;
            // Written as soon as the month is complete, while the year page and the index are
            // still growing. `changed` becomes the date in the sitemap.
            if (!writeHtml5Page(monthPage, changed))
                return false;
            m = monthEnd;
        }
        index += QStringLiteral("</ul>\r\n</section>\r\n");
        yearContent +=
            QStringLiteral("<nav class=\"archive-nav\" aria-label=\"%1\"><a href=\"../index.htm\">%2</a></nav>")
                .arg(BlogPageText::escaped(tr("Archive")), BlogPageText::escaped(tr("All years")));
        Html5Pages::Page yearPage;
        yearPage.path = Html5Pages::yearPagePath(year);
        yearPage.title = QString::number(year) + QStringLiteral(" \u2013 ") + m_site.blogName;
        yearPage.description = tr("The entries of %1 in %2.").arg(year).arg(m_site.blogName);
        yearPage.kind = QStringLiteral("archive-page");
        yearPage.content = yearContent;
        // The list is sorted newest first, so the entry at i carries the latest date of this year.
        if (!writeHtml5Page(yearPage, dated.at(i).moment.date()))
            return false;
        i = yearEnd;
    }
    Html5Pages::Page archive;
    archive.path = Html5Pages::archiveIndexPath();
    archive.title = tr("Archive") + QStringLiteral(" \u2013 ") + m_site.blogName;
    archive.description = tr("Every entry of %1, year by year and month by month.").arg(m_site.blogName);
    archive.kind = QStringLiteral("archive-page");
    archive.content = index;
    // The newest entry of all dates the index; without a dated entry the date is null, but the
    // page is written so that links to the archive lead somewhere.
    return writeHtml5Page(archive, dated.isEmpty() ? QDate() : dated.first().moment.date());
}

std::optional<QStringList> BlogPublisher::templateLines(const QString &name)
{
    // Each template is read once per run, however many entries use it. The result is a copy, so
    // callers may fill and extend the lines without changing what the next one gets.
    const auto cached = m_templates.constFind(name);
    if (cached != m_templates.cend())
        return cached.value();
    if (!templateInsideItsFolder(name))
        return std::nullopt;
    QFile file(m_folders.templates + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(tr("Cannot read file %1:\n%2.").arg(nativePath(m_folders.templates, name), file.errorString()));
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // readAll() returns what it has when reading breaks off, so without this test half a template
    // would be published as if it were whole.
    if (file.error() != QFileDevice::NoError) {
        fail(tr("Cannot read file %1:\n%2.").arg(nativePath(m_folders.templates, name), file.errorString()));
        return std::nullopt;
    }
    return m_templates.insert(name, BlogPageText::splitLines(bytes)).value();
}

bool BlogPublisher::templateInsideItsFolder(const QString &name)
{
    // A template that is a link to a file elsewhere (a private key) is not published, as no
    // referenced file from outside the template folder is.
    const QString root = QFileInfo(m_folders.templates).canonicalFilePath();
    const QString target = QFileInfo(m_folders.templates + QLatin1Char('/') + name).canonicalFilePath();
    // The slash after `root` matters: without it a file in "/x/template2" would seem to lie in
    // "/x/template". If the folder itself cannot be resolved while the file can, the file is
    // refused.
    if (target.isEmpty() || (!root.isEmpty() && target.startsWith(root + QLatin1Char('/'))))
        return true; // a missing file is reported when it is opened
    return fail(tr("Cannot read file %1:\n%2.")
                    .arg(nativePath(m_folders.templates, name), tr("it leads outside the template folder")));
}

bool BlogPublisher::writePage(const QString &name, const QStringList &lines)
{
    // The buffer keeps the joined text after the call, and process_archives reads the references
    // of the page just written from it.
    m_buffer.clear();
    BlogPageText::appendLines(m_buffer, lines);
    return writePage(name, m_buffer);
}

bool BlogPublisher::writePage(const QString &name, const QByteArray &content)
{
    if (!m_output->write(name, content))
        return fail(m_output->errorString());
    // The file of this name now holds a page, so the copier is told to drop what it has noted
    // about that name.
    if (m_copier)
        m_copier->forgetTarget(name);
    return true;
}

bool BlogPublisher::fail(const QString &message)
{
    // Returns false in any case, so a step can end with "return fail(...)" and a condition can go
    // on with "|| fail(...)". A later message replaces an earlier one, which is why steps stop
    // after the first failure.
    m_error = message;
    return false;
}

void BlogPublisher::status(const QString &text) const
{
    // Callers inside long loops test the outlet themselves as well, so that no text is put
    // together when nobody listens.
    if (m_outlets.status)
        m_outlets.status(text);
}

void BlogPublisher::records(const QString &text) const
{
    if (m_outlets.records)
        m_outlets.records(text);
}
