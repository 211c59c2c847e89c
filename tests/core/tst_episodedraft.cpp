#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelTree.h"
#include "core/podcast/EpisodeDraft.h"
#include "core/podcast/EpisodeItems.h"

#include <QDateTime>
#include <QTest>

// The rules "Add item" and `item add` share.
class TestEpisodeDraft : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rules_data()
    {
        QTest::addColumn<QByteArray>("title");
        QTest::addColumn<QByteArray>("link");
        QTest::addColumn<QByteArray>("enclosure");
        QTest::addColumn<QByteArray>("date");
        QTest::addColumn<QByteArray>("episode");
        QTest::addColumn<QByteArray>("season");
        QTest::addColumn<QString>("problem");
        const QByteArray date = "Mon, 02 Mar 2026 08:00:00 GMT";
        const QByteArray url = "https://a.example/1.mp3";
        QTest::newRow("plain item") << QByteArray("T") << QByteArray("https://a.example/") << QByteArray() << date
                                    << QByteArray() << QByteArray() << QString();
        QTest::newRow("episode without a link") << QByteArray("T") << QByteArray() << url << QByteArray()
                                                << QByteArray("999999") << QByteArray("9999") << QString();
        QTest::newRow("blank title") << QByteArray(" ") << QByteArray("L") << QByteArray() << QByteArray()
                                     << QByteArray() << QByteArray() << "No link title entered!, please correct.";
        QTest::newRow("plain item without a link")
            << QByteArray("T") << QByteArray(" ") << QByteArray() << QByteArray() << QByteArray() << QByteArray()
            << "No link entered!, please correct.";
        QTest::newRow("not a date") << QByteArray("T") << QByteArray("L") << QByteArray() << QByteArray("yesterday")
                                    << QByteArray() << QByteArray()
                                    << "\"yesterday\" is not an RFC 822 date, as in \"Sat, 07 Sep 2002 09:42:31 GMT\".";
        QTest::newRow("wrong weekday")
            << QByteArray("T") << QByteArray("L") << QByteArray() << QByteArray("Sun, 02 Mar 2026 08:00:00 GMT")
            << QByteArray() << QByteArray()
            << "\"Sun, 02 Mar 2026 08:00:00 GMT\" names the wrong day of the week: it should start \"Mon,\".";
        const QString episodeRange = QStringLiteral("is not an episode number: a whole number from 1 to 999999.");
        for (const char *bad : {"0", "1000000", "x1", "+5", "1.5", "-3"})
            QTest::addRow("episode %s", bad)
                << QByteArray("T") << QByteArray() << url << QByteArray() << QByteArray(bad) << QByteArray()
                << QStringLiteral("\"%1\" %2").arg(QLatin1String(bad), episodeRange);
        QTest::newRow("season too high") << QByteArray("T") << QByteArray() << url << QByteArray() << QByteArray("1")
                                         << QByteArray("10000")
                                         << "\"10000\" is not a season number: a whole number from 1 to 9999.";
    }
    void rules()
    {
        QFETCH(QByteArray, title);
        QFETCH(QByteArray, link);
        QFETCH(QByteArray, enclosure);
        QFETCH(QByteArray, date);
        QFETCH(QByteArray, episode);
        QFETCH(QByteArray, season);
        QFETCH(QString, problem);
        EpisodeDraft draft;
        draft.item.title = title;
        draft.item.link = link;
        draft.item.pubDate = date;
        draft.episode.enclosureUrl = enclosure;
        draft.episode.episode = episode;
        draft.episode.season = season;
        ChannelTree tree;
        tree.buildNewChannel(ChannelTree::kNewTitle, ChannelTree::kNewLink, ChannelTree::kNewDescription,
                             QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
        const int before = tree.topLevelCount();
        QString error;
        const ChannelNode *added = draft.add(tree, &error);
        QCOMPARE(error, problem);
        QCOMPARE(added != nullptr, problem.isEmpty());
        QCOMPARE(tree.topLevelCount(), before + (added ? 1 : 0));
        if (added) {
            QVERIFY(EpisodeItems::hasGuid(*added));
            QCOMPARE(EpisodeItems::read(tree, *added).episode, episode);
        }
    }
};

QTEST_GUILESS_MAIN(TestEpisodeDraft)
#include "tst_episodedraft.moc"
