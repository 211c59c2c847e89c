#include "RealServer.h"
#include "TestFiles.h"
#include "core/net/FtpClient.h"
#include "core/upload/FtpUploadRun.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kWaitMs = 30000;
// Blanks and letters beyond ASCII in both folder names.
const QString kRemoteFolder = QStringLiteral("My Blog\\Ünïcödé été");
const QString kRemoteOnDisk = QStringLiteral("My Blog/Ünïcödé été");

using Kind = RealServer::Kind;

// Pages go in ASCII type: vsftpd (by default) keeps the CR LF line ends they travel with.
QByteArray asStored(const QString &name, QByteArray bytes)
{
    if (name.endsWith(QLatin1String(".htm")))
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

    // One run over a fresh connection, as the window and the command line make one; `onStore`
    // sees every store begin.
    FtpUploadSummary upload(const RealServer &server, const std::function<void(FtpUploadRun &, int)> &onStore = {})
    {
        FtpClient client;
        client.setTimeouts(5000, 5000);
        if (server.isTls())
            client.setTrustedCertificates(server.certificateFile());
        if (!client.login(server.address(), server.user(), server.password()) || !client.waitForIdle(kWaitMs)
            || !client.isConnected()) {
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
        const FtpUploadSummary summary = run.run(files, options, outlets);
        client.logout();
        client.waitForIdle(kWaitMs);
        return summary;
    }

private Q_SLOTS:
    void init() { QDir(records()).removeRecursively(); }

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
        if (server.isSftp()) {
            // Until the client learns to ask, the host key is known beforehand.
            QVERIFY(TestFiles::write(QDir::homePath() + QStringLiteral("/.ssh/known_hosts"), server.knownHostsLine()));
        }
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
            QCOMPARE(asStored(it.key(), TestFiles::read(remote + it.key())), it.value());

        // An edit and a deletion; a foreign file in the uploaded folder is left alone.
        placeForeign(server, kRemoteOnDisk + QStringLiteral("/notes.txt"));
        files[QStringLiteral("index.htm")] = "<p>second</p>\n";
        files.remove(QStringLiteral("style.css"));
        writeSite(files);
        summary = upload(server);
        QVERIFY2(summary.ok(), qPrintable(summary.lines().join(QLatin1Char('\n'))));
        QCOMPARE(summary.stored, QStringList{QStringLiteral("index.htm")});
        QCOMPARE(summary.deleted, QStringList{QStringLiteral("style.css")});
        QCOMPARE(asStored(QStringLiteral("index.htm"), TestFiles::read(remote + QStringLiteral("index.htm"))),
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
            QCOMPARE(asStored(it.key(), TestFiles::read(remote + it.key())), it.value());

        // Nothing left to do.
        summary = upload(server);
        QVERIFY(summary.ok());
        QVERIFY(summary.stored.isEmpty());
        QVERIFY(summary.deleted.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRealServers)
#include "tst_realservers.moc"
