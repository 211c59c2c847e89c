/*
 * Gives small texts to two checkers, one that lists the faults of an RSS document with line and
 * column, and one that gives a verdict on a date. Findings are turned into strings first, so a
 * failed comparison shows position and wording, and their order counts too. Besides fixed texts
 * with their findings, one test inserts filler into texts and expects the findings just to move
 * down, which covers a reader that takes its input in pieces.
 */
#include "core/common/Rfc822Date.h"
#include "core/feedtools/RssConformance.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

// The enum is a column type in the date table, so Qt Test needs it as a metatype; the declaration
// has to stand at global scope, ahead of addColumn and QFETCH.
Q_DECLARE_METATYPE(Rfc822Date::Verdict)

namespace {

// A file that cannot be opened gives an empty array and no failure here. Even the clean row then
// fails, as an empty text has a finding of its own at 1:1.
QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(TALLOWMERE_TEST_DATA "/feedtools/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "line:column message" for each finding, in order.
QStringList described(const QList<ConformanceFinding> &findings)
{
    QStringList lines;
    // The message goes in last, so a percent sign followed by a digit in it is not taken for
    // another placeholder.
    for (const ConformanceFinding &finding : findings)
        lines << QStringLiteral("%1:%2 %3").arg(finding.line).arg(finding.column).arg(finding.message);
    return lines;
}

} // namespace

class TestRssConformance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fixtureFeeds_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("findings");

