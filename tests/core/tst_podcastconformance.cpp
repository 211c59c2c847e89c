/*
 * Runs the podcast checks over a good show and over altered copies of it, and compares the
 * findings, in order, with expected lines of text. The feed comes from a fixture file, goes
 * through PodcastConformance::check with a fixed time and a small category list, and described()
 * turns the result into strings. The category list is parsed once, before the tests, and shared by
 * them. Expected places are exact lines and columns, so a change to the fixture's layout changes
 * the expectations too. The last tests check the UTC moments that Rfc822Date reads from date text.
 */
#include "core/common/Rfc822Date.h"
#include "core/feedtools/PodcastConformance.h"
#include "core/podcast/PodcastCategories.h"

#include <QFile>
#include <QTest>

namespace {

// The shared show, with a date for its second episode too (on the guid's line, so that every
// other place stays where it is): clean for every check.
QByteArray showFeed()
{
    QFile file(QStringLiteral(TALLOWMERE_TEST_DATA "/podcast/show.xml"));
    // QVERIFY returns without a value, so it cannot be used here; the marker text is returned
    // instead, and findings() then stops at its contains() check.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing fixture>");
    return file.readAll().replace("<guid isPermaLink=\"false\">JX0002</guid>",
                                  "<guid isPermaLink=\"false\">JX0002</guid> "
                                  "<pubDate>Fri, 13 Dec 2024 10:00:00 +0100</pubDate>");
}

// Gives "line:column message", with " warning" after the column for a warning, as in "9:54 warning
// The show: ...". The message goes in last, so a percent sign inside it is not taken for a
// placeholder.
QStringList described(const QList<ConformanceFinding> &findings)
{
    QStringList lines;
    for (const ConformanceFinding &finding : findings)
        lines << QStringLiteral("%1:%2%3 %4")
                     .arg(finding.line)
                     .arg(finding.column)
                     .arg(finding.warning ? QStringLiteral(" warning") : QString())
                     .arg(finding.message);
    return lines;
}

// Noon UTC stands in for the current time, so that the rows about future dates give the same
// result on whatever day the tests run.
const QDateTime kNow(QDate(2024, 12, 14), QTime(12, 0), Qt::UTC);

} // namespace

