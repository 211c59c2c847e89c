/*
 * Runs the blog tool and its configuration dialog as a user would, then compares the widgets with
 * what is stored in the database. Before each test a new database folder, scripted prompts, a
 * fixed clock and an MDI area are set up; cleanup takes them down, tool windows first, and
 * requires that no database connection is left. Tests write entries through the form, pick rows in
 * the active or archived list and trigger actions. Stored results are usually read over a separate
 * connection, which is also how a change made by another window is imitated. Questions must have
 * their answer queued before the action that asks.
 */
#include "BlogTestFolder.h"
#include "LocalHttpServer.h"
#include "ScriptedPrompts.h"
#include "core/blog/TBlogDatabase.h"
#include "core/common/Clock.h"
#include "core/settings/SettingsStore.h"
#include "gui/blog/Tfrm_article.h"
#include "gui/blog/Tfrm_blogconfig.h"
#include "gui/common/HtmlEditSurface.h"
#include "gui/common/ShellServices.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSqlDatabase>
#include <QStyle>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

using Table = TBlogDatabase::Table;

namespace {

// Collects both kinds of status message in one list, so their order stays visible. The prefix
// keeps them apart: an empty text sent through showStatusText() is recorded as "plain:".
class RecordingShell : public ShellServices
{
public:
    QStringList messages;
    void statusmsg(const QString &text) override { messages << text; }
    void showStatusText(const QString &text) override { messages << "plain:" + text; }
    void setProgressMaximum(int) override {}
    void setProgressPosition(int) override {}
    void addRecentFile(const QString &) override {}
};

// Searches all descendants by object name. A wrong name gives a warning and null, and since
// callers mostly use the result directly, that warning is the hint to look for when a test
// crashes.
template <typename T> T *child(QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

// Returns the display text of one column from top to bottom, so a comparison checks content, order
// and number of rows in one go.
QStringList column(const QTreeView *list, int index)
{
    QStringList texts;
    const QAbstractItemModel *rows = list->model();
    for (int row = 0; row < rows->rowCount(); ++row)
        texts << rows->index(row, index).data().toString();
    return texts;
}

int rowCount(const QTreeView *list)
{
    return list->model()->rowCount();
}

// Selects the row as a click does (the whole row); -1 selects nothing.
void selectRow(QTreeView *list, int row)
{
    list->clearSelection();
    // This changes the selection and leaves the current index alone, which matters to tests that
    // check later which row the tool made current.
    if (row >= 0)
        list->selectionModel()->select(list->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// QIcon offers no comparison, so icons are drawn at 16 by 16 and compared as pictures.
QImage iconImage(const QVariant &icon)
{
    return icon.value<QIcon>().pixmap(16, 16).toImage();
}

} // namespace

class TestBlogTool : public QObject
{
    Q_OBJECT

    std::unique_ptr<BlogTestFolder> m_folder;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<QMdiArea> m_area;
    RecordingShell m_shell;
    // An evening time with single-digit minutes and seconds shows both the 12-hour form and the
    // padding: 21:05:09 has to read 9:05:09 PM.
    const QDateTime m_start{QDate(2003, 12, 14), QTime(21, 5, 9)};
    // Declared after m_start because members are initialised in this order and the clock copies
    // its start value from there.
    FixedClock m_clock{m_start};

    // Gives null when the tool could not open, for instance without a database. The window belongs
    // to m_area, so tests don't delete it.
    Tfrm_article *openTool() { return Tfrm_article::open(m_area.get(), &m_shell); }

    // Writes an entry the way a user does: title, body, save.
    void writeEntry(Tfrm_article *tool, const QString &title, const QString &body)
    {
        // Expects the form to be ready for a new entry, as addtoblog is the button that appends.
        // The body is typed key by key at the cursor, so it goes through the editor's normal input
        // path.
        child<QLineEdit>(tool, "blogtitle")->setText(title);
        QTextEdit *edit = child<HtmlEditSurface>(tool, "editor")->richTextEdit();
        edit->setFocus();
        QTest::keyClicks(edit, body);
        child<QPushButton>(tool, "addtoblog")->click();
    }

    TBlogEntry stored(Table table, int id)
    {
        // Uses a connection of its own, so the result is what reached the database and not what
        // the tool holds in memory. A failed connection or a missing entry gives an empty entry,
        // and the caller's comparison of its fields then fails.
        TBlogDatabase database;
        if (!database.connect(TBlogDatabase::defaultPath()))
            return {};
        return database.find_entry(table, id).value_or(TBlogEntry{});
    }

private Q_SLOTS:
    void init()
    {
        // The expected texts, such as 12/14/2003, 9:05:09 PM and March, are in US English and must
        // not depend on the machine's own locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The clock is a member shared by all tests, so it is set back in case one moved it.
        m_clock.set(m_start);
        Clock::setCurrent(&m_clock);
        m_folder = std::make_unique<BlogTestFolder>();
        QVERIFY(m_folder->isValid());
        m_prompts = std::make_unique<ScriptedPrompts>();
        m_area = std::make_unique<QMdiArea>();
        m_area->resize(1200, 800);
        m_shell.messages.clear();
        SettingsStore settings;
        // Has to be stored before a tool opens, since the tool fills its author field from this
        // setting.
        settings.setText("name", "Ann Author");
        QVERIFY(settings.sync());
    }
    void cleanup()
    {
        // Destroying the area destroys the tool windows in it. They may still need prompts, folder
        // and clock, so those are removed afterwards.
        m_area.reset();
        QCOMPARE(m_prompts->pendingAnswers(), 0);
        m_prompts.reset();
        m_folder.reset();
        // The clock was installed by pointer and dies with this object, so the pointer is
        // withdrawn here.
        Clock::setCurrent(nullptr);
        QLocale::setDefault(QLocale::c());
        QSettings(QStringLiteral("quillmoor"), QStringLiteral("marrowby")).clear();
        // A tool or a local database object that kept its connection open would show up in this
        // list.
        QVERIFY(QSqlDatabase::connectionNames().isEmpty());
    }

    // A new entry while a web page is still loading breaks the load off without a word, and
    // the page never lands in the new entry.
    void webPageLoadBrokenOffByANewEntry()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        LocalHttpServer::Route silent;
        silent.silent = true;
        server.setRoute(QStringLiteral("/silent.htm"), silent);
        Tfrm_article *tool = openTool();
        QVERIFY(tool);
        auto *button = child<QToolButton>(tool, "SpeedButton17");
        m_prompts->answerInput(server.url(QStringLiteral("/silent.htm")));
        button->click();
        // Waits until the request has arrived, so the new entry really interrupts a running load
        // and not one that is still to start.
        QTRY_VERIFY_WITH_TIMEOUT(server.requests().contains(QStringLiteral("GET /silent.htm")), 15000);
        // The disabled button and the override cursor both last as long as the load. Both have to
        // be undone by the break-off itself, as the checks after the action run without the event
        // loop.
        QVERIFY(!button->isEnabled());
        QVERIFY(QGuiApplication::overrideCursor());
        // The form has no changes yet, so the action goes ahead without the question about an
        // unsaved draft.
        child<QAction>(tool, "createNewEntryAction")->trigger();
        QVERIFY(button->isEnabled());
        QVERIFY(!QGuiApplication::overrideCursor());
        // Gives the event loop time to deliver a late error from the broken-off request, which
        // would then appear as a second prompt.
        QTest::qWait(100);
        QCOMPARE(m_prompts->shown().size(), 1); // the address asked for; no failed load
        QVERIFY(!child<HtmlEditSurface>(tool, "editor")->isModified());
    }

    void opensMaximisedInNewEntryMode()
    {
        Tfrm_article *tool = openTool();
        QVERIFY(tool);
        // The tool is the content of an MDI sub-window, so the maximised state belongs to its
        // parent.
        auto *window = qobject_cast<QMdiSubWindow *>(tool->parentWidget());
        QVERIFY(window && window->isMaximized());
        QCOMPARE(tool->windowTitle(), "BlogTool - 0 Blog entries in database");
        QCOMPARE(child<QLineEdit>(tool, "author")->text(), "Ann Author");
        // The hint is a placeholder and the field itself is empty. If it were real text, it would
        // be stored with the entry.
        QCOMPARE(child<QLineEdit>(tool, "linkdes")->text(), QString());
        QCOMPARE(child<QLineEdit>(tool, "linkdes")->placeholderText(), "Enter link description here");
        QCOMPARE(child<QComboBox>(tool, "blogcategory")->currentText(), "Books"); // sorted, first selected
        QVERIFY(!child<QPushButton>(tool, "addtoblog")->isHidden());
        QVERIFY(child<QPushButton>(tool, "editblog")->isHidden());
        QVERIFY(child<QPushButton>(tool, "publishtoblogger")->isHidden());
        QCOMPARE(child<QComboBox>(tool, "font_size")->currentText(), "10");
        // The label starts with one spelling and changes to the other at its first update, so this
        // line has to run before the event loop does, and the next one polls.
        QCOMPARE(child<QLabel>(tool, "StatusBar1Panel1")->text(), "UnModified");
        QTRY_COMPARE(child<QLabel>(tool, "StatusBar1Panel1")->text(), "Unmodified");
        QCOMPARE(child<QLabel>(tool, "StatusBar1Panel2")->text(), "9:05:09 PM");
        QCOMPARE(child<QLabel>(tool, "StatusBar1Panel3")->text(), "12/14/2003");
        QTest::keyClicks(child<HtmlEditSurface>(tool, "editor")->richTextEdit(), "x");
        QTRY_COMPARE(child<QLabel>(tool, "StatusBar1Panel1")->text(), "Modified");

        // Every use opens another window with its own connection.
        Tfrm_article *second = openTool();
        QVERIFY(second);
        QCOMPARE(m_area->subWindowList().size(), 2);
        // Two open tools hold two connections, so one can be closed without cutting off the other.
        QCOMPARE(QSqlDatabase::connectionNames().size(), 2);
        m_area->show();
        // The key event should reach the tool as a window shortcut, and Qt delivers those only in
        // an active window.
        QVERIFY(QTest::qWaitForWindowActive(m_area.get()));
        m_area->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(second->parentWidget()));
        child<QLineEdit>(second, "blogtitle")->setFocus();
        QTest::keyClick(child<QLineEdit>(second, "blogtitle"), Qt::Key_F4, Qt::ControlModifier);
        // Window and connection may vanish only after the event loop has run, so both counts are
        // polled.
        QTRY_COMPARE(m_area->subWindowList().size(), 1);
        QTRY_COMPARE(QSqlDatabase::connectionNames().size(), 1);
    }

    void authorNameThatIsNoTextReadsUndefined()
    {
        // QVariant turns a list into a string only when it has exactly one element. With two, the
        // setting exists but yields no text, which is the case meant here.
        QSettings(QStringLiteral("quillmoor"), QStringLiteral("marrowby"))
            .setValue("name", QStringList{"two", "values"});
        Tfrm_article *tool = openTool();
        QVERIFY(tool);
        QCOMPARE(child<QLineEdit>(tool, "author")->text(), "Undefined");
    }

    void missingDatabaseIsReportedAndNothingOpens()
    {
        QVERIFY(QFile::remove(m_folder->databasePath()));
        QVERIFY(!openTool());
        // One prompt with this exact text is expected, including the CR LF inside it.
        QCOMPARE(m_prompts->shownTexts(),
                 QStringList{"Blog database does not exist, please reinstall this program to \r\nensure that it's in "
                             "the right location"});
        QVERIFY(m_area->subWindowList().isEmpty());
        // The failed attempt must not leave a new, empty database where the missing one was.
        QVERIFY(!QFile::exists(m_folder->databasePath()));
    }

    // Follows two entries from typing to storage, then edits the second and checks that its ID and
    // guid stay, and finally that leaving edit mode makes the next save append again.
    void savesNewEntriesAndEditsOne()
    {
        Tfrm_article *tool = openTool();
        QVERIFY(tool);
        auto *bloglist = child<QTreeView>(tool, "bloglist");
        child<QLineEdit>(tool, "articlelink")->setText("http://example.com/a");
        auto *surface = child<HtmlEditSurface>(tool, "editor");
        surface->richTextEdit()->setFocus();
        QTest::keyClicks(surface->richTextEdit(), "Bold");
        // Formatting works on a selection, so the typed word is selected before the bold button is
        // clicked. The stored body must show it as a strong element.
        surface->richTextEdit()->selectAll();
        child<QToolButton>(tool, "SpeedButton4")->click();
        child<QLineEdit>(tool, "blogtitle")->setText("First");
        child<QPushButton>(tool, "addtoblog")->click();
        writeEntry(tool, "Second", "Plain text");

        QCOMPARE(tool->windowTitle(), "BlogTool - 2 Blog entries in database");
        QCOMPARE(column(bloglist, 0), QStringList({"1", "2"}));
        QCOMPARE(column(bloglist, 4), QStringList({"First", "Second"}));
        QCOMPARE(column(bloglist, 3), QStringList({"Ann Author", "Ann Author"}));
        // The save empties the form, which is why writeEntry() can be called again and again
        // without clearing anything.
        QCOMPARE(child<QLineEdit>(tool, "blogtitle")->text(), QString());
        QVERIFY(!surface->isModified());
        const TBlogEntry first = stored(Table::Active, 1);
        QCOMPARE(first.blogtext, "<p><strong>Bold</strong></p>\r\n");
        // The short text is taken from the body without its markup, so the bold word arrives as
        // plain "Bold".
        QCOMPARE(first.shortblogtext, "Bold");
        QCOMPARE(first.link, "http://example.com/a");
        QCOMPARE(first.category, "Books");
        // The link description's hint is only a hint: left alone, nothing is stored.
        QCOMPARE(first.linkdes, QString());
        QCOMPARE(child<QLineEdit>(tool, "linkdes")->placeholderText(), "Enter link description here");

        // Rows count from 0 and IDs from 1, so row 1 is the entry with ID 2.
        selectRow(bloglist, 1);
        child<QAction>(tool, "editSelectedEntryAction")->trigger();
        QCOMPARE(tool->mode(), Tfrm_article::Mode::EditEntry);
        QVERIFY(child<QPushButton>(tool, "addtoblog")->isHidden());
        QVERIFY(!child<QPushButton>(tool, "editblog")->isHidden());
        QCOMPARE(child<QLabel>(tool, "idlabel")->text(), "2");
        QCOMPARE(child<QLineEdit>(tool, "blogtitle")->text(), "Second");
        QCOMPARE(surface->plainText(), "Plain text");
        child<QLineEdit>(tool, "blogtitle")->setText("Second, edited");
        child<QLineEdit>(tool, "author")->setText("Bob");
        // Read before the save, because afterwards there would be nothing left to compare the new
        // guid with.
        const QString guidBefore = stored(Table::Active, 2).guid;
        child<QPushButton>(tool, "editblog")->click();

        QCOMPARE(tool->mode(), Tfrm_article::Mode::NewEntry);
        QCOMPARE(column(bloglist, 4), QStringList({"First", "Second, edited"}));
        QCOMPARE(column(bloglist, 3), QStringList({"Ann Author", "Bob"}));
        const TBlogEntry second = stored(Table::Active, 2);
        QCOMPARE(second.blogtext, "<p>Plain text</p>\r\n"); // body untouched: kept as stored
        QCOMPARE(second.guid, guidBefore);                  // its page keeps its address

        // "Create new entry" from edit mode: the next save appends.
        selectRow(bloglist, 0);
        child<QAction>(tool, "editSelectedEntryAction")->trigger();
        child<QAction>(tool, "createNewEntryAction")->trigger();
        QCOMPARE(tool->mode(), Tfrm_article::Mode::NewEntry);
        // Coming from edit mode, the title is filled with this default text, whereas it is empty
        // after a save. The save that follows stores it as a third entry.
        QCOMPARE(child<QLineEdit>(tool, "blogtitle")->text(), "Enter title here");
        child<QPushButton>(tool, "addtoblog")->click();
        QCOMPARE(rowCount(bloglist), 3);
    }

    // A save changes only its own row while nobody else changes the file, and brings in what
    // another window added when someone did; either way the lists end as a reload leaves
    // them, with nothing selected or current.
    void saveShowsWhatOtherWindowsAdded()
    {
        Tfrm_article *tool = openTool();
        QVERIFY(tool);
        writeEntry(tool, "a", "A");
        writeEntry(tool, "b", "B");
        auto *bloglist = child<QTreeView>(tool, "bloglist");
        // Makes the row selected and current at once. Without that, the later checks that the save
        // cleared both would prove little.
        bloglist->setCurrentIndex(bloglist->model()->index(0, 0));
        child<QAction>(tool, "editSelectedEntryAction")->trigger();
        child<QLineEdit>(tool, "blogtitle")->setText("a, edited");
        child<QPushButton>(tool, "editblog")->click();
        QCOMPARE(column(bloglist, 4), QStringList({"a, edited", "b"}));
        QVERIFY(!bloglist->selectionModel()->hasSelection());
        QVERIFY(!bloglist->currentIndex().isValid());

        {
            // The block ends the second connection before the tool saves again, so the tool meets
            // a finished change and not an open database.
            TBlogDatabase other;
            QVERIFY(other.connect(TBlogDatabase::defaultPath()));
            TBlogEntry entry;
            entry.title = QStringLiteral("from elsewhere");
            // append_entry() returns the ID it gave: entries 1 and 2 exist, so the result is 3,
            // and the tool's own next entry becomes 4.
            QCOMPARE(other.append_entry(entry), 3);
        }
        writeEntry(tool, "c", "C");
        QCOMPARE(column(bloglist, 4), QStringList({"a, edited", "b", "from elsewhere", "c"}));
        QCOMPARE(column(bloglist, 0), QStringList({"1", "2", "3", "4"}));
        QCOMPARE(tool->windowTitle(), "BlogTool - 4 Blog entries in database");
        QVERIFY(!bloglist->selectionModel()->hasSelection());
    }

    void bodyLongerThan200CharactersIsCutForTheShortText()
    {
        Tfrm_article *tool = openTool();
        QVERIFY(tool);
        // 250 letters go in and 200 come out. The paragraph tags are not part of that count, since
        // the limit applies to the visible text.
        child<HtmlEditSurface>(tool, "editor")->setBodyHtml("<p>" + QString(250, 'w') + "</p>");
        child<QPushButton>(tool, "addtoblog")->click();
        QCOMPARE(stored(Table::Active, 1).shortblogtext, QString(200, 'w'));
    }

    // Anything that would replace or close a modified entry asks first; Cancel keeps the draft
    // exactly, Discard lets the command go on, Save stores the draft and then goes on.
    void draftIsNeverDroppedSilently_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("editing"); // the draft is an edited stored entry, not a new one
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("activeAfter");

        // The answers travel as int because that is the type of the data column. The test turns
        // them back into a button before queueing them.
        const int save = QMessageBox::Save, discard = QMessageBox::Discard, cancel = QMessageBox::Cancel;
        const QStringList untouched{"Stored", "Other"};
        QTest::newRow("edit other, cancel") << "editSelectedEntryAction" << false << cancel << untouched;
        QTest::newRow("edit other, discard") << "editSelectedEntryAction" << false << discard << untouched;
        // Saving a draft that began as a new entry adds a third row. In the following case the
        // draft is an edit of "Stored", so saving replaces that title in place and the number of
        // entries stays two.
        QTest::newRow("edit other, save")
            << "editSelectedEntryAction" << false << save << QStringList{"Stored", "Other", "Draft"};
        QTest::newRow("edited entry, edit other, save")
            << "editSelectedEntryAction" << true << save << QStringList{"Draft", "Other"};
        QTest::newRow("new entry, cancel") << "createNewEntryAction" << true << cancel << untouched;
        QTest::newRow("new entry, discard") << "createNewEntryAction" << true << discard << untouched;
        QTest::newRow("archive, cancel") << "toggleArchiveStatusAction" << false << cancel << untouched;
        QTest::newRow("exit, cancel") << "exitBlogToolAction" << false << cancel << untouched;
        QTest::newRow("exit, discard") << "exitBlogToolAction" << true << discard << untouched;
        QTest::newRow("exit, save") << "exitBlogToolAction" << true << save << QStringList{"Draft", "Other"};
    }
    void draftIsNeverDroppedSilently()
    {
        QFETCH(QString, command);
        QFETCH(bool, editing);
        QFETCH(int, answer);
        QFETCH(QStringList, activeAfter);
        // A guarded pointer, because the exit command destroys the tool. It becomes null then,
        // which is exactly what the exit cases wait for.
        QPointer<Tfrm_article> tool = openTool();
        QVERIFY(tool);
        writeEntry(tool, "Stored", "Kept text");
        writeEntry(tool, "Other", "Other text");
        auto *bloglist = child<QTreeView>(tool, "bloglist");
        auto *surface = child<HtmlEditSurface>(tool, "editor");
        auto *title = child<QLineEdit>(tool, "blogtitle");
        if (editing) {
            selectRow(bloglist, 0);
            child<QAction>(tool, "editSelectedEntryAction")->trigger();
        }
        // The starting point has to be unmodified even though the editing cases have just filled
        // the form from a stored entry. Otherwise the question below could come from loading and
        // not from typing.
        QVERIFY(!tool->isDraftModified());
        title->setText("Draft");
        surface->richTextEdit()->setFocus();
        QTest::keyClicks(surface->richTextEdit(), " unsaved words");
        QVERIFY(tool->isDraftModified());
        // Kept for the Cancel cases, where the text has to be the same to the letter.
        const QString draftText = surface->plainText();

        // Gives the edit and archive commands a target, the entry "Other", which differs from the
        // one the draft came from.
        selectRow(bloglist, 1);
        m_prompts->answerAsk(QMessageBox::StandardButton(answer));
        child<QAction>(tool, qPrintable(command))->trigger();
        QCOMPARE(m_prompts->shown().size(), 1);
        QCOMPARE(m_prompts->shown().first().text, "The blog entry \"Draft\" has changes that have not been "
                                                  "saved.\nDo you want to save them?");

        QStringList active;
        TBlogDatabase database;
        // Read over a fresh connection after the command, so the check still works when the exit
        // command has closed the tool and its own connection.
        QVERIFY(database.connect(TBlogDatabase::defaultPath()));
        const QList<TBlogEntry> entries =
            BlogTestFolder::entries(database, Table::Active).value_or(QList<TBlogEntry>());
        database.disconnect();
        bool draftStored = false;
        for (const TBlogEntry &entry : entries) {
            active << entry.title;
            // Looking for the typed words catches a draft that was stored under some other title,
            // which the list of titles alone would not explain.
            draftStored = draftStored || entry.blogtext.contains("unsaved words");
        }
        QCOMPARE(active, activeAfter);
        QCOMPARE(draftStored, answer == QMessageBox::Save);

        if (answer == QMessageBox::Cancel) {
            QVERIFY(tool);
            QCOMPARE(title->text(), "Draft");
            QCOMPARE(surface->plainText(), draftText);
            QVERIFY(tool->isDraftModified());
            QCOMPARE(tool->mode(), editing ? Tfrm_article::Mode::EditEntry : Tfrm_article::Mode::NewEntry);
        } else if (command == "exitBlogToolAction") {
            // The window may be deleted only once control is back in the event loop, hence the
            // polling.
            QTRY_VERIFY(tool.isNull());
        } else {
            QVERIFY(!tool->isDraftModified());
            if (command == "editSelectedEntryAction")
                QCOMPARE(title->text(), "Other");
        }
    }

