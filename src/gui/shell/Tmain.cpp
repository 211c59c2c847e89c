/*
 * Runs the main window: it keeps channel windows and blog tools in an MDI area and turns menu
 * commands, toolbar clicks, recent files and command-line arguments into work on them. Documents
 * open through file_open, which has createChannelWindow build and fill the window and
 * showChannelWindow place it. An RSS import first writes a document and leaves its tree in
 * m_imported, where the file_open that follows picks it up. Activating a window refreshes the
 * window commands and the undo stack in use. Closing passes through askToSaveChanges, which can
 * refuse.
 */
#include "gui/shell/Tmain.h"

#include "core/common/AppFolder.h"
#include "core/common/Clock.h"
#include "core/common/Product.h"
#include "core/settings/ShellSettings.h"
#include "gui/blog/Tfrm_article.h"
#include "gui/blog/Tfrm_rss2blog.h"
#include "gui/channel/Tchannelchild.h"
#include "gui/common/DocumentWindow.h"
#include "gui/common/Localizer.h"
#include "gui/common/Prompts.h"
#include "gui/common/ShellArt.h"
#include "gui/feedtools/Tfrm_exportdb.h"
#include "gui/feedtools/Tfrm_upload.h"
#include "gui/feedtools/Tfrm_validator.h"
#include "gui/import/Tfrm_import.h"
#include "gui/import/Tfrm_importopml.h"
#include "gui/podcast/PodcastPublishWindow.h"
#include "gui/settings/Tfrm_config.h"
#include "gui/shell/MainMenus.h"
#include "gui/shell/MdiArrangement.h"
#include "gui/shell/TextFieldKeys.h"
#include "gui/shell/Tfrm_about.h"
#include "gui/shell/Tfrm_splash.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QUndoGroup>
#include <QUndoStack>
#include <QUrl>

namespace {

// Recent files are shortened to fit this width in the menu.
constexpr int kRecentFileWidth = 200;

// Takes the part after the last dot, so "news.rds" gives ".RDS" and a name without a dot gives an
// empty string. Upper case lets callers compare with one spelling.
QString upperExtension(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix.toUpper();
}

} // namespace

// m_menus has to exist before connectCommands and the update calls, which go through its pointers.
// The two activation signals can be connected earlier because there is no inner window yet that
// could send them.
Tmain::Tmain(const QStringList &arguments, QWidget *parent)
    : QMainWindow(parent), m_arguments(arguments), m_recentFiles(ShellSettings::recentFiles()),
      m_mdiArea(new QMdiArea(this)), m_undoGroup(new QUndoGroup(this))
{
    setObjectName(QStringLiteral("main"));
    setWindowIcon(ShellArt::icon(ShellArt::Icon::Application));
    move(50, 50);
    resize(1000, 720);
    setWindowTitle(QLatin1String(Product::kVersionText));

    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    m_mdiArea->setBackground(QColor(0x5b, 0x6a, 0x7e));
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &Tmain::updateWindowCommands);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &Tmain::followUndoStack);

    m_menus = std::make_unique<MainMenus>(this);
    connectCommands();
    createStatusBar();
    m_menus->retranslate();
    // Gives Undo1 and Redo1 their first texts, which retranslate() does not set.
    updateEditCommands();
    m_menus->rebuildLanguages();
    rebuildRecentFilesMenu();
    updateWindowCommands();

    // exec() holds the constructor until the splash has closed, so the caller cannot show the main
    // window before that.
    if (wantsSplash(m_arguments)) {
        Tfrm_splash splash;
        splash.exec();
    }
}

// m_menus and the other members are destroyed right after this body, while the child widgets go
// later, in the base class. A signal from them would then run a slot that uses members already
// gone.
Tmain::~Tmain()
{
    // The frame's own destruction still hides and deactivates the channel windows; this
    // window must not hear about it any more.
    m_mdiArea->disconnect(this);
    // A destroyed undo stack leaves its group, and the group reports the change; that would call
    // updateEditCommands.
    m_undoGroup->disconnect(this);
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList())
        sub->disconnect(this);
}

// The match is exact and the position does not matter: "/nosplash" still shows the picture.
// processCommandLine passes over the switch, as it has no document extension.
bool Tmain::wantsSplash(const QStringList &arguments)
{
    return !arguments.contains(QStringLiteral("/NOSPLASH"), Qt::CaseSensitive);
}

