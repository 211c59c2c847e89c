/*
 * Fetches from a small HTTP server inside the test process with HttpClient and checks how each
 * fetch ends. The routes and the refused address are set up once, before any data function reads
 * them, and are shared by the tests, so a new kind of answer needs a route there and a row in the
 * table. The table test compares the returned Result with the signals counted on the way, and the
 * other tests cover header and signal order, abort, deletion in mid-fetch and completing addresses
 * that lack a scheme.
 */
#include "LocalHttpServer.h"
#include "TestWait.h"
#include "core/net/HttpClient.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

// The test table stores its cells by meta type; this makes the enum known there so that it can be
// a column.
Q_DECLARE_METATYPE(HttpClient::Outcome)

class TestHttpClient : public QObject
{
    Q_OBJECT

private:
    LocalHttpServer m_server;
    // The address of a port that was bound and then closed again; set once at the start and read
    // by the "refused port" row.
    QString m_refusedAddress;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_server.setBody(QStringLiteral("/feed.xml"), "<rss>hello</rss>");
        // Together with the next line this makes the chain /old.xml, /hop.xml, /feed.xml. One
        // target is a full address and the other a bare path, so the client has to resolve both
        // forms.
        m_server.setRedirect(QStringLiteral("/old.xml"), m_server.url(QStringLiteral("/hop.xml")), 301);
        m_server.setRedirect(QStringLiteral("/hop.xml"), QStringLiteral("/feed.xml"));
        // Points at itself, so a fetch can end only by the client's own redirect limit.
        m_server.setRedirect(QStringLiteral("/loop"), QStringLiteral("/loop"));
        m_server.setRedirect(QStringLiteral("/to-ftp"), QStringLiteral("ftp://127.0.0.1/x"));

        LocalHttpServer::Route slow;
        // Takes the request but gives no answer, which keeps a fetch pending for as long as the
        // timeout, abort and deletion tests need it.
        slow.silent = true;
        m_server.setRoute(QStringLiteral("/slow"), slow);

        LocalHttpServer::Route trickle; // a byte every 50 ms: never idle, done after 25 s
        trickle.body = QByteArray(500, 'x');
        trickle.trickleMs = 50;
        m_server.setRoute(QStringLiteral("/trickle"), trickle);

        LocalHttpServer::Route big;
        // Five times the limit of 1000 bytes that outcomes() sets on its client.
        big.body = QByteArray(5000, 'x');
        big.sendLength = false; // only the amount received tells
        m_server.setRoute(QStringLiteral("/big"), big);
        big.sendLength = true; // refused from the announced length
        m_server.setRoute(QStringLiteral("/big-announced"), big);

