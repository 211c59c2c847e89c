/*
 * Asks a local HTTP server about media files and looks at both the answer and the requests it
 * took. Routes are set once, before the first test, and shared by the others; a key with HEAD in
 * front of the path answers that method apart from the plain path. One table covers the answer
 * itself, another the sentences made from an answer and what an enclosure says, and a separate
 * test covers a port where nothing listens.
 */
#include "LocalHttpServer.h"
#include "TestWait.h"
#include "core/podcast/RemoteMediaCheck.h"

#include <QTcpServer>
#include <QTest>

// The server side of an enclosure: what a HEAD and a ranged GET find there, and how that is
// compared with what the enclosure says.
class TestRemoteMediaCheck : public QObject
{
    Q_OBJECT

private:
    // One server serves the whole class, so its list of requests grows from row to row; a test
    // that looks at the list notes its size first and compares just the tail.
    LocalHttpServer m_server;
    // 12345 differs clearly from the single byte a ranged request brings, so a length taken from
    // the partial body shows up. The difference rows repeat the number and have to change with it.
    const QByteArray m_audio = QByteArray(12345, 'a');
    static constexpr qint64 kLargeFile = 200037680;

    // Callers change a copy of this well-behaved route to get the odd servers. An empty type
    // leaves the Content-Type header out instead of sending an empty one.
    LocalHttpServer::Route audioRoute(const QByteArray &type = "audio/mpeg") const
    {
        LocalHttpServer::Route route;
        route.body = m_audio;
        route.honourRange = true;
        if (!type.isEmpty())
            route.headers.append({"Content-Type", type});
        return route;
    }

    static LocalHttpServer::Route refusal(int status, const QByteArray &reason)
    {
        LocalHttpServer::Route route;
        route.status = status;
        route.reason = reason;
        return route;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_server.setRoute(QStringLiteral("/ep1.mp3"), audioRoute());
        m_server.setRoute(QStringLiteral("/typed.mp3"), audioRoute("audio/mpeg; charset=binary"));
        m_server.setRoute(QStringLiteral("/untyped.mp3"), audioRoute(""));
        m_server.setRoute(QStringLiteral("/wave.wav"), audioRoute("audio/x-wav"));

        // HEAD refused: only the ranged GET tells.
        m_server.setRoute(QStringLiteral("/no-head.mp3"), audioRoute());
        m_server.setRoute(QStringLiteral("HEAD /no-head.mp3"), refusal(405, "Method Not Allowed"));
        // HEAD answered without a length (the close ends it), the range then gives it.
        LocalHttpServer::Route lengthless = audioRoute();
        lengthless.sendLength = false;
        m_server.setRoute(QStringLiteral("HEAD /lengthless.mp3"), lengthless);
        // The partial answer names the total in Content-Range, as in bytes 0-0/12345; that is
        // where the length comes from once HEAD gave none.
        m_server.setRoute(QStringLiteral("/lengthless.mp3"), audioRoute());
        // HEAD refused and ranges ignored: the whole answer's length counts, its body is not read.
        LocalHttpServer::Route whole = audioRoute();
        whole.honourRange = false;
        m_server.setRoute(QStringLiteral("/no-range.mp3"), whole);
        m_server.setRoute(QStringLiteral("HEAD /no-range.mp3"), refusal(501, "Not Implemented"));

        m_server.setRedirect(QStringLiteral("/moved.mp3"), QStringLiteral("/ep1.mp3"));

        // A HEAD answer for a file larger than any body a fetch would take: its length is the
        // answer, no GET follows (an episode of hundreds of MB).
        LocalHttpServer::Route large = audioRoute("audio/x-wav");
        // The server's own length would be that of the 12345-byte body, so it is switched off and
        // the header added by hand is the one length sent.
        large.sendLength = false;
        large.headers.append({"Content-Length", QByteArray::number(kLargeFile)});
        m_server.setRoute(QStringLiteral("HEAD /large.wav"), large);
    }

    // Each row lists its requests in full and in order, so a needless GET fails the row even when
    // the answer is right.
    void answers_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("reached");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("requests");

