/*
 * Runs the blog tool's window: two entry lists and a calendar on the left, the fields and editor
 * of one entry on the right. The mode (new entry, edited entry or archived entry on view) decides
 * what the save methods accept and whether the fields count as a draft. Work on a listed entry
 * starts from the selected row's key, reads the record afresh through the shared session, and ends
 * by refreshing the lists. Anything that would replace or close a draft asks first, and a refused
 * or failed save stops that action. Deleting, archiving and restoring end in a repair, after which
 * FormCreate sets the window up again. While a repair runs, the actions on entries refuse to
 * start.
 */
#include "gui/blog/Tfrm_article.h"

#include "core/blog/BlogCategories.h"
#include "core/blog/BlogDates.h"
#include "core/common/Clock.h"
#include "gui/blog/BlogAuthorSetting.h"
#include "gui/blog/Tfrm_blogconfig.h"
#include "gui/blog/Tfrm_postblogger.h"
#include "gui/blog/Tfrm_publishblog.h"
#include "gui/common/HtmlEditSurface.h"
#include "gui/common/Localizer.h"
#include "gui/common/Prompts.h"
#include "gui/common/Tfrm_iehistory.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

// Returns null when FormCreate finds no database. The form enters the MDI area only after
// FormCreate has succeeded, and FormShow comes last because it looks for the subwindow as its
// parent.
Tfrm_article *Tfrm_article::open(QMdiArea *area, ShellServices *shell)
{
    auto *form = new Tfrm_article(shell);
    if (!form->FormCreate()) {
        // The form has no subwindow yet and does not delete itself on close, so it has to be
        // deleted here.
        delete form;
        return nullptr;
    }
    QMdiSubWindow *window = area->addSubWindow(form);
    // Closing the subwindow deletes it, and the form goes with it as its child. The pointer
    // returned below is valid only until then.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowIcon(form->windowIcon());
    form->FormShow();
    return form;
}

Tfrm_article::Tfrm_article(ShellServices *shell, QWidget *parent)
    : QMainWindow(parent), m_session(this, shell), m_entry(this)
{
    setObjectName(QStringLiteral("frm_article"));
    setWindowTitle(tr("Blog Tool"));
    setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // The widgets must exist before setMode and markClean, which work on the entry fields.
    buildWindow();
    buildMenus();
    setMode(Mode::NewEntry);
    m_entry.markClean();

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    // Ten ticks a second keep the clock and the modified mark current without any signal from the
    // editor.
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &Tfrm_article::refreshStatusBar);
    m_timer->start();
}

Tfrm_article::~Tfrm_article() = default;

void Tfrm_article::buildWindow()
{
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter2"));
    splitter->addWidget(buildDataPane());
    splitter->addWidget(buildEntryPane());
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // Shares kept as the window grows: the lists get room for their titles at 1024 pixels.
    splitter->setSizes({560, 640});
    setCentralWidget(splitter);

    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    const char *initial[] = {QT_TR_NOOP("UnModified"), "00:00:00", "01/01/2003", ""};
    for (int i = 0; i < 4; ++i) {
        // Only the first text is made of words and goes through tr. The first three panels are
        // placeholders that refreshStatusBar overwrites at the first timer tick; the fourth takes
        // the remaining width.
        m_panels[i] = new QLabel(i == 0 ? tr(initial[i]) : QLatin1String(initial[i]), bar);
        m_panels[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i + 1));
        m_panels[i]->setMinimumWidth(i < 3 ? 90 : 0);
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
        bar->addWidget(m_panels[i], i < 3 ? 0 : 1);
    }
    setStatusBar(bar);
}