        LocalHttpServer::Route deflated;
        // qCompress puts four bytes with the uncompressed length in front of the zlib stream. They
        // are cut off because a "deflate" body starts with the zlib header itself. Unpacked, this
        // is 50 times 17 bytes, 850 in all, which stays below the 1000 byte limit of outcomes().
        deflated.body = qCompress(QByteArray("<rss>packed</rss>").repeated(50)).mid(4); // zlib stream
        deflated.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("deflate")));
        m_server.setRoute(QStringLiteral("/deflated"), deflated);

        LocalHttpServer::Route gzipped; // "<rss>gzipped</rss>" 50 times, as gzip writes it
        // The length after the literal is needed because the data holds zero bytes; without it the
        // QByteArray would end at the first of them. Unpacked it is 50 times 18 bytes, 900 in all,
        // still below the limit of outcomes().
        gzipped.body = QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xb3\x29\x2a\x2e\xb6\x4b\xaf\xca\x2c"
                                  "\x28\x48\x4d\xb1\xd1\x07\x71\x6c\x46\x45\x46\x45\x46\x45\xe8\x28\x02\x00\x5c"
                                  "\x38\x13\xcf\x84\x03\x00\x00",
                                  45);
        gzipped.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip")));
        m_server.setRoute(QStringLiteral("/gzipped"), gzipped);

        LocalHttpServer::Route endlessHead; // more header lines than any server sends
        for (int i = 0; i < 5000; ++i)
            endlessHead.headers.append(qMakePair("X-Filler-" + QByteArray::number(i), QByteArray("x")));
        m_server.setRoute(QStringLiteral("/endless-head"), endlessHead);

        LocalHttpServer::Route forbidden;
        forbidden.status = 403;
        forbidden.reason = "Forbidden";
        m_server.setRoute(QStringLiteral("/forbidden"), forbidden);

        // Port 0 lets the system choose a free port. The listener is destroyed when this function
        // returns, so later connections to that port are refused, as long as no other process
        // takes it meanwhile.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        m_refusedAddress = QStringLiteral("http://127.0.0.1:%1/feed.xml").arg(closed.serverPort());
    }

    // The columns after the address say what the Result must hold. `messagePart` is a piece of the
    // expected message; an empty one matches any text, so such a row leaves the wording open.
    // `redirects` counts the redirected signals, not the requests.
    void outcomes_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<HttpClient::Outcome>("outcome");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("messagePart");
        QTest::addColumn<int>("redirects");

        using O = HttpClient::Outcome;
        const auto local = [this](const char *path) { return m_server.url(QLatin1String(path)); };
        QTest::newRow("success") << local("/feed.xml") << O::Success << 200 << QByteArray("<rss>hello</rss>")
                                 << QString() << 0;
        QTest::newRow("two redirects") << local("/old.xml") << O::Success << 200 << QByteArray("<rss>hello</rss>")
                                       << QString() << 2;
        QTest::newRow("deflate") << local("/deflated") << O::Success << 200
                                 << QByteArray("<rss>packed</rss>").repeated(50) << QString() << 0;
        QTest::newRow("gzip") << local("/gzipped") << O::Success << 200 << QByteArray("<rss>gzipped</rss>").repeated(50)
                              << QString() << 0;
        QTest::newRow("404") << local("/missing.xml") << O::Failure << 404 << QByteArray() << QStringLiteral("404")
                             << 0;
        QTest::newRow("403") << local("/forbidden") << O::Failure << 403 << QByteArray()
                             << QStringLiteral("403 Forbidden") << 0;
        // Ten redirects are followed and reported. The next answer, again a 302, ends the fetch,
        // so the status is 302 and not 0.
        QTest::newRow("redirect loop") << local("/loop") << O::Failure << 302 << QByteArray()
                                       << QStringLiteral("more than 10 times") << 10;
        // The 302 itself arrives, so its status is kept, but the hop is not reported as a redirect
        // because the target is not followed.
        QTest::newRow("redirect to ftp") << local("/to-ftp") << O::Failure << 302 << QByteArray() << QString() << 0;
        // The limit rows expect status 0 although the server did begin to answer: a reply given up
        // for its size is reported without a status.
        QTest::newRow("body over the limit")
            << local("/big") << O::Failure << 0 << QByteArray() << QStringLiteral("larger than") << 0;
        QTest::newRow("announced body over the limit")
            << local("/big-announced") << O::Failure << 0 << QByteArray() << QStringLiteral("larger than") << 0;
        QTest::newRow("head over the limit")
            << local("/endless-head") << O::Failure << 0 << QByteArray() << QStringLiteral("more headers than") << 0;
        // Silence counts as a connection failure, not as a Failure with a status, because the
        // server never answered.
        QTest::newRow("no progress") << local("/slow") << O::ConnectionFailed << 0 << QByteArray()
                                     << QStringLiteral("did not answer") << 0;
        // Bytes keep coming here, so an idle timer alone would let the fetch run its 25 seconds.
        // At one byte every 50 ms, about 20 a second, it has to be ended for its low rate.
        QTest::newRow("crawling server") << local("/trickle") << O::ConnectionFailed << 0 << QByteArray()
                                         << QStringLiteral("sent less than 1024 bytes") << 0;
        QTest::newRow("refused port") << m_refusedAddress << O::ConnectionFailed << 0 << QByteArray()
                                      << QStringLiteral("127.0.0.1") << 0;
        // Names under .invalid are reserved and never resolve, so this row does not depend on a
        // host that might come to exist.
        QTest::newRow("unknown host") << QStringLiteral("http://no-such-host.invalid/feed.xml") << O::HostNotFound << 0
                                      << QByteArray() << QStringLiteral("no-such-host.invalid") << 0;
        // Even an address refused for its scheme has to end through the signals, with one failed
        // and one finished, like a fetch that reached a server.
        QTest::newRow("file scheme") << QStringLiteral("file:///etc/passwd") << O::Failure << 0 << QByteArray()
                                     << QStringLiteral("not an http or https address") << 0;
    }

    // Each row gets its own client, so the spies count the signals of that one fetch. They are
    // attached before the fetch starts, since a signal sent earlier would be missed and the counts
    // at the end would be wrong.
    void outcomes()
    {
        QFETCH(QString, address);
        QFETCH(HttpClient::Outcome, outcome);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, messagePart);
        QFETCH(int, redirects);

        HttpClient client;
        // Short, so that the silent and the crawling route end quickly; pauses of 50 ms between
        // bytes still fit well within it.
        client.setTransferTimeout(300);
        // Lies between the largest good body, 900 bytes once unpacked, and the 5000 bytes of the
        // routes that must be refused.
        client.setMaxBodySize(1000);
        QSignalSpy succeeded(&client, &HttpClient::succeeded);
        QSignalSpy failed(&client, &HttpClient::failed);
        QSignalSpy connectionFailed(&client, &HttpClient::connectionFailed);
        QSignalSpy hostNotFound(&client, &HttpClient::hostNotFound);
        QSignalSpy redirected(&client, &HttpClient::redirected);
        QSignalSpy finished(&client, &HttpClient::finished);

        const HttpClient::Result result = TestWait::fetch(client, address);
        QCOMPARE(result.outcome, outcome);
        QCOMPARE(result.httpStatus, status);
        QCOMPARE(result.body, body);
        QVERIFY2(result.message.contains(messagePart), qPrintable(result.message));
        // A message is present exactly when the fetch did not succeed. This also covers the
        // success rows, whose empty `messagePart` proves nothing in the line above.
        QCOMPARE(result.message.isEmpty(), outcome == HttpClient::Outcome::Success);
        QCOMPARE(redirected.size(), redirects);
        QVERIFY(!client.isRunning());

        // Exactly one end is reported, and `finished` after it.
        QCOMPARE(finished.size(), 1);
        // Of these four counts one must be 1 and the others 0. For the 404 row that is failed 1,
        // succeeded 0, connectionFailed 0 and hostNotFound 0.
        QCOMPARE(succeeded.size(), outcome == HttpClient::Outcome::Success ? 1 : 0);
        QCOMPARE(failed.size(), outcome == HttpClient::Outcome::Failure ? 1 : 0);
        QCOMPARE(connectionFailed.size(), outcome == HttpClient::Outcome::ConnectionFailed ? 1 : 0);
        QCOMPARE(hostNotFound.size(), outcome == HttpClient::Outcome::HostNotFound ? 1 : 0);
    }

    void eventsAndHeaders()
    {
        HttpClient client;
        client.setHeader("From", "first");
        // The same header in another case must replace the first value, since header names ignore
        // case. The server's view of "From" below proves it.
        client.setHeader("from", "Wendmoor RSS import module");
        client.setHeader("Referer", "none");
        QStringList events;
        connect(&client, &HttpClient::connected, this, [&] { events << QStringLiteral("connect"); });
        connect(&client, &HttpClient::redirected, this,
                [&](const QUrl &to) { events << QStringLiteral("redirect ") + to.path(); });
        connect(&client, &HttpClient::succeeded, this, [&] { events << QStringLiteral("success"); });
        QSignalSpy statusTexts(&client, &HttpClient::statusText);

        TestWait::fetch(client, m_server.url(QStringLiteral("/old.xml")));
        // Only the first event and the last three are compared, which leaves open whether the hops
        // use the first connection again or report further ones.
        QCOMPARE(events.first(), QStringLiteral("connect"));
        QCOMPARE(events.mid(events.size() - 3), QStringList({"redirect /hop.xml", "redirect /feed.xml", "success"}));
        QVERIFY(statusTexts.size() > 0);
        QCOMPARE(m_server.lastHeader("From"), QByteArray("Wendmoor RSS import module"));
        QCOMPARE(m_server.lastHeader("Referer"), QByteArray("none"));
        // The test sets no such header, so the offer of gzip has to come from the client's side.
        QVERIFY(m_server.lastHeader("Accept-Encoding").contains("gzip"));
    }

    void abortEndsAsConnectionFailure()
    {
        HttpClient client;
        QList<HttpClient::Outcome> outcomes;
        connect(&client, &HttpClient::finished, this,
                [&outcomes](const HttpClient::Result &result) { outcomes << result.outcome; });
        client.get(m_server.url(QStringLiteral("/slow")));
        QVERIFY(client.isRunning());
        // The event loop does not run between get() and the checks, so abort() has to end the
        // fetch and emit finished before it returns. A finish queued for later would leave
        // `outcomes` empty here.
        client.abort();
        QVERIFY(!client.isRunning());
        QCOMPARE(outcomes.size(), 1);
        QCOMPARE(outcomes.first(), HttpClient::Outcome::ConnectionFailed);
    }

    // Deleted by a slot of its own signal in the middle of a fetch: nothing of it runs afterwards
    // (the sanitizer would see it), and the next client fetches as usual.
    void destroyedMidFetch_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("onceAnswered");
        QTest::newRow("connected, no answer yet") << "/slow" << false;
        QTest::newRow("answered, body trickling in") << "/trickle" << true;
    }

    void destroyedMidFetch()
    {
        QFETCH(QString, path);
        QFETCH(bool, onceAnswered);

        auto *client = new HttpClient;
        // Becomes null when the client is deleted, which lets the test see the deletion without
        // touching the dead object.
        QPointer<HttpClient> watched(client);
        const auto destroy = [client] { delete client; };
        if (onceAnswered) {
            // The trigger is the wording of a status text. If the client's text changes, the slot
            // never deletes it and the wait below runs out. The body still has most of its 25
            // seconds to go at this point.
            connect(client, &HttpClient::statusText, this, [destroy](const QString &text) {
                if (text.startsWith(QLatin1String("Server answered")))
                    destroy();
            });
        } else {
            connect(client, &HttpClient::connected, this, destroy);
        }
        client->get(m_server.url(path));
        QTRY_VERIFY_WITH_TIMEOUT(watched.isNull(), 5000);
        QTest::qWait(200); // the server goes on writing to the closed connection

        // A second client in the same process shows that deleting the first left nothing behind
        // that spoils a later fetch.
        HttpClient next;
        QCOMPARE(TestWait::fetch(next, m_server.url(QStringLiteral("/feed.xml"))).body, QByteArray("<rss>hello</rss>"));
    }

    void addressesWithoutScheme_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("url");
        QTest::newRow("host and path") << "www.example.com/feed.xml"
                                       << "http://www.example.com/feed.xml";
        // QUrl alone would take "localhost" for the scheme and "8080/feed.xml" for the path, so
        // the colon must not be read as the end of a scheme.
        QTest::newRow("host and port") << "localhost:8080/feed.xml"
                                       << "http://localhost:8080/feed.xml";
        QTest::newRow("http kept") << "http://example.com/a,b.rss"
                                   << "http://example.com/a,b.rss";
        // The scheme is recognised in any case; QUrl then writes scheme and host in lower case,
        // while the path keeps its own.
        QTest::newRow("https kept") << "HTTPS://Example.com/x"
                                    << "https://example.com/x";
    }

    void addressesWithoutScheme()
    {
        QFETCH(QString, address);
        QFETCH(QString, url);
        QCOMPARE(HttpClient::urlFromAddress(address).toString(), url);
    }
};

QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_httpclient.moc"
