/*
 * Drives the history picker dialog with two small browser databases in place of the real ones. The
 * databases are written once into a temporary folder, and init and cleanup install and remove the
 * object that points to them around each test, so a picker built in between reads the same three
 * usable entries. The tests choose rows by index and expect the address that the sort order puts
 * there, so new entries in the databases would shift them.
 */
#include "FixedHistory.h"
#include "HistoryFixtures.h"
#include "core/import/BrowserHistory.h"
#include "gui/common/Tfrm_iehistory.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using HistoryFixtures::Visit;

namespace {

// Reads the top-level rows in the order the list holds them, so comparing the result checks the
// sorting as well as the texts.
QStringList column(const QTreeWidget *list, int column)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(column);
    return texts;
}

} // namespace

class TestIeHistory : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    // Its address is handed to BrowserHistory::setCurrent. As a member it outlives each test that
    // uses it.
    FixedHistory m_fixtures;

private Q_SLOTS:
    void initTestCase()
    {
        const QString firefox = m_dir.filePath(QStringLiteral("places.sqlite"));
        const QString chromium = m_dir.filePath(QStringLiteral("History"));
        // Of the eight entries in both databases three are expected in the list: two from this one
        // and one from the next. The titles beginning with "Skipped" make an entry that slips
        // through easy to spot in a failure.
        QVERIFY(HistoryFixtures::writeFirefox(firefox, {{"https://news.example/today", "Today"},
                                                        {"https://example.com/resources/a", "Skipped: res"},
                                                        {"file:///home/me/page.htm", "Skipped: file"},
                                                        {"https://untitled.example/", QString()}}));
        QVERIFY(HistoryFixtures::writeChromium(chromium, {{"about:blank", "Skipped: about"},
                                                          {"mailto:me@example.com", "Skipped: mail"},
                                                          {"javascript:void(0)", "Skipped: script"},
                                                          {"https://blog.example/post", "Blog post"}}));
        m_fixtures.setLocations(
            {{firefox, BrowserHistory::Format::Firefox}, {chromium, BrowserHistory::Format::Chromium}});
    }

    void init() { BrowserHistory::setCurrent(&m_fixtures); }

    // Qt Test runs this after a failed test too. A history that a test installs from a local
    // variable therefore does not stay current for the next test.
    void cleanup() { BrowserHistory::setCurrent(nullptr); }

    void showingListsOnceAndRefreshAppends()
    {
        Tfrm_iehistory picker;
        QCOMPARE(picker.windowTitle(), QStringLiteral("Insert link from Internet Explorer cache"));
        auto *list = picker.findChild<QTreeWidget *>(QStringLiteral("ListView1"));
        QVERIFY(list);
        // Building the dialog reads nothing yet; the rows appear when it is shown.
        QCOMPARE(list->topLevelItemCount(), 0);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));

        // Sorted by the history title; an empty title sorts first and shows a caption of its own.
        const QStringList once{"No title found", "Blog post", "Today"};
        QCOMPARE(column(list, 0), once);
        QCOMPARE(column(list, 1),
                 (QStringList{"https://untitled.example/", "https://blog.example/post", "https://news.example/today"}));
        QCOMPARE(list->headerItem()->text(0), QStringLiteral("Title"));
        QCOMPARE(list->headerItem()->text(1), QStringLiteral("URL"));

        // The button reads the history again and puts the new rows behind the old ones. Three rows
        // become six, with no merging of duplicates and no new sort across both halves.
        QTest::mouseClick(picker.findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
        QCOMPARE(column(list, 0), once + once);
    }

    void okWithoutSelectionGivesEmptyLink()
    {
        Tfrm_iehistory picker;
        picker.show();
        QTest::mouseClick(picker.findChild<QPushButton *>(QStringLiteral("Button2")), Qt::LeftButton);
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        // The dialog is accepted even though no row was chosen, so a caller has to check for an
        // empty link as well as for the result.
        QVERIFY(picker.chosenLink().isEmpty());
        QVERIFY(!picker.isVisible());
    }

    void okTakesSelectedRow()
    {
        Tfrm_iehistory picker;
        picker.show();
        auto *list = picker.findChild<QTreeWidget *>(QStringLiteral("ListView1"));
        // Rows count from zero, so row 2 is the third entry, "Today".
        list->setCurrentItem(list->topLevelItem(2));
        QTest::mouseClick(picker.findChild<QPushButton *>(QStringLiteral("Button2")), Qt::LeftButton);
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        QCOMPARE(picker.chosenLink(), QStringLiteral("https://news.example/today"));
    }

    void doubleClickClosesWithThatRow()
    {
        Tfrm_iehistory picker;
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        auto *list = picker.findChild<QTreeWidget *>(QStringLiteral("ListView1"));
        // The rectangle is in viewport coordinates, which is why the clicks go to the viewport and
        // not to the list. It is asked for after the window is exposed, when the rows have been
        // laid out.
        const QRect row = list->visualItemRect(list->topLevelItem(1));
        // A real double-click starts with a press on the same row.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        QVERIFY(!picker.isVisible());
        QCOMPARE(picker.chosenLink(), QStringLiteral("https://blog.example/post"));
    }

    void unreadableHistoryGivesEmptyList()
    {
        // Declared before the picker and so destroyed after it, which keeps the installed pointer
        // valid for the dialog's whole life.
        const FixedHistory absent({{m_dir.filePath(QStringLiteral("absent")), BrowserHistory::Format::Firefox}});
        BrowserHistory::setCurrent(&absent);
        Tfrm_iehistory picker;
        picker.show();
        QCOMPARE(picker.findChild<QTreeWidget *>(QStringLiteral("ListView1"))->topLevelItemCount(), 0);
    }
};

QTEST_MAIN(TestIeHistory)
#include "tst_iehistory.moc"