QWidget *Tfrm_article::buildDataPane()
{
    auto *pane = new QGroupBox(tr("Blog data"), this);
    pane->setObjectName(QStringLiteral("blogDataPane"));
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(6, 6, 6, 6);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    // The object names of these four buttons are also the keys by which retranslateUi finds them,
    // so a name changed here must be changed there too.
    QToolButton *repairButton = newBlogToolButton(this, QStringLiteral("SpeedButton13"), tr("Repair blogging database"),
                                                  style()->standardIcon(QStyle::SP_BrowserReload));
    QToolButton *deleteButton = newBlogToolButton(this, QStringLiteral("SpeedButton15"), tr("Delete selected entry"),
                                                  style()->standardIcon(QStyle::SP_TrashIcon));
    QToolButton *publishButton =
        newBlogToolButton(this, QStringLiteral("SpeedButton16"), tr("Publish Blog to your server"),
                          style()->standardIcon(QStyle::SP_DriveNetIcon));
    QToolButton *configButton = newBlogToolButton(this, QStringLiteral("SpeedButton18"), tr("Configure blog data"),
                                                  style()->standardIcon(QStyle::SP_FileDialogInfoView));
    for (QToolButton *button : {repairButton, deleteButton, publishButton, configButton})
        buttons->addWidget(button);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(repairButton, &QToolButton::clicked, this, &Tfrm_article::repair);
    connect(deleteButton, &QToolButton::clicked, this, &Tfrm_article::deleteSelectedEntry);
    connect(publishButton, &QToolButton::clicked, this, &Tfrm_article::publish);
    connect(configButton, &QToolButton::clicked, this, &Tfrm_article::openBlogConfiguration);

    auto *splitter = new QSplitter(Qt::Vertical, pane);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    m_calendar = new QCalendarWidget(splitter);
    m_calendar->setObjectName(QStringLiteral("MonthCalendar1"));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    m_calendar->setLocale(Localizer::locale());
    m_calendar->setGridVisible(false);
    m_calendar->setToolTip(tr("Double-click a day to give the selected entry that date"));
    connect(m_calendar, &QCalendarWidget::activated, this, &Tfrm_article::redateSelectedEntry);

    m_pages = new QTabWidget(splitter);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // The list views exist only after build, so the connections below have to follow it. The slots
    // take no index and work on the selected row.
    m_lists.build(m_pages);
    connect(m_lists.active(), &QTreeView::doubleClicked, this, &Tfrm_article::editSelectedEntry);
    connect(m_lists.archived(), &QTreeView::doubleClicked, this, &Tfrm_article::viewSelectedArchivedEntry);

    // The untranslated text is handed over because the lists keep its pointer and translate it
    // again on a change of language. It must therefore be a string literal, or something else that
    // lives as long as the window.
    const auto addListAction = [this](QTreeView *list, const char *name, const char *text,
                                      void (Tfrm_article::*slot)()) {
        connect(m_lists.addAction(list, name, text), &QAction::triggered, this, slot);
    };
    addListAction(m_lists.active(), "editSelectedEntryAction", QT_TR_NOOP("&Edit selected entry"),
                  &Tfrm_article::editSelectedEntry);
    addListAction(m_lists.active(), "deleteSelectedEntryAction", QT_TR_NOOP("&Delete selected entry"),
                  &Tfrm_article::deleteSelectedEntry);
    addListAction(m_lists.active(), "createNewEntryAction", QT_TR_NOOP("&Create new entry"),
                  &Tfrm_article::createNewEntry);
    addListAction(m_lists.active(), "toggleArchiveStatusAction", QT_TR_NOOP("&Toggle archive status"),
                  &Tfrm_article::archiveSelectedEntry);
    addListAction(m_lists.archived(), "restoreArchiveStatusAction", QT_TR_NOOP("Toggle archive status"),
                  &Tfrm_article::restoreSelectedEntry);

    // Adding a widget that is already in the splitter moves it to the end. These two calls thus
    // fix the order as calendar 0, lists 1, and the stretch factor below gives spare height to the
    // lists.
    splitter->addWidget(m_calendar);
    splitter->addWidget(m_pages);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);
    return pane;
}