    // A repair in the middle of writing keeps the entry's fields as they are, still unsaved;
    // with nothing being written, it leaves the tool unmodified.
    void repairKeepsTheDraft()
    {
        Tfrm_article *tool = openTool();
        QVERIFY(tool);
        // First with an untouched form: the repair may refill fields, but that must not make the
        // draft look modified.
        child<QAction>(tool, "compactDatabaseAction")->trigger();
        QVERIFY(!tool->isDraftModified());
        auto *category = child<QComboBox>(tool, "blogcategory");
        QVERIFY(category->count() > 1);
        // Picks the last category because a new entry starts with the first. If the repair rebuilt
        // the list and lost the choice, the difference would show, which is why more than one
        // category is required above.
        category->setCurrentIndex(category->count() - 1);
        const QString chosen = category->currentText();
        child<QLineEdit>(tool, "author")->setText("Guest");
        child<QLineEdit>(tool, "blogtitle")->setText("Half done");
        child<QAction>(tool, "compactDatabaseAction")->trigger();
        QCOMPARE(category->currentText(), chosen);
        QCOMPARE(child<QLineEdit>(tool, "author")->text(), "Guest");
        QCOMPARE(child<QLineEdit>(tool, "blogtitle")->text(), "Half done");
        QVERIFY(tool->isDraftModified());
        QVERIFY(m_prompts->shown().isEmpty());
    }

