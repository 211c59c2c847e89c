/*
 * Runs the command line program through the publishing of an episode with chapters and a
 * transcript, once to success and then with one broken companion file per table row. Each test
 * builds a show in its own work folder, attaches the companions with cli() and publishes to an FTP
 * server started for that test. In the successful run a web server serves the FTP server's folder,
 * so fetch() and attributesOf() can follow the addresses in the published feed. The failing runs
 * must end with status 1 and leave no feed on the server. The program's folder, made once in
 * initTestCase(), is shared by all runs.
 */
#include "FolderWebServer.h"
#include "FtpTestServer.h"
#include "PodcastShow.h"
#include "TestAudio.h"
#include "TestFiles.h"
#include "TestWait.h"
#include "core/net/HttpClient.h"
#include "core/podcast/Chapters.h"
#include "core/podcast/Transcripts.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

using PodcastShow::Run;

// A failed request comes back as text starting with "failed: " instead of a body. The callers pass
// it on to their parsers and comparisons, which then fail; where the bytes are printed, the reason
// shows.
QByteArray fetch(const QString &address)
{
    HttpClient client;
    const HttpClient::Result result = TestWait::fetch(client, address);
    return result.outcome == HttpClient::Outcome::Success ? result.body
                                                          : QByteArray("failed: " + result.message.toUtf8());
}

// The given attribute of every element of that qualified name in the feed.
QStringList attributesOf(const QByteArray &feed, const QString &element, const QString &attribute)
{
    // Elements are matched by the name as written, prefix included, not by namespace. An element
    // without the attribute adds an empty string, so the list keeps one entry per element in
    // document order. A parse error also makes atEnd() true, so a body that is no XML gives an
    // empty list, not an endless loop.
    QStringList values;
    QXmlStreamReader xml(feed);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.qualifiedName() == element)
            values << xml.attributes().value(attribute).toString();
    }
    return values;
}

} // namespace

// An episode's chapters and transcript published with it: made through the command line, sent
// to a real FTP server whose folder a real web server serves, and read back as an app reads them.
class TestPodcastCompanions : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_app;

    Run cli(const QStringList &args) { return PodcastShow::runCli(m_app, args); }