// Meant to run once; a second call would connect everything twice and each command would run
// twice.
void Tmain::connectCommands()
{
    const MainMenus &m = *m_menus;
    connect(m.New1, &QAction::triggered, this, &Tmain::New1Click);
    connect(m.Openfile1, &QAction::triggered, this, &Tmain::Openfile1Click);
    connect(m.Save1, &QAction::triggered, this, &Tmain::Save1Click);
    connect(m.SaveAs1, &QAction::triggered, this, &Tmain::SaveAs1Click);
    // Looks up the window when the command runs, not when it is connected. The result is null when
    // no window is open or the one in front is not a DocumentWindow, such as a blog tool.
    const auto frontDocument = [this] { return dynamic_cast<DocumentWindow *>(activeChannelWindow()); };
    // The edit goes through the document's own undoEdit(); m_undoGroup only supplies the state and
    // the text of the menu entries.
    connect(m.Undo1, &QAction::triggered, this, [frontDocument] {
        if (DocumentWindow *document = frontDocument())
            document->undoEdit();
    });
    connect(m.Redo1, &QAction::triggered, this, [frontDocument] {
        if (DocumentWindow *document = frontDocument())
            document->redoEdit();
    });
    // Two loops because the signals differ in type: these two carry a bool, the next two a string,
    // and one braced list can hold only one type.
    for (auto signal : {&QUndoGroup::canUndoChanged, &QUndoGroup::canRedoChanged})
        connect(m_undoGroup, signal, this, &Tmain::updateEditCommands);
    for (auto signal : {&QUndoGroup::undoTextChanged, &QUndoGroup::redoTextChanged})
        connect(m_undoGroup, signal, this, &Tmain::updateEditCommands);
    connect(m_undoGroup, &QUndoGroup::activeStackChanged, this, &Tmain::updateEditCommands);
    connect(m.CloseChild1, &QAction::triggered, m_mdiArea, &QMdiArea::closeActiveSubWindow);
    connect(m.ImportRSSfile1, &QAction::triggered, this, &Tmain::ImportRSSfile1Click);
    connect(m.OPMLfile1, &QAction::triggered, this, &Tmain::OPMLfile1Click);
    connect(m.MSAccessdatabase1, &QAction::triggered, this, &Tmain::MSAccessdatabase1Click);
    connect(m.Uploadfeed1, &QAction::triggered, this, &Tmain::Uploadfeed1Click);
    connect(m.Publishpodcast1, &QAction::triggered, this, &Tmain::Publishpodcast1Click);
    connect(m.Close1, &QAction::triggered, this, &Tmain::Close1Click);
    connect(m.Newarticle1, &QAction::triggered, this, &Tmain::Newarticle1Click);
    connect(m.Configuration1, &QAction::triggered, this, &Tmain::Configuration1Click);
    connect(m.FeedValidator1, &QAction::triggered, this, &Tmain::FeedValidator1Click);
    // Installs itself as an event filter on the whole application. No pointer is kept, as this
    // window is its parent and deletes it.
    new TextFieldKeys(this);
    connect(m.languageGroup, &QActionGroup::triggered, this, &Tmain::languageChosen);

    connect(m.WindowArrange1, &QAction::triggered, this, [this] { MdiArrangement::arrangeMinimized(m_mdiArea); });
    connect(m.WindowCascade1, &QAction::triggered, this, [this] { MdiArrangement::cascade(m_mdiArea); });
    connect(m.WindowMinimizeAll1, &QAction::triggered, this, [this] {
        for (QMdiSubWindow *window : m_mdiArea->subWindowList())
            window->showMinimized();
    });
    connect(m.WindowTileHorizontal1, &QAction::triggered, this,
            [this] { MdiArrangement::tile(m_mdiArea, Qt::Horizontal); });
    connect(m.WindowTileVertical1, &QAction::triggered, this,
            [this] { MdiArrangement::tile(m_mdiArea, Qt::Vertical); });
    connect(m.WindowClose1, &QAction::triggered, m_mdiArea, &QMdiArea::closeActiveSubWindow);
    // Captions and the active window can change without a call to updateWindowCommands, so the
    // list is made afresh just before the menu opens.
    connect(m.Window1, &QMenu::aboutToShow, this, &Tmain::rebuildWindowList);
    connect(m.Help2, &QAction::triggered, this, &Tmain::Help2Click);
    connect(m.Forums1, &QAction::triggered, this, &Tmain::Forums1Click);
    connect(m.About1, &QAction::triggered, this, &Tmain::About1Click);

    connect(m.ToolButton1, &QToolButton::clicked, this, &Tmain::New1Click);
    connect(m.ToolButton2, &QToolButton::clicked, this, &Tmain::Openfile1Click);
    connect(m.ToolButton5, &QToolButton::clicked, this, &Tmain::Newarticle1Click);
    connect(m.ToolButton4, &QToolButton::clicked, m_mdiArea, &QMdiArea::closeActiveSubWindow);
}