    // "From file..." copies the picture into the template folder, where publishing finds it,
    // refers to it by its name there, and the editor shows it from there.
    void pictureFromFileIsCopiedAndShown()
    {
        // The test folder gets its template subfolder here, as this is where the copies are
        // expected.
        QVERIFY(QDir(m_folder->path()).mkpath("template"));
        QTemporaryDir photos;
        QImage picture(10, 6, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // The space in the name is deliberate: the copy has to be called red-dot.png, so that it
        // can stand in an address unescaped.
        QVERIFY(picture.save(photos.filePath("red dot.png")));
        Tfrm_article *tool = openTool();
        QVERIFY(tool);
        auto *surface = child<HtmlEditSurface>(tool, "editor");
        surface->richTextEdit()->setFocus();
        QTest::keyClicks(surface->richTextEdit(), "Look: ");

        m_prompts->answerOpenFile(QString()); // cancelled: nothing happens
        child<QAction>(tool, "insertImageFileAction")->trigger();
        m_prompts->answerOpenFile(photos.filePath("red dot.png"));
        child<QAction>(tool, "insertImageFileAction")->trigger();
        QVERIFY2(surface->bodyHtml().contains("<img src=\"red-dot.png\""), qPrintable(surface->bodyHtml()));
        // Asks the document for the picture under the short name used in the HTML. A valid result
        // means the editor resolves that name to the template folder, not to the folder the
        // picture came from.
        const QVariant shown =
            surface->richTextEdit()->document()->resource(QTextDocument::ImageResource, QUrl("red-dot.png"));
        QVERIFY2(shown.isValid(), "the editor finds the picture in the template folder");

        // The same name with other bytes: a numbered copy; a file that is no picture is refused.
        picture.fill(Qt::blue);
        // Overwrites the source under the same name with different content. Reusing red-dot.png
        // would change the picture already in the text, so the second copy has to become
        // red-dot-2.png.
        QVERIFY(picture.save(photos.filePath("red dot.png")));
        m_prompts->answerOpenFile(photos.filePath("red dot.png"));
        child<QAction>(tool, "insertImageFileAction")->trigger();
        QVERIFY2(surface->bodyHtml().contains("<img src=\"red-dot-2.png\""), qPrintable(surface->bodyHtml()));
        QVERIFY(QFile::exists(m_folder->path() + "/template/red-dot-2.png"));
        // Opening for writing is enough to create an empty file. The temporary QFile closes it at
        // the end of the statement.
        QVERIFY(QFile(photos.filePath("notes.txt")).open(QIODevice::WriteOnly));
        m_prompts->answerOpenFile(photos.filePath("notes.txt"));
        child<QAction>(tool, "insertImageFileAction")->trigger();
        QCOMPARE(m_prompts->shown().last().kind, ScriptedPrompts::Kind::Message);
        QVERIFY(m_prompts->shown().last().text.contains("notes.txt"));
        QVERIFY(!surface->bodyHtml().contains("notes"));

        child<QLineEdit>(tool, "blogtitle")->setText("With pictures");
        child<QPushButton>(tool, "addtoblog")->click();
        const TBlogEntry entry = stored(Table::Active, 1);
        // The numbered name does not contain "red-dot.png", so the two searches find two separate
        // pictures.
        QVERIFY(entry.blogtext.contains("red-dot.png") && entry.blogtext.contains("red-dot-2.png"));
        // Pictures add nothing to the short text, neither a placeholder character nor their file
        // name.
        QCOMPARE(entry.shortblogtext, "Look: ");
    }

    // What the lists show and how they answer the keyboard and a save: headings, the icons of
    // active and archived entries, the hidden keys, whole-row single selection, the context
    // menus, and after a save nothing selected and both scrolled back to the top.
    void listsShowTheirRowsAndSettleAfterASave()
    {
        qint64 firstKey = 0;
        {
            TBlogDatabase other;
            QVERIFY(other.connect(TBlogDatabase::defaultPath()));
            // Eighty entries make the list longer than the window, which the scroll bar checks
            // further down depend on.
            for (int i = 1; i <= 80; ++i) {
                TBlogEntry entry;
                entry.title = QStringLiteral("entry %1").arg(i);
                QCOMPARE(other.append_entry(entry), i);
            }
            // Archiving the last entry leaves a gap at no other place, so the 79 active ones keep
            // the IDs 1 to 79 and row r holds entry r + 1.
            QCOMPARE(other.archive_entry(80), TBlogDatabase::Result::Done);
            // The record's key is read from the database, to be compared with the hidden value the
            // list carries for its first row.
            firstKey = other.find_entry(Table::Active, 1).value_or(TBlogEntry{}).key;
        }
        Tfrm_article *tool = openTool();
        QVERIFY(tool);
        m_area->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_area.get()));
        auto *bloglist = child<QTreeView>(tool, "bloglist");
        auto *archived = child<QTreeView>(tool, "archived_blogs");
        QCOMPARE(rowCount(bloglist), 79);
        QCOMPARE(column(archived, 4), QStringList{"entry 80"});
        QCOMPARE(tool->windowTitle(), "BlogTool - 80 Blog entries in database");