QWidget *Tfrm_article::buildEntryPane()
{
    // The buttons and the picture action are null until buildPane has run, so it comes before
    // every connection.
    QWidget *pane = m_entry.buildPane();
    connect(m_entry.historyButton(), &QToolButton::clicked, this, &Tfrm_article::takeLinkFromHistory);
    connect(m_entry.saveNewButton(), &QPushButton::clicked, this, &Tfrm_article::saveNewEntry);
    connect(m_entry.saveEditedButton(), &QPushButton::clicked, this, &Tfrm_article::saveEditedEntry);
    connect(m_entry.bloggerButton(), &QPushButton::clicked, this, [this] {
        Tfrm_postblogger window(this);
        window.exec();
    });
    connect(m_entry.pictureFileAction(), &QAction::triggered, this, &Tfrm_article::insertPictureFromFile);
    connect(m_entry.webPageButton(), &QToolButton::clicked, this, &Tfrm_article::loadWebPage);
    return pane;
}

void Tfrm_article::buildMenus()
{
    QMenu *file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    QAction *exit = file->addAction(tr("Exit Blog tool"), this, &Tfrm_article::closeWindow);
    exit->setObjectName(QStringLiteral("exitBlogToolAction"));
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    // The shortcut works only while the focus is inside this window, so several blog tools in one
    // MDI area do not compete for Ctrl+F4.
    exit->setShortcutContext(Qt::WidgetWithChildrenShortcut);

    m_entry.addEditMenu(menuBar());

    QMenu *actions = menuBar()->addMenu(tr("&Blog Actions"));
    actions->setObjectName(QStringLiteral("blogActionsMenu"));
    // This command runs the whole repair, which renumbers the entries before compacting, and not
    // compact_db alone.
    actions->addAction(tr("Compact database"), this, &Tfrm_article::repair)
        ->setObjectName(QStringLiteral("compactDatabaseAction"));
    actions->addAction(tr("&Publish Blog"), this, &Tfrm_article::publish)
        ->setObjectName(QStringLiteral("publishBlogAction"));
}

// Only NewEntry resets the key of the edited entry. Whoever switches to EditEntry must set
// m_editKey as well, since saveEditedEntry writes to that key.
void Tfrm_article::setMode(Mode mode)
{
    m_mode = mode;
    m_entry.applyMode(mode == Mode::EditEntry, mode == Mode::ViewArchived);
    if (mode == Mode::NewEntry)
        m_editKey = 0;
}

// Inside the MDI area the frame has to be closed, not just the form. The frame passes the close on
// to the form, so closeEvent can still refuse it.
void Tfrm_article::closeWindow()
{
    if (auto *window = qobject_cast<QMdiSubWindow *>(parentWidget()))
        window->close();
    else
        close();
}

// Brings the window to a fresh state: reconnects, sets the calendar to today, reloads both lists
// and offers the choices again. Returns false only when the database file is missing, after asking
// the window to close; a failed connection or read is reported and still gives true.
bool Tfrm_article::FormCreate()
{
    // A repair or re-dating runs this again: an entry being written keeps its category and author.
    const bool keepEntry = m_mode == Mode::EditEntry || isDraftModified();
    // Taken before resetChoices and the author setting below, which can change these fields. The
    // clean texts are taken too, so that a draft is still compared with its last saved state
    // afterwards.
    const QStringList fields = m_entry.fieldTexts();
    const QStringList cleanFields = m_entry.cleanFields();
    // processtable connects again further down, so the lists are read over a new connection.
    m_session.disconnect();
    m_calendar->setSelectedDate(Clock::current().now().date());
    if (!QFileInfo::exists(TBlogDatabase::defaultPath())) {
        Prompts::current().error(this, tr("Error"),
                                 tr("Blog database does not exist, please reinstall this program to ") + "\r\n"
                                     + tr("ensure that it's in the right location"));
        closeWindow();
        return false;
    }
    processtable();

    m_entry.resetChoices(BlogCategories::load(BlogCategories::filePath()));
    m_entry.authorField()->setText(m_authorName);
    if (keepEntry) {
        // The positions follow fieldTexts: 0 title, 1 category, 2 author. Title, link and
        // description are not touched here and need no restoring.
        m_entry.categoryField()->setCurrentText(fields.at(1));
        m_entry.authorField()->setText(fields.at(2));
        m_entry.setCleanFields(cleanFields);
    } else {
        // Nothing was being written: the reset fields are the new starting point.
        m_entry.setCleanFields(m_entry.fieldTexts());
    }
    return true;
}

