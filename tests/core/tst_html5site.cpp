/*
 * Publishes small blogs into a test application folder and checks the pages, feeds and settings
 * that come out. A test first stores entries with fill(), which also records their guids because
 * entry pages are named after them, then runs the publisher in process through publish() or as a
 * separate program through cli(). The output is read back from disk: pages are parsed with Gumbo
 * into PageFacts, feeds and sitemap go through QXmlStreamReader, and some details are checked in
 * the raw bytes. The folder, clock, guid map and settings file are set up anew by init() for every
 * test, while several publish runs within one test share them on purpose.
 */
#include "BlogTestFolder.h"
#include "core/blog/BlogPublishSettings.h"
#include "core/blog/BlogPublisher.h"
#include "core/blog/HtmlTree.h"
#include "core/blog/TBlogDatabase.h"
#include "core/common/Clock.h"
#include "core/settings/SettingsStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

#include <gumbo.h>

using Result = BlogPublisher::Result;

namespace {

// Must end in a slash: tests append relative page names directly, and the sitemap test cuts
// exactly this many characters off each address to get the relative name back.
const QString kSite = QStringLiteral("https://example.org/blog/");

// Gives an empty array both for an empty file and for one that can't be opened, so a check that
// something is not contained also passes when there is no file. Tests that depend on existence ask
// QFile::exists().
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly truncates what was there. A write that takes fewer bytes than given counts as failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What a page holds, as a browser's parser reads it.
struct PageFacts
{
    // The four single strings stay empty when the element or attribute is absent, and a later
    // element of the same kind overwrites an earlier one.
    QString lang;
    QString title;
    QString description;
    QString canonical;
    QStringList openGraph; // "property=content"
    QStringList feeds;     // hrefs of alternate links
    int mains = 0;
    int h1s = 0;
    int h1sInMain = 0;
    // Only headers outside main, so an entry's own header inside it doesn't disturb the count.
    int headers = 0;
    int footers = 0;
    int scripts = 0;
    int frames = 0;
    // A time element without a datetime attribute adds an empty string here, which then fails the
    // date check instead of going unnoticed.
    QStringList times;  // datetime values
    // Taken from anchors only; link elements in the head feed canonical and feeds instead.
    QStringList links;  // every href
    QStringList inMain; // text of the main's h1
};

// Returns a null string when the attribute is absent. The value is copied out of the parse tree,
// so the result stays valid after Gumbo's output is destroyed.
QString attribute(const GumboElement &element, const char *name)
{
    const GumboAttribute *found = gumbo_get_attribute(&element.attributes, name);
    return found ? QString::fromUtf8(found->value) : QString();
}

// Joins the text of a whole subtree in document order, so a heading whose words sit inside a
// nested link still gives its full text.
QString textOf(const GumboNode *node)
{
    // Gumbo gives text made only of whitespace a node type of its own; leaving it out would run
    // neighbouring words together.
    if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE)
        return QString::fromUtf8(node->v.text.text);
    if (node->type != GUMBO_NODE_ELEMENT)
        return QString();
    QString text;
    for (unsigned int i = 0; i < node->v.element.children.length; ++i)
        text += textOf(static_cast<const GumboNode *>(node->v.element.children.data[i]));
    return text;
}