        for (QTreeView *list : {bloglist, archived}) {
            const QAbstractItemModel *rows = list->model();
            QStringList headings;
            for (int section = 0; section < rows->columnCount(); ++section)
                headings << rows->headerData(section, Qt::Horizontal).toString();
            QCOMPARE(headings, QStringList({"ID", "Date", "Time", "Author", "Title"}));
            QVERIFY(list->alternatingRowColors());
            QVERIFY(!list->rootIsDecorated());
            QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
            QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
            QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
            QCOMPARE(list->contextMenuPolicy(), Qt::ActionsContextMenu);
            QVERIFY(list->header()->stretchLastSection());
            // Stops before the fifth column, because that one stretches with the view and its
            // width can differ between the lists.
            for (int section = 0; section < 4; ++section) {
                QVERIFY(list->columnWidth(section) > 0);
                QCOMPARE(list->columnWidth(section), bloglist->columnWidth(section));
            }
            // The icon and the key belong to the first column only.
            QVERIFY(!rows->index(0, 1).data(Qt::DecorationRole).isValid());
            QVERIFY(!rows->index(0, 1).data(Qt::UserRole).isValid());
        }
        // Guards the two comparisons that follow: if the style drew both icons alike, they would
        // pass even with the icons swapped.
        QVERIFY(iconImage(tool->style()->standardIcon(QStyle::SP_FileIcon))
                != iconImage(tool->style()->standardIcon(QStyle::SP_DirClosedIcon)));
        QCOMPARE(iconImage(bloglist->model()->index(0, 0).data(Qt::DecorationRole)),
                 iconImage(tool->style()->standardIcon(QStyle::SP_FileIcon)));
        QCOMPARE(iconImage(archived->model()->index(0, 0).data(Qt::DecorationRole)),
                 iconImage(tool->style()->standardIcon(QStyle::SP_DirClosedIcon)));
        QCOMPARE(bloglist->model()->index(0, 0).data(Qt::UserRole).toLongLong(), firstKey);
        // Both menus go into one list. The first four texts belong to the active list and the last
        // one to the archived list, so an action attached to the wrong list breaks the order.
        QStringList menu;
        for (QTreeView *list : {bloglist, archived}) {
            for (const QAction *action : list->actions())
                menu << action->objectName() + ": " + action->text();
        }
        QCOMPARE(menu, QStringList({"editSelectedEntryAction: &Edit selected entry",
                                    "deleteSelectedEntryAction: &Delete selected entry",
                                    "createNewEntryAction: &Create new entry",
                                    "toggleArchiveStatusAction: &Toggle archive status",
                                    "restoreArchiveStatusAction: Toggle archive status"}));