class TestPodcastConformance : public QObject
{
    Q_OBJECT

private:
    // Filled by initTestCase() and only read afterwards. An indented line is a subcategory of the
    // line above it that is not indented, so Politics belongs to News alone.
    PodcastCategories m_categories;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_categories.parse("Society & Culture\n  Documentary\nNews\n  Politics\n")); }

    // The rows of findings() rest on this: as the unchanged show gives no findings, whatever a row
    // reports comes from its own change.
    void cleanShow()
    {
        const QByteArray feed = showFeed();
        QVERIFY(PodcastConformance::appliesTo(feed));
        QCOMPARE(described(PodcastConformance::check(feed, kNow, m_categories)), QStringList());
    }

    // Each row changes the clean show in one place and names the findings that must follow.
    void findings_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QStringList>("findings");

        QTest::newRow("episode without enclosure")
            << QByteArray(
                   "<enclosure url=\"https://example.org/episodes/ep1.mp3\" length=\"12345\" type=\"audio/mpeg\"/>")
            << QByteArray() << QStringList{"18:9 Episode \"First tide\" has no enclosure"};
        // One element can give several findings at one place, the column after its end: an indent
        // of 3 and the 55 characters of the changed enclosure give column 59.
        QTest::newRow("relative enclosure, zero length, text type")
            << QByteArray("url=\"https://example.org/episodes/ep1.mp3\" length=\"12345\" type=\"audio/mpeg\"")
            << QByteArray("url=\"ep1.mp3\" length=\"0\" type=\"text/plain\"")
            << QStringList{
                   "20:59 Episode \"First tide\": enclosure url \"ep1.mp3\" is not an absolute http or https address",
                   "20:59 Episode \"First tide\": enclosure length \"0\" is not a number of bytes above 0",
                   "20:59 Episode \"First tide\": enclosure type \"text/plain\" is not an audio or video type"};
        // Plain http is only a warning, while an absent length is read as "" and is an error.
        QTest::newRow("enclosure over http, length missing")
            << QByteArray("url=\"https://example.org/episodes/ep1.mp3\" length=\"12345\"")
            << QByteArray("url=\"http://example.org/episodes/ep1.mp3\"")
            << QStringList{
                   "20:76 warning Episode \"First tide\": enclosure url \"http://example.org/episodes/ep1.mp3\" does "
                   "not use https",
                   "20:76 Episode \"First tide\": enclosure length \"\" is not a number of bytes above 0"};
        QTest::newRow("missing and repeated guids")
            << QByteArray("<guid isPermaLink=\"false\">JX0002</guid>")
            << QByteArray("<guid isPermaLink=\"false\">JX0001</guid>")
            << QStringList{"28:30 Episode \"Second tide\": guid \"JX0001\" is also the guid of Episode \"First tide\""};
        // Without a title the episode is named by its position, "Episode 2". The text to find
        // spans three lines, so its line breaks and indents must match the fixture exactly.
        QTest::newRow("no guid, no title")
            << QByteArray("<title>Second tide</title>\n   <enclosure url=\"https://example.org/episodes/ep2.m4v\" "
                          "length=\"999\" type=\"video/mp4\"/>\n   <guid isPermaLink=\"false\">JX0002</guid>")
            << QByteArray("<enclosure url=\"https://example.org/episodes/ep2.m4v\" length=\"999\" type=\"video/mp4\"/>")
            << QStringList{"25:9 Episode 2 has no guid"};
        QTest::newRow("bad durations")
            << QByteArray("00:31:07") << QByteArray("31 minutes")
            << QStringList{"23:21 Episode \"First tide\": itunes:duration \"31 minutes\" is not a duration (seconds, "
                           "MM:SS or HH:MM:SS)"};
        // 12:30 +0100 is 11:30 UTC, before kNow. Comparing the clock time without its zone would
        // wrongly report it.
        QTest::newRow("date in the future (its zone counted)")
            << QByteArray("Fri, 13 Dec 2024 09:00:00 +0100") << QByteArray("Sat, 14 Dec 2024 12:30:00 +0100")
            << QStringList();
        // 13:30 +0100 is 12:30 UTC, half an hour after kNow.
        QTest::newRow("date past now")
            << QByteArray("Fri, 13 Dec 2024 09:00:00 +0100") << QByteArray("Sat, 14 Dec 2024 13:30:00 +0100")
            << QStringList{
                   "22:13 Episode \"First tide\": pubDate \"Sat, 14 Dec 2024 13:30:00 +0100\" is in the future"};
        QTest::newRow("date that does not parse")
            << QByteArray("Fri, 13 Dec 2024 09:00:00 +0100") << QByteArray("2024-12-13")
            << QStringList{"22:13 Episode \"First tide\": pubDate \"2024-12-13\" is not a date"};
        // Takes out the date that showFeed() added, along with the space before it.
        QTest::newRow("episode without a date")
            << QByteArray(" <pubDate>Fri, 13 Dec 2024 10:00:00 +0100</pubDate>") << QByteArray()
            << QStringList{"25:9 warning Episode \"Second tide\" has no pubDate: podcast apps cannot tell when it "
                           "came out"};
        QTest::newRow("show artwork over http")
            << QByteArray("https://example.org/cover.jpg") << QByteArray("http://example.org/cover.jpg")
            << QStringList{
                   "9:54 warning The show: itunes:image href \"http://example.org/cover.jpg\" does not use https"};
        // An image element without href is reported as a bad address at that element, not as
        // absent artwork.
        QTest::newRow("episode artwork without address")
            << QByteArray("<itunes:image href=\"https://example.org/ep2.png\"/>") << QByteArray("<itunes:image/>")
            << QStringList{"30:19 Episode \"Second tide\": itunes:image href \"\" is not an http or https address"};
        // Only the category is reported: the Documentary inside it gives no second finding once
        // its parent is unknown.
        QTest::newRow("category not in the list")
            << QByteArray("Society &amp; Culture") << QByteArray("Society")
            << QStringList{"10:35 The show's itunes:category \"Society\" is not in the podcast category list"};
        // Politics is in the list, but under News, so a subcategory is looked up within its own
        // parent.
        QTest::newRow("subcategory of another category")
            << QByteArray("Documentary") << QByteArray("Politics")
            << QStringList{"11:38 The show's subcategory \"Politics\" is not one of \"Society & Culture\""};
        QTest::newRow("explicit not a flag")
            << QByteArray("<itunes:explicit>false</itunes:explicit>")
            << QByteArray("<itunes:explicit>clean</itunes:explicit>")
            << QStringList{"13:20 The show's itunes:explicit is \"clean\", not true or false"};
        // An empty element counts the same as none.
        QTest::newRow("show without the fields") << QByteArray("<title>Harbour Notes</title>") << QByteArray("<title/>")
                                                 << QStringList{"3:11 The show has no title"};
        QTest::newRow("owner without e-mail")
            << QByteArray("<itunes:email>ann@example.org</itunes:email>") << QByteArray()
            << QStringList{"3:11 The show has no owner e-mail (itunes:owner, itunes:email)"};
        // The local name is still "explicit", so the check has to go by namespace and not by that
        // name alone.
        QTest::newRow("element of another namespace is not the iTunes one")
            << QByteArray("<itunes:explicit>false</itunes:explicit>")
            << QByteArray("<atom:explicit>false</atom:explicit>")
            << QStringList{"3:11 The show has no explicit flag (itunes:explicit)"};
        // The unclosed duration shows up only at a later end tag that does not match it, which is
        // where the finding is placed. The end of the message is the XML reader's own wording.
        QTest::newRow("not well-formed")
            << QByteArray("<itunes:duration>1867</itunes:duration>") << QByteArray("<itunes:duration>1867")
            << QStringList{"31:10 The feed is not well-formed XML, so the podcast checks stop here: Opening and ending "
                           "tag mismatch."};
    }

    void findings()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QStringList, findings);
        QByteArray feed = showFeed();
        // Without this, a row whose text is no longer in the fixture would test the unchanged
        // show, and the row that expects no findings would still pass.
        QVERIFY2(feed.contains(from), from.constData());
        // Replaces every occurrence, so a row's text must be long enough to pick out the one place
        // it means.
        feed.replace(from, to);
        QCOMPARE(described(PodcastConformance::check(feed, kNow, m_categories)), findings);
    }

    void bareShow()
    {
        // No itunes element is used, so declaring the namespace is enough for appliesTo(). Column
        // 87 follows the 77 characters of the <rss> tag and the 9 of <channel>.
        const QByteArray feed = "<rss version=\"2.0\" xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\">"
                                "<channel><title>T</title></channel></rss>";
        QVERIFY(PodcastConformance::appliesTo(feed));
        const QStringList found = described(PodcastConformance::check(feed, kNow, m_categories));
        QCOMPARE(found,
                 (QStringList{"1:87 The show has no description", "1:87 The show has no language",
                              "1:87 The show has no artwork (itunes:image)", "1:87 The show has no itunes:category",
                              "1:87 The show has no explicit flag (itunes:explicit)",
                              "1:87 The show has no owner e-mail (itunes:owner, itunes:email)"}));
    }

    void largeFeedIsOnlyAWarning()
    {
        QByteArray feed = showFeed();
        // The filler alone is kSizeWarning bytes, so the rest of the show takes the feed past the
        // limit. The 513 KB in the message therefore depends on the fixture's own size as well.
        feed.replace("Talk from the harbour.", QByteArray(PodcastConformance::kSizeWarning, 'x'));
        const QList<ConformanceFinding> found = PodcastConformance::check(feed, kNow, m_categories);
        QCOMPARE(described(found), QStringList{"1:1 warning The feed is 513 KB; podcast directories may refuse feeds "
                                               "of 512 KB or more"});
        QVERIFY(found.first().warning);
    }

    void blogFeedsAreLeftAlone()
    {
        QVERIFY(!PodcastConformance::appliesTo("<rss version=\"2.0\"><channel><title>Blog</title><item><title>A"
                                               "</title></item></channel></rss>"));
    }

    // Content after the show's end, past the first piece the reader is given, makes the read
    // start again from the top: each finding is still made once.
    void findingsMadeOnceWhenTheReadStartsAgain()
    {
        // The expected column follows from the padding: 131072 spaces, the 6 characters of <rss/>
        // and one more give 131079, so another kPieceSize needs another number below.
        const QByteArray feed =
            showFeed().replace("https://example.org/episodes/ep1", "http://example.org/episodes/ep1")
            + QByteArray(RssConformance::kPieceSize, ' ') + "<rss/>\n";
        QCOMPARE(described(PodcastConformance::check(feed, kNow, m_categories)),
                 (QStringList{"20:91 warning Episode \"First tide\": enclosure url "
                              "\"http://example.org/episodes/ep1.mp3\" does not use https",
                              "34:131079 The feed is not well-formed XML, so the podcast checks stop here: Extra "
                              "content at end of document."}));
    }

    void momentsOfDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("moment");
        QTest::newRow("GMT") << "Sat, 14 Dec 2024 09:05:07 GMT"
                             << QDateTime(QDate(2024, 12, 14), QTime(9, 5, 7), Qt::UTC);
        // Weekday and seconds may be left out. A zone behind UTC is added back: 09:05 and 2:30
        // give 11:35.
        QTest::newRow("offset") << "14 Dec 2024 09:05 -0230" << QDateTime(QDate(2024, 12, 14), QTime(11, 35), Qt::UTC);
        // PST is eight hours behind UTC, so 23:00 becomes 07:00 on the next day, and the year 24
        // is read as 2024.
        QTest::newRow("named zone, two-digit year")
            << "Sat, 14 Dec 24 23:00:00 PST" << QDateTime(QDate(2024, 12, 15), QTime(7, 0), Qt::UTC);
        // 14 December 2024 was a Saturday. A weekday that contradicts the date makes the whole
        // text unreadable, and the result is an invalid QDateTime.
        QTest::newRow("wrong weekday") << "Mon, 14 Dec 2024 09:05:07 GMT" << QDateTime();
        QTest::newRow("malformed") << "yesterday" << QDateTime();
    }

    void momentsOfDates()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, moment);
        QCOMPARE(Rfc822Date::moment(text), moment);
    }
};

// The moc include after this is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestPodcastConformance)
#include "tst_podcastconformance.moc"