// Walks the tree depth first and adds to one shared facts object. inMain is passed by value, so
// setting it affects the subtree of main alone and not the siblings that follow, such as a page
// footer.
void collect(const GumboNode *node, PageFacts &facts, bool inMain)
{
    // The element member of the node's union may be read only for element nodes; text and comments
    // have no children to visit either.
    if (node->type != GUMBO_NODE_ELEMENT)
        return;
    const GumboElement &element = node->v.element;
    switch (element.tag) {
    case GUMBO_TAG_HTML:
        facts.lang = attribute(element, "lang");
        break;
    case GUMBO_TAG_TITLE:
        facts.title = textOf(node);
        break;
    case GUMBO_TAG_META:
        if (attribute(element, "name") == QLatin1String("description"))
            facts.description = attribute(element, "content");
        // Property and content are joined into one string so a test can look up a pair with a
        // single contains(), for example og:type=article.
        if (attribute(element, "property").startsWith(QLatin1String("og:")))
            facts.openGraph << attribute(element, "property") + QLatin1Char('=') + attribute(element, "content");
        break;
    case GUMBO_TAG_LINK:
        if (attribute(element, "rel") == QLatin1String("canonical"))
            facts.canonical = attribute(element, "href");
        // The whole rel value is compared, so a link with several rel words would not be counted
        // as a feed.
        if (attribute(element, "rel") == QLatin1String("alternate"))
            facts.feeds << attribute(element, "href");
        break;
    case GUMBO_TAG_MAIN:
        ++facts.mains;
        // Changes this call's copy only, which the loop at the end hands down to the children.
        inMain = true;
        break;
    case GUMBO_TAG_H1:
        ++facts.h1s;
        if (inMain) {
            ++facts.h1sInMain;
            facts.inMain << textOf(node).simplified();
        }
        break;
    case GUMBO_TAG_HEADER:
        if (!inMain)
            ++facts.headers;
        break;
    case GUMBO_TAG_FOOTER:
        // Counted everywhere, inside main as well, which is why the page test asks for at least
        // one and not exactly one.
        ++facts.footers;
        break;
    case GUMBO_TAG_SCRIPT:
        ++facts.scripts;
        break;
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_FRAME:
        ++facts.frames;
        break;
    case GUMBO_TAG_TIME:
        facts.times << attribute(element, "datetime");
        break;
    case GUMBO_TAG_A:
        facts.links << attribute(element, "href");
        break;
    default:
        break;
    }
    for (unsigned int i = 0; i < element.children.length; ++i)
        collect(static_cast<const GumboNode *>(element.children.data[i]), facts, inMain);
}

// Parses the page and copies everything needed into PageFacts before freeing the tree. The order
// matters: collect() reads nodes that gumbo_destroy_output() releases.
PageFacts factsOf(const QByteArray &page)
{
    PageFacts facts;
    GumboOutput *output = gumbo_parse_with_options(&kGumboDefaultOptions, page.constData(), size_t(page.size()));
    collect(output->root, facts, false);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return facts;
}

} // namespace

class TestHtml5Site : public QObject
{
    Q_OBJECT

    std::unique_ptr<BlogTestFolder> m_folder;
    // Used both by the publisher and as the current clock. Its time of day shows in expected
    // output: c1, redated to 20 September 2025, is expected at 09:30:00Z.
    FixedClock m_clock{QDateTime(QDate(2025, 10, 2), QTime(9, 30, 0))};
    // Filled by fill() and needed to name an entry's page, which is the guid followed by .htm.
    QMap<QString, QString> m_guids; // title -> guid
    // Overwritten by every publish() call; runs through cli() don't touch it.
    QString m_lastError;

    QString appPath(const QString &relative) const { return m_folder->path() + QLatin1Char('/') + relative; }
    QString published(const QString &name) const { return appPath(QStringLiteral("published/") + name); }
    QByteArray publishedFile(const QString &name) const { return readFile(published(name)); }

    // Builds an entry without storing it. The link ends in the length of the title, so c0 and c1
    // both get a link ending in 2: links are not unique. The title is escaped in the body, which
    // is HTML, but goes into the short text as it is.
    TBlogEntry entry(const QString &title) const
    {
        TBlogEntry e;
        e.title = title;
        e.author = QStringLiteral("Ann");
        e.link = QStringLiteral("https://example.com/") + QString::number(title.size());
        e.linkdes = QStringLiteral("about it");
        e.blogtext = QStringLiteral("<p>Body of ") + title.toHtmlEscaped() + QStringLiteral("</p>");
        e.shortblogtext = QStringLiteral("Short ") + title;
        e.guid = TBlogDatabase::new_entry_guid();
        return e;
    }

    // Current entries on the given dates (their titles "cN"), archived ones ("aN") after them.
    void fill(const QList<QDate> &current, const QList<QDate> &archived)
    {
        // QtTest's check macros return without a value, so this function and the lambda below have
        // to be void.
        TBlogDatabase db;
        QVERIFY(db.connect(TBlogDatabase::defaultPath()));
        const auto add = [&](const QString &title, const QDate &date, bool archive) {
            // The guid is made before the entry is stored, so it can be recorded under the title;
            // adding the same title twice would keep only the last guid.
            TBlogEntry e = entry(title);
            const int id = db.append_entry(e).value();
            m_guids.insert(title, e.guid);
            QCOMPARE(db.redate_entry(id, date), TBlogDatabase::Result::Done);
            // The id from append_entry() is used for redating and archiving first and not again
            // after renumber_entries().
            if (archive) {
                QCOMPARE(db.archive_entry(id), TBlogDatabase::Result::Done);
                QVERIFY(db.renumber_entries());
            }
        };
        // Archived entries go in before the current ones, so no renumbering happens once the
        // current entries are being added. The number in a title is the position in its own list,
        // not the order of dates.
        for (qsizetype i = 0; i < archived.size(); ++i)
            add(QStringLiteral("a%1").arg(i), archived.at(i), true);
        for (qsizetype i = 0; i < current.size(); ++i)
            add(QStringLiteral("c%1").arg(i), current.at(i), false);
    }