        // The keyboard moves a whole selected row.
        bloglist->setFocus();
        bloglist->setCurrentIndex(bloglist->model()->index(0, 0));
        // Collects whole selected rows only, so a selection that covered single cells would give
        // an empty list.
        const auto selectedRows = [bloglist] {
            QList<int> rows;
            for (const QModelIndex &index : bloglist->selectionModel()->selectedRows())
                rows << index.row();
            return rows;
        };
        QTest::keyClick(bloglist, Qt::Key_Down);
        QCOMPARE(bloglist->currentIndex().row(), 1);
        QCOMPARE(selectedRows(), QList<int>{1});
        // The last row of 79 is row 78.
        QTest::keyClick(bloglist, Qt::Key_End);
        QCOMPARE(selectedRows(), QList<int>{78});

        // Editing selects the entry's row and shows it; the save leaves both lists as a reload
        // does: nothing selected or current, at the top.
        selectRow(bloglist, 70);
        // Row 70 shows entry 71. It was selected without becoming current, and the current row is
        // still 78 from the End key, so the checks below prove that the action itself moved the
        // current row.
        child<QAction>(tool, "editSelectedEntryAction")->trigger();
        QCOMPARE(child<QLineEdit>(tool, "blogtitle")->text(), "entry 71");
        QCOMPARE(bloglist->currentIndex().row(), 70);
        QCOMPARE(selectedRows(), QList<int>{70});
        // Shows that the list really was scrolled down. Without this, finding it at the top after
        // the save would mean nothing.
        QVERIFY(bloglist->verticalScrollBar()->value() > 0);
        child<QLineEdit>(tool, "blogtitle")->setText("entry 71, edited");
        child<QPushButton>(tool, "editblog")->click();
        QCOMPARE(column(bloglist, 4).at(70), "entry 71, edited");
        QCOMPARE(rowCount(bloglist), 79);
        QVERIFY(!bloglist->selectionModel()->hasSelection());
        QVERIFY(!bloglist->currentIndex().isValid());
        QCOMPARE(bloglist->verticalScrollBar()->value(), 0);
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void deleteAsksFirst()
    {
        QFETCH(bool, yes);
        Tfrm_article *tool = openTool();
        QVERIFY(tool);
        writeEntry(tool, "a", "A");
        writeEntry(tool, "b", "B");
        auto *bloglist = child<QTreeView>(tool, "bloglist");
        // Removes whatever selection the list may have, so the click meets the case without a
        // target, in which no question may appear.
        selectRow(bloglist, -1);
        child<QToolButton>(tool, "SpeedButton15")->click(); // no selection: nothing asked
        QVERIFY(m_prompts->shown().isEmpty());

        selectRow(bloglist, 0);
        m_prompts->answerAsk(yes ? QMessageBox::Yes : QMessageBox::No);
        child<QAction>(tool, "deleteSelectedEntryAction")->trigger();
        QCOMPARE(m_prompts->shown().size(), 1);
        QCOMPARE(m_prompts->shown().first().text, "Are you sure you want to delete this entry?");
        QCOMPARE(m_prompts->shown().first().icon, Prompts::Icon::Warning);
        QCOMPARE(column(bloglist, 4), yes ? QStringList{"b"} : QStringList({"a", "b"}));
        // Deleting the first entry renumbers the rest: "b" had ID 2 and now has 1. After No, both
        // entries and IDs are as before.
        QCOMPARE(column(bloglist, 0), yes ? QStringList{"1"} : QStringList({"1", "2"}));
    }