// Has to run before the first channel window or status message, since both use StatusPanel. The
// label takes the width that the fixed progress bar leaves.
void Tmain::createStatusBar()
{
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(true);
    ProgressBar1 = new QProgressBar(statusBar());
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedWidth(150);
    ProgressBar1->setMaximumHeight(16);
    StatusPanel = new QLabel(statusBar());
    StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
    StatusPanel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusBar()->addWidget(ProgressBar1);
    statusBar()->addWidget(StatusPanel, 1);
}

// Qt sends LanguageChange when a translator is installed or removed. The edit texts follow
// retranslate() because they are composed here and not there.
void Tmain::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_menus->retranslate();
        updateEditCommands();
    }
    QMainWindow::changeEvent(event);
}

// What Localizer::apply returns, and not the entry that was clicked, is saved and checked, so the
// menu shows the language really in use if the two differ.
void Tmain::languageChosen(QAction *action)
{
    const QString chosen = Localizer::apply(action->data().toString());
    ShellSettings::setLanguage(chosen);
    for (QAction *each : m_menus->languageGroup->actions())
        each->setChecked(each->data().toString() == chosen);
}

// ---- Status line

QString Tmain::statusText() const
{
    return StatusPanel->text();
}

// The program's Clock gives the time, so the prefix follows whatever clock is current there. The
// new text replaces the old one.
void Tmain::statusmsg(const QString &text)
{
    // 12-hour clock with English AM/PM whatever the interface language, e.g. "09:05 PM - ".
    const QString time = QLocale::c().toString(Clock::current().now().time(), QStringLiteral("hh:mm AP"));
    StatusPanel->setText(time + QStringLiteral(" - ") + text);
}

void Tmain::showStatusText(const QString &text)
{
    StatusPanel->setText(text);
}

// The minimum stays 0, so a maximum of 0 turns the bar into Qt's busy indicator.
void Tmain::setProgressMaximum(int maximum)
{
    ProgressBar1->setMaximum(maximum);
}

// QProgressBar ignores a value outside its range, so the maximum has to be set first: with a
// maximum of 100, position 150 changes nothing.
void Tmain::setProgressPosition(int position)
{
    ProgressBar1->setValue(position);
}

// ---- Recent files

void Tmain::addRecentFile(const QString &path)
{
    // Changes the list in memory only; closeEvent writes it to the settings.
    m_recentFiles = ShellSettings::withRecentFile(m_recentFiles, path);
    rebuildRecentFilesMenu();
}

// Makes the entries anew from m_recentFiles. Deleting an action also removes it from the menu, and
// the list is cleared so that no dangling pointer is deleted next time.
void Tmain::rebuildRecentFilesMenu()
{
    qDeleteAll(m_recentActions);
    m_recentActions.clear();
    const QFontMetrics metrics(m_menus->File1->font());
    for (int i = 0; i < m_recentFiles.size(); ++i) {
        const QString path = m_recentFiles.at(i);
        // Cutting in the middle keeps both the start of the path and the file name readable.
        QString shown = metrics.elidedText(path, Qt::ElideMiddle, kRecentFileWidth);
        // A single "&" would be taken as an access key mark: "R&D.rds" has to become "R&&D.rds" to
        // show as written. Doubling comes after the shortening, so the extra characters do not
        // count in the width and no pair is cut apart.
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The first entry reads "&1 " and the path, so the digit is its access key. The path is
        // filled in last, which leaves a "%1" in a file name untouched.
        auto *action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown), m_menus->File1);
        action->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
        // The text may be shortened, so the full path is kept here.
        action->setData(path);
        action->setToolTip(path);
        connect(action, &QAction::triggered, this, [this, path] { mrulistMRUItemClick(path); });
        m_menus->File1->addAction(action);
        m_recentActions << action;
    }
    m_menus->RecentSeparator->setVisible(!m_recentFiles.isEmpty());
}

