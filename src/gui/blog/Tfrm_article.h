#pragma once

#include "core/blog/TBlogDatabase.h"
#include "gui/blog/BlogEntryEditor.h"
#include "gui/blog/BlogEntryLists.h"
#include "gui/blog/BlogSession.h"

#include <QDate>
#include <QMainWindow>

#include <functional>
#include <optional>

class QCalendarWidget;
class QLabel;
class QMdiArea;
class QTabWidget;
class QTimer;
class QTreeView;
class ShellServices;

// The blog tool: writes blog entries into the blog database, moves them between the active and
// the archived entries, re-dates them, repairs the database and starts publishing. An MDI child
// of the main window; every use of its command opens another one, each with its own connection.
class Tfrm_article : public QMainWindow
{
    Q_OBJECT

public:
    enum class Mode { NewEntry, EditEntry, ViewArchived };

    // Opens a new blog tool in `area`, maximised. Returns nullptr when the blog database is
    // missing (the user has been told). `shell` may be null (no status messages then).
    static Tfrm_article *open(QMdiArea *area, ShellServices *shell);

    explicit Tfrm_article(ShellServices *shell, QWidget *parent = nullptr);
    ~Tfrm_article() override;

    // Resets calendar, categories, fonts and author and reloads the lists; false (after telling
    // the user) when the blog database does not exist.
    bool FormCreate();
    void FormShow();
    void readregistry();
    void processtable();
    // Every open blog tool reloads its lists (another window added entries).
    static void reloadAllLists();
    void clearentries();
    void compact_db();

    Mode mode() const { return m_mode; }
    TBlogDatabase &database() { return m_session.database(); }

    void createNewEntry();
    void editSelectedEntry();
    void viewSelectedArchivedEntry();
    // True when the entry was stored.
    bool saveNewEntry();
    bool saveEditedEntry();
    // The entry in the fields differs from what was loaded or last saved.
    bool isDraftModified() const;
    // Before anything replaces or closes a modified entry: asks Save / Discard / Cancel. True
    // when the fields may be replaced (saved, discarded or unmodified).
    bool askToSaveDraft();
    void deleteSelectedEntry();
    void archiveSelectedEntry();
    void restoreSelectedEntry();
    void redateSelectedEntry();
    // False when the window closes because the blog database is gone.
    bool repair();
    void publish();
    void takeLinkFromHistory();
    void loadWebPage();
    // "From file..." of "Insert image": copies a picture into the template folder and inserts it.
    void insertPictureFromFile();
    void openBlogConfiguration();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildWindow();
    // Sets every text of the window again in the language now in force.
    void retranslateUi();
    QWidget *buildDataPane();
    QWidget *buildEntryPane();
    void buildMenus();
    void setMode(Mode mode);
    void closeWindow();
    void refreshStatusBar();
    // After a save of this window: the saved record's row changes or is added, unless another
    // connection has changed the file since the lists were read; then they are read again.
    void refreshListsAfterSave(qint64 key);
    void showEntryCount();
    // The selected row's record as the database holds it now (the row may be stale when another
    // window renumbered); nullopt, after telling the user, when it is gone.
    std::optional<TBlogEntry> selectedEntry(QTreeView *list, TBlogDatabase::Table table);

    // Where the browser history picker (Tfrm_iehistory) will be shown; the chosen address, or
    // nullopt when the user cancelled.
    std::optional<QString> pickLinkFromHistory();
    // Where the publishing window (Tfrm_publishblog) will be shown modally, between the repair
    // and reconnecting.
    void openPublishingWindow();

    // Connection, repair and publishing; its busy flag guards every change of an entry.
    BlogSession m_session;
    BlogEntryEditor m_entry;
    BlogEntryLists m_lists;
    QString m_authorName;
    Mode m_mode = Mode::NewEntry;
    // The hidden key of the entry open in edit mode: a renumbering does not redirect the save.
    qint64 m_editKey = 0;

    QCalendarWidget *m_calendar = nullptr;
    QTabWidget *m_pages = nullptr;
    QLabel *m_panels[4] = {};
    QTimer *m_timer = nullptr;
};
