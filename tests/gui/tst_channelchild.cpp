/*
 * Drives a channel editing window through its own widgets and checks the tree behind it, the files
 * it writes and the questions it asks. init() gives each test a fresh shell, prompt script and
 * untitled window; tests that need a stored document or a main window replace m_window or build a
 * Tmain themselves. Input goes in through helpers such as click(), typeAndLeave() and openNode(),
 * and results are read from the ChannelTree, the FakeShell records and the prompts. Answers have
 * to be queued before the action that asks for them, and cleanup() fails a test that leaves one
 * unused. The clock stands still for the whole run, so time stamps are compared as literal text.
 */
#include "FixedHistory.h"
#include "HistoryFixtures.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"
#include "TreeText.h"
#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelDataBlock.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelText.h"
#include "core/channel/ChannelTree.h"
#include "core/common/Clock.h"
#include "core/import/BrowserHistory.h"
#include "core/podcast/EpisodeItems.h"
#include "gui/channel/ChannelTreeModel.h"
#include "gui/channel/Tchannelchild.h"
#include "gui/channel/Tfrm_imageedit.h"
#include "gui/common/ShellServices.h"
#include "gui/common/Tfrm_iehistory.h"
#include "gui/feedtools/Tfrm_validator.h"
#include "gui/shell/Tmain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QUndoStack>

namespace {

// Stands in for the main window: what the channel window reports is kept in lists instead of being
// shown, so a test can check both the texts and their order.
class FakeShell final : public ShellServices
{
public:
    QStringList statuses;
    // Newest first, because addRecentFile() prepends; a test that saves one document expects a
    // list of just that path.
    QStringList recent;
    // Positions in the order they arrive. The maximum is dropped, so a test can check where the
    // progress ends (back at 0) but not how far along a position was.
    QList<int> progress;
    void statusmsg(const QString &text) override { statuses << text; }
    void setProgressMaximum(int) override {}
    void setProgressPosition(int position) override { progress << position; }
    void addRecentFile(const QString &path) override { recent.prepend(path); }
};

// Hour, minute and second are below ten, so the expected stamp also fixes the zero padding: 9, 5,
// 7 has to come out as 09:05:07. The date and kNowStamp belong together; change one and the other
// must follow, weekday included.
const QDateTime kNow(QDate(2024, 12, 14), QTime(9, 5, 7), QTimeZone::utc());
constexpr char kNowStamp[] = "Sat, 14 Dec 2024 09:05:07 GMT";

// Looks an element up by name and returns the text of its value. Tests ask for "ttl" where the
// node's text is "Ttl", so they count on findelement() ignoring case.
QByteArray valueOf(const Tchannelchild &window, const QByteArray &element)
{
    return ChannelTree::elementvalue(window.channelTree().findelement(element));
}

// Gives element names and item captions in tree order, without values. Comparing the whole list
// therefore checks order, spelling and count in one step.
QList<QByteArray> topLevelTexts(const ChannelTree &tree)
{
    QList<QByteArray> texts;
    for (int i = 0; i < tree.topLevelCount(); ++i)
        texts << tree.topLevel(i)->text();
    return texts;
}

QList<QByteArray> dumpNode(const ChannelNode *node)
{
    QList<QByteArray> lines{node->text()};
    for (int i = 0; i < node->childCount(); ++i)
        lines << "\t" + node->child(i)->text() + "=" + ChannelTree::elementvalue(node->child(i));
    return lines;
}

// Builds three levels, caption, element and value, straight in the tree. The add page is bypassed,
// so the item has just the elements listed: no guid and no date unless the caller names them. That
// matters where the number of children decides which page opens.
ChannelNode *appendItem(ChannelTree &tree, const QByteArray &caption,
                        const QList<QPair<QByteArray, QByteArray>> &elements)
{
    ChannelNode *item = tree.appendNode(nullptr, caption, 2);
    // The inner appendNode() makes the element and hands it back as parent for the value node, so
    // a pair {"Title", "A"} becomes Title with a single child A.
    for (const auto &[name, value] : elements)
        tree.appendNode(tree.appendNode(item, name), value);
    return item;
}

// Runs `act` on the dialog of type Dialog as soon as it is shown modally.
template <class Dialog> void whenShown(std::function<void(Dialog *)> act)
{
    // Shared, because the lambda below captures by value and its copies are const: a plain int
    // could not be counted up from inside it.
    auto attempts = std::make_shared<int>(0);
    // The call has to come before the action that opens the dialog. That action does not return
    // while the dialog is up, so the search runs from timers served by the dialog's own event
    // loop.
    auto poll = std::make_shared<std::function<void()>>();
    // The poll holds itself only weakly; each pending timer keeps it alive until it runs.
    const std::weak_ptr<std::function<void()>> self = poll;
    *poll = [=] {
        // The list of top-level widgets also holds hidden ones, so visibility is checked too;
        // otherwise a dialog that is built but not yet shown could be acted on too early.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<Dialog *>(widget); dialog && dialog->isVisible()) {
                // Runs once, as the return below sets no further timer. The action has to end the
                // dialog itself (accept, reject or a button click), or the code that opened it
                // would stay blocked.
                act(dialog);
                return;
            }
        }
        // The first look plus 199 repeats, 10 ms apart, makes about two seconds. After that the
        // search stops without a word, which is why callers set a flag of their own or check a
        // result that depends on the dialog.
        if (++*attempts < 200)
            if (const auto again = self.lock())
                QTimer::singleShot(10, [again] { (*again)(); });
    };
    // This timer's copy keeps the poll alive after the function has returned; with the weak
    // reference alone it would be gone before its first run.
    QTimer::singleShot(0, [poll] { (*poll)(); });
}

} // namespace

// Holds the fixture shared by the tests. Members are destroyed in reverse order of declaration, so
// the window goes before the prompts, the shell and the clock it may still use.
class TestChannelChild : public QObject
{
    Q_OBJECT

private:
    // Installed by address in initTestCase() and taken out again in cleanupTestCase(), so it has
    // to live as long as the whole run.
    FixedClock m_clock{kNow};
    // The window keeps working with this object's address. init() assigns a new FakeShell into it
    // rather than making another one, which empties the lists and leaves the address as it was.
    FakeShell m_shell;
    // One folder for the whole run, not one per test. Documents written here stay until the end,
    // so tests use different file names unless they mean to meet an earlier file.
    QTemporaryDir m_appDir;
    // Takes effect by being constructed; no window is handed a pointer to it. It has to exist
    // before the window does, so that a question asked while the window is set up already finds
    // the script.
    std::unique_ptr<ScriptedPrompts> m_prompts;
    // The window under test. Tests that go through a Tmain work on that window's own channel
    // windows instead and leave this one alone.
    std::unique_ptr<Tchannelchild> m_window;

