#include "FtpTestServer.h"
#include "TestFiles.h"
#include "TestWait.h"
#include "core/net/FtpClient.h"
#include "core/settings/FtpAccount.h"
#include "core/settings/SettingsStore.h"
#include "core/upload/FeedUpload.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kWaitMs = 30000;
const QString kUser = QLatin1String(FtpTestServer::kUser);
const QString kPassword = QLatin1String(FtpTestServer::kPassword);

// A podcast feed the validator passes, and the same with one error.
QByteArray cleanFeed()
{
    return TestFiles::read(QStringLiteral(TALLOWMERE_TEST_DATA "/podcast/show.xml"));
}

QByteArray brokenFeed()
{
    return cleanFeed().replace("length=\"12345\"", "length=\"0\"");
}

// How one request ended, as its caller hears it.
struct Ended
{
    int finishedCalls = 0;
    bool finishedInsideStart = false;
    int asked = 0;
    QStringList askedAbout;
    QStringList storedAs;
    FeedUploadSummary summary;
};

} // namespace

class TestFeedUpload : public QObject
{
    Q_OBJECT

    QTemporaryDir m_work;

    // Starts one upload and waits for its end; `answer` is what the caller says to a feed with
    // errors (nullopt: the caller gives no outlet for that question).
    Ended upload(FtpClient &client, const FeedUploadRequest &request, std::optional<bool> answer)
    {
        Ended ended;
        FeedUpload feedUpload(client);
        FeedUploadOutlets outlets;
        if (answer) {
            outlets.sendDespite = [&ended, answer](const QStringList &problems) {
                ++ended.asked;
                ended.askedAbout = problems;
                return *answer;
            };
        }
        outlets.stored = [&ended](const FtpUploadFile &, const QString &remoteName, bool ok) {
            if (ok)
                ended.storedAs << remoteName;
        };
        bool inStart = true;
        outlets.finished = [&](const FeedUploadSummary &summary) {
            ++ended.finishedCalls;
            ended.finishedInsideStart = inStart;
            ended.summary = summary;
        };
        if (!feedUpload.start(request, outlets))
            return ended;
        inStart = false;
        // A second request on the same road is refused while the first one runs.
        if (feedUpload.start(request, outlets))
            ended.finishedCalls = -100;
        if (!QTest::qWaitFor([&ended] { return ended.finishedCalls > 0; }, kWaitMs))
            qWarning("the upload did not end");
        // Told once: nothing more arrives later.
        QTest::qWait(50);
        return ended;
    }

    FeedUploadRequest requestFor(const FtpTestServer &server, const QString &feed)
    {
        FeedUploadRequest request;
        request.account = {server.address(), kUser, kPassword, QStringLiteral("public\\rss")};
        request.feedPath = feed;
        return request;
    }

private Q_SLOTS:
    void init() { QFile::remove(SettingsStore().fileName()); }

