#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <utility>

#include <optional>

class BlogEntryListModel;
class QAction;
class QTabWidget;
class QTreeView;
class TBlogDatabase;

// The entry lists of the blog tool: the active and the archived entries as rows of id, date,
// time, author and title, each row holding its record's hidden key. Its texts are the blog
// tool's (translation context Tfrm_article).
class BlogEntryLists
{
    Q_DECLARE_TR_FUNCTIONS(Tfrm_article)

public:
    // Makes both lists as the pages of `pages`.
    void build(QTabWidget *pages);
    void retranslate();
    // A context-menu command of `list`; `text` is translated now and again on a change of language.
    QAction *addAction(QTreeView *list, const char *name, const char *text);

    QTreeView *active() const { return m_active; }
    QTreeView *archived() const { return m_archived; }
    int entryCount() const;

    // Empties both lists; until they are read again they count as stale.
    void clear();
    // Reads both lists (only the listed columns); false, the lists left empty, when the database
    // failed.
    bool read(TBlogDatabase &database);
    // After a save on `database`: the saved record's row changes or is added. False when
    // another connection has changed the file since the lists were read, or the row cannot be
    // placed: then the lists must be read again.
    bool updateAfterSave(TBlogDatabase &database, qint64 key);

    // The key of the selected row of `list`; nullopt when nothing is selected.
    static std::optional<qint64> selectedKey(const QTreeView *list);
    // Selects the row of the entry with `key` again after the lists were reloaded.
    static void selectKey(QTreeView *list, qint64 key);
    // Takes the selected row out of `list` (its record has left the list's table).
    static void removeSelectedRow(QTreeView *list);

private:
    QTabWidget *m_pages = nullptr;
    QList<std::pair<QAction *, const char *>> m_actions;
    QTreeView *m_active = nullptr;
    QTreeView *m_archived = nullptr;
    BlogEntryListModel *m_activeRows = nullptr;
    BlogEntryListModel *m_archivedRows = nullptr;
    // TBlogDatabase::outside_change_mark() when the lists were read; empty when they failed.
    QString m_listsMark;
};
