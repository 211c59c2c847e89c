/*
 * Tests soundbites in three steps: turning a typed time into plain seconds, judging a list against
 * the episode length, and bringing the elements of an item in line with a list. The first two are
 * table driven: the _data slot fills the rows, and the slot of the same name runs once for each
 * row. The last one edits a tree and reads it back.
 */
#include "TreeText.h"
#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelEdit.h"
#include "core/channel/ChannelTree.h"
#include "core/podcast/Soundbites.h"

#include <QTest>

// Soundbite times as people type them and as the namespace spells them, the rules a soundbite
// keeps, and the elements in an item.
class TestSoundbites : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secondsText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("spelled"); // empty: not a time
        QTest::newRow("whole seconds stay") << "73" << QByteArray("73");
        // Plain seconds only lose the blanks around them; the trailing zero stays. A clock time is
        // converted instead, so "0:00:01.250" below becomes "1.25".
        QTest::newRow("fraction stays as typed") << " 73.50 " << QByteArray("73.50");
        QTest::newRow("comma") << "73,5" << QByteArray("73.5");
        // 1 * 60 + 13.5 = 73.5; with hours, 3600 + 60 + 13 = 3673.
        QTest::newRow("minutes") << "1:13.5" << QByteArray("73.5");
        QTest::newRow("hours") << "01:01:13" << QByteArray("3673");
        QTest::newRow("milliseconds") << "0:00:01.250" << QByteArray("1.25");
        // After a colon the seconds must stay below 60, while 73 without a colon is fine.
        QTest::newRow("seconds past 59 after a colon") << "1:75" << QByteArray();
        QTest::newRow("negative") << "-5" << QByteArray();
        QTest::newRow("words") << "soon" << QByteArray();
        QTest::newRow("empty") << "" << QByteArray();
    }
    void secondsText()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, spelled);
        // A refused text yields no value, which value_or() turns into the empty array the table
        // uses for it.
        QCOMPARE(Soundbites::secondsText(typed).value_or(QByteArray()), spelled);
    }

    void problem_data()
    {
        QTest::addColumn<QList<Soundbite>>("soundbites");
        QTest::addColumn<QByteArray>("duration");
        QTest::addColumn<QString>("problem");
        // Start, duration, title. The second one ends at 73.5 + 42.25 = 115.75 s, inside the 120 s
        // that the table spells as "00:02:00", "120" and "2:00".
        const QList<Soundbite> good = {{"0", "15", "Intro"}, {"73.5", "42.25", ""}};
        QTest::newRow("within") << good << QByteArray("00:02:00") << QString();
        // Without an episode length the end cannot be judged, so even a start at 5000 s passes.
        QTest::newRow("episode length unknown") << QList<Soundbite>{{"5000", "30", ""}} << QByteArray() << QString();
        // 90 + 30 = 120: the limit itself is still allowed.
        QTest::newRow("ends exactly at the end")
            << QList<Soundbite>{{"90", "30", ""}} << QByteArray("120") << QString();
        // 100 + 30.5 = 130.5. Soundbites are counted from 1, and the title is quoted only where
        // there is one.
        QTest::newRow("past the end")
            << (good + QList<Soundbite>{{"100", "30.5", "Gulls"}}) << QByteArray("2:00")
            << "Soundbite 3 (\"Gulls\") ends at 130.5 s, after the end of the episode (120 s).";
        // problem() judges the stored spelling, so clock times must go through secondsText()
        // first.
        QTest::newRow("clock time is not the namespace's spelling")
            << QList<Soundbite>{{"1:13", "15", ""}} << QByteArray()
            << "Soundbite 1: the start \"1:13\" is not a number of seconds, e.g. 73.5.";
        QTest::newRow("no start") << QList<Soundbite>{{"", "15", "Gulls"}} << QByteArray()
                                  << "Soundbite 1 (\"Gulls\"): the start \"\" is not a number of seconds, e.g. 73.5.";
        // A start of 0 is valid, as in the first good soundbite, but a duration of 0 is not.
        QTest::newRow("zero duration")
            << QList<Soundbite>{{"3", "0.0", ""}} << QByteArray()
            << "Soundbite 1: the duration \"0.0\" is not a number of seconds above 0, e.g. 42.25.";
    }
    void problem()
    {
        QFETCH(QList<Soundbite>, soundbites);
        QFETCH(QByteArray, duration);
        QFETCH(QString, problem);
        QCOMPARE(Soundbites::problem(soundbites, duration), problem);
    }

    void elementsOfAnItem()
    {
        ChannelTree tree;
        TreeText::build(tree, {"Title", "\tShow", "Item - One", "\tTitle", "\t\tOne", "\tpodcast:soundbite", "\t\tOld",
                               "\tlink", "\t\thttps://a.example/1"});
        ChannelNode *item = tree.topLevel(1);
        // Child 0 is the title, child 1 the soundbite. Soundbite has no place for data-clip, so
        // read() drops it and write() must leave it on the element.
        ChannelAttributes::setAttributes(tree, item->child(1),
                                         {{"startTime", "1"}, {"duration", "2"}, {"data-clip", "a"}});
        QCOMPARE(Soundbites::read(tree, *item), (QList<Soundbite>{{"1", "2", "Old"}}));

        // The first changes in place (an attribute of the feed's own stays), the second is added.
        const QList<Soundbite> wanted = {{"5", "20", "New"}, {"60", "15.5", ""}};
        Soundbites::write(tree, item, wanted);
        QCOMPARE(Soundbites::read(tree, *item), wanted);
        QCOMPARE(ChannelAttributes::attribute(*item->child(1), "data-clip"), QByteArray("a"));

        ChannelEdit edit;
        tree.setRecorder(&edit);
        Soundbites::write(tree, item, Soundbites::read(tree, *item));
        tree.setRecorder(nullptr);
        QVERIFY(edit.isEmpty()); // unchanged: no change at all

        // An empty list removes the soundbites and nothing else.
        Soundbites::write(tree, item, {});
        QCOMPARE(Soundbites::read(tree, *item), QList<Soundbite>());
        QCOMPARE(item->childCount(), 2); // title and link stay
    }
};

QTEST_MAIN(TestSoundbites)
#include "tst_soundbites.moc"
