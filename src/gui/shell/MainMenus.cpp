/*
 * Builds the main window's menu bar, toolbar and command actions, and later fills in their words.
 * The constructor makes the actions first, hangs them in the menus and ends with the toolbar,
 * whose buttons stand apart from the actions. Titles and texts are still empty then and no
 * language entry exists, so retranslate() and rebuildLanguages() have to be called next, and
 * retranslate() again after a change of language. Qt's parent links keep the objects alive; the
 * members are plain pointers to them.
 */
#include "gui/shell/MainMenus.h"

#include "gui/common/Localizer.h"
#include "gui/common/ShellArt.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// Makes an action without text. The object name repeats the member's name, so the action can be
// found with findChild, and `parent` deletes it.
QAction *namedAction(QObject *parent, const char *objectName)
{
    auto *action = new QAction(parent);
    action->setObjectName(QLatin1String(objectName));
    return action;
}

} // namespace

// The order counts: createMenus adds the pointers that createActions sets, and they are null
// before that. The window's widgets own what is made here, so the pointers are of no use once the
// window is gone.
MainMenus::MainMenus(QMainWindow *window)
{
    createActions(window);
    createMenus(window);
    createToolBar(window);
}

// Tmain::updateWindowCommands switches these on and off as a group, so a new command that needs a
// window has to be added here to be greyed without one. Save1 and SaveAs1 stay enabled instead;
// their handlers do nothing when no document window is in front.
QList<QAction *> MainMenus::windowCommands() const
{
    return {CloseChild1,           WindowArrange1,      WindowCascade1, WindowMinimizeAll1,
            WindowTileHorizontal1, WindowTileVertical1, WindowClose1};
}

// A shortcut set here takes effect only once createMenus has put the action into a menu of the
// menu bar; being a child of the window is not enough for Qt.
void MainMenus::createActions(QMainWindow *window)
{
    New1 = namedAction(window, "New1");
    New1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    New1->setIcon(ShellArt::icon(ShellArt::Icon::NewChannel));

    Openfile1 = namedAction(window, "Openfile1");
    Openfile1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    Openfile1->setIcon(ShellArt::icon(ShellArt::Icon::OpenChannel));

    // Save and Save as act on the channel window in front.
    Save1 = namedAction(window, "Save1");
    Save1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    SaveAs1 = namedAction(window, "SaveAs1");
    SaveAs1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));

    // The front channel window's edits; the texts name the change.
    Undo1 = namedAction(window, "Undo1");
    Undo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    Undo1->setEnabled(false);
    Redo1 = namedAction(window, "Redo1");
    Redo1->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    Redo1->setEnabled(false);

    CloseChild1 = namedAction(window, "CloseChild1");
    CloseChild1->setIcon(ShellArt::icon(ShellArt::Icon::CloseWindow));

    Closeallfiles1 = namedAction(window, "Closeallfiles1");
    Closeallfiles1->setEnabled(false);

    ImportRSSfile1 = namedAction(window, "ImportRSSfile1");
    ImportRSSfile1->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R));

    OPMLfile1 = namedAction(window, "OPMLfile1");
    // Ctrl+O alone belongs to Openfile1. Two enabled actions with the same keys would be ambiguous
    // to Qt, and neither would run.
    OPMLfile1->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O));

    FromDatabase1 = namedAction(window, "FromDatabase1");
    FromDatabase1->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D));
    FromDatabase1->setEnabled(false);

    MSAccessdatabase1 = namedAction(window, "MSAccessdatabase1");
    MSAccessdatabase1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));

    Uploadfeed1 = namedAction(window, "Uploadfeed1");
    // A focused text field would take Ctrl+U for itself; TextFieldKeys turns that down, so the key
    // gets here, except from inside an HtmlEditSurface.
    Uploadfeed1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));

    Publishpodcast1 = namedAction(window, "Publishpodcast1");

    Close1 = namedAction(window, "Close1");
    Close1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    // On macOS Qt moves an action with this role into the application menu. The role has to be set
    // before the action joins the menu bar, which createMenus does later.
    Close1->setMenuRole(QAction::QuitRole);

    Newarticle1 = namedAction(window, "Newarticle1");
    // Ctrl+A is select-all in every text field, and a channel window is mostly text fields: Ctrl+B is the
    // key shown; Ctrl+A still works where no text field has the focus.
    Newarticle1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_B), QKeySequence(Qt::CTRL | Qt::Key_A)});
    Newarticle1->setIcon(ShellArt::icon(ShellArt::Icon::BlogTool));

    Configuration1 = namedAction(window, "Configuration1");
    Configuration1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_C));

    FeedValidator1 = namedAction(window, "FeedValidator1");
    // Not Alt+F: that opens the "&File" menu, as the menu bar shows.
    FeedValidator1->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V));

    // Holds the entries that rebuildLanguages() makes; being exclusive, it unchecks the old entry
    // when another is checked. Tmain listens to the group, so entries made later need no
    // connection of their own.
    languageGroup = new QActionGroup(window);
    languageGroup->setExclusive(true);

    WindowArrange1 = namedAction(window, "WindowArrange1");
    WindowCascade1 = namedAction(window, "WindowCascade1");
    WindowMinimizeAll1 = namedAction(window, "WindowMinimizeAll1");
    WindowTileHorizontal1 = namedAction(window, "WindowTileHorizontal1");
    WindowTileVertical1 = namedAction(window, "WindowTileVertical1");
    WindowClose1 = namedAction(window, "WindowClose1");

    Help2 = namedAction(window, "Help2");
    Help2->setShortcut(QKeySequence(Qt::Key_F1));
    Forums1 = namedAction(window, "Forums1");
    Forums1->setVisible(false);
    About1 = namedAction(window, "About1");
    About1->setMenuRole(QAction::AboutRole);
    Credit1 = namedAction(window, "Credit1");
    Credit1->setEnabled(false);
}