    // Moves one of four entries to the archive and back and then changes a date, checking after
    // each step how the IDs close up and which entry they now refer to.
    void archiveRestoreAndRedate()
    {
        Tfrm_article *tool = openTool();
        QVERIFY(tool);
        for (const char *title : {"a", "b", "c", "d"})
            writeEntry(tool, title, title);
        auto *bloglist = child<QTreeView>(tool, "bloglist");
        auto *archived = child<QTreeView>(tool, "archived_blogs");

        selectRow(bloglist, 1);
        // Row 1 is "b" with ID 2. Once it is gone, "c" and "d" move up from 3 and 4 to 2 and 3.
        child<QAction>(tool, "toggleArchiveStatusAction")->trigger();
        QVERIFY(m_prompts->shown().isEmpty()); // no confirmation
        QCOMPARE(column(bloglist, 0), QStringList({"1", "2", "3"}));
        QCOMPARE(column(bloglist, 4), QStringList({"a", "c", "d"}));
        QCOMPARE(column(archived, 4), QStringList{"b"});
        QCOMPARE(tool->windowTitle(), "BlogTool - 4 Blog entries in database");
        // Three active entries are left to renumber, so record 3 is reported. The compacting
        // message comes by the other route, as its prefix shows, and an empty text clears it at
        // the end.
        QVERIFY(m_shell.messages.contains("Scanning record #3"));
        QVERIFY(m_shell.messages.contains("plain:Compacting database.."));
        QCOMPARE(m_shell.messages.last(), "plain:");

        // Viewing an archived entry: shown, not savable.
        selectRow(archived, 0);
        // The signal is sent by hand, so the test needs no mouse position and no visible list.
        Q_EMIT archived->doubleClicked(archived->model()->index(0, 0));
        QCOMPARE(tool->mode(), Tfrm_article::Mode::ViewArchived);
        QCOMPARE(child<QLineEdit>(tool, "blogtitle")->text(), "b");
        QVERIFY(!child<QPushButton>(tool, "addtoblog")->isEnabled());
        QVERIFY(child<HtmlEditSurface>(tool, "editor")->isReadOnly());

        // The archived row is still the selected one. Its entry returns at the end of the active
        // list with ID 4 and does not get its old place back.
        child<QAction>(tool, "restoreArchiveStatusAction")->trigger();
        QCOMPARE(rowCount(archived), 0);
        QCOMPARE(column(bloglist, 0), QStringList({"1", "2", "3", "4"}));
        QCOMPARE(column(bloglist, 4), QStringList({"a", "c", "d", "b"}));

        auto *calendar = child<QCalendarWidget>(tool, "MonthCalendar1");
        calendar->setSelectedDate(QDate(2004, 3, 3));
        selectRow(bloglist, -1);
        // Activating a date without a selected row must leave both the entries and the chosen day
        // alone. ID 2 is checked because it is the entry that gets the new date next.
        Q_EMIT calendar->activated(calendar->selectedDate()); // no selection: nothing changes
        QCOMPARE(stored(Table::Active, 2).date, "12/14/2003");
        QCOMPARE(calendar->selectedDate(), QDate(2004, 3, 3));

        selectRow(bloglist, 1);
        Q_EMIT calendar->activated(calendar->selectedDate());
        // After the earlier moves ID 2 is "c". Date, month and year have to change together, as
        // the entry stores them separately.
        const TBlogEntry redated = stored(Table::Active, 2);
        QCOMPARE(redated.title, "c");
        QCOMPARE(redated.date, "3/3/2004");
        QCOMPARE(redated.month, "March");
        QCOMPARE(redated.Year, "2004");
        QCOMPARE(redated.time, "9:05:09 PM");
        // After a successful change the calendar returns to the day of the fixed clock.
        QCOMPARE(calendar->selectedDate(), QDate(2003, 12, 14));
        QCOMPARE(column(bloglist, 1).at(1), "3/3/2004");
    }

