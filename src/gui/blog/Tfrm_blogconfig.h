#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Blog Configuration": the blog's name, owner and e-mail address, kept in the blog database.
class Tfrm_blogconfig : public QDialog
{
    Q_OBJECT

public:
    // Shows the window modally; when the blog database is missing only the error is shown.
    static void showModal(QWidget *parent);

    explicit Tfrm_blogconfig(QWidget *parent = nullptr);

    // Reads the blog information; false (after telling the user) when it cannot be read.
    bool loadRecord();
    // "&Change data": writes the three texts and closes; stays open when the write fails.
    void changeData();

private:
    QLabel *m_image;
    QLineEdit *m_name;
    QLineEdit *m_owner;
    QLineEdit *m_email;
    // The id of the record read, to write it back; 0 when the table held none.
    int m_recordId = 0;
};
