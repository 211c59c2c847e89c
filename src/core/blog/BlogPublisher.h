#pragma once

#include "core/blog/BlogPageText.h"
#include "core/blog/BlogReferencedFiles.h"
#include "core/blog/EntryPageReferences.h"
#include "core/blog/Html5Pages.h"
#include "core/blog/PublishedFolder.h"
#include "core/blog/TBlogDatabase.h"
#include "core/blog/TBlogInformation.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class Clock;

// How the pages are made: "classic" fills the templates top.htm, blogs.htm, bottom.htm,
// months.htm and archives.htm as the program always did; "html5" makes every page a complete
// HTML5 document from layout.htm and entry.htm (Html5Pages), with pages of entries on the start
// page, archives per year and month, a "not found" page and, with the site address, a sitemap.
enum class BlogLayout { Classic, Html5 };

// What one publishing run is asked to do: the blog information shown on the start page and
// the feed panel's choices.
struct BlogPublishOptions
{
    BlogLayout layout = BlogLayout::Classic;
    TBlogInformation information;
    bool generateFeed = false;
    QString channelTitle;
    QString channelDescription;
    QString blogPath; // remote path of the blog, normally ending in "/"
    // Empty the published folder first and write every file, instead of writing only what
    // changed since the last run.
    bool rebuild = false;
    // A run without the feed removes the feed the last run wrote only when this is set
    // (readers subscribed to it would silently stop getting entries).
    bool removeFeed = false;
    // How long a run waits for another publish into the same folder to finish.
    int lockWaitMs = 3000;
    // The feed items carry the entry's whole body (content:encoded), and an Atom feed
    // ("atom.xml") is written beside the RSS one; both only with generateFeed.
    bool feedFullText = false;
    bool atomFeed = false;
    // For the html5 layout: the pages' language (BCP 47, "en" when empty), the entries per
    // list page, the blog's full web address ending in "/" (empty when not known: no canonical
    // addresses, Open Graph data or sitemap) and the blog's description for its index pages.
    QString language;
    int pageSize = 10;
    QString siteAddress;
    QString description;
};

// Where a run reports; every member may be left empty.
struct BlogPublishOutlets
{
    std::function<void(const QString &text)> status;  // the status line
    std::function<void(const QString &text)> records; // the record count label
    std::function<void()> beep;                       // a month with archived entries begins
};

// The folders a run works with.
struct BlogPublishFolders
{
    QString database;
    QString templates;
    QString published;

    // blog/blogdata.mdb, template/ and published/ in the application folder.
    static BlogPublishFolders standard();
};

// Publishes the blog: fills the templates into the start page, the entry listing and one page
// per entry, copies the stylesheets and pictures they reference, writes the blog feed when
// asked and publishes the month archives.
//
// Every file goes through PublishedFolder: only new or changed files are written, each whole
// or not at all, and files the run does not make are deleted at its end, so the folder equals
// what a run into an empty folder makes. A failed step stops the run; lastError() names the
// file or entry and the system's reason, and the files written before stay.
class BlogPublisher
{
    Q_DECLARE_TR_FUNCTIONS(BlogPublisher)

public:
    enum class Result { Done, NothingToPublish, Failed };

    static QString defaultChannelDescription();
    // The feed panel's remote path: the "site" setting with "/" appended unless it is empty or
    // ends in "/".
    static QString remotePathFromSite(const QString &site);
    // "Tallowmere <version>, host/jx"
    static QString generatorText();
    // The blog feed's file name in the published folder.
    static QString feedFileName();
    // Whether a run with these options would remove the feed the last run into `published`
    // wrote; the run refuses then unless `removeFeed` is set.
    static bool removesFeed(const QString &published, const BlogPublishOptions &options);
    // The question asked before such a run.
    static QString feedRemovalQuestion();

    BlogPublisher(BlogPublishFolders folders, const Clock &clock, const QLocale &locale = QLocale());
    ~BlogPublisher();

    // The whole run. NothingToPublish: the folder was emptied and there are no current entries.
    Result publish(const BlogPublishOptions &options, const BlogPublishOutlets &outlets);

    // Where the templates that came with the program lie (the shipped folder's "template" by
    // default): an html5 template missing from the template folder is copied from there, as an
    // application folder made by an older version has none.
    void setShippedTemplates(const QString &folder) { m_shippedTemplates = folder; }

