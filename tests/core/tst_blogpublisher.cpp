/*
 * Checks a blog publisher from the outside: a test fills a template folder and a database, runs a
 * publish, and compares the written pages, feed, status texts and error message with the expected
 * ones. The tests of the text helpers, the reference scan and the file copier need no run and
 * compare return values directly. Before each test init() makes a new application folder and sets
 * locale, time zone and clock. Templates and database rows have to be in place before publish()
 * runs, and its outlets collect messages in members that are read afterwards. The last tests start
 * the command line program on the same folder instead.
 */
#include "BlogTestFolder.h"
#include "core/blog/BlogPageText.h"
#include "core/blog/BlogPublisher.h"
#include "core/blog/BlogReferencedFiles.h"
#include "core/blog/EntryPageReferences.h"
#include "core/blog/HtmlTree.h"
#include "core/blog/TBlogDatabase.h"
#include "core/common/Clock.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QXmlStreamReader>

#include <gumbo.h>

#include <ctime>

using Result = BlogPublisher::Result;

namespace {

// Entry texts of exact lengths around the cuts.
const QString kTitle44 = QString(44, QLatin1Char('t'));
// The last character differs from the 44 before it, so a cut one place too late shows up as a
// capital U in the result.
const QString kTitle45 = QString(44, QLatin1Char('u')) + QLatin1Char('U');
// One character over the limit for a link description. The listing ends a cut description with
// ".." and a cut title with " >>", so the two limits are checked separately.
const QString kLinkdes45 = QString(44, QLatin1Char('d')) + QLatin1Char('D');
// With kShort200 this gives stored short texts on both sides of the 200 character limit.
// fillDatabase() also gives these entries a body, and the listing then shows the body and not
// these texts.
const QString kShort199 = QString(199, QLatin1Char('s'));
const QString kShort200 = QString(200, QLatin1Char('r'));

// A minimal template set: one placeholder a line, so each replacement can be read off.
// top.htm mixes CR LF, LF and lone CR line ends.
const QByteArray kTop = "<html><head><link rel=\"stylesheet\" href=\"style.css\">\r\n"
                        "<link rel=\"stylesheet\" href=\"STYLE.CSS\"><link href=\"other.htm\"></head>\n"
                        "<body background=\"back.gif\">\r"
                        "name={$BLOG_NAME} owner={$BLOG_OWNER} mail={$BLOG_MAIL} [{$BLOG_ARCHIVES}]\r\n"
                        "updated={$BLOG_LASTUPDATE} {$BLOG_NAME}\r\n"
                        "<img src=\"../secret.txt\"><img src=\"images/a.gif\">\r\n";
// Each line starts with its own label, so a test can find one value by searching for "T:" or
// "LD:". The last placeholder is in lower case and has to come out unfilled, because placeholder
// names are matched by case.
const QByteArray kBlogs = "T:{$BLOG_TITLE}\r\n"
                          "D:{$BLOG_DATE}\r\n"
                          "A:{$BLOG_AUTHOR}\r\n"
                          "L:{$BLOG_LINK}\r\n"
                          "LD:{$BLOG_LINK_DESC}\r\n"
                          "X:{$BLOG_TEXT}\r\n"
                          "lc:{$blog_title}\r\n";
// The comment line serves as a mark that can be counted: the start page has to hold it exactly
// once.
const QByteArray kBottom = "<!-- bottom -->\r\n</body></html>\r\n";
const QByteArray kMonths = "<h1>Archive</h1>\r\n";
// A row of a month page. Date and title are filled there, while the author placeholder is expected
// to stay as written, as publishesTheMonthArchives() shows.
const QByteArray kArchives = "{$BLOG_DATE}|{$BLOG_TITLE}|{$BLOG_AUTHOR}\r\n";

// A file that cannot be opened gives the same empty result as an empty file. Tests that need to
// know whether a file is there ask QFile::exists() instead.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces a file that is already there. The folder has to exist, since opening a file for writing
// does not create one; hence the mkpath() calls in init() and in the tests.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Splits at CR LF alone, so a line the publisher ended with a lone LF stays glued to the next one
// and the comparison fails. The final line end leaves an empty last piece, which is dropped:
// "a\r\nb\r\n" gives a and b, and an empty file gives no lines.
QStringList linesOf(const QByteArray &bytes)
{
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void setTimeZone(const char *zone)
{
    // Changing the variable is not enough: the C library keeps the zone it has already read until
    // tzset() reads the variable again. The value is in POSIX form, where the sign is reversed:
    // "CET-1" is one hour ahead of UTC.
    qputenv("TZ", zone);
    tzset();
}

// Where a published page would run something: the text of its script elements, its on...
// attributes and the values of its address attributes, each as "where: what".
QStringList liveParts(const QByteArray &page)
{
    QStringList found;
    // The page is parsed and not searched as text, so escaped markup counts as text and a
    // reference inside an attribute value is decoded before it is looked at. The tree has to
    // outlive the walk, because the nodes point into it; what is kept is copied into strings.
    const HtmlTree tree(page);
    tree.walk([&](const GumboNode *node) {
        if (node->type != GUMBO_NODE_ELEMENT)
            return true;
        const GumboElement &element = node->v.element;
        if (element.tag == GUMBO_TAG_SCRIPT) {
            for (unsigned int i = 0; i < element.children.length; ++i) {
                const auto *child = static_cast<const GumboNode *>(element.children.data[i]);
                if (child->type == GUMBO_NODE_TEXT)
                    found << QStringLiteral("script: ") + QString::fromUtf8(child->v.text.text);
            }
        }
        for (unsigned int i = 0; i < element.attributes.length; ++i) {
            const auto *attribute = static_cast<const GumboAttribute *>(element.attributes.data[i]);
            const QByteArray name = QByteArray(attribute->name).toLower();
            // Any name beginning with "on" is taken, so new event attributes are covered without a
            // list. The value is reported together with the name, which lets a caller tell an
            // address ("href: ...") from a handler.
            if (name.startsWith("on") || name == "href" || name == "src" || name == "autofocus" || name == "style")
                found << QString::fromUtf8(name) + QStringLiteral(": ") + QString::fromUtf8(attribute->value);
        }
        return true;
    });
    return found;
}

// The text of the first element with the tag (for <title>, the page's title as a browser shows it).
QString firstText(const QByteArray &page, GumboTag tag)
{
    QString text;
    bool done = false;
    const HtmlTree tree(page);
    tree.walk([&](const GumboNode *node) {
        // Once the element is found the callback keeps answering false, so nothing is added from a
        // later element with the same tag even if the walk calls it again.
        if (done || node->type != GUMBO_NODE_ELEMENT)
            return !done;
        if (node->v.element.tag != tag)
            return true;
        // Collects the element's direct text children and leaves out text inside nested elements.
        // A value that turned into real markup would therefore lose the words inside it and no
        // longer equal the expected text.
        for (unsigned int i = 0; i < node->v.element.children.length; ++i) {
            const auto *child = static_cast<const GumboNode *>(node->v.element.children.data[i]);
            if (child->type == GUMBO_NODE_TEXT)
                text += QString::fromUtf8(child->v.text.text);
        }
        done = true;
        return false;
    });
    return text;
}

} // namespace

// The private helpers prepare data and run the publisher; the slots below are the tests. Qt Test
// calls init() and cleanup() around every test function and every data row, so a row never sees
// the files of another. A function whose name ends in _data supplies the rows for the test of the
// same name.
class TestBlogPublisher : public QObject
{
    Q_OBJECT

    std::unique_ptr<BlogTestFolder> m_folder;
    // Gives the local time of 14 December 2003, 21:05:09, that the expected dates are written
    // from. init() registers this object but does not set its time again, so a test that moves it
    // has to leave a time the later tests can work with.
    FixedClock m_clock{QDateTime(QDate(2003, 12, 14), QTime(21, 5, 9))};
    // Status texts in the order they arrived. They add up over several publish() calls in one
    // test; a test interested in one run clears the list first.
    QStringList m_status;
    // The "Records processed" texts, kept apart from the status texts because the publisher has a
    // separate outlet for them.
    QStringList m_records;
    int m_beeps = 0;
    // Guids are made anew for each entry, so expected file names have to be looked up here. The
    // title is the key, which means the titles used with this map have to differ within a test.
    QMap<QString, QString> m_guids; // title -> guid

    QString appPath(const QString &relative) const { return m_folder->path() + QLatin1Char('/') + relative; }
    QString published(const QString &name) const { return appPath(QStringLiteral("published/") + name); }
    QByteArray publishedFile(const QString &name) const { return readFile(published(name)); }

    // Each file here has a part in the copying tests: some are referenced and have to be copied,
    // others are referenced and have to be left behind. A failing QVERIFY in a helper records the
    // failure and leaves the helper, but the calling test goes on.
    void writeMinimalTemplates()
    {
        QVERIFY(writeFile(appPath(QStringLiteral("template/top.htm")), kTop));
        QVERIFY(writeFile(appPath(QStringLiteral("template/blogs.htm")), kBlogs));
        QVERIFY(writeFile(appPath(QStringLiteral("template/bottom.htm")), kBottom));
        QVERIFY(writeFile(appPath(QStringLiteral("template/months.htm")), kMonths));
        QVERIFY(writeFile(appPath(QStringLiteral("template/archives.htm")), kArchives));
        QVERIFY(writeFile(appPath(QStringLiteral("template/style.css")), "body{}"));
        // Needs a file system that tells upper from lower case. Otherwise this is the same file as
        // style.css, and the check that STYLE.CSS is not published cannot hold.
        QVERIFY(writeFile(appPath(QStringLiteral("template/STYLE.CSS")), "body{}"));
        QVERIFY(writeFile(appPath(QStringLiteral("template/other.htm")), "x"));
        QVERIFY(writeFile(appPath(QStringLiteral("template/back.gif")), "GIF89a"));
        QVERIFY(writeFile(appPath(QStringLiteral("template/pic.gif")), "GIF89a"));
        QVERIFY(QDir(appPath(QStringLiteral("template"))).mkpath(QStringLiteral("images")));
        QVERIFY(writeFile(appPath(QStringLiteral("template/images/a.gif")), "GIF89a"));
        // Lies beside the template folder and not in it. Templates and entries name it as
        // "../secret.txt", and its content is the word the tests search the published pages for.
        QVERIFY(writeFile(appPath(QStringLiteral("secret.txt")), "private"));
    }

    void copyShippedTemplates() { QVERIFY(m_folder->copyShippedTemplates()); }

    // Builds an entry in memory without date or time; the tests rely on the database taking those
    // from the current clock when the entry is appended. Two calls with one title give two
    // different guids. The title goes into the body unescaped, and the body holds a CR LF, so it
    // takes up two lines of a page.
    TBlogEntry entry(const QString &title) const
    {
        TBlogEntry e;
        e.title = title;
        e.author = QStringLiteral("Ann");
        e.link = QStringLiteral("http://example.com/") + QString::number(title.size());
        e.linkdes = QStringLiteral("about it");
        e.blogtext = QStringLiteral("<p>Body of ") + title + QStringLiteral("</p>\r\n<p>second line</p>");
        e.shortblogtext = QStringLiteral("Short ") + title;
        e.guid = TBlogDatabase::new_entry_guid();
        return e;
    }