        QTest::newRow("clean, with an extension element") << fixture("clean.xml") << QStringList();
        // Findings come in the order of their positions. Several can share one place, as the three
        // missing attributes at 19:13 do, and a repeated guid is reported at its second use,
        // naming the line of the first.
        QTest::newRow("one of everything")
            << fixture("problems.xml")
            << QStringList{
                   QStringLiteral("2:21 The rss version is \"0.92\", not \"2.0\""),
                   QStringLiteral("3:10 The channel has no link"),
                   QStringLiteral("3:10 The channel has no description"),
                   QStringLiteral("5:11 language \"xx-yy\" is not a known language code"),
                   QStringLiteral("6:6 ttl \"-5\" is not a positive whole number"),
                   QStringLiteral("7:16 lastBuildDate \"2024-12-14T09:05:07Z\" is not an RFC 822 date"),
                   QStringLiteral("8:7 docs \"/rss-help\" is not an absolute address"),
                   QStringLiteral("11:7 link \"stories/first.html\" is not an absolute address"),
                   QStringLiteral("12:10 pubDate \"Mon, 14 Dec 2024 09:05:07 GMT\" has the wrong day of the week "
                                  "(the date is a Sat)"),
                   QStringLiteral("13:7 guid \"first\" is not a URL; mark it isPermaLink=\"false\" if it is not meant "
                                  "as one"),
                   QStringLiteral("14:66 enclosure has no length attribute"),
                   QStringLiteral("16:7 The item has neither a title nor a description"),
                   QStringLiteral("18:27 guid \"first\" was already used at line 13"),
                   QStringLiteral("19:13 enclosure has no url attribute"),
                   QStringLiteral("19:13 enclosure has no length attribute"),
                   QStringLiteral("19:13 enclosure has no type attribute"),
               };
        // The parser stops at the first error; the channel and items it left open are not judged.
        QTest::newRow("not well-formed") << fixture("broken.xml")
                                         << QStringList{QStringLiteral(
                                                "8:27 The XML is not well-formed: Opening and ending tag mismatch.")};
        // One bad byte gives two findings: the parser's error, placed on the first line, and the
        // position of the byte itself at 4:11.
        QTest::newRow("Latin-1 bytes declared UTF-8")
            << fixture("wrong-encoding.xml")
            << QStringList{QStringLiteral("1:39 The XML is not well-formed: Encountered incorrectly encoded content."),
                           QStringLiteral("4:11 The encoding is declared as UTF-8, but byte 0xE9 is not UTF-8")};
        QTest::newRow("UTF-8 bytes declared Latin-1")
            << fixture("utf8-declared-latin1.xml")
            << QStringList{QStringLiteral("4:11 The encoding is declared as iso-8859-1, but the text is UTF-8")};
        QTest::newRow("RSS 1.0") << fixture("rdf.xml")
                                 << QStringList{QStringLiteral("2:99 The document element is <rdf:RDF>, not <rss>")};
        QTest::newRow("empty") << QByteArray()
                               << QStringList{
                                      QStringLiteral("1:1 The XML is not well-formed: Premature end of document.")};
        // The byte 0xFF is the 37th on its line: 19 for the rss tag, 9 for channel, 7 for title,
        // then the letter a. Columns count from 1.
        QTest::newRow("undeclared encoding must be UTF-8")
            << QByteArray("<rss version=\"2.0\"><channel><title>a\xff</title><link>http://a.example/</link>"
                          "<description/></channel></rss>")
            << QStringList{QStringLiteral("1:3 The XML is not well-formed: Encountered incorrectly encoded content."),
                           QStringLiteral("1:37 No encoding is declared, so the text must be UTF-8, but byte 0xFF is "
                                          "not UTF-8")};
        QTest::newRow("rss in a namespace")
            << QByteArray("<rss xmlns=\"http://backend.userland.com/rss2\" version=\"2.0\"><channel/></rss>")
            << QStringList{QStringLiteral("1:61 The rss element is in the namespace http://backend.userland.com/rss2; "
                                          "RSS 2.0 elements have none")};
        // An element's finding stands just behind its start tag: the tag is 20 characters long, so
        // the column is 21.
        QTest::newRow("no channel") << QByteArray("<rss version=\"2.0\"/>")
                                    << QStringList{QStringLiteral("1:21 The rss element has no channel")};
        QTest::newRow("image and source links")
            << QByteArray("<rss version=\"2.0\"><channel><title/><link>http://a.example/</link><description/>\n"
                          "<image><url>logo.png</url><link>http://a.example/</link></image>\n"
                          "<item><title/><source url=\"feed.xml\">x</source></item></channel></rss>")
            << QStringList{QStringLiteral("2:13 image url \"logo.png\" is not an absolute address"),
                           QStringLiteral("3:38 source url \"feed.xml\" is not an absolute address")};
    }

    void fixtureFeeds()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, findings);
        QCOMPARE(described(RssConformance::check(text)), findings);
    }

    // Where things lie against the ends of the pieces the reader is given does not change the
    // findings: each fixture, with filler lines in its channel pushing every part of it across
    // the end of the first piece in turn, gives its own findings, lines moved on.
    void findingsDoNotDependOnPieces_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("one of everything") << fixture("problems.xml");
        QTest::newRow("UTF-8 bytes declared Latin-1") << fixture("utf8-declared-latin1.xml");
        QTest::newRow("not well-formed") << fixture("broken.xml");
        QTest::newRow("Latin-1 bytes declared UTF-8") << fixture("wrong-encoding.xml");
        // After the root element, read in one piece or not, more content is an error.
        QTest::newRow("content after the root element")
            << QByteArray("<rss version=\"2.0\"><channel><title/><link>http://a.example/</link><description/>\n"
                          "</channel></rss>\n")
                   + QByteArray(RssConformance::kPieceSize, ' ') + "\n<rss/>\n";
    }

    // Checks the text as it is, then again with growing amounts of filler below the channel line,
    // and expects the first list back with its line numbers adjusted.
    void findingsDoNotDependOnPieces()
    {
        QFETCH(QByteArray, text);
        const QList<ConformanceFinding> expected = RssConformance::check(text);
        QVERIFY(!expected.isEmpty());
        // The filler goes directly inside the channel, where a category element may stand, and at
        // the start of a line, so that columns stay as they are.
        const qsizetype channelLineEnd = text.indexOf('\n', text.indexOf("<channel>")) + 1;
        QVERIFY(channelLineEnd > 0);
        // Counting line breaks up to and including the channel line's own gives its number from 1:
        // with two lines ahead of it, 3.
        const int channelLine = int(text.left(channelLineEnd).count('\n'));
        const QByteArray fillerLine = "<category>filler</category>\n";
        // At least two filler lines, 56 bytes, so that a whole one remains ahead of the padded
        // one. For a text shorter than a piece, this start can put the end of the shifted text
        // right at the end of the first piece.
        const qsizetype first = std::max(2 * fillerLine.size(), RssConformance::kPieceSize - text.size());
        // A step of 97 is no multiple of the 28-byte filler line, so the padded last line changes
        // its length from step to step. At most 17 sizes are tried.
        for (qsizetype filler = first; filler <= std::min(RssConformance::kPieceSize, first + 1600); filler += 97) {
            // Whole filler lines, the last one padded to the exact length.
            const qsizetype lines = filler / fillerLine.size();
            QByteArray padding = fillerLine.repeated(lines - 1);
            // The fixed part of this line takes 22 bytes: 10 and 11 for the tags, 1 for the line
            // break. For a filler of 100, lines is 3, two whole lines take 56, and 22 letters make
            // the last one 44 long.
            padding += "<category>" + QByteArray(filler - padding.size() - 22, 'x') + "</category>\n";
            QCOMPARE(padding.size(), filler);
            QByteArray shifted = text;
            shifted.insert(channelLineEnd, padding);
            QList<ConformanceFinding> moved = expected;
            static const QRegularExpression earlierLine(QStringLiteral("at line (\\d+)$"));
            for (ConformanceFinding &finding : moved) {
                if (finding.line > channelLine)
                    finding.line += int(lines);
                // "guid ... was already used at line N" names a line too.
                const QRegularExpressionMatch named = earlierLine.match(finding.message);
                if (named.hasMatch() && named.captured(1).toInt() > channelLine)
                    finding.message.replace(named.capturedStart(1), named.capturedLength(1),
                                            QString::number(named.captured(1).toInt() + lines));
            }
            QCOMPARE(described(RssConformance::check(shifted)), described(moved));
        }
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Rfc822Date::Verdict>("verdict");
        using V = Rfc822Date::Verdict;
        QTest::newRow("as the program writes it") << "Sat, 14 Dec 2024 09:05:07 GMT" << V::Valid;
        QTest::newRow("numeric zone, no seconds") << "Sat, 14 Dec 2024 09:05 +0100" << V::Valid;
        QTest::newRow("no day of week, one-digit day") << "4 Dec 2024 09:05:07 EST" << V::Valid;
        // The year 02 is read as 2002, when 7 September was a Saturday; in 1902 it was a Sunday,
        // and the verdict would be WrongWeekday.
        QTest::newRow("two-digit year") << "Sat, 07 Sep 02 09:42:31 GMT" << V::Valid;
        QTest::newRow("military zone") << "Sat, 14 Dec 2024 09:05:07 Z" << V::Valid;
        QTest::newRow("wrong day of week") << "Mon, 14 Dec 2024 09:05:07 GMT" << V::WrongWeekday;
        QTest::newRow("ISO 8601") << "2024-12-14T09:05:07Z" << V::Malformed;
        QTest::newRow("long month name") << "Sat, 14 December 2024 09:05:07 GMT" << V::Malformed;
        QTest::newRow("no zone") << "Sat, 14 Dec 2024 09:05:07" << V::Malformed;
        QTest::newRow("unknown zone") << "Sat, 14 Dec 2024 09:05:07 CET" << V::Malformed;
        // The fields have the right shape, but the day does not exist; that counts as Malformed
        // too, without a verdict of its own.
        QTest::newRow("31 February") << "31 Feb 2024 09:05:07 GMT" << V::Malformed;
        QTest::newRow("hour 24") << "14 Dec 2024 24:00:00 GMT" << V::Malformed;
        // An unknown name is a fault of form; WrongWeekday is for a real day name that does not
        // fit the date.
        QTest::newRow("unknown day name") << "Sam, 14 Dec 2024 09:05:07 GMT" << V::Malformed;
        QTest::newRow("empty") << "" << V::Malformed;
        // The form's edges: white space, letter case, lengths of the numbers.
        QTest::newRow("tabs, line ends and spaces around the comma") << "\tSat ,14\tDec 2024\n09:05:07 gmt \r\n"
                                                                     << V::Valid;
        QTest::newRow("lower-case names") << "sat, 14 dec 2024 09:05:07 pst" << V::Valid;
        QTest::newRow("three-digit day") << "014 Dec 2024 09:05:07 GMT" << V::Malformed;
        QTest::newRow("three-digit year") << "14 Dec 024 09:05:07 GMT" << V::Malformed;
        QTest::newRow("one-digit hour") << "14 Dec 2024 9:05:07 GMT" << V::Malformed;
        QTest::newRow("one-digit second") << "14 Dec 2024 09:05:7 GMT" << V::Malformed;
        QTest::newRow("leap second") << "31 Dec 2016 23:59:60 GMT" << V::Valid;
        QTest::newRow("two words after the time") << "14 Dec 2024 09:05:07 GMT Z" << V::Malformed;
        QTest::newRow("no space before the zone") << "14 Dec 2024 09:05:07GMT" << V::Malformed;
        QTest::newRow("day name without comma") << "Sat 14 Dec 2024 09:05:07 GMT" << V::Malformed;
        // Z is accepted above, but J is the one letter that the military zones of RFC 822 leave
        // unused.
        QTest::newRow("military J") << "14 Dec 2024 09:05:07 J" << V::Malformed;
        QTest::newRow("offset hour 24") << "14 Dec 2024 09:05:07 +2400" << V::Malformed;
        QTest::newRow("offset minute 60") << "14 Dec 2024 09:05:07 -0560" << V::Malformed;
        QTest::newRow("non-breaking space") << "14\u00A0Dec 2024 09:05:07 GMT" << V::Malformed;
    }

    void dates()
    {
        QFETCH(QString, text);
        QFETCH(Rfc822Date::Verdict, verdict);
        QCOMPARE(Rfc822Date::check(text), verdict);
    }
};

QTEST_GUILESS_MAIN(TestRssConformance)
#include "tst_rssconformance.moc"
