// Every reader of outside input against the kinds of bad input listed in docs/BAD-INPUT.md,
// and every input a fuzz run once found a fault with (tests/data/regressions/<reader>/).
// Under the sanitizers of the test build a row also fails on any memory fault or leak.
#include "TestFiles.h"
#include "core/blog/BlogReferencedFiles.h"
#include "core/blog/BlogText.h"
#include "core/blog/EntryDrafting.h"
#include "core/blog/HtmlCleaner.h"
#include "core/blog/HtmlTree.h"
#include "core/blog/PublishedFolder.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelTree.h"
#include "core/common/XmlInputLimits.h"
#include "core/feedtools/FeedValidator.h"
#include "core/feedtools/RssConformance.h"
#include "core/import/FeedFiles.h"
#include "core/import/OpmlImporter.h"
#include "core/import/RssImporter.h"
#include "core/settings/SettingsStore.h"
#include "core/upload/FtpUploadRecord.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Refused and Accepted are checked against what the reader returned. NoCrash asks just that the
// reader comes back, for input where either answer will do.
enum class Expect { Refused, Accepted, NoCrash };

// The common result that lets one test body judge unlike readers. For a refusal, `message` is the
// reason shown to the user, and readers() insists on it for nearly all readers.
struct Outcome
{
    bool accepted = false;
    QString message;
};

Outcome readRds(const QByteArray &bytes)
{
    // QBuffer takes a pointer to a QByteArray it may change, so it gets a copy of its own; the
    // const input can't be handed to it.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    ChannelTree tree;
    Outcome outcome;
    outcome.accepted =
        ChannelDocumentFile().LoadTreeFromStream(tree, &buffer, &outcome.message, QStringLiteral("input.rds"));
    // Refusing is not enough: the tree must also stay empty. The replacement message lacks the
    // name "input.rds", so a Refused row fails in readers() where it looks for "input.".
    if (!outcome.accepted && !tree.isEmpty())
        outcome.message = QStringLiteral("a refused document left nodes behind");
    return outcome;
}

// The made-up source name "input.rss" is passed in so that readers() can check that the error
// tells the user which file was at fault.
Outcome readRss(const QByteArray &bytes)
{
    ChannelTree tree;
    Outcome outcome;
    outcome.accepted = RssImporter::buildChannelTree(bytes, tree, QStringLiteral("input.rss"), &outcome.message);
    return outcome;
}

Outcome readOpml(const QByteArray &bytes)
{
    QStringList addresses;
    Outcome outcome;
    outcome.accepted = OpmlImporter::readAddresses(bytes, QStringLiteral("input.opml"), &addresses, &outcome.message);
    return outcome;
}

// Runs two checkers on the same bytes, but the verdict is the FeedValidator's alone. The
// conformance findings are dropped; that call is there to show that it survives the input. A
// Refused row needs at least one error text, since an empty join counts as no message.
Outcome validate(const QByteArray &bytes)
{
    const FeedValidator::Result result = FeedValidator::validate(bytes, {"title", "link", "description"});
    RssConformance::check(bytes);
    return Outcome{result.passed(), result.errors.join(QLatin1Char('\n'))};
}

// These functions have no notion of refusal, so the outcome is a constant and the rows for this
// reader expect NoCrash. process_images gets the raw bytes; the other two get text in which
// fromUtf8 has already put replacement characters for invalid sequences.
Outcome readHtml(const QByteArray &bytes)
{
    BlogReferencedFiles::process_images(bytes);
    EntryDrafting::shortText(BlogText::plainTextOfHtml(QString::fromUtf8(bytes)));
    BlogText::listingExcerpt(QString::fromUtf8(bytes), 200);
    return Outcome{true, QString()};
}

// Accepted when nothing that runs is left in the cleaned text.
Outcome cleanForBlog(const QByteArray &bytes)
{
    const QString cleaned = HtmlCleaner::clean(QString::fromUtf8(bytes));
    // The first 200 characters of the cleaned text serve as the message, so a failing row shows
    // what was left. The search ignores case, so "<SCRIPT" counts as well.
    return Outcome{!cleaned.contains(QStringLiteral("<script"), Qt::CaseInsensitive), cleaned.left(200)};
}

