/*
 * Feeds small RSS documents with podcast namespace elements to the namespace checker and compares
 * what it finds, wording and row included. A slot supplies pieces of channel and episode markup,
 * feed() puts them into a fixed frame, and findings() walks the result with a checker attached and
 * turns each finding into one line of text. Complete lists are compared, so a surplus, missing or
 * reordered finding fails too. The expected row numbers depend on the frame, so a line added to it
 * shifts them.
 */
#include "core/feedtools/FeedXmlWalk.h"
#include "core/feedtools/PodcastNamespaceCheck.h"
#include "core/podcast/PodcastCategories.h"

#include <QTest>

namespace {

// A feed whose channel holds `channel` and whose one episode, "Folge 1" (itunes:duration 60
// seconds), holds `item`; the title comes last so that findings made before it still name it.
QByteArray feed(const QByteArray &channel, const QByteArray &item)
{
    // The frame takes rows 1 to 4, so the channel piece starts on row 5. With an empty channel
    // piece row 5 stays blank, the item opens on row 6, its duration is on row 7 and the item
    // piece starts on row 8.
    return "<?xml version=\"1.0\"?>\n"
           "<rss version=\"2.0\" xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\" "
           "xmlns:podcast=\"https://podcastindex.org/namespace/1.0\">\n<channel>\n<title>Show</title>\n"
           + channel + "\n<item>\n<itunes:duration>1:00</itunes:duration>\n" + item
           + "\n<title>Folge 1</title>\n</item>\n</channel>\n</rss>\n";
}

// Gives one text per finding, in the checker's order, as "row: message" with "warning " in front
// where the finding is only a warning.
QStringList findings(const QByteArray &text)
{
    PodcastCategories roles;
    // A small list of its own keeps the expectations independent of the shipped one. It has the
    // category file format: groups without indent, their roles indented below.
    roles.parse("Cast\n  Host\n  Guest\nWriting\n  Author\n");
    const std::unique_ptr<ConformanceCheck> check = PodcastNamespaceCheck::checker(roles);
    // The walk gets a bare pointer, while the unique_ptr keeps ownership and outlives the call, so
    // the findings can be read from the checker afterwards.
    FeedXmlWalk::read(text, {check.get()});
    QStringList messages;
    // The message is filled in last, because a % followed by a digit in it would be taken for a
    // place marker by any later arg().
    for (const ConformanceFinding &finding : check->findings())
        messages << QStringLiteral("%1%2: %3")
                        .arg(finding.warning ? QStringLiteral("warning ") : QString())
                        .arg(finding.line)
                        .arg(finding.message);
    return messages;
}

} // namespace

