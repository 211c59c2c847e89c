/*
 * Drives the application's main window through its menus, toolbar, shortcuts and command line and
 * checks what comes of it. Channel windows, imports, exports, uploads, the validator and the blog
 * tool are replaced by overrides that record their arguments and hand back prepared results; one
 * test builds Tmain directly to get the real channel window. ScriptedPrompts supplies the answers
 * to questions and keeps what was shown or opened. Answers and import results have to be in place
 * before the command that uses them runs. Settings, language and clock outlive a single test, so
 * they are reset around each one.
 */
#include "ScriptedPrompts.h"
#include "TestSettings.h"
#include "core/common/Clock.h"
#include "core/settings/ShellSettings.h"
#include "gui/common/DocumentWindow.h"
#include "gui/common/Localizer.h"
#include "gui/shell/Tmain.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A channel window as the main window sees it: it can be marked modified and saved.
class FakeChannel : public QWidget, public DocumentWindow
{
public:
    // Counts plain saves and the ones that come through saveDocumentAs, so one "Save as" raises
    // both counters by one.
    int saves = 0;
    int savesAs = 0;
    // Set to false to play a save that fails or is given up; the window then stays modified.
    bool saveSucceeds = true;
    bool saveDocumentAs() override
    {
        ++savesAs;
        return saveDocument();
    }
    // The modified mark is cleared on success alone, so a failed save still looks like unsaved
    // work to the main window.
    bool saveDocument() override
    {
        ++saves;
        if (saveSucceeds)
            setWindowModified(false);
        return saveSucceeds;
    }
};

// The main window with the windows of other parts replaced by recorders.
class MainUnderTest : public Tmain
{
public:
    // The default argument keeps the splash away. Without it the constructor would run the splash
    // as a modal window and wait for it to be closed.
    explicit MainUnderTest(const QStringList &arguments = {"/NOSPLASH"}) : Tmain(arguments) {}

    // One entry per channel window in order of creation; an empty string stands for a new channel
    // without a document.
    QStringList createdFor;
    QStringList imports;
    // Path that the import reports as written. Left empty, it plays a cancelled import, after
    // which no channel is opened.
    QString importResult;
    // Holds null where the main window had no channel with a document in front, so the length
    // counts the calls and not the channels.
    QList<QWidget *> exports;
    QStringList uploads;
    int opmlImports = 0;
    QStringList opmlChosen; // what the list import hands back ("Open selected")
    int validators = 0;
    int blogTools = 0;

    // The cast is valid because createChannelWindow below makes nothing but FakeChannel objects.
    // The index must be within channelWindows(), as at() does not accept one outside the list.
    FakeChannel *channel(int index) const { return static_cast<FakeChannel *>(channelWindows().at(index)); }

protected:
    // Makes the window without a parent or a caption; the main window places it in its MDI area
    // and captions it.
    QWidget *createChannelWindow(const QString &documentToOpen) override
    {
        createdFor << documentToOpen;
        return new FakeChannel;
    }
    // Records the source before answering; it is empty when the import is started from the menu
    // and a path when it comes from the command line or a list import.
    QString runRssImport(const QString &feedSource) override
    {
        imports << feedSource;
        return importResult;
    }
    QStringList runOpmlImport() override
    {
        ++opmlImports;
        return opmlChosen;
    }
    void runDatabaseExport(QWidget *activeChannel) override { exports << activeChannel; }
    void runFeedUpload(const QString &feedPath) override { uploads << feedPath; }
    void runFeedValidator() override { ++validators; }
    void startBlogTool() override { ++blogTools; }
};

// Looks an action up by object name, which stays the same when the language changes the texts.
// Callers such as the tests below often use the result at once, so the warning tells which name
// was missing.
QAction *action(const QWidget &window, const char *name)
{
    auto *found = window.findChild<QAction *>(QLatin1String(name));
    if (!found)
        qWarning("no action %s", name);
    return found;
}

// Takes the captions in the order of channelWindows(), which the tests expect to be the order of
// opening and not of activation.
QStringList captions(const Tmain &main)
{
    QStringList result;
    for (QWidget *window : main.channelWindows())
        result << Tmain::caption(window);
    return result;
}

// Filters by object name, so separators and fixed commands in the same menu drop out and the
// numbered or per-language entries remain in menu order.
QStringList menuTexts(const QMenu *menu, const QString &namePrefix)
{
    QStringList texts;
    for (QAction *each : menu->actions()) {
        if (each->objectName().startsWith(namePrefix))
            texts << each->text();
    }
    return texts;
}

// Runs `check` on the modal window that `trigger` opens, then closes that window.
void onModal(const std::function<void()> &trigger, const std::function<void(QWidget *)> &check)
{
    // Proves that the callback ran to the point of finding a window. If there is none, QVERIFY
    // leaves just the lambda, seen stays false and the check at the end fails as well.
    bool seen = false;
    // Has to be queued before trigger is called: a modal window blocks trigger in its own event
    // loop, and that loop is what fires the timer.
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        seen = true;
        // A failed comparison in check returns from check alone, so the window is still closed and
        // trigger can return.
        check(modal);
        modal->close();
    });
    trigger();
    QVERIFY(seen);
}

} // namespace

