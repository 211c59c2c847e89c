/*
 * Shows the channel tree with its context menu, its expand and collapse buttons, and a table of
 * the current element's attributes below. Menu entries, keys and double clicks do not change the
 * tree here: they are sent out as signals for the owner to act on. The table follows the tree
 * view's current row through the selection model, and showAttributesAgain refreshes it when the
 * row stays the same. Texts are registered in m_texts and set again on a language change, after
 * which the panel may claim more width from the splitter around it.
 */
#include "gui/channel/ChannelTreePanel.h"

#include "gui/channel/AttributeTable.h"
#include "gui/channel/ChannelFormWidgets.h"
#include "gui/channel/ChannelTreeModel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

using namespace ChannelFormWidgets;

ChannelTreePanel::ChannelTreePanel(ChannelTreeModel *model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("Panel1"));
    setMinimumWidth(120);

    m_rsstree = new QTreeView(this);
    m_rsstree->setObjectName(QStringLiteral("rsstree"));
    m_rsstree->setModel(m_model);
    m_rsstree->setHeaderHidden(true);
    m_rsstree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rsstree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_rsstree->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click asks for editing, so it must not fold or unfold the row as well.
    m_rsstree->setExpandsOnDoubleClick(false);
    // Lets the view measure one row and use its height for all, which keeps large trees quick. It
    // holds only while every row has the same height.
    m_rsstree->setUniformRowHeights(true);
    m_rsstree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_rsstree, &QTreeView::doubleClicked, this, &ChannelTreePanel::editRequested);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    // The actions start without text; the function given to m_texts below supplies it, so the same
    // code serves the first language and later ones.
    QAction *deleteSection = m_popup->addAction(QString());
    deleteSection->setObjectName(QStringLiteral("Deletesection1"));
    connect(deleteSection, &QAction::triggered, this, &ChannelTreePanel::deleteRequested);
    QAction *editRow = m_popup->addAction(QString());
    editRow->setObjectName(QStringLiteral("Editselectedrow1"));
    connect(editRow, &QAction::triggered, this, &ChannelTreePanel::editRequested);
    m_popup->addSeparator();
    QAction *validate = m_popup->addAction(QString());
    validate->setObjectName(QStringLiteral("Validatefeed1"));
    connect(validate, &QAction::triggered, this, &ChannelTreePanel::validateRequested);
    m_texts.add([deleteSection, editRow, validate] {
        deleteSection->setText(translated(QT_TRANSLATE_NOOP("Tchannelchild", "&Delete section")));
        editRow->setText(translated(QT_TRANSLATE_NOOP("Tchannelchild", "Edit selected row")));
        validate->setText(translated(QT_TRANSLATE_NOOP("Tchannelchild", "Validate feed")));
    });
    // The position arrives in the viewport's coordinates, not the view's, so the viewport has to
    // do the mapping.
    connect(m_rsstree, &QTreeView::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_popup->popup(m_rsstree->viewport()->mapToGlobal(pos)); });
    // The keyboard reaches the same commands: Delete (after a question) and Shift+F10.
    auto *deleteKey = new QShortcut(QKeySequence::Delete, m_rsstree, this,
                                    &ChannelTreePanel::deleteWithQuestionRequested, Qt::WidgetShortcut);
    deleteKey->setObjectName(QStringLiteral("deleteKey"));
    auto *menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), m_rsstree, this,
                                  &ChannelTreePanel::showMenuAtSelection, Qt::WidgetShortcut);
    menuKey->setObjectName(QStringLiteral("menuKey"));

    auto *collapse = speedButton(m_texts, "SpeedButton8", QT_TRANSLATE_NOOP("Tchannelchild", "Collapse"),
                                 QT_TRANSLATE_NOOP("Tchannelchild", "Collapse tree"), this);
    auto *expand = speedButton(m_texts, "SpeedButton7", QT_TRANSLATE_NOOP("Tchannelchild", "Expand"),
                               QT_TRANSLATE_NOOP("Tchannelchild", "Expand tree"), this);
    connect(collapse, &QToolButton::clicked, this, [this] { setTreeExpanded(false); }); // SpeedButton8Click
    connect(expand, &QToolButton::clicked, this, [this] { setTreeExpanded(true); });    // SpeedButton7Click

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(collapse);
    buttons->addWidget(expand);
    buttons->addStretch();

    // The selected element's attributes, under the tree.
    m_attributes = new AttributeTable(*m_model, this);
    // setModel gives the view a new selection model, so this connection must come after it.
    // Setting another model later would leave the table listening to the old one.
    connect(m_rsstree->selectionModel(), &QItemSelectionModel::currentChanged, m_attributes,
            [this](const QModelIndex &current) { m_attributes->showNode(current); });
    // A selection model that is reset emits no currentChanged, so without this the table would
    // keep showing a node from before the reset.
    connect(m_model, &QAbstractItemModel::modelReset, m_attributes,
            [this] { m_attributes->showNode(m_rsstree->currentIndex()); });

    // The tree keeps the room; the table takes a strip that the user can pull up.
    auto *treeAndAttributes = new QSplitter(Qt::Vertical, this);
    treeAndAttributes->setObjectName(QStringLiteral("treeAndAttributes"));
    treeAndAttributes->setChildrenCollapsible(false);
    auto *treePart = new QWidget(treeAndAttributes);
    auto *treeLayout = new QVBoxLayout(treePart);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    m_rsstree->setParent(treePart);
    treeLayout->addWidget(m_rsstree, 1);
    treeLayout->addLayout(buttons);
    treeAndAttributes->addWidget(treePart);
    treeAndAttributes->addWidget(m_attributes);
    // Stretch 1 against 0 gives extra height to the tree when the panel grows; the table keeps its
    // own.
    treeAndAttributes->setStretchFactor(0, 1);
    treeAndAttributes->setStretchFactor(1, 0);
    m_attributes->setMinimumHeight(60);
    // Room for a few attributes (an enclosure has three) below the heading and above the buttons.
    treeAndAttributes->setSizes({1000, m_attributes->fontMetrics().lineSpacing() * 10});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 2, 4);
    layout->addWidget(pageHeading(m_texts, QT_TRANSLATE_NOOP("Tchannelchild", "Channel tree"), this));
    layout->addWidget(treeAndAttributes, 1);
}

void ChannelTreePanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_texts.apply();
        // Longer texts may need a wider panel (the buttons under the attributes): the splitter
        // the panel sits in gives it room once every text has changed.
        QTimer::singleShot(0, this, [this] {
            // Outside a splitter the size list stays empty, so the test below fails and the null
            // pointer is not used.
            auto *splitter = qobject_cast<QSplitter *>(parentWidget());
            QList<int> sizes = splitter ? splitter->sizes() : QList<int>();
            const int needed = minimumSizeHint().width();
            // The panel is taken to be the first of two panes. With sizes 180 and 620 and 220
            // needed, they become 220 and 580, so the total stays 800. A width of 0 means the user
            // collapsed the panel, and it stays collapsed.
            if (sizes.size() == 2 && sizes[0] < needed && sizes[0] > 0) {
                sizes[1] -= needed - sizes[0];
                sizes[0] = needed;
                splitter->setSizes(sizes);
            }
        });
    }
    QWidget::changeEvent(event);
}

// A row can be current without being selected, for example after the selection was cleared. Such a
// row counts as no choice, so a command does not act on something the user does not see
// highlighted.
ChannelNode *ChannelTreePanel::selectedNode() const
{
    const QModelIndex current = m_rsstree->currentIndex();
    if (!current.isValid() || !m_rsstree->selectionModel()->isSelected(current))
        return nullptr;
    return m_model->nodeFromIndex(current);
}

void ChannelTreePanel::setTreeExpanded(bool expanded)
{
    // One repaint at the end rather than one per node.
    m_rsstree->setUpdatesEnabled(false);
    if (expanded)
        m_rsstree->expandAll();
    else
        m_rsstree->collapseAll();
    m_rsstree->setUpdatesEnabled(true);
}

// Opens the menu under the current row, as the keyboard gives no mouse position. Without a current
// row the rectangle is invalid, and the menu opens at the top left corner of the tree.
void ChannelTreePanel::showMenuAtSelection()
{
    const QRect row = m_rsstree->visualRect(m_rsstree->currentIndex());
    const QPoint at = row.isValid() ? row.bottomLeft() : QPoint(0, 0);
    m_popup->popup(m_rsstree->viewport()->mapToGlobal(at));
}

// Passes the undo stack on to the attribute table; the panel keeps no pointer of its own.
void ChannelTreePanel::setUndo(ChannelUndo *undo)
{
    m_attributes->setUndo(undo);
}

// For changes that leave the current row where it is: currentChanged is not emitted then, so the
// table has to be told to read the node again.
void ChannelTreePanel::showAttributesAgain()
{
    m_attributes->showNode(m_rsstree->currentIndex());
}
