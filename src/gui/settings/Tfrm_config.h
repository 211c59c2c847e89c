/*
 * Declares a dialog that holds its widgets as plain pointers: Qt's parent chain owns them, and
 * buildUi sets them during construction, so no method may use them earlier. Two small row types
 * tie a setting's name to its widget, which lets loading and saving run as loops.
 */
#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class QPushButton;

// The configuration window: every user setting on three pages. It reads the settings when it
// opens and writes all of them, in a fixed order, when "&Save details" is pressed.
class Tfrm_config : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrm_config(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // A row owns nothing: the name points to a constant and the edit belongs to the dialog, so
    // rows are cheap to build and copy. The flag must agree between reading and writing.
    struct TextField
    {
        const char *name;
        QLineEdit *edit;
        bool isProtected;
    };
    struct FlagField
    {
        const char *name;
        QCheckBox *box;
    };

    void buildUi();
    void retranslateUi();
    // The order of the rows is part of the behaviour, for both loading and saving.
    QList<TextField> textFields() const;
    QList<FlagField> flagFields() const;
    void FormCreate();
    void FormKeyUp(QKeyEvent *event);
    void Button1Click();
    void Label16Click();
    void SpeedButton1Click();
    void SpeedButton2Click();

    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QWidget *TabSheet2;
    QWidget *TabSheet3;

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
    QLineEdit *naam, *emailaddress, *website, *r_servername, *r_username, *r_password;
    QCheckBox *loadarticle;

    QLabel *Label8, *Label9, *Label10, *Label11, *Label12;
    QLineEdit *ib_servername, *ib_username, *ib_password, *ib_remotepath;
    QCheckBox *exp_blog_to_feed, *b_preview, *bupload;

    QGroupBox *GroupBox1;
    QLabel *Label13, *Label14, *Label15, *Label16;
    QLineEdit *gb_username, *gb_password, *gb_serveraddress;

    QCheckBox *blogrun;
    QToolButton *SpeedButton2;
    QToolButton *SpeedButton1;
    QPushButton *button1;
};