    QString lastError() const { return m_error; }
    // What the last run left out and why (a picture that leads outside the template folder);
    // each was also said on the status line.
    QStringList notices() const { return m_notices; }
    // Files the last run wrote, left as they were, and deleted.
    struct OutputCounts
    {
        int written = 0;
        int unchanged = 0;
        int deleted = 0;
    };
    OutputCounts outputCounts() const { return m_counts; }

private:
    // The feed's items for the records in their order, up to the first whose date cannot be
    // read (badDate, its position; -1 when there is none).
    struct FeedItems
    {
        QByteArray bytes;
        qsizetype badDate = -1;
    };
    static FeedItems feedItems(const QList<TBlogEntry> &entries, const QString &blogPath, const QLocale &locale,
                               bool fullText);
    // What a run reads from the database, through a connection of its own (the reading
    // thread's); `error` says why a list is missing.
    struct BlogRecords
    {
        std::optional<QList<TBlogEntry>> current;
        std::optional<QList<TBlogEntry>> archived;
        QString error;
        FeedItems feedItems; // when the feed is asked for
    };
    static BlogRecords readRecords(const QString &path, TBlogDatabase::Order currentOrder);
    // The steps after the entry pages; they work inside a run, on what it has read.
    bool createrssfeed(const BlogPublishOptions &options);
    bool writeAtomFeed(const BlogPublishOptions &options, const QList<TBlogEntry> &entries);
    // The html5 layout: every page after the records were read (`entries`: by date).
    bool publishHtml5(const BlogPublishOptions &options, QList<TBlogEntry> entries);
    bool html5Templates();
    bool writeHtml5EntryPage(const TBlogEntry &entry);
    void appendHtml5EntryPage(QByteArray &page, const TBlogEntry &entry) const;
    bool writeHtml5Archive(const QList<const TBlogEntry *> &entries);
    // Writes a page of the html5 layout; `changed` is its last change for the sitemap.
    bool writeHtml5Page(const Html5Pages::Page &page, const QDate &changed = QDate());
    bool process_archives();
    // `entries`: the current records, by date when the feed is asked for, else by id.
    bool publishEntries(const BlogPublishOptions &options, QList<TBlogEntry> entries);
    bool publishEntry(const TBlogEntry &entry, int position, QByteArray &listing);
    // "blogs.htm", read once per run; nullptr when it cannot be read.
    const BlogPageText::TemplateParts *entryTemplate();
    // The placeholders of "blogs.htm" and their values for one entry, escaped where they are
    // plain text; `text` is the HTML for "{$BLOG_TEXT}" (the last of them).
    static std::vector<BlogPageText::Replacement> entryValues(const TBlogEntry &entry, const QString &titleLink,
                                                              const QString &text);
    // The entry's snippet for the listing and the body of its page: the fillable lines of
    // "blogs.htm", filled; false when "blogs.htm" cannot be read.
    bool fillEntry(const TBlogEntry &entry, QStringList &snippet, QStringList &body);
    // After fillEntry: the entry's page around its body.
    void appendEntryPage(QByteArray &page, const TBlogEntry &entry, const QStringList &body) const;
    std::optional<QStringList> templateLines(const QString &name);
    // False, with the run's error set, when the template leads outside the template folder.
    bool templateInsideItsFolder(const QString &name);
    bool writePage(const QString &name, const QByteArray &content);
    bool writePage(const QString &name, const QStringList &lines);
    bool fail(const QString &message);
    void status(const QString &text) const;
    void records(const QString &text) const;

    BlogPublishFolders m_folders;
    QString m_shippedTemplates;
    const Clock &m_clock;
    QLocale m_locale;
    BlogPublishOutlets m_outlets;
    std::optional<QList<TBlogEntry>> m_archived; // read with the current ones
    QString m_archivedError;                     // why m_archived could not be read
    FeedItems m_feedItems;                       // made with the current records
    std::unique_ptr<PublishedFolder> m_output;
    OutputCounts m_counts;
    std::unique_ptr<ReferencedFileCopier> m_copier;
    std::unique_ptr<EntryPageReferences> m_entryReferences;
    QHash<QString, QStringList> m_templates; // read once per run
    std::optional<BlogPageText::TemplateParts> m_entryTemplate;
    std::optional<QList<TBlogEntry>> m_byDate; // the current entries by date, for the feed
    BlogLayout m_layout = BlogLayout::Classic;
    Html5Pages::Site m_site;
    std::optional<BlogPageText::TemplateParts> m_layoutParts; // layout.htm
    std::optional<BlogPageText::TemplateParts> m_entryParts;  // entry.htm
    QList<std::pair<QString, QDate>> m_sitemap;               // the pages written, for sitemap.xml
    QByteArray m_buffer;                                      // reused for every page
    QString m_error;
    QStringList m_notices;
};
