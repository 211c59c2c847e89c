/*
 * Feeds built in memory, and a few read from fixtures, go through FeedValidator, and the returned
 * result is compared with what each data row expects. The helper feed() wraps item lines in a
 * complete RSS frame, so a row spells out just the part it is about. The marker tests pass the
 * item names in directly, while the data file tests let the validator read items.dat from the
 * folder set in TALLOWMERE_APP_DIR. Two pieces of process-wide state are changed on the way, that
 * environment variable and the current Clock, and both have to be put back for the tests that run
 * later.
 */
#include "TestFiles.h"
#include "core/common/AppFolder.h"
#include "core/common/Clock.h"
#include "core/feedtools/FeedToolsText.h"
#include "core/feedtools/FeedValidator.h"
#include "core/feedtools/PodcastConformance.h"
#include "core/podcast/PodcastCategories.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Lets an Outcome be stored in a QVariant, which is how addColumn and QFETCH carry the values of a
// data row from markerChecks_data to markerChecks.
Q_DECLARE_METATYPE(FeedValidator::Outcome)

namespace {

// The order counts: findings within a line are reported in the order of this list, and
// shippedDataFileNamesTheItemElements compares it element by element with items.dat. A change here
// needs the same change in that file.
const QByteArrayList kItemNames = {"title",    "link",      "description", "author",  "category",
                                   "comments", "enclosure", "guid",        "pubDate", "source"};

// A feed as the program writes it, with `items` in place of the item lines.
QByteArray feed(const QByteArray &items, const QByteArray &declaration = "<?xml version=\"1.0\"?>\r\n")
{
    // The item text must bring its own final line end, otherwise </channel> lands on the last item
    // line and is examined together with it. An empty declaration gives a feed that starts
    // directly with the rss line.
    return declaration
           + "<rss version=\"2.0\">\r\n<channel>\r\n<title>News</title>\r\n<link>http://www.example.com/</link>\r\n"
             "<description>All of it</description>\r\n"
           + items + "</channel>\r\n</rss>\r\n";
}

// These texts are compared in full with what the validator returns, odd quoting included, so a
// change of wording has to be made on both sides.
const QString kMissingDeclaration = QStringLiteral("Missing XML tag (<?xml version=1.0\"?>)");
const QString kMissingVersion = QStringLiteral("Missing <rss version=\"\"> field");
const QString kMissingRssEnd = QStringLiteral("Missing RSS end marker (</rss>)");
const QString kMissingChannel = QStringLiteral("Missing channel tag (<channel>)");
const QString kMissingChannelEnd = QStringLiteral("Missing channel end marker (</channel>)");
// Besides being the expected closing text, this constant decides in markerChecks whether passed()
// has to be true.
const QString kPassed = QStringLiteral("Congratulations, this file seems to checks out ok");
const QString kFailed = QStringLiteral("Errors in file, details are in the error display");

} // namespace

