#pragma once

#include "gui/common/TranslatedTexts.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class QTableWidget;
class QToolButton;

// A table of elements that repeat (persons, funding links, soundbites) with "Add" and
// "Remove" beside it: one row per element, one column per value. Its controls are named
// `tableName`, `buttonPrefix` + "Add" and `buttonPrefix` + "Remove".
class RowsTable : public QWidget
{
    Q_OBJECT

public:
    RowsTable(const QString &tableName, const QString &buttonPrefix, int columns, QWidget *parent = nullptr);

    QTableWidget *table() const { return m_table; }
    QToolButton *addButton() const { return m_add; }
    QToolButton *removeButton() const { return m_remove; }

    // Each row's texts, trimmed; rows with no text at all are left out.
    QList<QStringList> rows() const;
    // Shows `rows` without reporting an edit.
    void setRows(const QList<QStringList> &rows);
    // The column headers, as `texts` gives them in the interface language.
    void setHeaders(std::function<QStringList()> texts);

Q_SIGNALS:
    // A cell changed or a row went; a new empty row is no change yet.
    void edited();

protected:
    void changeEvent(QEvent *event) override;

private:
    void addRow();
    void removeRow();

    QTableWidget *m_table;
    QToolButton *m_add, *m_remove;
    TranslatedTexts m_texts;
};
