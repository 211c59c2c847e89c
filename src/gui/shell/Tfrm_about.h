#pragma once

#include <QDialog>

class QLabel;

// The about window: the product picture with the version text; Escape or a click on the
// picture closes it.
class Tfrm_about : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrm_about(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    QLabel *Image1;
    QLabel *Label1;
};