// Qt Test runs a slot once for every row that the slot of the same name with _data has set up, so
// the column names there must match the names given to QFETCH.
class TestFeedValidator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // CR LF counts as one line end, and so does a lone CR or a lone LF. A line end closes a line
    // and does not open another, which is why "a\r\n" gives one line and empty text gives none.
    void splitsLines_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArrayList>("lines");
        QTest::newRow("empty") << QByteArray() << QByteArrayList();
        QTest::newRow("crlf, lf and lone cr") << QByteArray("a\r\nb\nc\rd") << QByteArrayList{"a", "b", "c", "d"};
        QTest::newRow("final line end") << QByteArray("a\r\n") << QByteArrayList{"a"};
        // Two CR LF pairs give two empty lines, the first CR after x closes that line, and the
        // second CR closes one more empty line: four lines in total.
        QTest::newRow("empty lines kept") << QByteArray("\r\n\r\nx\r\r") << QByteArrayList{"", "", "x", ""};
        QTest::newRow("line feeds only") << QByteArray("\na\n\nb") << QByteArrayList{"", "a", "", "b"};
        QTest::newRow("line feeds only, final line end") << QByteArray("a\n\n") << QByteArrayList{"a", ""};
    }

    void splitsLines()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArrayList, lines);
        QCOMPARE(FeedToolsText::splitLines(text), lines);
    }

    // The errors column holds the complete list in its expected order, so an additional or a
    // reordered finding fails the row as well.
    void markerChecks_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<FeedValidator::Outcome>("outcome");
        QTest::addColumn<QString>("status");

        using O = FeedValidator::Outcome;
        // This balanced item is put in front in several rows because the line with the first
        // <item> is not examined itself; whatever follows it is.
        const QByteArray item = "<item>\r\n<title>One</title>\r\n<link>http://www.example.com/1</link>\r\n</item>\r\n";

        QTest::newRow("clean file") << feed(item + item) << QStringList() << O::Checked << kPassed;
        QTest::newRow("no items") << feed(QByteArray()) << QStringList() << O::Checked << kPassed;
        // With no text at all the five markers are reported in this fixed order. The outcome is
        // MarkersMissing because the channel's end is among them.
        QTest::newRow("empty file") << QByteArray()
                                    << QStringList{kMissingDeclaration, kMissingVersion, kMissingRssEnd,
                                                   kMissingChannel, kMissingChannelEnd}
                                    << O::MarkersMissing << kFailed;
        // A missing declaration is an error but does not stop the run: the outcome stays Checked
        // while the final status is the failed one.
        QTest::newRow("only the declaration missing")
            << feed(item, QByteArray()) << QStringList{kMissingDeclaration} << O::Checked << kFailed;
        // Markers are searched case-sensitively.
        QTest::newRow("upper-case channel tag")
            << feed(item).replace("<channel>", "<CHANNEL>") << QStringList{kMissingChannel} << O::Checked << kFailed;
        // Without the channel's end nothing else is checked, not even the unbalanced item.
        QTest::newRow("channel end missing") << feed("<item>\r\n<title>x\r\n").replace("</channel>", "")
                                             << QStringList{kMissingChannelEnd} << O::MarkersMissing << kFailed;
        // The check looks at one line at a time. The first description line opens the tag without
        // closing it and is reported; the second has just the closing tag and adds nothing, so one
        // error is expected.
        QTest::newRow("multi-line description")
            << feed("<item>\r\n<title>One</title>\r\n<description>first line\r\nsecond line</description>\r\n"
                    "</item>\r\n")
            << QStringList{QStringLiteral("error in description marker ")} << O::Checked << kFailed;
        // The lone CRs remain after markerChecks has turned CR LF into LF, so this row does not
        // take part in the second run there.
        QTest::newRow("multi-line description, lone CR line ends")
            << feed("<item>\r<title>One</title>\r<description>first\rsecond</description>\r</item>\r")
            << QStringList{QStringLiteral("error in description marker ")} << O::Checked << kFailed;
        QTest::newRow("one-line first item not examined")
            << feed("<item><title>Open title <link>x</item>\r\n") << QStringList() << O::Checked << kPassed;
        // Both tags are open on this line and both are reported. The item markers still balance at
        // two and two, so no difference is added.
        QTest::newRow("the same line later is examined")
            << feed(item + "<item><title>Open title <link>x</item>\r\n")
            << QStringList{QStringLiteral("error in title marker "), QStringLiteral("error in link marker ")}
            << O::Checked << kFailed;
        // The first line has two <item> and one </item> but adds one to each count. The </item> on
        // the last line makes it 1 against 2, although the tags themselves are balanced.
        QTest::newRow("two item tags on one line count once")
            << feed("<item><title>a</title></item><item>\r\n<title>b</title>\r\n</item>\r\n")
            << QStringList{QStringLiteral("Difference in item start and end markers (1 <item> and 2 </item>)")}
            << O::Checked << kFailed;
        QTest::newRow("unclosed item") << feed(item + "<item>\r\n<title>Two</title>\r\n")
                                       << QStringList{QStringLiteral(
                                              "Difference in item start and end markers (2 <item> and 1 </item>)")}
                                       << O::Checked << kFailed;
        // Lines after the channel's end are cut away before the per-line check.
        QTest::newRow("after the channel end not examined") << feed(item) + "<description>trailing\r\n"
                                                            << QStringList() << O::Checked << kPassed;
        // The early channel end is reported as an error of its own, and the lines are then checked
        // up to the end of the file, which is how the open title is still found.
        QTest::newRow("items after the channel end")
            << QByteArray("<?xml version=\"1.0\"?>\r\n<rss version=\"2.0\">\r\n<channel>\r\n</channel>\r\n"
                          "<item>\r\n<title>late\r\n</item>\r\n</rss>\r\n")
            << QStringList{QStringLiteral("Channel end marker (</channel>) found before the first <item>, items "
                                          "checked to the end of the file"),
                           QStringLiteral("error in title marker ")}
            << O::Checked << kFailed;
        // An opening tag counts wherever it stands in the line, and the findings come in the
        // order of the item names, not of the line.
        QTest::newRow("tags out of name order, one after a stray <")
            << feed(item + "<item>\r\n<link>a <x<title>b\r\n</item>\r\n")
            << QStringList{QStringLiteral("error in title marker "), QStringLiteral("error in link marker ")}
            << O::Checked << kFailed;
        // An opening tag is exactly <name>: an attribute, upper case, a self-closing slash or a
        // line break inside the name keeps it from matching.
        QTest::newRow("near misses are no opening tags")
            << feed(item + "<item>\r\n<title lang=\"en\">a <TITLE>b <link/> <<guid <tit\r\nle> <<<<\r\n</item>\r\n")
            << QStringList() << O::Checked << kPassed;
        // What counts is that the closing tag occurs somewhere in the line. It may stand before
        // the opening one, and one closing tag is enough for two opening ones.
        QTest::newRow("opening and closing tag anywhere in the line")
            << feed(item + "<item>\r\n</title><title> <guid>x <guid></guid>\r\n</item>\r\n") << QStringList()
            << O::Checked << kPassed;
        // The first <item> stands on the only line there is, so no line is left to examine and the
        // open title goes unreported.
        QTest::newRow("whole feed on one line")
            << QByteArray("<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><item><title>x</item></channel></rss>")
            << QStringList() << O::Checked << kPassed;
    }

    // Every row is validated as written and, where possible, once more with plain LF line ends;
    // both runs must agree on errors and outcome.
    void markerChecks()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, errors);
        QFETCH(FeedValidator::Outcome, outcome);
        QFETCH(QString, status);

        QStringList statuses;
        FeedValidatorOutlets outlets;
        outlets.status = [&](const QString &line) { statuses << line; };
        const FeedValidator::Result result = FeedValidator::validate(text, kItemNames, outlets);
        QCOMPARE(result.errors, errors);
        QCOMPARE(result.outcome, outcome);
        QCOMPARE(result.finalStatus(), status);
        QCOMPARE(result.passed(), status == kPassed);
        // Just the starting line goes through the status outlet. The closing text has to be
        // fetched from finalStatus(), as the comparison above does.
        QCOMPARE(statuses, QStringList{QStringLiteral("Starting validation")});

        // With line feeds alone the lines are found another way; the findings stay the same.
        QByteArray lineFeeds = text;
        lineFeeds.replace("\r\n", "\n");
        // Rows with a lone CR are left out, since they would still not be text with line feeds
        // alone.
        if (!lineFeeds.contains('\r')) {
            const FeedValidator::Result again = FeedValidator::validate(lineFeeds, kItemNames);
            QCOMPARE(again.errors, errors);
            QCOMPARE(again.outcome, outcome);
        }
    }

    // Names from the list are taken as they are, even with the characters tags are made of.
    void unusualItemNames()
    {
        // The first item line opens <a>b> without </a>b>, the second opens <>, the tag of the
        // empty name, without </>, and the third is closed. The name title does not occur, so two
        // errors remain, the second with two blanks where the empty name stands.
        const QByteArray text = feed("<item>\r\n<a>b>x\r\n<>y\r\n<a>b>z</a>b>\r\n</item>\r\n");
        const FeedValidator::Result result = FeedValidator::validate(text, {"a>b", "", "title"});
        QCOMPARE(result.errors,
                 QStringList({QStringLiteral("error in a>b marker "), QStringLiteral("error in  marker ")}));
    }

    // The conformance list is filled in the same run and never turns a pass into a failure.
    void conformanceLeavesMarkerResultsAlone()
    {
        // The title line has both its tags, so the marker check is content, and b is not in the
        // name list. The unclosed <b> shows up in the conformance list alone, after the finding
        // about the guid.
        const QByteArray text = feed("<item>\r\n<guid>one</guid>\r\n<title>One <b>bold</title>\r\n</item>\r\n");
        const FeedValidator::Result result = FeedValidator::validate(text, kItemNames);
        QVERIFY(result.errors.isEmpty());
        QVERIFY(result.passed());
        QCOMPARE(result.conformance.size(), 2);
        QVERIFY(result.conformance.at(0).message.contains(QLatin1String("guid \"one\"")));
        QVERIFY(result.conformance.at(1).message.startsWith(QLatin1String("The XML is not well-formed")));
    }

    // The RSS rows and the podcast rows come from one read of the feed; each is what its check
    // gives alone, also when the read has to start again (an error, content after the root
    // beyond the first piece the reader is given).
    void oneReadGivesWhatEachCheckGivesAlone_data()
    {
        QTest::addColumn<QByteArray>("text");
        // The data folder macro has to be a string literal, because it is joined to "/" by the
        // preprocessor's neighbouring literals. A file that can't be opened yields a short text
        // instead of stopping the data function.
        const auto fixture = [](const char *name) {
            QFile file(QStringLiteral(TALLOWMERE_TEST_DATA "/") + QLatin1String(name));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing fixture>");
        };
        const QByteArray show = fixture("podcast/show.xml");
        QTest::newRow("podcast") << show;
        QTest::newRow("RSS problems") << fixture("feedtools/problems.xml");
        // A copy is changed here because replace() works in place and the rows below start from
        // the untouched show. The unclosed <item> sits just before the channel's end, so the error
        // turns up after nearly everything has been read.
        QTest::newRow("podcast, broken late") << QByteArray(show).replace("</channel>", "<item></channel>");
        // An address without https is a podcast finding made before the read starts again.
        QTest::newRow("podcast, content after the root") << QByteArray(show).replace("https://", "http://")
                                                                + QByteArray(RssConformance::kPieceSize, ' ')
                                                                + "<rss/>\n";
        QTest::newRow("podcast, nested too deeply")
            << QByteArray(show).replace("</channel>", QByteArray("<a>").repeated(600) + "</channel>");
    }

    void oneReadGivesWhatEachCheckGivesAlone()
    {
        QFETCH(QByteArray, text);
        // The podcast check takes the time as an argument. With a fixed clock, validate() and the
        // direct call further down work with the same instant, so their results can be compared
        // for equality.
        const FixedClock clock(QDateTime(QDate(2024, 12, 14), QTime(12, 0), Qt::UTC));
        Clock::setCurrent(&clock);
        const FeedValidator::Result result = FeedValidator::validate(text, kItemNames);
        // Reset before the first check: a failing QVERIFY or QCOMPARE returns from the function at
        // once, and the address of this local clock must not stay installed after that.
        Clock::setCurrent(nullptr);
        QVERIFY(result.podcastChecked);
        QCOMPARE(result.conformance, RssConformance::check(text));
        QCOMPARE(result.podcast, PodcastConformance::check(text, clock.now(), PodcastCategories::shipped()));
    }

    void reportsProgressOverTheItemLines()
    {
        // The calls are collected in lists rather than in single variables, so a second start or a
        // repeated position would fail the comparison too.
        QList<int> maxima, positions;
        int ends = 0;
        FeedValidatorOutlets outlets;
        outlets.progressStart = [&](int maximum) { maxima << maximum; };
        outlets.progressPosition = [&](int position) { positions << position; };
        outlets.progressEnd = [&] { ++ends; };
        // The section is the four item lines: positions 1 to 3 after the opening line.
        FeedValidator::validate(feed("<item>\r\n<title>a</title>\r\n<link>b</link>\r\n</item>\r\n"), kItemNames,
                                outlets);
        // Four item lines minus the opening one leave three to examine. The maximum therefore
        // equals the last position reported.
        QCOMPARE(maxima, QList<int>{3});
        QCOMPARE(positions, (QList<int>{1, 2, 3}));
        QCOMPARE(ends, 1);
    }

    void readsItemNamesFromTheDataFile()
    {
        // Kept so that it can be put back at the end, because shippedDataFileNamesTheItemElements
        // needs the shipped folder to find items.dat.
        const QByteArray shipped = qgetenv("TALLOWMERE_APP_DIR");
        QTemporaryDir app;
        qputenv("TALLOWMERE_APP_DIR", app.path().toUtf8());
        const QByteArray text = feed("<item>\r\n<title>a</title>\r\n<foo>open\r\n</item>\r\n");

        QStringList statuses;
        FeedValidatorOutlets outlets;
        outlets.status = [&](const QString &status) { statuses << status; };
        // The overload without a name list reads items.dat itself, and the temporary folder is
        // still empty. The run then ends before anything is reported, even the starting line.
        const FeedValidator::Result missing = FeedValidator::validate(text, outlets);
        QCOMPARE(missing.outcome, FeedValidator::Outcome::DataFileMissing);
        QVERIFY(missing.errors.isEmpty());
        QVERIFY(missing.conformance.isEmpty());
        QVERIFY(missing.finalStatus().isEmpty());
        QVERIFY(statuses.isEmpty());

        // Blank lines are no names; "<>" would otherwise be searched for.
        QVERIFY(TestFiles::write(AppFolder::filePath("items.dat"), "title\r\n\r\nfoo\r\n"));
        const FeedValidator::Result checked = FeedValidator::validate(text + "<>\r\n", outlets);
        qputenv("TALLOWMERE_APP_DIR", shipped);
        // The title is closed on its line and foo is not, so foo is the one name reported.
        QCOMPARE(checked.errors, QStringList{QStringLiteral("error in foo marker ")});
    }

    void shippedDataFileNamesTheItemElements()
    {
        QByteArrayList names;
        QVERIFY(FeedToolsText::readNameList(QStringLiteral("items.dat"), &names));
        QCOMPARE(names, kItemNames);
    }
};

// No widgets are involved, so a QCoreApplication is enough. The moc output is included below
// because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestFeedValidator)
#include "tst_feedvalidator.moc"
