#pragma once

#include "core/channel/ChannelDataBlock.h"

#include <QPersistentModelIndex>
#include <QWidget>

#include <vector>

class ChannelTreeModel;
class ChannelUndo;
class QLabel;
class QTableWidget;
class QToolButton;

// The attributes of the element selected in the channel tree, beside the tree: a two-column
// table (name, value) that adds, changes and removes attributes, with undo of the changes made
// here, the last first. Non-element nodes (values) show an empty, disabled table.
class AttributeTable : public QWidget
{
    Q_OBJECT

public:
    explicit AttributeTable(ChannelTreeModel &model, QWidget *parent = nullptr);

    // Shows the attributes of the node at `index` (invalid: none).
    void showNode(const QModelIndex &index);

    void addAttribute();
    void removeAttribute();
    // Puts back the attributes the last change here replaced; false when there is none.
    bool undo();
    // Changes here become commands of `undo` (nullptr: they are made directly).
    void setUndo(ChannelUndo *undo) { m_windowUndo = undo; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
    void cellEdited(int row, int column);
    void fill();
    void apply(const QList<ChannelAttribute> &attributes);

    struct Change
    {
        QPersistentModelIndex node;
        QList<ChannelAttribute> before;
    };

    ChannelTreeModel &m_model;
    QPersistentModelIndex m_node;
    std::vector<Change> m_undo;
    QLabel *m_heading;
    QTableWidget *m_table;
    QToolButton *m_add;
    QToolButton *m_remove;
    QToolButton *m_undoButton;
    bool m_filling = false;
    ChannelUndo *m_windowUndo = nullptr;
};
