/*
 * Checks the window that turns the items of a feed into blog entries, from ticking rows to the
 * stored result. Most tests build a channel tree from indented text, show the window on it, click
 * its buttons and compare the two lists, the status bars and the blog database. An export runs on
 * after the click that starts it, so tests wait for isRunning() to become false before they look
 * at the outcome. The last test opens the window from a channel window instead and checks that the
 * channel's own tree is left unchanged.
 */
#include "BlogTestFolder.h"
#include "ScriptedPrompts.h"
#include "TreeText.h"
#include "core/blog/TBlogDatabase.h"
#include "core/common/Clock.h"
#include "gui/blog/Tfrm_article.h"
#include "gui/blog/Tfrm_rss2blog.h"
#include "gui/channel/ChannelTreeModel.h"
#include "gui/channel/Tchannelchild.h"
#include "gui/common/ShellServices.h"
#include "gui/shell/Tmain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

namespace {

// The number of leading tabs gives a line's depth in the tree. The items differ on purpose: B has
// no description and is refused, C has no author and is stored as "Unknown". The channel's Title
// and Image stand beside the items at the top level and must not turn into rows.
const QByteArrayList kChannel = {
    "Title",         "\tMy channel", "Item - A",      "\tTitle",       "\t\tA",         "\tLink",   "\t\thttp://a/",
    "\tDescription", "\t\tabout A",  "Image",         "\tUrl",         "\t\thttp://i/", "Item - B", "\tTitle",
    "\t\tB",         "\tLink",       "\t\thttp://b/", "\tAuthor",      "\t\tBea",       "Item - C", "\tTitle",
    "\t\tC",         "\tLink",       "\t\thttp://c/", "\tDescription", "\t\tabout C"};

QStringList column(const QTreeWidget *list, int column)
{
    QStringList texts;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        texts << list->topLevelItem(row)->text(column);
    return texts;
}

// Stands in for the main window's status bar, progress bar and recent files, which the channel
// window is given but this test does not look at.
class NoShell final : public ShellServices
{
public:
    void statusmsg(const QString &) override {}
    void setProgressMaximum(int) override {}
    void setProgressPosition(int) override {}
    void addRecentFile(const QString &) override {}
};

} // namespace

// Members are created in init, except the window, which a test opens through showWindow once its
// feed is known. channelWindowExportsACopy leaves m_window empty, and cleanup copes with that.
class TestRss2Blog : public QObject
{
    Q_OBJECT

    std::unique_ptr<BlogTestFolder> m_folder;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<Tfrm_rss2blog> m_window;
    // With the US English locale set in init, 21:05:09 appears in the result list as "9:05:09 PM".
    FixedClock m_clock{QDateTime(QDate(2003, 12, 14), QTime(21, 5, 9))};

    // Needs showWindow to have run, since it searches m_window. A name or type that does not match
    // ends the test program instead of returning null.
    template <class T> T *find(const char *name) const
    {
        T *widget = m_window->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no control named %s", name);
        return widget;
    }
    QTreeWidget *articles() const { return find<QTreeWidget>("ListView1"); }
    QTreeWidget *results() const { return find<QTreeWidget>("ListView2"); }
    // The count is the second label among the status bar's children, so a label inserted before it
    // would shift the index. statusText relies on the same order in the other bar.
    QString selectedCount() const { return find<QStatusBar>("StatusBar1")->findChildren<QLabel *>().at(1)->text(); }
    QString statusText() const { return find<QStatusBar>("StatusBar2")->findChildren<QLabel *>().at(1)->text(); }
    // Sends a real press and release to the button, so a disabled button does not react;
    // exportReportsEachItem uses that to try a second run.
    void click(const char *name) { QTest::mouseClick(find<QAbstractButton>(name), Qt::LeftButton); }

