#pragma once

#include "gui/common/ShellServices.h"
#include "gui/common/WindowOpeners.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>

class ChannelTree;
class MainMenus;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QProgressBar;
class QUndoGroup;

// The main window: a multiple-document frame holding the channel windows. It owns the status
// line, the progress bar and the recent-files list, handles the command line, and opens every
// other window of the program from its menus and toolbar.
class Tmain : public QMainWindow, public ShellServices, public WindowOpeners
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

    // WindowOpeners
    void openFeedValidator(QWidget *parent, const QString &feedPath) override;
    void openFeedToBlog(QWidget *parent, const ChannelTree &channel) override;
    void openPodcastPublish(QWidget *parent, const QString &documentPath) override;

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
    virtual QStringList runOpmlImport();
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
    void connectCommands();
    void createStatusBar();
    void rebuildRecentFilesMenu();
    void updateWindowCommands();
    void rebuildWindowList();
    // Opens or imports the document named by argument `index`, then the next ones.
    void processCommandLine(qsizetype index);
    QMdiSubWindow *showChannelWindow(QWidget *window, const QString &caption);
    // The number a new channel window takes: one more than the windows open now.
    int nextUntitledNumber() const;
    bool askToSaveChanges();

    // Handlers of the menu and toolbar.
    void New1Click();
    void Openfile1Click();
    void Save1Click();
    void SaveAs1Click();
    // Edit > Undo / Redo follow the front channel window's stack.
    void followUndoStack(QMdiSubWindow *sub);
    void updateEditCommands();
    void ImportRSSfile1Click();
    void OPMLfile1Click();
    void MSAccessdatabase1Click();
    void Uploadfeed1Click();
    void Publishpodcast1Click();
    void Close1Click();
    void mrulistMRUItemClick(const QString &path);
    void Newarticle1Click();
    void Configuration1Click();
    void FeedValidator1Click();
    void Help2Click();
    void Forums1Click();
    void About1Click();
    void languageChosen(QAction *action);

    QStringList m_arguments;
    // The channel the last import wrote, handed to the window that opens its document.
    struct ImportedChannel
    {
        QString document;
        std::shared_ptr<ChannelTree> tree;
    } m_imported;
    QStringList m_recentFiles;
    bool m_commandLineDone = false;

    QMdiArea *m_mdiArea;
    QUndoGroup *m_undoGroup;
    std::unique_ptr<MainMenus> m_menus;
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *StatusPanel = nullptr;
    QList<QAction *> m_recentActions;
    QList<QAction *> m_windowListActions;
};
