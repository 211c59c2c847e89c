#include "gui/blog/BlogEntryLists.h"

#include "core/blog/TBlogDatabase.h"

#include <QAction>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr int kKeyRole = Qt::UserRole;

// A row of the entry lists; `icons` holds the active and the archived entries' icon.
QTreeWidgetItem *newListItem(const TBlogListRow &row, const QIcon (&icons)[2])
{
    auto *item = new QTreeWidgetItem(QStringList{QString::number(row.id), row.date, row.time, row.author, row.title});
    item->setIcon(0, icons[row.archived == 0 ? 0 : 1]);
    item->setData(0, kKeyRole, row.key);
    return item;
}

qint64 keyOf(const QTreeWidgetItem *item)
{
    return item->data(0, kKeyRole).toLongLong();
}

} // namespace

void BlogEntryLists::build(QTabWidget *pages)
{
    m_pages = pages;
    const QStringList columns{tr("ID"), tr("Date"), tr("Time"), tr("Author"), tr("Title")};
    for (QTreeWidget **list : {&m_active, &m_archived}) {
        auto *tree = new QTreeWidget(pages);
        tree->setColumnCount(columns.size());
        tree->setHeaderLabels(columns);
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
        for (int column = 0; column < 4; ++column)
            tree->setColumnWidth(column, widths[column]);
        *list = tree;
    }
    m_active->setObjectName(QStringLiteral("bloglist"));
    m_archived->setObjectName(QStringLiteral("archived_blogs"));
    pages->addTab(m_active, tr("Active Items"));
    pages->addTab(m_archived, tr("Archived items"));
}

void BlogEntryLists::retranslate()
{
    const QStringList columns{tr("ID"), tr("Date"), tr("Time"), tr("Author"), tr("Title")};
    m_active->setHeaderLabels(columns);
    m_archived->setHeaderLabels(columns);
    m_pages->setTabText(0, tr("Active Items"));
    m_pages->setTabText(1, tr("Archived items"));
    for (const auto &[action, text] : std::as_const(m_actions))
        action->setText(tr(text));
}

QAction *BlogEntryLists::addAction(QTreeWidget *list, const char *name, const char *text)
{
    auto *action = new QAction(tr(text), list);
    action->setObjectName(QLatin1String(name));
    list->addAction(action);
    m_actions.append({action, text});
    return action;
}

int BlogEntryLists::entryCount() const
{
    return m_active->topLevelItemCount() + m_archived->topLevelItemCount();
}

void BlogEntryLists::clear()
{
    m_active->clear();
    m_archived->clear();
    m_listsMark.clear();
}

bool BlogEntryLists::read(TBlogDatabase &database)
{
    const QString mark = database.outside_change_mark();
    const QIcon icons[2] = {m_active->style()->standardIcon(QStyle::SP_FileIcon),
                            m_active->style()->standardIcon(QStyle::SP_DirClosedIcon)};
    QList<QTreeWidgetItem *> active;
    QList<QTreeWidgetItem *> archived;
    const bool read = database.read_list_rows(TBlogDatabase::Table::Active, [&](const TBlogListRow &row) {
        active.append(newListItem(row, icons));
    }) && database.read_list_rows(TBlogDatabase::Table::Archived, [&](const TBlogListRow &row) {
        archived.append(newListItem(row, icons));
    });
    if (!read) {
        qDeleteAll(active);
        qDeleteAll(archived);
        return false;
    }
    m_active->addTopLevelItems(active);
    m_archived->addTopLevelItems(archived);
    m_listsMark = mark;
    return true;
}

bool BlogEntryLists::updateAfterSave(TBlogDatabase &database, qint64 key)
{
    const QString mark = database.outside_change_mark();
    const auto row = !mark.isEmpty() && mark == m_listsMark ? database.read_list_row(TBlogDatabase::Table::Active, key)
                                                            : std::nullopt;
    if (!row)
        return false;
    QTreeWidgetItem *item = nullptr;
    for (int i = m_active->topLevelItemCount() - 1; i >= 0 && !item; --i) {
        if (keyOf(m_active->topLevelItem(i)) == key)
            item = m_active->topLevelItem(i);
    }
    const int count = m_active->topLevelItemCount();
    const QIcon icons[2] = {m_active->style()->standardIcon(QStyle::SP_FileIcon),
                            m_active->style()->standardIcon(QStyle::SP_DirClosedIcon)};
    if (item) {
        const QTreeWidgetItem *fresh = newListItem(*row, icons);
        for (int column = 0; column < fresh->columnCount(); ++column)
            item->setText(column, fresh->text(column));
        item->setIcon(0, fresh->icon(0));
        delete fresh;
    } else if (count == 0 || keyOf(m_active->topLevelItem(count - 1)) < key) {
        // A new record's key is above every other: the list is in key order.
        m_active->addTopLevelItem(newListItem(*row, icons));
    } else {
        return false;
    }
    // As after reading the lists again: nothing selected or current, both scrolled to the top.
    for (QTreeWidget *list : {m_active, m_archived}) {
        list->selectionModel()->clear();
        list->scrollToTop();
        list->horizontalScrollBar()->setValue(0);
    }
    return true;
}

std::optional<qint64> BlogEntryLists::selectedKey(const QTreeWidget *list)
{
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    return keyOf(selected.first());
}

void BlogEntryLists::selectKey(QTreeWidget *list, qint64 key)
{
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = list->topLevelItem(row);
        if (keyOf(item) == key) {
            list->setCurrentItem(item);
            return;
        }
    }
}
