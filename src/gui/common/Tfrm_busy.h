#pragma once

#include <QDialog>

class QLabel;
class QTimer;

// "Loading webdocument, one moment please": shown without blocking while a page loads, its
// panel painted again every 25 ms. It runs no events itself: its owner starts the load and
// returns to the program's event loop, which paints it, and closes it when the load ends.
class Tfrm_busy : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kTickMilliseconds = 25;

    explicit Tfrm_busy(QWidget *parent = nullptr);

    QTimer *timer() const { return Timer1; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
    void Timer1Timer();

    QLabel *Panel1;
    QTimer *Timer1;
};
