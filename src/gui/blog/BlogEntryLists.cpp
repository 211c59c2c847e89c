/*
 * Builds the two entry lists as tab pages and keeps them in step with the blog database. A full
 * read gathers both tables aside and hands them to the models only if both succeeded, together
 * with a mark of the database's state. After a save that mark decides whether changing one row is
 * enough or the caller has to read everything again. Rows are addressed by the record's key, since
 * row numbers do not survive a reload.
 */
#include "gui/blog/BlogEntryLists.h"

#include "core/blog/TBlogDatabase.h"
#include "gui/blog/BlogEntryListModel.h"

#include <QAction>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTreeView>

#include <algorithm>

namespace {

// The cast holds because build() gives both lists a BlogEntryListModel; a proxy model put in
// between would break it.
BlogEntryListModel *rowsOf(const QTreeView *list)
{
    return static_cast<BlogEntryListModel *>(list->model());
}

// The first selected row of `list`; -1 when nothing is selected.
int selectedRow(const QTreeView *list)
{
    // Whole rows are selected, so one selected row yields an index for each of its columns; the
    // row of the first is enough.
    const QModelIndexList selected = list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

} // namespace

void BlogEntryLists::build(QTabWidget *pages)
{
    m_pages = pages;
    const QStringList columns{tr("ID"), tr("Date"), tr("Time"), tr("Author"), tr("Title")};
    // The pairs hold the addresses of the members, so one loop body sets up both lists and fills
    // the four pointers at its end.
    for (auto [list, rows] : {std::pair{&m_active, &m_activeRows}, std::pair{&m_archived, &m_archivedRows}}) {
        auto *tree = new QTreeView(pages);
        // The tree owns its model, and both go when the tab widget goes.
        auto *model = new BlogEntryListModel(tree);
        model->setHeaderLabels(columns);
        tree->setModel(model);
        tree->setRootIsDecorated(false);
        tree->setUniformRowHeights(true);
        tree->setAlternatingRowColors(true);
        tree->setSelectionMode(QAbstractItemView::SingleSelection);
        tree->setSelectionBehavior(QAbstractItemView::SelectRows);
        tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tree->setContextMenuPolicy(Qt::ActionsContextMenu);
        tree->header()->setStretchLastSection(true);
        // As wide as their longest values, measured once, so that the titles keep the rest.
        const QFontMetrics metrics(tree->font());
        const int padding = metrics.averageCharWidth() * 2;
        const auto widest = [&metrics](std::initializer_list<const char *> samples) {
            int width = 0;
            for (const char *sample : samples)
                width = std::max(width, metrics.horizontalAdvance(QLatin1String(sample)));
            return width;
        };
        const int widths[] = {widest({"999"}) + padding + 20, // with its icon
                              widest({"12/31/2003", "31 Dec 2003"}) + padding,
                              widest({"12:59:59 PM", "23:59:59"}) + padding, widest({"Ann Author"}) + padding};
        // The title column gets no width here; as the last section it stretches over what is left.
        for (int column = 0; column < 4; ++column)
            tree->setColumnWidth(column, widths[column]);
        *list = tree;
        *rows = model;
    }
    m_active->setObjectName(QStringLiteral("bloglist"));
    m_archived->setObjectName(QStringLiteral("archived_blogs"));
    pages->addTab(m_active, tr("Active Items"));
    pages->addTab(m_archived, tr("Archived items"));
}

void BlogEntryLists::retranslate()
{
    const QStringList columns{tr("ID"), tr("Date"), tr("Time"), tr("Author"), tr("Title")};
    m_activeRows->setHeaderLabels(columns);
    m_archivedRows->setHeaderLabels(columns);
    m_pages->setTabText(0, tr("Active Items"));
    m_pages->setTabText(1, tr("Archived items"));
    for (const auto &[action, text] : std::as_const(m_actions))
        action->setText(tr(text));
}

QAction *BlogEntryLists::addAction(QTreeView *list, const char *name, const char *text)
{
    auto *action = new QAction(tr(text), list);
    action->setObjectName(QLatin1String(name));
    list->addAction(action);
    // Only the pointer to the untranslated text is kept, for retranslate() to look up again, so
    // `text` must outlive this object, as a string literal does.
    m_actions.append({action, text});
    return action;
}

int BlogEntryLists::entryCount() const
{
    return m_activeRows->rowCount() + m_archivedRows->rowCount();
}

void BlogEntryLists::clear()
{
    for (QTreeView *list : {m_active, m_archived}) {
        list->selectionModel()->clear();
        rowsOf(list)->clear();
    }
    // An empty mark is never accepted by updateAfterSave(), so a save after this leads to a full
    // read.
    m_listsMark.clear();
}

bool BlogEntryLists::read(TBlogDatabase &database)
{
    // Taken before the rows are read: if another connection writes during the read, the stored
    // mark is already out of date and the next save reads the lists again. Taken afterwards, it
    // would hide that change.
    const QString mark = database.outside_change_mark();
    BlogEntryListModel::Rows active;
    BlogEntryListModel::Rows archived;
    // The second table is skipped when the first fails. The models are untouched up to here, so a
    // failure never shows half of the entries.
    const bool read =
        database.read_list_rows(TBlogDatabase::Table::Active, [&](const TBlogListRow &row) { active.append(row); })
        && database.read_list_rows(TBlogDatabase::Table::Archived,
                                   [&](const TBlogListRow &row) { archived.append(row); });
    if (!read)
        return false;
    const QIcon activeIcon = m_active->style()->standardIcon(QStyle::SP_FileIcon);
    const QIcon archivedIcon = m_active->style()->standardIcon(QStyle::SP_DirClosedIcon);
    for (BlogEntryListModel *rows : {m_activeRows, m_archivedRows})
        rows->setIcons(activeIcon, archivedIcon);
    m_activeRows->setRows(std::move(active));
    m_archivedRows->setRows(std::move(archived));
    m_listsMark = mark;
    return true;
}

bool BlogEntryLists::updateAfterSave(TBlogDatabase &database, qint64 key)
{
    const QString mark = database.outside_change_mark();
    // The mark must be non-empty as well as equal; otherwise two failed marks would match and
    // stale lists would pass as current.
    const auto row = !mark.isEmpty() && mark == m_listsMark ? database.read_list_row(TBlogDatabase::Table::Active, key)
                                                            : std::nullopt;
    if (!row)
        return false;
    const int index = m_activeRows->rowOfKey(key);
    const int count = m_activeRows->rowCount();
    // With 41 as the last key, a saved key 42 that is not listed yet goes to the end. An unlisted
    // key 30 would belong somewhere in the middle, so the update is refused and the caller reads
    // the lists again.
    if (index >= 0) {
        m_activeRows->replaceRow(index, *row);
    } else if (count == 0 || m_activeRows->keyAt(count - 1) < key) {
        // A new record's key is above every other: the list is in key order.
        m_activeRows->appendRow(*row);
    } else {
        return false;
    }
    // As after reading the lists again: nothing selected or current, both scrolled to the top.
    for (QTreeView *list : {m_active, m_archived}) {
        list->selectionModel()->clear();
        list->scrollToTop();
        list->horizontalScrollBar()->setValue(0);
    }
    return true;
}

std::optional<qint64> BlogEntryLists::selectedKey(const QTreeView *list)
{
    const int row = selectedRow(list);
    if (row < 0)
        return std::nullopt;
    return rowsOf(list)->keyAt(row);
}

void BlogEntryLists::selectKey(QTreeView *list, qint64 key)
{
    const int row = rowsOf(list)->rowOfKey(key);
    // In a single-selection list, making the index current also selects its row. A key that is no
    // longer listed leaves the selection as it is.
    if (row >= 0)
        list->setCurrentIndex(list->model()->index(row, 0));
}

void BlogEntryLists::removeSelectedRow(QTreeView *list)
{
    const int row = selectedRow(list);
    if (row >= 0)
        list->model()->removeRow(row);
}
