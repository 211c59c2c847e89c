#pragma once

#include "core/channel/ChannelTreeObserver.h"

#include <QAbstractItemModel>

class ChannelNode;
class ChannelTree;

// A read-only item model over a ChannelTree. The tree stays the one source of truth: the
// model holds no copy of it, and learns of every change through the tree's observer, which it
// turns into the matching begin/end signals, so views keep their state without a rebuild.
// Each index points at its ChannelNode.
class ChannelTreeModel : public QAbstractItemModel, private ChannelTreeObserver
{
    Q_OBJECT

public:
    // Attaches to `tree` (which must outlive the model) as its observer.
    explicit ChannelTreeModel(ChannelTree &tree, QObject *parent = nullptr);
    ~ChannelTreeModel() override;

    ChannelTree &tree() const { return m_tree; }
    ChannelNode *nodeFromIndex(const QModelIndex &index) const;
    QModelIndex indexFromNode(const ChannelNode *node) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void nodesAboutToBeInserted(ChannelNode *parent, int first, int last) override;
    void nodesInserted() override;
    void nodesAboutToBeRemoved(ChannelNode *parent, int first, int last) override;
    void nodesRemoved() override;
    void nodeChanged(ChannelNode *node) override;
    void aboutToReset() override;
    void resetDone() override;

    ChannelTree &m_tree;
};