    BlogPublishOptions options(const QString &site = kSite) const
    {
        // The baseline for in-process runs; a test changes single fields on its copy. Passing an
        // empty site publishes without an address.
        BlogPublishOptions o;
        o.layout = BlogLayout::Html5;
        o.information = {1, QStringLiteral("Harbour Notes"), QStringLiteral("Ann Owner"),
                         QStringLiteral("ann@example.org"), QString()};
        o.generateFeed = true;
        o.atomFeed = true;
        o.feedFullText = true;
        o.channelTitle = QStringLiteral("Harbour Notes");
        o.channelDescription = QStringLiteral("Notes from the harbour");
        o.description = QStringLiteral("Notes from the harbour");
        o.blogPath = BlogPublisher::remotePathFromSite(site);
        o.siteAddress = site;
        // Differs from the US English default locale set in init(), so finding it in the pages
        // shows that it came from the options.
        o.language = QStringLiteral("en-GB");
        // Kept small so that three entries already need a second list page.
        o.pageSize = 2;
        return o;
    }

    // `tallowmere-cli blog publish ARGS`: its exit status and what it wrote to stderr.
    std::pair<int, QByteArray> cli(const QStringList &args) const
    {
        // The program runs in its own process, so the fixed clock object and m_lastError play no
        // part here. Its path comes from the environment.
        QProcess process;
        process.start(qEnvironmentVariable("TALLOWMERE_CLI"),
                      QStringList{QStringLiteral("blog"), QStringLiteral("publish")} + args);
        // False after 60 seconds and also when the program could not be started. The -1 can't be
        // confused with the statuses 0 and 1 that the tests expect.
        if (!process.waitForFinished(60000))
            return {-1, QByteArray("did not finish")};
        return {process.exitCode(), process.readAllStandardError()};
    }
    // Each layout is recognised by a page that the other one doesn't leave behind. The two checks
    // are independent, so after a change of layout a test asks both: one must be true and the
    // other false.
    bool isHtml5() const { return QFile::exists(published(QStringLiteral("404.htm"))); }
    bool isClassic() const { return QFile::exists(published(QStringLiteral("blogentries.htm"))); }

    Result publish(const BlogPublishOptions &o)
    {
        // A new publisher for every run, so anything carried from one run to the next comes from
        // the folder, the database or the settings.
        BlogPublisher publisher(BlogPublishFolders::standard(), m_clock);
        publisher.setShippedTemplates(QStringLiteral(TALLOWMERE_BUILD_APP_DIR "/template"));
        const Result result = publisher.publish(o, {});
        // Copied because the publisher is gone when the function returns.
        m_lastError = publisher.lastError();
        return result;
    }

