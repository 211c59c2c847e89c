#include "FolderWebServer.h"
#include "FtpTestServer.h"
#include "PodcastShow.h"
#include "TestAudio.h"
#include "TestFiles.h"
#include "TestWait.h"
#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelTree.h"
#include "core/net/FtpClient.h"
#include "core/net/HttpClient.h"
#include "core/podcast/EpisodeItems.h"
#include "core/podcast/FeedGuard.h"
#include "core/upload/MediaUploadRecord.h"
#include "core/upload/PodcastPublish.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

namespace {

const QString kUser = QLatin1String(FtpTestServer::kUser);

using PodcastShow::Run;

QByteArray fetch(const QString &address)
{
    HttpClient client;
    client.setMaxBodySize(256 * 1024 * 1024);
    const HttpClient::Result result = TestWait::fetch(client, address);
    return result.outcome == HttpClient::Outcome::Success ? result.body
                                                          : QByteArray("failed: " + result.message.toUtf8());
}

QStringList enclosuresOf(const QByteArray &feed)
{
    QStringList urls;
    QXmlStreamReader xml(feed);
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (xml.isStartElement() && xml.name() == QLatin1String("enclosure"))
            urls << xml.attributes().value(QLatin1String("url")).toString();
        if (!xml.isStartElement())
            xml.readNext();
    }
    return urls;
}

} // namespace