    // The validator decides before anything reaches the server; a feed goes up over a login of
    // its own or over the caller's connection, and the server is left afterwards.
    void uploadsTheFeed_data()
    {
        QTest::addColumn<bool>("broken");
        QTest::addColumn<bool>("force");
        QTest::addColumn<int>("answer"); // -1: no question outlet, 0: no, 1: yes
        QTest::addColumn<bool>("connectedBefore");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("asked");
        QTest::newRow("clean feed") << false << false << 1 << false << true << 0;
        QTest::newRow("clean feed over the caller's connection") << false << false << -1 << true << true << 0;
        QTest::newRow("errors, forced") << true << true << 0 << false << true << 0;
        QTest::newRow("errors, the caller agrees") << true << false << 1 << true << true << 1;
        QTest::newRow("errors, the caller declines") << true << false << 0 << false << false << 1;
        QTest::newRow("errors, the caller declines while connected") << true << false << 0 << true << false << 1;
        QTest::newRow("errors, nobody to ask") << true << false << -1 << false << false << 0;
    }
    void uploadsTheFeed()
    {
        QFETCH(bool, broken);
        QFETCH(bool, force);
        QFETCH(int, answer);
        QFETCH(bool, connectedBefore);
        QFETCH(bool, stored);
        QFETCH(int, asked);
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        const QString feed = m_work.filePath(QStringLiteral("show.xml"));
        const QByteArray text = broken ? brokenFeed() : cleanFeed();
        QVERIFY(TestFiles::write(feed, text));
        FtpClient client;
        client.setTimeouts(5000, 5000);
        if (connectedBefore) {
            QVERIFY(client.login(server.address(), kUser, kPassword));
            QVERIFY(TestWait::ftpIdle(client, kWaitMs));
            QVERIFY(client.isConnected());
        }
        FeedUploadRequest request = requestFor(server, feed);
        request.force = force;

        const Ended ended =
            upload(client, request, answer < 0 ? std::optional<bool>() : std::optional<bool>(answer == 1));
        QCOMPARE(ended.finishedCalls, 1);
        QVERIFY(!ended.finishedInsideStart);
        QCOMPARE(ended.asked, asked);
        if (asked)
            QCOMPARE(ended.askedAbout, ended.summary.problems);
        QCOMPARE(ended.summary.problems.isEmpty(), !broken);
        QCOMPARE(server.commands().count("USER webmaster"), (stored || connectedBefore) ? 1 : 0);
        if (!stored) {
            QCOMPARE(ended.summary.outcome, FeedUploadSummary::Outcome::Refused);
            QVERIFY(server.stores().isEmpty());
            // A refusal leaves the caller's connection as it was.
            QCOMPARE(client.isConnected(), connectedBefore);
            return;
        }
        QCOMPARE(ended.summary.outcome, FeedUploadSummary::Outcome::Stored);
        QVERIFY(ended.summary.ok());
        QCOMPARE(ended.storedAs, QStringList{"public\\rss\\show.xml"});
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("public/rss/show.xml"))), text);
        QCOMPARE(server.typeBefore("STOR /public/rss/show.xml"), QByteArray("TYPE A"));
        // Told only once the server has said goodbye.
        QVERIFY(!client.isConnected());
        QVERIFY(!client.isBusy());
        QCOMPARE(server.commands().last(), QByteArray("QUIT"));
    }

    // Each way a feed does not arrive ends with the reason, and never as stored.
    void failures()
    {
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        const QString feed = m_work.filePath(QStringLiteral("show.xml"));
        QVERIFY(TestFiles::write(feed, cleanFeed()));

        FtpClient client;
        client.setTimeouts(5000, 5000);
        FeedUploadRequest request = requestFor(server, feed);
        request.account.password = QStringLiteral("Not-the-pw-19aa");
        Ended ended = upload(client, request, true);
        QCOMPARE(ended.finishedCalls, 1);
        QCOMPARE(ended.summary.outcome, FeedUploadSummary::Outcome::NotLoggedIn);
        QVERIFY2(ended.summary.login.error.contains(QLatin1String("530")), qPrintable(ended.summary.login.error));
        QVERIFY(!ended.summary.login.error.contains(request.account.password));
        QVERIFY(server.stores().isEmpty());

        // A feed file that is not there: the store names it, and the server is left.
        request = requestFor(server, m_work.filePath(QStringLiteral("never-saved.xml")));
        ended = upload(client, request, true);
        QCOMPARE(ended.finishedCalls, 1);
        QCOMPARE(ended.summary.outcome, FeedUploadSummary::Outcome::Failed);
        QVERIFY(!ended.summary.ok());
        QVERIFY(ended.summary.problems.isEmpty()); // unreadable: left to the store
        const QStringList lines = ended.summary.upload.lines();
        QVERIFY2(lines.join(QLatin1Char('\n')).contains(QLatin1String("never-saved.xml")),
                 qPrintable(lines.join(QLatin1Char('\n'))));
        QVERIFY(!client.isConnected());
        QVERIFY(server.stores().isEmpty());
    }

    // Remembering the account is part of the login: the settings are written first, and a
    // login is not even tried when they cannot be.
    void remembersTheAccount()
    {
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        FtpClient client;
        client.setTimeouts(5000, 5000);
        FeedUpload feedUpload(client);
        FeedUploadRequest request = requestFor(server, QString());
        request.rememberAccount = true;
        FtpLogInResult result;
        int ends = 0;
        FtpLogInOutlets outlets;
        outlets.finished = [&](const FtpLogInResult &given) {
            result = given;
            ++ends;
        };
        QVERIFY(feedUpload.logIn(request, outlets));
        QVERIFY(feedUpload.isRunning());
        QCOMPARE(ends, 0);
        QTRY_COMPARE_WITH_TIMEOUT(ends, 1, kWaitMs);
        QVERIFY(result.connected);
        QVERIFY(client.isConnected());
        {
            SettingsStore settings;
            const FtpAccount saved = FtpAccount::read(settings, FtpAccountKeys::feed());
            QCOMPARE(saved.server, server.address());
            QCOMPARE(saved.user, kUser);
            QCOMPARE(saved.password, kPassword);
        }
        QVERIFY(!TestFiles::read(SettingsStore().fileName()).contains(kPassword.toUtf8()));
        TestWait::ftpLogOut(client);

        // Settings that cannot be written: a folder stands where the file goes.
        const QString settingsFile = SettingsStore().fileName();
        QVERIFY(QFile::remove(settingsFile));
        QVERIFY(QDir().mkpath(settingsFile));
        const qsizetype usersBefore = server.commands().count("USER webmaster");
        QVERIFY(feedUpload.logIn(request, outlets));
        QTRY_COMPARE_WITH_TIMEOUT(ends, 2, kWaitMs);
        QVERIFY(QDir().rmdir(settingsFile));
        QVERIFY(result.notRemembered);
        QVERIFY(!result.connected);
        QVERIFY2(result.error.contains(QDir::toNativeSeparators(settingsFile)), qPrintable(result.error));
        QCOMPARE(server.commands().count("USER webmaster"), usersBefore);
    }
};

QTEST_GUILESS_MAIN(TestFeedUpload)
#include "tst_feedupload.moc"