// Must run after the form has been put into its subwindow; without one the window is not
// maximized. The stored author name is read here, so the FormCreate call in open still works with
// an empty one.
void Tfrm_article::FormShow()
{
    readregistry();
    clearentries();
    if (auto *window = qobject_cast<QMdiSubWindow *>(parentWidget()))
        window->showMaximized();
}

void Tfrm_article::readregistry()
{
    m_authorName = readBlogAuthorName();
    m_entry.authorField()->setText(m_authorName);
}

// The lists are emptied first, so a failure leaves them empty with a count of 0 instead of showing
// old rows. A failed connection is reported by ensureConnected and a failed read here, so the user
// sees one message either way.
void Tfrm_article::processtable()
{
    // Only the listed columns are read; an entry's texts are read when it is opened.
    m_lists.clear();
    if (m_session.ensureConnected() && !m_lists.read(m_session.database()))
        m_session.showDatabaseError();
    showEntryCount();
}

void Tfrm_article::showEntryCount()
{
    setWindowTitle(tr("BlogTool - %1 Blog entries in database").arg(m_lists.entryCount()));
}

// Tries to change or add just the saved row. The full reload is the fallback for when another
// connection has changed the file or the row cannot be placed.
void Tfrm_article::refreshListsAfterSave(qint64 key)
{
    if (m_lists.updateAfterSave(m_session.database(), key))
        showEntryCount();
    else
        processtable();
}

void Tfrm_article::reloadAllLists()
{
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *tool = qobject_cast<Tfrm_article *>(widget);
        // A repairing window is passed over because nothing else may use its connection meanwhile.
        // It reloads its own lists when its repair has ended.
        if (tool && !tool->m_session.isRepairing())
            tool->processtable();
    }
}

// Category and author stay. EditEntry stays in force too, so createNewEntry and saveEditedEntry
// switch to NewEntry themselves.
void Tfrm_article::clearentries()
{
    m_entry.clearTexts();
    // An archived entry on view is put away with the fields that showed it.
    if (m_mode == Mode::ViewArchived)
        setMode(Mode::NewEntry);
    m_entry.markClean();
}

void Tfrm_article::compact_db()
{
    m_session.compact();
}

void Tfrm_article::createNewEntry()
{
    if (!askToSaveDraft())
        return;
    clearentries();
    m_entry.authorField()->setText(m_authorName);
    m_entry.titleField()->setText(tr("Enter title here"));
    if (m_entry.categoryField()->count() > 0)
        m_entry.categoryField()->setCurrentIndex(0);
    setMode(Mode::NewEntry);
    // Comes last because the author, the placeholder title and the category set above would
    // otherwise count as unsaved changes.
    m_entry.markClean();
}

// Gives nullopt when nothing is selected, the connection fails, the lookup fails or the record is
// gone; all but the first have been reported by then. In the last two cases the lists are reloaded
// as well, so the caller must not rely on the selection afterwards.
std::optional<TBlogEntry> Tfrm_article::selectedEntry(QTreeView *list, TBlogDatabase::Table table)
{
    const auto key = BlogEntryLists::selectedKey(list);
    if (!key || !m_session.ensureConnected())
        return std::nullopt;
    TBlogDatabase &database = m_session.database();
    auto entry = database.find_entry_by_key(table, *key);
    if (!entry) {
        // An empty result has two causes: with an error text the lookup itself failed, without one
        // the record no longer exists in that table.
        if (!database.lastError().isEmpty())
            m_session.showDatabaseError();
        else
            Prompts::current().information(this, tr("Blog Tool"),
                                           tr("This entry is no longer in the blog database; another window has "
                                              "changed it. The lists are reloaded."));
        processtable();
    }
    return entry;
}