void Tmain::mrulistMRUItemClick(const QString &path)
{
    file_open(path);
}

// ---- Channel windows

QList<QWidget *> Tmain::channelWindows() const
{
    // Holds the content of each inner window, blog tools included; callers cast to the kind they
    // need. Creation order does not change when another window comes to the front.
    QList<QWidget *> windows;
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (sub->widget())
            windows << sub->widget();
    }
    return windows;
}

// Null only when no inner window is open or the one found has no content. The result need not be a
// channel, so callers cast it.
QWidget *Tmain::activeChannelWindow() const
{
    QMdiSubWindow *sub = m_mdiArea->activeSubWindow();
    if (!sub) {
        // Without focus (another top-level window is active) the front-most one still counts.
        const QList<QMdiSubWindow *> stacked = m_mdiArea->subWindowList(QMdiArea::StackingOrder);
        // Stacking order runs from the bottom to the top, so the last one is in front.
        sub = stacked.isEmpty() ? nullptr : stacked.last();
    }
    return sub ? sub->widget() : nullptr;
}

// The title carries Qt's "[*]", the place of the modified mark: "/feeds/news.rds[*]" gives
// "/feeds/news.rds". Other methods here use the result as the document's path, so the mark must
// not stay in it. A null window gives an empty string.
QString Tmain::caption(const QWidget *channelWindow)
{
    QString text = channelWindow ? channelWindow->windowTitle() : QString();
    return text.remove(QStringLiteral("[*]"));
}

QMdiSubWindow *Tmain::showChannelWindow(QWidget *window, const QString &caption)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    // A window that captioned itself (a document that could not be read) keeps its caption.
    if (window->windowTitle().isEmpty())
        window->setWindowTitle(caption + QStringLiteral("[*]"));
    QMdiSubWindow *sub = m_mdiArea->addSubWindow(window);
    // Queued, so that it runs when the inner window is completely gone and the area no longer
    // lists it; otherwise closing the last one could leave the window commands enabled.
    connect(sub, &QObject::destroyed, this, &Tmain::updateWindowCommands, Qt::QueuedConnection);
    // What the status line said was about work now gone ("Parsing RSS file" of the window's import).
    connect(sub, &QObject::destroyed, StatusPanel, &QLabel::clear);
    sub->showMaximized();
    m_mdiArea->setActiveSubWindow(sub);
    // Called here as well as through the activation signal, so the undo commands fit the new
    // window even if no signal has come yet. A repeated call with the same stack changes nothing.
    followUndoStack(sub);
    updateWindowCommands();
    return sub;
}

// Counts every inner window, minimised ones and blog tools too. ToolButton4 is set apart because
// it is a button and not one of the actions.
void Tmain::updateWindowCommands()
{
    const bool anyOpen = !m_mdiArea->subWindowList().isEmpty();
    for (QAction *action : m_menus->windowCommands())
        action->setEnabled(anyOpen);
    m_menus->ToolButton4->setEnabled(anyOpen);
    rebuildWindowList();
}

// Works like rebuildRecentFilesMenu. Creation order keeps a window's number the same while the
// user switches between windows; closing one moves the later ones up.
void Tmain::rebuildWindowList()
{
    qDeleteAll(m_windowListActions);
    m_windowListActions.clear();
    const QList<QMdiSubWindow *> windows = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    m_menus->WindowListSeparator->setVisible(!windows.isEmpty());
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow *sub = windows.at(i);
        QString shown = caption(sub->widget());
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto *action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown), m_menus->Window1);
        action->setObjectName(QStringLiteral("WindowItem%1").arg(i + 1));
        action->setCheckable(true);
        action->setChecked(sub == m_mdiArea->activeSubWindow());
        // Holds a bare pointer to the inner window, so an entry must not outlive it: the window's
        // end queues a rebuild, and opening the menu makes another.
        connect(action, &QAction::triggered, this, [this, sub] {
            // Brings back a minimised window; a maximised one leaves that state too.
            sub->showNormal();
            m_mdiArea->setActiveSubWindow(sub);
        });
        m_menus->Window1->addAction(action);
        m_windowListActions << action;
    }
}