// The order of the calls is the order on screen. Menus start with an empty title and get their
// words from retranslate().
void MainMenus::createMenus(QMainWindow *window)
{
    window->menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    File1 = window->menuBar()->addMenu(QString());
    File1->setObjectName(QStringLiteral("File1"));
    File1->addAction(New1);
    File1->addAction(Openfile1);
    File1->addAction(Save1);
    File1->addAction(SaveAs1);
    File1->addAction(CloseChild1);
    File1->addAction(Closeallfiles1);
    File1->addSeparator();
    Importfrom1 = File1->addMenu(QString());
    Importfrom1->setObjectName(QStringLiteral("Importfrom1"));
    Importfrom1->addAction(ImportRSSfile1);
    Importfrom1->addAction(OPMLfile1);
    Importfrom1->addAction(FromDatabase1);
    Exportto1 = File1->addMenu(QString());
    Exportto1->setObjectName(QStringLiteral("Exportto1"));
    Exportto1->addAction(MSAccessdatabase1);
    File1->addAction(Uploadfeed1);
    File1->addAction(Publishpodcast1);
    File1->addSeparator();
    File1->addAction(Close1);
    // Has to stay the last item added to File1: Tmain::rebuildRecentFilesMenu appends its entries
    // at the end of the menu, so an item added below this line would come between the separator
    // and the recent files.
    RecentSeparator = File1->addSeparator();

    Edit1 = window->menuBar()->addMenu(QString());
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->addAction(Undo1);
    Edit1->addAction(Redo1);

    Blogeditor1 = window->menuBar()->addMenu(QString());
    Blogeditor1->setObjectName(QStringLiteral("Blogeditor1"));
    Blogeditor1->addAction(Newarticle1);

    Tools1 = window->menuBar()->addMenu(QString());
    Tools1->setObjectName(QStringLiteral("Tools1"));
    Tools1->addAction(Configuration1);
    Tools1->addAction(FeedValidator1);

    Languages1 = window->menuBar()->addMenu(QString());
    Languages1->setObjectName(QStringLiteral("Languages1"));

    Window1 = window->menuBar()->addMenu(QString());
    Window1->setObjectName(QStringLiteral("Window1"));
    Window1->addAction(WindowArrange1);
    Window1->addAction(WindowCascade1);
    Window1->addAction(WindowMinimizeAll1);
    Window1->addAction(WindowTileHorizontal1);
    Window1->addAction(WindowTileVertical1);
    Window1->addAction(WindowClose1);
    // Last for the same reason as RecentSeparator: Tmain::rebuildWindowList appends the open
    // windows to the end of this menu.
    WindowListSeparator = Window1->addSeparator();

    Help1 = window->menuBar()->addMenu(QString());
    Help1->setObjectName(QStringLiteral("Help1"));
    Help1->addAction(Help2);
    Help1->addAction(Forums1);
    Help1->addAction(About1);
    Help1->addSeparator();
    Help1->addAction(Credit1);
}

// The buttons are separate widgets, so nothing carries over from the actions: Tmain connects each
// click to the same slot as the menu command and enables ToolButton4 by itself, and retranslate()
// sets the hints.
void MainMenus::createToolBar(QMainWindow *window)
{
    ToolBar1 = window->addToolBar(QString());
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar1->setIconSize(QSize(24, 24));
    const auto addButton = [this](const char *name, ShellArt::Icon icon) {
        auto *button = new QToolButton(ToolBar1);
        button->setObjectName(QLatin1String(name));
        button->setIcon(ShellArt::icon(icon));
        button->setAutoRaise(true);
        ToolBar1->addWidget(button);
        return button;
    };
    ToolButton1 = addButton("ToolButton1", ShellArt::Icon::NewChannel);
    ToolButton2 = addButton("ToolButton2", ShellArt::Icon::OpenChannel);
    ToolBar1->addSeparator();
    // The bar shows the buttons in the order of these calls, 1, 2, 5, 4; the numbers do not decide
    // it.
    ToolButton5 = addButton("ToolButton5", ShellArt::Icon::BlogTool);
    ToolBar1->addSeparator();
    ToolButton4 = addButton("ToolButton4", ShellArt::Icon::CloseWindow);
}