class TestPodcastNamespace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wellMadeElementsPass()
    {
        // The lower case "host" and "cast" pass against "Host" and "Cast" of the list, so the
        // checker ignores case here. Ben has neither attribute, which shows that role and group
        // are optional.
        const QByteArray channel =
            "<podcast:locked owner=\"a@example.com\">yes</podcast:locked>"
            "<podcast:guid>917393e3-1b1e-5cef-ace4-edaa54e1f810</podcast:guid>"
            "<podcast:funding url=\"https://example.com/give\">Support us</podcast:funding>"
            "<podcast:person role=\"host\" group=\"cast\" img=\"https://example.com/a.jpg\">Anna</podcast:person>"
            "<podcast:person>Ben</podcast:person>"
            "<podcast:location geo=\"geo:52.5,13.4\" osm=\"R62422\">Berlin</podcast:location>"
            "<podcast:license url=\"https://creativecommons.org/licenses/by/4.0/\">cc-by-4.0</podcast:license>"
            "<podcast:trailer pubdate=\"Thu, 01 Apr 2021 08:00:00 GMT\" url=\"https://example.com/t.mp3\" "
            "length=\"12345\" type=\"audio/mpeg\">Trailer</podcast:trailer>"
            "<podcast:medium>podcast</podcast:medium>";
        // Holds several values at the edge of what is allowed: the soundbite runs from 30 for 30.0
        // seconds and ends exactly with the 60 second episode, the episode number may have a
        // fraction, and two transcripts may stand side by side.
        const QByteArray item =
            "<podcast:chapters url=\"https://example.com/1.chapters.json\" type=\"application/json+chapters\"/>"
            "<podcast:transcript url=\"https://example.com/1.vtt\" type=\"text/vtt\" language=\"de\" rel=\"captions\"/>"
            "<podcast:transcript url=\"https://example.com/1.srt\" type=\"application/x-subrip\"/>"
            "<podcast:soundbite startTime=\"30\" duration=\"30.0\">Best bit</podcast:soundbite>"
            "<podcast:season name=\"Anfang\">1</podcast:season><podcast:episode display=\"Eins\">1.5</podcast:episode>"
            "<podcast:person role=\"Guest\">Gast</podcast:person>";
        // An empty list also rules out warnings, since findings() returns those too.
        QCOMPARE(findings(feed(channel, item)), QStringList());
    }

    void brokenElementsGiveTheirRows_data()
    {
        QTest::addColumn<QByteArray>("channel");
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QStringList>("expected");
        // The second element of each pair is the one reported: locked on rows 5 and 6 gives row 6,
        // guid on rows 7 and 8 gives row 8. Being a repeat does not spare the second guid the
        // check of its value, so row 8 appears twice.
        QTest::newRow("two locked, two guids")
            << QByteArray("<podcast:locked>yes</podcast:locked>\n<podcast:locked>no</podcast:locked>\n"
                          "<podcast:guid>917393e3-1b1e-5cef-ace4-edaa54e1f810</podcast:guid>\n<podcast:guid>nope</"
                          "podcast:guid>")
            << QByteArray()
            << QStringList{"6: The show: podcast:locked appears more than once; the channel has at most one",
                           "8: The show: podcast:guid appears more than once; the channel has at most one",
                           "8: The show: podcast:guid \"nope\" is not a UUID"};
        QTest::newRow("locked neither yes nor no")
            << QByteArray("<podcast:locked>true</podcast:locked>") << QByteArray()
            << QStringList{"5: The show: podcast:locked is \"true\", not yes or no"};
        // A missing attribute and an unusable one get different messages.
        QTest::newRow("funding without url, relative url")
            << QByteArray(
                   "<podcast:funding>Give</podcast:funding>\n<podcast:funding url=\"/give\">Give</podcast:funding>")
            << QByteArray()
            << QStringList{"5: The show: podcast:funding has no url attribute",
                           "6: The show: podcast:funding url \"/give\" is not an absolute http or https address"};
        // "Cast" is on the list, so the first person is faulted for the role alone. The second
        // gives three findings on one row, in the order name, group, href.
        QTest::newRow("person: role and group off the list, empty name")
            << QByteArray("<podcast:person role=\"boss\" group=\"Cast\">A</podcast:person>\n"
                          "<podcast:person group=\"crew\" href=\"mailto:a@b\"></podcast:person>")
            << QByteArray()
            << QStringList{"5: The show: podcast:person role \"boss\" is not a role of the namespace's list",
                           "6: The show: podcast:person has no name",
                           "6: The show: podcast:person group \"crew\" is not a group of the namespace's list",
                           "6: The show: podcast:person href \"mailto:a@b\" is not an absolute http or https address"};
        // The trailer has neither length nor type, and the expected list shows that this alone is
        // no finding.
        QTest::newRow("medium, location, trailer")
            << QByteArray(
                   "<podcast:medium>radio</podcast:medium>\n"
                   "<podcast:location osm=\"X1\" geo=\"52,13\"></podcast:location>\n"
                   "<podcast:trailer url=\"https://example.com/t.mp3\" pubdate=\"yesterday\">T</podcast:trailer>")
            << QByteArray()
            << QStringList{
                   "5: The show: podcast:medium \"radio\" is not one of the medium values (podcast, music, video, "
                   "film, audiobook, newsletter, blog, ...)",
                   "6: The show: podcast:location has no name",
                   "6: The show: podcast:location geo \"52,13\" is not a geo: address",
                   "6: The show: podcast:location osm \"X1\" is not N, W or R and a number",
                   "7: The show: podcast:trailer pubdate \"yesterday\" is not a date"};
        // The channel piece is empty, so rows count from 8. The chapters element is faulted twice,
        // for its relative address and for the type it lacks.
        QTest::newRow("episode: chapters and transcripts")
            << QByteArray()
            << QByteArray(
                   "<podcast:chapters url=\"1.json\"/>\n"
                   "<podcast:transcript url=\"https://example.com/1.txt\" type=\"text/srt\" rel=\"subtitles\"/>\n"
                   "<podcast:transcript type=\"text/vtt\"/>")
            << QStringList{
                   "8: Episode \"Folge 1\": podcast:chapters url \"1.json\" is not an absolute http or https address",
                   "8: Episode \"Folge 1\": podcast:chapters has no type attribute",
                   "9: Episode \"Folge 1\": podcast:transcript type \"text/srt\" is not a transcript type (text/vtt, "
                   "application/x-subrip, application/json, text/html, text/plain)",
                   "9: Episode \"Folge 1\": podcast:transcript rel \"subtitles\" is not captions",
                   "10: Episode \"Folge 1\": podcast:transcript has no url attribute"};
        // The first soundbite would end at 50 + 20 = 70 s, past the 60 s given in the frame. The
        // second has no usable start, so only that is reported and no end is worked out. A
        // duration must be above 0, so "0" is refused although it is a number.
        QTest::newRow("episode: soundbites, season, episode")
            << QByteArray()
            << QByteArray("<podcast:soundbite startTime=\"50\" duration=\"20\"/>\n"
                          "<podcast:soundbite startTime=\"ten\" duration=\"5\"/>\n"
                          "<podcast:soundbite startTime=\"5\" duration=\"0\"/>\n"
                          "<podcast:season>two</podcast:season>\n<podcast:episode>x</podcast:episode>")
            << QStringList{
                   "8: Episode \"Folge 1\": podcast:soundbite ends after the end of the episode (60 s)",
                   "9: Episode \"Folge 1\": podcast:soundbite startTime \"ten\" is not a number of seconds",
                   "10: Episode \"Folge 1\": podcast:soundbite duration \"0\" is not a number of seconds above 0",
                   "11: Episode \"Folge 1\": podcast:season \"two\" is not a whole number",
                   "12: Episode \"Folge 1\": podcast:episode \"x\" is not a number"};
    }
    void brokenElementsGiveTheirRows()
    {
        QFETCH(QByteArray, channel);
        QFETCH(QByteArray, item);
        QFETCH(QStringList, expected);
        // Compares texts and order together; on a mismatch QCOMPARE names the first entry that
        // differs.
        QCOMPARE(findings(feed(channel, item)), expected);
    }

    // The other slots use the small list in findings(), so this is the one place where the shipped
    // roles are loaded.
    void shippedTaxonomyKnowsTheCommonRoles()
    {
        QString error;
        const PodcastCategories roles = PodcastNamespaceCheck::shippedPersonRoles(&error);
        // Checked first so that a failed load is reported with its own error and not as a missing
        // role.
        QVERIFY2(!roles.isEmpty(), qPrintable(error));
        // The group comes first and the role second, the same pairing as category and subcategory.
        QVERIFY(roles.contains(QStringLiteral("Cast"), QStringLiteral("Host")));
        QVERIFY(roles.contains(QStringLiteral("Writing"), QStringLiteral("Author")));
    }
};

// Runs with a QCoreApplication, so no display is needed, unlike tests that handle pictures through
// a GUI application.
QTEST_GUILESS_MAIN(TestPodcastNamespace)
#include "tst_podcastnamespace.moc"