// Publishing a podcast to a real FTP server whose folder a real web server serves, through the
// command line: media first, the feed last, nothing sent twice, broken stores continued, and the
// guard on what listeners already have.
class TestPodcastPublish : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_app;

    Run cli(const QStringList &args) { return PodcastShow::runCli(m_app, args); }

    Run publish(const FtpTestServer &server, const QString &doc, const QStringList &more = {})
    {
        return cli(QStringList{QStringLiteral("podcast"), QStringLiteral("publish"), doc, QStringLiteral("--server"),
                               server.address(), QStringLiteral("--user"), kUser, QStringLiteral("--password-stdin")}
                   + more);
    }

    bool makeShow(const QString &doc, const QStringList &episodes, const QString &mediaAddress, const QString &site)
    {
        return PodcastShow::make([this](const QStringList &args) { return cli(args).status; }, doc, episodes,
                                 mediaAddress, site);
    }

    // A show of one short episode on a server of its own, its media address `mediaPath` on the
    // web server.
    struct OneEpisode
    {
        FtpTestServer server;
        FolderWebServer web{server.home()};
        QTemporaryDir work;
        QString episode = work.filePath(QStringLiteral("one.wav"));
        QString doc = work.filePath(QStringLiteral("show.rds"));
    };
    bool makeOneEpisode(OneEpisode &show, const QString &mediaPath)
    {
        return show.server.isRunning() && show.web.port() > 0 && TestAudio::makeTone(show.episode, 1)
               && makeShow(show.doc, {show.episode}, show.web.url(mediaPath), show.web.url(QString()));
    }

    bool setFeedAddress(OneEpisode &show, const QString &address)
    {
        return cli({QStringLiteral("channel"), QStringLiteral("set"), show.doc, QStringLiteral("atom:link"), QString(),
                    QStringLiteral("--attr"), QStringLiteral("href=") + address, QStringLiteral("--attr"),
                    QStringLiteral("rel=self")})
                   .status
               == 0;
    }

    static QByteArrayList transfers(const FtpTestServer &server)
    {
        QByteArrayList found;
        for (const QByteArray &command : server.commands()) {
            if (command.startsWith("STOR ") || command.startsWith("APPE "))
                found << command;
        }
        return found;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // An application folder of the test's own (its upload records), with the shipped data
        // files the checks read.
        m_app = m_dir.filePath(QStringLiteral("app"));
        QVERIFY(PodcastShow::makeAppFolder(m_app));
    }

    void journey()
    {
        // A store broken off after 20 MB: the 50 MB episode breaks, once.
        FtpTestServer::Options options;
        options.dropStoreAfterBytes = 20 * 1000 * 1000;
        options.dropStores = 1;
        FtpTestServer server(options);
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        FolderWebServer web(server.home());
        QVERIFY(web.port() > 0);

        QTemporaryDir work;
        const QString mp3 = work.filePath(QStringLiteral("Episode 1.mp3"));
        const QString ogg = work.filePath(QStringLiteral("episode2.ogg"));
        const QString wav = work.filePath(QStringLiteral("long.wav"));
        QVERIFY(TestAudio::makeTone(mp3, 2));
        QVERIFY(TestAudio::makeTone(ogg, 3));
        // 53 MB: two and a half minutes of stereo.
        QVERIFY(TestAudio::makeStereoTone(wav, 150));
        const QString doc = work.filePath(QStringLiteral("harbour.rds"));
        QVERIFY(makeShow(doc, {mp3, ogg, wav}, web.url(QStringLiteral("/episodes/")), web.url(QString())));
        const QString art = work.filePath(QStringLiteral("art.png"));

        // First run: the long episode breaks; the feed stays back so it points at nothing missing.
        Run run = publish(server, doc);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("long.wav: ")), qPrintable(run.err));
        QVERIFY(run.err.contains(QStringLiteral("The feed was not uploaded.")));
        QVERIFY(!QFile::exists(server.homeFile(QStringLiteral("feed.xml"))));

        // Second run: continued where it broke, then the feed.
        run = publish(server, doc);
        QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
        QVERIFY2(run.out.contains(QStringLiteral("Uploaded: 1 (resumed: 1), unchanged: 3")), qPrintable(run.out));
        // Only the folders the run works in are listed, each right after a CWD into it: never
        // the login folder, which would cost a data connection for nothing.
        const QByteArrayList commands = server.commands();
        for (qsizetype i = 0; i < commands.size(); ++i) {
            if (commands.at(i) != "LIST")
                continue;
            qsizetype before = i - 1;
            while (before > 0 && (commands.at(before) == "EPSV" || commands.at(before).startsWith("TYPE ")))
                --before;
            QVERIFY2(commands.at(before).startsWith("CWD "),
                     commands.mid(before, i - before + 1).join(' ').constData());
        }
        const QByteArrayList sent = transfers(server);
        QCOMPARE(sent, (QByteArrayList{"STOR /episodes/Episode 1.mp3", "STOR /episodes/episode2.ogg",
                                       "STOR /episodes/long.wav", "STOR /episodes/art.png", "APPE /episodes/long.wav",
                                       "STOR /feed.xml"}));

        // A podcast app's view: the feed and every enclosure over HTTP, byte for byte.
        const QByteArray feed = fetch(web.url(QStringLiteral("/feed.xml")));
        // The feed goes in ASCII type: the server writes its own line ends.
        QCOMPARE(feed, TestFiles::read(work.filePath(QStringLiteral("harbour.xml"))).replace("\r\n", "\n"));
        const QStringList enclosures = enclosuresOf(feed);
        QCOMPARE(enclosures.size(), 3);
        const QStringList locals = {mp3, ogg, wav};
        for (qsizetype i = 0; i < 3; ++i)
            QVERIFY2(fetch(enclosures.at(i)) == TestFiles::read(locals.at(i)), qPrintable(enclosures.at(i)));
        QCOMPARE(fetch(web.url(QStringLiteral("/episodes/art.png"))), TestFiles::read(art));

        // Third run: nothing to send, not even the feed (saved again, same but for its stamps).
        QTest::qWait(1100); // the feed's stamps change with the second
        run = publish(server, doc);
        QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
        QCOMPARE(transfers(server), sent);
        QVERIFY2(run.out.contains(QStringLiteral("The feed on the server is up to date.")), qPrintable(run.out));

        // A changed episode file goes up alone; the dry run says so first.
        QVERIFY(QFile::remove(mp3));
        QCOMPARE(
            QProcess::execute(QStringLiteral("sox"), {"-n", "-r", "8000", "-c", "1", mp3, "synth", "2", "sine", "660"}),
            0);
        run = publish(server, doc, {QStringLiteral("--dry-run")});
        QVERIFY2(run.out.contains(QStringLiteral("Would upload: Episode 1.mp3, feed.xml")), qPrintable(run.out));
        QCOMPARE(transfers(server), sent);
        run = publish(server, doc);
        QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
        QCOMPARE(transfers(server), sent + QByteArrayList{"STOR /episodes/Episode 1.mp3"});
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("episodes/Episode 1.mp3"))), TestFiles::read(mp3));
    }

    // The feed listeners' apps have is compared with the next one; surprises refuse the run.
    void guard_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("says");
        QTest::newRow("guid changed") << "guid"
                                      << "its guid changed from";
        QTest::newRow("episode removed") << "remove"
                                         << "\u201cEpisode 2\u201d is no longer in the feed";
        QTest::newRow("enclosure address changed") << "enclosure"
                                                   << "its enclosure address changed from";
    }

    void guard()
    {
        QFETCH(QString, change);
        QFETCH(QString, says);
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        FolderWebServer web(server.home());
        QVERIFY(web.port() > 0);
        QTemporaryDir work;
        const QStringList episodes = {work.filePath(QStringLiteral("one.wav")),
                                      work.filePath(QStringLiteral("two.wav"))};
        for (const QString &episode : episodes)
            QVERIFY(TestAudio::makeTone(episode, 1));
        const QString doc = work.filePath(QStringLiteral("show.rds"));
        QVERIFY(makeShow(doc, episodes, web.url(QStringLiteral("/episodes/")), web.url(QString())));
        Run run = publish(server, doc);
        QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
        const QByteArray published = TestFiles::read(server.homeFile(QStringLiteral("feed.xml")));

        ChannelTree tree;
        QVERIFY(ChannelDocumentFile().LoadTreeFromFile(tree, doc));
        ChannelNode *second = tree.findelement("Item - Episode 2");
        QVERIFY(second);
        ChannelNode *element = nullptr;
        for (ChannelNode *child : ChannelAttributes::elementChildren(*second)) {
            if (child->text() == (change == QLatin1String("guid") ? "guid" : "enclosure"))
                element = child;
        }
        if (change == QLatin1String("remove")) {
            tree.removeNode(second);
        } else if (change == QLatin1String("guid")) {
            ChannelAttributes::setText(tree, element, "another-guid");
        } else {
            // Moved to another host by hand: the episode's file is no longer this document's to send.
            ChannelAttributes::setDocumentSetting(tree, EpisodeItems::mediaFileSettingName(*second), std::nullopt);
            ChannelAttributes::setAttribute(tree, element, "url", "https://cdn.example/two.wav");
        }
        QVERIFY(ChannelDocumentFile().SaveTreeToFile(tree, doc));

        run = publish(server, doc);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(says), qPrintable(run.err));
        QVERIFY(run.err.contains(QStringLiteral("give --force")));
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("feed.xml"))), published);
    }

    // The media address must serve the media folder: a file that is not found there after its
    // upload is named, and the feed stays back.
    void mediaAddressElsewhere()
    {
        OneEpisode show;
        QVERIFY(makeOneEpisode(show, QStringLiteral("/audio/")));
        const FtpTestServer &server = show.server;
        const Run run = publish(server, show.doc);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("The server's folder and the media address do not match: one.wav")),
                 qPrintable(run.err));
        QVERIFY(QFile::exists(server.homeFile(QStringLiteral("episodes/one.wav"))));
        QVERIFY(!QFile::exists(server.homeFile(QStringLiteral("feed.xml"))));
    }

    // A run saves the document before it sends; a file that would not change is left as it is
    // (no rewrite, no wait for the disk), a feed that would differ only in the stamps of its
    // saving too; any other is written.
    void saveLeavesUnchangedFiles()
    {
        OneEpisode show;
        QVERIFY(makeOneEpisode(show, QStringLiteral("/episodes/")));
        QCOMPARE(publish(show.server, show.doc, {QStringLiteral("--dry-run")}).status, 0);
        const QString xml = show.work.filePath(QStringLiteral("show.xml"));
        const QString rss = show.work.filePath(QStringLiteral("show.rss"));
        const QDateTime past = QDateTime::currentDateTimeUtc().addSecs(-3600);
        for (const QString &path : {show.doc, xml, rss}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            if (path == rss) // as long as the feed, but not the feed
                QVERIFY(file.write(QByteArray(file.size(), 'x')) > 0);
            QVERIFY(file.setFileTime(past, QFileDevice::FileModificationTime));
        }
        const QByteArray document = TestFiles::read(show.doc);
        const QByteArray feed = TestFiles::read(xml);
        QTest::qWait(1100); // the stamps of a new save would differ

        const Run run = publish(show.server, show.doc, {QStringLiteral("--dry-run")});
        QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
        QCOMPARE(QFileInfo(show.doc).lastModified(), past);
        QCOMPARE(TestFiles::read(show.doc), document);
        QCOMPARE(QFileInfo(xml).lastModified(), past);
        QCOMPARE(TestFiles::read(xml), feed);
        QVERIFY(QFileInfo(rss).lastModified() > past);
        QVERIFY(FeedGuard::sameFeed(feed, TestFiles::read(rss)));
        QVERIFY(TestFiles::read(rss) != feed);
    }

    // A feed folder that is not there yet is made by the feed's store; a later run finds the
    // feed there and sends it only when it is gone.
    void feedFolderMadeWhenMissing()
    {
        OneEpisode show;
        QVERIFY(makeOneEpisode(show, QStringLiteral("/episodes/")));
        const FtpTestServer &server = show.server;
        QCOMPARE(cli({QStringLiteral("channel"), QStringLiteral("set"), show.doc, QStringLiteral("feed-folder"),
                      QStringLiteral("/shows/harbour")})
                     .status,
                 0);
        QVERIFY(setFeedAddress(show, show.web.url(QStringLiteral("/shows/harbour/feed.xml"))));
        Run run = publish(server, show.doc);
        QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
        const QString remoteFeed = server.homeFile(QStringLiteral("shows/harbour/feed.xml"));
        QCOMPARE(TestFiles::read(remoteFeed),
                 TestFiles::read(show.work.filePath(QStringLiteral("show.xml"))).replace("\r\n", "\n"));

        const QByteArrayList sent = transfers(server);
        QCOMPARE(sent.last(), QByteArray("STOR /shows/harbour/feed.xml"));

        QTest::qWait(1100); // the feed's stamps change with the second
        run = publish(server, show.doc);
        QVERIFY2(run.out.contains(QStringLiteral("The feed on the server is up to date.")), qPrintable(run.out));
        QCOMPARE(transfers(server), sent);

        QVERIFY(QFile::remove(remoteFeed));
        run = publish(server, show.doc);
        QVERIFY2(run.out.contains(QStringLiteral("The feed was uploaded last.")), qPrintable(run.out + run.err));
        QCOMPARE(transfers(server), sent + QByteArrayList{"STOR /shows/harbour/feed.xml"});
        QVERIFY(QFile::exists(remoteFeed));
    }

    // Listeners' apps fetch the feed at its own address: a feed folder that address does not
    // serve is named, though the store went well.
    void feedAddressElsewhere()
    {
        OneEpisode show;
        QVERIFY(makeOneEpisode(show, QStringLiteral("/episodes/")));
        QVERIFY(setFeedAddress(show, show.web.url(QStringLiteral("/podcast/feed.xml"))));
        const Run run = publish(show.server, show.doc);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("The server's folder and the feed address do not match: the feed "
                                                 "feed.xml was uploaded to /, but %1 answered 404")
                                      .arg(show.web.url(QStringLiteral("/podcast/feed.xml")))),
                 qPrintable(run.out + run.err));
        QVERIFY(QFile::exists(show.server.homeFile(QStringLiteral("feed.xml"))));

        // With the folder that address serves, the same feed is found there.
        QCOMPARE(cli({QStringLiteral("channel"), QStringLiteral("set"), show.doc, QStringLiteral("feed-folder"),
                      QStringLiteral("/podcast")})
                     .status,
                 0);
        const Run again = publish(show.server, show.doc);
        QVERIFY2(again.status == 0, qPrintable(again.out + again.err));
        QVERIFY(QFile::exists(show.server.homeFile(QStringLiteral("podcast/feed.xml"))));
    }

    // A feed that moves to another folder leaves its listeners' apps at the old address: the
    // guard knows the feed as this document last went out, wherever that was.
    void movedFeedIsAskedAbout()
    {
        OneEpisode show;
        QVERIFY(makeOneEpisode(show, QStringLiteral("/episodes/")));
        Run run = publish(show.server, show.doc);
        QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
        QCOMPARE(cli({QStringLiteral("channel"), QStringLiteral("set"), show.doc, QStringLiteral("feed-folder"),
                      QStringLiteral("/podcast")})
                     .status,
                 0);
        QVERIFY(setFeedAddress(show, show.web.url(QStringLiteral("/podcast/feed.xml"))));
        run = publish(show.server, show.doc);
        QCOMPARE(run.status, 1);
        QVERIFY2(
            run.err.contains(
                QStringLiteral("The feed's own address (atom:link rel=\"self\") changed from %1 to %2")
                    .arg(show.web.url(QStringLiteral("/feed.xml")), show.web.url(QStringLiteral("/podcast/feed.xml")))),
            qPrintable(run.err));
        QVERIFY(!QFile::exists(show.server.homeFile(QStringLiteral("podcast/feed.xml"))));

        run = publish(show.server, show.doc, {QStringLiteral("--force")});
        QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
        QVERIFY(QFile::exists(show.server.homeFile(QStringLiteral("podcast/feed.xml"))));
        QVERIFY(QFile::exists(show.server.homeFile(QStringLiteral("feed.xml")))); // nothing is deleted
    }

    // A refused login is said once, with the server's reply, and nothing is sent.
    void refusedLoginSaysTheServersReply()
    {
        OneEpisode show;
        QVERIFY(makeOneEpisode(show, QStringLiteral("/episodes/")));
        const Run run = cli({QStringLiteral("podcast"), QStringLiteral("publish"), show.doc, QStringLiteral("--server"),
                             show.server.address(), QStringLiteral("--user"), QStringLiteral("nobody"),
                             QStringLiteral("--password-stdin")});
        QCOMPARE(run.status, 1);
        const QString said = show.server.address() + QStringLiteral(" refused the login of nobody: 530 ");
        QVERIFY2(run.err.contains(said), qPrintable(run.err));
        QCOMPARE(run.err.count(show.server.address()), 1);
        QVERIFY(show.server.stores().isEmpty());
    }

    // A folder the server will not make is named with the server's own reason, not with the
    // answer to the look that follows ("No such file or directory").
    void folderRefusedWithTheServersReason()
    {
        FtpTestServer::Options options;
        options.permissions = QStringLiteral("elradfwMT"); // no "m": no MKD
        FtpTestServer server(options);
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        FolderWebServer web(server.home());
        QTemporaryDir work;
        const QString wav = work.filePath(QStringLiteral("one.wav"));
        QVERIFY(TestAudio::makeTone(wav, 1));
        const QString doc = work.filePath(QStringLiteral("show.rds"));
        QVERIFY(makeShow(doc, {wav}, web.url(QStringLiteral("/episodes/")), web.url(QString())));
        const Run run = publish(server, doc);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(
                     QStringLiteral("The media folder /episodes could not be made: 550 Not enough privileges.")),
                 qPrintable(run.err));
        QVERIFY(server.stores().isEmpty());
    }

    // What is not the run's own is left alone: a file of that name already on the server, and a
    // media file that is a link.
    void othersFilesAndLinks()
    {
        OneEpisode show;
        QVERIFY(makeOneEpisode(show, QStringLiteral("/episodes/")));
        const FtpTestServer &server = show.server;
        const QString &episode = show.episode;
        const QString &doc = show.doc;
        QVERIFY(QDir().mkpath(server.homeFile(QStringLiteral("episodes"))));
        QVERIFY(TestFiles::write(server.homeFile(QStringLiteral("episodes/one.wav")), "someone else's"));
        Run run = publish(server, doc);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("was not uploaded by this program; it is not replaced")),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("Give --force to replace")), qPrintable(run.err));
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("episodes/one.wav"))), QByteArray("someone else's"));
        QVERIFY(transfers(server).isEmpty());

        const QString real = show.work.filePath(QStringLiteral("real.wav"));
        QVERIFY(QFile::rename(episode, real));
        QVERIFY(QFile::link(real, episode));
        run = publish(server, doc);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("is a link; links are not followed")), qPrintable(run.err));
    }

    // A feed already where this computer never uploaded one is what listeners have now (made by
    // another program, or by hand): the episodes go up, that feed stays until replacing it is
    // asked for; from then on the feed is the run's own.
    void othersFeedNotReplacedUnasked()
    {
        OneEpisode show;
        QVERIFY(makeOneEpisode(show, QStringLiteral("/episodes/")));
        const QString remoteFeed = show.server.homeFile(QStringLiteral("feed.xml"));
        QVERIFY(TestFiles::write(remoteFeed, "<rss>the old host's feed</rss>"));
        Run run = publish(show.server, show.doc);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral(
                     "/feed.xml is already on the server and was not uploaded by this program; it is not replaced.")),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("Give --force to replace")), qPrintable(run.err));
        QCOMPARE(TestFiles::read(remoteFeed), QByteArray("<rss>the old host's feed</rss>"));
        QCOMPARE(transfers(show.server),
                 QByteArrayList{"STOR /episodes/one.wav"} + QByteArrayList{"STOR /episodes/art.png"});

        run = publish(show.server, show.doc, {QStringLiteral("--force")});
        QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
        QVERIFY(TestFiles::read(remoteFeed).startsWith("<?xml"));
        QTest::qWait(1100); // the feed's stamps change with the second
        run = publish(show.server, show.doc);
        QVERIFY2(run.out.contains(QStringLiteral("The feed on the server is up to date.")),
                 qPrintable(run.out + run.err));
    }

    // Stop ends the run in the middle of a file (after the piece being sent), the feed stays
    // back, and the next run continues the file where it stopped. The request in this process,
    // as the window runs it.
    void stopAndContinue()
    {
        FtpTestServer server(PodcastShow::slowServer());
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        FolderWebServer web(server.home());
        QTemporaryDir work;
        // 12 MB, a few seconds at the server's pace. What is in flight when Stop lands is what
        // the sending socket holds (up to 4 MB here) and a little more: the throttled server
        // keeps its receive buffer small, so the stopped file is about half there.
        const QString wav = work.filePath(QStringLiteral("one.wav"));
        QVERIFY(TestAudio::makeStereoTone(wav, 34));
        const QString doc = work.filePath(QStringLiteral("show.rds"));
        QVERIFY(makeShow(doc, {wav}, web.url(QStringLiteral("/episodes/")), web.url(QString())));

        PodcastPublishRequest request;
        request.document = doc;
        request.account = {server.address(), kUser, QLatin1String(FtpTestServer::kPassword), QString()};
        request.recordFolder = work.filePath(QStringLiteral("records"));
        request.checks = &PodcastPublish::feedRuleChecks;
        const auto runOnce = [&](bool stopOnProgress, QList<PodcastPublishProgress> *seen) {
            FtpClient client;
            PodcastPublish publish(client);
            QString error;
            PodcastPublishSummary summary;
            summary.error = QStringLiteral("did not finish");
            if (!publish.prepare(request, &error)) {
                summary.error = error;
                return summary;
            }
            QEventLoop loop;
            QTimer::singleShot(60000, &loop, &QEventLoop::quit);
            PodcastPublishOutlets outlets;
            outlets.progress = [&](const PodcastPublishProgress &progress) {
                seen->append(progress);
                if (stopOnProgress && progress.fileDone > 0)
                    publish.stop();
            };
            outlets.finished = [&](const PodcastPublishSummary &result) {
                summary = result;
                loop.quit();
            };
            publish.start(outlets);
            loop.exec();
            return summary;
        };

        QList<PodcastPublishProgress> seen;
        PodcastPublishSummary summary = runOnce(true, &seen);
        QVERIFY2(summary.cancelled, qPrintable(summary.lines().join(QLatin1Char('\n'))));
        QVERIFY(!summary.feedUploaded);
        QVERIFY(!QFile::exists(server.homeFile(QStringLiteral("feed.xml"))));
        const qint64 size = QFileInfo(wav).size();
        const qint64 partial = QFileInfo(server.homeFile(QStringLiteral("episodes/one.wav"))).size();
        QVERIFY2(partial > 0 && partial < size,
                 qPrintable(QString::number(partial) + QLatin1Char(' ') + QString::number(size) + QLatin1Char(' ')
                            + QString::fromUtf8(transfers(server).join(", "))));
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.last().name, QStringLiteral("one.wav"));
        QCOMPARE(seen.last().fileSize, size);
        QCOMPARE(seen.last().runSize,
                 seen.last().fileSize + QFileInfo(work.filePath(QStringLiteral("art.png"))).size());

        seen.clear();
        summary = runOnce(false, &seen);
        QVERIFY2(summary.ok(), qPrintable(summary.lines().join(QLatin1Char('\n'))));
        QCOMPARE(summary.resumed, QStringList{QStringLiteral("one.wav")});
        QVERIFY(summary.feedUploaded);
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("episodes/one.wav"))), TestFiles::read(wav));
        // The progress counts the continued file from where it was, and the run by what it sends.
        QVERIFY(!seen.isEmpty());
        QVERIFY(seen.first().fileDone >= partial);
        QVERIFY(seen.last().runSize <= size - partial + QFileInfo(work.filePath(QStringLiteral("art.png"))).size());
    }

    void recordKeepsStatesAndHashes()
    {
        const QString path = m_dir.filePath(QStringLiteral("record.txt"));
        MediaUploadRecord record;
        QString error;
        QVERIFY(record.load(path, &error)); // none yet: empty
        record.setStored(QStringLiteral("a b.mp3"), {10, "00ff", false, false});
        record.setStored(QStringLiteral("c.ogg"), {20, "abcd", true, false});
        record.setStored(QStringLiteral("d.wav"), {30, "1234", true, true});
        record.cacheHash(QStringLiteral("/x/a b.mp3"), 10, 99, "00ff");
        QVERIFY(record.save(path, &error));
        MediaUploadRecord again;
        QVERIFY(again.load(path, &error));
        QCOMPARE(again.files(), record.files());
        QCOMPARE(again.cachedHash(QStringLiteral("/x/a b.mp3"), 10, 99), QByteArray("00ff"));
        QVERIFY(again.cachedHash(QStringLiteral("/x/a b.mp3"), 10, 100).isEmpty()); // touched since
        // The quick save (no sync) replaces the record whole and leaves nothing beside it.
        const QString quick = m_dir.filePath(QStringLiteral("quick/record.txt"));
        QVERIFY(again.save(quick, &error));
        again.setStored(QStringLiteral("c.ogg"), {20, "abcd", true, true});
        QVERIFY(again.save(quick, &error, false));
        MediaUploadRecord reread;
        QVERIFY(reread.load(quick, &error));
        QCOMPARE(reread.files(), again.files());
        QCOMPARE(QDir(QFileInfo(quick).path()).entryList(QDir::Files), QStringList{QStringLiteral("record.txt")});
        // A record that cannot be written says which one, with or without the sync.
        for (const bool sync : {true, false}) {
            const QString blocked = path + QStringLiteral("/inside.txt"); // a file where a folder should be
            QVERIFY(!again.save(blocked, &error, sync));
            QVERIFY2(error.contains(QDir::toNativeSeparators(blocked)), qPrintable(error));
        }
        // Lines that would lead out of the folder are not taken.
        QVERIFY(TestFiles::write(path, "tallowmere-media-upload 1\nfile\tdone\tab\t1\t../x\nfile\tdone\tzz\t1\ty\n"));
        QVERIFY(again.load(path, &error));
        QVERIFY(again.files().isEmpty());
        QVERIFY(TestFiles::write(path, "something else\n"));
        QVERIFY(!again.load(path, &error));
        QVERIFY(error.contains(QStringLiteral("is not an upload record")));
    }

    void sameFeedIgnoresOnlyTheStamps()
    {
        const QByteArray a = "<rss><channel><lastBuildDate>Mon</lastBuildDate><pubDate>Mon</pubDate><title>T</title>"
                             "<item><pubDate>Sun</pubDate></item></channel></rss>";
        QByteArray b = a;
        b.replace("<lastBuildDate>Mon", "<lastBuildDate>Tue").replace("<pubDate>Mon", "<pubDate>Tue");
        QVERIFY(FeedGuard::sameFeed(a, b));
        QByteArray c = a;
        c.replace("<item><pubDate>Sun", "<item><pubDate>Sat");
        QVERIFY(!FeedGuard::sameFeed(a, c));
        QVERIFY(!FeedGuard::sameFeed(QByteArray(), a));
    }
};

QTEST_GUILESS_MAIN(TestPodcastPublish)
#include "tst_podcastpublish.moc"