    // The open entry is bound to its record, not to its position: a renumbering elsewhere does not
    // redirect the save, and a vanished entry can still be saved as a new one.
    void editBindingSurvivesRenumbering()
    {
        Tfrm_article *tool = openTool();
        QVERIFY(tool);
        for (const char *title : {"a", "b", "c"})
            writeEntry(tool, title, title);
        auto *bloglist = child<QTreeView>(tool, "bloglist");
        // Row 2 is "c" with ID 3, the entry whose number is about to change.
        selectRow(bloglist, 2);
        child<QAction>(tool, "editSelectedEntryAction")->trigger();

        {
            TBlogDatabase other;
            QVERIFY(other.connect(TBlogDatabase::defaultPath()));
            // With "a" gone and the rest renumbered, "c" has ID 2 and no entry has ID 3. A save
            // that went by the old number would miss it.
            QCOMPARE(other.delete_entry(1), TBlogDatabase::Result::Done);
            QVERIFY(other.renumber_entries());
        }
        child<QLineEdit>(tool, "blogtitle")->setText("c, edited");
        child<QPushButton>(tool, "editblog")->click();
        QCOMPARE(column(bloglist, 4), QStringList({"b", "c, edited"}));

        selectRow(bloglist, 0);
        child<QAction>(tool, "editSelectedEntryAction")->trigger();
        {
            TBlogDatabase other;
            QVERIFY(other.connect(TBlogDatabase::defaultPath()));
            // Moves the entry being edited out of the active table behind the tool's back, so that
            // its save finds no active record.
            QCOMPARE(other.archive_entry(1), TBlogDatabase::Result::Done);
        }
        child<QLineEdit>(tool, "blogtitle")->setText("b, rescued");
        // Yes to the question stores the text as a new entry. It is appended, so "b, rescued"
        // comes after "c, edited" although it stood before it.
        m_prompts->answerAsk(QMessageBox::Yes);
        child<QPushButton>(tool, "editblog")->click();
        QVERIFY(m_prompts->shownTexts().last().contains("deleted or archived"));
        QCOMPARE(column(bloglist, 4), QStringList({"c, edited", "b, rescued"}));
        QCOMPARE(tool->mode(), Tfrm_article::Mode::NewEntry);
    }

    void badFontSizeIsRefused()
    {
        Tfrm_article *tool = openTool();
        QVERIFY(tool);
        auto *size = child<QComboBox>(tool, "font_size");
        size->setCurrentText("big");
        // Setting the text does not emit activated(), so the signal is sent by hand. The index -1
        // stands for typed text that matches no item.
        Q_EMIT size->activated(-1);
        QCOMPARE(m_prompts->shownTexts(), QStringList{"'big' is not a valid integer value"});
        // The refused text is replaced by the size that was valid before.
        QCOMPARE(size->currentText(), "10");
    }

