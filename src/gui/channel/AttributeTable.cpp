/*
 * Shows one tree element's attributes in a table and writes edits back to the channel tree.
 * Adding, removing and editing a cell all build a complete new attribute list from the node and
 * hand it to apply(), which has it checked, records the replaced list for undo() and refills the
 * table. The node, not the table, holds the truth: fill() rebuilds the rows from it. When a window
 * undo is set, changes to the tree run through it as commands, those made by undo() included.
 */
#include "gui/channel/AttributeTable.h"

#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelTree.h"
#include "gui/channel/ChannelTreeModel.h"
#include "gui/channel/ChannelUndo.h"
#include "gui/common/Prompts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Leaves the text empty; retranslateUi() sets it.
QToolButton *button(const char *name, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoRaise(true);
    // Never narrower than its text ("Hinzufügen", "Rückgängig"): the tree panel widens instead.
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return b;
}

} // namespace

AttributeTable::AttributeTable(ChannelTreeModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("attributeTable"));
    m_heading = new QLabel(this);
    m_table = new QTableWidget(0, 2, this);
    m_table->setObjectName(QStringLiteral("attributes"));
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_add = button("addAttribute", this);
    m_remove = button("removeAttribute", this);
    m_undoButton = button("undoAttribute", this);
    // Writes to the heading, the table and the three buttons, so it has to follow their creation.
    retranslateUi();
    connect(m_add, &QToolButton::clicked, this, &AttributeTable::addAttribute);
    connect(m_remove, &QToolButton::clicked, this, &AttributeTable::removeAttribute);
    connect(m_undoButton, &QToolButton::clicked, this, &AttributeTable::undo);
    connect(m_table, &QTableWidget::cellChanged, this, &AttributeTable::cellEdited);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addWidget(m_undoButton);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_heading);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);
    // An invalid index leaves m_node invalid, so the table starts empty and disabled, with the
    // buttons off.
    showNode(QModelIndex());
}

// The index is kept as a persistent one, which the model updates when rows move and makes invalid
// when the row is removed. The undo list is left alone, so changes to elements shown earlier can
// still be undone.
void AttributeTable::showNode(const QModelIndex &index)
{
    const ChannelNode *node = m_model.nodeFromIndex(index);
    m_node = node && ChannelAttributes::isElement(*node) ? QPersistentModelIndex(index) : QPersistentModelIndex();
    fill();
}

void AttributeTable::fill()
{
    // setItem() emits cellChanged just as typing does; the flag makes cellEdited() ignore the
    // signals from this refill.
    m_filling = true;
    const ChannelNode *node = m_node.isValid() ? m_model.nodeFromIndex(m_node) : nullptr;
    const QList<ChannelAttribute> attributes = node ? ChannelAttributes::attributes(*node) : QList<ChannelAttribute>();
    // Drops surplus rows; in the remaining ones setItem() deletes the item it replaces.
    m_table->setRowCount(int(attributes.size()));
    for (int row = 0; row < attributes.size(); ++row) {
        m_table->setItem(row, 0, new QTableWidgetItem(QString::fromUtf8(attributes[row].name)));
        m_table->setItem(row, 1, new QTableWidgetItem(QString::fromUtf8(attributes[row].value)));
    }
    m_table->setEnabled(node != nullptr);
    m_add->setEnabled(node != nullptr);
    m_remove->setEnabled(node != nullptr && !attributes.isEmpty());
    // Depends on the recorded changes and not on the node shown: undo() may lead back to another
    // element.
    m_undoButton->setEnabled(!m_undo.empty());
    m_filling = false;
}

// The common path of adding, removing and editing. A list equal to the present one ends here,
// without a command or an undo step.
void AttributeTable::apply(const QList<ChannelAttribute> &attributes)
{
    ChannelNode *node = m_node.isValid() ? m_model.nodeFromIndex(m_node) : nullptr;
    if (!node)
        return;
    const QList<ChannelAttribute> before = ChannelAttributes::attributes(*node);
    if (before == attributes)
        return;
    bool accepted = false;
    // Captures by reference, and the result is read right after run() returns, so the change has
    // to be carried out within that call.
    const auto change = [&] { accepted = ChannelAttributes::setAttributes(m_model.tree(), node, attributes); };
    if (m_windowUndo)
        m_windowUndo->run(tr("attribute change"), change);
    else
        change();
    if (!accepted) {
        Prompts::current().warning(this, tr("Attributes"),
                                   tr("An attribute needs a name that XML allows (letters, digits, \"-\", \".\", "
                                      "\"_\", at most one \":\" as in itunes:name), and each name once."));
    } else {
        // Recorded for accepted changes alone, so that a rejected one leaves no empty step for
        // undo().
        m_undo.push_back({m_node, before});
    }
    // Needed in both cases: after a rejection it puts the node's attributes back over the refused
    // text, after a success it shows the new list and enables Undo.
    fill();
}