// ---- Commands

int Tmain::nextUntitledNumber() const
{
    // Numbered by the count of open channel windows, the new one included.
    return int(m_mdiArea->subWindowList().size()) + 1;
}

void Tmain::New1Click()
{
    QWidget *window = createChannelWindow(QString());
    if (!window)
        return;
    // Has to be read before showChannelWindow adds the window. With two windows open it is 3, the
    // same number createChannelWindow gave to the window itself; afterwards it would be 4.
    const int number = nextUntitledNumber();
    // Not translated: other windows recognise a channel that was never saved by this caption.
    showChannelWindow(window, QStringLiteral("Untitled ") + QString::number(number));
}

void Tmain::file_open(const QString &path)
{
    // A copy: `path` may be an entry of the recent files, which adding changes.
    const QString document = path;
    // Comes before the recent files are touched, so that only a document that could be read gets
    // on the list.
    QWidget *window = createChannelWindow(document);
    // A document that cannot be read (its reader has said why) leaves no window and stays
    // off the recent files.
    if (!window)
        return;
    addRecentFile(document);
    showChannelWindow(window, document);
}

void Tmain::Openfile1Click()
{
    const QString path = Prompts::current().openFileName(this, tr("Open"), QString(), tr("Feedwright files (*.rds)"));
    if (!path.isEmpty())
        file_open(path);
}

void Tmain::Save1Click()
{
    // A channel never saved asks for a name, as its own "Save feed" does.
    if (auto *document = dynamic_cast<DocumentWindow *>(activeChannelWindow()))
        document->saveDocument();
}

void Tmain::SaveAs1Click()
{
    if (auto *document = dynamic_cast<DocumentWindow *>(activeChannelWindow()))
        document->saveDocumentAs();
}

// A blog tool or another window without an undo stack also leaves the earlier stack in use. A
// stack that is destroyed leaves the group by itself, and the commands go grey.
void Tmain::followUndoStack(QMdiSubWindow *sub)
{
    // Without focus (a dialog in front) the stack of the window that had it stays in use.
    auto *document = sub ? dynamic_cast<DocumentWindow *>(sub->widget()) : nullptr;
    QUndoStack *stack = document ? document->undoStack() : nullptr;
    if (!stack)
        return;
    // A window is activated many times; its stack joins the group the first time only.
    if (!m_undoGroup->stacks().contains(stack))
        m_undoGroup->addStack(stack);
    m_undoGroup->setActiveStack(stack);
}

// With an edit called "title" on the active stack the entry reads "Undo title"; with nothing to
// undo, or no active stack, it reads "Undo" and is greyed.
void Tmain::updateEditCommands()
{
    QAction *undo = m_menus->Undo1;
    QAction *redo = m_menus->Redo1;
    undo->setEnabled(m_undoGroup->canUndo());
    redo->setEnabled(m_undoGroup->canRedo());
    undo->setText(m_undoGroup->canUndo() ? tr("Undo %1").arg(m_undoGroup->undoText()) : tr("Undo"));
    redo->setText(m_undoGroup->canRedo() ? tr("Redo %1").arg(m_undoGroup->redoText()) : tr("Redo"));
}

void Tmain::ImportRSSfile1Click()
{
    const QString document = runRssImport(QString());
    if (!document.isEmpty())
        file_open(document);
}

void Tmain::OPMLfile1Click()
{
    // The feeds the user chose from the list's downloads open as channels, one import each.
    for (const QString &feed : runOpmlImport()) {
        // Each document has to be opened before the next import starts, because m_imported holds
        // one result only. An import that gives no document is passed over and the others go on.
        const QString document = runRssImport(feed);
        if (!document.isEmpty())
            file_open(document);
    }
}

void Tmain::MSAccessdatabase1Click()
{
    QWidget *window = activeChannelWindow();
    // Only a channel whose caption is an .rds path is handed over. "Untitled 1" has no extension,
    // so a channel never saved counts as none.
    runDatabaseExport(window && upperExtension(caption(window)) == QLatin1String(".RDS") ? window : nullptr);
}