void Tfrm_article::editSelectedEntry()
{
    if (m_session.isRepairing())
        return;
    const auto entry = selectedEntry(m_lists.active(), TBlogDatabase::Table::Active);
    // The entry is read before the question because saving the draft can reload the lists and lose
    // the selection. For the same reason the row is selected again by key at the end.
    if (!entry || !askToSaveDraft())
        return;
    setMode(Mode::EditEntry);
    // Set after the draft has been dealt with: saving an edited draft ends in NewEntry, which sets
    // the key to 0.
    m_editKey = entry->key;
    m_entry.fillFields(*entry);
    BlogEntryLists::selectKey(m_lists.active(), entry->key);
}

void Tfrm_article::viewSelectedArchivedEntry()
{
    if (m_session.isRepairing())
        return;
    const auto entry = selectedEntry(m_lists.archived(), TBlogDatabase::Table::Archived);
    if (!entry || !askToSaveDraft())
        return;
    setMode(Mode::ViewArchived);
    m_entry.fillFields(*entry);
    BlogEntryLists::selectKey(m_lists.archived(), entry->key);
}

bool Tfrm_article::saveNewEntry()
{
    if (m_session.isRepairing() || m_mode == Mode::ViewArchived || !m_session.ensureConnected())
        return false;
    qint64 key = 0;
    // append_entry returns an empty value on failure. The fields are then left as they are and the
    // draft survives.
    if (!m_session.showFailure(m_session.database().append_entry(m_entry.entryFromFields(), &key).has_value()))
        return false;
    refreshListsAfterSave(key);
    clearentries();
    return true;
}

// True only when the text has reached the database. With false the fields, the mode and the key
// stay, so the user can go on or try again.
bool Tfrm_article::saveEditedEntry()
{
    if (m_session.isRepairing() || m_mode != Mode::EditEntry || !m_session.ensureConnected())
        return false;
    const TBlogEntry fields = m_entry.entryFromFields();
    // A copy is needed because setMode sets m_editKey to 0 before the lists are refreshed.
    // Example: key 42 is being edited but has been deleted, and the text is saved as a new record
    // with key 57; savedKey becomes 57 and that row is added.
    qint64 savedKey = m_editKey;
    switch (m_session.database().update_entry_by_key(m_editKey, fields)) {
    case TBlogDatabase::Result::Done:
        break;
    case TBlogDatabase::Result::Failed:
        m_session.showDatabaseError();
        return false;
    case TBlogDatabase::Result::NoSuchEntry: {
        const auto answer =
            Prompts::current().ask(this, Prompts::Icon::Question, tr("Blog Tool"),
                                   tr("The entry you are editing has been deleted or archived in the meantime.\n"
                                      "Do you want to save your text as a new entry?"),
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer != QMessageBox::Yes
            || !m_session.showFailure(m_session.database().append_entry(fields, &savedKey).has_value()))
            return false;
        break;
    }
    }
    clearentries();
    setMode(Mode::NewEntry);
    refreshListsAfterSave(savedKey);
    return true;
}

bool Tfrm_article::isDraftModified() const
{
    if (m_mode == Mode::ViewArchived)
        return false;
    return m_entry.isModified();
}