    // Lists pages as paths relative to the published folder, such as archive/2025/09.htm.
    // QDirIterator promises no order, hence the sort; lists compared with this one have to be
    // sorted too.
    QStringList publishedPages() const
    {
        QStringList pages;
        const QString root = appPath(QStringLiteral("published"));
        QDirIterator it(root, {QStringLiteral("*.htm")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            pages << QDir(root).relativeFilePath(it.next());
        pages.sort();
        return pages;
    }

private Q_SLOTS:
    // QtTest calls this before each test function and skips the test if a check in here fails.
    void init()
    {
        // Fixes the locale so results don't depend on the machine; the default page language is
        // expected to be en.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Hands over a pointer, so cleanup() takes it back before the clock can go away.
        Clock::setCurrent(&m_clock);
        m_folder = std::make_unique<BlogTestFolder>();
        QVERIFY(m_folder->isValid());
        QVERIFY(QDir(m_folder->path()).mkpath(QStringLiteral("published")));
        QVERIFY(m_folder->copyShippedTemplates());
        m_guids.clear();
        SettingsStore store;
        // Starts each test without a stored layout choice; the layout test relies on this in its
        // first checks.
        QFile::remove(store.fileName());
    }
    void cleanup()
    {
        m_folder.reset();
        Clock::setCurrent(nullptr);
    }

    // Every page is a whole document: its language, a page-specific title and description,
    // its canonical address and Open Graph data, the feeds, one header, one main with one h1,
    // one footer, dates as time elements, and nothing that needs scripts or frames.
    void everyPageIsAWholeDocument()
    {
        // Three current entries at two to a page give index.htm and page2.htm. c0 and c1 share
        // September 2025, while c2 in September 2024 needs a month page under its own year. The
        // archived a0 and a1 add 2023/01 and 2025/03, so the archive pages cover both kinds of
        // entry.
        fill({QDate(2025, 9, 1), QDate(2025, 9, 20), QDate(2024, 9, 3)}, {QDate(2023, 1, 5), QDate(2025, 3, 9)});
        QVERIFY2(publish(options()) == Result::Done, qPrintable(m_lastError));

        const auto page = [&](const QString &title) { return m_guids.value(title) + QStringLiteral(".htm"); };
        QStringList expected{QStringLiteral("index.htm"),
                             QStringLiteral("page2.htm"),
                             QStringLiteral("404.htm"),
                             QStringLiteral("archive/index.htm"),
                             QStringLiteral("archive/2025/index.htm"),
                             QStringLiteral("archive/2025/09.htm"),
                             QStringLiteral("archive/2025/03.htm"),
                             QStringLiteral("archive/2024/index.htm"),
                             QStringLiteral("archive/2024/09.htm"),
                             QStringLiteral("archive/2023/index.htm"),
                             QStringLiteral("archive/2023/01.htm")};
        for (const char *title : {"c0", "c1", "c2", "a0", "a1"})
            expected << page(QLatin1String(title));
        expected.sort();
        // Compares the complete list, so a surplus page fails as surely as an absent one.
        QCOMPARE(publishedPages(), expected);
        for (const char *other : {"sitemap.xml", "robots.txt", "news.xml", "atom.xml", "site.css", "logo.svg"})
            QVERIFY2(QFile::exists(published(QLatin1String(other))), other);
        for (const char *classic : {"blogentries.htm", "months.htm", "January.htm"})
            QVERIFY2(!QFile::exists(published(QLatin1String(classic))), classic);

        QSet<QString> titles;
        for (const QString &name : expected) {
            const QByteArray bytes = publishedFile(name);
            QVERIFY2(bytes.startsWith("<!DOCTYPE html>\r\n"), qPrintable(name));
            // These two characters open a template placeholder; finding them would mean one was
            // left unfilled.
            QVERIFY2(!bytes.contains("{$"), qPrintable(name));
            QVERIFY2(!bytes.contains("javascript:"), qPrintable(name));
            const PageFacts facts = factsOf(bytes);
            QCOMPARE(facts.lang, QStringLiteral("en-GB"));
            // Titles are collected over all pages, so two pages with the same title fail here.
            QVERIFY2(!facts.title.isEmpty() && !titles.contains(facts.title), qPrintable(name + ": " + facts.title));
            titles.insert(facts.title);
            QVERIFY2(!facts.description.isEmpty(), qPrintable(name));
            QCOMPARE(facts.mains, 1);
            QCOMPARE(facts.h1s, 1);
            QCOMPARE(facts.h1sInMain, 1);
            QCOMPARE(facts.headers, 1);
            QVERIFY2(facts.footers >= 1, qPrintable(name));
            QCOMPARE(facts.scripts, 0);
            QCOMPARE(facts.frames, 0);
            // Every page leads home and to the archive, from wherever it lies.
            const QString root =
                name == QLatin1String("404.htm") ? kSite : QStringLiteral("../").repeated(name.count('/'));
            // The root prefix is one step up per slash in the name: archive/2025/09.htm has two
            // and gets ../../, index.htm has none and gets an empty prefix. The "not found" page
            // uses the full site address because a server shows it under whatever address was
            // asked for, where relative links would lead elsewhere.
            QVERIFY2(facts.links.contains(root + QStringLiteral("index.htm")), qPrintable(name));
            QVERIFY2(facts.links.contains(root + QStringLiteral("archive/index.htm")), qPrintable(name));
            // Compared as a list, so exactly these two feeds must be linked, RSS before Atom.
            QCOMPARE(facts.feeds, (QStringList{root + QStringLiteral("news.xml"), root + QStringLiteral("atom.xml")}));
            // The "not found" page stands for no address of its own, so it names no canonical one
            // and asks not to be indexed.
            if (name == QLatin1String("404.htm")) {
                QVERIFY(facts.canonical.isEmpty());
                QVERIFY(bytes.contains("<meta name=\"robots\" content=\"noindex\">"));
            } else {
                QCOMPARE(facts.canonical, kSite + name);
                QVERIFY2(facts.openGraph.contains(QStringLiteral("og:url=") + kSite + name), qPrintable(name));
                QVERIFY2(facts.openGraph.contains(QStringLiteral("og:title=") + facts.title), qPrintable(name));
            }
            // Checks the values that are there; a page without time elements passes.
            for (const QString &moment : facts.times)
                QVERIFY2(QDateTime::fromString(moment, Qt::ISODate).isValid(), qPrintable(moment));
        }

        // An entry's page: its title first, its short text as description, its own h1.
        const PageFacts c1 = factsOf(publishedFile(page(QStringLiteral("c1"))));
        QCOMPARE(c1.title, QStringLiteral("c1 \u2013 Harbour Notes"));
        QCOMPARE(c1.description, QStringLiteral("Short c1"));
        QCOMPARE(c1.inMain, QStringList{QStringLiteral("c1")});
        QVERIFY(c1.openGraph.contains(QStringLiteral("og:type=article")));
        // value(0) gives an empty string for an empty list, so a page without times fails the
        // comparison instead of reading out of range.
        QCOMPARE(c1.times.value(0), QStringLiteral("2025-09-20T09:30:00Z"));
        // The start page: the blog's description.
        QCOMPARE(factsOf(publishedFile(QStringLiteral("index.htm"))).description,
                 QStringLiteral("Notes from the harbour"));
    }

    // The start page shows the newest entries itself, a page at a time, and each page leads to
    // the older and newer ones; records marked archived in the active table are left out.
    void listPagesShowTheNewestEntriesFirst()
    {
        // By date the order is c1, c3, c0, c2, c4. With c3 left out, two to a page gives c1 and
        // c0, then c2 and c4.
        fill({QDate(2025, 1, 1), QDate(2025, 6, 1), QDate(2024, 2, 2), QDate(2025, 3, 3), QDate(2023, 3, 3)}, {});
        // Sets the flag directly in SQL, so the record stays in the active table. c3 is the second
        // newest and would show on the first page if the flag were ignored.
        QVERIFY(m_folder->execSql(QStringLiteral("UPDATE blogtable SET archived = 1 WHERE title = 'c3'")));
        QVERIFY2(publish(options()) == Result::Done, qPrintable(m_lastError));
        // Reads the titles of a list page in the order they appear. The pattern expects a link to
        // a page named in lower-case hex digits, and a file that doesn't exist gives an empty
        // list.
        const auto headingsOf = [&](const QString &name) {
            QStringList found;
            static const QRegularExpression heading(
                QStringLiteral("<h2 class=\"entry-title\"><a href=\"[0-9a-f]+\\.htm\">(c\\d)</a>"));
            for (const auto &match : heading.globalMatch(QString::fromUtf8(publishedFile(name))))
                found << match.captured(1);
            return found;
        };
        QCOMPARE(headingsOf(QStringLiteral("index.htm")), (QStringList{"c1", "c0"}));
        QCOMPARE(headingsOf(QStringLiteral("page2.htm")), (QStringList{"c2", "c4"}));
        // Four entries fill two pages exactly, so this catches an empty extra page.
        QVERIFY(!QFile::exists(published(QStringLiteral("page3.htm"))));
        QVERIFY(!QFile::exists(published(m_guids.value(QStringLiteral("c3")) + QStringLiteral(".htm"))));

        const PageFacts first = factsOf(publishedFile(QStringLiteral("index.htm")));
        QVERIFY(first.links.contains(QStringLiteral("page2.htm")));
        const QString second = QString::fromUtf8(publishedFile(QStringLiteral("page2.htm")));
        QVERIFY(
            second.contains(QStringLiteral("<a class=\"newer\" rel=\"prev\" href=\"index.htm\">Newer entries</a>")));
        // The last page has nothing older to lead to.
        QVERIFY(!second.contains(QStringLiteral("Older entries")));
        QVERIFY(first.inMain == QStringList{QStringLiteral("Harbour Notes")});

        // Ten to a page unless set otherwise: one page, no page navigation.
        BlogPublishOptions tens = options();
        tens.pageSize = 10;
        QCOMPARE(publish(tens), Result::Done);
        QCOMPARE(headingsOf(QStringLiteral("index.htm")), (QStringList{"c1", "c0", "c2", "c4"}));
        // The earlier run in this folder wrote page2.htm, so this also checks that a page no
        // longer needed is removed.
        QVERIFY(!QFile::exists(published(QStringLiteral("page2.htm"))));
        QVERIFY(!publishedFile(QStringLiteral("index.htm")).contains("class=\"pagination\""));
    }

    // A long body shows its start on the list page, ending at a whole word with an ellipsis and
    // the link to the rest; the entry's own page has all of it.
    void listPagesCutLongEntriesAtAWord()
    {
        fill({QDate(2025, 9, 1)}, {});
        // Sixty times eight characters less the trailing space: 479 in all.
        const QString words = QStringLiteral("harbour ").repeated(60).trimmed();
        // No WHERE clause is needed because the folder holds a single entry.
        QVERIFY(m_folder->execSql(QStringLiteral("UPDATE blogtable SET blogtext = '<p>%1 &amp; more</p>'").arg(words)));
        QCOMPARE(publish(options()), Result::Done);
        const QString list = QString::fromUtf8(publishedFile(QStringLiteral("index.htm")));
        // Captures up to the next tag, so the excerpt has to be one paragraph of plain text.
        // Without a match the capture is empty and the check on its ending fails.
        static const QRegularExpression excerpt(QStringLiteral("<div class=\"entry-text\">\\s*<p>([^<]*)</p>"));
        const QString shown = excerpt.match(list).captured(1);
        QVERIFY2(shown.endsWith(QStringLiteral("harbour\u2026")), qPrintable(shown));
        QVERIFY(shown.size() < words.size());
        QVERIFY(list.contains(QStringLiteral("Read all of \u201cc0\u201d")));
        // The words after the cut are looked for on the entry's own page, with the ampersand still
        // escaped as in the stored body.
        QVERIFY(
            publishedFile(m_guids.value(QStringLiteral("c0")) + QStringLiteral(".htm")).contains("harbour &amp; more"));
    }

    // The sitemap names every page but the "not found" one, with the site's address; without an
    // address there is no sitemap, no robots.txt, no canonical address and no Open Graph data.
    void sitemapFollowsTheSiteAddress()
    {
        // One current and one archived entry, so the sitemap has to cover both.
        fill({QDate(2025, 9, 1)}, {QDate(2024, 5, 5)});
        QCOMPARE(publish(options()), Result::Done);
        QXmlStreamReader map(publishedFile(QStringLiteral("sitemap.xml")));
        QStringList listed;
        while (!map.atEnd()) {
            if (map.readNext() == QXmlStreamReader::StartElement && map.name() == QLatin1String("loc"))
                listed << map.readElementText().mid(kSite.size());
        }
        // atEnd() is also true after a parse error, so without this check a broken file would look
        // like a short one.
        QVERIFY2(!map.hasError(), qPrintable(map.errorString()));
        listed.sort();
        QStringList pages = publishedPages();
        // The sitemap is compared with the files really on disk, so a page that is unlisted,
        // listed twice or listed but not written fails.
        pages.removeAll(QStringLiteral("404.htm"));
        QCOMPARE(listed, pages);
        // Compared byte for byte, including the plain line feeds; the pages use CRLF.
        QCOMPARE(publishedFile(QStringLiteral("robots.txt")),
                 QByteArray("User-agent: *\nAllow: /\nSitemap: https://example.org/blog/sitemap.xml\n"));

        // Publishes into the same folder again, so the sitemap and robots.txt of the first run
        // must be removed, not merely left unwritten.
        QCOMPARE(publish(options(QString())), Result::Done);
        QVERIFY(!QFile::exists(published(QStringLiteral("sitemap.xml"))));
        QVERIFY(!QFile::exists(published(QStringLiteral("robots.txt"))));
        for (const QString &name : publishedPages()) {
            const PageFacts facts = factsOf(publishedFile(name));
            QVERIFY2(facts.canonical.isEmpty() && facts.openGraph.isEmpty(), qPrintable(name));
        }
    }

    // The feeds: the RSS items with the whole body, the Atom feed beside it with the same
    // entries, each named for its whole life.
    void writesFullFeedsInBothFormats()
    {
        fill({QDate(2025, 9, 1), QDate(2025, 9, 2)}, {});
        QVERIFY(m_folder->execSql(
            QStringLiteral("UPDATE blogtable SET blogtext = '<p>Tom &amp; <b>Jerry</b></p>' WHERE title = 'c1'")));
        QCOMPARE(publish(options()), Result::Done);

        QXmlStreamReader rss(publishedFile(QStringLiteral("news.xml")));
        QStringList bodies;
        while (!rss.atEnd()) {
            // The qualified name includes the prefix, which tells this element from others with
            // the same local name.
            if (rss.readNext() == QXmlStreamReader::StartElement
                && rss.qualifiedName() == QLatin1String("content:encoded"))
                bodies << rss.readElementText();
        }
        QVERIFY2(!rss.hasError(), qPrintable(rss.errorString()));
        // The reader undoes one level of XML escaping. Getting the stored body back, with its own
        // escaped ampersand intact, shows that it was escaped exactly once.
        QCOMPARE(bodies.value(0), QStringLiteral("<p>Tom &amp; <b>Jerry</b></p>"));

        QXmlStreamReader atom(publishedFile(QStringLiteral("atom.xml")));
        QStringList ids;
        QStringList contents;
        QString self;
        while (!atom.atEnd()) {
            // Each start element reached here must be in the Atom namespace, the root included.
            // readElementText() then moves on to the matching end tag.
            if (atom.readNext() != QXmlStreamReader::StartElement)
                continue;
            QCOMPARE(atom.namespaceUri(), QStringLiteral("http://www.w3.org/2005/Atom"));
            if (atom.name() == QLatin1String("id"))
                ids << atom.readElementText();
            else if (atom.name() == QLatin1String("content"))
                contents << atom.readElementText();
            else if (atom.name() == QLatin1String("link")
                     && atom.attributes().value(QStringLiteral("rel")) == QLatin1String("self"))
                self = atom.attributes().value(QStringLiteral("href")).toString();
        }
        QVERIFY2(!atom.hasError(), qPrintable(atom.errorString()));
        QCOMPARE(self, kSite + QStringLiteral("atom.xml"));
        // The feed's own id comes first, then the entries from newest to oldest: c1 of 2 September
        // before c0 of 1 September.
        QCOMPARE(ids,
                 (QStringList{kSite + QStringLiteral("atom.xml"), kSite + m_guids.value("c1") + QStringLiteral(".htm"),
                              kSite + m_guids.value("c0") + QStringLiteral(".htm")}));
        QCOMPARE(contents.value(0), QStringLiteral("<p>Tom &amp; <b>Jerry</b></p>"));

        // Without the site's address the ids stay the entries' own, run after run.
        QCOMPARE(publish(options(QString())), Result::Done);
        const QByteArray first = publishedFile(QStringLiteral("atom.xml"));
        QVERIFY(first.contains("<id>urn:uuid:"));
        QCOMPARE(publish(options(QString())), Result::Done);
        // The clock stands still between the two runs, so the files can be compared whole; ids
        // made up anew on each run would differ.
        QCOMPARE(publishedFile(QStringLiteral("atom.xml")), first);
    }

    // An application folder made before the html5 layout has no templates for it: the shipped
    // ones are copied in, a template of the user's is never replaced.
    void missingTemplatesComeFromTheShippedFolder()
    {
        fill({QDate(2025, 9, 1)}, {});
        for (const char *name : {"layout.htm", "entry.htm", "site.css"})
            QVERIFY(QFile::remove(appPath(QStringLiteral("template/") + QLatin1String(name))));
        // A user's layout with the placeholders it needs and the word mine, by which its output
        // can be recognised.
        const QByteArray own = "<!DOCTYPE html>\r\n<html lang=\"{$PAGE_LANG}\"><head>{$PAGE_HEAD}</head><body>"
                               "<main>{$PAGE_CONTENT}</main>mine</body></html>\r\n";
        // Written after the removal, so layout.htm is the user's while entry.htm and site.css are
        // still absent when publishing starts.
        QVERIFY(writeFile(appPath(QStringLiteral("template/layout.htm")), own));
        QVERIFY2(publish(options()) == Result::Done, qPrintable(m_lastError));
        QCOMPARE(readFile(appPath(QStringLiteral("template/layout.htm"))), own);
        QVERIFY(QFile::exists(appPath(QStringLiteral("template/entry.htm"))));
        QVERIFY(publishedFile(QStringLiteral("index.htm")).contains("mine"));
        // The user's layout has no such heading, so it must have come in through the page content.
        QVERIFY(publishedFile(QStringLiteral("index.htm")).contains("<h2 class=\"entry-title\">"));
    }

    // A folder that never published gets the html5 layout; one that published in the classic
    // layout keeps it (and the window may offer the new one) until the user switches; --layout
    // changes one run only.
    void layoutFollowsTheFolderUntilChosen()
    {
        fill({QDate(2025, 9, 1)}, {});
        // The published folder is passed in because the default depends on what already lies
        // there.
        BlogPublishSettings settings = BlogPublishSettings::read(appPath(QStringLiteral("published")));
        QCOMPARE(settings.layout, BlogLayout::Html5);
        QVERIFY(!settings.layoutOffered && !settings.layoutStored);
        QVERIFY(settings.atomFeed && settings.feedFullText);
        QCOMPARE(settings.pageSize, 10);
        QCOMPARE(settings.language, QStringLiteral("en")); // the interface language's

        // An older folder: the classic pages are there and no choice is stored.
        QCOMPARE(cli({QStringLiteral("--layout"), QStringLiteral("classic")}).first, 0);
        QVERIFY(isClassic() && !isHtml5());
        {
            // Deleting the settings file leaves the classic pages as the only trace of the layout.
            // The inner scope ends the store object before the settings are read again.
            SettingsStore store;
            QFile::remove(store.fileName());
        }
        settings = BlogPublishSettings::read(appPath(QStringLiteral("published")));
        QCOMPARE(settings.layout, BlogLayout::Classic);
        QVERIFY(settings.layoutOffered);
        QVERIFY(!settings.atomFeed && !settings.feedFullText);
        QCOMPARE(cli({}).first, 0);
        QVERIFY(isClassic());
        // One run in the new layout leaves the choice as it was.
        QCOMPARE(cli({QStringLiteral("--layout"), QStringLiteral("html5")}).first, 0);
        // Both are asked because the pages of the other layout must go when the layout changes.
        QVERIFY(isHtml5() && !isClassic());
        QCOMPARE(cli({}).first, 0);
        // The folder held html5 pages just before this run, so going back to classic shows that
        // the stored choice decides and not the pages found.
        QVERIFY(isClassic() && !isHtml5());
        // The settings file was deleted above, so the choice has been stored since then.
        QVERIFY(BlogPublishSettings::read(appPath(QStringLiteral("published"))).layoutStored);

        // The user switches.
        QVERIFY(BlogPublishSettings::rememberLayout(BlogLayout::Html5, QStringLiteral("de-CH"), 3, false, true));
        // Settings are a snapshot, so they have to be read again to see the change.
        settings = BlogPublishSettings::read(appPath(QStringLiteral("published")));
        QCOMPARE(settings.layout, BlogLayout::Html5);
        QVERIFY(!settings.layoutOffered);
        QCOMPARE(settings.language, QStringLiteral("de-CH"));
        QCOMPARE(settings.pageSize, 3);
        QCOMPARE(cli({}).first, 0);
        QVERIFY(isHtml5());
        QVERIFY(publishedFile(QStringLiteral("index.htm")).contains("<html lang=\"de-CH\">"));

        const auto [status, error] = cli({QStringLiteral("--layout"), QStringLiteral("fancy")});
        // Status 1 is the program's own refusal; a run that didn't finish would give -1.
        QCOMPARE(status, 1);
        QCOMPARE(error, QByteArray("Unknown layout fancy: use html5 or classic.\n"));
    }

    // Values from other people's feeds stay text in every place the layout puts them.
    void valuesStayTextInEveryPlace()
    {
        fill({QDate(2025, 9, 1)}, {});
        // Each value aims at a different place: the title tries to close an attribute and its tag,
        // the author brings markup into text, the link uses a script address, and the short text
        // tries to add an attribute, for instance in the description.
        QVERIFY(m_folder->execSql(
            QStringLiteral("UPDATE blogtable SET title = '\"><script>alert(1)</script>', author = '<b>x</b>', "
                           "link = 'javascript:alert(2)', shortblogtext = '\" onmouseover=\"alert(3)'")));
        QCOMPARE(publish(options()), Result::Done);
        for (const QString &name : publishedPages()) {
            const QByteArray bytes = publishedFile(name);
            const PageFacts facts = factsOf(bytes);
            // Counts parsed elements, because the title's words may rightly appear on the page as
            // escaped text.
            QCOMPARE(facts.scripts, 0);
            QVERIFY2(!bytes.contains("javascript:") && !bytes.contains("<b>x</b>"), qPrintable(name));
            // Looks for the raw quote mark; an escaped one doesn't match, so the words themselves
            // may stay.
            QVERIFY2(!bytes.contains("\" onmouseover"), qPrintable(name));
        }
    }
};

// Runs the tests with a core application, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestHtml5Site)
#include "tst_html5site.moc"