void Tmain::Uploadfeed1Click()
{
    const QString question = tr("Make sure the current feed is up to date and saved.") + QStringLiteral("\r\n\r\n")
                             + tr("Do you want to upload this feed now?");
    if (Prompts::current().ask(this, Prompts::Icon::Warning, windowTitle(), question,
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        != QMessageBox::Yes)
        return;
    const QWidget *window = activeChannelWindow();
    const auto *document = dynamic_cast<const DocumentWindow *>(window);
    // The document's own feed path comes first; if it is empty, one is worked out from the
    // caption. With no window open the upload starts with an empty path.
    QString feed = document ? document->feedPath() : QString();
    if (feed.isEmpty() && window)
        feed = Tfrm_upload::feedPathForDocument(caption(window));
    runFeedUpload(feed);
}

// A blog tool in front counts as no channel, even with a channel open behind it.
void Tmain::Publishpodcast1Click()
{
    auto *channel = qobject_cast<Tchannelchild *>(activeChannelWindow());
    if (!channel) {
        Prompts::current().information(this, windowTitle(), tr("Open the podcast's channel first."));
        return;
    }
    channel->publishPodcast();
}

// close() leads to closeEvent, which can still refuse.
void Tmain::Close1Click()
{
    close();
}

void Tmain::Newarticle1Click()
{
    startBlogTool();
}

void Tmain::Configuration1Click()
{
    Tfrm_config config(this);
    config.exec();
}

void Tmain::FeedValidator1Click()
{
    runFeedValidator();
}

void Tmain::Help2Click()
{
    const QString help = AppFolder::shippedFilePath(QStringLiteral("help/marrowby.html"));
    // A missing file is not handed to the system at all; both failures end in the same message.
    if (!QFileInfo::exists(help) || !Prompts::current().openUrl(QUrl::fromLocalFile(help)))
        Prompts::current().error(this, windowTitle(), tr("The help file %1 could not be opened.").arg(help));
}

void Tmain::Forums1Click()
{
    Prompts::current().openUrl(QUrl(QLatin1String(Product::kWebAddress) + QStringLiteral("/forums")));
}

void Tmain::About1Click()
{
    Tfrm_about about(this);
    about.exec();
}

// ---- Windows that other parts of the program provide

QWidget *Tmain::createChannelWindow(const QString &documentToOpen)
{
    // A document an import has just written opens from the import's own tree, not read again.
    std::shared_ptr<ChannelTree> imported;
    // The tree is taken only if the path is the very one the import returned. The local pointer
    // keeps it alive while setform uses it.
    if (m_imported.tree && m_imported.document == documentToOpen)
        imported = std::move(m_imported.tree);
    // Cleared whether or not it matched, so a tree is used once at most and opening the same
    // document later reads the file.
    m_imported = {};
    auto *window = new Tchannelchild(this, this);
    if (documentToOpen.isEmpty()) {
        window->setform(Tchannelchild::FormMode::New);
        window->setUntitledNumber(nextUntitledNumber());
    } else if (window->setform(Tchannelchild::FormMode::Existing, documentToOpen, imported.get())) {
        // Set only after the document has been read.
        window->setDocumentPath(documentToOpen);
    } else {
        // The reader has said what is wrong; an empty window would only be in the way.
        delete window;
        return nullptr;
    }
    return window;
}

// The returned path has to go to file_open unchanged, as createChannelWindow compares it with the
// one kept here. A new import replaces the earlier result.
QString Tmain::runRssImport(const QString &feedSource)
{
    std::shared_ptr<ChannelTree> tree;
    const QString document = Tfrm_import::execImport(this, this, feedSource, &tree);
    m_imported = {document, std::move(tree)};
    return document;
}

QStringList Tmain::runOpmlImport()
{
    return Tfrm_importopml::execImportOpml(this);
}

// Without a channel the export gets no tree and an empty folder. Otherwise the folder comes from
// the caption: "/feeds/news.rds" gives "/feeds".
void Tmain::runDatabaseExport(QWidget *activeChannel)
{
    const auto *channel = qobject_cast<Tchannelchild *>(activeChannel);
    Tfrm_exportdb::execExport(this, channel ? &channel->channelTree() : nullptr,
                              channel ? QFileInfo(channel->caption()).absolutePath() : QString());
}

void Tmain::runFeedUpload(const QString &feedPath)
{
    Tfrm_upload::execUpload(this, feedPath);
}

void Tmain::runFeedValidator()
{
    Tfrm_validator::execValidator(this);
}

void Tmain::openFeedValidator(QWidget *parent, const QString &feedPath)
{
    Tfrm_validator::execValidator(parent, feedPath);
}

void Tmain::openFeedToBlog(QWidget *parent, const ChannelTree &channel)
{
    Tfrm_rss2blog window(parent);
    // Fills the window's own tree before it is shown; the caller's channel is taken as const and
    // stays as it is.
    window.tree().copyFrom(channel);
    window.exec();
}

void Tmain::openPodcastPublish(QWidget *parent, const QString &documentPath)
{
    PodcastPublishWindow::execPublish(parent, documentPath);
}

void Tmain::startBlogTool()
{
    Tfrm_article::open(m_mdiArea, this);
}

// ---- Start and end

void Tmain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // A window can be shown more than once, for instance after it was hidden; the flag keeps the
    // arguments from being opened again.
    if (!m_commandLineDone) {
        m_commandLineDone = true;
        // Let the window draw itself before documents are opened.
        QTimer::singleShot(0, this, [this] { processCommandLine(0); });
    }
}