// True means the caller may go on: nothing was unsaved, the user discarded it, or the save
// succeeded. Cancel, a failed save and a running repair give false.
bool Tfrm_article::askToSaveDraft()
{
    // During a repair the result is false even without a draft, which also keeps the window from
    // closing in the middle of it.
    if (m_session.isRepairing() || !isDraftModified())
        return !m_session.isRepairing();
    const QString title = m_entry.titleField()->text().trimmed();
    const QString question =
        (title.isEmpty() ? tr("The blog entry has changes that have not been saved.")
                         : tr("The blog entry \"%1\" has changes that have not been saved.").arg(title))
        + QLatin1Char('\n') + tr("Do you want to save them?");
    const auto answer =
        Prompts::current().ask(this, Prompts::Icon::Question, tr("Blog Tool"), question,
                               QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Discard)
        return true;
    if (answer != QMessageBox::Save)
        return false;
    // A failed save has been reported and keeps the draft.
    return m_mode == Mode::EditEntry ? saveEditedEntry() : saveNewEntry();
}

void Tfrm_article::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QMainWindow::changeEvent(event);
}

// Widgets without a member pointer are looked up by object name. A name that is not found is
// passed over silently, so the names here must match those given when the window was built.
void Tfrm_article::retranslateUi()
{
    const auto named = [this](const char *name) { return findChild<QObject *>(QLatin1String(name)); };
    const auto setTitle = [&](const char *name, const QString &text) {
        if (auto *box = qobject_cast<QGroupBox *>(named(name)))
            box->setTitle(text);
    };
    const auto setHint = [&](const char *name, const QString &text) {
        if (auto *button = qobject_cast<QToolButton *>(named(name))) {
            button->setToolTip(text);
            button->setStatusTip(text);
        }
    };
    const auto setActionText = [&](const char *name, const QString &text) {
        if (auto *action = qobject_cast<QAction *>(named(name)))
            action->setText(text);
    };
    const auto setMenuTitle = [&](const char *name, const QString &text) {
        if (auto *menu = qobject_cast<QMenu *>(named(name)))
            menu->setTitle(text);
    };

    showEntryCount();
    setTitle("blogDataPane", tr("Blog data"));
    setHint("SpeedButton13", tr("Repair blogging database"));
    setHint("SpeedButton15", tr("Delete selected entry"));
    setHint("SpeedButton16", tr("Publish Blog to your server"));
    setHint("SpeedButton18", tr("Configure blog data"));
    m_calendar->setToolTip(tr("Double-click a day to give the selected entry that date"));
    // Month and day names follow the language.
    m_calendar->setLocale(Localizer::locale());
    m_lists.retranslate();
    setActionText("exitBlogToolAction", tr("Exit Blog tool"));
    setActionText("compactDatabaseAction", tr("Compact database"));
    setActionText("publishBlogAction", tr("&Publish Blog"));
    setMenuTitle("fileMenu", tr("&File"));
    setMenuTitle("blogActionsMenu", tr("&Blog Actions"));

    m_entry.retranslate();
    refreshStatusBar();
}