    // Adds archived entries of these titles and dates, renumbering as the program does.
    void archiveEntries(TBlogDatabase &db, const QList<std::pair<QString, QDate>> &archived)
    {
        // The order of steps matters: an entry starts in the active table, gets its date there
        // under the id that append_entry() returned, and is then moved by that same id.
        // Renumbering comes last, when the moved entry has left its place, and any entries that
        // were there before keep the ids the tests use.
        for (const auto &[title, date] : archived) {
            const int id = db.append_entry(entry(title)).value();
            QCOMPARE(db.redate_entry(id, date), TBlogDatabase::Result::Done);
            QCOMPARE(db.archive_entry(id), TBlogDatabase::Result::Done);
            QVERIFY(db.renumber_entries());
        }
    }

    // Three current entries, one record in the active table marked archived (second place by
    // id descending), two archived entries in January of two years and one in March.
    void fillDatabase()
    {
        TBlogDatabase db;
        QVERIFY(db.connect(TBlogDatabase::defaultPath()));
        // The first entry tries the lengths that just fit for title and short text, together with
        // a link description that is one too long. The second one has the title that is one too
        // long.
        TBlogEntry first = entry(kTitle44);
        first.shortblogtext = kShort199;
        first.linkdes = kLinkdes45;
        // pic.gif is named by this body and by no template, so finding it in the published folder
        // proves that the bodies of entries are searched for files as well.
        first.blogtext = QStringLiteral("<p><img src=\"pic.gif\"><img src=\"../secret.txt\"></p>");
        TBlogEntry second = entry(kTitle45);
        second.shortblogtext = kShort200;
        second.author = QStringLiteral("{$BLOG_LINK}"); // a placeholder inside a value
        second.blogtext = QStringLiteral("keeps {$BLOG_TITLE} as written");
        // The order fixes the ids 1 to 4. Later statements address "Skipped" as id 3 and "Q&A
        // <now>" as id 4, so an entry inserted in between would change what those statements hit.
        const QList<TBlogEntry> active{first, second, entry(QStringLiteral("Skipped")),
                                       entry(QStringLiteral("Q&A <now>"))};
        for (const TBlogEntry &e : active) {
            QVERIFY(db.append_entry(e).has_value());
            m_guids.insert(e.title, e.guid);
        }
        // The row stays in the active table and gets the flag only. It is still counted in "4
        // Records processed.." and still takes up a position in the listing, but it gets no marker
        // and no page.
        QVERIFY(m_folder->execSql(QStringLiteral("UPDATE blogtable SET archived = 1 WHERE id = 3")));

        // The older January entry is added first, so a month page that followed the order of
        // insertion would show the years the wrong way round.
        const QList<std::pair<QString, QDate>> archived{{QStringLiteral("Old January"), QDate(2002, 1, 5)},
                                                        {QStringLiteral("New January"), QDate(2003, 1, 20)},
                                                        {QStringLiteral("In March"), QDate(2003, 3, 9)}};
        archiveEntries(db, archived);
        // The guids as stored.
        const QList<TBlogEntry> moved = BlogTestFolder::entries(db, TBlogDatabase::Table::Archived).value();
        for (const TBlogEntry &e : moved)
            m_guids.insert(e.title, e.guid);
    }

    // Runs one publish with fixed blog information and gathers what the outlets report in the
    // members. Each call builds a new publisher, so a second call in a test behaves like a new run
    // into the folder the first one left behind.
    Result publish(bool feed = false, const QString &blogPath = QStringLiteral("http://example.org/blog/"))
    {
        BlogPublishOptions options;
        options.information = {1, QStringLiteral("My Blog"), QStringLiteral("Owner"), QStringLiteral("o@example.org"),
                               QString()};
        options.generateFeed = feed;
        options.channelTitle = QStringLiteral("Channel & Co");
        options.channelDescription = BlogPublisher::defaultChannelDescription();
        options.blogPath = blogPath;
        BlogPublishOutlets outlets;
        outlets.status = [this](const QString &text) { m_status << text; };
        outlets.records = [this](const QString &text) { m_records << text; };
        outlets.beep = [this] { ++m_beeps; };
        BlogPublisher publisher(BlogPublishFolders::standard(), m_clock);
        const Result result = publisher.publish(options, outlets);
        // The publisher ends with this function, so its error text is copied for the test to read
        // after the call.
        m_lastError = publisher.lastError();
        return result;
    }
    // Holds the error text of the latest publish() call. A test that builds its own publisher does
    // not change it.
    QString m_lastError;

    // Returns the numbers in the listing's marker lines from top to bottom. They are positions
    // counted from 0 with the newest id first, not ids. With four rows and id 3 skipped, ids 4, 2
    // and 1 give 0, 2 and 3.
    QStringList markers() const
    {
        QStringList found;
        static const QRegularExpression marker(QStringLiteral("^<!-- blogging data  #(\\d+) -->$"));
        for (const QString &line : linesOf(publishedFile(QStringLiteral("blogentries.htm")))) {
            const auto match = marker.match(line);
            if (match.hasMatch())
                found << match.captured(1);
        }
        return found;
    }

private Q_SLOTS:
    // Sets up everything a run depends on before any test code works: locale and time zone for the
    // date texts, the clock for the stamps, then the folder. The containers are emptied because
    // the same test object serves all tests.
    void init()
    {
        // The expected pages hold US dates such as 12/14/2003 9:05:09 PM. With the locale of the
        // machine they would differ from one machine to the next.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        setTimeZone("UTC");
        Clock::setCurrent(&m_clock);
        m_folder = std::make_unique<BlogTestFolder>();
        QVERIFY(m_folder->isValid());
        QVERIFY(QDir(m_folder->path()).mkpath(QStringLiteral("template")));
        QVERIFY(QDir(m_folder->path()).mkpath(QStringLiteral("published")));
        m_status.clear();
        m_records.clear();
        m_beeps = 0;
        m_guids.clear();
    }
    // Runs after a failed test too, so the zone that a feed test has set is put back even if that
    // test stopped early.
    void cleanup()
    {
        m_folder.reset();
        // The registered pointer leads to a member of this object, so it is taken back before the
        // object goes away.
        Clock::setCurrent(nullptr);
        setTimeZone("UTC");
    }