// Qt Test calls init before and cleanup after each test function, and for functions with a _data
// partner around each row, so rows do not influence one another.
class TestTmain : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Recent files and the chosen language are stored settings. Left over from an earlier test
        // they would change the menus and lists that the next main window starts with.
        TestSettings::clearAll();
        Localizer::apply(QStringLiteral("EXE"));
    }

    void cleanup()
    {
        // The fixed clock is a local variable of the test that installs it and is gone by now, so
        // the pointer to it must not stay behind for the next test.
        Clock::setCurrent(nullptr);
        // A main window or dialog that outlives its test fails here, at the test that left it,
        // instead of disturbing a later one that asks for the active modal window.
        QCOMPARE(QApplication::topLevelWidgets().size(), 0);
    }

    void captionPlacementAndStatusLine()
    {
        MainUnderTest main;
        QCOMPARE(main.windowTitle(), "Tallowmere 1.32");
        QCOMPARE(main.pos(), QPoint(50, 50));
        QCOMPARE(main.progressBar()->width(), 150);
        QCOMPARE(main.progressBar()->maximum(), 100);
        // Position and maximum are plain counts: 10 of 40 stays the value 10 and is not turned
        // into a percentage.
        main.setProgressMaximum(40);
        main.setProgressPosition(10);
        QCOMPARE(main.progressBar()->value(), 10);
        QCOMPARE(main.progressBar()->maximum(), 40);
    }

    // The rows describe a main window just after its start, with no channel open. An empty
    // shortcut means that the action has none.
    void menusAsListed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("new") << "New1"
                             << "&New file"
                             << "Ctrl+N" << true << true;
        QTest::newRow("open") << "Openfile1"
                              << "&Open file"
                              << "Ctrl+O" << true << true;
        QTest::newRow("save") << "Save1"
                              << "Save"
                              << "Ctrl+S" << true << true;
        QTest::newRow("save as") << "SaveAs1"
                                 << "Save as..."
                                 << "Ctrl+Shift+S" << true << true;
        // Expected to be disabled because no channel is open at this point.
        QTest::newRow("close all") << "Closeallfiles1"
                                   << "Close all files"
                                   << "" << true << false;
        QTest::newRow("rss import") << "ImportRSSfile1"
                                    << "From RSS file (local or remote)"
                                    << "Ctrl+Alt+R" << true << true;
        QTest::newRow("opml") << "OPMLfile1"
                              << "OPML file"
                              << "Ctrl+Alt+O" << true << true;
        QTest::newRow("from database") << "FromDatabase1"
                                       << "From Database"
                                       << "Ctrl+Alt+D" << true << false;
        QTest::newRow("export") << "MSAccessdatabase1"
                                << "MS Access database"
                                << "Ctrl+Shift+D" << true << true;
        QTest::newRow("upload") << "Uploadfeed1"
                                << "Upload feed"
                                << "Ctrl+U" << true << true;
        QTest::newRow("exit") << "Close1"
                              << "&Exit"
                              << "Alt+F4" << true << true;
        QTest::newRow("blog tool") << "Newarticle1"
                                   << "&Start Blog tool"
                                   << "Ctrl+B" << true << true;
        QTest::newRow("configuration") << "Configuration1"
                                       << "Configuration"
                                       << "Alt+C" << true << true;
        QTest::newRow("validator") << "FeedValidator1"
                                   << "Feed Validator"
                                   << "Ctrl+Alt+V" << true << true;
        QTest::newRow("help") << "Help2"
                              << "&Help"
                              << "F1" << true << true;
        // A hidden entry. Its enabled column is not compared, since the test looks at that state
        // for visible actions alone.
        QTest::newRow("forums") << "Forums1"
                                << "Tallowmere forums"
                                << "" << false << true;
        QTest::newRow("about") << "About1"
                               << "&About"
                               << "" << true << true;
        // A line to be read and not chosen: visible, but disabled.
        QTest::newRow("credit") << "Credit1"
                                << "Translations by the Qt Linguist tools"
                                << "" << true << false;
    }

    void menusAsListed()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, shortcut);
        QFETCH(bool, visible);
        QFETCH(bool, enabled);
        MainUnderTest main;
        // The name goes through qPrintable, whose temporary buffer lives until the end of this
        // statement, long enough for the lookup.
        QAction *found = action(main, qPrintable(name));
        QVERIFY(found);
        QCOMPARE(found->text(), text);
        QCOMPARE(found->shortcut().toString(), shortcut);
        QCOMPARE(found->isVisible(), visible);
        if (visible) // hidden actions report themselves disabled
            QCOMPARE(found->isEnabled(), enabled);
    }

    void toolbarHints_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hint");
        QTest::newRow("new") << "ToolButton1"
                             << "Creates a new rss channel";
        QTest::newRow("open") << "ToolButton2"
                              << "Opens an existing channel (local)";
        QTest::newRow("blog") << "ToolButton5"
                              << "Start blog tool";
        QTest::newRow("close") << "ToolButton4"
                               << "Close current active screen";
    }

    void toolbarHints()
    {
        QFETCH(QString, name);
        QFETCH(QString, hint);
        MainUnderTest main;
        auto *button = main.findChild<QToolButton *>(name);
        QVERIFY(button);
        QCOMPARE(button->toolTip(), hint);
        // A button whose picture could not be loaded would still have its hint, so the icon is
        // checked separately.
        QVERIFY(!button->icon().isNull());
    }

    void statusMessageHasTheTwelveHourTime_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("shown");
        // Hours after noon lose twelve and are padded to two digits: 21:05 becomes 09:05 PM.
        QTest::newRow("evening") << QTime(21, 5) << "09:05 PM - Feed saved";
        QTest::newRow("morning") << QTime(9, 5) << "09:05 AM - Feed saved";
        // The two hours where subtracting twelve goes wrong: 12:00 stays 12 and is PM, while 00:30
        // in the next row is shown as 12:30 AM and not 00:30.
        QTest::newRow("noon") << QTime(12, 0) << "12:00 PM - Feed saved";
        QTest::newRow("after midnight") << QTime(0, 30) << "12:30 AM - Feed saved";
    }

    void statusMessageHasTheTwelveHourTime()
    {
        QFETCH(QTime, time);
        QFETCH(QString, shown);
        // Only the time matters for the text; the date is arbitrary. The clock is installed before
        // the message is set, because the time becomes part of the message.
        FixedClock clock(QDateTime(QDate(2026, 3, 1), time));
        Clock::setCurrent(&clock);
        MainUnderTest main;
        main.statusmsg("Feed saved");
        QCOMPARE(main.statusText(), shown);
    }

    // The switch is compared with regard to case, so "/nosplash" still shows the splash, and it
    // counts at any place in the list, as the row with a document before it shows.
    void splashUnlessNoSplashExactly_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("splash");
        QTest::newRow("none") << QStringList() << true;
        QTest::newRow("/NOSPLASH") << QStringList{"/NOSPLASH"} << false;
        QTest::newRow("/nosplash") << QStringList{"/nosplash"} << true;
        QTest::newRow("after a document") << QStringList{"a.rds", "/NOSPLASH"} << false;
    }

    void splashUnlessNoSplashExactly()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, splash);
        QString shown;
        // Queued ahead of the constructor, which does not return while the splash is open. The
        // callback notes the name of the window and closes it, which lets construction go on.
        QTimer::singleShot(0, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                shown = modal->objectName();
                modal->close();
            }
        });
        MainUnderTest main(arguments);
        // An empty name means that no modal window was up when the timer fired, or that the timer
        // has not fired yet.
        QCOMPARE(shown, splash ? QStringLiteral("frm_splash") : QString());
        // The callback holds a reference to shown, so it has to run before this function returns.
        QCoreApplication::processEvents(); // the timer above, when no splash used it
    }

    void newChannelsAreNumberedByOpenWindows()
    {
        MainUnderTest main;
        // With no channel open the close and arrange commands are disabled; they are checked again
        // after opening and after closing the last window.
        QVERIFY(!action(main, "CloseChild1")->isEnabled());
        QVERIFY(!action(main, "WindowCascade1")->isEnabled());
        action(main, "New1")->trigger();
        // The toolbar button must do the same as the menu entry, so one channel is made by each.
        main.findChild<QToolButton *>("ToolButton1")->click();
        QCOMPARE(captions(main), (QStringList{"Untitled 1", "Untitled 2"}));
        QCOMPARE(main.createdFor, (QStringList{QString(), QString()}));
        QVERIFY(action(main, "CloseChild1")->isEnabled());
        QVERIFY(action(main, "WindowTileVertical1")->isEnabled());
        // The maximized state may sit on the channel widget or on the sub window that frames it,
        // so either is accepted.
        QVERIFY(main.channel(1)->isMaximized() || main.mdiArea()->subWindowList().at(1)->isMaximized());

        main.mdiArea()->setActiveSubWindow(main.mdiArea()->subWindowList().at(0));
        main.findChild<QToolButton *>("ToolButton4")->click();
        // The closed window leaves the list through the event loop, hence the repeated comparison
        // in place of a single one.
        QTRY_COMPARE(captions(main), QStringList{"Untitled 2"});
        action(main, "New1")->trigger();
        // The number is the count of open windows plus one. One window is left, so the new one
        // becomes 2 and the caption occurs twice.
        QCOMPARE(captions(main), (QStringList{"Untitled 2", "Untitled 2"}));

        const QMenu *windowMenu = main.findChild<QMenu *>("Window1");
        // The leading number is the position in the menu and serves as its access key, which keeps
        // the two equal captions apart.
        QCOMPARE(menuTexts(windowMenu, "WindowItem"), (QStringList{"&1 Untitled 2", "&2 Untitled 2"}));

        // Two different commands close one window each, which takes the two open windows down to
        // none.
        action(main, "WindowClose1")->trigger();
        action(main, "CloseChild1")->trigger();
        QTRY_VERIFY(main.channelWindows().isEmpty());
        QTRY_VERIFY(!action(main, "WindowArrange1")->isEnabled());
        QVERIFY(!main.findChild<QToolButton *>("ToolButton4")->isEnabled());
    }

    // Cascaded windows stay inside the area, bottom edges in sight, each a step further in.
    void cascadeKeepsWindowsInsideTheArea()
    {
        MainUnderTest main;
        // A fixed size and a shown window give the MDI area its final layout, against which the
        // cascade is measured.
        main.resize(1024, 768);
        main.show();
        for (int i = 0; i < 4; ++i) {
            action(main, "New1")->trigger();
            // FakeChannel has no content to give it a size. The minimum makes the windows large
            // enough for a careless cascade to push the later ones over the edge.
            main.channel(i)->setMinimumSize(300, 200);
        }
        action(main, "WindowCascade1")->trigger();
        // Sub windows are children of the viewport, so its rectangle and their geometry use the
        // same coordinates.
        const QRect area = main.mdiArea()->viewport()->rect();
        QList<QPoint> corners;
        // Stacking order runs from the bottom window to the top one, so each position has to lie
        // to the right of and below the one before it.
        for (QMdiSubWindow *sub : main.mdiArea()->subWindowList(QMdiArea::StackingOrder)) {
            QVERIFY(!sub->isMaximized());
            QVERIFY2(
                area.contains(sub->geometry()),
                qPrintable(
                    QStringLiteral("%1,%2 %3x%4").arg(sub->x()).arg(sub->y()).arg(sub->width()).arg(sub->height())));
            corners << sub->pos();
        }
        for (int i = 1; i < corners.size(); ++i)
            QVERIFY(corners.at(i).x() > corners.at(i - 1).x() && corners.at(i).y() > corners.at(i - 1).y());
    }

    void openedDocumentsAreCaptionedAndRemembered()
    {
        ScriptedPrompts prompts;
        MainUnderTest main;
        prompts.answerOpenFile("/data/news.rds");
        main.findChild<QToolButton *>("ToolButton2")->click();
        // An empty path is how the file dialog reports that it was cancelled; no window may come
        // of it, so the lists below have no third entry.
        prompts.answerOpenFile(QString()); // cancelled
        action(main, "Openfile1")->trigger();
        main.file_open("/data/NEWS.rds");
        QCOMPARE(captions(main), (QStringList{"/data/news.rds", "/data/NEWS.rds"}));
        QCOMPARE(main.createdFor, (QStringList{"/data/news.rds", "/data/NEWS.rds"}));
        // Paths that differ just in case give two windows but a single recent entry, which takes
        // the latest spelling.
        QCOMPARE(main.recentFiles(), QStringList{"/data/NEWS.rds"});
        // Both prepared answers were used, so the button and the menu entry each asked for a file.
        QCOMPARE(prompts.pendingAnswers(), 0);
    }

    // The real channel window: a document that cannot be read is said so, leaves no empty
    // window behind and is not put on the recent files; a readable one is.
    void unreadableDocumentLeavesNoWindowAndNoRecentEntry()
    {
        QTemporaryDir dir;
        const QString damaged = dir.filePath("damaged.rds");
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file exists and can be opened, so the failure comes from its content. The missing
        // file further down covers the other case.
        file.write("not a channel document");
        file.close();
        ScriptedPrompts prompts;
        // Uses Tmain itself, because the override in MainUnderTest would accept any path without
        // reading it.
        Tmain main({"/NOSPLASH"});
        main.file_open(damaged);
        QCOMPARE(prompts.shown().size(), 1);
        QVERIFY2(prompts.shown().first().text.contains("damaged.rds"), qPrintable(prompts.shown().first().text));
        QVERIFY(main.channelWindows().isEmpty());
        // The frame around the channel has to go too, not just the channel; an empty sub window
        // would otherwise stay in the area.
        QVERIFY(main.mdiArea()->subWindowList().isEmpty());
        QVERIFY(main.recentFiles().isEmpty());
        main.file_open(dir.filePath("missing.rds"));
        QVERIFY(main.channelWindows().isEmpty());
        QVERIFY(main.recentFiles().isEmpty());
    }

    void recentFilesMenu()
    {
        MainUnderTest main;
        // Long enough to need shortening in the menu, whatever the usual menu font.
        const QString longPath = "/home/someone/" + QString(60, 'x') + "/channels/weekly & daily news.rds";
        for (const char *path : {"/a.rds", "/b.rds", "/c.rds", "/d.rds", "/e.rds"})
            main.addRecentFile(path);
        main.addRecentFile(longPath);
        // Six paths were added and five are kept, newest first, so "/a.rds" has dropped out.
        QCOMPARE(main.recentFiles(), (QStringList{longPath, "/e.rds", "/d.rds", "/c.rds", "/b.rds"}));

        const QMenu *file = main.findChild<QMenu *>("File1");
        const QStringList texts = menuTexts(file, "RecentFile");
        QCOMPARE(texts.size(), 5);
        QCOMPARE(texts.at(1), "&2 /e.rds");
        QVERIFY(texts.at(0).startsWith("&1 /home/"));
        // The ellipsis character shows that the path was shortened. Its start is still readable,
        // as the line above checks, while the list itself keeps the full path.
        QVERIFY(texts.at(0).contains(QChar(0x2026)));
        // mid(3) cuts off "&1 ", so the limit of 200 pixels applies to the path without its
        // number.
        QVERIFY(QFontMetrics(file->font()).horizontalAdvance(texts.at(0).mid(3)) <= 200);
        // The entries come after "&Exit".
        QVERIFY(file->actions().indexOf(action(main, "Close1")) < file->actions().indexOf(action(main, "RecentFile1")));

        // A click opens the document and moves it to the top.
        action(main, "RecentFile4")->trigger();
        // The list was the long path, /e, /d, /c, /b, so the fourth entry is /c.rds. Reopening
        // moves that entry and adds none, which is why the size stays at five.
        QCOMPARE(main.createdFor, QStringList{"/c.rds"});
        QCOMPARE(main.recentFiles().first(), "/c.rds");
        QCOMPARE(main.recentFiles().size(), 5);
    }

    void recentFilesAreSavedOnExitWithoutGaps()
    {
        ShellSettings::setRecentFiles({"/1.rds", "/2.rds", "/3.rds", "/4.rds", "/5.rds"});
        {
            // This window is destroyed without close(), so the path it adds must not reach the
            // settings.
            MainUnderTest main;
            QCOMPARE(main.recentFiles().size(), 5);
            main.addRecentFile("/3.RDS");
        }
        // Nothing is written before the program ends.
        QCOMPARE(ShellSettings::recentFiles().first(), "/1.rds");
        {
            MainUnderTest main;
            main.addRecentFile("/3.RDS");
            // The accepted close is what writes the list.
            QVERIFY(main.close());
        }
        // "/3.RDS" takes the place of "/3.rds" in spite of the different case and moves to the
        // front; the others keep their order.
        QCOMPARE(ShellSettings::recentFiles(), (QStringList{"/3.RDS", "/1.rds", "/2.rds", "/4.rds", "/5.rds"}));
        QSettings stored = TestSettings::raw("tarnwick");
        stored.beginGroup("MRU Items");
        // Reads the stored keys directly: five entries numbered from F0 without a hole where the
        // moved path used to be.
        QCOMPARE(stored.childKeys(), (QStringList{"F0", "F1", "F2", "F3", "F4"}));
    }

    void commandLineOpensDocumentsAndImportsFeeds()
    {
        // Endings are compared without regard to case. The .rds paths open as documents and the
        // .Rss path goes to the import, while the .xml path and "-x" are passed over.
        MainUnderTest main({"/NOSPLASH", "/docs/a.RDS", "/feeds/news.Rss", "/feeds/news.xml", "-x", "/docs/b.rds"});
        // Can still be set after construction, because the arguments are worked through later,
        // once the window is shown.
        main.importResult = "/data/news.rds";
        QVERIFY(main.createdFor.isEmpty()); // documents open once the window is shown
        main.show();
        // The imported feed appears under the path the import handed back, at the place its
        // argument had among the documents.
        QTRY_COMPARE(main.createdFor, (QStringList{"/docs/a.RDS", "/data/news.rds", "/docs/b.rds"}));
        QCOMPARE(main.imports, QStringList{"/feeds/news.Rss"});
        // The same three paths in reverse, since each opened document goes to the top.
        QCOMPARE(main.recentFiles(), (QStringList{"/docs/b.rds", "/data/news.rds", "/docs/a.RDS"}));
        QCOMPARE(captions(main), (QStringList{"/docs/a.RDS", "/data/news.rds", "/docs/b.rds"}));
    }

    void importMenuOpensWhatTheImportWrote()
    {
        MainUnderTest main;
        action(main, "ImportRSSfile1")->trigger(); // cancelled: nothing handed back
        main.importResult = "/data/imported.rds";
        action(main, "ImportRSSfile1")->trigger();
        // Both runs were started without a source, so the import has to ask for one itself.
        QCOMPARE(main.imports, (QStringList{QString(), QString()}));
        QCOMPARE(main.createdFor, QStringList{"/data/imported.rds"});
        QCOMPARE(main.recentFiles().first(), "/data/imported.rds");
    }

    void feedsChosenAfterAListImportOpenAsChannels()
    {
        MainUnderTest main;
        main.opmlChosen = {"/data/News/a.xml", "/data/b.xml"};
        main.importResult = "/data/imported.rds";
        action(main, "OPMLfile1")->trigger();
        // Each chosen feed goes through the RSS import in the order given, and it is the result of
        // the import that opens, not the chosen file.
        QCOMPARE(main.imports, (QStringList{"/data/News/a.xml", "/data/b.xml"}));
        // Both imports hand back the same path here, so looking at the first window is enough.
        QCOMPARE(main.createdFor.first(), QStringLiteral("/data/imported.rds"));
    }

    void closingAWindowClearsItsStatusText()
    {
        MainUnderTest main;
        main.file_open("/docs/a.rds");
        main.statusmsg("Parsing RSS file");
        QVERIFY(main.statusText().endsWith("Parsing RSS file"));
        main.mdiArea()->closeAllSubWindows();
        QTRY_COMPARE(main.statusText(), QString()); // once the window is gone
    }

    // A channel never saved is saved too: it asks for a name itself.
    void saveAndSaveAsActOnTheFrontChannel()
    {
        MainUnderTest main;
        main.show();
        // Key presses trigger shortcuts in the active window, so the test waits for that before
        // sending any.
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QTest::keyClick(&main, Qt::Key_S, Qt::ControlModifier); // nothing open: nothing happens
        action(main, "New1")->trigger();
        main.file_open("/docs/a.rds");
        // The document opened last is in front; the untitled channel is brought forward so that
        // the save has to follow the active window and not the newest.
        main.mdiArea()->setActiveSubWindow(main.mdiArea()->subWindowList().at(0));
        QTest::keyClick(&main, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(main.channel(0)->saves, 1);
        main.mdiArea()->setActiveSubWindow(main.mdiArea()->subWindowList().at(1));
        QTest::keyClick(&main, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        // The counter of channel 0 is compared as well, to show that the command reached the front
        // channel alone.
        QCOMPARE(main.channel(1)->savesAs, 1);
        QCOMPARE(main.channel(0)->savesAs, 0);
    }

    void exportAndUploadUseTheFrontChannel()
    {
        ScriptedPrompts prompts;
        MainUnderTest main;
        // The question appears while trigger() is running, so its answer must be queued first.
        prompts.answerAsk(QMessageBox::Yes);
        action(main, "Uploadfeed1")->trigger();
        action(main, "MSAccessdatabase1")->trigger();
        // With no channel open the upload still runs, with an empty path, and the export is given
        // null.
        QCOMPARE(main.uploads, QStringList{QString()});
        QCOMPARE(main.exports, QList<QWidget *>{nullptr});

        main.file_open("/docs/first.rds");
        main.file_open("/docs/second.RDS");
        action(main, "New1")->trigger();
        main.mdiArea()->setActiveSubWindow(main.mdiArea()->subWindowList().at(0));
        prompts.answerAsk(QMessageBox::Yes);
        action(main, "Uploadfeed1")->trigger();
        action(main, "MSAccessdatabase1")->trigger();
        main.mdiArea()->setActiveSubWindow(main.mdiArea()->subWindowList().at(1));
        prompts.answerAsk(QMessageBox::Yes);
        action(main, "Uploadfeed1")->trigger();
        main.mdiArea()->setActiveSubWindow(main.mdiArea()->subWindowList().at(2));
        prompts.answerAsk(QMessageBox::Yes);
        action(main, "Uploadfeed1")->trigger();
        action(main, "MSAccessdatabase1")->trigger();
        // Answering No must stop the upload, so this last trigger adds no entry to the list.
        prompts.answerAsk(QMessageBox::No);
        action(main, "Uploadfeed1")->trigger();

        // The path is the document's with its ending replaced by .xml, whatever the case of the
        // ending: second.RDS gives second.xml. The untitled channel has no document and gives an
        // empty path.
        QCOMPARE(main.uploads, (QStringList{QString(), "/docs/first.xml", "/docs/second.xml", QString()}));
        // The untitled channel in front counts as nothing to export, so the third call records
        // null like the first one without windows.
        QCOMPARE(main.exports, (QList<QWidget *>{nullptr, main.channel(0), nullptr}));
        const ScriptedPrompts::Shown question = prompts.shown().first();
        QCOMPARE(question.icon, Prompts::Icon::Warning);
        QCOMPARE(question.text,
                 "Make sure the current feed is up to date and saved.\r\n\r\nDo you want to upload this feed now?");
        QCOMPARE(prompts.pendingAnswers(), 0);
    }

    void otherCommandsReachTheirWindows()
    {
        MainUnderTest main;
        action(main, "OPMLfile1")->trigger();
        action(main, "FeedValidator1")->trigger();
        action(main, "Newarticle1")->trigger();
        main.findChild<QToolButton *>("ToolButton5")->click();
        QCOMPARE(main.opmlImports, 1);
        QCOMPARE(main.validators, 1);
        // Once from the menu entry and once from the toolbar button.
        QCOMPARE(main.blogTools, 2);
    }

    void shortcutsReachTheirCommands()
    {
        ScriptedPrompts prompts;
        MainUnderTest main;
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QTest::keyClick(&main, Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
        QTest::keyClick(&main, Qt::Key_B, Qt::ControlModifier);
        // Outside text fields Ctrl+A is a second key for the blog tool, which together with Ctrl+B
        // makes the two starts counted below.
        QTest::keyClick(&main, Qt::Key_A, Qt::ControlModifier); // no text field has the focus
        QTest::keyClick(&main, Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
        QTest::keyClick(&main, Qt::Key_F1);
        QCOMPARE(main.validators, 1);
        QCOMPARE(main.blogTools, 2);
        QCOMPARE(main.opmlImports, 1);
        // F1 opens the help address, which the prompts object records.
        QCOMPARE(prompts.openedUrls().size(), 1);
        // Ctrl+Alt combinations must not be taken for the Alt access key of a menu, which would
        // leave a menu open.
        QVERIFY(!QApplication::activePopupWidget());
        // The menus show the keys that work.
        QCOMPARE(action(main, "FeedValidator1")->shortcut(), QKeySequence("Ctrl+Alt+V"));
        QCOMPARE(action(main, "Newarticle1")->shortcut(), QKeySequence("Ctrl+B"));

        // Alt+F opens the "&File" menu, as its underlined letter says, and nothing else.
        QTest::keyClick(&main, Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(main.findChild<QMenu *>("File1")));
        QCOMPARE(main.validators, 1);
        // An open popup would go on receiving the input, so it is closed before the window goes.
        QApplication::activePopupWidget()->close();
    }

    // Ctrl+U in a filled text box runs "Upload feed" and leaves the typed text as it was.
    void ctrlUUploadsWithoutErasingText()
    {
        ScriptedPrompts prompts;
        MainUnderTest main;
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        // Has no parent at first; addSubWindow puts it into a sub window, which then owns it
        // together with the fields inside.
        auto *holder = new QWidget;
        auto *line = new QLineEdit("My podcast title", holder);
        auto *box = new QPlainTextEdit("a description", holder);
        auto *layout = new QVBoxLayout(holder);
        layout->addWidget(line);
        layout->addWidget(box);
        main.mdiArea()->addSubWindow(holder)->show();
        for (QWidget *field : std::initializer_list<QWidget *>{line, box}) {
            // Focus has to be in the field, because a text field may claim Ctrl+U for itself: on
            // X11 Qt binds it to deleting the whole line.
            field->setFocus();
            QTRY_VERIFY(field->hasFocus());
            // One answer per press. No ends the command at the question, so nothing is uploaded.
            prompts.answerAsk(QMessageBox::No);
            QTest::keyClick(field, Qt::Key_U, Qt::ControlModifier);
        }
        QCOMPARE(line->text(), "My podcast title");
        QCOMPARE(box->toPlainText(), "a description");
        QCOMPARE(prompts.pendingAnswers(), 0); // both presses reached the upload's question
    }

    // Ctrl+A in a text field selects its text instead of starting the blog tool.
    void ctrlASelectsAllInTextFields()
    {
        ScriptedPrompts prompts;
        MainUnderTest main;
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        auto *holder = new QWidget;
        auto *line = new QLineEdit("one line", holder);
        auto *box = new QPlainTextEdit("a box of text", holder);
        auto *rich = new QTextEdit("rich text", holder);
        auto *layout = new QVBoxLayout(holder);
        for (QWidget *field : std::initializer_list<QWidget *>{line, box, rich})
            layout->addWidget(field);
        main.mdiArea()->addSubWindow(holder)->show();
        // Sends the key to the field and not to the main window, so the field gets its chance to
        // claim it before the shortcut does.
        const auto selectAll = [](QWidget *field) {
            field->setFocus();
            QTRY_VERIFY(field->hasFocus());
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        };
        selectAll(line);
        // The three classes are checked one by one, since QLineEdit, QPlainTextEdit and QTextEdit
        // handle keys in separate code.
        QCOMPARE(line->selectedText(), "one line");
        selectAll(box);
        QCOMPARE(box->textCursor().selectedText(), "a box of text");
        selectAll(rich);
        QCOMPARE(rich->textCursor().selectedText(), "rich text");
        // Any press that had slipped through to the shortcut would have been counted here.
        QCOMPARE(main.blogTools, 0);
    }

    void helpAndForumsOpenWithTheDesktop()
    {
        ScriptedPrompts prompts;
        MainUnderTest main;
        action(main, "Help2")->trigger();
        // This action is hidden in the menu, yet triggering it is expected to open its page.
        action(main, "Forums1")->trigger();
        QCOMPARE(prompts.openedUrls().size(), 2);
        const QUrl help = prompts.openedUrls().at(0);
        QVERIFY(help.isLocalFile());
        QVERIFY(help.toLocalFile().endsWith("/help/marrowby.html"));
        // The address must lead to an existing file, so the help has to be installed where the
        // test program looks for it.
        QVERIFY(QFile::exists(help.toLocalFile()));
        QCOMPARE(prompts.openedUrls().at(1).scheme(), "https");
    }

    void configurationAndAboutOpenModally()
    {
        MainUnderTest main;
        main.show();
        onModal([&] { action(main, "Configuration1")->trigger(); },
                [&](QWidget *modal) {
                    QCOMPARE(modal->objectName(), "frm_config");
                    // Placed relative to the main window: with that at 50,50 the dialog belongs at
                    // 80,100.
                    QCOMPARE(modal->pos(), main.pos() + QPoint(30, 50));
                });
        onModal([&] { action(main, "About1")->trigger(); },
                [](QWidget *modal) { QCOMPARE(modal->objectName(), "frm_about"); });
    }

    // The length of modified gives the number of channels, and saves holds the expected count of
    // saves for each of them at the same index.
    void askOnceOnExitWhenChannelsChanged_data()
    {
        QTest::addColumn<QList<bool>>("modified");
        QTest::addColumn<int>("answer"); // -1: no question expected
        QTest::addColumn<bool>("saveFails");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QList<int>>("saves");
        QTest::newRow("nothing changed") << QList<bool>{false, false} << -1 << false << true << QList<int>{0, 0};
        QTest::newRow("discard") << QList<bool>{true, true} << int(QMessageBox::Discard) << false << true
                                 << QList<int>{0, 0};
        QTest::newRow("cancel") << QList<bool>{false, true} << int(QMessageBox::Cancel) << false << false
                                << QList<int>{0, 0};
        // Unchanged channels are left alone: of the three, the first and the third are saved.
        QTest::newRow("save all") << QList<bool>{true, false, true} << int(QMessageBox::SaveAll) << false << true
                                  << QList<int>{1, 0, 1};
        // The first failure ends the exit, so the second changed channel is not saved any more and
        // the window stays open.
        QTest::newRow("a save fails") << QList<bool>{true, true} << int(QMessageBox::SaveAll) << true << false
                                      << QList<int>{1, 0};
    }

    void askOnceOnExitWhenChannelsChanged()
    {
        QFETCH(QList<bool>, modified);
        QFETCH(int, answer);
        QFETCH(bool, saveFails);
        QFETCH(bool, closes);
        QFETCH(QList<int>, saves);
        ScriptedPrompts prompts;
        auto main = std::make_unique<MainUnderTest>();
        for (qsizetype i = 0; i < modified.size(); ++i) {
            main->file_open(QStringLiteral("/docs/%1.rds").arg(i));
            main->channel(int(i))->setWindowModified(modified.at(i));
            main->channel(int(i))->saveSucceeds = !saveFails;
        }
        // Without a question no answer is queued, as it would remain and fail the check for
        // pending answers.
        if (answer >= 0)
            prompts.answerAsk(QMessageBox::StandardButton(answer));
        main->file_open("/docs/extra.rds"); // on the recent list only if the program ends
        QCOMPARE(main->close(), closes);
        QCOMPARE(prompts.pendingAnswers(), 0);
        QCOMPARE(prompts.shown().size(), answer >= 0 ? 1 : 0);
        if (answer >= 0) {
            QCOMPARE(prompts.shown().first().kind, ScriptedPrompts::Kind::Ask);
            // The question names every changed channel, and only those.
            for (qsizetype i = 0; i < modified.size(); ++i)
                QCOMPARE(prompts.shown().first().text.contains(QStringLiteral("/docs/%1.rds").arg(i)), modified.at(i));
        }
        // Covers the channels from the data row; the extra one is unmodified and has no expected
        // count.
        for (qsizetype i = 0; i < saves.size(); ++i)
            QCOMPARE(main->channel(int(i))->saves, saves.at(i));
        // The settings were cleared before the test, so an exit that was called off leaves the
        // stored list empty and value(0) gives an empty string.
        QCOMPARE(ShellSettings::recentFiles().value(0), closes ? QStringLiteral("/docs/extra.rds") : QString());
        // Closing the main window does not destroy its channels, even when the exit goes through,
        // which is why their counters could still be read. The added one is extra.docs' window,
        // opened after the loop.
        QCOMPARE(main->channelWindows().size(), modified.size() + 1);
    }

    void languageSwitchRetranslatesOpenWindows()
    {
        MainUnderTest main;
        const QMenu *languages = main.findChild<QMenu *>("Languages1");
        QCOMPARE(menuTexts(languages, "Language_"), (QStringList{"English", "Deutsch"}));
        // "EXE" is the code for the built-in English texts, which init applied.
        QVERIFY(action(main, "Language_EXE")->isChecked());

        action(main, "Language_deu")->trigger();
        const QMenu *file = main.findChild<QMenu *>("File1");
        // Repeated until it matches, because open windows may take up the new texts through the
        // event loop.
        QTRY_COMPARE(file->title(), "&Datei");
        QCOMPARE(action(main, "New1")->text(), "&Neue Datei");
        QCOMPARE(main.findChild<QToolButton *>("ToolButton1")->toolTip(), "Legt einen neuen RSS-Kanal an");
        QVERIFY(action(main, "Language_deu")->isChecked());
        QCOMPARE(ShellSettings::language(), "deu");
        // An open window of another part follows at once.
        onModal([&] { action(main, "Configuration1")->trigger(); },
                [](QWidget *modal) {
                    QCOMPARE(modal->windowTitle(), "Konfiguration");
                    // Switches while the dialog is open and then returns to German, so that the
                    // change back to English below has something to change.
                    Localizer::apply("EXE");
                    QTRY_COMPARE(modal->windowTitle(), "Configuration");
                    Localizer::apply("deu");
                    QTRY_COMPARE(modal->findChild<QPushButton *>("button1")->text(), "Angaben &speichern");
                });

        // The same window and the same menu object go back to English, so no restart is needed in
        // either direction.
        action(main, "Language_EXE")->trigger();
        QTRY_COMPARE(file->title(), "&File");
        QCOMPARE(ShellSettings::language(), "EXE");
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc file is included after it
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestTmain)
#include "tst_tmain.moc"
