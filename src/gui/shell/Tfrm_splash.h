#pragma once

#include <QDialog>

class QTimer;

// The start-up picture: frameless, centred on the desktop, closes itself after four seconds.
class Tfrm_splash : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kShowMilliseconds = 4000;

    explicit Tfrm_splash(QWidget *parent = nullptr);

    QTimer *timer() const { return Timer1; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Timer1Timer();

    QTimer *Timer1;
};
