#pragma once

#include "gui/common/TranslatedTexts.h"

#include <QWidget>

class AttributeTable;
class ChannelNode;
class ChannelTreeModel;
class ChannelUndo;
class QMenu;
class QTreeView;

// The left side of the channel window: the channel tree with its menu, the buttons that
// expand and collapse it, and the selected element's attributes below. What the commands do
// to the document is the window's business: the panel only asks for them.
class ChannelTreePanel : public QWidget
{
    Q_OBJECT

public:
    ChannelTreePanel(ChannelTreeModel *model, QWidget *parent = nullptr);

    QTreeView *view() const { return m_rsstree; }
    // The selected row's node; nullptr when no row is selected.
    ChannelNode *selectedNode() const;
    void setTreeExpanded(bool expanded);
    // The attribute table's changes become commands of `undo`.
    void setUndo(ChannelUndo *undo);
    // The tree was changed under the attribute table: it shows the selected element again.
    void showAttributesAgain();

Q_SIGNALS:
    // A double click or "Edit selected row".
    void editRequested();
    // "&Delete section".
    void deleteRequested();
    // The Delete key: asks before deleting.
    void deleteWithQuestionRequested();
    // "Validate feed".
    void validateRequested();

protected:
    void changeEvent(QEvent *event) override;

private:
    void showMenuAtSelection();

    TranslatedTexts m_texts;
    ChannelTreeModel *m_model;
    QTreeView *m_rsstree;
    QMenu *m_popup;
    AttributeTable *m_attributes;
};
