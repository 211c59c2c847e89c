/*
 * Keeps a small editable table with buttons to add and remove rows, and gives its content as lists
 * of strings. Cell changes go out as edited() through the table's itemChanged signal. That signal
 * also comes when code sets items, so setRows() and addRow() block it while they work, and
 * removeRow(), which causes none, emits edited() itself.
 */
#include "gui/channel/RowsTable.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

RowsTable::RowsTable(const QString &tableName, const QString &buttonPrefix, int columns, QWidget *parent)
    : QWidget(parent), m_table(new QTableWidget(0, columns, this)), m_add(new QToolButton(this)),
      m_remove(new QToolButton(this))
{
    m_table->setObjectName(tableName);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A click on the chosen cell edits it: the role and group pickers open at once.
    m_table->setEditTriggers(m_table->editTriggers() | QAbstractItemView::SelectedClicked);
    // Tab goes on to the next control, as in the rest of the form; arrows move between cells.
    m_table->setTabKeyNavigation(false);
    // One line a row: an address is cut off at the end, not wrapped into a second line.
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    // Row height follows the font: a font 16 pixels high gives rows of 24.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 8);
    m_table->setMinimumHeight(90);
    m_table->setMaximumHeight(130);
    m_add->setObjectName(buttonPrefix + QStringLiteral("Add"));
    m_remove->setObjectName(buttonPrefix + QStringLiteral("Remove"));
    // Both buttons as wide as the wider one's text, in every language.
    for (QToolButton *button : {m_add, m_remove})
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_texts.add([this] {
        m_add->setText(tr("Add"));
        m_remove->setText(tr("Remove"));
    });

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);

    // Forwards every item change, typed or made by code, unless the table's signals are blocked.
    connect(m_table, &QTableWidget::itemChanged, this, &RowsTable::edited);
    connect(m_add, &QToolButton::clicked, this, &RowsTable::addRow);
    connect(m_remove, &QToolButton::clicked, this, &RowsTable::removeRow);
}

void RowsTable::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        m_texts.apply();
    QWidget::changeEvent(event);
}

void RowsTable::setHeaders(std::function<QStringList()> texts)
{
    // Keeps the function and not its result, so that a language change fetches the headers again.
    m_texts.add([this, texts = std::move(texts)] { m_table->setHorizontalHeaderLabels(texts()); });
}

QList<QStringList> RowsTable::rows() const
{
    QList<QStringList> found;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        QStringList texts;
        bool any = false;
        for (int column = 0; column < m_table->columnCount(); ++column) {
            const QTableWidgetItem *item = m_table->item(row, column);
            // A cell may have no item and then counts as empty. Empty cells stay in the list, so
            // each row has as many texts as there are columns: a blank cell and " host " give ""
            // and "host".
            texts << (item ? item->text().trimmed() : QString());
            any = any || !texts.last().isEmpty();
        }
        if (any)
            found << texts;
    }
    return found;
}

void RowsTable::setRows(const QList<QStringList> &rows)
{
    // Blocks the table's own signals until the function returns; the model's still reach the view,
    // so it repaints.
    const QSignalBlocker quiet(m_table);
    m_table->setRowCount(int(rows.size()));
    for (int row = 0; row < m_table->rowCount(); ++row) {
        // value() gives an empty text where a row is shorter than the table. The table owns the
        // new items and deletes those they replace.
        for (int column = 0; column < m_table->columnCount(); ++column)
            m_table->setItem(row, column, new QTableWidgetItem(rows.at(row).value(column)));
    }
}

void RowsTable::addRow()
{
    // The block ends with this function, before the user types, so the first text entered in the
    // new row is reported.
    const QSignalBlocker quiet(m_table);
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    for (int column = 0; column < m_table->columnCount(); ++column)
        m_table->setItem(row, column, new QTableWidgetItem);
    m_table->setCurrentCell(row, 0);
    m_table->editItem(m_table->item(row, 0));
}

void RowsTable::removeRow()
{
    // currentRow() is -1 when no cell is current; nothing is removed or reported then.
    if (m_table->currentRow() < 0)
        return;
    m_table->removeRow(m_table->currentRow());
    Q_EMIT edited();
}