    // A line end closes a line and does not open a new one: "a\r\nb\r\n" has two lines, and empty
    // input has none. CR LF counts as one end, while LF followed by CR counts as two and leaves an
    // empty line between them. A byte order mark at the start is not part of the first line.
    void splitsTemplateLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << QByteArray() << QStringList();
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("LF, no final end") << QByteArray("a\nb") << QStringList{"a", "b"};
        QTest::newRow("lone CR") << QByteArray("a\rb\r\rc") << QStringList{"a", "b", "", "c"};
        QTest::newRow("LF CR is two ends") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBFx\r\n") << QStringList{"x"};
        QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9\n") << QStringList{QStringLiteral("caf\u00e9")};
    }
    void splitsTemplateLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(BlogPageText::splitLines(bytes), lines);
    }

    // Lines without a placeholder are kept as bytes; the page reads as if every line were
    // filled and written.
    void templatePartsWriteWhatTheLinesWrite_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("value");
        QTest::newRow("no placeholder") << QStringList{"<p>", "", "</p>"} << "x";
        QTest::newRow("placeholders first and last")
            << QStringList{"{$BLOG_TEXT}", "<hr>", "", "a {$BLOG_TEXT} b {$BLOG_TEXT}"} << "caf\u00e9";
        // An empty value still leaves the line itself. The unknown placeholder {$X} is not among
        // the replacements and has to come through unchanged.
        QTest::newRow("neighbouring placeholder lines") << QStringList{"<p>", "{$BLOG_TEXT}", "{$X}", "</p>"} << "";
        // The space after the brace in the first line and the single dollar in the second keep
        // them from being filled, so both ways of writing have to pass them on unchanged.
        QTest::newRow("dollar alone is no placeholder") << QStringList{"{ $BLOG_TEXT}", "$", "{$BLOG_TEXT}"} << "v";
        // A surrogate without its partner has no UTF-8 form of its own. Text converted part by
        // part has to end up as the same bytes as text converted in one go, and such a value would
        // show a difference.
        QTest::newRow("lone surrogates") << QStringList{"\u00e9{$BLOG_TEXT}", "\U0001F600"}
                                         << QString(QChar(0xD800)) + "x" + QChar(0xDC00);
    }
    void templatePartsWriteWhatTheLinesWrite()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, value);
        const BlogPageText::TemplateParts parts = BlogPageText::templateParts(lines);
        // replaceAll() changes the list it is given, so the fillable lines are copied and the
        // parts stay usable for the next entry. The same replacement then runs over all lines to
        // give the reference result.
        QStringList filled = parts.fillable;
        BlogPageText::replaceAll(filled, {{"{$BLOG_TEXT}", value}});
        QStringList whole = lines;
        BlogPageText::replaceAll(whole, {{"{$BLOG_TEXT}", value}});

        // Starting with some text shows that appendParts() adds to the buffer and does not replace
        // what is in it.
        QByteArray written = "before\r\n";
        BlogPageText::appendParts(written, parts, filled);
        QCOMPARE(written, "before\r\n" + BlogPageText::joinLines(whole));
        // The title passes through a separate path into the head of the entry page, so it carries
        // an umlaut as well as the value under test.
        const QString title = "T\u00fcr " + value;
        QByteArray page;
        BlogPageText::appendEntryPage(page, title, parts, filled);
        QCOMPARE(page, BlogPageText::joinLines(BlogPageText::entryPage(title, whole)));
    }

    void cutsCountCharacters_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shortTitle");
        QTest::newRow("44 kept") << kTitle44 << kTitle44;
        // 45 characters are one too many: the first 44 stay and " >>" follows, so the shown title
        // becomes 47 characters long. The limit applies to the text and not to the result.
        QTest::newRow("45 cut") << kTitle45 << kTitle45.left(44) + QStringLiteral(" >>");
        // Each of these characters takes two bytes in UTF-8. A count of bytes would reach 88 and
        // cut a title that still fits.
        const QString umlauts = QString(44, QChar(0xFC));
        QTest::newRow("44 umlauts kept") << umlauts << umlauts;
        // 45 characters, 46 UTF-16 units: the cut keeps the pair whole.
        const QString emoji = QString(43, QLatin1Char('e')) + QStringLiteral("\U0001F600x");
        QTest::newRow("emoji at the cut") << emoji << emoji.left(45) + QStringLiteral(" >>");
    }
    void cutsCountCharacters()
    {
        QFETCH(QString, title);
        QFETCH(QString, shortTitle);
        QCOMPARE(BlogPageText::shortTitle(title), shortTitle);
    }

    // Plain text becomes HTML that reads as the same text; links keep only safe schemes.
    void escapesAndLinks_data()
    {
        // One input serves two functions. escaped() makes text fit for a page and accepts
        // anything, including a script address, which is harmless as text. safeLink() decides
        // whether the value may be used as an address, and gives an empty string if not.
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("link");
        QTest::newRow("plain") << "Harbour news"
                               << "Harbour news"
                               << "Harbour news";
        QTest::newRow("markup") << "<b>x</b>"
                                << "&lt;b&gt;x&lt;/b&gt;"
                                << "<b>x</b>";
        QTest::newRow("quotes") << "say \"hi\" it's"
                                << "say &quot;hi&quot; it&#39;s"
                                << "say \"hi\" it's";
        QTest::newRow("bare ampersand") << "AT&T & co"
                                        << "AT&amp;T &amp; co"
                                        << "AT&T & co";
        // A reference that is already there is left as it is, whether by name, decimal or
        // hexadecimal. Escaping it again would make the reader see "&amp;" as text. The row above
        // shows the other side: an ampersand that starts no reference is escaped.
        QTest::newRow("references kept") << "Tom &amp; Jerry &#233; &#x2014;"
                                         << "Tom &amp; Jerry &#233; &#x2014;"
                                         << "Tom &amp; Jerry &#233; &#x2014;";
        // XML defines five entity names and nbsp is not one of them, while a numeric reference
        // reads the same in HTML and in XML.
        QTest::newRow("HTML entity as a number") << "a&nbsp;b"
                                                 << "a&#160;b"
                                                 << "a&nbsp;b";
        // safeLink() returns the address as it was, with a bare ampersand. Escaping it for the
        // attribute is a separate step for the caller.
        QTest::newRow("http") << "http://example.org/?a=1&b=2"
                              << "http://example.org/?a=1&amp;b=2"
                              << "http://example.org/?a=1&b=2";
        // The scheme is compared without regard to case, and the address keeps the letters it was
        // written with.
        QTest::newRow("https and mailto in capitals") << "HTTPS://x/"
                                                      << "HTTPS://x/"
                                                      << "HTTPS://x/";
        QTest::newRow("mailto") << "mailto:a@b.org"
                                << "mailto:a@b.org"
                                << "mailto:a@b.org";
        // A colon marks a scheme only if no slash, question mark or hash comes before it. Here the
        // slash comes first, so the colons belong to a relative address and the link is kept.
        QTest::newRow("relative with colons later") << "/a:b?c:d#e:f"
                                                    << "/a:b?c:d#e:f"
                                                    << "/a:b?c:d#e:f";
        QTest::newRow("bare address") << "o@example.org"
                                      << "o@example.org"
                                      << "o@example.org";
        QTest::newRow("javascript") << "javascript:alert(1)"
                                    << "javascript:alert(1)"
                                    << "";
        // Browsers strip leading blanks and drop tabs inside an address before they read its
        // scheme, so this one would still run as a script. The check has to see it the way a
        // browser does.
        QTest::newRow("javascript hidden") << " \tJaVa\tScRiPt:alert(1)"
                                           << " \tJaVa\tScRiPt:alert(1)"
                                           << "";
        QTest::newRow("vbscript") << "vbscript:x"
                                  << "vbscript:x"
                                  << "";
        QTest::newRow("data") << "data:text/html,<b>"
                              << "data:text/html,&lt;b&gt;"
                              << "";
        QTest::newRow("file") << "file:///etc/passwd"
                              << "file:///etc/passwd"
                              << "";
    }
    void escapesAndLinks()
    {
        QFETCH(QString, plain);
        QFETCH(QString, html);
        QFETCH(QString, link);
        QCOMPARE(BlogPageText::escaped(plain), html);
        QCOMPARE(BlogPageText::safeLink(plain), link);
        // A guid with a colon never reads as a scheme.
        QCOMPARE(BlogPageText::pageAddress(QStringLiteral("JX01")), QStringLiteral("JX01.htm"));
        // With "./" in front, the colon comes after a slash and the whole address reads as
        // relative. A name without a colon, as in the check above, needs no such prefix.
        QCOMPARE(BlogPageText::pageAddress(QStringLiteral("javascript:alert(1)")),
                 QStringLiteral("./javascript:alert(1).htm"));
    }

    // The cut counts the characters of the text: a reference counts as one and is never split.
    void cutsCountEscapedCharacters_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shortTitle");
        // 43 plain characters leave room for exactly one more. In the first row "&amp;" is that
        // 44th character and b is the 45th, so the reference is kept whole and b is cut. In the
        // second the "<" is the last to fit, and it is escaped after the cut.
        const QString a43 = QString(43, QLatin1Char('a'));
        QTest::newRow("reference at the cut") << a43 + "&amp;b" << a43 + "&amp; >>";
        QTest::newRow("markup at the cut") << a43 + "<script>" << a43 + "&lt; >>";
        // 44 characters fit although they grow to 264 once escaped, so the length of the escaped
        // text plays no part in the limit.
        QTest::newRow("44 quotes kept") << QString(44, QLatin1Char('"')) << QStringLiteral("&quot;").repeated(44);
        QTest::newRow("bare ampersands") << QString(45, QLatin1Char('&'))
                                         << QStringLiteral("&amp;").repeated(44) + " >>";
    }
    void cutsCountEscapedCharacters()
    {
        QFETCH(QString, title);
        QFETCH(QString, shortTitle);
        QCOMPARE(BlogPageText::shortTitle(title), shortTitle);
    }

    // The listing shows the start of the body with its lists and pictures, made afresh from the
    // parsed body: only plain markup and harmless attributes come through.
    void listingKeepsListsAndPictures_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("storedShortText");
        QTest::addColumn<QString>("listing");
        // The link added when there is more to read. It leads to g.htm because the test gives the
        // entry the guid "g".
        const QString more = QStringLiteral(" <a href=\"g.htm\" title=\"Read more here..\">&gt;&gt;</a>");
        // The width is kept because it is a plain number, while "4x" is not one and goes. Style
        // and onerror go as well. The line end between the two blocks becomes a single blank, and
        // the stored short text is ignored because there is a body.
        QTest::newRow("list and picture")
            << "<p>Before</p>\r\n<ul><li>one</li><li>two</li></ul><p><img src=\"images/pic.png\" alt=\"A pic\" "
               "width=\"40\" height=\"4x\" style=\"position:fixed\" onerror=\"alert(1)\"></p>"
            << "Before one two"
            << "<p>Before</p> <ul><li>one</li><li>two</li></ul><p><img src=\"images/pic.png\" alt=\"A pic\" "
               "width=\"40\"></p>";
        // The web address stays and is escaped again on output. The script address is dropped with
        // its attribute, but the a element and its text remain. Of the list's attributes start
        // stays and type goes.
        QTest::newRow("emphasis and links")
            << "<p>A <b>bold</b> <a href=\"https://e.org/?a=1&amp;b=2\" onclick=\"x()\" target=\"_top\">link</a>, "
               "<a href=\" java\tscript:alert(1)\">bad</a><br>next</p><ol start=\"3\" type=\"i\"><li>x</li></ol>"
            << QString()
            << "<p>A <b>bold</b> <a href=\"https://e.org/?a=1&amp;b=2\">link</a>, <a>bad</a><br>next</p>"
               "<ol start=\"3\"><li>x</li></ol>";
        // Div and span vanish but their content stays. Script, style, iframe, svg and object give
        // nothing, not even the fallback text. An image with a script address is dropped whole,
        // while the one with an ordinary address comes back with its source alone, now in quotes.
        QTest::newRow("hostile markup gives its text or nothing")
            << "<script>alert(1)</script><div style=\"position:fixed\"><span class=\"c\">Hi</span><iframe "
               "src=\"x\"></iframe><svg onload=\"alert(2)\"></svg><img src=\"javascript:alert(3)\"><img src=x "
               "onerror=alert(4)><object data=\"x\">fallback</object></div><style>p{}</style>"
            << QString() << "Hi<img src=\"x\">";
        QTest::newRow("text stays text") << "<p>1 &lt; 2 &amp;&amp; &quot;q&quot; {$BLOG_TITLE} &lt;b&gt;</p>"
                                         << QString()
                                         << "<p>1 &lt; 2 &amp;&amp; &quot;q&quot; {$BLOG_TITLE} &lt;b&gt;</p>";
        // 150 characters in the first item leave 50 of the 200 for the second. The open item and
        // list are closed before the link is added, so the cut cannot spill into the rest of the
        // page.
        QTest::newRow("cut inside a list closes it")
            << "<ul><li>" + QString(150, 'a') + "</li><li>" + QString(100, 'b') + "</li></ul><p>more</p>" << QString()
            << "<ul><li>" + QString(150, 'a') + "</li><li>" + QString(50, 'b') + "</li></ul>" + more;
        // The line end after the paragraph is not counted as further content; otherwise a body
        // that fits exactly would get a link that leads to nothing new.
        QTest::newRow("exactly 200 characters: nothing more to read")
            << "<p>" + QString(200, 'c') + "</p>\r\n"
            << QString() << "<p>" + QString(200, 'c') + "</p>";
        QTest::newRow("a picture after the cut is more") << "<p>" + QString(200, 'c') + "</p><img src=\"p.png\">"
                                                         << QString() << "<p>" + QString(200, 'c') + "</p>" + more;
        // 201 of these characters are 402 UTF-16 units. The result keeps 200 whole characters, so
        // the count goes by characters and no pair is split.
        QTest::newRow("surrogate pairs count once")
            << "<p>" + QStringLiteral("\U0001F600").repeated(201) + "</p>" << QString()
            << "<p>" + QStringLiteral("\U0001F600").repeated(200) + "</p>" + more;
        QTest::newRow("object marks are no text")
            << "<p>Look" + QString(QChar::ObjectReplacementCharacter) + " here</p>" << QString() << "<p>Look here</p>";
        // The 800 empty elements come to 18400 characters of markup without any text. The limit of
        // 200 applies to text, so reading has to go on past them until the letters are found.
        QTest::newRow("a long body is read from its start")
            << "<p>" + QStringLiteral("<span class=\"x\"></span>").repeated(800) + QString(300, 'd') + "</p>"
            << QString() << "<p>" + QString(200, 'd') + "</p>" + more;
        QTest::newRow("empty body: the stored short text") << QString() << "x <b>"
                                                           << "x &lt;b&gt;";
        // Differs from the body rule: a body of exactly 200 characters is complete, but a stored
        // short text of 200 counts as cut and gets the link.
        QTest::newRow("empty body: a stored short text of 200")
            << QString() << QString(200, 'r') << QString(200, 'r') + more;
        // One level more than the parser accepts. There is no tree to build a listing from, so the
        // stored short text is used as if the body were empty.
        QTest::newRow("body the reader refuses: the stored short text")
            << QStringLiteral("<span>").repeated(HtmlTree::kMaxDepth + 1) << "plain"
            << "plain";
    }
    void listingKeepsListsAndPictures()
    {
        QFETCH(QString, body);
        QFETCH(QString, storedShortText);
        QFETCH(QString, listing);
        TBlogEntry e;
        e.guid = QStringLiteral("g");
        e.blogtext = body;
        e.shortblogtext = storedShortText;
        QCOMPARE(BlogPageText::shortText(e), listing);
    }

    void collectsReferencedFiles_data()
    {
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<QStringList>("values");
        // A background attribute counts like an image source, and attribute values are accepted
        // with and without quotes.
        QTest::newRow("stylesheet and background")
            << QByteArray("<link rel=stylesheet href=\"style.css\"><body background=\"back.gif\">")
            << QStringList{"style.css", "back.gif"};
        QTest::newRow("names without case, in order, duplicates kept")
            << QByteArray("<IMG SRC=\"a.gif\"><img Src='b.png'><img src=a.gif>")
            << QStringList{"a.gif", "b.png", "a.gif"};
        // The element does not matter, the ending of the address does: an a element that leads to
        // x.css is collected, while a link element to STYLE.CSS is not, because the ending is
        // compared by case.
        QTest::newRow("only lower-case .css links")
            << QByteArray("<link href=\"STYLE.CSS\"><a href=\"page.htm\">x</a><a href=\"x.css\">y</a>")
            << QStringList{"x.css"};
        // In the first address ".css" belongs to the folder name and the last part has no
        // extension, so it is not a stylesheet.
        QTest::newRow("extension after the last separator")
            << QByteArray("<link href=\"dir.css\\style\"><link href=\"c:style.css\">") << QStringList{"c:style.css"};
        // The value is returned as it stands in the source, with its reference undecoded. Whoever
        // uses it as a file name gets exactly these characters.
        QTest::newRow("values as written") << QByteArray("<img src=\"a&amp;b.gif\">") << QStringList{"a&amp;b.gif"};
        QTest::newRow("none") << QByteArray("<p>no pictures here</p>") << QStringList();
    }
    void collectsReferencedFiles()
    {
        QFETCH(QByteArray, html);
        QFETCH(QStringList, values);
        QCOMPARE(BlogReferencedFiles::process_images(html), values);
    }

    // Entry pages share their template: the run reads the template's references once and the
    // whole page only when an entry's values could name or hide a file. Either way the list
    // must be the one that reading the whole page gives.
    void entryPagesListWhatTheWholePageLists_data()
    {
        QTest::addColumn<QString>("templateText");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("values");
        // Has one reference before, between and after the places where values go, so a value that
        // adds or hides a reference shows up by its position. The link placeholder stands inside
        // an attribute, where a value has a different effect than in text.
        const QString shipped = QStringLiteral(
            "<link rel=\"stylesheet\" href=\"style.css\">\n<h2>{$BLOG_TITLE}</h2>\n"
            "<p><img src=\"author.svg\">{$BLOG_AUTHOR} <img src=\"clock.svg\">{$BLOG_DATE}</p>\n"
            "<div>\n{$BLOG_TEXT}\n</div>\n<p><img src=\"link.svg\"><a href=\"{$BLOG_LINK}\">{$BLOG_LINK_DESC}</a></p>");
        const QStringList fromTemplate{"style.css", "author.svg", "clock.svg", "link.svg"};
        QTest::newRow("plain entry") << shipped << "blogtext"
                                     << "<p>Harbour <em>news</em> <a href=\"x.htm\">on</a></p>" << fromTemplate;
        // The picture has to be listed between clock.svg and link.svg, where the body stands on
        // the page. Appending it to the template's own list would give the wrong order.
        QTest::newRow("picture in the text")
            << shipped << "blogtext"
            << "<p><IMG SRC=\"pic.gif\"></p>"
            << QStringList{"style.css", "author.svg", "clock.svg", "pic.gif", "link.svg"};
        // The word is spelled like the background attribute but stands in text. Taking a closer
        // look at the page because of it is allowed; adding something to the list is not.
        QTest::newRow("word that could be an attribute") << shipped << "blogtext"
                                                         << "<p>Background reading</p>" << fromTemplate;
        // The link fills an href, and the value ends in .css, so an ordinary entry field turns
        // into a stylesheet reference.
        QTest::newRow("stylesheet as the link")
            << shipped << "link"
            << "sheet.css" << QStringList{"style.css", "author.svg", "clock.svg", "link.svg", "sheet.css"};
        QTest::newRow("quote in the author") << shipped << "author"
                                             << "Bob \"Q\" O'Neil" << fromTemplate;
        // The quote ends the href early and what follows becomes a src attribute of the same
        // element. It is listed last because it stands after link.svg.
        QTest::newRow("quote in the link")
            << shipped << "link"
            << "x\" src=\"evil.gif" << QStringList{"style.css", "author.svg", "clock.svg", "link.svg", "evil.gif"};
        // Everything after an open textarea is text to an HTML parser, so the two images that
        // follow the author are no longer elements. A value can take references away as well as
        // add them.
        QTest::newRow("markup in the author hides pictures") << shipped << "author"
                                                             << "<textarea>" << QStringList{"style.css", "author.svg"};
        QTest::newRow("empty author") << shipped << "author"
                                      << "" << fromTemplate;
        QTest::newRow("blank author") << shipped << "author"
                                      << "  " << fromTemplate;
        QTest::newRow("placeholder in a value") << shipped << "author"
                                                << "{$BLOG_LINK}" << fromTemplate;
        // The parser refuses the page as a whole, so not even the template's own files are listed.
        QTest::newRow("text nested beyond the limit")
            << shipped << "blogtext" << QStringLiteral("<span>").repeated(HtmlTree::kMaxDepth + 1) << QStringList();
        // The placeholder sits inside an attribute name: "rc" completes it to src and makes b.gif
        // a reference, while "Bob" gives an unknown attribute. A value without any markup can
        // matter here.
        const QString glued = QStringLiteral("<img s{$BLOG_AUTHOR}=\"b.gif\"><p>{$BLOG_TEXT}</p>");
        QTest::newRow("value completes an attribute name") << glued << "author"
                                                           << "rc" << QStringList{"b.gif"};
        QTest::newRow("value leaves it alone") << glued << "author"
                                               << "Bob" << QStringList();
    }
    void entryPagesListWhatTheWholePageLists()
    {
        QFETCH(QString, templateText);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QStringList, values);
        // Counts the pages that the object under test builds for itself through the callback.
        // Pages the test builds directly by buildPage() are not counted.
        int built = 0;
        const auto buildPage = [&](const TBlogEntry &entry) {
            QStringList lines = templateText.split(QLatin1Char('\n'));
            // Raw values: the reading of references must hold even for markup in them.
            BlogPageText::replaceAll(lines, {{QStringLiteral("{$BLOG_LINK_DESC}"), entry.linkdes},
                                             {QStringLiteral("{$BLOG_AUTHOR}"), entry.author},
                                             {QStringLiteral("{$BLOG_DATE}"), BlogPageText::dateStamp(entry)},
                                             {QStringLiteral("{$BLOG_LINK}"), entry.link},
                                             {QStringLiteral("{$BLOG_TITLE}"), BlogPageText::titleLink(entry)},
                                             {QStringLiteral("{$BLOG_TEXT}"), entry.blogtext}});
            return BlogPageText::joinLines(BlogPageText::entryPage(entry.title, lines));
        };
        EntryPageReferences references([&](const TBlogEntry &entry) {
            ++built;
            return buildPage(entry);
        });
        TBlogEntry ordinary;
        ordinary.title = QStringLiteral("A day at the harbour");
        ordinary.author = QStringLiteral("Ann");
        ordinary.date = QStringLiteral("1/2/2024");
        ordinary.time = QStringLiteral("10:15:00");
        ordinary.link = QStringLiteral("https://example.org/a");
        ordinary.linkdes = QStringLiteral("The page");
        ordinary.guid = QStringLiteral("{0A1B}");
        ordinary.blogtext = QStringLiteral("<p>Boats came in.</p>");
        // The first call has to read the template, which takes one built page. The result is
        // compared with a reading of the whole page, which serves as the reference throughout this
        // test.
        QCOMPARE(references.process_images(ordinary, buildPage(ordinary)),
                 BlogReferencedFiles::process_images(buildPage(ordinary)));
        QCOMPARE(built, 1);

        TBlogEntry entry = ordinary;
        // Maps the field names used in the data rows to members of the entry. A name that is not
        // in this table would give a null member pointer, so a row with a new field needs a line
        // here too.
        const QHash<QString, QString TBlogEntry::*> fields{{"title", &TBlogEntry::title},
                                                           {"author", &TBlogEntry::author},
                                                           {"link", &TBlogEntry::link},
                                                           {"blogtext", &TBlogEntry::blogtext}};
        entry.*fields.value(field) = value;
        const QByteArray page = buildPage(entry);
        // First makes sure that the row's expected list is what reading the whole page gives, then
        // that the shortcut gives the same.
        QCOMPARE(BlogReferencedFiles::process_images(page), values);
        QCOMPARE(references.process_images(entry, page), values);
        // A second entry of the same kind reuses what the first one read.
        const int builtBefore = built;
        QCOMPARE(references.process_images(ordinary, buildPage(ordinary)),
                 BlogReferencedFiles::process_images(buildPage(ordinary)));
        // No further page may be built for the ordinary entry, even after the row's unusual one,
        // so what was read from the template is still in use.
        QCOMPARE(built, builtBefore);
    }

    void publishesStartPageListingAndEntryPages()
    {
        writeMinimalTemplates();
        fillDatabase();
        // Left from an earlier run, as it were: files in the published folder are removed at the
        // start, and the status text names them. The subfolder made next has to survive.
        QVERIFY(writeFile(published(QStringLiteral("stale.htm")), "old"));
        QVERIFY(QDir(appPath(QStringLiteral("published"))).mkpath(QStringLiteral("keep")));
        QCOMPARE(publish(), Result::Done);

        // The list is compared as a whole, so a file too many fails like one too few. The skipped
        // entry has no page in it, and there is no news.xml because the feed was not asked for.
        QStringList expected{QStringLiteral("index.htm"),  QStringLiteral("blogentries.htm"),
                             QStringLiteral("months.htm"), QStringLiteral("style.css"),
                             QStringLiteral("back.gif"),   QStringLiteral("pic.gif")};
        for (const QString &title : {kTitle44, kTitle45, QStringLiteral("Q&A <now>"), QStringLiteral("Old January"),
                                     QStringLiteral("New January"), QStringLiteral("In March")})
            expected << m_guids.value(title) + QStringLiteral(".htm");
        // All twelve month pages are written, including those of months without entries. Their
        // names come from the C locale and are English whatever the default locale is.
        for (int m = 1; m <= 12; ++m)
            expected << QLocale::c().standaloneMonthName(m) + QStringLiteral(".htm");
        QStringList files = QDir(appPath(QStringLiteral("published"))).entryList(QDir::Files);
        // entryList() sorts by its own rules, so both lists are sorted in the same way before the
        // comparison.
        expected.sort();
        files.sort();
        QCOMPARE(files, expected);
        QVERIFY(QDir(appPath(QStringLiteral("published/keep"))).exists());
        QVERIFY(m_status.contains(QStringLiteral("Removing old file called stale.htm")));
        QCOMPARE(m_records.first(), QStringLiteral("4 Records processed.."));

        // Listing: newest id first, the skipped record's position still counts.
        QCOMPARE(markers(), (QStringList{"0", "2", "3"}));
        // Only the first three texts are compared; they belong to the current entries and carry
        // the same positions as the markers.
        QCOMPARE(m_status.filter(QStringLiteral("Publishing record # ")).mid(0, 3),
                 (QStringList{"Publishing record # 0", "Publishing record # 2", "Publishing record # 3"}));

        // Start page: filled top.htm, the marker, bottom.htm exactly once.
        const QStringList index = linesOf(publishedFile(QStringLiteral("index.htm")));
        // Starts after the three lines of the page head. That the lines can be told apart at all
        // shows that the mixed line ends of the template were all written as CR LF. The blog name
        // is filled in both places where it occurs.
        QCOMPARE(index.mid(3),
                 (QStringList{"name=My Blog owner=Owner mail=o@example.org []", "updated=12/14/2003 9:05:09 PM My Blog",
                              "<img src=\"../secret.txt\"><img src=\"images/a.gif\">",
                              "<!-- start of blogging data -->", "<!-- bottom -->", "</body></html>"}));
        QCOMPARE(index.count(QStringLiteral("<!-- bottom -->")), 1);

        // The Q&A entry's page, line by line: plain values escaped, the body as stored.
        const TBlogEntry qa = entry(QStringLiteral("Q&A <now>"));
        const QString guid = m_guids.value(QStringLiteral("Q&A <now>"));
        const QStringList page = linesOf(publishedFile(guid + QStringLiteral(".htm")));
        // The fixed head of an entry page comes before the filled template. The title in it is
        // escaped, so its angle brackets cannot open an element.
        QCOMPARE(page.mid(0, 4), (QStringList{"<html>", "<title>Q&amp;A &lt;now&gt;</title>", "<head></head>",
                                              "<!-- Blog data generated with Tallowmere 1.32 -->"}));
        QCOMPARE(
            page.at(4),
            QStringLiteral("T:<a href=\"%1.htm\" title=\"Q&amp;A &lt;now&gt;\">Q&amp;A &lt;now&gt;</a>").arg(guid));
        QVERIFY2(page.at(5).startsWith(QStringLiteral("D:12/14/2003 - 9:05:09")), qPrintable(page.at(5)));
        QCOMPARE(page.mid(6, 3), (QStringList{"A:Ann", "L:http://example.com/9", "LD:about it"}));
        // The body is the one value that goes in as stored, with its ampersand and brackets. Its
        // own CR LF makes it two lines here, which is why "lc:" is the third entry of this list.
        QCOMPARE(page.mid(9), (QStringList{"X:<p>Body of Q&A <now></p>", "<p>second line</p>", "lc:{$blog_title}",
                                           "<a href=\"javascript:history.go(-1)\"><--</a>", "</html>"}));
        Q_UNUSED(qa);
    }

    void cutsTitlesAndShortTexts()
    {
        writeMinimalTemplates();
        fillDatabase();
        QCOMPARE(publish(), Result::Done);
        const QString listing = QString::fromUtf8(publishedFile(QStringLiteral("blogentries.htm")));
        const QString guid44 = m_guids.value(kTitle44);
        const QString guid45 = m_guids.value(kTitle45);

        // A title of 44 characters appears in full both as the tooltip and as the visible text.
        QVERIFY(listing.contains(QStringLiteral("T:<a href=\"%1.htm\" title=\"%2\">%2</a>").arg(guid44, kTitle44)));
        // Only the visible text is cut. The tooltip keeps all 45 characters, so the full title can
        // still be read in the listing.
        QVERIFY(listing.contains(
            QStringLiteral("T:<a href=\"%1.htm\" title=\"%2\">%3 >></a>").arg(guid45, kTitle45, kTitle45.left(44))));
        QVERIFY(listing.contains(QStringLiteral("LD:") + kLinkdes45.left(44) + QStringLiteral("..\r\n")));
        // The listing shows the start of the body (see listingKeepsListsAndPictures).
        QVERIFY(listing.contains(QStringLiteral("X:<p><img src=\"pic.gif\"><img src=\"../secret.txt\"></p>\r\n")));
        QVERIFY(listing.contains(QStringLiteral("X:keeps {$BLOG_TITLE} as written\r\n")));

        // The entry page shows the full title and the full text, never the read-more link.
        const QString page45 = QString::fromUtf8(publishedFile(guid45 + QStringLiteral(".htm")));
        // kTitle45 ends in a capital U, so finding it here proves that the last character was not
        // cut on the entry's own page.
        QVERIFY(page45.contains(QStringLiteral("<title>") + kTitle45 + QStringLiteral("</title>")));
        QVERIFY(!page45.contains(QStringLiteral("Read more here..")));
        // A placeholder inside a value or the body is text: values are never filled again.
        QVERIFY(page45.contains(QStringLiteral("A:{$BLOG_LINK}\r\n")));
        QVERIFY(page45.contains(QStringLiteral("X:keeps {$BLOG_TITLE} as written\r\n")));
    }

    void copiesOnlyFromTheTemplateFolder()
    {
        writeMinimalTemplates();
        fillDatabase();
        QCOMPARE(publish(), Result::Done);
        QVERIFY(QFile::exists(published(QStringLiteral("style.css"))));
        QVERIFY(QFile::exists(published(QStringLiteral("back.gif"))));
        QVERIFY(QFile::exists(published(QStringLiteral("pic.gif")))); // named by an entry's text
        // The template does refer to this file, but the reference scan accepts a stylesheet ending
        // only in lower case. other.htm is left out because it is neither a picture nor a
        // stylesheet.
        QVERIFY(!QFile::exists(published(QStringLiteral("STYLE.CSS"))));
        QVERIFY(!QFile::exists(published(QStringLiteral("other.htm"))));
        QVERIFY(!QFile::exists(published(QStringLiteral("secret.txt"))));   // "../secret.txt" refused
        QVERIFY(!QFile::exists(published(QStringLiteral("images/a.gif")))); // no such folder there
        QVERIFY(m_status.contains(QStringLiteral("Copying image file # 3")));

        // The copier does not create folders in the target. Once the folder is there, the same
        // reference is copied by the next run, and that run also shows that clearing the old files
        // leaves subfolders alone.
        QVERIFY(QDir(appPath(QStringLiteral("published"))).mkpath(QStringLiteral("images")));
        QCOMPARE(publish(), Result::Done);
        QCOMPARE(readFile(published(QStringLiteral("images/a.gif"))), QByteArray("GIF89a"));
    }

    void refusesReferencesLeavingTheirFolders_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("copied");
        QTest::newRow("plain") << "pic.gif" << true;
        // The backslash leads into the folder on the template side, but the copy succeeds although
        // published has no images folder. The same path with a forward slash would need one, see
        // copiesOnlyFromTheTemplateFolder().
        QTest::newRow("backslash folder, flat target") << "images\\a.gif" << true;
        QTest::newRow("parent folder") << "../secret.txt" << false;
        QTest::newRow("parent via backslash") << "..\\secret.txt" << false;
        QTest::newRow("absolute") << "/etc/hostname" << false;
        QTest::newRow("web address") << "http://example.com/pic.gif" << false;
        // Mixes both separators. Seen as a path with forward slashes alone it seems to stay in
        // images; with the backslashes read as separators as well it climbs two levels and leaves
        // the folder.
        QTest::newRow("target outside") << "images/..\\..\\escaped.gif" << false;
    }
    void refusesReferencesLeavingTheirFolders()
    {
        QFETCH(QString, value);
        QFETCH(bool, copied);
        writeMinimalTemplates();
        ReferencedFileCopier copier(appPath(QStringLiteral("template")), appPath(QStringLiteral("published")));
        QCOMPARE(copier.copy(value), copied);
        QVERIFY(!QFile::exists(appPath(QStringLiteral("escaped.gif"))));
        QVERIFY(!QFile::exists(published(QStringLiteral("secret.txt"))));
    }

    // With the feed, the records are read by date and put in id order for the pages: the
    // listing must not change, even when the dates run against the ids.
    void listingKeepsIdOrderWithTheFeed()
    {
        writeMinimalTemplates();
        fillDatabase();
        // The entry with the highest id gets the oldest date, so order by date and order by id now
        // disagree. Both columns are changed to keep the readable date and the sorting key in
        // step.
        QVERIFY(m_folder->execSql(
            QStringLiteral("UPDATE blogtable SET date = '1/1/1999', datekey = '1999-01-01' WHERE id = 4")));
        // The run without the feed gives the reference listing. Its bytes are kept in memory
        // because the next run removes the files and writes them again.
        QCOMPARE(publish(false), Result::Done);
        const QByteArray withoutFeed = publishedFile(QStringLiteral("blogentries.htm"));
        QCOMPARE(publish(true), Result::Done);
        QCOMPARE(publishedFile(QStringLiteral("blogentries.htm")), withoutFeed);
        QCOMPARE(markers(), (QStringList{"0", "2", "3"}));
    }

    // A guid names the entry's page; one that would leave the folder, replace a page the run
    // writes itself or exceed the file system's name length gives no page, and the run goes on.
    void skipsPagesOfGuidsThatAreNoFileNames_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("guid");
        QTest::addColumn<QString>("reason");
        // From the published folder this path leads two levels up, beside the application folder.
        // The test therefore looks for evil.htm in the application folder and in its parent.
        QTest::newRow("leaves the folder") << "blogtable"
                                           << "../../evil"
                                           << "is not a plain file name";
        QTest::newRow("archived as the start page") << "archived"
                                                    << "index"
                                                    << "names a page the blog is made of";
        QTest::newRow("the listing") << "blogtable"
                                     << "blogentries"
                                     << "names a page the blog is made of";
        QTest::newRow("a month page") << "blogtable"
                                      << "March"
                                      << "names a page the blog is made of";
        QTest::newRow("the month list") << "archived"
                                        << "months"
                                        << "names a page the blog is made of";
        // File systems commonly allow 255 bytes for a name, so 300 characters are too many even
        // before ".htm" is added.
        QTest::newRow("too long") << "blogtable" << QString(300, QLatin1Char('g')) << "is too long for a file name";
    }
    void skipsPagesOfGuidsThatAreNoFileNames()
    {
        QFETCH(QString, table);
        QFETCH(QString, guid);
        QFETCH(QString, reason);
        writeMinimalTemplates();
        fillDatabase();
        // The rows are addressed in two ways: a current entry by its known id 4, the archived one
        // by its title.
        const QString where =
            table == QLatin1String("archived") ? QStringLiteral("title = 'In March'") : QStringLiteral("id = 4");
        QVERIFY(m_folder->execSql(QStringLiteral("UPDATE %1 SET guid = '%2' WHERE %3").arg(table, guid, where)));
        QCOMPARE(publish(), Result::Done);
        QVERIFY(!QFile::exists(appPath(QStringLiteral("evil.htm"))));
        QVERIFY(!QFile::exists(m_folder->path() + QStringLiteral("/../evil.htm")));
        // On failure all status texts are printed, since the missing reason alone would not tell
        // what the run said instead.
        QVERIFY2(!m_status.filter(reason).isEmpty(), qPrintable(m_status.join(QLatin1Char('\n'))));
        // The pages of the run are whole.
        QVERIFY(publishedFile(QStringLiteral("index.htm")).contains("<!-- start of blogging data -->"));
        // An entry without a page still keeps its place in the listing, so the numbers are the
        // same as in an ordinary run.
        QCOMPARE(markers(), (QStringList{"0", "2", "3"}));
        QVERIFY(publishedFile(QStringLiteral("months.htm")).startsWith("<h1>Archive</h1>"));
        QVERIFY(publishedFile(QStringLiteral("March.htm")).startsWith("<html>"));
    }

    // A month page takes the archived entries whose month is its name in any case and of any
    // year; a stored month that looks like a pattern or a query is a name like any other.
    void monthPagesTakeNamesNotPatterns()
    {
        writeMinimalTemplates();
        TBlogDatabase db;
        QVERIFY(db.connect(TBlogDatabase::defaultPath()));
        const QList<std::pair<QString, QDate>> archived{
            {QStringLiteral("jan2003"), QDate(2003, 1, 5)},     {QStringLiteral("jan2004"), QDate(2004, 1, 7)},
            {QStringLiteral("lower"), QDate(2002, 1, 9)},       {QStringLiteral("percent"), QDate(2002, 1, 10)},
            {QStringLiteral("underscore"), QDate(2002, 1, 11)}, {QStringLiteral("quote"), QDate(2002, 1, 12)}};
        archiveEntries(db, archived);
        // A blog with nothing current is not published at all.
        QVERIFY(db.append_entry(entry(QStringLiteral("current"))).has_value());
        // The connection is given up before the rows are changed through a different one, and
        // before the publisher opens the database for itself.
        db.disconnect();
        QVERIFY(m_folder->execSql(QStringLiteral("UPDATE archived SET month = 'january' WHERE title = 'lower'")));
        // Used as a LIKE pattern, this value or the one with the underscore would match January.
        // The last statement stores text that would change a query if it were pasted into it.
        // Compared as plain names, none of the three is a month.
        QVERIFY(m_folder->execSql(QStringLiteral("UPDATE archived SET month = 'Jan%' WHERE title = 'percent'")));
        QVERIFY(m_folder->execSql(QStringLiteral("UPDATE archived SET month = '_anuary' WHERE title = 'underscore'")));
        QVERIFY(m_folder->execSql(QStringLiteral("UPDATE archived SET month = '\" OR 1=1 --' WHERE title = 'quote'")));
        QVERIFY2(publish() == Result::Done, qPrintable(m_lastError));

        QStringList listed;
        // Collects the titles in the order of the page's lines, which checks selection and order
        // in one comparison.
        for (const QString &line : linesOf(publishedFile(QStringLiteral("January.htm")))) {
            for (const auto &[title, date] : archived) {
                if (line.contains(QStringLiteral("title=\"%1\"").arg(title)))
                    listed << title;
            }
        }
        // Newest date first.
        QCOMPARE(listed, (QStringList{"jan2004", "jan2003", "lower"}));
    }

    void publishesTheMonthArchives()
    {
        writeMinimalTemplates();
        fillDatabase();
        // Month names match without regard to the case of their letters.
        QVERIFY(m_folder->execSql(QStringLiteral("UPDATE archived SET month = 'mARCH' WHERE title = 'In March'")));
        QCOMPARE(publish(), Result::Done);
        QVERIFY(m_records.contains(QStringLiteral("3 archived records processed..")));
        // One complete run that includes the archives gives two beeps.
        QCOMPARE(m_beeps, 2);

        const QStringList index = linesOf(publishedFile(QStringLiteral("months.htm")));
        // A month with entries links to its page and tells their number over all years: two for
        // January, one from 2002 and one from 2003. Months without entries appear as bare names,
        // although their pages exist.
        QCOMPARE(index,
                 (QStringList{
                     "<h1>Archive</h1>",
                     "<a href=\"January.htm\" title=\"2 Entries in this archive\" target=\"blogframe\">January</a><br>",
                     "February<br>",
                     "<a href=\"March.htm\" title=\"1 Entries in this archive\" target=\"blogframe\">March</a><br>",
                     "April<br>", "May<br>", "June<br>", "July<br>", "August<br>", "September<br>", "October<br>",
                     "November<br>", "December<br>"}));

        const QString newGuid = m_guids.value(QStringLiteral("New January"));
        const QString oldGuid = m_guids.value(QStringLiteral("Old January"));
        // Each year has its own heading, and the newest comes first although the older entry was
        // archived first. The author placeholder of the row template stays as it is.
        QCOMPARE(linesOf(publishedFile(QStringLiteral("January.htm"))),
                 (QStringList{"<html>", "<title>January</title>", "<head></head>",
                              "<!-- Blog data generated with Tallowmere 1.32 -->", "<h2>2003</h2>",
                              QStringLiteral("1/20/2003|<a href=\"%1.htm\" title=\"New January\">New January</a>|"
                                             "{$BLOG_AUTHOR}")
                                  .arg(newGuid),
                              "<h2>2002</h2>",
                              QStringLiteral("1/5/2002|<a href=\"%1.htm\" title=\"Old January\">Old January</a>|"
                                             "{$BLOG_AUTHOR}")
                                  .arg(oldGuid),
                              "</html>", "<br>", "<a href=\"javascript:history.go(-1)\">Back to previous page.</a>"}));
        // A month without entries still gives a complete page, with the frame around it and no
        // headings.
        QCOMPARE(linesOf(publishedFile(QStringLiteral("February.htm"))),
                 (QStringList{"<html>", "<title>February</title>", "<head></head>",
                              "<!-- Blog data generated with Tallowmere 1.32 -->", "</html>", "<br>",
                              "<a href=\"javascript:history.go(-1)\">Back to previous page.</a>"}));

        // An archived entry's page is the filled blogs.htm alone.
        const QStringList page = linesOf(publishedFile(oldGuid + QStringLiteral(".htm")));
        // Unlike a current entry's page, it starts directly with the first template line and has
        // no fixed head before it.
        QCOMPARE(page.first(),
                 QStringLiteral("T:<a href=\"%1.htm\" title=\"Old January\">Old January</a>").arg(oldGuid));
        QVERIFY(page.at(1).startsWith(QStringLiteral("D:1/5/2002 - ")));
        QCOMPARE(page.last(), QStringLiteral("lc:{$blog_title}"));
    }

    // Every published page shows its pictures: an archived entry's, the archive templates'.
    void archivedPagesKeepTheirPictures()
    {
        writeMinimalTemplates();
        fillDatabase();
        // The content is no real picture. The test compares bytes, and nothing here needs to
        // decode them.
        QVERIFY(writeFile(appPath(QStringLiteral("template/old.png")), "PNG"));
        QVERIFY(writeFile(appPath(QStringLiteral("template/row.png")), "PNG"));
        QVERIFY(writeFile(appPath(QStringLiteral("template/months.png")), "PNG"));
        // The three files are named in three different places: the row template, the month list
        // template and the body of an archived entry. Each place has to be searched, or its
        // picture is missing.
        QVERIFY(writeFile(appPath(QStringLiteral("template/archives.htm")),
                          "<img src=\"row.png\">{$BLOG_DATE}|{$BLOG_TITLE}\r\n"));
        QVERIFY(writeFile(appPath(QStringLiteral("template/months.htm")), "<img src=\"months.png\">\r\n"));
        QVERIFY(m_folder->execSql(
            QStringLiteral("UPDATE archived SET blogtext = '<p><img src=\"old.png\"></p>' WHERE title = 'In March'")));
        QCOMPARE(publish(), Result::Done);
        for (const char *name : {"old.png", "row.png", "months.png"})
            QVERIFY2(readFile(published(QLatin1String(name))) == "PNG", name);
        // A second run into the same folder keeps them.
        QCOMPARE(publish(), Result::Done);
        for (const char *name : {"old.png", "row.png", "months.png"})
            QVERIFY2(QFile::exists(published(QLatin1String(name))), name);
    }

    // A month page with entries from several years, one with a year column that was never
    // filled: every year under its own heading, newest first, whatever order the dates came in.
    void monthPagesHeadEachYear()
    {
        writeMinimalTemplates();
        TBlogDatabase db;
        QVERIFY(db.connect(TBlogDatabase::defaultPath()));
        // The dates are neither ascending nor descending, so a page that followed the order of
        // insertion would show a year's heading twice or in the wrong place.
        archiveEntries(db, {{QStringLiteral("s2024"), QDate(2024, 9, 3)},
                            {QStringLiteral("s2025"), QDate(2025, 9, 1)},
                            {QStringLiteral("s2025b"), QDate(2025, 9, 20)},
                            {QStringLiteral("noyear"), QDate(2023, 9, 9)}});
        QVERIFY(db.append_entry(entry(QStringLiteral("current"))).has_value());
        db.disconnect();
        // The year column is empty, but the date still tells the year. The entry therefore has to
        // appear under 2023 and not under an empty heading.
        QVERIFY(m_folder->execSql(QStringLiteral("UPDATE archived SET Year = '' WHERE title = 'noyear'")));
        QCOMPARE(publish(), Result::Done);
        QStringList seen;
        for (const QString &line : linesOf(publishedFile(QStringLiteral("September.htm")))) {
            // Turns the page into a short list of headings and titles. In a row the quotes
            // separate the parts: part 1 is the address, part 3 the value of the title attribute,
            // so a row for s2025b gives "s2025b".
            if (line.startsWith(QLatin1String("<h2>")))
                seen << line;
            else if (line.contains(QLatin1String("|<a ")))
                seen << line.section(QLatin1Char('"'), 3, 3);
        }
        QCOMPARE(seen, (QStringList{"<h2>2025</h2>", "s2025b", "s2025", "<h2>2024</h2>", "s2024", "<h2>2023</h2>",
                                    "noyear"}));
    }

    // Each item names its page as a permanent guid and carries the entry's own date and time;
    // the feed names its own address. Without a full site address neither can be a link.
    void writesTheBlogFeed_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("blogPath");
        QTest::addColumn<QString>("itemDate");
        QTest::newRow("UTC") << QByteArray("UTC") << "http://example.org/blog/"
                             << "Sun, 14 Dec 2003 21:05:09 GMT";
        // The entry is stored at 21:05:09 local time, which is 20:05:09 GMT one hour east. The
        // build date in the feed stays at 21:05:09 GMT, because the clock is set to that moment
        // before the run.
        QTest::newRow("UTC+1") << QByteArray("CET-1") << "http://example.org/blog/"
                               << "Sun, 14 Dec 2003 20:05:09 GMT";
        QTest::newRow("no site address") << QByteArray("UTC") << QString() << "Sun, 14 Dec 2003 21:05:09 GMT";
    }
    void writesTheBlogFeed()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, blogPath);
        QFETCH(QString, itemDate);
        // Has to come before the entry is stored and before the clock is converted to local time,
        // since both depend on the zone.
        setTimeZone(zone.constData());
        writeMinimalTemplates();
        {
            TBlogDatabase db;
            QVERIFY(db.connect(TBlogDatabase::defaultPath()));
            TBlogEntry e = entry(QStringLiteral("Q&A <now>"));
            // A picture mark stored in a short text by an older version is no text of the feed.
            e.shortblogtext =
                QStringLiteral("com") + QChar(QChar::ObjectReplacementCharacter) + QStringLiteral("plete");
            m_guids.insert(e.title, e.guid);
            m_clock.set(QDateTime(QDate(2003, 12, 14), QTime(21, 5, 9)));
            QVERIFY(db.append_entry(e).has_value()); // at 9:05:09 PM local time
        }
        // Sets one fixed moment in UTC, expressed in local time: in the second row the clock shows
        // 22:05:09. The dates of the feed itself are therefore the same in all rows, and only the
        // item's date varies.
        m_clock.set(QDateTime(QDate(2003, 12, 14), QTime(21, 5, 9), Qt::UTC).toLocalTime());
        QCOMPARE(publish(true, blogPath), Result::Done);
        const QString guid = m_guids.value(QStringLiteral("Q&A <now>"));
        QStringList expected{"<?xml version=\"1.0\"?>",
                             " <rss version=\"2.0\" xmlns:atom=\"http://www.w3.org/2005/Atom\">", "  <channel>"};
        // The feed can name its own address only if the site's address is known, so the element is
        // missing in the row without one.
        if (!blogPath.isEmpty())
            expected
                << "  <atom:link href=\"http://example.org/blog/news.xml\" rel=\"self\" type=\"application/rss+xml\"/>";
        expected << "  <generator>Tallowmere 1.32, tallowmere.quillmoor.net/jx</generator>"
                 << "  <lastBuildDate>Sun, 14 Dec 2003 21:05:09 GMT</lastBuildDate>"
                 << "  <title>Channel &amp; Co</title>" << QStringLiteral("  <link>%1</link>").arg(blogPath)
                 << "  <description>Description of the contents of this channel</description>"
                 << "  <pubDate>Sun, 14 Dec 2003 21:05:09 GMT</pubDate>"
                 << "   <item>"
                 << "    <title>Q&amp;A &lt;now&gt;</title>"
                 << QStringLiteral("    <link>%1%2.htm</link>").arg(blogPath, guid)
                 << "    <description>complete ...</description>"
                 << (blogPath.isEmpty()
                         ? QStringLiteral("    <guid isPermaLink=\"false\">%1</guid>").arg(guid)
                         : QStringLiteral("    <guid isPermaLink=\"true\">%1%2.htm</guid>").arg(blogPath, guid))
                 << QStringLiteral("    <pubDate>%1</pubDate>").arg(itemDate) << "   </item>"
                 << "  </channel>"
                 << " </rss>";
        // Compares the complete file, so the order of the elements, the indentation and the CR LF
        // line ends are all part of the check. Entry and channel titles are escaped for XML.
        QCOMPARE(linesOf(publishedFile(QStringLiteral("news.xml"))), expected);
        QVERIFY(m_status.contains(QStringLiteral("Publishing feeditem # 0")));
    }

    void writesNoFeedUnlessAsked()
    {
        writeMinimalTemplates();
        fillDatabase();
        // A feed from an earlier run would go on offering old entries. It is removed with the
        // other files at the start and not written again.
        QVERIFY(writeFile(published(QStringLiteral("news.xml")), "old feed"));
        QCOMPARE(publish(false), Result::Done);
        QVERIFY(!QFile::exists(published(QStringLiteral("news.xml"))));
    }

    void stopsAtADateThatCannotBeRead()
    {
        writeMinimalTemplates();
        fillDatabase();
        // Only the readable date is spoiled, and it belongs to the entry that comes first in the
        // feed. The run cannot give this item a publication date.
        QVERIFY(m_folder->execSql(QStringLiteral("UPDATE blogtable SET date = '31.02.x' WHERE id = 4")));
        QCOMPARE(publish(true), Result::Failed);
        QVERIFY2(m_lastError.contains(QStringLiteral("Q&A <now>")) && m_lastError.contains(QStringLiteral("31.02.x")),
                 qPrintable(m_lastError));
        // No half-written feed may be left behind, although an item had already been started.
        QVERIFY(!QFile::exists(published(QStringLiteral("news.xml"))));
        // The entry comes first by date: the feed's items stop at it.
        QCOMPARE(m_status.filter(QStringLiteral("Publishing feeditem # ")),
                 QStringList{QStringLiteral("Publishing feeditem # 0")});
        QVERIFY(!QFile::exists(published(QStringLiteral("months.htm")))); // the archives did not run
        // Shows the order of the run: the listing is written before the feed, and the archives
        // come after it. A failure in the feed therefore leaves the listing and prevents the month
        // pages.
        QVERIFY(QFile::exists(published(QStringLiteral("blogentries.htm"))));
    }

    void emptyBlogEmptiesTheFolderFirst()
    {
        writeMinimalTemplates();
        QVERIFY(writeFile(published(QStringLiteral("old.htm")), "old"));
        // Having nothing to publish is a result of its own, apart from failure. The old files are
        // gone all the same, so the folder does not go on showing entries that no longer exist.
        QCOMPARE(publish(), Result::NothingToPublish);
        QVERIFY(QDir(appPath(QStringLiteral("published"))).entryList(QDir::Files).isEmpty());
        QCOMPARE(m_records, QStringList{QStringLiteral("0 Records processed..")});
    }

    void stopsWhenAFileFails_data()
    {
        // The three columns are what is taken away before the run, the name that the error text
        // has to contain, and a file that is there in spite of the failure. An empty last column
        // means that no such file is expected.
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("written");
        QTest::newRow("bottom template") << "template/bottom.htm"
                                         << "bottom.htm"
                                         << "index.htm";
        QTest::newRow("archive template") << "template/archives.htm"
                                          << "archives.htm"
                                          << "blogentries.htm";
        QTest::newRow("published folder") << "published"
                                          << "index.htm" << QString();
        QTest::newRow("blog database") << "blog/blogdata.mdb"
                                       << "blogdata.mdb" << QString();
    }
    void stopsWhenAFileFails()
    {
        QFETCH(QString, missing);
        QFETCH(QString, named);
        QFETCH(QString, written);
        writeMinimalTemplates();
        fillDatabase();
        // The published folder needs a recursive removal, whereas the other rows name single
        // files. This happens after fillDatabase(), because one row takes away the database that
        // it filled.
        if (missing == QLatin1String("published"))
            QVERIFY(QDir(appPath(missing)).removeRecursively());
        else
            QVERIFY(QFile::remove(appPath(missing)));
        QCOMPARE(publish(), Result::Failed);
        QVERIFY2(m_lastError.contains(named), qPrintable(m_lastError));
        if (!written.isEmpty())
            QVERIFY(QFile::exists(published(written)));
    }

    // Titles, authors and links come from other people's feeds: published, they must read as
    // the text they are and never run. The blog information is escaped the same way.
    void thirdPartyValuesStayText()
    {
        copyShippedTemplates();
        // 40 letters and then a tag, so the cut after 44 characters falls into the middle of
        // "<script>". What is left is "<scr", which has to be escaped and not seen as the start of
        // an element.
        const QString cutScript = QString(40, QLatin1Char('c')) + QStringLiteral("<script>alert(8)</script> tail");
        // 20 placeholders of 13 characters each. If values were filled again, each round could
        // multiply the text by 20; the size limit further down catches that.
        const QString placeholders = QStringLiteral("{$BLOG_TITLE}").repeated(20);
        struct Hostile
        {
            QString title, author, link, linkdes, shortText;
        };
        // Each alert has its own number, so a failing check tells which field got through. The
        // rows try to leave a title element, an attribute and a link, and the last two cover a cut
        // title and values made of placeholders.
        const QList<Hostile> hostile{
            {"</title><script>alert(1)</script>", "<img src=x onerror=alert(2)>", "javascript:alert(3)",
             "<script>alert(4)</script>", "write <b>word</b> & <i>more</i>"},
            {"x\" autofocus onfocus=\"alert(5)", "Bob \"Q\" O'Neil", " JaVa\tScript:alert(6)", "it's here",
             "Tom &amp; Jerry"},
            {"<img src=x onerror=alert(7)>", "{$BLOG_TEXT}", "data:text/html,<script>alert(9)</script>", "{$BLOG_LINK}",
             "<svg onload=alert(10)>"},
            {cutScript, "Ann", "https://example.org/ok?a=1&b=2", "fine", "fine"},
            {placeholders, placeholders, "/relative/page.htm", placeholders, placeholders},
        };
        {
            TBlogDatabase db;
            QVERIFY(db.connect(TBlogDatabase::defaultPath()));
            for (const Hostile &h : hostile) {
                TBlogEntry e = entry(h.title);
                e.author = h.author;
                e.link = h.link;
                e.linkdes = h.linkdes;
                e.shortblogtext = h.shortText;
                // No body: the listing shows the stored short text.
                e.blogtext = QString();
                QVERIFY(db.append_entry(e).has_value());
                m_guids.insert(e.title, e.guid);
            }
            // The <img onerror> title again, archived: it lands in a month page.
            TBlogEntry archived = entry(hostile.at(2).title);
            // Unlike the entries above, this one has a body, and its markup has to stay in effect.
            // Its guid is not put in the map, which goes on pointing at the current entry with the
            // same title.
            archived.blogtext = QStringLiteral("<p>body</p>"); // the body is HTML as written
            const int id = db.append_entry(archived).value();
            QCOMPARE(db.redate_entry(id, QDate(2003, 3, 9)), TBlogDatabase::Result::Done);
            QCOMPARE(db.archive_entry(id), TBlogDatabase::Result::Done);
            QVERIFY(db.renumber_entries());
        }
        // Builds its own options because publish() uses fixed blog information, and here the name,
        // the owner and the mail address are to be tested too.
        BlogPublishOptions options;
        options.information = {1, QStringLiteral("<script>alert(11)</script>"), QStringLiteral("<b onclick=alert(12)>"),
                               QStringLiteral("javascript:alert(13)"), QString()};
        options.generateFeed = true;
        options.channelTitle = QStringLiteral("c");
        options.blogPath = QStringLiteral("http://example.org/blog/");
        BlogPublisher publisher(BlogPublishFolders::standard(), m_clock);
        // All outlets are left empty, so a run has to work without anyone listening.
        QCOMPARE(publisher.publish(options, {}), Result::Done);

        const QDir folder(appPath(QStringLiteral("published")));
        for (const QString &name : folder.entryList({QStringLiteral("*.htm")}, QDir::Files)) {
            // Every page is parsed and asked what would run in it. Escaped text that contains
            // "alert(" does not count, and the back links with history.go() pass because they hold
            // no alert.
            const QByteArray page = publishedFile(name);
            for (const QString &live : liveParts(page)) {
                QVERIFY2(!live.contains(QStringLiteral("alert(")), qPrintable(name + " runs " + live));
                if (live.startsWith(QStringLiteral("href: ")))
                    QVERIFY2(!live.contains(QStringLiteral("data:"), Qt::CaseInsensitive),
                             qPrintable(name + " " + live));
                QVERIFY2(!live.startsWith(QStringLiteral("autofocus")), qPrintable(name));
            }
            // A stored value never multiplies a page.
            QVERIFY2(page.size() < 20000, qPrintable(name + ": " + QString::number(page.size())));
        }

        // Each value reads as the text it is.
        for (const Hostile &h : hostile) {
            // The page is found by the entry's guid, and its title is read as a browser reads it.
            // It has to equal the stored title character by character, which shows that the
            // escaping neither loses nor changes anything.
            const QByteArray page = publishedFile(m_guids.value(h.title) + QStringLiteral(".htm"));
            QCOMPARE(firstText(page, GUMBO_TAG_TITLE), h.title);
        }
        const QByteArray listing = publishedFile(QStringLiteral("blogentries.htm"));
        QVERIFY(listing.contains("write &lt;b&gt;word&lt;/b&gt; &amp; &lt;i&gt;more&lt;/i&gt;"));
        // Accepts the text either directly before a tag or at the end of a line, since its
        // surroundings depend on the shipped template.
        QVERIFY(listing.contains(">Tom &amp; Jerry<") || listing.contains("Tom &amp; Jerry\r\n"));
        QVERIFY(listing.contains("title=\"x&quot; autofocus onfocus=&quot;alert(5)\""));
        // The cut counts the characters of the text and escapes afterwards.
        QVERIFY(listing.contains(QString(40, QLatin1Char('c')).toUtf8() + "&lt;scr >></a>"));
        QVERIFY(listing.contains("https://example.org/ok?a=1&amp;b=2"));
        QVERIFY(listing.contains("href=\"/relative/page.htm\""));
        // The placeholders in the values have to be found as text. If they had been filled, they
        // would be gone from the listing.
        QVERIFY(QString::fromUtf8(listing).count(QStringLiteral("{$BLOG_TITLE}")) >= 20);
        const QByteArray index = publishedFile(QStringLiteral("index.htm"));
        QVERIFY(index.contains("&lt;script&gt;alert(11)&lt;/script&gt;"));

        // The feed's descriptions are HTML to its readers: a short text reads as its text there.
        QXmlStreamReader feed(publishedFile(QStringLiteral("news.xml")));
        QStringList descriptions;
        // The channel has a description of its own before the first item. The flag skips it, so
        // the list holds the descriptions of items alone.
        bool inItem = false;
        while (!feed.atEnd()) {
            feed.readNext();
            // The text is decoded twice, as in a feed reader. The XML reader turns
            // "&amp;lt;b&amp;gt;" into "&lt;b&gt;", and the HTML parser turns that into the
            // visible "<b>". With one level of escaping missing, the b would be an element and its
            // word would not be among the direct text.
            if (feed.isStartElement() && feed.name() == QLatin1String("item"))
                inItem = true;
            else if (inItem && feed.isStartElement() && feed.name() == QLatin1String("description"))
                descriptions << firstText(feed.readElementText().toUtf8(), GUMBO_TAG_BODY);
        }
        // The loop ends on a parse error as well as at the end of the document, so without this
        // check a broken feed could pass as a short one.
        QVERIFY2(!feed.hasError(), qPrintable(feed.errorString()));
        QVERIFY(descriptions.contains(QStringLiteral("write <b>word</b> & <i>more</i> ...")));
        QVERIFY(descriptions.contains(QStringLiteral("<svg onload=alert(10)> ...")));
        QVERIFY(descriptions.contains(QStringLiteral("Tom & Jerry ...")));
    }

    // A template that links to a file outside the template folder (a private key) is never
    // published; a link to another file inside it is read as usual.
    void templateLinksStayInTheirFolder()
    {
        writeMinimalTemplates();
        fillDatabase();
        const QString bottom = appPath(QStringLiteral("template/bottom.htm"));
        // A link cannot be created over an existing file, so the template has to be removed first.
        QVERIFY(QFile::remove(bottom));
        QVERIFY(QFile::link(appPath(QStringLiteral("secret.txt")), bottom));
        QCOMPARE(publish(), Result::Failed);
        QVERIFY2(m_lastError.contains(QStringLiteral("bottom.htm")) && m_lastError.contains(QStringLiteral("outside")),
                 qPrintable(m_lastError));
        // Looks through whatever was written before the run stopped: the content of the linked
        // file may not have reached any page.
        for (const QString &name : QDir(appPath(QStringLiteral("published"))).entryList(QDir::Files))
            QVERIFY2(!publishedFile(name).contains("private"), qPrintable(name));

        // Removes the link and not the file it leads to, so secret.txt is still there for the
        // second half of the test.
        QVERIFY(QFile::remove(bottom));
        QVERIFY(writeFile(appPath(QStringLiteral("template/real-bottom.htm")), kBottom));
        QVERIFY(QFile::link(appPath(QStringLiteral("template/real-bottom.htm")), bottom));
        // A picture that is a link to a file elsewhere is left out, and the run says so.
        QFile::remove(appPath(QStringLiteral("template/back.gif")));
        QVERIFY(QFile::link(appPath(QStringLiteral("secret.txt")), appPath(QStringLiteral("template/back.gif"))));
        // The notice that is looked for below has to come from the second run and not from the one
        // that failed.
        m_status.clear();
        QCOMPARE(publish(), Result::Done);
        QVERIFY(publishedFile(QStringLiteral("index.htm")).contains("<!-- bottom -->"));
        QVERIFY(!QFile::exists(published(QStringLiteral("back.gif"))));
        // Built from canonical paths because the test folder may itself be reached through a link.
        // The notice names the real places of both the link and its target.
        const QString notice =
            QDir::toNativeSeparators(QFileInfo(appPath(QStringLiteral("template"))).canonicalFilePath()
                                     + QStringLiteral("/back.gif"))
            + QStringLiteral(" is not published: it leads outside the template folder, to ")
            + QDir::toNativeSeparators(QFileInfo(appPath(QStringLiteral("secret.txt"))).canonicalFilePath())
            + QLatin1Char('.');
        QVERIFY2(m_status.contains(notice), qPrintable(m_status.join('\n')));
    }

    void shippedTemplatesMakeAValidSite()
    {
        copyShippedTemplates();
        fillDatabase();
        // Plain values are escaped, whether written by hand or not.
        QVERIFY(m_folder->execSql(QStringLiteral("UPDATE blogtable SET title = 'Q&A', blogtext = '<p>Q&amp;A</p>', "
                                                 "shortblogtext = 'Q&amp;A' WHERE id = 4")));
        // No value holds "{$" here, so any left in a page is a placeholder not filled.
        QVERIFY(m_folder->execSql(QStringLiteral("UPDATE blogtable SET author = 'Ann' WHERE author = '{$BLOG_LINK}'")));
        // Matches the beginning of the body and replaces it, for the same reason as the author
        // before it: its placeholder is text and would be mistaken for an unfilled one.
        QVERIFY(m_folder->execSql(
            QStringLiteral("UPDATE blogtable SET blogtext = 'keeps it' WHERE blogtext LIKE 'keeps {$BLOG_TITLE}%'")));
        QCOMPARE(publish(true), Result::Done);
        const QStringList files = QDir(appPath(QStringLiteral("published"))).entryList(QDir::Files);
        // Names files that the shipped templates refer to, so a template that gains or loses a
        // picture may need a change here.
        for (const char *picture : {"style.css", "logo.svg", "author.svg", "clock.svg", "link.svg"})
            QVERIFY2(files.contains(QLatin1String(picture)), picture);
        const QString index = QString::fromUtf8(publishedFile(QStringLiteral("index.htm")));
        QVERIFY(index.contains(QStringLiteral("href=\"months.htm\"")));
        QVERIFY(index.contains(QStringLiteral("My Blog")) && !index.contains(QStringLiteral("{$")));
        QVERIFY(publishedFile(QStringLiteral("months.htm")).contains("name=\"blogframe\""));
        QVERIFY(!publishedFile(QStringLiteral("blogentries.htm")).contains("{$"));

        // The checks above have already run at this point. Without the tool only the validation of
        // the markup is left out.
        if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
            QSKIP("xmllint is not installed");
        for (const QString &name : files) {
            if (!name.endsWith(QLatin1String(".htm")))
                continue;
            QProcess lint;
            lint.start(QStringLiteral("xmllint"),
                       {QStringLiteral("--html"), QStringLiteral("--noout"), published(name)});
            QVERIFY(lint.waitForFinished(30000));
            // The exit code is of no use for the pages, since the known complaint about the head
            // is accepted. The error lines are therefore looked at one by one, and any other
            // complaint fails the test.
            const QStringList errors =
                QString::fromUtf8(lint.readAllStandardError()).split(QLatin1Char('\n')).filter(QStringLiteral("error"));
            // The fixed head of entry and month pages puts <head> after <title>.
            for (const QString &error : errors)
                QVERIFY2(error.contains(QStringLiteral("misplaced <head> tag")), qPrintable(name + ": " + error));
        }
        // The feed has no accepted exception, so here the exit code alone decides whether it is
        // well-formed XML.
        QProcess lint;
        lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), published(QStringLiteral("news.xml"))});
        QVERIFY(lint.waitForFinished(30000));
        QCOMPARE(lint.exitCode(), 0);
    }

    void commandLinePublishes()
    {
        copyShippedTemplates();
        fillDatabase();
        QProcess cli;
        // The path of the program comes from an environment variable, which has to be set when the
        // tests run. The site address is given without a final slash; the feed has to contain it
        // with one.
        cli.start(qEnvironmentVariable("TALLOWMERE_CLI"),
                  {QStringLiteral("blog"), QStringLiteral("publish"), QStringLiteral("--feed"),
                   QStringLiteral("--site"), QStringLiteral("https://example.org/blog"), QStringLiteral("--title"),
                   QStringLiteral("Harbour")});
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        const QByteArray out = cli.readAllStandardOutput();
        QVERIFY(out.contains("4 Records processed..\n"));
        QVERIFY(out.contains("Publishing done..\n"));
        const QByteArray feed = publishedFile(QStringLiteral("news.xml"));
        QVERIFY(feed.contains("  <link>https://example.org/blog/</link>\r\n"));
        QVERIFY(feed.contains("  <title>Harbour</title>\r\n"));
        // No description was given on the command line, so the default text has to appear.
        QVERIFY(feed.contains("  <description>Description of the contents of this channel</description>\r\n"));

        // Empties the table of current entries. The archived ones remain, but they are not enough
        // for a run to publish anything.
        QVERIFY(m_folder->execSql(QStringLiteral("DELETE FROM blogtable")));
        // The option is needed because the first run wrote a feed. Without it the program would
        // stop at its question about the feed, also with exit code 1, and never get as far as the
        // missing data.
        cli.start(qEnvironmentVariable("TALLOWMERE_CLI"),
                  {QStringLiteral("blog"), QStringLiteral("publish"), QStringLiteral("--remove-feed")});
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 1);
        QVERIFY(cli.readAllStandardError().contains("Nothing to publish, please enter data first."));
    }

    // Two publishes started together in one application folder: the second waits for the
    // first, and neither breaks off half-way.
    void commandLinePublishesOneAtATime()
    {
        copyShippedTemplates();
        fillDatabase();
        const QStringList args{QStringLiteral("blog"), QStringLiteral("publish"), QStringLiteral("--rebuild")};
        // Whether the two processes really meet depends on timing, so several rounds raise the
        // chance that they overlap.
        for (int round = 0; round < 4; ++round) {
            QProcess first;
            QProcess second;
            // start() returns without waiting for the program to end, so both processes are under
            // way before the first wait.
            first.start(qEnvironmentVariable("TALLOWMERE_CLI"), args);
            second.start(qEnvironmentVariable("TALLOWMERE_CLI"), args);
            QVERIFY(first.waitForFinished(60000) && second.waitForFinished(60000));
            for (QProcess *cli : {&first, &second}) {
                const QByteArray err = cli->readAllStandardError();
                QVERIFY2(cli->exitCode() == 0, err.constData());
                QVERIFY(cli->readAllStandardOutput().contains("files written"));
            }
        }
        QVERIFY(publishedFile(QStringLiteral("index.htm")).contains("</html>"));
    }

    // The command line drops the feed the last run wrote only with --remove-feed.
    void commandLineKeepsTheFeedUnlessTold()
    {
        copyShippedTemplates();
        fillDatabase();
        QProcess cli;
        // This run creates the feed that the next two are about.
        cli.start(qEnvironmentVariable("TALLOWMERE_CLI"),
                  {QStringLiteral("blog"), QStringLiteral("publish"), QStringLiteral("--feed")});
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        const QByteArray feed = publishedFile(QStringLiteral("news.xml"));
        QVERIFY(!feed.isEmpty());

        cli.start(qEnvironmentVariable("TALLOWMERE_CLI"), {QStringLiteral("blog"), QStringLiteral("publish")});
        QVERIFY(cli.waitForFinished(60000));
        // The program refuses before it touches anything: the message says what would be lost and
        // which two options decide it, and the feed is still the same byte for byte.
        QCOMPARE(cli.exitCode(), 1);
        QCOMPARE(cli.readAllStandardError(),
                 QByteArray("This run will remove news.xml from the site; readers subscribed to it will stop getting "
                            "entries. Give --feed to keep it, or --remove-feed to remove it.\n"));
        QCOMPARE(publishedFile(QStringLiteral("news.xml")), feed);

        // With the option given, the same run goes through and the feed is gone afterwards.
        cli.start(qEnvironmentVariable("TALLOWMERE_CLI"),
                  {QStringLiteral("blog"), QStringLiteral("publish"), QStringLiteral("--remove-feed")});
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        QVERIFY(!QFile::exists(published(QStringLiteral("news.xml"))));
    }
};

// Makes a main function with a core application, so the tests run without a display. The generated
// file included after it is needed because the class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_GUILESS_MAIN(TestBlogPublisher)
#include "tst_blogpublisher.moc"
