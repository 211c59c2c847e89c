/*
 * Tests how transcript files are checked and how the command line attaches them to an episode. The
 * table-driven tests feed whole files as bytes to Transcripts::check(), with an episode length of
 * 3 seconds, and expect either a pass or a message that says where the fault is. The last test
 * runs the commands on a real document in a temporary folder: it adds two transcripts, saves the
 * feed, has two bad additions refused, then removes one transcript. Its steps build on each other,
 * so their order matters.
 */
#include "InProcessCli.h"
#include "TestAudio.h"
#include "TestFiles.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelTree.h"
#include "core/podcast/EpisodeCompanions.h"
#include "core/podcast/ItemEdits.h"
#include "core/podcast/Transcripts.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using Format = Transcripts::Format;
// Lets the test tables carry a Format as a column, since addColumn() and QFETCH go through Qt's
// meta-types. The macro has to stand outside any namespace, hence its place above the unnamed one.
Q_DECLARE_METATYPE(Transcripts::Format)

namespace {

// Packs the optional parts of WebVTT into one file: text after the signature, a header line, a
// note, a cue identifier, cue settings, a voice tag, and times with and without hours. The "-->"
// inside the note must not be taken for a cue timing. The last cue ends at 2.9 s, within the 3 s
// used by the tests.
const QByteArray kGoodVtt = "WEBVTT - episode one\n"
                            "Kind: captions\n"
                            "\n"
                            "NOTE made by hand\n"
                            "spanning two lines --> with an arrow\n"
                            "\n"
                            "intro\n"
                            "00:00.000 --> 00:01.000 align:start\n"
                            "<v Anna>Hallo und willkommen\n"
                            "\n"
                            "00:00:01.500 --> 00:00:02.900\n"
                            "Grüße\n";

// The byte order mark is a literal of its own because a hex escape runs on through every hex digit
// that follows: joined to the next literal, the "1" would become part of "\xBF". The file also
// ends without a blank line after the last cue, which must not matter.
const QByteArray kGoodSrt = "\xEF\xBB\xBF"
                            "1\r\n00:00:00,000 --> 00:00:01,000\r\nHello\r\n\r\n"
                            "2\r\n00:00:01,200 --> 00:00:02,500\r\nTwo lines\r\nof text\r\n";

} // namespace

