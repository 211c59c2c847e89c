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

    // Persons and soundbites go in with the episode; each is checked before anything is added.
    void personsAndSoundbites()
    {
        ChannelTree tree;
        tree.buildNewChannel(ChannelTree::kNewTitle, ChannelTree::kNewLink, ChannelTree::kNewDescription,
                             QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
        EpisodeDraft draft;
        draft.item.title = "T";
        draft.episode.enclosureUrl = "https://a.example/1.mp3";
        draft.episode.duration = "60";
        draft.episode.persons = {{"Ann", "host", "", "", ""}, {"", "guest", "", "https://a.example/b.jpg", ""}};
        draft.episode.soundbites = {{"10", "20", "Gulls"}};
        const int before = tree.topLevelCount();
        QString error;
        QVERIFY(!draft.add(tree, &error));
        QCOMPARE(error, QStringLiteral("Person 2 has no name: podcast apps show a person by the name."));
        draft.episode.persons[1].name = "Ben";
        draft.episode.soundbites.append({"50", "10.5", ""});
        QVERIFY(!draft.add(tree, &error));
        QVERIFY2(error.contains(QLatin1String("after the end of the episode")), qPrintable(error));
        QCOMPARE(tree.topLevelCount(), before);

        draft.episode.soundbites.last().duration = "10";
        const ChannelNode *added = draft.add(tree, &error);
        QVERIFY2(added, qPrintable(error));
        const EpisodeFields read = EpisodeItems::read(tree, *added);
        QCOMPARE(read.persons, draft.episode.persons);
        QCOMPARE(read.soundbites, draft.episode.soundbites);
    }
};

QTEST_GUILESS_MAIN(TestEpisodeDraft)
#include "tst_episodedraft.moc"
