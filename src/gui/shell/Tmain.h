#pragma once

#include "gui/common/ShellServices.h"

#include <QMainWindow>
#include <QStringList>

class QAction;
class QActionGroup;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QToolBar;
class QToolButton;

// The main window: a multiple-document frame holding the channel windows. It owns the status
// line, the progress bar and the recent-files list, handles the command line, and opens every
// other window of the program from its menus and toolbar.
class Tmain : public QMainWindow, public ShellServices
{
    Q_OBJECT

public:
    // `arguments` is the command line without the program name. Unless it holds "/NOSPLASH",
    // the splash window is shown (modally) before the constructor returns.
    explicit Tmain(const QStringList &arguments = {}, QWidget *parent = nullptr);
    ~Tmain() override;

    QMdiArea *mdiArea() const { return m_mdiArea; }
    QProgressBar *progressBar() const { return ProgressBar1; }

    // ShellServices
    void statusmsg(const QString &text) override;
    void showStatusText(const QString &text) override;
    void setProgressMaximum(int maximum) override;
    void setProgressPosition(int position) override;
    void addRecentFile(const QString &path) override;

    QString statusText() const;
    QStringList recentFiles() const { return m_recentFiles; }

    // Opens an existing channel document in a new channel window.
    void file_open(const QString &path);
    // Every channel window, in the order they were opened; the front-most one.
    QList<QWidget *> channelWindows() const;
    QWidget *activeChannelWindow() const;
    // A channel window's caption without Qt's modified marker "[*]".
    static QString caption(const QWidget *channelWindow);

    static bool wantsSplash(const QStringList &arguments);

protected:
    // ---- Windows built elsewhere: each command reaches its window through exactly one of these.
    // A new channel window (not yet shown). An empty `documentToOpen` asks for a new channel
    // with its default tree; otherwise the window loads that document and reports its own
    // errors. nullptr: no channel window is available.
    virtual QWidget *createChannelWindow(const QString &documentToOpen);
    // The RSS import window, modal. `feedSource` non-empty: preset file and process at once.
    // Returns the path of the channel document it wrote on the OK result, else "".
    virtual QString runRssImport(const QString &feedSource);
    virtual void runOpmlImport();
    // `activeChannel`: the front-most channel window when its caption is an ".rds" path, else nullptr.
    virtual void runDatabaseExport(QWidget *activeChannel);
    // `feedPath`: the active ".rds" channel's caption with ".xml" for its extension, else "".
    virtual void runFeedUpload(const QString &feedPath);
    virtual void runFeedValidator();
    virtual void startBlogTool();

    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void retranslateUi();
    void rebuildLanguagesMenu();
    void rebuildRecentFilesMenu();
    void updateWindowCommands();
    void rebuildWindowList();
    void processCommandLine();
    QMdiSubWindow *showChannelWindow(QWidget *window, const QString &caption);
    bool askToSaveChanges();

    // Handlers of the menu and toolbar.
    void New1Click();
    void Openfile1Click();
    void Save1Click();
    void ImportRSSfile1Click();
    void OPMLfile1Click();
    void MSAccessdatabase1Click();
    void Uploadfeed1Click();
    void Close1Click();
    void mrulistMRUItemClick(const QString &path);
    void Newarticle1Click();
    void Configuration1Click();
    void FeedValidator1Click();
    void Help2Click();
    void Forums1Click();
    void About1Click();
    void languageChosen(QAction *action);
    void arrangeMinimizedWindows();
    void tileWindows(Qt::Orientation orientation);
    void cascadeWindows();

    QStringList m_arguments;
    QStringList m_recentFiles;
    bool m_commandLineDone = false;

    QMdiArea *m_mdiArea;
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *StatusPanel = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QToolButton *ToolButton1 = nullptr;
    QToolButton *ToolButton2 = nullptr;
    QToolButton *ToolButton5 = nullptr;
    QToolButton *ToolButton4 = nullptr;

    QMenu *File1 = nullptr;
    QMenu *Importfrom1 = nullptr;
    QMenu *Exportto1 = nullptr;
    QMenu *Blogeditor1 = nullptr;
    QMenu *Tools1 = nullptr;
    QMenu *Languages1 = nullptr;
    QMenu *Window1 = nullptr;
    QMenu *Help1 = nullptr;

    QAction *New1 = nullptr;
    QAction *Openfile1 = nullptr;
    QAction *Save1 = nullptr;
    QAction *CloseChild1 = nullptr;
    QAction *Closeallfiles1 = nullptr;
    QAction *ImportRSSfile1 = nullptr;
    QAction *OPMLfile1 = nullptr;
    QAction *FromDatabase1 = nullptr;
    QAction *MSAccessdatabase1 = nullptr;
    QAction *Uploadfeed1 = nullptr;
    QAction *Close1 = nullptr;
    QAction *RecentSeparator = nullptr;
    QList<QAction *> m_recentActions;
    QAction *Newarticle1 = nullptr;
    QAction *Configuration1 = nullptr;
    QAction *FeedValidator1 = nullptr;
    QActionGroup *m_languageGroup = nullptr;
    QAction *WindowArrange1 = nullptr;
    QAction *WindowCascade1 = nullptr;
    QAction *WindowMinimizeAll1 = nullptr;
    QAction *WindowTileHorizontal1 = nullptr;
    QAction *WindowTileVertical1 = nullptr;
    QAction *WindowClose1 = nullptr;
    QAction *WindowListSeparator = nullptr;
    QList<QAction *> m_windowListActions;
    QAction *Help2 = nullptr;
    QAction *Forums1 = nullptr;
    QAction *About1 = nullptr;
    QAction *Credit1 = nullptr;
};