// Undo1 and Redo1 are left out: their texts name the edit, and Tmain::updateEditCommands sets them
// afterwards. The English literal is the lookup key, and Qt returns it unchanged when it finds no
// translation; rewording one here therefore loses its translation until the translation files
// follow.
void MainMenus::retranslate()
{
    // The texts belong to the main window.
    File1->setTitle(QCoreApplication::translate("Tmain", "&File"));
    New1->setText(QCoreApplication::translate("Tmain", "&New file"));
    Openfile1->setText(QCoreApplication::translate("Tmain", "&Open file"));
    Save1->setText(QCoreApplication::translate("Tmain", "Save"));
    SaveAs1->setText(QCoreApplication::translate("Tmain", "Save as..."));
    Edit1->setTitle(QCoreApplication::translate("Tmain", "&Edit"));
    CloseChild1->setText(QCoreApplication::translate("Tmain", "C&lose"));
    Closeallfiles1->setText(QCoreApplication::translate("Tmain", "Close all files"));
    Importfrom1->setTitle(QCoreApplication::translate("Tmain", "Import from"));
    ImportRSSfile1->setText(QCoreApplication::translate("Tmain", "From RSS file (local or remote)"));
    OPMLfile1->setText(QCoreApplication::translate("Tmain", "OPML file"));
    FromDatabase1->setText(QCoreApplication::translate("Tmain", "From Database"));
    Exportto1->setTitle(QCoreApplication::translate("Tmain", "Export to"));
    MSAccessdatabase1->setText(QCoreApplication::translate("Tmain", "MS Access database"));
    Uploadfeed1->setText(QCoreApplication::translate("Tmain", "Upload feed"));
    Publishpodcast1->setText(QCoreApplication::translate("Tmain", "Publish podcast"));
    Close1->setText(QCoreApplication::translate("Tmain", "&Exit"));
    Blogeditor1->setTitle(QCoreApplication::translate("Tmain", "&Blog editor"));
    Newarticle1->setText(QCoreApplication::translate("Tmain", "&Start Blog tool"));
    Tools1->setTitle(QCoreApplication::translate("Tmain", "Tools"));
    Configuration1->setText(QCoreApplication::translate("Tmain", "Configuration"));
    FeedValidator1->setText(QCoreApplication::translate("Tmain", "Feed Validator"));
    Languages1->setTitle(QCoreApplication::translate("Tmain", "Languages"));
    Window1->setTitle(QCoreApplication::translate("Tmain", "Window"));
    WindowArrange1->setText(QCoreApplication::translate("Tmain", "&Arrange"));
    WindowCascade1->setText(QCoreApplication::translate("Tmain", "&Cascade"));
    WindowMinimizeAll1->setText(QCoreApplication::translate("Tmain", "&Minimize All"));
    WindowTileHorizontal1->setText(QCoreApplication::translate("Tmain", "Tile &Horizontally"));
    WindowTileVertical1->setText(QCoreApplication::translate("Tmain", "&Tile Vertically"));
    WindowClose1->setText(QCoreApplication::translate("Tmain", "C&lose"));
    Help1->setTitle(QCoreApplication::translate("Tmain", "Help"));
    Help2->setText(QCoreApplication::translate("Tmain", "&Help"));
    Forums1->setText(QCoreApplication::translate("Tmain", "Tallowmere forums"));
    About1->setText(QCoreApplication::translate("Tmain", "&About"));
    Credit1->setText(QCoreApplication::translate("Tmain", "Translations by the Qt Linguist tools"));
    ToolBar1->setWindowTitle(QCoreApplication::translate("Tmain", "Toolbar"));

    // The status tip shows in the status bar while the mouse is over the button and hides the
    // status line's text for that time.
    const auto hint = [](QToolButton *button, const QString &text) {
        button->setToolTip(text);
        button->setStatusTip(text);
    };
    hint(ToolButton1, QCoreApplication::translate("Tmain", "Creates a new rss channel"));
    hint(ToolButton2, QCoreApplication::translate("Tmain", "Opens an existing channel (local)"));
    hint(ToolButton5, QCoreApplication::translate("Tmain", "Start blog tool"));
    hint(ToolButton4, QCoreApplication::translate("Tmain", "Close current active screen"));

    // "English" is the one language name that is written in the interface language.
    for (QAction *action : languageGroup->actions())
        action->setText(Localizer::displayName(action->data().toString()));
}

// Starts from nothing each time. Deleting an action also takes it out of its group and its menus,
// and actions() returns a copy of the list, so the deletions do not disturb the walk through it.
void MainMenus::rebuildLanguages()
{
    qDeleteAll(languageGroup->actions());
    const QString current = Localizer::current();
    for (const QString &language : Localizer::availableLanguages()) {
        QAction *action = languageGroup->addAction(Localizer::displayName(language));
        action->setObjectName(QStringLiteral("Language_") + language);
        // The language itself travels in the data: retranslate() and Tmain::languageChosen read it
        // from there, so the visible name is free to change.
        action->setData(language);
        action->setCheckable(true);
        // If the current language is not among the available ones, no entry is checked.
        action->setChecked(language == current);
        Languages1->addAction(action);
    }
}