void Tfrm_article::closeEvent(QCloseEvent *event)
{
    if (!askToSaveDraft()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void Tfrm_article::deleteSelectedEntry()
{
    if (m_session.isRepairing() || !BlogEntryLists::selectedKey(m_lists.active()))
        return;
    const auto answer = Prompts::current().ask(this, Prompts::Icon::Warning, tr("Confirm"),
                                               tr("Are you sure you want to delete this entry?"),
                                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // Read only after the answer, since the deletion goes by id and a repair renumbers the ids;
    // the key finds the record with its current id.
    const auto entry = selectedEntry(m_lists.active(), TBlogDatabase::Table::Active);
    if (!entry)
        return;
    if (m_session.database().delete_entry(entry->id) == TBlogDatabase::Result::Failed)
        m_session.showDatabaseError();
    // Runs after a failed deletion as well. It closes the gap in the numbering and reloads the
    // lists, which also covers an entry that was already gone.
    repair();
}

void Tfrm_article::archiveSelectedEntry()
{
    if (m_session.isRepairing() || !BlogEntryLists::selectedKey(m_lists.active()))
        return;
    const auto entry = selectedEntry(m_lists.active(), TBlogDatabase::Table::Active);
    // The question comes before anything is changed: on Cancel both the draft and the entry stay
    // as they were.
    if (!entry || !askToSaveDraft())
        return;
    clearentries();
    if (m_session.database().archive_entry(entry->id) == TBlogDatabase::Result::Failed)
        m_session.showDatabaseError();
    repair();
}

void Tfrm_article::restoreSelectedEntry()
{
    if (m_session.isRepairing() || !BlogEntryLists::selectedKey(m_lists.archived()))
        return;
    const auto entry = selectedEntry(m_lists.archived(), TBlogDatabase::Table::Archived);
    if (!entry)
        return;
    if (m_session.database().restore_entry(entry->id) == TBlogDatabase::Result::Failed) {
        m_session.showDatabaseError();
    } else {
        // Takes the row away at once, because the window is repainted during the repair and the
        // lists are reloaded only after it.
        BlogEntryLists::removeSelectedRow(m_lists.archived());
    }
    repair();
}

// Enter on a day leads here as well as a double-click, since the calendar's activated signal
// covers both.
void Tfrm_article::redateSelectedEntry()
{
    if (m_session.isRepairing() || !BlogEntryLists::selectedKey(m_lists.active()))
        return;
    const auto entry = selectedEntry(m_lists.active(), TBlogDatabase::Table::Active);
    if (!entry)
        return;
    if (m_session.database().redate_entry(entry->id, m_calendar->selectedDate()) == TBlogDatabase::Result::Failed)
        m_session.showDatabaseError();
    // Reloads the lists with the new date. It also sets the calendar back to today, so the chosen
    // day has to be read before this call.
    FormCreate();
}

// False means that the database file has disappeared and the window has been asked to close, so
// the caller must stop.
bool Tfrm_article::repair()
{
    // A failure's message box runs a loop of its own: no second repair starts inside the first.
    if (m_session.isRepairing())
        return true;
    m_session.repair();
    if (!FormCreate())
        return false;
    // Does nothing when FormCreate has already connected; otherwise it tries once more and reports
    // a failure.
    m_session.ensureConnected();
    return true;
}

// The repair comes first so that the published entries are numbered without gaps. The connection
// is given up while the publishing window is open and taken again when it returns.
void Tfrm_article::publish()
{
    if (m_session.isRepairing() || !repair())
        return;
    m_session.releaseWhile([this] { openPublishingWindow(); });
}

void Tfrm_article::openPublishingWindow()
{
    Tfrm_publishblog::execPublish(this);
}

// Cancelling and accepting without a link both give nullopt, so the link field keeps its text.
std::optional<QString> Tfrm_article::pickLinkFromHistory()
{
    Tfrm_iehistory picker(this);
    if (picker.exec() != QDialog::Accepted || picker.chosenLink().isEmpty())
        return std::nullopt;
    return picker.chosenLink();
}

void Tfrm_article::takeLinkFromHistory()
{
    if (const auto link = pickLinkFromHistory())
        m_entry.linkField()->setText(*link);
}

void Tfrm_article::loadWebPage()
{
    m_entry.loadWebPage();
}

void Tfrm_article::insertPictureFromFile()
{
    m_entry.insertPictureFromFile();
}

void Tfrm_article::openBlogConfiguration()
{
    Tfrm_blogconfig::showModal(this);
}

void Tfrm_article::refreshStatusBar()
{
    // The clock is read once for both panels, so time and date belong to the same moment: just
    // before midnight, 23:59:59 cannot appear beside the next day's date.
    const QDateTime now = Clock::current().now();
    // This panel follows the editor's text alone. A changed title or link does not show here,
    // though isDraftModified counts it.
    m_panels[0]->setText(m_entry.editor()->isModified() ? tr("Modified") : tr("Unmodified"));
    m_panels[1]->setText(BlogDates::timeText(now.time()));
    m_panels[2]->setText(BlogDates::dateText(now.date()));
}
