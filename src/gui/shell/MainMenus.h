#pragma once

#include <QList>

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class QToolBar;
class QToolButton;

// The main window's menus, actions and toolbar: what there is, where it sits, its shortcuts,
// icons and texts. The main window connects the commands.
class MainMenus
{
public:
    // Adds the menus and the toolbar to `window`; the actions are its children.
    explicit MainMenus(QMainWindow *window);

    // Sets every text in the interface language.
    void retranslate();
    // One checkable entry per available language, the current one checked.
    void rebuildLanguages();

    QToolBar *ToolBar1 = nullptr;
    QToolButton *ToolButton1 = nullptr;
    QToolButton *ToolButton2 = nullptr;
    QToolButton *ToolButton5 = nullptr;
    QToolButton *ToolButton4 = nullptr;

    QMenu *File1 = nullptr;
    QMenu *Importfrom1 = nullptr;
    QMenu *Edit1 = nullptr;
    QMenu *Exportto1 = nullptr;
    QMenu *Blogeditor1 = nullptr;
    QMenu *Tools1 = nullptr;
    QMenu *Languages1 = nullptr;
    QMenu *Window1 = nullptr;
    QMenu *Help1 = nullptr;

    QAction *New1 = nullptr;
    QAction *Openfile1 = nullptr;
    QAction *Save1 = nullptr;
    QAction *SaveAs1 = nullptr;
    QAction *CloseChild1 = nullptr;
    QAction *Closeallfiles1 = nullptr;
    QAction *ImportRSSfile1 = nullptr;
    QAction *OPMLfile1 = nullptr;
    QAction *FromDatabase1 = nullptr;
    QAction *MSAccessdatabase1 = nullptr;
    QAction *Uploadfeed1 = nullptr;
    QAction *Publishpodcast1 = nullptr;
    QAction *Close1 = nullptr;
    QAction *Undo1 = nullptr;
    QAction *Redo1 = nullptr;
    QAction *RecentSeparator = nullptr; // the recent files follow it
    QAction *Newarticle1 = nullptr;
    QAction *Configuration1 = nullptr;
    QAction *FeedValidator1 = nullptr;
    QActionGroup *languageGroup = nullptr;
    QAction *WindowArrange1 = nullptr;
    QAction *WindowCascade1 = nullptr;
    QAction *WindowMinimizeAll1 = nullptr;
    QAction *WindowTileHorizontal1 = nullptr;
    QAction *WindowTileVertical1 = nullptr;
    QAction *WindowClose1 = nullptr;
    QAction *WindowListSeparator = nullptr; // the open windows follow it
    QAction *Help2 = nullptr;
    QAction *Forums1 = nullptr;
    QAction *About1 = nullptr;
    QAction *Credit1 = nullptr;

    // The commands that need an open window.
    QList<QAction *> windowCommands() const;

private:
    void createActions(QMainWindow *window);
    void createMenus(QMainWindow *window);
    void createToolBar(QMainWindow *window);
};