// Opens the bytes with a fixed key of 32 times 'k'. An empty optional is the whole answer and
// gives no reason, which is why readers() doesn't ask this reader for a message.
Outcome openProtected(const QByteArray &bytes)
{
    return Outcome{SettingsStore::openProtected(bytes, QByteArray(32, 'k')).has_value(), QString()};
}

// Turns the reader name of a row into a call. The folder names under tests/data/regressions come
// through here too, so a new folder there needs a branch of the same name. "upload_record" and
// "published_manifest" have no rows in the table of readers_data() and are reached through such
// folders.
Outcome readWith(const QString &reader, const QByteArray &bytes)
{
    if (reader == QLatin1String("rds"))
        return readRds(bytes);
    if (reader == QLatin1String("rss_import"))
        return readRss(bytes);
    if (reader == QLatin1String("opml"))
        return readOpml(bytes);
    if (reader == QLatin1String("validator"))
        return validate(bytes);
    if (reader == QLatin1String("blog_html"))
        return readHtml(bytes);
    if (reader == QLatin1String("blog_clean"))
        return cleanForBlog(bytes);
    if (reader == QLatin1String("protected_text"))
        return openProtected(bytes);
    if (reader == QLatin1String("upload_record")) {
        FtpUploadRecord record;
        return {record.parse(bytes), QString()};
    }
    // The manifest is read from its place on disk, so the bytes are first written into a temporary
    // folder, which is removed again when `dir` goes out of scope.
    if (reader == QLatin1String("published_manifest")) {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("published"));
        QDir().mkpath(folder);
        QFile manifest(PublishedFolder::manifestPath(folder));
        if (!manifest.open(QIODevice::WriteOnly) || manifest.write(bytes) != bytes.size())
            return {false, manifest.errorString()};
        // Closing flushes the bytes. Without it PublishedFolder, which opens the file by its path,
        // could find it short or empty.
        manifest.close();
        QString error;
        PublishedFolder::topLevelFiles(folder, &error);
        // Accepted here means that the manifest made the folder claim "sub/victim.txt" as a file
        // of its last run. The error text comes from the topLevelFiles call before it.
        return {PublishedFolder::lastRunMade(folder, QStringLiteral("sub/victim.txt")), error};
    }
    // Ends the whole test program, so a misspelt reader name can't pass as a quiet success.
    qFatal("unknown reader %s", qPrintable(reader));
}

// Each entity holds ten references to the one before: l0 is 2 characters, l1 is 20, l2 is 200, and
// l9 comes to 2,000,000,000 from a document of well under a kilobyte. `root` names both the
// document type and the element, so the same trap fits feeds and lists.
QByteArray billionLaughs(const QByteArray &root)
{
    QByteArray doc = "<?xml version=\"1.0\"?><!DOCTYPE " + root + " [<!ENTITY l0 \"ha\">";
    for (int i = 1; i < 10; ++i) {
        doc += "<!ENTITY l" + QByteArray::number(i) + " \"";
        for (int j = 0; j < 10; ++j)
            doc += "&l" + QByteArray::number(i - 1) + ';';
        doc += "\">";
    }
    return doc + "]><" + root + ">&l9;</" + root + ">";
}

// One 4,000-character entity referenced `references` times: a few kilobytes that expand to
// megabytes, each expansion within Qt's limit for one entity.
QByteArray entityBlowUp(const QByteArray &root, int references)
{
    // With 1,000 references the title grows to 4,000,000 characters, with 20 to 80,000; the
    // address in the outline adds one more 4,000. The document carries a channel and a body at
    // once, so that the feed reader and the list reader each find the part they need.
    return "<?xml version=\"1.0\"?><!DOCTYPE " + root + " [<!ENTITY e \"" + QByteArray(4000, 'x') + "\">]><" + root
           + " version=\"2.0\"><channel><title>" + QByteArray("&e;").repeated(references)
           + "</title><link>http://a/</link><description>D</description></channel>"
           + "<body><outline text=\"a\" xmlUrl=\"http://a/&e;\"/></body></" + root + ">";
}