// Handles one argument and then queues itself for the next. With "/NOSPLASH", "a.rds" and "b.rss",
// turn 0 does nothing, turn 1 opens a.rds, turn 2 imports b.rss and opens the result, and turn 3
// stops. The next turn is queued only after the current document is done.
void Tmain::processCommandLine(qsizetype index)
{
    if (index >= m_arguments.size())
        return;
    const QString argument = m_arguments.at(index);
    const QString extension = upperExtension(argument);
    if (extension == QLatin1String(".RDS")) {
        file_open(argument);
    } else if (extension == QLatin1String(".RSS")) {
        const QString document = runRssImport(argument);
        if (!document.isEmpty())
            file_open(document);
    }
    // One document per turn of the event loop: the main window paints between them.
    QTimer::singleShot(0, this, [this, index] { processCommandLine(index + 1); });
}

// True means the window may close. A blog tool that refuses ends the questions at once, before any
// channel is asked about or saved.
bool Tmain::askToSaveChanges()
{
    // Each blog tool asks about its own unsaved entry first.
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList()) {
        if (auto *blogTool = qobject_cast<Tfrm_article *>(sub->widget()); blogTool && !blogTool->askToSaveDraft())
            return false;
    }
    QList<DocumentWindow *> modified;
    QStringList names;
    for (QWidget *window : channelWindows()) {
        auto *document = dynamic_cast<DocumentWindow *>(window);
        // Only documents marked as modified are listed, so a program without changes closes
        // without a question.
        if (document && window->isWindowModified()) {
            modified << document;
            names << QStringLiteral("  ") + QDir::toNativeSeparators(caption(window));
        }
    }
    if (modified.isEmpty())
        return true;
    const QMessageBox::StandardButton answer = Prompts::current().ask(
        this, Prompts::Icon::Question, windowTitle(),
        tr("Some channels have changes that have not been saved:\n%1\nDo you want to save them before closing?")
            .arg(names.join(QLatin1Char('\n'))),
        QMessageBox::SaveAll | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::SaveAll);
    if (answer == QMessageBox::Discard)
        return true;
    // Cancel, or closing the question without an answer, keeps the program open.
    if (answer != QMessageBox::SaveAll)
        return false;
    // Saves one after the other; those saved before a failure stay saved.
    for (DocumentWindow *document : std::as_const(modified)) {
        // A save that was cancelled or failed keeps the program open with the work intact.
        if (!document->saveDocument())
            return false;
    }
    return true;
}

void Tmain::closeEvent(QCloseEvent *event)
{
    if (!askToSaveChanges()) {
        event->ignore();
        return;
    }
    // Reached only when the close goes ahead, so a refused close writes nothing.
    ShellSettings::setRecentFiles(m_recentFiles);
    event->accept();
}