    template <class T> T *find(const char *name) const
    {
        // Searches m_window alone, so controls of a channel window inside a Tmain have to be
        // fetched with findChild() on that window.
        T *widget = m_window->findChild<T *>(QLatin1String(name));
        // An unknown name ends the whole run through qFatal() instead of failing one test. Callers
        // can therefore use the result without a null check.
        if (!widget)
            qFatal("no control named %s", name);
        return widget;
    }
    // Shows the page that holds the button, as a user would, then clicks it.
    void click(const char *name)
    {
        auto *button = find<QAbstractButton>(name);
        // Climbs from the button to the window, and every ancestor that is a page of the tab
        // widget is brought to the front. A page whose tab is hidden is left alone, yet the click
        // is still sent to the button.
        for (QWidget *w = button; w && w != m_window.get(); w = w->parentWidget()) {
            if (pages()->indexOf(w) >= 0 && pages()->isTabVisible(pages()->indexOf(w)))
                pages()->setCurrentWidget(w);
        }
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void trigger(const char *name) { find<QAction>(name)->trigger(); }
    QTabWidget *pages() const { return find<QTabWidget>("PageControl2"); }
    QWidget *currentPage() const { return pages()->currentWidget(); }
    // Asks for the tab's visibility and not for the page's presence: the edit page stays in the
    // tab widget all the time and is merely hidden, so the indexes of the other pages do not
    // shift.
    bool editTabVisible() const { return pages()->isTabVisible(pages()->indexOf(find<QWidget>("TabSheet4"))); }
    // The live tree, open to writing. Changes made through it skip the boxes and their checks. The
    // reference belongs to the present m_window and must not be kept across newWindow() or another
    // replacement.
    ChannelTree &tree() const { return m_window->treeModel()->tree(); }

    // Replaces the text as a user would and then leaves the box, which is the moment the line
    // edits store their value. Selecting first makes the first key overwrite the old text; with an
    // empty string no key is pressed and the old text stands. The window must be active, or the
    // box gets no focus to lose.
    void typeAndLeave(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
    }

    // Makes the node the view's current row. The edit and delete commands work on that row, so
    // this comes before trigger().
    void select(const ChannelNode *node)
    {
        m_window->findChild<QTreeView *>(QStringLiteral("rsstree"))
            ->setCurrentIndex(m_window->treeModel()->indexFromNode(node));
    }
    // Goes through the same command as the menu. For an image node the call returns once the
    // properties dialog is closed, so whenShown() has to be set up first.
    void openNode(const ChannelNode *node)
    {
        select(node);
        trigger("Editselectedrow1");
    }

    // The channel window the main window has in front: the one its last command made.
    static Tchannelchild *frontChannel(const Tmain &main)
    {
        // Null when no channel window is in front, which the tests that open a file check before
        // they use the result.
        return qobject_cast<Tchannelchild *>(main.activeChannelWindow());
    }
    static void newChannel(Tmain &main) { main.findChild<QAction *>(QStringLiteral("New1"))->trigger(); }

    void showWindow()
    {
        // As large as in the main window at its start size (on its own, a window that can shrink
        // opens at two thirds of the small test screen).
        m_window->resize(1000, 640);
        m_window->show();
        m_window->activateWindow();
        // Focus moves and Tab depend on an active window, hence the wait. A failed check in a
        // helper leaves this function alone; the calling test runs on with the failure recorded.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    void newWindow()
    {
        // The new window is built before the old one is destroyed, because the right-hand side is
        // evaluated first. For a short time both exist.
        m_window = std::make_unique<Tchannelchild>(&m_shell);
        // This number is where the "Untitled 1" in the caption comes from. A Tmain counts its own
        // windows, so its first new channel is also called "Untitled 1".
        m_window->setUntitledNumber(1);
        m_window->setform(Tchannelchild::FormMode::New);
        showWindow();
    }

    // Makes a document from an outline in which each leading tab is one level down: {"Title",
    // "\tx"} is an element Title with the value x, and "\t\tFirst" under "\ttitle" is the value of
    // an item's element. It is stored by the program's own writer, and a failure to write ends the
    // run, as no test could go on without its input.
    QString writeDocument(const QString &name, const QList<QByteArray> &lines)
    {
        ChannelTree source;
        TreeText::build(source, lines);
        const QString path = m_appDir.filePath(name);
        if (!ChannelDocumentFile().SaveTreeToFile(source, path))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The category list is saved in this folder, and saving fails when it is missing;
        // categoryFileThatCannotBeWritten() relies on exactly that.
        QVERIFY(QDir(m_appDir.path()).mkpath(QStringLiteral("data")));
        // Set before the first window is built, so that windows look for their data in the
        // temporary folder and not in the user's.
        qputenv("TALLOWMERE_APP_DIR", m_appDir.path().toUtf8());
        Clock::setCurrent(&m_clock);
    }
    // The clock is a member of this object, so its address must not stay registered once the run
    // is over.
    void cleanupTestCase() { Clock::setCurrent(nullptr); }

    void init()
    {
        m_shell = FakeShell();
        m_prompts = std::make_unique<ScriptedPrompts>();
        // Entries left by an earlier test would be offered again, and counts such as "two
        // categories" would be off. The removal has to precede newWindow(), since a window reads
        // the list as it is set up.
        QFile::remove(m_appDir.filePath(QStringLiteral("data/category.dat")));
        newWindow();
    }
    void cleanup()
    {
        // The window goes first, while the prompts and the history it could still call are in
        // place.
        m_window.reset();
        // An answer left over means a question the test expected was not asked. The opposite case,
        // a question without an answer, fails at the moment it is asked.
        QCOMPARE(m_prompts->pendingAnswers(), 0);
        m_prompts.reset();
        // historyLink() registers the address of a local variable. It must not stay registered for
        // the next test.
        BrowserHistory::setCurrent(nullptr);
    }

    // ---- the window and the channel page

    void newWindowLooksRight()
    {
        QCOMPARE(m_window->caption(), QStringLiteral("Untitled 1"));
        // The caption is the plain name. The window title adds Qt's "[*]" placeholder, where the
        // mark for a modified window appears.
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Untitled 1[*]"));
        QVERIFY(!m_window->isWindowModified());
        QCOMPARE(currentPage()->objectName(), QStringLiteral("TabSheet3"));
        // The edit page has a tab only while an item is open for editing.
        QVERIFY(!editTabVisible());
        QCOMPARE(pages()->tabPosition(), QTabWidget::South);
        QCOMPARE(pages()->tabText(0), QStringLiteral("Channel information"));
        QCOMPARE(pages()->tabText(2), QStringLiteral("New feed item"));

        QCOMPARE(find<QLineEdit>("title")->text(), QStringLiteral("New title"));
        QCOMPARE(find<QLineEdit>("description")->text(), QStringLiteral("Description of feed"));
        QCOMPARE(find<QLineEdit>("publishdate")->text(), QLatin1String(kNowStamp));
        QCOMPARE(find<QComboBox>("ttl")->currentText(), QStringLiteral("30"));
        auto *languages = find<QComboBox>("langualist");
        QCOMPARE(languages->count(), 123);
        // The entries read "code;name" and end in a blank. The blank is part of the text, so a
        // comparison or a findText() without it would not match.
        QCOMPARE(languages->currentText(), QStringLiteral("en-us;English (United States) "));
        // The default language stands in the list twice in a row, and the window starts on the
        // second of the two. Removing the duplicate would change both this check and the count
        // above.
        QCOMPARE(languages->itemText(languages->currentIndex() - 1), languages->currentText());

        // The exact order and spelling of a new channel's elements. Note the one in lower case,
        // "pubDate"; the others start with a capital.
        QCOMPARE(topLevelTexts(tree()), (QList<QByteArray>{"Title", "Link", "Description", "Language", "Copyright",
                                                           "ManagingEditor", "WebMaster", "Ttl", "pubDate"}));
        QCOMPARE(valueOf(*m_window, "pubDate"), QByteArray(kNowStamp));
        auto *view = find<QTreeView>("rsstree");
        // A new channel starts expanded, whereas an opened document starts collapsed, as
        // openingFillsBoxesAndTidiesTree() checks.
        QVERIFY(view->isExpanded(view->model()->index(0, 0)));
        QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    }

    // Follows one edit through all its stages: typed text stays in the box, leaving the box stores
    // it in the tree, the model shows it and the window counts as modified.
    void typingAndTabWritesTheNode()
    {
        auto *title = find<QLineEdit>("title");
        title->setFocus();
        title->selectAll();
        QTest::keyClicks(title, QStringLiteral("My news"));
        QCOMPARE(valueOf(*m_window, "Title"), QByteArray("New title")); // not before leaving
        QTest::keyClick(title, Qt::Key_Tab);
        QCOMPARE(valueOf(*m_window, "Title"), QByteArray("My news"));
        const QModelIndex titleNode = m_window->treeModel()->indexFromNode(tree().findelement("Title"));
        // The value is not data of the element's own row but that of its first child, so the index
        // is taken at row 0 below the Title row.
        QCOMPARE(m_window->treeModel()->index(0, 0, titleNode).data().toString(), QStringLiteral("My news"));
        QVERIFY(m_window->isWindowModified());
    }

    // Every box shows its element's value, so tabbing through one changes nothing: a new
    // channel's publishing date stays.
    void passingThroughIsNoEdit_data()
    {
        QTest::addColumn<QByteArray>("box");
        // The row's name is the object name of the box, so a failure names the box at fault.
        for (const char *box : {"title", "link", "description", "managingeditor", "webmaster", "copyright", "pdate"})
            QTest::newRow(box) << QByteArray(box);
    }
    void passingThroughIsNoEdit()
    {
        QFETCH(QByteArray, box);
        // The dump is taken before the box gets the focus. The final comparison covers the whole
        // tree, so a change to some other element would be noticed as well.
        const QByteArrayList before = TreeText::dump(tree());
        // The date box has to show the stamp from the start. If it were empty, leaving it would
        // look like an edit that clears the date.
        QCOMPARE(find<QLineEdit>("pdate")->text(), QLatin1String(kNowStamp));
        find<QLineEdit>(box.constData())->setFocus();
        QTest::keyClick(find<QLineEdit>(box.constData()), Qt::Key_Tab);
        QVERIFY(!m_window->isWindowModified());
        QCOMPARE(TreeText::dump(tree()), before);
    }

    // A value with a line break inside (a feed's wrapped title) survives a box that shows it
    // on one line: passing through is no edit, on the channel page and on the edit page.
    void lineBreakInAValueSurvivesItsBox()
    {
        // Both values hold a line break, and the channel title also has runs of blanks. A line
        // edit cannot show the break as such, so a plain comparison of the box text with the
        // stored value would see a difference that nobody typed.
        const QString path = writeDocument(QStringLiteral("wrapped.rds"),
                                           {"Title", "\tMy  feed\n     title", "Item - Wrapped\n title", "\tTitle",
                                            "\t\tWrapped\n title", "\tLink", "\t\tL", "\tguid", "\t\tg"});
        m_window = std::make_unique<Tchannelchild>(&m_shell);
        QVERIFY(m_window->setform(Tchannelchild::FormMode::Existing, path));
        showWindow();
        find<QLineEdit>("title")->setFocus();
        QTest::keyClick(find<QLineEdit>("title"), Qt::Key_Tab);
        QVERIFY(!m_window->isWindowModified());
        QCOMPARE(valueOf(*m_window, "Title"), QByteArray("My  feed\n     title"));

        openNode(tree().topLevel(1));
        // The link is changed so that the update has something to do, while the title box beside
        // it is left as it was opened.
        find<QLineEdit>("u_link")->setText(QStringLiteral("L2"));
        click("SpeedButton5");
        // Child 0 is the item's title. It has to come back with its line break and leading blank,
        // not as the single line the box showed.
        QCOMPARE(ChannelTree::elementvalue(tree().topLevel(1)->child(0)), QByteArray("Wrapped\n title"));
    }

    // An opened document's publishing date is shown too, and passing through keeps it.
    void openedPublishingDateIsShown()
    {
        // The element is spelt "PubDate" here and "pubDate" in a new channel; the box has to find
        // it either way.
        const QString path =
            writeDocument(QStringLiteral("dated.rds"), {"Title", "\tT", "PubDate", "\tMon, 02 Mar 2026 08:00:00 GMT"});
        m_window = std::make_unique<Tchannelchild>(&m_shell);
        QVERIFY(m_window->setform(Tchannelchild::FormMode::Existing, path));
        showWindow();
        QCOMPARE(find<QLineEdit>("pdate")->text(), QStringLiteral("Mon, 02 Mar 2026 08:00:00 GMT"));
        find<QLineEdit>("pdate")->setFocus();
        QTest::keyClick(find<QLineEdit>("pdate"), Qt::Key_Tab);
        QVERIFY(!m_window->isWindowModified());
        QCOMPARE(valueOf(*m_window, "PubDate"), QByteArray("Mon, 02 Mar 2026 08:00:00 GMT"));
    }

    // The third column says whether Enter alone stores the text. With false, the element is
    // expected to keep the value it had before the key.
    void enterStoresOnlyInManagingEditor_data()
    {
        QTest::addColumn<QByteArray>("box");
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<bool>("stored");
        QTest::newRow("managing editor") << QByteArray("managingeditor") << QByteArray("ManagingEditor") << true;
        QTest::newRow("webmaster") << QByteArray("webmaster") << QByteArray("WebMaster") << false;
        QTest::newRow("title") << QByteArray("title") << QByteArray("Title") << false;
    }
    void enterStoresOnlyInManagingEditor()
    {
        QFETCH(QByteArray, box);
        QFETCH(QByteArray, element);
        QFETCH(bool, stored);
        auto *edit = find<QLineEdit>(box.constData());
        const QByteArray before = valueOf(*m_window, element);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("ed@example.com"));
        QTest::keyClick(edit, Qt::Key_Return);
        // Focus must stay in the box. If Enter moved it on, the text would be stored by leaving
        // the box, and the check below could not tell the two ways apart.
        QVERIFY(edit->hasFocus());
        QCOMPARE(valueOf(*m_window, element), stored ? QByteArray("ed@example.com") : before);
    }

    // The second column gives the exact spelling with which the element is created. It differs
    // between rows: "Title", but "pubDate".
    void missingElementIsCreatedFirst_data()
    {
        QTest::addColumn<QByteArray>("box");
        QTest::addColumn<QByteArray>("element");
        QTest::newRow("title") << QByteArray("title") << QByteArray("Title");
        QTest::newRow("link") << QByteArray("link") << QByteArray("Link");
        QTest::newRow("description") << QByteArray("description") << QByteArray("Description");
        QTest::newRow("managing editor") << QByteArray("managingeditor") << QByteArray("ManagingEditor");
        QTest::newRow("webmaster") << QByteArray("webmaster") << QByteArray("WebMaster");
        QTest::newRow("copyright") << QByteArray("copyright") << QByteArray("Copyright");
        QTest::newRow("publishing date") << QByteArray("pdate") << QByteArray("pubDate");
    }
    void missingElementIsCreatedFirst()
    {
        QFETCH(QByteArray, box);
        QFETCH(QByteArray, element);
        // Taken straight out of the tree, so the box keeps showing the old text while the element
        // behind it no longer exists.
        tree().removeNode(tree().findelement(element));
        const int count = tree().topLevelCount();
        typeAndLeave(find<QLineEdit>(box.constData()), QStringLiteral("value"));
        QCOMPARE(tree().topLevelCount(), count + 1);
        // A created element goes in at the top, before the elements already there, and not at the
        // end, where items are added.
        QCOMPARE(tree().topLevel(0)->text(), element);
        QCOMPARE(ChannelTree::elementvalue(tree().topLevel(0)), QByteArray("value"));
    }

    void dateButtonStampsAndWrites()
    {
        click("SpeedButton9");
        QCOMPARE(find<QLineEdit>("pdate")->text(), QLatin1String(kNowStamp));
        QCOMPARE(valueOf(*m_window, "pubDate"), QByteArray(kNowStamp));
    }

    void languageChoiceWritesCode()
    {
        auto *languages = find<QComboBox>("langualist");
        // What is stored is the part before the semicolon: "fr-ca;French (Canada) " gives "fr-ca".
        // Without the trailing blank findText() would return -1 and no language would be chosen.
        languages->setCurrentIndex(languages->findText(QStringLiteral("fr-ca;French (Canada) ")));
        QCOMPARE(valueOf(*m_window, "Language"), QByteArray("fr-ca"));
    }

    // This box differs from the line edits: it stores with each change and does not wait to be
    // left. Typing 4 and then 5 over the selected text gives "4" and then "45" in the tree, and a
    // choice from the list is stored at once too.
    void ttlWrittenOnEveryKeystroke()
    {
        auto *ttl = find<QComboBox>("ttl");
        ttl->lineEdit()->setFocus();
        ttl->lineEdit()->selectAll();
        QTest::keyClick(ttl->lineEdit(), Qt::Key_4);
        QCOMPARE(valueOf(*m_window, "ttl"), QByteArray("4"));
        QTest::keyClick(ttl->lineEdit(), Qt::Key_5);
        QCOMPARE(valueOf(*m_window, "ttl"), QByteArray("45"));
        ttl->setCurrentIndex(ttl->findText(QStringLiteral("120")));
        QCOMPARE(valueOf(*m_window, "ttl"), QByteArray("120"));
    }

    // ---- saving

    void untitledSaveAsksAndCancelWritesNothing()
    {
        QTemporaryDir dir;
        // An empty name stands for a cancelled file dialog. save() then returns false, the caption
        // stays, and not even the first status text is sent.
        m_prompts->answerSaveFile(QString());
        QVERIFY(!m_window->save());
        QCOMPARE(m_window->caption(), QStringLiteral("Untitled 1"));
        QVERIFY(QDir(dir.path()).isEmpty());
        QVERIFY(m_shell.statuses.isEmpty());
    }

    void firstSaveNamesTheWindowAndSecondAsksNothing()
    {
        QTemporaryDir dir;
        typeAndLeave(find<QLineEdit>("copyright"), QStringLiteral("(c) me"));
        // Giving the box the focus this way selects nothing, so the keys are added at the end and
        // "New title" becomes "New title typed". Saving has to store such a box first, although it
        // was not left.
        find<QLineEdit>("title")->setFocus();
        QTest::keyClicks(find<QLineEdit>("title"), QStringLiteral(" typed")); // not left before saving
        // The name has no extension; the save adds ".rss", and that full path becomes the caption.
        m_prompts->answerSaveFile(dir.filePath(QStringLiteral("news")));
        click("ToolButton2");
        const QString rss = dir.filePath(QStringLiteral("news.rss"));
        QCOMPARE(m_window->caption(), rss);
        QCOMPARE(m_window->windowTitle(), rss + QStringLiteral("[*]"));
        QVERIFY(!m_window->isWindowModified());
        // One save writes three files that share a base name: the feed as .rss and as .xml, and
        // the program's own document as .rds.
        for (const char *name : {"news.rss", "news.xml", "news.rds"})
            QVERIFY2(QFileInfo::exists(dir.filePath(QLatin1String(name))), name);
        QCOMPARE(m_shell.statuses.first(), QStringLiteral("Exporting and saving RSS file"));
        QCOMPARE(m_shell.statuses.last(),
                 QStringLiteral("File news.rds succesfully exported to RSS format, Data has been saved."));
        // The recent list gets the .rds document, not the .rss path in the caption, since the
        // document is what is opened again.
        QCOMPARE(m_shell.recent, QStringList{dir.filePath(QStringLiteral("news.rds"))});
        QCOMPARE(m_shell.progress.last(), 0);

        QFile xml(dir.filePath(QStringLiteral("news.xml")));
        QVERIFY(xml.open(QIODevice::ReadOnly));
        const QByteArray feed = xml.readAll();
        // The comparison includes the two blanks of indentation and the CR LF line end, so a
        // change of either in the export shows up here.
        QVERIFY(feed.contains("  <title>New title typed</title>\r\n"));
        QVERIFY(feed.contains("  <copyright>(c) me</copyright>\r\n"));

        // The files are deleted so that the second save has to write them anew; otherwise the
        // check at the end would be met by the files from the first.
        for (const char *name : {"news.rss", "news.xml", "news.rds"})
            QFile::remove(dir.filePath(QLatin1String(name)));
        m_shell.statuses.clear();
        QVERIFY(m_window->save()); // no answer queued: a question would fail the test
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("news.rds"))));
    }

    // Whether a save needs a name follows from the window having a path, not from the words in it.
    void pathContainingUntitledSavesInPlace_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("lower case") << QStringLiteral("my untitled feed.rds");
        QTest::newRow("mixed case") << QStringLiteral("UnTitled.rds");
    }
    void pathContainingUntitledSavesInPlace()
    {
        QFETCH(QString, name);
        const QString path = writeDocument(name, {"Title", "\tx"});
        m_window = std::make_unique<Tchannelchild>(&m_shell);
        // The path is set before the form is filled. It is what lets save() write without asking;
        // tests that open a document without saving it leave this call out.
        m_window->setDocumentPath(path);
        QVERIFY(m_window->setform(Tchannelchild::FormMode::Existing, path));
        QVERIFY(m_window->save()); // no answer queued: a question would fail the test
        QCOMPARE(m_window->caption(), path);
    }

    void saveFailureIsReported()
    {
        // The folder does not exist, so the name is accepted and the writing then fails.
        m_prompts->answerSaveFile(m_appDir.filePath(QStringLiteral("no-such-folder/news.rss")));
        QVERIFY(!m_window->save());
        QCOMPARE(m_prompts->shown().last().icon, Prompts::Icon::Error);
        QVERIFY(m_prompts->shown().last().text.contains(QStringLiteral("news.rss")));
        // The last status is still the one sent at the start: the text that reports success must
        // not follow a failed save.
        QCOMPARE(m_shell.statuses.last(), QStringLiteral("Exporting and saving RSS file"));
    }

    // The document beside the feed it was imported from: saving would replace that feed,
    // which is the user's file. No asks for another name; the user's file stays.
    void foreignFeedFileAsksFirst()
    {
        const QString path = writeDocument(QStringLiteral("podA.rds"), {"Title", "\tx"});
        const QString original = m_appDir.filePath(QStringLiteral("podA.xml"));
        // The .xml next to the document is made by the test and not by the program, so the save
        // has to treat it as belonging to someone else.
        QVERIFY(TestFiles::write(original, "<rss>the user's own</rss>"));
        m_window = std::make_unique<Tchannelchild>(&m_shell);
        m_window->setDocumentPath(path);
        QVERIFY(m_window->setform(Tchannelchild::FormMode::Existing, path));

        QTemporaryDir dir;
        const QString other = dir.filePath(QStringLiteral("podB.rss"));
        // Two questions are expected in this order: whether to replace the file, then, after No,
        // under which name to save instead.
        m_prompts->answerAsk(QMessageBox::No);
        m_prompts->answerSaveFile(other);
        QVERIFY(m_window->save());
        QCOMPARE(m_prompts->shownTexts().first(),
                 QStringLiteral("podA.xml already exists and was not written by this program. Replace it?"));
        QCOMPARE(TestFiles::read(original), QByteArray("<rss>the user's own</rss>"));
        // The .rss beside the refused file must be missing too, so the question has to come before
        // the first file is written and not between two of them.
        QVERIFY(!QFileInfo::exists(m_appDir.filePath(QStringLiteral("podA.rss"))));
        QCOMPARE(m_window->caption(), other);
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("podB.xml"))));

        // Its own feed files now: saved again without a question.
        const qsizetype shown = m_prompts->shownTexts().size();
        QVERIFY(m_window->save());
        QCOMPARE(m_prompts->shownTexts().size(), shown);

        // Cancelling the other name writes nothing.
        m_window->setDocumentPath(path);
        m_prompts->answerAsk(QMessageBox::No);
        m_prompts->answerSaveFile(QString());
        QVERIFY(!m_window->save());
        QCOMPARE(TestFiles::read(original), QByteArray("<rss>the user's own</rss>"));
    }

    void saveAsAlwaysAsks()
    {
        QTemporaryDir dir;
        // The chosen extension is kept in the caption: "a.xml" stays "a.xml" and is not turned
        // into "a.rss".
        m_prompts->answerSaveFile(dir.filePath(QStringLiteral("a.xml")));
        click("ToolButton4");
        QCOMPARE(m_window->caption(), dir.filePath(QStringLiteral("a.xml")));
        // The window has a path by now, and the button asks all the same. Cancelling keeps that
        // path.
        m_prompts->answerSaveFile(QString());
        click("ToolButton4");
        QCOMPARE(m_window->caption(), dir.filePath(QStringLiteral("a.xml")));
    }

    void validateNeedsASavedFeed()
    {
        // The main window opens the validator for the channel window.
        Tmain main({QStringLiteral("/NOSPLASH")});
        m_window = std::make_unique<Tchannelchild>(&m_shell, &main);
        m_window->setUntitledNumber(1);
        m_window->setform(Tchannelchild::FormMode::New);
        showWindow();
        // The validator opens modally; read its preset path and close it from inside its loop.
        QString validated;
        // Has to be called just before the command that opens the validator, because that command
        // blocks. The zero timer then fires inside the validator's event loop, copies the path and
        // closes it. The first trigger below goes without it: there a message is expected and no
        // validator.
        auto closeValidator = [&validated] {
            QTimer::singleShot(0, [&validated] {
                if (auto *validator = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                    validated = validator->findChild<QLineEdit *>(QStringLiteral("feedname"))->text();
                    validator->reject();
                }
            });
        };
        trigger("Validatefeed1");
        QCOMPARE(m_prompts->shownTexts(), QStringList{"File does not exist, or has not been saved yet!"});
        QVERIFY(validated.isEmpty());

        QTemporaryDir dir;
        m_prompts->answerSaveFile(dir.filePath(QStringLiteral("news.rss")));
        QVERIFY(m_window->save());
        closeValidator();
        trigger("Validatefeed1");
        // The feed was saved under an .rss name, but the validator is given the .xml file written
        // with it.
        QCOMPARE(validated, dir.filePath(QStringLiteral("news.xml")));
        m_window.reset(); // before the main window that opens its windows
    }

    // ---- opening a document

    void openingFillsBoxesAndTidiesTree()
    {
        const QString path = writeDocument(QStringLiteral("imported.rds"),
                                           {"title", "\tImported", "managingEditor", "\ted@example.com", "language",
                                            "\tde", "ttl", "\t60", "copyright", "item - First", "\ttitle", "\t\tFirst",
                                            "\tlink", "\t\thttp://a/", "\tguid", "\t\tg"});
        Tmain main({QStringLiteral("/NOSPLASH")});
        // Opened through the main window, which makes a channel window of its own; the m_window
        // from init() plays no part.
        main.file_open(path);
        Tchannelchild *window = frontChannel(main);
        QVERIFY(window);
        QCOMPARE(window->caption(), path);
        QCOMPARE(main.recentFiles(), QStringList{path});
        QVERIFY(!window->isWindowModified());
        QVERIFY(main.mdiArea()->subWindowList().first()->isMaximized());
        QCOMPARE(topLevelTexts(window->channelTree()),
                 (QList<QByteArray>{"Title", "ManagingEditor", "Language", "Ttl", "Copyright", "Item - First"}));
        // Items carry image index 2 and channel elements 1. The lower-case "item - First" has to
        // be recognised as an item for this to hold.
        QCOMPARE(window->channelTree().topLevel(5)->imageIndex(), 2);
        QCOMPARE(window->channelTree().topLevel(0)->imageIndex(), 1);
        QCOMPARE(window->findChild<QLineEdit *>(QStringLiteral("title"))->text(), QStringLiteral("Imported"));
        QCOMPARE(window->findChild<QLineEdit *>(QStringLiteral("managingeditor"))->text(),
                 QStringLiteral("ed@example.com"));
        // The document holds just the code "de"; the box has to find the list entry that begins
        // with it.
        QCOMPARE(window->findChild<QComboBox *>(QStringLiteral("langualist"))->currentText(),
                 QStringLiteral("de;German (Germany) "));
        // The time to live box keeps its own default; the tree keeps the document's value.
        QCOMPARE(window->findChild<QComboBox *>(QStringLiteral("ttl"))->currentText(), QStringLiteral("30"));
        QCOMPARE(valueOf(*window, "ttl"), QByteArray("60"));
        QCOMPARE(valueOf(*window, "Language"), QByteArray("de"));
        auto *view = window->findChild<QTreeView *>(QStringLiteral("rsstree"));
        QVERIFY(!view->isExpanded(view->model()->index(0, 0)));
    }

    // A feed with a second link of attributes only (an atom-style <link href=.../>): the box
    // shows the last one, empty; leaving it unchanged keeps the channel's link, typing sets it.
    void secondEmptyLinkKeepsTheChannelLink()
    {
        // The second "link" has no line below it and so no value. It stands before the item, so
        // both links belong to the channel.
        const QString path = writeDocument(QStringLiteral("twolinks.rds"),
                                           {"title", "\tTwo links", "link", "\thttp://a/", "link", "item - First",
                                            "\ttitle", "\t\tFirst", "\tlink", "\t\thttp://a/1", "\tguid", "\t\tg"});
        // Loads the document into the window made by init(), so what that window showed for a new
        // channel has to be replaced too.
        QVERIFY(m_window->setform(Tchannelchild::FormMode::Existing, path));
        Tchannelchild *window = m_window.get();
        auto *link = find<QLineEdit>("link");
        QCOMPARE(link->text(), QString());
        link->setFocus();
        QTest::keyClick(link, Qt::Key_Tab);
        // The empty text of the box must not be written over the first link. Leaving the box as it
        // was found counts as no edit, even though box and stored link differ.
        QCOMPARE(valueOf(*window, "Link"), QByteArray("http://a/"));
        QVERIFY(!window->isWindowModified());
        link->setFocus();
        QTest::keyClicks(link, QStringLiteral("http://b/"));
        QTest::keyClick(link, Qt::Key_Tab);
        QCOMPARE(valueOf(*window, "Link"), QByteArray("http://b/"));
    }

    // The reader says what is wrong; no window is left and the document stays off the recent files.
    void unreadableDocumentOpensNoWindow()
    {
        // The file is not created, neither here nor, as the last check makes sure, by the attempt
        // to open it.
        const QString path = m_appDir.filePath(QStringLiteral("gone.rds"));
        Tmain main({QStringLiteral("/NOSPLASH")});
        main.file_open(path);
        // One message for one failure: the reader reports it, and the main window must not add a
        // second.
        QCOMPARE(m_prompts->shown().size(), 1);
        QCOMPARE(m_prompts->shown().first().icon, Prompts::Icon::Error);
        QVERIFY(m_prompts->shown().first().text.contains(QStringLiteral("gone.rds")));
        QVERIFY(main.channelWindows().isEmpty());
        QVERIFY(!main.recentFiles().contains(path));
        QVERIFY(!QFileInfo::exists(path));
    }

    // ---- items

    void addItemChecksTitleThenLink()
    {
        const int count = tree().topLevelCount();
        // Title and link are both missing, but just the title is reported. With the title filled
        // in, the second click gets as far as the link.
        click("SpeedButton1");
        find<QLineEdit>("itemtitle")->setText(QStringLiteral("A"));
        click("SpeedButton1");
        QCOMPARE(m_prompts->shownTexts(),
                 (QStringList{"No link title entered!, please correct.", "No link entered!, please correct."}));
        QCOMPARE(tree().topLevelCount(), count);
        // A refused item leaves its boxes filled, so the user can correct one and try again.
        QCOMPARE(find<QLineEdit>("itemtitle")->text(), QStringLiteral("A"));
    }

    // What a feed cannot carry is said when it would enter the tree, naming the box's element;
    // the tree keeps what it had and the box what was typed, to be mended.
    void boxesRefuseWhatAFeedCannotCarry()
    {
        QLineEdit *title = find<QLineEdit>("title");
        title->setFocus();
        // Set directly, because a control character is not something a key types. The focus was
        // given beforehand so that the Tab below still counts as leaving the box.
        title->setText(QStringLiteral("News\u0001"));
        QTest::keyClick(title, Qt::Key_Tab);
        QCOMPARE(m_prompts->shownTexts(), QStringList{"Title holds U+0001, which a feed cannot carry."});
        // Box and tree differ on purpose after the refusal: the tree keeps "New title", the box
        // keeps the text with U+0001 in it.
        QCOMPARE(ChannelTree::elementvalue(tree().findelement("Title")), QByteArray("New title"));
        QCOMPARE(title->text(), QStringLiteral("News\u0001"));

        const int count = tree().topLevelCount();
        click("SpeedButton1");
        find<QLineEdit>("itemtitle")->setText(QStringLiteral("A"));
        find<QLineEdit>("itemlink")->setText(QStringLiteral("http://a/\uFFFF"));
        click("SpeedButton1");
        QCOMPARE(m_prompts->shownTexts().last(), QStringLiteral("link holds U+FFFF, which a feed cannot carry."));
        // The title was acceptable and just the link was not. No item may have been added, not
        // even one without the link.
        QCOMPARE(tree().topLevelCount(), count);
    }

    // An episode is its media file: it needs no link. The window and `item add` share the
    // other rules too (dates, episode numbers).
    void addItemTakesAnEpisodeWithoutALink()
    {
        const int count = tree().topLevelCount();
        find<QLineEdit>("itemtitle")->setText(QStringLiteral("Episode"));
        find<QLineEdit>("n_enclosureUrl")->setText(QStringLiteral("https://a.example/1.mp3"));
        // Zero lies just below the allowed range of 1 to 999999, so it tests the lower limit.
        find<QLineEdit>("n_episodeNumber")->setText(QStringLiteral("0"));
        click("SpeedButton1");
        find<QLineEdit>("n_episodeNumber")->setText(QStringLiteral("1"));
        // The number is mended and the date spoilt, so each click meets one fault and the order of
        // the two messages is settled.
        find<QLineEdit>("publishdate")->setText(QStringLiteral("soon"));
        click("SpeedButton1");
        QCOMPARE(m_prompts->shownTexts(),
                 (QStringList{"\"0\" is not an episode number: a whole number from 1 to 999999.",
                              "\"soon\" is not an RFC 822 date, as in \"Sat, 07 Sep 2002 09:42:31 GMT\"."}));
        QCOMPARE(tree().topLevelCount(), count);
        // An empty date is allowed; only text that is there has to be a valid date.
        find<QLineEdit>("publishdate")->clear();
        click("SpeedButton1");
        // Still the two messages from before, so the third click raised none about the empty link.
        QCOMPARE(m_prompts->shownTexts().size(), 2);
        QCOMPARE(tree().topLevelCount(), count + 1);
        // The old count is the index of the new item, since items are added at the end.
        QCOMPARE(EpisodeItems::read(tree(), *tree().topLevel(count)).enclosureUrl,
                 QByteArray("https://a.example/1.mp3"));
    }

    void addedItemsAndWhatTheBoxesKeep()
    {
        // A value in one of the channel's boxes, so that the check further down can tell whether
        // adding an item clears more than its own page.
        typeAndLeave(find<QLineEdit>("copyright"), QStringLiteral("(c) me"));
        find<QLineEdit>("itemtitle")->setText(QStringLiteral("A"));
        find<QLineEdit>("itemlink")->setText(QStringLiteral("B"));
        find<QComboBox>("category")->setEditText(QStringLiteral("news"));
        find<QLineEdit>("Author")->setText(QStringLiteral("me (me@example.com)"));
        click("SpeedButton1");
        ChannelNode *first = tree().topLevel(tree().topLevelCount() - 1);
        // Every item made here carries its permanent guid from the start.
        QList<QByteArray> lines = dumpNode(first);
        QVERIFY(QRegularExpression("^\tguid=[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[0-9a-f]{4}-[0-9a-f]{12}$")
                    .match(QString::fromLatin1(lines.value(6)))
                    .hasMatch());
        QCOMPARE(ChannelAttributes::attribute(*first->child(5), "isPermaLink"), QByteArray("false"));
        // Taken out before the comparison because its value differs from run to run.
        lines.removeAt(6);
        QCOMPARE(lines, (QList<QByteArray>{"Item - A", "\tTitle=A", "\tLink=B", "\tPubDate=" + QByteArray(kNowStamp),
                                           "\tCategory=news", "\tAuthor=me (me@example.com)"}));
        QCOMPARE(first->imageIndex(), 2);
        // These three are emptied after each item. Category and author stay for the next one,
        // which the second item below shows by carrying them without being given them again.
        for (const char *emptied : {"itemtitle", "itemlink", "publishdate"})
            QVERIFY2(find<QLineEdit>(emptied)->text().isEmpty(), emptied);
        // The channel's own boxes are not the item page's business.
        QCOMPARE(find<QLineEdit>("copyright")->text(), QStringLiteral("(c) me"));

        find<QLineEdit>("itemtitle")->setText(QStringLiteral("C"));
        find<QLineEdit>("itemlink")->setText(QStringLiteral("D"));
        click("SpeedButton1");
        lines = dumpNode(tree().topLevel(tree().topLevelCount() - 1));
        QVERIFY(lines.value(5).startsWith("\tguid=") && lines.value(5) != dumpNode(first).value(6));
        lines.removeAt(5);
        QCOMPARE(lines, (QList<QByteArray>{"Item - C", "\tTitle=C", "\tLink=D", "\tCategory=news",
                                           "\tAuthor=me (me@example.com)"}));
        auto *view = find<QTreeView>("rsstree");
        QVERIFY(!view->isExpanded(m_window->treeModel()->indexFromNode(first)));
    }

    void descriptionHoldsAtMost500Characters()
    {
        auto *description = find<QPlainTextEdit>("idescription");
        // 600 characters go in and 500 remain, so the limit also holds for text set by code and
        // not just for typing.
        description->setPlainText(QString(600, u'x'));
        QCOMPARE(description->toPlainText().size(), 500);
    }

    void longerDescriptionsAreNeverCut()
    {
        // An imported description longer than the box takes when typing survives opening and updating.
        const QByteArray longText = QByteArray("<p>") + QByteArray(3437, 'x') + "</p>";
        ChannelNode *item = appendItem(tree(), "Item - A", {{"Title", "A"}, {"Link", "L"}, {"Description", longText}});
        openNode(item);
        // The edit page has to take the whole text. If its box cut at 500 like the other one, the
        // update would write the shortened text back.
        QCOMPARE(find<QPlainTextEdit>("u_description")->toPlainText().size(), 3444);
        click("SpeedButton5");
        QCOMPARE(ChannelTree::elementvalue(
                     ChannelTree::findnode(tree().topLevel(tree().topLevelCount() - 1), "Description")),
                 longText);
    }

    void attributeTableEditsTheSelectedElement()
    {
        ChannelNode *item = appendItem(tree(), "Item - A", {{"Title", "A"}, {"Link", "L"}});
        ChannelNode *enclosure = ChannelAttributes::appendElement(tree(), item, "enclosure", {},
                                                                  {{"url", "http://e.org/a.mp3"}, {"length", "1"}});
        // Clears the mark after the test's own building work, so that the mark seen later comes
        // from the table edit.
        m_window->setWindowModified(false);
        auto *table = find<QTableWidget>("attributes");
        select(enclosure);
        QCOMPARE(table->rowCount(), 2);
        // Column 0 holds the attribute's name and column 1 its value.
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("http://e.org/a.mp3"));

        table->item(1, 1)->setText(QStringLiteral("42"));
        QCOMPARE(ChannelAttributes::attribute(*enclosure, "length"), std::optional<QByteArray>("42"));
        QVERIFY(m_window->isWindowModified());
        QTest::mouseClick(find<QToolButton>("addAttribute"), Qt::LeftButton);
        QCOMPARE(ChannelAttributes::attributes(*enclosure).size(), 3);

        // A name XML does not allow is refused and the table shows what the element holds.
        table->item(2, 0)->setText(QStringLiteral("two words"));
        QCOMPARE(m_prompts->shown().size(), 1);
        QCOMPARE(m_prompts->shown().first().icon, Prompts::Icon::Warning);
        // The attribute just added is called "name" until it is renamed. The refused name changes
        // neither the element nor the table.
        QCOMPARE(ChannelAttributes::attributes(*enclosure).last().name, QByteArray("name"));
        QCOMPARE(table->item(2, 0)->text(), QStringLiteral("name"));

        table->setCurrentCell(0, 0);
        QTest::mouseClick(find<QToolButton>("removeAttribute"), Qt::LeftButton);
        QCOMPARE(ChannelAttributes::attributes(*enclosure).size(), 2);
        // Undo goes back one change at a time.
        QTest::mouseClick(find<QToolButton>("undoAttribute"), Qt::LeftButton);
        // The history so far: length set to 42, an attribute added, url removed. The first undo
        // brings url back, so there are three again. The refused name has left no step of its own,
        // or the counts that follow would not fit.
        QCOMPARE(ChannelAttributes::attributes(*enclosure).size(), 3);
        // These two undo the added attribute and then the change of length, which leaves url and
        // length "1" as the test began.
        QTest::mouseClick(find<QToolButton>("undoAttribute"), Qt::LeftButton);
        QTest::mouseClick(find<QToolButton>("undoAttribute"), Qt::LeftButton);
        QCOMPARE(ChannelAttributes::attributes(*enclosure),
                 (QList<ChannelAttribute>{{"url", "http://e.org/a.mp3"}, {"length", "1"}}));

        // A value node is no element: nothing to edit.
        select(item->child(0)->child(0));
        // The selected node is the text "A" below Title, not Title itself.
        QCOMPARE(table->rowCount(), 0);
        QVERIFY(!table->isEnabled());
    }

    void clearEmptiesTheItemBoxes()
    {
        find<QLineEdit>("itemtitle")->setText(QStringLiteral("A"));
        find<QComboBox>("category")->setEditText(QStringLiteral("news"));
        find<QLineEdit>("Author")->setText(QStringLiteral("me"));
        find<QPlainTextEdit>("idescription")->setPlainText(QStringLiteral("text"));
        click("SpeedButton2");
        QVERIFY(find<QLineEdit>("itemtitle")->text().isEmpty());
        // The date box of a new window shows the present time; clearing has to empty it and not
        // stamp it anew.
        QVERIFY(find<QLineEdit>("publishdate")->text().isEmpty());
        QVERIFY(find<QComboBox>("category")->currentText().isEmpty());
        QVERIFY(find<QLineEdit>("Author")->text().isEmpty());
        QVERIFY(find<QPlainTextEdit>("idescription")->toPlainText().isEmpty());
        // The channel title lies on another page and must survive the clearing.
        QCOMPARE(find<QLineEdit>("title")->text(), QStringLiteral("New title"));
    }

    void doubleClickOpensAnItem()
    {
        // Has an element for each box of the edit page, plus a guid that the page does not show.
        ChannelNode *item = appendItem(tree(), "Item - A",
                                       {{"Title", "A"},
                                        {"Link", "http://a/"},
                                        {"PubDate", "old date"},
                                        {"Description", "about A"},
                                        {"Category", "news"},
                                        {"Author", "me"},
                                        {"guid", "g"}});
        auto *view = find<QTreeView>("rsstree");
        // The rectangle is in the viewport's coordinates, so the mouse events go to the viewport
        // and not to the view.
        const QRect row = view->visualRect(m_window->treeModel()->indexFromNode(item));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());

        QVERIFY(editTabVisible());
        QCOMPARE(currentPage()->objectName(), QStringLiteral("TabSheet4"));
        QCOMPARE(find<QLineEdit>("u_title")->text(), QStringLiteral("A"));
        QCOMPARE(find<QLineEdit>("u_link")->text(), QStringLiteral("http://a/"));
        QCOMPARE(find<QLineEdit>("u_publishdate")->text(), QStringLiteral("old date"));
        QCOMPARE(find<QPlainTextEdit>("u_description")->toPlainText(), QStringLiteral("about A"));
        QCOMPARE(find<QComboBox>("u_category")->currentText(), QStringLiteral("news"));
        QCOMPARE(find<QLineEdit>("u_author")->text(), QStringLiteral("me"));
        // By default a QTreeView expands or collapses a row on a double click; here the double
        // click must open the item without doing that.
        QVERIFY(!view->isExpanded(m_window->treeModel()->indexFromNode(item)));
    }

    void openingShowsOnlyThatItem()
    {
        // The first item has a description and the second has none, so any text left over in the
        // box would be seen after the second is opened.
        ChannelNode *full = appendItem(tree(), "Item - A", {{"Title", "A"}, {"Link", "L"}, {"Description", "about A"}});
        ChannelNode *bare = appendItem(tree(), "Item - B", {{"Title", "B"}, {"Link", "M"}, {"Author", "me"}});
        openNode(full);
        openNode(bare);
        QVERIFY(find<QPlainTextEdit>("u_description")->toPlainText().isEmpty());
        click("SpeedButton5");
        // B is the last top-level node. An empty description box must not add a Description
        // element to it.
        QCOMPARE(dumpNode(tree().topLevel(tree().topLevelCount() - 1)),
                 (QList<QByteArray>{"Item - B", "\tTitle=B", "\tLink=M", "\tAuthor=me"}));
    }

    void smallNodesShowTheChannelPage_data()
    {
        QTest::addColumn<QByteArray>("what");
        QTest::newRow("item with title and link only") << QByteArray("item");
        QTest::newRow("channel element") << QByteArray("element");
        // A value node is the text below an element, one level deeper than the other two cases.
        QTest::newRow("value") << QByteArray("value");
    }
    void smallNodesShowTheChannelPage()
    {
        QFETCH(QByteArray, what);
        ChannelNode *item = appendItem(tree(), "Item - A", {{"Title", "A"}, {"Link", "B"}});
        // An item with nothing beyond title and link counts as small. A third element, such as the
        // guid or author that other tests add, is what makes it open on the edit page.
        const ChannelNode *node = what == "item"      ? item
                                  : what == "element" ? tree().findelement("Title")
                                                      : tree().findelement("Title")->firstChild();
        openNode(node);
        QCOMPARE(currentPage()->objectName(), QStringLiteral("TabSheet1"));
        QVERIFY(!editTabVisible());
    }

    void updateReplacesTheOpenedItemInItsPlace()
    {
        ChannelNode *a = appendItem(tree(), "Item - A", {{"Title", "A"}, {"Link", "L"}, {"guid", "g"}});
        appendItem(tree(), "Item - B", {{"Title", "B"}, {"Link", "M"}, {"Author", "x"}});
        // The row is noted before the update, and the result is read by row and not through the
        // old pointer.
        const int row = a->row();
        openNode(a);
        // Looking at a channel element in between changes nothing about what is edited.
        openNode(tree().findelement("Title"));
        QCOMPARE(currentPage()->objectName(), QStringLiteral("TabSheet1"));
        // The channel page comes to the front while the edit tab stays, so the item is still open.
        // click() below brings the edit page back before it presses the button.
        QVERIFY(editTabVisible());
        find<QLineEdit>("u_title")->setText(QStringLiteral("A2"));
        click("SpeedButton5");

        // The edited item keeps its place before B; what the page does not show (the guid) stays.
        QCOMPARE(tree().topLevel(row + 1)->text(), QByteArray("Item - B"));
        QCOMPARE(dumpNode(tree().topLevel(row)),
                 (QList<QByteArray>{"Item - A2", "\tTitle=A2", "\tLink=L", "\tguid=g"}));
        QCOMPARE(tree().topLevel(row)->imageIndex(), 2);
        QCOMPARE(valueOf(*m_window, "Title"), QByteArray("New title"));
        QCOMPARE(currentPage()->objectName(), QStringLiteral("TabSheet3"));
        QVERIFY(!editTabVisible());
    }

    // A description box left alone gives back the item's own text, even where a text box would
    // change it (a no-break space, a line end, a literal "&amp;" from a CDATA section).
    void untouchedDescriptionStaysWhole()
    {
        // The bytes C2 A0 are the UTF-8 form of a no-break space. Together with CR LF and "&amp;"
        // they are what a trip through a text box might alter.
        const QByteArray text = "Java &amp; Joy\xC2\xA0<br/>\r\nnext line";
        ChannelNode *a = appendItem(tree(), "Item - A", {{"Title", "A"}, {"Link", "L"}, {"description", text}});
        ChannelDataBlock literal;
        // The flag is kept in the data of the value node, beside the text. It has to survive the
        // update as well, since it decides how the same characters are to be read.
        literal.literal = true;
        tree().setData(a->child(2)->child(0), literal.encode());
        openNode(a);
        // Another box is changed, so the item really is written again while its description is
        // left untouched.
        find<QLineEdit>("u_title")->setText(QStringLiteral("A2"));
        click("SpeedButton5");
        const ChannelNode *item = tree().findelement("Item - A2");
        QVERIFY(item);
        QCOMPARE(item->child(2)->child(0)->text(), text);
        QVERIFY(ChannelAttributes::block(*item->child(2)->child(0)).literal);
    }

    void updateAfterDeletingTheItemAddsNothing()
    {
        ChannelNode *a = appendItem(tree(), "Item - A", {{"Title", "A"}, {"Link", "L"}, {"Author", "x"}});
        openNode(a);
        select(a);
        // The item is deleted while the edit page still has it open. Afterwards the update has no
        // target and must neither add a new item nor touch another.
        trigger("Deletesection1");
        const QList<QByteArray> before = topLevelTexts(tree());
        click("SpeedButton5");
        QCOMPARE(topLevelTexts(tree()), before);
        QCOMPARE(m_prompts->shown().size(), 1);
        QVERIFY(m_prompts->shown().first().text.contains(QStringLiteral("deleted")));
    }

    void cancelChangesNothing()
    {
        ChannelNode *a = appendItem(tree(), "Item - A", {{"Title", "A"}, {"Link", "L"}, {"Author", "x"}});
        openNode(a);
        m_window->setWindowModified(false);
        find<QLineEdit>("u_title")->setText(QStringLiteral("changed"));
        click("SpeedButton6");
        // The pointer still serves, because a cancelled edit leaves the item's node in place.
        QCOMPARE(a->text(), QByteArray("Item - A"));
        QVERIFY(!m_window->isWindowModified());
        QCOMPARE(currentPage()->objectName(), QStringLiteral("TabSheet3"));
        QVERIFY(!editTabVisible());
    }

    void deleteRules()
    {
        ChannelNode *item = appendItem(tree(), "Item - A", {{"Title", "A"}, {"Link", "L"}});
        ChannelNode *image = appendItem(tree(), "Image", {{"url", "u"}, {"title", "t"}});
        // Counted after both additions, so removing the two brings it to count - 2.
        const int count = tree().topLevelCount();

        trigger("Deletesection1"); // nothing selected
        select(tree().findelement("Title"));
        trigger("Deletesection1");
        // One message after two attempts: with nothing selected the command does nothing, and with
        // Title selected it is refused.
        QCOMPARE(m_prompts->shownTexts(),
                 QStringList{"Cannot remove channel information, you can only delete channel items."});
        QCOMPARE(tree().topLevelCount(), count);

        select(item);
        trigger("Deletesection1");
        // An image section can be deleted like an item, although its caption does not start with
        // "Item".
        select(image);
        trigger("Deletesection1");
        QCOMPARE(tree().topLevelCount(), count - 2);
        QVERIFY(!tree().findelement("Image"));
        QVERIFY(m_window->isWindowModified());
    }

    // The tree's keys: Delete asks first, as deleting a blog entry does; channel information is
    // refused at once; Shift+F10 opens the tree's menu.
    void treeKeys()
    {
        ChannelNode *item = appendItem(tree(), "Item - A", {{"Title", "A"}, {"Link", "L"}});
        const int count = tree().topLevelCount();
        auto *view = m_window->findChild<QTreeView *>(QStringLiteral("rsstree"));
        view->setFocus();
        // The keys act on the tree only when it has the focus, and that may take a turn of the
        // event loop.
        QTRY_VERIFY(view->hasFocus());
        select(item);
        m_prompts->answerAsk(QMessageBox::No);
        QTest::keyClick(view, Qt::Key_Delete);
        QCOMPARE(tree().topLevelCount(), count);
        QCOMPARE(m_prompts->shown().first().text, QStringLiteral("Are you sure you want to delete this section?"));
        QCOMPARE(m_prompts->shown().first().icon, Prompts::Icon::Warning);
        m_prompts->answerAsk(QMessageBox::Yes);
        QTest::keyClick(view, Qt::Key_Delete);
        // The same key, now answered with Yes. The menu command used in deleteRules() deletes
        // without this question.
        QCOMPARE(tree().topLevelCount(), count - 1);

        select(tree().findelement("Title"));
        // No answer is queued here: a question in place of the refusal would fail the test.
        QTest::keyClick(view, Qt::Key_Delete);
        QCOMPARE(m_prompts->shownTexts().last(),
                 QStringLiteral("Cannot remove channel information, you can only delete channel items."));
        QCOMPARE(tree().topLevelCount(), count - 1);

        QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("PopupMenu1"));
        // The popup would otherwise stay open and take the input of the tests that follow.
        QApplication::activePopupWidget()->close();
    }

    void imageNodeOpensImageProperties()
    {
        // An imported image: width present without a value, no height at all.
        ChannelNode *image =
            appendItem(tree(), "Image", {{"url", "http://x/a.png"}, {"title", "Logo"}, {"link", "http://x/"}});
        // Appended without a value below it, so width exists but is empty. It shows in a dump as
        // "\twidth=".
        tree().appendNode(image, "width");
        bool shown = false;
        whenShown<Tfrm_imageedit>([&shown](Tfrm_imageedit *dialog) {
            shown = true;
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Image Properties"));
            QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("url"))->text(), QStringLiteral("http://x/a.png"));
            // 31 by 88 is what the dialog offers when the image gives no size, whether the element
            // is missing, as height is, or empty, as width is.
            QCOMPARE(dialog->findChild<QSpinBox *>(QStringLiteral("height"))->value(), 31);
            QCOMPARE(dialog->findChild<QSpinBox *>(QStringLiteral("width"))->value(), 88);
            dialog->findChild<QLineEdit *>(QStringLiteral("title"))->setText(QStringLiteral("New logo"));
            QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("Button1")), Qt::LeftButton);
        });
        openNode(image);
        QVERIFY(shown);
        // Accepting writes the offered 88 into the width element that was there. Height had no
        // element and does not gain one.
        QCOMPARE(dumpNode(image), (QList<QByteArray>{"Image", "\turl=http://x/a.png", "\ttitle=New logo",
                                                     "\tlink=http://x/", "\twidth=88"}));
        QVERIFY(!editTabVisible());
        // One command: undone, the image is as it was imported; redone, as edited.
        QCOMPARE(m_window->undoStack()->undoText(), QStringLiteral("image properties"));
        // The dialog changed the title and the width, and a single undo has to take back both. The
        // empty width returns as empty and not as 88.
        m_window->undoEdit();
        QCOMPARE(dumpNode(image),
                 (QList<QByteArray>{"Image", "\turl=http://x/a.png", "\ttitle=Logo", "\tlink=http://x/", "\twidth="}));
        m_window->redoEdit();
        QCOMPARE(dumpNode(image).at(2), QByteArray("\ttitle=New logo"));
    }

    void imagePropertiesCancelledWriteNothing()
    {
        ChannelNode *image = appendItem(tree(), "Image", {{"url", "u"}, {"title", "t"}, {"height", "40"}});
        m_window->setWindowModified(false);
        whenShown<Tfrm_imageedit>([](Tfrm_imageedit *dialog) {
            // A size given by the image is shown instead of the default of 31.
            QCOMPARE(dialog->findChild<QSpinBox *>(QStringLiteral("height"))->value(), 40);
            dialog->findChild<QLineEdit *>(QStringLiteral("title"))->setText(QStringLiteral("ignored"));
            dialog->reject();
        });
        openNode(image);
        QCOMPARE(dumpNode(image), (QList<QByteArray>{"Image", "\turl=u", "\ttitle=t", "\theight=40"}));
        QVERIFY(!m_window->isWindowModified());
    }

    void itemCaptionedImageOpensBoth()
    {
        // The caption holds "image" in capitals in the middle of an item's title. That is enough
        // to open the image dialog, and because it is an item with three elements the edit page
        // opens as well.
        ChannelNode *item =
            appendItem(tree(), "Item - my IMAGE of the day", {{"Title", "T"}, {"Link", "L"}, {"Author", "me"}});
        bool shown = false;
        whenShown<Tfrm_imageedit>([&shown](Tfrm_imageedit *dialog) {
            shown = true;
            QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("title"))->text(), QStringLiteral("T"));
            dialog->accept();
        });
        openNode(item);
        QVERIFY(shown);
        QVERIFY(editTabVisible());
        QCOMPARE(find<QLineEdit>("u_title")->text(), QStringLiteral("T"));
    }

    // The channel link comes with and without its closing slash, and both have to lead to the same
    // address, with exactly one slash before the file name.
    void localDocumentLink_data()
    {
        QTest::addColumn<QString>("channelLink");
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QByteArray>("box");
        QTest::newRow("without slash, new item")
            << "http://site.example" << QByteArray("linkbutton") << QByteArray("itemlink");
        QTest::newRow("with slash, new item")
            << "http://site.example/" << QByteArray("linkbutton") << QByteArray("itemlink");
        QTest::newRow("with slash, edit page")
            << "http://site.example/" << QByteArray("SpeedButton13") << QByteArray("u_link");
    }
    void localDocumentLink()
    {
        QFETCH(QString, channelLink);
        QFETCH(QByteArray, button);
        QFETCH(QByteArray, box);
        find<QLineEdit>("link")->setText(channelLink);
        m_prompts->answerOpenFile(QStringLiteral("/home/me/pages/news.htm"));
        click(button.constData());
        QCOMPARE(find<QLineEdit>(box.constData())->text(), QStringLiteral("http://site.example/news.htm"));
        QCOMPARE(m_prompts->shownTexts().last(),
                 QStringLiteral("The local filename has been linked to the main channel link.\n"
                                "Make sure you upload this file to that exact location!"));

        // A cancelled file dialog leaves the link from before in the box instead of emptying it.
        m_prompts->answerOpenFile(QString());
        click(button.constData());
        QCOMPARE(find<QLineEdit>(box.constData())->text(), QStringLiteral("http://site.example/news.htm"));
    }

    void categoriesWrittenOnceAndSorted()
    {
        auto *category = find<QComboBox>("category");
        // "sport" is entered twice and must appear once, so three entries make a list of two.
        for (const QString &text : {QStringLiteral("sport"), QStringLiteral("Art"), QStringLiteral("sport")}) {
            category->setFocus();
            category->setEditText(text);
            QTest::keyClick(category, Qt::Key_Return);
        }
        QCOMPARE(category->count(), 2);
        // The entry just typed stays current although the list is sorted around it.
        QCOMPARE(category->currentText(), QStringLiteral("sport"));
        QFile file(m_appDir.filePath(QStringLiteral("data/category.dat")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // One category per line, each ended by CR LF, the last one included.
        QCOMPARE(file.readAll(), QByteArray("Art\r\nsport\r\n"));
        // The list belongs to the program and not to the channel, so adding to it is no change of
        // the document.
        QVERIFY(!m_window->isWindowModified());

        // A new window offers them again, on both item pages.
        newWindow();
        QCOMPARE(find<QComboBox>("category")->itemText(0), QStringLiteral("Art"));
        QCOMPARE(find<QComboBox>("u_category")->count(), 2);
        QVERIFY(find<QComboBox>("category")->currentText().isEmpty());
    }

    void categoryFileThatCannotBeWritten()
    {
        const QString data = m_appDir.filePath(QStringLiteral("data"));
        // Without its folder the category file cannot be written, which brings about the failure
        // the test needs.
        QVERIFY(QDir(data).removeRecursively());
        auto *category = find<QComboBox>("category");
        category->setFocus();
        category->setEditText(QStringLiteral("news"));
        QTest::keyClick(category, Qt::Key_Return);
        // Put back before the checks and not after them: a failing check returns from the test at
        // once, and later tests need the folder.
        QVERIFY(QDir().mkpath(data));
        QCOMPARE(m_prompts->shown().size(), 1);
        QCOMPARE(m_prompts->shown().first().icon, Prompts::Icon::Error);
        QCOMPARE(category->count(), 1); // the entry stays in the list
    }

    void historyLink_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QByteArray>("box");
        QTest::addColumn<bool>("pickRow");
        QTest::newRow("new item, row picked") << QByteArray("SpeedButton12") << QByteArray("itemlink") << true;
        QTest::newRow("edit page, row picked") << QByteArray("SpeedButton14") << QByteArray("u_link") << true;
        // OK without a chosen row gives an empty link, and the text that was in the box before is
        // lost.
        QTest::newRow("OK without a row") << QByteArray("SpeedButton12") << QByteArray("itemlink") << false;
    }
    void historyLink()
    {
        QFETCH(QByteArray, button);
        QFETCH(QByteArray, box);
        QFETCH(bool, pickRow);
        QTemporaryDir dir;
        const QString places = dir.filePath(QStringLiteral("places.sqlite"));
        // Builds a history file in Firefox's format with a single page, so the picker has one row
        // and the test does not depend on any real browser.
        QVERIFY(HistoryFixtures::writeFirefox(places, {{"https://news.example/today", "Today"}}));
        const FixedHistory history({{places, BrowserHistory::Format::Firefox}});
        // Registered by address. The object lives until the end of this test, and cleanup() takes
        // the registration out.
        BrowserHistory::setCurrent(&history);
        // Text that has to be replaced in each case, by the picked address or by nothing.
        find<QLineEdit>(box.constData())->setText(QStringLiteral("typed before"));

        whenShown<Tfrm_iehistory>([pickRow](Tfrm_iehistory *picker) {
            auto *list = picker->findChild<QTreeWidget *>(QStringLiteral("ListView1"));
            QCOMPARE(list->topLevelItemCount(), 1);
            if (pickRow)
                list->setCurrentItem(list->topLevelItem(0));
            QTest::mouseClick(picker->findChild<QAbstractButton *>(QStringLiteral("Button2")), Qt::LeftButton);
        });
        // Blocks until the picker is closed by the action set up above, so the box can be read
        // right after.
        click(button.constData());
        QCOMPARE(find<QLineEdit>(box.constData())->text(),
                 pickRow ? QStringLiteral("https://news.example/today") : QString());
    }

    void expandAndCollapseButtons()
    {
        auto *view = find<QTreeView>("rsstree");
        const QModelIndex first = view->model()->index(0, 0);
        click("SpeedButton8");
        QVERIFY(!view->isExpanded(first));
        click("SpeedButton7");
        QVERIFY(view->isExpanded(first));
        // The view must be repainting again when the button's work is done; with updates left off
        // the tree would look frozen.
        QVERIFY(view->updatesEnabled());
    }

    // ---- in the main window's frame

    // At the start size and on a 1024x768 screen a new channel window fits the main window's
    // work area whole, on every page, with the Save row in view; the pages scroll instead.
    void channelWindowFitsWithTheSaveRowInView_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("start size") << QSize(1000, 720);
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("small") << QSize(800, 560);
    }
    void channelWindowFitsWithTheSaveRowInView()
    {
        QFETCH(QSize, size);
        Tmain main({QStringLiteral("/NOSPLASH")});
        main.resize(size);
        main.show();
        // Positions and sizes are settled only once the window is on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        newChannel(main);
        Tchannelchild *window = frontChannel(main);
        // Open an item too, so that the edit page is among the pages.
        window->findChild<QLineEdit *>(QStringLiteral("itemtitle"))->setText(QStringLiteral("A"));
        window->findChild<QLineEdit *>(QStringLiteral("itemlink"))->setText(QStringLiteral("B"));
        QTest::mouseClick(window->findChild<QAbstractButton *>(QStringLiteral("SpeedButton1")), Qt::LeftButton);
        auto *tree = window->findChild<QTreeView *>(QStringLiteral("rsstree"));
        tree->setCurrentIndex(window->treeModel()->indexFromNode(window->channelTree().findelement("Item - A")));
        window->findChild<QAction *>(QStringLiteral("Editselectedrow1"))->trigger();

        const QRect area = main.mdiArea()->viewport()->rect();
        // The widget's corner is mapped to the work area's coordinates and the whole rectangle has
        // to lie inside; a widget cut off at one edge does not count as in view.
        const auto inArea = [&](const QWidget *widget) {
            const QRect shown(widget->mapTo(main.mdiArea()->viewport(), QPoint(0, 0)), widget->size());
            return widget->isVisible() && area.contains(shown);
        };
        auto *pages = window->findChild<QTabWidget *>(QStringLiteral("PageControl2"));
        for (int page = 0; page < pages->count(); ++page) {
            // A hidden page cannot be brought to the front, so it is passed over. Opening the item
            // above made sure the edit page is not among these.
            if (!pages->isTabVisible(page))
                continue;
            pages->setCurrentIndex(page);
            // Lets the layout of the new page take effect before anything is measured.
            QCoreApplication::processEvents();
            QVERIFY2(inArea(window), qPrintable(pages->tabText(page)));
            for (const char *name : {"ToolButton2", "ToolButton4", "ToolButton3", "ToolButton5"})
                QVERIFY2(inArea(window->findChild<QWidget *>(QLatin1String(name))), name);
        }

        // The row works from the keyboard as well: Ctrl+S saves the channel in front.
        QTemporaryDir dir;
        m_prompts->answerSaveFile(dir.filePath(QStringLiteral("fits")));
        tree->setFocus();
        // The key goes to the tree and not to a button, so the shortcut has to work from wherever
        // the focus is inside the channel window.
        QTest::keyClick(tree, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("fits.rds"))));
    }

    // Closing without saving is the one change that cannot be undone: a modified channel asks
    // once (No keeps it open), an unmodified one closes at once.
    void closeWithoutSavingAsksOnceWhenModified()
    {
        Tmain main({QStringLiteral("/NOSPLASH")});
        main.resize(1000, 700);
        main.show();
        newChannel(main);
        // The second window is in front and becomes "Untitled 2"; the first stays behind it,
        // unmodified, for the last part of the test.
        newChannel(main);
        Tchannelchild *window = frontChannel(main);
        QCOMPARE(window->caption(), QStringLiteral("Untitled 2"));
        QVERIFY(main.mdiArea()->activeSubWindow()->isMaximized());
        window->findChild<QLineEdit *>(QStringLiteral("itemtitle"))->setText(QStringLiteral("A"));
        window->findChild<QLineEdit *>(QStringLiteral("itemlink"))->setText(QStringLiteral("B"));
        QTest::mouseClick(window->findChild<QAbstractButton *>(QStringLiteral("SpeedButton1")), Qt::LeftButton);
        QVERIFY(window->isWindowModified());
        // Becomes null by itself when the window is destroyed, which makes it the means to tell an
        // open window from a closed one.
        QPointer<Tchannelchild> guard(window);
        m_prompts->answerAsk(QMessageBox::No);
        QTest::mouseClick(window->findChild<QAbstractButton *>(QStringLiteral("ToolButton3")), Qt::LeftButton);
        QCOMPARE(m_prompts->shown().last().text, QStringLiteral("Close Untitled 2 and discard the changes?"));
        // Gives a close that was put off to the event loop the chance to happen; without it, the
        // check below could pass too early.
        QTest::qWait(0);
        QVERIFY(!guard.isNull());
        m_prompts->answerAsk(QMessageBox::Yes);
        QTest::mouseClick(window->findChild<QAbstractButton *>(QStringLiteral("ToolButton3")), Qt::LeftButton);
        // Waits, because the window may be deleted some time after the click has returned.
        QTRY_VERIFY(guard.isNull());
        QCOMPARE(main.channelWindows().size(), 1);
        QCOMPARE(Tmain::caption(main.channelWindows().first()), QStringLiteral("Untitled 1"));

        // Earlier questions stay in the list, so the number is noted and has to be the same after
        // the unmodified window has closed.
        const int questions = int(m_prompts->shown().size());
        QPointer<Tchannelchild> unmodified(frontChannel(main));
        QVERIFY(!unmodified->isWindowModified());
        QTest::mouseClick(unmodified->findChild<QAbstractButton *>(QStringLiteral("ToolButton3")), Qt::LeftButton);
        QTRY_VERIFY(unmodified.isNull());
        QCOMPARE(int(m_prompts->shown().size()), questions);
    }

    // The main window's Close (File menu, toolbar, Window menu) closes the active sub-window:
    // a modified channel asks first, as the program does on exit.
    void closingAModifiedWindowAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << false;
        QTest::newRow("discard") << int(QMessageBox::Discard) << true;
        QTest::newRow("save") << int(QMessageBox::Save) << true;
        // Save is chosen but the file dialog is cancelled. As nothing was saved, the window has to
        // stay open with its changes.
        QTest::newRow("save, name refused") << int(QMessageBox::Save) << false;
    }
    void closingAModifiedWindowAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QTemporaryDir dir;
        Tmain main({QStringLiteral("/NOSPLASH")});
        main.resize(1000, 700);
        main.show();
        QMdiArea &area = *main.mdiArea();
        newChannel(main);
        Tchannelchild *window = frontChannel(main);
        QPointer<Tchannelchild> guard(window);
        // No answer is queued, so a question about an unmodified channel would fail the test here.
        area.closeActiveSubWindow(); // unmodified: no question
        QTRY_VERIFY(guard.isNull());

        newChannel(main);
        window = frontChannel(main);
        guard = window;
        window->findChild<QLineEdit *>(QStringLiteral("itemtitle"))->setText(QStringLiteral("A"));
        window->findChild<QLineEdit *>(QStringLiteral("itemlink"))->setText(QStringLiteral("B"));
        QTest::mouseClick(window->findChild<QAbstractButton *>(QStringLiteral("SpeedButton1")), Qt::LeftButton);
        QVERIFY(window->isWindowModified());
        const QString target = dir.filePath(QStringLiteral("kept.rss"));
        m_prompts->answerAsk(QMessageBox::StandardButton(answer));
        // Only Save leads on to a file dialog. An answer queued for the other rows would be left
        // over and fail in cleanup().
        if (answer == QMessageBox::Save)
            m_prompts->answerSaveFile(closes ? target : QString());
        area.closeActiveSubWindow();
        // The name is "Untitled 1" again, as the first window with that number is gone.
        QCOMPARE(m_prompts->shown().first().text, "The channel Untitled 1 has changes that have not been saved.\n"
                                                  "Do you want to save them before closing?");
        if (closes) {
            QTRY_VERIFY(guard.isNull());
        } else {
            QTest::qWait(0);
            QVERIFY(guard);
            QVERIFY(window->isWindowModified());
            QCOMPARE(area.subWindowList().size(), 1);
        }
        // The document may exist in one case only: Save chosen and a name given. After Discard or
        // either refusal nothing may have been written.
        QCOMPARE(QFileInfo::exists(dir.filePath(QStringLiteral("kept.rds"))), closes && answer == QMessageBox::Save);
    }

    // A whole session: new channel, fields, three items, one edited, one deleted, saved,
    // closed and opened again from the recent files.
    void authorAFeedAndOpenItAgain()
    {
        QTemporaryDir dir;
        Tmain main({QStringLiteral("/NOSPLASH")});
        main.resize(1000, 700);
        main.show();
        newChannel(main);
        Tchannelchild *window = frontChannel(main);
        auto edit = [window](const char *name) { return window->findChild<QLineEdit *>(QLatin1String(name)); };
        auto press = [window](const char *name) {
            QTest::mouseClick(window->findChild<QAbstractButton *>(QLatin1String(name)), Qt::LeftButton);
        };
        // typeAndLeave() depends on the focus, so this window has to be active first, as
        // showWindow() sees to for m_window.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));

        // The ampersand is there on purpose of the round trip: it has to be escaped in the feed
        // and come back as a plain "&" when the document is opened.
        typeAndLeave(edit("title"), QStringLiteral("Fish & Chips News"));
        typeAndLeave(edit("link"), QStringLiteral("http://fish.example/"));
        typeAndLeave(edit("webmaster"), QStringLiteral("web@fish.example"));
        for (const QString &name : {QStringLiteral("Cod"), QStringLiteral("Haddock"), QStringLiteral("Plaice")}) {
            // The date box is filled for the first item alone and emptied by adding it, so of the
            // three just Cod carries a date.
            edit("itemtitle")->setText(name);
            edit("itemlink")->setText(QStringLiteral("http://fish.example/") + name.toLower());
            press("SpeedButton1");
        }
        ChannelTree &channel = window->treeModel()->tree();
        auto *view = window->findChild<QTreeView *>(QStringLiteral("rsstree"));
        view->setCurrentIndex(window->treeModel()->indexFromNode(channel.findelement("Item - Haddock")));
        window->findChild<QAction *>(QStringLiteral("Deletesection1"))->trigger();
        // Looked up by caption after the deletion, so the pointer refers to the tree as it is now.
        ChannelNode *cod = channel.findelement("Item - Cod");
        QVERIFY2(cod && cod->childCount() >= 3, "the first item carries its date, so it opens for editing");
        view->setCurrentIndex(window->treeModel()->indexFromNode(cod));
        window->findChild<QAction *>(QStringLiteral("Editselectedrow1"))->trigger();
        edit("u_title")->setText(QStringLiteral("Cod & more"));
        press("SpeedButton5");

        const QString target = dir.filePath(QStringLiteral("news.rss"));
        m_prompts->answerSaveFile(target);
        press("ToolButton2");
        QVERIFY(!main.recentFiles().isEmpty());
        QCOMPARE(main.recentFiles().first(), dir.filePath(QStringLiteral("news.rds")));
        press("ToolButton3");
        QTRY_VERIFY(main.channelWindows().isEmpty());

        // The first entry of the recent files menu, which the check above has shown to be the
        // document just saved.
        main.findChild<QAction *>(QStringLiteral("RecentFile1"))->trigger();
        Tchannelchild *again = frontChannel(main);
        QVERIFY(again);
        QCOMPARE(again->findChild<QLineEdit *>(QStringLiteral("title"))->text(), QStringLiteral("Fish & Chips News"));
        QCOMPARE(again->findChild<QLineEdit *>(QStringLiteral("webmaster"))->text(),
                 QStringLiteral("web@fish.example"));
        QList<QByteArray> items;
        for (const QByteArray &text : topLevelTexts(again->channelTree()))
            if (text.startsWith("Item"))
                items << text;
        // Haddock is gone, and the renamed Cod still stands before Plaice, so order and caption
        // both survived the saving and opening.
        QCOMPARE(items, (QList<QByteArray>{"Item - Cod & more", "Item - Plaice"})); // edited in its place
        QVERIFY(!again->isWindowModified());

        const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
        // The skip comes after the other checks, so without xmllint the test still covers
        // everything but the look at the XML itself.
        if (xmllint.isEmpty())
            QSKIP("xmllint is not installed");
        QProcess lint;
        lint.start(xmllint, {QStringLiteral("--noout"), dir.filePath(QStringLiteral("news.xml"))});
        QVERIFY(lint.waitForFinished(30000));
        // The error output is compared before the exit code, so a failure prints what xmllint
        // found wrong and not just a number.
        QCOMPARE(lint.readAllStandardError(), QByteArray());
        QCOMPARE(lint.exitCode(), 0);
    }
};

// Makes a QApplication, which widgets need, and runs the slots of the class. The moc output is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestChannelChild)
#include "tst_channelchild.moc"