// An element with `count` attributes, in an otherwise good feed or list.
QByteArray crowdedAttributes(const QByteArray &root, int count)
{
    // The names a0, a1, a2 and so on are all different. A repeated name would make the XML
    // malformed, and the document would then be refused for that and not for the number of
    // attributes.
    QByteArray attributes;
    for (int i = 0; i < count; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"\"";
    return "<?xml version=\"1.0\"?><" + root + " version=\"2.0\"" + attributes
           + "><channel><title>T</title><link>http://a/</link><description>D</description></channel>"
           + "<body><outline text=\"a\" xmlUrl=\"http://a/f.xml\"/></body></" + root + ">";
}

// A simple generator with a fixed seed, so each run gets the same 4,096 bytes and a failure can be
// repeated. The unsigned arithmetic wraps at 32 bits by definition. The top byte is taken because
// the low bits of such a generator repeat after short cycles.
QByteArray binaryJunk()
{
    QByteArray junk(4096, Qt::Uninitialized);
    quint32 state = 12345;
    for (char &c : junk) {
        state = state * 1103515245u + 12345u;
        c = char(state >> 24);
    }
    return junk;
}

// The smallest good feed, from which readers_data() makes variants by replacing "UTF-8" and
// "<title>T</title>". Keep both strings when editing it: replace() does nothing when it finds no
// match, and the variant rows would then test the plain feed.
const QByteArray kFeed = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel><title>T</title>"
                         "<link>http://a/</link><description>D</description><item><title>I</title></item>"
                         "</channel></rss>";
const QByteArray kOpml = "<?xml version=\"1.0\"?><opml version=\"2.0\"><body><outline text=\"a\" "
                         "xmlUrl=\"http://a/feed.xml\"/></body></opml>";

} // namespace

// Lets the enum travel through a test data column and QFETCH. It has to stand at global scope,
// outside the unnamed namespace, and before the first use of the type there.
Q_DECLARE_METATYPE(Expect)

class TestBadInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Builds the table for readers() from two sources: the fixed rows below, and one row for each
    // file kept in the regression folders.
    void readers_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Expect>("expect");

        // Well formed, about 700 KB, with each level costing seven bytes. A refusal must therefore
        // come from the depth and not from a syntax error.
        const QByteArray deepXml = QByteArray("<rss><channel>") + QByteArray("<a>").repeated(100000)
                                   + QByteArray("</a>").repeated(100000) + "</channel></rss>";
        const QByteArray deepOpml = QByteArray("<opml><body>") + QByteArray("<outline>").repeated(100000)
                                    + QByteArray("</outline>").repeated(100000) + "</body></opml>";
        const QByteArray deepHtml = QByteArray("<div>").repeated(100000) + "x";
        // The byte E9 is an accented e in ISO-8859-1, and the declaration is changed to match, so
        // this is a correct feed. The next one has the same byte but still declares UTF-8, where
        // E9 must be followed by two continuation bytes and "<" is none, so it is malformed.
        const QByteArray latin1Feed =
            QByteArray(kFeed).replace("UTF-8", "ISO-8859-1").replace("<title>T</title>", "<title>Caf\xe9</title>");
        const QByteArray latin1AsUtf8 = QByteArray(kFeed).replace("<title>T</title>", "<title>Caf\xe9</title>");
        const QString utf16Feed = QString::fromUtf8(kFeed).replace(QStringLiteral("UTF-8"), QStringLiteral("UTF-16"));
        // FF FE is the little-endian byte order mark. The text follows as the raw 16-bit units of
        // the QString, hence twice its size in bytes.
        const QByteArray utf16 = QByteArray("\xff\xfe", 2)
                                 + QByteArray(reinterpret_cast<const char *>(utf16Feed.utf16()), utf16Feed.size() * 2);

        struct Row
        {
            const char *reader;
            const char *kind;
            QByteArray bytes;
            Expect expect;
        };
        // Byte arrays holding zero bytes are given an explicit length, as a plain literal would
        // end at the first zero. Some kinds come in pairs on either side of a limit, such as 1,000
        // and 20 entity references or 2,000 and 200 attributes: the small one must pass, which
        // shows that the amount is refused and not the feature.
        const QList<Row> rows{
            {"rds", "truncated", QByteArray("\x01\x00\x00\x00\x05\x00\x00\x00Tit", 11), Expect::Refused},
            {"rds", "lying counts", QByteArray("\xff\xff\xff\x7f", 4) + QByteArray(64, '\0'), Expect::Refused},
            {"rds", "not a channel document", kFeed, Expect::Refused},
            {"rds", "binary junk", binaryJunk(), Expect::Refused},
            {"rss_import", "truncated", kFeed.left(kFeed.size() / 2), Expect::Refused},
            {"rss_import", "declared Latin-1", latin1Feed, Expect::Accepted},
            {"rss_import", "Latin-1 bytes declared UTF-8", latin1AsUtf8, Expect::Refused},
            {"rss_import", "UTF-16 with byte order mark", utf16, Expect::Accepted},
            {"rss_import", "not XML", "Just some text, no markup at all.", Expect::Refused},
            {"rss_import", "deep nesting", deepXml, Expect::Refused},
            {"rss_import", "billion laughs", billionLaughs("rss"), Expect::Refused},
            {"rss_import", "binary junk", binaryJunk(), Expect::Refused},
            {"rss_import", "entity blow-up", entityBlowUp("rss", 1000), Expect::Refused},
            {"rss_import", "entity referenced a few times", entityBlowUp("rss", 20), Expect::Accepted},
            {"rss_import", "crowded attributes", crowdedAttributes("rss", 2000), Expect::Refused},
            {"rss_import", "many attributes", crowdedAttributes("rss", 200), Expect::Accepted},
            {"opml", "truncated", kOpml.left(kOpml.size() - 10), Expect::Refused},
            {"opml", "not XML", "Just some text, no markup at all.", Expect::Refused},
            {"opml", "deep nesting", deepOpml, Expect::NoCrash},
            {"opml", "billion laughs", billionLaughs("opml"), Expect::Refused},
            {"opml", "binary junk", binaryJunk(), Expect::Refused},
            {"opml", "entity blow-up", entityBlowUp("opml", 1000), Expect::Refused},
            {"opml", "entity referenced a few times", entityBlowUp("opml", 20), Expect::Accepted},
            {"opml", "crowded attributes", crowdedAttributes("opml", 2000), Expect::Refused},
            {"validator", "truncated", kFeed.left(kFeed.size() / 2), Expect::Refused},
            {"validator", "Latin-1 bytes declared UTF-8", latin1AsUtf8, Expect::NoCrash},
            {"validator", "not XML", "Just some text, no markup at all.", Expect::Refused},
            {"validator", "deep nesting", deepXml, Expect::NoCrash},
            {"validator", "billion laughs", billionLaughs("rss"), Expect::Refused},
            {"validator", "binary junk", binaryJunk(), Expect::Refused},
            {"validator", "entity blow-up", entityBlowUp("rss", 1000), Expect::Refused},
            {"validator", "crowded attributes", crowdedAttributes("rss", 2000), Expect::Refused},
            {"blog_html", "truncated", "<p><b>bold <img src=\"a.png", Expect::NoCrash},
            {"blog_html", "deep nesting", deepHtml, Expect::NoCrash},
            {"blog_html", "binary junk", binaryJunk(), Expect::NoCrash},
            {"blog_html", "invalid UTF-8", "<p>\xc3\x28 \xff\xfe <img src=\"\xe9.png\">", Expect::NoCrash},
            {"blog_clean", "truncated", "<p><b>bold <script>alert(1)", Expect::Accepted},
            {"blog_clean", "deep nesting", deepHtml, Expect::Accepted},
            {"blog_clean", "binary junk", binaryJunk(), Expect::Accepted},
            {"blog_clean", "invalid UTF-8", "<p>\xc3\x28 \xff\xfe <img src=\"\xe9.png\">", Expect::Accepted},
            {"protected_text", "truncated", QByteArray("\x01\x02\x03", 3), Expect::Refused},
            {"protected_text", "forged", QByteArray(1, '\x01') + QByteArray(24 + 16 + 8, 'x'), Expect::Refused},
            {"protected_text", "binary junk", binaryJunk(), Expect::Refused},
        };
        for (const Row &row : rows)
            QTest::addRow("%s: %s", row.reader, row.kind) << QString::fromLatin1(row.reader) << row.bytes << row.expect;

        // Inputs that once made a reader fail, kept as they were found.
        const QDir regressions(QStringLiteral(TALLOWMERE_TEST_DATA "/regressions"));
        // The folder name is used as the reader name. If the regressions folder doesn't exist, the
        // list is empty and no rows are added.
        for (const QString &reader : regressions.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QDir folder(regressions.filePath(reader));
            for (const QString &name : folder.entryList(QDir::Files)) {
                QFile file(folder.filePath(name));
                QVERIFY(file.open(QIODevice::ReadOnly));
                // NoCrash, because the files don't record whether their input ought to be
                // accepted; coming back without a fault is what they guard.
                QTest::addRow("regression %s/%s", qPrintable(reader), qPrintable(name))
                    << reader << file.readAll() << Expect::NoCrash;
            }
        }
    }

    void readers()
    {
        QFETCH(QString, reader);
        QFETCH(QByteArray, bytes);
        QFETCH(Expect, expect);
        const Outcome outcome = readWith(reader, bytes);
        if (expect == Expect::Accepted)
            QVERIFY2(outcome.accepted, qPrintable(outcome.message));
        if (expect == Expect::Refused) {
            QVERIFY(!outcome.accepted);
            // A refusal has to tell the user something. Protected text is exempt because
            // openProtected() has no message to give.
            if (reader != QLatin1String("protected_text"))
                QVERIFY(!outcome.message.isEmpty());
            // These three readers were given a source name, "input.rds", "input.rss" or
            // "input.opml", and must repeat it in the error.
            if (reader == QLatin1String("rds") || reader == QLatin1String("rss_import")
                || reader == QLatin1String("opml"))
                QVERIFY2(outcome.message.contains(QStringLiteral("input.")), qPrintable(outcome.message));
        }
    }

    // Deep nesting makes the HTML tokenizer slow beyond use, so such pages are not read; tags
    // that never nest do not count towards the limit.
    void htmlNestingLimit_data()
    {
        // An empty `text` means that the page must not be read at all, so no images are expected
        // either. The row "tags that never nest" is the exception: its empty text is ignored and
        // htmlNestingLimit() checks it separately.
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<QString>("text");
        const int limit = HtmlTree::kMaxDepth;
        QTest::newRow("just below the limit")
            << QByteArray("<span>").repeated(limit - 10) + "deep <img src=\"a.png\">" << QStringLiteral("deep");
        QTest::newRow("beyond the limit")
            << QByteArray("<span>").repeated(limit + 1) + "deep <img src=\"a.png\">" << QString();
        // Twice as many tags as the limit, but each is closed before the next opens, so the depth
        // stays at one. This row fails if tags are counted instead of levels.
        QTest::newRow("closed again") << QByteArray("<b>x</b> ").repeated(limit * 2) + "<img src=\"a.png\">"
                                      << QStringLiteral("x ").repeated(limit * 2).trimmed();
        QTest::newRow("tags that never nest")
            << QByteArray("<p>a<br><img src=\"a.png\"/><li>").repeated(limit * 2) + "end" << QString();
        // Each block copies every formatting element still open: 300 x 3,000 copies.
        QByteArray reopened;
        // Each <b> gets an attribute name of its own. HTML parsing keeps at most three identical
        // formatting elements to reopen, so 300 equal ones would not pile up.
        for (int i = 0; i < 300; ++i)
            reopened += "<b x" + QByteArray::number(i) + '>';
        QTest::newRow("reopened formatting")
            << reopened + QByteArray("</div><div>x").repeated(3000) + "<img src=\"a.png\">" << QString();
        // The parser compares every attribute with the earlier ones of its tag.
        QByteArray crowded = "<p title='x>y' ";
        // Odd attributes are plain, as in a1=v, while even ones hold a quoted ">" followed by a
        // space. A count that took the first ">" for the end of the tag would stop after a few and
        // miss that there are about 1,500.
        for (int i = 0; i < 1500; ++i)
            crowded += " a" + QByteArray::number(i) + (i % 2 ? "=v" : "=\"> \"");
        QTest::newRow("crowded attributes") << crowded + ">x<img src=\"a.png\">" << QString();
        QByteArray many = "<p ";
        // The counterpart that must be read: 200 attributes whose values look like opening <b>
        // tags. Taking them for markup would add 200 levels that aren't there, and the text would
        // no longer be just "x".
        for (int i = 0; i < 200; ++i)
            many += " a" + QByteArray::number(i) + "=\"> <b x=y>\"";
        QTest::newRow("many attributes") << many + ">x<img src=\"a.png\">" << QStringLiteral("x");
    }
    void htmlNestingLimit()
    {
        QFETCH(QByteArray, html);
        QFETCH(QString, text);
        const QString plain = BlogText::plainTextOfHtml(QString::fromUtf8(html));
        const QStringList images = BlogReferencedFiles::process_images(html);
        if (QTest::currentDataTag() == QLatin1String("tags that never nest")) {
            QVERIFY(plain.startsWith(QStringLiteral("a\n")) && plain.endsWith(QStringLiteral("end")));
            QCOMPARE(images.size(), HtmlTree::kMaxDepth * 2);
            return;
        }
        QCOMPARE(plain, text);
        // Text and images come from two separate functions, and both must draw the line at the
        // same place: either both read the page or neither does.
        QCOMPARE(images, text.isEmpty() ? QStringList() : QStringList{"a.png"});
    }

    // Qt's XML reader slows down badly with deep nesting (100,000 levels took seconds), so the
    // conformance check stops where no feed goes.
    void conformanceCheckStopsAtDeepNesting()
    {
        // A line break before each <a> ties the line number to the depth, so the reported line
        // tells where the check stopped.
        const QByteArray deep = QByteArray("<rss version=\"2.0\"><channel>") + QByteArray("\n<a>").repeated(100000)
                                + QByteArray("</a>").repeated(100000) + "</channel></rss>";
        const QList<ConformanceFinding> findings = RssConformance::check(deep);
        QCOMPARE(findings.size(), 1);
        QCOMPARE(findings[0].line, 500);
        QVERIFY2(findings[0].message.contains(QStringLiteral("nested more than 500 levels")),
                 qPrintable(findings[0].message));
    }

    // Files too large to be a feed or a list are refused before they are read; the file is
    // sparse, so it takes no room on the disk.
    void hugeFilesAreRefusedUnread()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("huge.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Sets the size without writing data. The test needs RssImporter::kMaxFileSize to be below
        // these 104,857,600 bytes.
        QVERIFY(file.resize(100 * 1024 * 1024));
        file.close();
        QByteArray bytes;
        QString error;
        QVERIFY(!FeedFiles::readFile(path, RssImporter::kMaxFileSize, &bytes, &error));
        QVERIFY2(error.contains(path), qPrintable(error));
        QVERIFY(bytes.isEmpty());
        QVERIFY(RssImporter::importFile(path, &error).isEmpty());
        QVERIFY2(error.contains(path), qPrintable(error));
        // A refused import must not leave a channel document beside the source file.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("huge.rds"))));
    }

    // A file is read whole up to the limit and refused one byte past it, whatever its size
    // says: large (read into memory asked for huge pages), empty, or a file the system gives
    // no size for (its bytes are read on to the end).
    void filesAreReadWholeUpToTheLimit_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("read");
        // The size, 3,145,745 bytes, is not a multiple of any usual block size. The letters repeat
        // every 23 bytes, which doesn't divide the usual block sizes either, so a block that is
        // lost, repeated or misplaced changes the content.
        QByteArray large(3 * 1024 * 1024 + 17, '\0');
        for (qsizetype i = 0; i < large.size(); ++i)
            large[i] = char('a' + i % 23);
        QTest::newRow("large") << large << qint64(large.size()) << true;
        QTest::newRow("large, one byte over") << large << qint64(large.size() - 1) << false;
        QTest::newRow("empty") << QByteArray() << qint64(10) << true;
        QTest::newRow("small, at the limit") << QByteArray("0123456789") << qint64(10) << true;
    }

    void filesAreReadWholeUpToTheLimit()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, limit);
        QFETCH(bool, read);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("feed.xml"));
        QVERIFY(TestFiles::write(path, bytes));
        QByteArray got;
        QString error;
        QCOMPARE(FeedFiles::readFile(path, limit, &got, &error), read);
        if (read)
            QVERIFY(got == bytes);
        else
            QVERIFY2(error.contains(path), qPrintable(error));
    }

    void filesWithoutASizeAreReadToTheEnd()
    {
        // On Linux this file reports size 0 yet holds the command line of the running process, so
        // the program's own name proves that the content was read. Systems without such a file
        // skip the test.
        const QString path = QStringLiteral("/proc/self/cmdline");
        if (!QFileInfo::exists(path) || QFileInfo(path).size() != 0)
            QSKIP("needs a file that tells no size");
        QByteArray got;
        QString error;
        QVERIFY2(FeedFiles::readFile(path, 1024 * 1024, &got, &error), qPrintable(error));
        QVERIFY(got.contains("tst_badinput"));
    }

    // Names taken from hostile addresses never leave the download folder.
    // What the look before parsing counts: every reference to a declared entity with all it
    // expands to, nothing in comments or CDATA sections; attributes per element, a ">" in a
    // quoted value included.
    void xmlLimitsCountWhatTheParserExpands_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<qint64>("expansion");
        QTest::addColumn<qint64>("mostAttributes");
        QTest::addColumn<bool>("parameterEntities");
        // Stands for "without end". The test body asks for at least this much, as there is no
        // exact figure for an entity that contains itself.
        const qint64 endless = qint64(1) << 40;
        QTest::newRow("no declarations") << QByteArray("<a x=\"1\" y='2'>&amp;&#233;</a>") << qint64(0) << qint64(2)
                                         << false;
        // Three references of 3 characters each, one of them in an attribute value, make 9.
        QTest::newRow("text and attribute values")
            << QByteArray("<!DOCTYPE a [<!ENTITY e \"abc\">]><a t=\"&e;\">&e;&e;</a>") << qint64(9) << qint64(1)
            << false;
        // One &f; expands to "ab", "ab" and "x", 5 characters, and it is used twice: 10.
        QTest::newRow("nested") << QByteArray("<!DOCTYPE a [<!ENTITY e 'ab'><!ENTITY f \"&e;&e;x\">]><a>&f;&f;</a>")
                                << qint64(10) << qint64(0) << false;
        // Of the four references just the last one is expanded. The one in the processing
        // instruction is left out as well.
        QTest::newRow("comments and CDATA do not count")
            << QByteArray("<!DOCTYPE a [<!ENTITY e \"abc\">]><a><!-- &e; --><![CDATA[&e;]]><?p &e;?>&e;</a>")
            << qint64(3) << qint64(0) << false;
        // XML binds an entity to its first declaration, so the result is 1 and not 4.
        QTest::newRow("the first declaration counts")
            << QByteArray("<!DOCTYPE a [<!ENTITY e \"a\"><!ENTITY e \"bbbb\">]><a>&e;</a>") << qint64(1) << qint64(0)
            << false;
        QTest::newRow("an entity within itself")
            << QByteArray("<!DOCTYPE a [<!ENTITY e \"x&e;\">]><a>&e;</a>") << endless << qint64(0) << false;
        // The quoted value contains "]>", which must not be taken for the end of the declarations;
        // otherwise `e` would be unknown and count 0.
        QTest::newRow("brackets in a value")
            << QByteArray("<!DOCTYPE a [<!ENTITY e \"]>x\">]><a>&e;</a>") << qint64(3) << qint64(0) << false;
        QTest::newRow("undeclared and predefined")
            << QByteArray("<a>&lt;&nope;&e;</a>") << qint64(0) << qint64(0) << false;
        // Here `e` would be declared only by expanding %p;, which the estimate doesn't do. It
        // counts 0 and raises the flag instead, so that callers know the figure isn't the whole
        // story.
        QTest::newRow("parameter entity")
            << QByteArray("<!DOCTYPE a [<!ENTITY % p \"<!ENTITY e 'x'>\"> %p;]><a>&e;</a>") << qint64(0) << qint64(0)
            << true;
        QTest::newRow("quoted > in a value")
            << QByteArray("<a x=\"a>b\" y='c>' z=\"d\"/>") << qint64(0) << qint64(3) << false;
        // The value is 22 characters long. Its three attributes count although <a> has none,
        // because the element appears once the entity is expanded.
        QTest::newRow("elements in an entity")
            << QByteArray("<!DOCTYPE a [<!ENTITY e \"<b p='1' q='2' r='3'/>\">]><a>&e;</a>") << qint64(22) << qint64(3)
            << false;
        // The answer is 6 characters, not 12 bytes: the document is decoded before anything is
        // counted.
        const QString utf16 = QStringLiteral("<!DOCTYPE a [<!ENTITY e \"abc\">]><a>&e;&e;</a>");
        QTest::newRow("UTF-16") << QByteArray("\xff\xfe", 2)
                                       + QByteArray(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2)
                                << qint64(6) << qint64(0) << false;
    }
    void xmlLimitsCountWhatTheParserExpands()
    {
        QFETCH(QByteArray, document);
        QFETCH(qint64, expansion);
        QFETCH(qint64, mostAttributes);
        QFETCH(bool, parameterEntities);
        const XmlInputLimits::Estimate found = XmlInputLimits::estimate(document);
        if (expansion >= (qint64(1) << 40))
            QVERIFY(found.expansion >= expansion);
        else
            QCOMPARE(found.expansion, expansion);
        QCOMPARE(found.mostAttributes, mostAttributes);
        QCOMPARE(found.parameterEntities, parameterEntities);
    }

    // The data folder holds the program's own category list beside fetched feeds: no address
    // may replace it.
    void programFilesAreNeverTargets_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("same name") << "http://a/category.dat";
        QTest::newRow("other case") << "https://a/x/Category.DAT";
        QTest::newRow("after a colon") << "feed:category.dat";
    }
    void programFilesAreNeverTargets()
    {
        QFETCH(QString, address);
        QTemporaryDir dir;
        const QString list = dir.filePath(QStringLiteral("category.dat"));
        QFile file(list);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("News\n") == 5);
        file.close();
        QSet<QString> used;
        const QString name = OpmlImporter::uniqueFileName(address, used);
        QString error;
        // Refusing is expected whatever name uniqueFileName() chose, and the error must name the
        // address. The content is read back afterwards, so a refusal that came after the file had
        // been emptied would fail too.
        QVERIFY(!FeedFiles::writeFile(dir.path(), name, "<rss/>", address, nullptr, &error));
        QVERIFY2(error.contains(address), qPrintable(error));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("News\n"));
    }

    void hostileAddressesGiveSafeNames_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("dot dot") << "http://a/..";
        QTest::newRow("encoded dot dot") << "http://a/x/%2e%2e";
        QTest::newRow("backslash path") << "http://a/..\\..\\etc\\passwd";
        QTest::newRow("NUL") << QStringLiteral("http://a/feed%1.xml").arg(QChar(0));
        QTest::newRow("empty name") << "http://a/";
        QTest::newRow("colon") << "feed:../../x";
    }
    void hostileAddressesGiveSafeNames()
    {
        QFETCH(QString, address);
        QTemporaryDir dir;
        // The target lies one level below the temporary folder, so a name that climbs out with
        // ".." lands where the last check of the test can see it.
        const QString folder = dir.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(folder));
        QSet<QString> used;
        const QString name = OpmlImporter::uniqueFileName(address, used);
        QString path;
        QString error;
        // Both results are allowed: the file is written directly inside the folder, or it is
        // refused with an error that names the address or the file name.
        if (FeedFiles::writeFile(folder, name, "<rss/>", address, &path, &error))
            QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(folder).absoluteFilePath());
        else
            QVERIFY2(error.contains(address) || error.contains(name), qPrintable(error));
        // Nothing was written outside the folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"data"});
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include after it is
// required because a class with Q_OBJECT is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestBadInput)
#include "tst_badinput.moc"