class TestTranscripts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void goodFilesPass_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Format>("format");
        QTest::newRow("WebVTT with header, note, identifier and settings") << kGoodVtt << Format::WebVtt;
        QTest::newRow("SubRip with BOM and CR LF") << kGoodSrt << Format::SubRip;
        QTest::newRow("JSON") << QByteArray("{\"version\": \"1.0.0\", \"segments\": [{\"speaker\": \"A\", "
                                            "\"startTime\": 0.5, \"endTime\": 1.5, \"body\": \"Hi\"}]}")
                              << Format::Json;
        QTest::newRow("HTML") << QByteArray("<cite>Anna:</cite><time>0:00</time><p>Hallo</p>") << Format::Html;
    }
    void goodFilesPass()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Format, format);
        QString error;
        QVERIFY2(Transcripts::check(bytes, format, 3.0, &error), qPrintable(error));
        // The name has no suffix, so the format has to be recognised from the bytes alone, for the
        // SubRip file even behind its byte order mark.
        QCOMPARE(Transcripts::formatOf(QStringLiteral("transcript"), bytes), std::optional<Format>(format));
    }

    void brokenFilesNameTheLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Format>("format");
        QTest::addColumn<QString>("message");
        QTest::newRow("srt: text where the number goes") << QByteArray("1\n00:00:00,000 --> 00:00:01,000\nA\n\nB\n")
                                                         << Format::SubRip << "Line 5: a cue number was expected";
        QTest::newRow("srt: timing without milliseconds")
            << QByteArray("1\n00:00:00 --> 00:00:01\nA\n") << Format::SubRip << "Line 2: \"00:00:00 --> 00:00:01\"";
        // The end is after the start here, so only the range check on the minutes can refuse it.
        QTest::newRow("srt: minutes past 59")
            << QByteArray("1\n00:61:00,000 --> 00:62:00,000\nA\n") << Format::SubRip << "Line 2:";
        QTest::newRow("srt: ends before it starts")
            << QByteArray("1\n00:00:02,000 --> 00:00:01,000\nA\n") << Format::SubRip
            << "Line 2: the cue ends (00:00:01) before it starts (00:00:02)";
        QTest::newRow("srt: out of order")
            << QByteArray("1\n00:00:02,000 --> 00:00:02,500\nA\n\n"
                          "2\n00:00:01,000 --> 00:00:01,500\nB\n")
            << Format::SubRip << "Line 6: the cue starts (00:00:01) before the cue above";
        // 9 s is far beyond the 3 s episode. A small overrun is tolerated, see
        // lastCueMayEndJustAfterTheEpisode().
        QTest::newRow("srt: past the episode")
            << QByteArray("1\n00:00:01,000 --> 00:00:09,000\nA\n") << Format::SubRip
            << "Line 2: the cue ends at 00:00:09, after the end of the episode (00:00:03)";
        // The byte 0xFC never occurs in UTF-8. The literal is split before the "e" because "e" is
        // a hex digit too and would extend the escape "\xdf".
        QTest::newRow("srt: not UTF-8") << QByteArray("1\n00:00:00,000 --> 00:00:01,000\nGr\xfc\xdf"
                                                      "e\n")
                                        << Format::SubRip << "Line 3: the text is not UTF-8";
        QTest::newRow("srt: lone CR line ends count")
            << QByteArray("1\r00:00:00,000 --> 00:00:01,000\rA\r\rB\r") << Format::SubRip << "Line 5:";
        // With nothing but blank lines there is no line to blame, so the message names none.
        QTest::newRow("srt: empty") << QByteArray("\n\n") << Format::SubRip << "no cues";
        QTest::newRow("vtt: no signature") << QByteArray("00:00.000 --> 00:01.000\nA\n") << Format::WebVtt
                                           << "Line 1: a WebVTT file starts with \"WEBVTT\"";
        // Looking only at the first six characters would let this pass; the signature must stand
        // as a word of its own.
        QTest::newRow("vtt: signature glued to text") << QByteArray("WEBVTTX\n") << Format::WebVtt << "Line 1:";
        QTest::newRow("vtt: identifier without timing")
            << QByteArray("WEBVTT\n\nintro\nHello\n") << Format::WebVtt << "Line 4: \"Hello\" is not a cue timing";
        QTest::newRow("vtt: out of order")
            << QByteArray("WEBVTT\n\n00:02.000 --> 00:02.500\nA\n\n00:01.000 --> 00:01.500\nB\n") << Format::WebVtt
            << "Line 6: the cue starts";
        // The stray comma is on the third line; a syntax error in JSON is reported by line like
        // the text formats.
        QTest::newRow("json: syntax") << QByteArray("{\n\"version\": \"1.0.0\",\n\"segments\": [,]\n}") << Format::Json
                                      << "Line 3:";
        QTest::newRow("json: no segments")
            << QByteArray("{\"version\": \"1.0.0\"}") << Format::Json << "no \"segments\" list";
        // Faults in the content of valid JSON are located by segment, counted from 1, instead of
        // by line.
        QTest::newRow("json: segment without body")
            << QByteArray("{\"version\": \"1.0.0\", \"segments\": [{\"startTime\": 0, \"endTime\": 1}]}")
            << Format::Json << "Segment 1 needs";
        // The first segment fits, so the check has to go on to the second, which ends at 6 s in a
        // 3 s episode.
        QTest::newRow("json: past the episode") << QByteArray(
            "{\"version\": \"1.0.0\", \"segments\": [{\"startTime\": 0, \"endTime\": 1, \"body\": \"a\"}, "
            "{\"startTime\": 5, \"endTime\": 6, \"body\": \"b\"}]}")
                                                << Format::Json << "Segment 2: the cue ends at 00:00:06";
        QTest::newRow("html: no markup") << QByteArray("just words") << Format::Html << "no markup";
    }
    void brokenFilesNameTheLine()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Format, format);
        QFETCH(QString, message);
        QString error;
        QVERIFY(!Transcripts::check(bytes, format, 3.0, &error));
        // The table holds only a fragment of each message, so the wording around it can change
        // without breaking the test.
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    // The same cue, ending at 3.8 s, is held against three lengths. It overruns 3.0 s by 0.8 s and
    // passes, but overruns 2.5 s by 1.3 s and is refused, so the tolerance has to lie between
    // these. With no known length the end is not checked at all.
    void lastCueMayEndJustAfterTheEpisode()
    {
        QString error;
        const QByteArray cue = "WEBVTT\n\n00:00.000 --> 00:03.800\nA\n";
        QVERIFY2(Transcripts::check(cue, Format::WebVtt, 3.0, &error), qPrintable(error));
        QVERIFY(!Transcripts::check(cue, Format::WebVtt, 2.5, &error));
        QVERIFY(Transcripts::check(cue, Format::WebVtt, std::nullopt, &error));
    }

    void typesFollowTheFormat()
    {
        // A round trip: the media type written for a format must lead back to that same format.
        for (const Format format : {Format::SubRip, Format::WebVtt, Format::Json, Format::Html})
            QCOMPARE(Transcripts::formatOfType(Transcripts::mediaType(format)), std::optional<Format>(format));
        QCOMPARE(Transcripts::mediaType(Format::SubRip), QStringLiteral("application/x-subrip"));
        QCOMPARE(Transcripts::formatOfType(QStringLiteral("text/plain")), std::nullopt);
        // Neither the suffix nor the content fits a format, so the answer is none instead of a
        // guess.
        QCOMPARE(Transcripts::formatOf(QStringLiteral("notes.txt"), "plain words"), std::nullopt);
    }

    // transcript add / remove on an episode with a local media file.
    void commandLineKeepsTheFilesBesideTheMedia()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("media"))));
        const QString media = dir.filePath(QStringLiteral("media/ep1.mp3"));
        // The tone lasts 3 seconds, long enough for the cues of both good files. Without an MP3
        // the rest cannot run, so the test is skipped and not failed.
        if (!TestAudio::makeTone(media, 3))
            QSKIP("sox cannot write MP3 here");
        const QString doc = dir.filePath(QStringLiteral("show.rds"));
        // Gives back an error text, empty on success. The address passed here is the folder under
        // which the transcripts must later appear in the feed.
        const QString made = makeOneEpisode(doc, media, QStringLiteral("https://cdn.example.com/ep/"));
        QVERIFY2(made.isEmpty(), qPrintable(made));
        const QString vtt = dir.filePath(QStringLiteral("drafts/ep1.vtt"));
        // The blank in the name is deliberate: it stays in the file name beside the media but must
        // become %20 in the address.
        const QString srt = dir.filePath(QStringLiteral("drafts/ep1 de.srt"));
        QVERIFY(TestFiles::write(vtt, kGoodVtt));
        QVERIFY(TestFiles::write(srt, kGoodSrt));
        // Document and episode number, shared by all transcript commands below.
        const QStringList item = {doc, QStringLiteral("--number"), QStringLiteral("1")};

        // --captions must end up as rel="captions". The second file is added without it, and its
        // expected element closes right after the language, so a stray rel would fail.
        CliRun added =
            run(QStringList{QStringLiteral("transcript"), QStringLiteral("add")} + item
                + QStringList{vtt, QStringLiteral("--language"), QStringLiteral("en"), QStringLiteral("--captions")});
        QVERIFY2(added.status == 0, qPrintable(added.err));
        added = run(QStringList{QStringLiteral("transcript"), QStringLiteral("add")} + item
                    + QStringList{srt, QStringLiteral("--language"), QStringLiteral("de")});
        QVERIFY2(added.status == 0, qPrintable(added.err));
        // The copies must match byte for byte, including the byte order mark and CR LF of the
        // SubRip file.
        QCOMPARE(TestFiles::read(dir.filePath(QStringLiteral("media/ep1.vtt"))), kGoodVtt);
        QCOMPARE(TestFiles::read(dir.filePath(QStringLiteral("media/ep1 de.srt"))), kGoodSrt);

        // The name is given without a suffix; save writes feed.xml.
        QVERIFY(run({QStringLiteral("save"), doc, dir.filePath(QStringLiteral("feed"))}).status == 0);
        const QByteArray feed = TestFiles::read(dir.filePath(QStringLiteral("feed.xml")));
        QVERIFY2(feed.contains("<podcast:transcript url=\"https://cdn.example.com/ep/ep1.vtt\" type=\"text/vtt\" "
                               "language=\"en\" rel=\"captions\""),
                 feed.constData());
        QVERIFY2(feed.contains("<podcast:transcript url=\"https://cdn.example.com/ep/ep1%20de.srt\" "
                               "type=\"application/x-subrip\" language=\"de\"/>"),
                 feed.constData());

        // The upload finds both beside the media, under their addresses.
        {
            ChannelTree tree;
            QString error;
            QVERIFY2(ChannelDocumentFile().LoadTreeFromFile(tree, doc, &error), qPrintable(error));
            // Picks the episode by its number, as --number 1 does on the command line. The tree is
            // loaded afresh from the document, so this sees what the add commands stored there.
            ChannelNode *episode = ItemEdits::find(tree, {std::nullopt, 1}, &error);
            QVERIFY(episode);
            // The files come in the order they were added: first the WebVTT file, then the SubRip
            // one.
            const QList<EpisodeCompanions::File> files = EpisodeCompanions::filesOf(tree, *episode);
            QCOMPARE(files.size(), 2);
            QCOMPARE(files.at(0).localPath, dir.filePath(QStringLiteral("media/ep1.vtt")));
            QCOMPARE(files.at(1).address, QStringLiteral("https://cdn.example.com/ep/ep1%20de.srt"));
        }

        // A broken one is refused with its line, and nothing changes.
        const QByteArray before = TestFiles::read(doc);
        const QString broken = dir.filePath(QStringLiteral("drafts/broken.srt"));
        QVERIFY(
            TestFiles::write(broken, "1\n00:00:00,000 --> 00:00:01,000\nA\n\n2\n00:00:01,000 -> 00:00:02,000\nB\n"));
        CliRun refused =
            run(QStringList{QStringLiteral("transcript"), QStringLiteral("add")} + item + QStringList{broken});
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.err.contains(QLatin1String("broken.srt: Line 6:")), qPrintable(refused.err));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("media/broken.srt"))));
        // Another file of the same name beside the media is never overwritten.
        QVERIFY(TestFiles::write(dir.filePath(QStringLiteral("other/ep1.vtt")), kGoodVtt + "\n"));
        // The file differs from the stored copy by one extra line end and is still valid WebVTT,
        // so the refusal must come from the taken name and not from the check.
        refused = run(QStringList{QStringLiteral("transcript"), QStringLiteral("add")} + item
                      + QStringList{dir.filePath(QStringLiteral("other/ep1.vtt"))});
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.err.contains(QLatin1String("already")), qPrintable(refused.err));
        QCOMPARE(TestFiles::read(dir.filePath(QStringLiteral("media/ep1.vtt"))), kGoodVtt);
        QCOMPARE(TestFiles::read(doc), before);

        // Removed by its file name; the other stays.
        const CliRun removed = run(QStringList{QStringLiteral("transcript"), QStringLiteral("remove")} + item
                                   + QStringList{QStringLiteral("ep1.vtt")});
        QVERIFY2(removed.status == 0, qPrintable(removed.err));
        // Saved under a second name, so the checks below cannot read the earlier feed.xml by
        // mistake.
        const CliRun saved = run({QStringLiteral("save"), doc, dir.filePath(QStringLiteral("feed-2"))});
        QVERIFY2(saved.status == 0, qPrintable(saved.err));
        const QByteArray after = TestFiles::read(dir.filePath(QStringLiteral("feed-2.xml")));
        QVERIFY(!after.contains("ep1.vtt"));
        QVERIFY(after.contains("ep1%20de.srt"));
        // Removing it again must fail: a name that matches no transcript is an error, not a silent
        // success.
        QCOMPARE(run(QStringList{QStringLiteral("transcript"), QStringLiteral("remove")} + item
                     + QStringList{QStringLiteral("ep1.vtt")})
                     .status,
                 1);
    }
};

QTEST_GUILESS_MAIN(TestTranscripts)
#include "tst_transcripts.moc"