    void loadsAWebPageIntoTheEditor()
    {
        // A bare socket server, because the second half of the test needs a port on which nobody
        // listens any more.
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        connect(&server, &QTcpServer::newConnection, &server, [&server] {
            QTcpSocket *socket = server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                // An empty line ends the header of an HTTP request, so nothing is answered before
                // it has been received.
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                const QByteArray body = "<html><body><h1>Fetched</h1><p>caf\xc3\xa9</p></body></html>";
                // Content-Length counts bytes. The accented letter takes two in UTF-8, and
                // QByteArray::size() includes both.
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                              + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                // Sends what is still in the buffer before it closes the connection, so the answer
                // is not cut off.
                socket->disconnectFromHost();
            });
        });
        Tfrm_article *tool = openTool();
        QVERIFY(tool);
        m_prompts->answerInput(QString("http://127.0.0.1:%1/page.htm").arg(server.serverPort()));
        auto *button = child<QToolButton>(tool, "SpeedButton17");
        button->click();
        auto *surface = child<HtmlEditSurface>(tool, "editor");
        // The click returns at once; the page follows, and the button is off until then.
        QVERIFY(!button->isEnabled());
        // The server lives in this thread and can answer only when the event loop runs. The editor
        // is therefore still empty at this point.
        QVERIFY(surface->bodyHtml().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 15000);
        QCOMPARE(surface->bodyHtml(), QString::fromUtf8("<h1>Fetched</h1>\r\n<p>caf\xc3\xa9</p>\r\n"));
        // A fetched page is not stored yet, so it has to count as an unsaved change.
        QVERIFY(surface->isModified());

        // Noted before close(), since a server that no longer listens reports port 0.
        const quint16 port = server.serverPort();
        server.close();
        m_prompts->answerInput(QString("http://127.0.0.1:%1/").arg(port));
        button->click();
        // The button has to come back after a failure as well, or no second attempt would be
        // possible.
        QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 15000);
        QVERIFY(m_prompts->shownTexts().last().contains(QString("127.0.0.1:%1").arg(port)));
        m_prompts->answerInput(QString()); // empty answer: nothing happens
        child<QToolButton>(tool, "SpeedButton17")->click();
    }

    void blogConfigurationReadsAndWrites()
    {
        {
            Tfrm_blogconfig window;
            QVERIFY(window.loadRecord());
            QCOMPARE(window.windowTitle(), "Blog Configuration");
            QCOMPARE(child<QLineEdit>(&window, "blogname")->text(), "My Tallowmere blog");
            child<QLineEdit>(&window, "blogname")->setText("Changed, then cancelled");
            // Button2 leaves the dialog without writing. The name and the empty modified field
            // read from the database below confirm it.
            child<QPushButton>(&window, "Button2")->click();
            QCOMPARE(window.result(), int(QDialog::Rejected));
        }
        // This connection stays open across the following dialogs, so its reads also show that
        // changes made over another connection become visible.
        TBlogDatabase database;
        QVERIFY(database.connect(TBlogDatabase::defaultPath()));
        QCOMPARE(database.read_blog_information()->blogname, "My Tallowmere blog");
        QCOMPARE(database.read_blog_information()->modified, QString());
        {
            Tfrm_blogconfig window;
            QVERIFY(window.loadRecord());
            child<QLineEdit>(&window, "emailaddress")->setText("new@example.com");
            // Button1 writes the record and stamps it with the time of the fixed clock, so the
            // exact text can be compared.
            child<QPushButton>(&window, "Button1")->click();
            QCOMPARE(window.result(), int(QDialog::Accepted));
        }
        QCOMPARE(database.read_blog_information()->blogemail, "new@example.com");
        QCOMPARE(database.read_blog_information()->modified, "12/14/2003 9:05:09 PM");

        // An empty table: the record is made on "Change data".
        QVERIFY(m_folder->execSql("DELETE FROM bloginformation"));
        {
            Tfrm_blogconfig window;
            QVERIFY(window.loadRecord());
            QCOMPARE(child<QLineEdit>(&window, "blogname")->text(), QString());
            child<QLineEdit>(&window, "blogname")->setText("Fresh");
            child<QPushButton>(&window, "Button1")->click();
        }
        QCOMPARE(database.read_blog_information()->blogname, "Fresh");
        // Closed before the file is removed, because some systems refuse to delete a file that is
        // still open.
        database.disconnect();

        QVERIFY(QFile::remove(m_folder->databasePath()));
        Tfrm_blogconfig window;
        QVERIFY(!window.loadRecord());
        QVERIFY(m_prompts->shownTexts().last().startsWith("Blog database does not exist"));
    }

    // Writes a picture of the blog tool when TALLOWMERE_SCREENSHOT names a file.
    void screenshot()
    {
        const QString target = qEnvironmentVariable("TALLOWMERE_SCREENSHOT");
        if (target.isEmpty())
            QSKIP("TALLOWMERE_SCREENSHOT not set");
        Tfrm_article *tool = openTool();
        QVERIFY(tool);
        writeEntry(tool, "Spring in the garden", "The first tulips are out.");
        writeEntry(tool, "A new camera", "Bought a second-hand rangefinder.");
        writeEntry(tool, "Reading list", "Three books for the holidays.");
        // Row 2 is "Reading list". Archiving it puts something in both lists for the picture, and
        // row 0 is then opened so that the form is filled too.
        selectRow(child<QTreeView>(tool, "bloglist"), 2);
        child<QAction>(tool, "toggleArchiveStatusAction")->trigger();
        selectRow(child<QTreeView>(tool, "bloglist"), 0);
        child<QAction>(tool, "editSelectedEntryAction")->trigger();
        m_area->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_area.get()));
        // A short extra wait in the event loop, so that pending layout and painting are done
        // before the window is captured.
        QTest::qWait(200);
        QVERIFY(m_area->grab().save(target));

        Tfrm_blogconfig config(tool);
        QVERIFY(config.loadRecord());
        config.show();
        QVERIFY(QTest::qWaitForWindowExposed(&config));
        // The second name comes from the first: shot.png gives shot-config.png. The target has to
        // contain ".png" for the two pictures to get different names.
        QVERIFY(config.grab().save(QString(target).replace(".png", "-config.png")));
    }
};

QTEST_MAIN(TestBlogTool)
#include "tst_blogtool.moc"