void AttributeTable::cellEdited(int row, int column)
{
    if (m_filling)
        return;
    const ChannelNode *node = m_node.isValid() ? m_model.nodeFromIndex(m_node) : nullptr;
    if (!node)
        return;
    // Starts from the node's list and replaces the edited part alone; the table row is the index
    // into that list, as fill() laid it out.
    QList<ChannelAttribute> attributes = ChannelAttributes::attributes(*node);
    if (row < 0 || row >= attributes.size())
        return;
    const QByteArray text = m_table->item(row, column)->text().toUtf8();
    // Blanks around a name are dropped, " href " becoming "href"; in a value they count and stay.
    if (column == 0)
        attributes[row].name = text.trimmed();
    else
        attributes[row].value = text;
    apply(attributes);
}

void AttributeTable::addAttribute()
{
    const ChannelNode *node = m_node.isValid() ? m_model.nodeFromIndex(m_node) : nullptr;
    if (!node)
        return;
    // A name of its own that the user then changes in place.
    QList<ChannelAttribute> attributes = ChannelAttributes::attributes(*node);
    QByteArray name = "name";
    // Tries "name", then "name2", "name3" and so on until one is free: with "name" and "name2"
    // taken, the result is "name3". A name used twice would be turned down in apply().
    for (int n = 2; ChannelAttributes::attribute(*node, name); ++n)
        name = "name" + QByteArray::number(n);
    attributes.append({name, {}});
    apply(attributes);
    // Comes after apply(), whose refill creates the row. With two attributes before, the list now
    // has three and row 2 is selected.
    m_table->setCurrentCell(int(attributes.size()) - 1, 0);
}

void AttributeTable::removeAttribute()
{
    const ChannelNode *node = m_node.isValid() ? m_model.nodeFromIndex(m_node) : nullptr;
    // currentRow() is -1 when no cell is current.
    const int row = m_table->currentRow();
    if (!node || row < 0)
        return;
    QList<ChannelAttribute> attributes = ChannelAttributes::attributes(*node);
    if (row >= attributes.size())
        return;
    attributes.removeAt(row);
    apply(attributes);
}

// Takes changes from the end of the list, passing over those whose element no longer exists, until
// one can be put back. If the last change belongs to a removed element and the one before to an
// existing one, a single call drops the first and undoes the second.
bool AttributeTable::undo()
{
    while (!m_undo.empty()) {
        const Change change = m_undo.back();
        m_undo.pop_back();
        ChannelNode *node = change.node.isValid() ? m_model.nodeFromIndex(change.node) : nullptr;
        if (!node)
            continue; // the element is gone: its changes go with it
        // Sets the old list directly and not through apply(), which would record the undoing as a
        // new change, and the next undo() would bring the undone state back.
        const auto putBack = [&] { ChannelAttributes::setAttributes(m_model.tree(), node, change.before); };
        if (m_windowUndo)
            m_windowUndo->run(tr("attribute change"), putBack);
        else
            putBack();
        // The table moves to the element just restored, even if another was shown.
        m_node = change.node;
        fill();
        return true;
    }
    // The list is empty by now, perhaps because its entries were just dropped; the refill disables
    // the Undo button.
    fill();
    return false;
}

// Touches headings, captions and hints alone; the cells hold the document's own data and are not
// translated.
void AttributeTable::retranslateUi()
{
    m_heading->setText(tr("Attributes"));
    m_table->setHorizontalHeaderLabels({tr("Name"), tr("Value")});
    m_add->setText(tr("Add"));
    m_add->setToolTip(tr("Add an attribute to the selected element"));
    m_remove->setText(tr("Remove"));
    m_remove->setToolTip(tr("Remove the selected attribute"));
    m_undoButton->setText(tr("Undo"));
    m_undoButton->setToolTip(tr("Undo the last change of an attribute"));
}

void AttributeTable::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}
