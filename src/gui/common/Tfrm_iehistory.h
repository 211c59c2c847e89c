#pragma once

#include <QDialog>

class QTreeWidget;
class QTreeWidgetItem;

// "Insert link from Internet Explorer cache": lists the addresses of the browser history and
// hands the chosen one to its caller. Ends with Accepted on "&OK" (with or without a
// selected row) and on a double-clicked row; chosenLink() is empty when no row was selected.
class Tfrm_iehistory : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrm_iehistory(QWidget *parent = nullptr);

    QString chosenLink() const { return m_chosenLink; }

    // Reads the history and appends a row for each address that is not skipped; rows
    // already listed stay.
    void Button1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Button2Click();
    void ListView1DblClick(QTreeWidgetItem *item);

    QTreeWidget *m_list;
    QString m_chosenLink;
};
