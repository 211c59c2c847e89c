#include "FolderWebServer.h"
#include "PodcastShow.h"
#include "RealServer.h"
#include "TestAudio.h"
#include "TestFiles.h"
#include "TestWait.h"
#include "core/net/FtpClient.h"
#include "core/net/FtpPeerIdentity.h"
#include "core/settings/FtpTrustStore.h"
#include "core/upload/FtpUploadRun.h"
#include "core/upload/PodcastPublish.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

constexpr int kWaitMs = 30000;
// Blanks and letters beyond ASCII in both folder names.
const QString kRemoteFolder = QStringLiteral("My Blog\\Ünïcödé été");
const QString kRemoteOnDisk = QStringLiteral("My Blog/Ünïcödé été");

using Kind = RealServer::Kind;

// Pages go in ASCII type: vsftpd (by default) keeps the CR LF line ends they travel with; the
// others store LF, as the file has it.
QByteArray asStored(RealServer::Kind kind, const QString &name, QByteArray bytes)
{
    if ((kind == RealServer::Kind::VsftpdPlain || kind == RealServer::Kind::VsftpdTls)
        && name.endsWith(QLatin1String(".htm")))
        bytes.replace("\r\n", "\n");
    return bytes;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// The upload run against the servers users have, each as Debian ships it.
class TestRealServers : public QObject
{
    Q_OBJECT

    QTemporaryDir m_work;

    QString site() const { return m_work.filePath(QStringLiteral("site")); }
    QString records() const { return m_work.filePath(QStringLiteral("records")); }

    void writeSite(const QMap<QString, QByteArray> &files)
    {
        QDir(site()).removeRecursively();
        QDir().mkpath(site());
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            QVERIFY(TestFiles::write(site() + QLatin1Char('/') + it.key(), it.value()));
    }

    // A file on the server that no upload of ours made.
    static void placeForeign(const RealServer &server, const QString &relative)
    {
        QVERIFY(server.writeFile(relative, "someone else's\n"));
    }

    static bool logIn(FtpClient &client, const RealServer &server)
    {
        return client.login(server.address(), server.user(), server.password()) && TestWait::ftpIdle(client, kWaitMs)
               && client.isConnected();
    }

    // The first login to a server with a certificate of its own making, or to an SSH server
    // not met before, is refused with what the user needs to decide; trusted, the next
    // login goes through, and so does every later one.
    static void trustOnFirstLogin(const RealServer &server)
    {
        FtpClient client;
        client.setTimeouts(5000, 5000);
        if (!server.isTls() && !server.isSftp()) {
            QVERIFY2(logIn(client, server), qPrintable(client.lastErrorText()));
            QVERIFY(!client.untrustedPeer().isSet());
            return;
        }
        QVERIFY(!logIn(client, server));
        const FtpPeerIdentity peer = client.untrustedPeer();
        QVERIFY2(peer.isSet(), qPrintable(client.lastErrorText()));
        QVERIFY(!peer.changed);
        QCOMPARE(peer.fingerprint, server.isTls() ? server.certificateSha256() : server.hostKeySha256());
        QVERIFY2(client.lastErrorText().contains(peer.fingerprint), qPrintable(client.lastErrorText()));
        if (server.isTls()) {
            QVERIFY(peer.subject.contains(QStringLiteral("Tallowmere test server")));
            QVERIFY(!peer.validUntil.isEmpty());
        } else {
            QCOMPARE(peer.keyType, QStringLiteral("ssh-ed25519"));
        }
        QString error;
        QVERIFY2(peer.trust(&error), qPrintable(error));
        QVERIFY2(logIn(client, server), qPrintable(client.lastErrorText()));
    }

    // One run over a fresh connection, as the window and the command line make one; `onStore`
    // sees every store begin.
    FtpUploadSummary upload(const RealServer &server, const std::function<void(FtpUploadRun &, int)> &onStore = {})
    {
        FtpClient client;
        client.setTimeouts(5000, 5000);
        if (!logIn(client, server)) {
            FtpUploadSummary failed;
            failed.error = QStringLiteral("login failed: ") + client.lastErrorText();
            return failed;
        }
        FtpUploadOptions options;
        options.server = server.address();
        options.user = server.user();
        options.remoteFolder = kRemoteFolder;
        options.recordFolder = records();
        QString error;
        const QList<FtpUploadFile> files = FtpUploadRun::publishedFiles(site(), &error);
        FtpUploadRun run(client);
        FtpUploadOutlets outlets;
        outlets.storing = [&](int number, int, const QString &) {
            if (onStore)
                onStore(run, number);
        };
        const FtpUploadSummary summary = TestWait::upload(run, files, options, outlets);
        client.logout();
        TestWait::ftpIdle(client, kWaitMs);
        return summary;
    }

private Q_SLOTS:
    void init()
    {
        QDir(records()).removeRecursively();
        // Each test meets its servers for the first time, whichever port they were given.
        QFile::remove(FtpTrustStore::knownHostsFile());
        QDir(FtpTrustStore::folder() + QStringLiteral("/trusted-certificates")).removeRecursively();
    }

    void journey_data()
    {
        QTest::addColumn<Kind>("kind");
        for (Kind kind :
             {Kind::VsftpdPlain, Kind::VsftpdTls, Kind::ProftpdPlain, Kind::ProftpdTls, Kind::PureFtpd, Kind::OpenSsh})
            QTest::newRow(qPrintable(RealServer::name(kind))) << kind;
    }
    // A first upload into a folder with blanks and accents, an edit, a deletion, a run
    // stopped half-way and resumed; what others put on the server stays as it was.
    void journey()
    {
        QFETCH(Kind, kind);
        RealServer server(kind);
        if (!server.unavailable().isEmpty())
            QSKIP(qPrintable(server.unavailable()));
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        trustOnFirstLogin(server);
        if (QTest::currentTestFailed())
            return;
        placeForeign(server, QStringLiteral("My Blog/theirs.txt"));

        QMap<QString, QByteArray> files{{QStringLiteral("index.htm"), "<p>first</p>\n"},
                                        {QStringLiteral("style.css"), "p { color: red }\n"},
                                        {QStringLiteral("café menu.htm"), "<p>menu</p>\n"},
                                        {QStringLiteral("photo.jpg"), QByteArray(70000, '\xff')}};
        writeSite(files);
        FtpUploadSummary summary = upload(server);
        QVERIFY2(summary.ok(), qPrintable(summary.lines().join(QLatin1Char('\n')) + server.log()));
        QCOMPARE(summary.stored.size(), 4);
        const QString remote = server.homeFile(kRemoteOnDisk) + QLatin1Char('/');
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            QCOMPARE(asStored(kind, it.key(), TestFiles::read(remote + it.key())), it.value());

        // An edit and a deletion; a foreign file in the uploaded folder is left alone.
        placeForeign(server, kRemoteOnDisk + QStringLiteral("/notes.txt"));
        files[QStringLiteral("index.htm")] = "<p>second</p>\n";
        files.remove(QStringLiteral("style.css"));
        writeSite(files);
        summary = upload(server);
        QVERIFY2(summary.ok(), qPrintable(summary.lines().join(QLatin1Char('\n'))));
        QCOMPARE(summary.stored, QStringList{QStringLiteral("index.htm")});
        QCOMPARE(summary.deleted, QStringList{QStringLiteral("style.css")});
        QCOMPARE(asStored(kind, QStringLiteral("index.htm"), TestFiles::read(remote + QStringLiteral("index.htm"))),
                 QByteArray("<p>second</p>\n"));
        QVERIFY(!QFile::exists(remote + QStringLiteral("style.css")));
        QCOMPARE(TestFiles::read(remote + QStringLiteral("notes.txt")), QByteArray("someone else's\n"));
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("My Blog/theirs.txt"))),
                 QByteArray("someone else's\n"));

        // Twelve new pages; the run is stopped during the sixth store, the next one stores the rest.
        for (int i = 0; i < 12; ++i)
            files[QStringLiteral("page %1.htm").arg(i, 2, 10, QLatin1Char('0'))] = QByteArray::number(i) + "\n";
        writeSite(files);
        summary = upload(server, [](FtpUploadRun &run, int number) {
            if (number == 6)
                run.cancel();
        });
        QVERIFY(summary.cancelled);
        QCOMPARE(summary.stored.size(), 6);
        const QStringList first = summary.stored;
        summary = upload(server);
        QVERIFY2(summary.ok(), qPrintable(summary.lines().join(QLatin1Char('\n'))));
        QCOMPARE(summary.stored.size(), 6);
        QCOMPARE(sorted(first + summary.stored).size(), 12);
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            QCOMPARE(asStored(kind, it.key(), TestFiles::read(remote + it.key())), it.value());

        // Nothing left to do.
        summary = upload(server);
        QVERIFY(summary.ok());
        QVERIFY(summary.stored.isEmpty());
        QVERIFY(summary.deleted.isEmpty());
    }

    void deadServer_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("ftp with tls") << Kind::ProftpdTls;
        QTest::newRow("sftp") << Kind::OpenSsh;
    }
    // A server that dies in the middle of a run: after a few short tries the run ends with one
    // message that names the server and why; started again, the next run stores the rest.
    void deadServer()
    {
        QFETCH(Kind, kind);
        RealServer server(kind);
        if (!server.unavailable().isEmpty())
            QSKIP(qPrintable(server.unavailable()));
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        trustOnFirstLogin(server);
        QMap<QString, QByteArray> files;
        for (int i = 0; i < 8; ++i)
            files[QStringLiteral("page%1.htm").arg(i)] = QByteArray::number(i) + "\n";
        writeSite(files);
        FtpUploadSummary summary = upload(server, [&server](FtpUploadRun &, int number) {
            if (number == 4)
                server.stop();
        });
        QCOMPARE(summary.stored.size(), 3);
        QVERIFY2(summary.failed.isEmpty(), qPrintable(summary.lines().join(QLatin1Char('\n'))));
        QVERIFY2(summary.error.startsWith(QStringLiteral("The connection to %1 was lost")
                                              .arg(server.address().section(QStringLiteral("://"), -1))),
                 qPrintable(summary.error));
        QVERIFY(server.start());
        summary = upload(server);
        QVERIFY2(summary.ok(), qPrintable(summary.lines().join(QLatin1Char('\n'))));
        QCOMPARE(summary.stored.size(), 5);
        const QString remote = server.homeFile(kRemoteOnDisk) + QLatin1Char('/');
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            QCOMPARE(TestFiles::read(remote + it.key()), it.value());
    }

    void storeMakesMissingFolders_data() { journey_data(); }
    // A store into folders that are not there yet (the feed's and the media's) makes them. The
    // login lists nothing, as a publishing run's: its folder is known all the same.
    void storeMakesMissingFolders()
    {
        QFETCH(Kind, kind);
        RealServer server(kind);
        if (!server.unavailable().isEmpty())
            QSKIP(qPrintable(server.unavailable()));
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        trustOnFirstLogin(server);
        FtpClient client;
        client.setTimeouts(5000, 5000);
        QStringList log;
        QObject::connect(&client, &FtpClient::status, &client, [&log](int, const QString &text) { log << text; });
        QObject::connect(&client, &FtpClient::reply, &client, [&log](int, const QString &text) { log << text; });
        QSignalSpy listed(&client, &FtpClient::directoryListed);
        client.setListingAtLogin(false);
        QVERIFY(logIn(client, server));
        QVERIFY2(client.lastOperationSucceeded(), qPrintable(client.lastErrorText()));
        QVERIFY(listed.isEmpty());
        QVERIFY(!client.loginDirectory().isEmpty());
        const QString local = m_work.filePath(QStringLiteral("feed.xml"));
        QVERIFY(TestFiles::write(local, "<rss/>\n"));
        client.setTransferType(FtpClient::TransferType::Image);
        QVERIFY(client.store(local, QStringLiteral("new feeds\\été\\feed.xml")));
        QVERIFY(TestWait::ftpIdle(client, kWaitMs));
        QVERIFY2(client.lastOperationSucceeded(), qPrintable(client.lastErrorText() + log.join(QLatin1Char('\n'))));
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("new feeds/été/feed.xml"))), QByteArray("<rss/>\n"));
        // The connection goes on.
        QVERIFY(client.store(local, QStringLiteral("again.xml")));
        QVERIFY(TestWait::ftpIdle(client, kWaitMs));
        QVERIFY2(client.lastOperationSucceeded(), qPrintable(client.lastErrorText()));
    }

    // A podcast episode over SFTP whose connection breaks in the middle of the file (the
    // server's sessions killed, the server back at once): the feed stays back, and the next run
    // appends the rest of the file (SFTP append) instead of sending it again.
    void podcastEpisodeResumedOverSftp()
    {
        RealServer server(Kind::OpenSsh);
        if (!server.unavailable().isEmpty())
            QSKIP(qPrintable(server.unavailable()));
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        trustOnFirstLogin(server);
        if (QTest::currentTestFailed())
            return;
        FolderWebServer web(server.home());
        QVERIFY(web.port() > 0);
        const QString app = m_work.filePath(QStringLiteral("app"));
        QVERIFY(PodcastShow::makeAppFolder(app));
        const auto cli = [&app](const QStringList &args) { return PodcastShow::runCli(app, args).status; };
        const QString wav = m_work.filePath(QStringLiteral("tide.wav"));
        QVERIFY(TestAudio::makeStereoTone(wav, 60)); // 21 MB
        const QString doc = m_work.filePath(QStringLiteral("tide.rds"));
        QVERIFY(PodcastShow::make(cli, doc, {wav}, web.url(QStringLiteral("/episodes/")), web.url(QString())));
        // SFTP paths are the server's own: the media and feed folders are in the login folder.
        QCOMPARE(cli({QStringLiteral("channel"), QStringLiteral("set"), doc, QStringLiteral("media-folder"),
                      server.homeFile(QStringLiteral("episodes"))}),
                 0);
        QCOMPARE(
            cli({QStringLiteral("channel"), QStringLiteral("set"), doc, QStringLiteral("feed-folder"), server.home()}),
            0);

        PodcastPublishRequest request;
        request.document = doc;
        request.account = {server.address(), server.user(), server.password(), QString()};
        request.recordFolder = records();
        const QString remote = server.homeFile(QStringLiteral("episodes/tide.wav"));
        const qint64 size = QFileInfo(wav).size();
        const auto runOnce = [&](bool breakOff) {
            FtpClient client;
            client.setTimeouts(5000, 5000);
            PodcastPublish publish(client);
            PodcastPublishSummary summary;
            summary.error = QStringLiteral("did not finish");
            QString error;
            if (!publish.prepare(request, &error)) {
                summary.error = error;
                return summary;
            }
            QEventLoop loop;
            QTimer::singleShot(60000, &loop, &QEventLoop::quit);
            // Broken once a few MB are there, long before the end.
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
                if (QFileInfo(remote).size() < 2 * 1000 * 1000)
                    return;
                watch.stop();
                server.stop();
                QVERIFY(server.start());
            });
            if (breakOff)
                watch.start(2);
            PodcastPublishOutlets outlets;
            outlets.finished = [&](const PodcastPublishSummary &result) {
                summary = result;
                loop.quit();
            };
            publish.start(outlets);
            loop.exec();
            return summary;
        };

        PodcastPublishSummary summary = runOnce(true);
        QVERIFY2(!summary.ok() && !summary.feedUploaded, qPrintable(summary.lines().join(QLatin1Char('\n'))));
        QCOMPARE(summary.failed.size(), 1);
        QCOMPARE(summary.failed.first().first, QStringLiteral("tide.wav"));
        const qint64 partial = QFileInfo(remote).size();
        QVERIFY2(partial > 0 && partial < size, qPrintable(QString::number(partial)));

        summary = runOnce(false);
        QVERIFY2(summary.ok(), qPrintable(summary.lines().join(QLatin1Char('\n')) + server.log()));
        QCOMPARE(summary.resumed, QStringList{QStringLiteral("tide.wav")});
        QVERIFY(summary.feedUploaded);
        QCOMPARE(TestFiles::read(remote), TestFiles::read(wav));
        QVERIFY(QFile::exists(server.homeFile(QStringLiteral("feed.xml"))));
    }

    // FTP with TLS from the first byte: trusted on the first login like explicit TLS, files
    // stored over it.
    void implicitTls()
    {
        RealServer server(Kind::VsftpdImplicitTls);
        if (!server.unavailable().isEmpty())
            QSKIP(qPrintable(server.unavailable()));
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        trustOnFirstLogin(server);
        writeSite({{QStringLiteral("a.css"), "a\n"}, {QStringLiteral("b.jpg"), QByteArray(100000, 'b')}});
        const FtpUploadSummary summary = upload(server);
        QVERIFY2(summary.ok(), qPrintable(summary.lines().join(QLatin1Char('\n'))));
        QCOMPARE(TestFiles::read(server.homeFile(kRemoteOnDisk + QStringLiteral("/b.jpg"))), QByteArray(100000, 'b'));
    }

    void commandLineTrust_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("certificate") << Kind::ProftpdTls;
        QTest::newRow("host key") << Kind::OpenSsh;
    }
    // The command line never asks: it refuses, prints the fingerprint and the option that
    // trusts it, and trusts it only when the option names that very fingerprint.
    void commandLineTrust()
    {
        QFETCH(Kind, kind);
        RealServer server(kind);
        if (!server.unavailable().isEmpty())
            QSKIP(qPrintable(server.unavailable()));
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        const QString fingerprint = server.isTls() ? server.certificateSha256() : server.hostKeySha256();
        QVERIFY(TestFiles::write(m_work.filePath(QStringLiteral("feed.xml")), "<rss/>\n"));
        const auto upload = [&](const QStringList &extra) {
            QProcess cli;
            cli.start(qEnvironmentVariable("TALLOWMERE_CLI"),
                      QStringList{QStringLiteral("upload-feed"), m_work.filePath(QStringLiteral("feed.xml")),
                                  QStringLiteral("--server"), server.address(), QStringLiteral("--user"), server.user(),
                                  QStringLiteral("--dir"), QStringLiteral("feeds"), QStringLiteral("--password-stdin"),
                                  QStringLiteral("--force")}
                          + extra);
            cli.write(server.password().toUtf8() + '\n');
            cli.closeWriteChannel();
            cli.waitForFinished(2 * kWaitMs);
            return std::make_pair(cli.exitCode(),
                                  QString::fromUtf8(cli.readAllStandardOutput() + cli.readAllStandardError()));
        };
        auto [status, output] = upload({});
        QCOMPARE(status, 1);
        QVERIFY2(output.contains(QStringLiteral("--trust-fingerprint ") + fingerprint), qPrintable(output));
        std::tie(status, output) = upload({QStringLiteral("--trust-fingerprint"), QStringLiteral("SHA256:AAAA")});
        QCOMPARE(status, 1);
        QVERIFY2(output.contains(QStringLiteral("nothing was trusted")), qPrintable(output));
        QVERIFY(!QFile::exists(server.homeFile(QStringLiteral("feeds/feed.xml"))));
        std::tie(status, output) = upload({QStringLiteral("--trust-fingerprint"), fingerprint});
        QVERIFY2(status == 0, qPrintable(output.right(1500)));
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("feeds/feed.xml"))), QByteArray("<rss/>\n"));
        // Remembered: the next run needs no option.
        std::tie(status, output) = upload({});
        QVERIFY2(status == 0, qPrintable(output.right(1500)));
        QVERIFY(!output.contains(server.password()));
    }

    void changedIdentityRefused_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("certificate") << Kind::ProftpdTls;
        QTest::newRow("host key") << Kind::OpenSsh;
    }
    // A server that shows another certificate or key than the one trusted is refused with a
    // warning, before the password goes out.
    void changedIdentityRefused()
    {
        QFETCH(Kind, kind);
        RealServer server(kind);
        if (!server.unavailable().isEmpty())
            QSKIP(qPrintable(server.unavailable()));
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        trustOnFirstLogin(server);
        QVERIFY(server.replaceIdentity());
        const qsizetype logBefore = server.log().size();
        FtpClient client;
        client.setTimeouts(5000, 5000);
        QVERIFY(!logIn(client, server));
        QVERIFY(client.untrustedPeer().changed);
        QVERIFY2(client.lastErrorText().startsWith(QStringLiteral("WARNING: the ")),
                 qPrintable(client.lastErrorText()));
        QVERIFY(client.lastErrorText().contains(QStringLiteral("has changed since you trusted it")));
        QVERIFY(!server.log().mid(logBefore).contains(QStringLiteral("Accepted password")));
    }
};

QTEST_GUILESS_MAIN(TestRealServers)
#include "tst_realservers.moc"