    void showWindow(const QByteArrayList &channel)
    {
        m_window = std::make_unique<Tfrm_rss2blog>();
        // The tree is filled after construction and before show(), so the rows are made from it
        // when the window is shown, not in the constructor.
        TreeText::build(m_window->tree(), channel);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    // Opens its own connection and reads what is actually stored. A database that cannot be opened
    // or read also gives an empty list.
    QList<TBlogEntry> entries() const
    {
        TBlogDatabase database;
        if (!database.connect(TBlogDatabase::defaultPath()))
            return {};
        return BlogTestFolder::entries(database, TBlogDatabase::Table::Active).value_or(QList<TBlogEntry>());
    }

private Q_SLOTS:
    void init()
    {
        // Fixes the time format of the result list, whatever the locale of the machine; cleanup
        // goes back to the C locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Clock::setCurrent(&m_clock);
        m_folder = std::make_unique<BlogTestFolder>();
        QVERIFY(m_folder->isValid());
        m_prompts = std::make_unique<ScriptedPrompts>();
    }
    void cleanup()
    {
        // The window goes first, while the clock, prompts and folder it may use still exist.
        m_window.reset();
        QCOMPARE(m_prompts->pendingAnswers(), 0);
        m_prompts.reset();
        m_folder.reset();
        Clock::setCurrent(nullptr);
        QLocale::setDefault(QLocale::c());
    }

    void opensWithTheItemsBackwardsAndTicked()
    {
        showWindow(kChannel);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Export feed to blog"));
        QCOMPARE(m_window->height(), Tfrm_rss2blog::kCompactHeight);
        QVERIFY(!results()->isVisible());
        QVERIFY(!find<QPushButton>("Button2")->isVisible());
        QCOMPARE(column(articles(), 0), QStringList({"1", "2", "3"}));
        // The feed lists A, B, C and the window turns the order round, while the numbers in column
        // 0 still count from 1: row 1 is C and row 3 is A.
        QCOMPARE(column(articles(), 1), QStringList({"C", "B", "A"}));
        QCOMPARE(selectedCount(), QStringLiteral("3"));
        QCOMPARE(m_window->tree().topLevelCount(), 3); // channel elements and image dropped from the copy
        QCOMPARE(find<QAbstractButton>("SpeedButton1")->toolTip(), QStringLiteral("Select all articles"));
        QCOMPARE(find<QAbstractButton>("SpeedButton2")->toolTip(), QStringLiteral("Deselect all articles"));
    }

    void tickingCountsRows()
    {
        showWindow(kChannel);
        click("SpeedButton1");
        // A second "select all" must leave the count at 3, which shows that ticked rows are not
        // counted twice.
        click("SpeedButton1");
        QCOMPARE(selectedCount(), QStringLiteral("3"));
        click("SpeedButton2");
        QCOMPARE(selectedCount(), QStringLiteral("0"));
        // Ticks the row itself rather than using a button, so the label has to follow changes to
        // single rows too.
        articles()->topLevelItem(1)->setCheckState(0, Qt::Checked);
        QCOMPARE(selectedCount(), QStringLiteral("1"));
    }

    void nothingTickedShowsTheErrorAndStaysUsable_data()
    {
        QTest::addColumn<QByteArrayList>("channel");
        QTest::newRow("all unticked") << kChannel;
        // With no items there are no rows to untick, and the export ends in the same error as a
        // list with nothing ticked.
        QTest::newRow("channel without items") << QByteArrayList{"Title", "\tEmpty"};
    }
    void nothingTickedShowsTheErrorAndStaysUsable()
    {
        QFETCH(QByteArrayList, channel);
        showWindow(channel);
        click("SpeedButton2");
        click("Button1");
        QCOMPARE(m_prompts->shownTexts(),
                 QStringList{QStringLiteral("You did not select any articles to export, please correct this.")});
        QCOMPARE(m_prompts->shown().first().icon, Prompts::Icon::Error);
        QVERIFY(find<QPushButton>("Button1")->isEnabled());
        QCOMPARE(m_window->height(), Tfrm_rss2blog::kCompactHeight);
        QVERIFY(entries().isEmpty());
    }

    void exportReportsEachItem()
    {
        // An open blog tool lists what the run adds without a repair.
        QMdiArea area;
        // Opened before the export so that its list has already been loaded with 0 rows; the row
        // for C can then only arrive while it is open.
        Tfrm_article *tool = Tfrm_article::open(&area, nullptr);
        QVERIFY(tool);
        auto *bloglist = tool->findChild<QTreeView *>(QStringLiteral("bloglist"));
        QCOMPARE(bloglist->model()->rowCount(), 0);

        showWindow(kChannel);
        articles()->topLevelItem(2)->setCheckState(0, Qt::Unchecked); // A stays out
        click("Button1");
        // The click returns at once; the rows follow, and the window stays until they are done.
        QVERIFY(m_window->isRunning());
        // A close request during the run is refused. Without that, the window would vanish before
        // its rows were finished.
        m_window->close();
        QVERIFY(m_window->isVisible());
        // Keeps processing events while it waits, which the export needs to move on to its next
        // row; it gives up after 10 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->isRunning(), 10000);
        QCOMPARE(bloglist->model()->rowCount(), 1);
        QCOMPARE(bloglist->model()->index(0, 4).data().toString(), QStringLiteral("C"));

        QCOMPARE(m_window->height(), Tfrm_rss2blog::kRunHeight);
        QVERIFY(results()->isVisible());
        QVERIFY(!find<QPushButton>("Button1")->isEnabled());
        QVERIFY(find<QPushButton>("Button2")->isEnabled());
        // A was unticked, so the maximum is 2, the number of ticked rows, not the 3 items in the
        // feed. B's refusal still counts as a step.
        QCOMPARE(find<QProgressBar>("ProgressBar2")->maximum(), 2);
        QCOMPARE(find<QProgressBar>("ProgressBar2")->value(), 2);
        QCOMPARE(find<QProgressBar>("ProgressBar1")->value(), 0);

        // C (numbered 1 in the selection list too) is added; B, without a description, is not.
        QCOMPARE(column(results(), 0), QStringList({"1", "2"}));
        QCOMPARE(column(results(), 1), QStringList({"Ok", "Error"}));
        QCOMPARE(column(results(), 2),
                 QStringList({"Succesfully added to blog database", "Entry could be missing in feed."}));
        QCOMPARE(column(results(), 3), QStringList({"9:05:09 PM", "9:05:09 PM"}));
        QCOMPARE(results()->topLevelItem(0)->data(0, Tfrm_rss2blog::kIconRole).toInt(), 0);
        QCOMPARE(results()->topLevelItem(1)->data(0, Tfrm_rss2blog::kIconRole).toInt(), 1);
        // B is handled last, so its message is the one that remains in the status bar.
        QCOMPARE(statusText(), QStringLiteral("Not added to blog database"));

        const QList<TBlogEntry> stored = entries();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().title, QStringLiteral("C"));
        QCOMPARE(stored.first().author, QStringLiteral("Unknown"));

        // One run only; "&Close" closes the window.
        click("Button1");
        QCOMPARE(entries().size(), 1);
        click("Button2");
        QVERIFY(!m_window->isVisible());
        QCOMPARE(m_window->result(), int(QDialog::Accepted));
    }