private Q_SLOTS:
    void initTestCase()
    {
        // Qt Test calls this once before the tests. Every cli() call needs m_app, so a failure
        // here stops the whole run.
        m_app = m_dir.filePath(QStringLiteral("app"));
        QVERIFY(PodcastShow::makeAppFolder(m_app));
    }

    void journey()
    {
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        // The web server hands out the folder that the FTP server writes to, so an upload can be
        // fetched at once.
        FolderWebServer web(server.home());
        QVERIFY(web.port() > 0);
        QTemporaryDir work;
        // The space in the name is deliberate test matter: it must turn into %20 in the feed's
        // addresses while the file keeps it.
        const QString mp3 = work.filePath(QStringLiteral("Folge 1.mp3"));
        QVERIFY(TestAudio::makeTone(mp3, 4));
        const QString doc = work.filePath(QStringLiteral("harbour.rds"));
        // The helper gets cli() as a callback that passes on only the exit status. The two
        // addresses are the episodes folder and the root of the web server.
        QVERIFY(PodcastShow::make([this](const QStringList &args) { return cli(args).status; }, doc, {mp3},
                                  web.url(QStringLiteral("/episodes/")), web.url(QString())));

        // The labels and the transcript lie in a drafts folder, apart from the MP3. The published
        // files must therefore get their names from the media file, not from the place or name of
        // the source: labels.txt ends up as "Folge 1.chapters.json".
        const QString labels = work.filePath(QStringLiteral("drafts/labels.txt"));
        // Each line holds start, end and title with tabs between them, the times in seconds.
        QVERIFY(TestFiles::write(labels, "0.000000\t0.000000\tHallo\n2.500000\t3.000000\tGulls\n"));
        const QString vtt = work.filePath(QStringLiteral("drafts/Folge 1.vtt"));
        QVERIFY(TestFiles::write(vtt, "WEBVTT\n\n00:00.000 --> 00:02.000\nHallo\n\n00:02.500 --> 00:04.000\nMöwen\n"));
        // These arguments pick the episode and are put between each command and its own arguments.
        const QStringList item = {doc, QStringLiteral("--number"), QStringLiteral("1")};
        // The host is added before the guest, and the check of the roles below relies on that
        // order.
        const QList<QStringList> steps = {
            QStringList{QStringLiteral("chapters"), QStringLiteral("set")} + item + QStringList{labels},
            QStringList{QStringLiteral("transcript"), QStringLiteral("add")} + item
                + QStringList{vtt, QStringLiteral("--language"), QStringLiteral("de"), QStringLiteral("--captions")},
            QStringList{QStringLiteral("item"), QStringLiteral("add-element")} + item
                + QStringList{QStringLiteral("podcast:person"), QStringLiteral("Ann Example"), QStringLiteral("--attr"),
                              QStringLiteral("role=host")},
            QStringList{QStringLiteral("item"), QStringLiteral("add-element")} + item
                + QStringList{QStringLiteral("podcast:person"), QStringLiteral("Ben Guest"), QStringLiteral("--attr"),
                              QStringLiteral("role=guest"), QStringLiteral("--attr"),
                              QStringLiteral("href=https://ben.example/")},
            {QStringLiteral("channel"), QStringLiteral("add"), doc, QStringLiteral("podcast:funding"),
             QStringLiteral("Support the show"), QStringLiteral("--attr"), QStringLiteral("url=https://give.example/")},
        };
        for (const QStringList &step : steps) {
            const Run run = cli(step);
            QVERIFY2(run.status == 0, qPrintable(step.join(QLatin1Char(' ')) + QLatin1String(": ") + run.err));
        }

        const Run published = cli({QStringLiteral("podcast"), QStringLiteral("publish"), doc,
                                   QStringLiteral("--server"), server.address(), QStringLiteral("--user"),
                                   QLatin1String(FtpTestServer::kUser), QStringLiteral("--password-stdin")});
        QVERIFY2(published.status == 0, qPrintable(published.out + published.err));

        // What an app sees: the feed's addresses give files that read in their formats.
        const QByteArray feed = fetch(web.url(QStringLiteral("/feed.xml")));
        const QStringList chapters = attributesOf(feed, QStringLiteral("podcast:chapters"), QStringLiteral("url"));
        QCOMPARE(chapters, QStringList{web.url(QStringLiteral("/episodes/Folge%201.chapters.json"))});
        QString error;
        // readJson() gives no value when the bytes are not valid chapters, and so also for the
        // "failed: " text of a request that went wrong.
        const std::optional<QList<Chapter>> read = Chapters::readJson(fetch(chapters.first()), &error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(read->size(), 2);
        QCOMPARE(read->at(1).title, QStringLiteral("Gulls"));
        // The label's 2.500000 seconds must survive the way through document, JSON file and web
        // server.
        QCOMPARE(read->at(1).start, 2.5);

        const QStringList transcripts = attributesOf(feed, QStringLiteral("podcast:transcript"), QStringLiteral("url"));
        QCOMPARE(transcripts, QStringList{web.url(QStringLiteral("/episodes/Folge%201.vtt"))});
        // The option --captions shows up in the feed as the rel attribute.
        QCOMPARE(attributesOf(feed, QStringLiteral("podcast:transcript"), QStringLiteral("rel")),
                 QStringList{QStringLiteral("captions")});
        const QByteArray transcript = fetch(transcripts.first());
        // The 4.0 is the length of the episode in seconds. The last cue ends at 00:04.000, so this
        // also covers a cue that ends exactly with the sound.
        QVERIFY2(Transcripts::check(transcript, Transcripts::Format::WebVtt, 4.0, &error), qPrintable(error));
        QVERIFY(transcript.contains("Möwen"));

        // The extra parentheses keep the preprocessor from taking the comma inside the braces as
        // one between macro arguments.
        QCOMPARE(attributesOf(feed, QStringLiteral("podcast:person"), QStringLiteral("role")),
                 (QStringList{QStringLiteral("host"), QStringLiteral("guest")}));
        QCOMPARE(attributesOf(feed, QStringLiteral("podcast:funding"), QStringLiteral("url")),
                 QStringList{QStringLiteral("https://give.example/")});
    }

    // A broken chapters or transcript file beside the media stops the publishing run before
    // anything goes up, naming the episode and the element.
    void brokenFilesStopThePublishing_data()
    {
        // `file` is the companion beside the media that gets broken, `message` a part of the
        // expected error text. Empty content means that the file is deleted, not emptied.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("chapters: not JSON")
            << "Folge 1.chapters.json" << QByteArray("{\"version\": \"1.2.0\",\n]") << "podcast:chapters: ";
        // The tone lasts four seconds, so a chapter at 99 lies beyond its end.
        QTest::newRow("chapters: past the end")
            << "Folge 1.chapters.json"
            << QByteArray("{\"version\": \"1.2.0\", \"chapters\": [{\"startTime\": 0, \"title\": \"A\"}, "
                          "{\"startTime\": 99, \"title\": \"Late\"}]}")
            << "\"Late\" starts after the end of the episode";
        // This file is valid and its chapter lies within the four seconds. It fails only because
        // the document holds a chapter "Hallo" at 0, not "Other" at 1.
        QTest::newRow("chapters: not what the document keeps")
            << "Folge 1.chapters.json"
            << QByteArray("{\"version\": \"1.2.0\", \"chapters\": [{\"startTime\": 1, \"title\": \"Other\"}]}")
            << "is not the episode's chapters as the document keeps them";
        QTest::newRow("chapters: gone") << "Folge 1.chapters.json" << QByteArray() << "Folge 1.chapters.json";
        // Each cue is well formed, but the second starts at 1 second, before the first one at 2.
        QTest::newRow("transcript: cue out of order")
            << "Folge 1.vtt" << QByteArray("WEBVTT\n\n00:02.000 --> 00:03.000\nB\n\n00:01.000 --> 00:01.500\nA\n")
            << "podcast:transcript: ";
        QTest::newRow("transcript: gone") << "Folge 1.vtt" << QByteArray() << "Folge 1.vtt";
        QTest::newRow("transcript: not UTF-8")
            << "Folge 1.vtt" << QByteArray("WEBVTT\n\n00:00.000 --> 00:01.000\n\xff\n")
            << "Line 4: the text is not UTF-8";
    }
    void brokenFilesStopThePublishing()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        QTemporaryDir work;
        const QString mp3 = work.filePath(QStringLiteral("Folge 1.mp3"));
        QVERIFY(TestAudio::makeTone(mp3, 4));
        const QString doc = work.filePath(QStringLiteral("harbour.rds"));
        // No web server runs in this test. The addresses only fill the feed, as publishing has to
        // stop before anything is uploaded.
        QVERIFY(PodcastShow::make([this](const QStringList &args) { return cli(args).status; }, doc, {mp3},
                                  QStringLiteral("http://127.0.0.1:9/episodes/"),
                                  QStringLiteral("http://127.0.0.1:9")));
        const QString labels = work.filePath(QStringLiteral("labels.txt"));
        QVERIFY(TestFiles::write(labels, "0\t0\tHallo\n"));
        const QString vtt = work.filePath(QStringLiteral("drafts/Folge 1.vtt"));
        QVERIFY(TestFiles::write(vtt, "WEBVTT\n\n00:00.000 --> 00:02.000\nHallo\n"));
        const QStringList item = {doc, QStringLiteral("--number"), QStringLiteral("1")};
        // Both companions are attached in good order and must be accepted, so the failure further
        // down can come only from the change made in between.
        QCOMPARE(
            cli(QStringList{QStringLiteral("chapters"), QStringLiteral("set")} + item + QStringList{labels}).status, 0);
        QCOMPARE(cli(QStringList{QStringLiteral("transcript"), QStringLiteral("add")} + item + QStringList{vtt}).status,
                 0);

        // Broken after it was attached, as a later edit by hand would break it.
        const QString broken = work.filePath(file);
        // remove() succeeds only if the file exists, so the rows with empty content also show that
        // attaching put a companion beside the MP3.
        if (content.isEmpty())
            QVERIFY(QFile::remove(broken));
        else
            QVERIFY(TestFiles::write(broken, content));
        const Run run = cli({QStringLiteral("podcast"), QStringLiteral("publish"), doc, QStringLiteral("--server"),
                             server.address(), QStringLiteral("--user"), QLatin1String(FtpTestServer::kUser),
                             QStringLiteral("--password-stdin")});
        QCOMPARE(run.status, 1);
        // The episode may be named in curly or straight quotes, depending on which message reports
        // the fault.
        QVERIFY2(run.err.contains(QLatin1String("\u201cEpisode 1\u201d"))
                     || run.err.contains(QLatin1String("Episode \"Episode 1\"")),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // Each file is called what it is: a chapters or transcript file is no media file.
        QVERIFY2(!run.err.contains(QLatin1String("media file")), qPrintable(run.err));
        // The journey above fetches its feed under this name, so its absence shows that the feed
        // was not sent.
        QVERIFY(!QFile::exists(server.homeFile(QStringLiteral("feed.xml"))));
    }
};

// This variant starts the tests with a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(TestPodcastCompanions)
#include "tst_podcastcompanions.moc"