        const qint64 size = m_audio.size();
        QTest::newRow("HEAD") << "/ep1.mp3" << true << size << "audio/mpeg" << QStringList{"HEAD /ep1.mp3"};
        QTest::newRow("type parameters dropped")
            << "/typed.mp3" << true << size << "audio/mpeg" << QStringList{"HEAD /typed.mp3"};
        QTest::newRow("HEAD refused") << "/no-head.mp3" << true << size << "audio/mpeg"
                                      << QStringList{"HEAD /no-head.mp3", "GET /no-head.mp3"};
        QTest::newRow("HEAD without length") << "/lengthless.mp3" << true << size << "audio/mpeg"
                                             << QStringList{"HEAD /lengthless.mp3", "GET /lengthless.mp3"};
        QTest::newRow("range ignored") << "/no-range.mp3" << true << size << "audio/mpeg"
                                       << QStringList{"HEAD /no-range.mp3", "GET /no-range.mp3"};
        QTest::newRow("HEAD of a large file")
            << "/large.wav" << true << kLargeFile << "audio/x-wav" << QStringList{"HEAD /large.wav"};
        QTest::newRow("redirect followed")
            << "/moved.mp3" << true << size << "audio/mpeg" << QStringList{"HEAD /moved.mp3", "HEAD /ep1.mp3"};
        // No route exists here. A failed HEAD does not settle the matter, since a server may
        // refuse just that method, so the GET is tried too; the length stays -1 for unknown.
        QTest::newRow("missing") << "/gone.mp3" << false << qint64(-1) << ""
                                 << QStringList{"HEAD /gone.mp3", "GET /gone.mp3"};
    }

    void answers()
    {
        QFETCH(QString, path);
        QFETCH(bool, reached);
        QFETCH(qint64, length);
        QFETCH(QString, type);
        QFETCH(QStringList, requests);

        const qsizetype before = m_server.requests().size();
        const RemoteMediaCheck::Answer answer = TestWait::ask(m_server.url(path), 5000);
        QCOMPARE(answer.reached, reached);
        QCOMPARE(answer.length, length);
        QCOMPARE(answer.mediaType, type);
        QCOMPARE(m_server.requests().mid(before), requests);
        if (!reached)
            QVERIFY2(answer.message.contains(QStringLiteral("404")), qPrintable(answer.message));
        // Bytes 0 to 0 are one byte, so a server that obeys the range sends no more of the episode
        // than that.
        if (reached && requests.last().startsWith(QLatin1String("GET")))
            QCOMPARE(m_server.lastHeader("Range"), QByteArray("bytes=0-0"));
    }

    // A port is taken from the system and given back, which yields a local address where nothing
    // listens. With no answer to compare, differences() returns the failure message alone and says
    // nothing about length or type.
    void unreachableServerIsNotAskedTwice()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        // The port must be read before close(), after which serverPort() gives 0.
        const QString address = QStringLiteral("http://127.0.0.1:%1/ep1.mp3").arg(closed.serverPort());
        closed.close();
        const RemoteMediaCheck::Answer answer = TestWait::ask(address, 5000);
        QVERIFY(!answer.reached);
        QVERIFY2(answer.message.contains(address), qPrintable(answer.message));
        QCOMPARE(RemoteMediaCheck::differences(answer, 1, QStringLiteral("audio/mpeg")), QStringList{answer.message});
    }

    void differences_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<qint64>("expectedLength");
        QTest::addColumn<QString>("expectedType");
        QTest::addColumn<QStringList>("parts"); // one per difference

        QTest::newRow("agree") << "/ep1.mp3" << qint64(12345) << "audio/mpeg" << QStringList();
        // Zero and an empty type mean the enclosure is not filled in yet, so 12345 against 0 is no
        // difference.
        QTest::newRow("nothing expected yet") << "/ep1.mp3" << qint64(0) << "" << QStringList();
        QTest::newRow("length differs") << "/ep1.mp3" << qint64(999) << "audio/mpeg"
                                        << QStringList{"Length: the server has 12345 bytes, the enclosure says 999."};
        QTest::newRow("type differs") << "/ep1.mp3" << qint64(12345) << "audio/ogg"
                                      << QStringList{
                                             "Type: the server sends audio/mpeg, the enclosure says audio/ogg."};
        QTest::newRow("both differ") << "/ep1.mp3" << qint64(1) << "video/mp4" << QStringList{"Length:", "Type:"};
        // The route sends audio/x-wav, the enclosure says audio/wav; comparing plain strings would
        // report a difference where there is none.
        QTest::newRow("old and registered names are one type")
            << "/wave.wav" << qint64(12345) << "audio/wav" << QStringList();
        QTest::newRow("server sends no type")
            << "/untyped.mp3" << qint64(12345) << "audio/mpeg" << QStringList{"does not say what type"};
    }

    void differences()
    {
        QFETCH(QString, path);
        QFETCH(qint64, expectedLength);
        QFETCH(QString, expectedType);
        QFETCH(QStringList, parts);
        const QStringList found =
            RemoteMediaCheck::differences(TestWait::ask(m_server.url(path), 5000), expectedLength, expectedType);
        // The counts must agree before the loop, since parts is read with the indexes of found;
        // QCOMPARE leaves the function on a mismatch.
        QCOMPARE(found.size(), parts.size());
        for (qsizetype i = 0; i < found.size(); ++i)
            QVERIFY2(found.at(i).contains(parts.at(i)), qPrintable(found.at(i)));
    }
};

QTEST_MAIN(TestRemoteMediaCheck)
#include "tst_remotemediacheck.moc"
