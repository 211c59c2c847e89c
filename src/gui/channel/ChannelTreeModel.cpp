/*
 * Presents the channel tree to Qt views by translating both ways between nodes and model indexes.
 * Views ask for rows through index(), parent() and data(), which read the live tree. Changes come
 * the other way: the tree calls the observer methods before and after each change, and these open
 * and close the matching Qt model operation. Each "about to" call must be followed by its closing
 * call, or attached views are left in the middle of a change.
 */
#include "gui/channel/ChannelTreeModel.h"

#include "core/channel/ChannelTree.h"
#include "gui/channel/NodeIcons.h"

ChannelTreeModel::ChannelTreeModel(ChannelTree &tree, QObject *parent) : QAbstractItemModel(parent), m_tree(tree)
{
    m_tree.setObserver(this);
}

ChannelTreeModel::~ChannelTreeModel()
{
    // Detaches so that the tree doesn't go on calling a destroyed model.
    m_tree.setObserver(nullptr);
}

ChannelNode *ChannelTreeModel::nodeFromIndex(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<ChannelNode *>(index.internalPointer()) : nullptr;
}

QModelIndex ChannelTreeModel::indexFromNode(const ChannelNode *node) const
{
    // The row is asked of the node each time, as it shifts when siblings come or go. A null node
    // stands for the invisible root and gives an invalid index.
    return node ? createIndex(node->row(), 0, const_cast<ChannelNode *>(node)) : QModelIndex();
}

QModelIndex ChannelTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    // Out-of-range requests get an invalid index: under a node with three children, rows 0 to 2
    // exist and row 3 doesn't.
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row < m_tree.topLevelCount() ? createIndex(row, 0, m_tree.topLevel(row)) : QModelIndex();
    const ChannelNode *node = nodeFromIndex(parent);
    return row < node->childCount() ? createIndex(row, 0, node->child(row)) : QModelIndex();
}

QModelIndex ChannelTreeModel::parent(const QModelIndex &child) const
{
    const ChannelNode *node = nodeFromIndex(child);
    // A top-level node has no parent node, so its parent is the invalid root index.
    return node ? indexFromNode(node->parent()) : QModelIndex();
}

int ChannelTreeModel::rowCount(const QModelIndex &parent) const
{
    // By Qt's convention only column 0 has children.
    if (parent.column() > 0)
        return 0;
    return parent.isValid() ? nodeFromIndex(parent)->childCount() : m_tree.topLevelCount();
}

int ChannelTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant ChannelTreeModel::data(const QModelIndex &index, int role) const
{
    const ChannelNode *node = nodeFromIndex(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return QString::fromUtf8(node->text());
    case Qt::DecorationRole:
        return nodeIcon(node->imageIndex());
    default:
        return {};
    }
}

Qt::ItemFlags ChannelTreeModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void ChannelTreeModel::nodesAboutToBeInserted(ChannelNode *parent, int first, int last)
{
    // Runs while the tree is still unchanged, as Qt requires, so the parent's index is built from
    // the old rows. A null parent means the top level.
    beginInsertRows(indexFromNode(parent), first, last);
}

void ChannelTreeModel::nodesInserted()
{
    endInsertRows();
}

void ChannelTreeModel::nodesAboutToBeRemoved(ChannelNode *parent, int first, int last)
{
    beginRemoveRows(indexFromNode(parent), first, last);
}

void ChannelTreeModel::nodesRemoved()
{
    endRemoveRows();
}

void ChannelTreeModel::nodeChanged(ChannelNode *node)
{
    const QModelIndex index = indexFromNode(node);
    Q_EMIT dataChanged(index, index);
}

void ChannelTreeModel::aboutToReset()
{
    beginResetModel();
}

void ChannelTreeModel::resetDone()
{
    endResetModel();
}