    // A feed's title is shown as its characters in the status bar, never read as markup.
    void statusShowsATitleAsText()
    {
        const QString title = QStringLiteral("<h1>Big</h1><img src=\"/nothing.png\">");
        showWindow({"Item - " + title.toUtf8(), "\tTitle", "\t\t" + title.toUtf8(), "\tLink", "\t\thttp://a/",
                    "\tDescription", "\t\tabout A"});
        click("Button1");
        // Read straight after the click, while the item is still being processed; once the run is
        // over the bar shows a different text.
        QLabel *status = find<QStatusBar>("StatusBar2")->findChildren<QLabel *>().at(1);
        QCOMPARE(status->text(), QStringLiteral("Processing : ") + title);
        // Markup would be drawn as a heading and a picture, narrower than its own source.
        QVERIFY(status->sizeHint().width() >= status->fontMetrics().horizontalAdvance(status->text()));
        // Lets the run finish before cleanup destroys the window.
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->isRunning(), 10000);
    }

    void channelWindowExportsACopy()
    {
        // The main window opens the feed-to-blog window for the channel window.
        NoShell shell;
        Tmain main({QStringLiteral("/NOSPLASH")});
        Tchannelchild channel(&shell, &main);
        channel.setform(Tchannelchild::FormMode::New);
        ChannelTree &tree = channel.treeModel()->tree();
        TreeText::build(tree, kChannel);
        // The export window drops the channel elements and the image from the tree it works on, so
        // an equal dump afterwards proves that it worked on a copy.
        const QByteArrayList before = TreeText::dump(tree);

        QStringList listed;
        // Queued before the click, because the click does not return until the export window has
        // been closed. The timer fires while that window is open, notes its rows and closes it.
        QTimer::singleShot(0, this, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *window = qobject_cast<Tfrm_rss2blog *>(widget); window && window->isVisible()) {
                    listed = column(window->findChild<QTreeWidget *>(QStringLiteral("ListView1")), 1);
                    window->close();
                }
            }
        });
        QTest::mouseClick(channel.findChild<QAbstractButton *>(QStringLiteral("ToolButton5")), Qt::LeftButton);
        QCOMPARE(listed, QStringList({"C", "B", "A"}));
        QCOMPARE(TreeText::dump(tree), before);
    }
};

QTEST_MAIN(TestRss2Blog)
#include "tst_rss2blog.moc"
