/*
 * Shows the product picture in a frameless dialog that a single-shot timer closes. The constructor
 * only prepares the timer; showEvent starts it, and the timeout closes the dialog, which also ends
 * a modal exec.
 */
#include "gui/shell/Tfrm_splash.h"

#include "gui/common/DialogPlacement.h"
#include "gui/common/ShellArt.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

Tfrm_splash::Tfrm_splash(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), Timer1(new QTimer(this))
{
    setObjectName(QStringLiteral("frm_splash"));
    setFixedSize(410, 201);

    auto *panel = new QLabel(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setAlignment(Qt::AlignCenter);
    panel->setStyleSheet(QStringLiteral("background: black;"));
    panel->setPixmap(ShellArt::productPicture());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(kShowMilliseconds);
    connect(Timer1, &QTimer::timeout, this, &Tfrm_splash::Timer1Timer);

    DialogPlacement::centredOn(this, nullptr);
}

void Tfrm_splash::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Started here and not in the constructor, so the time counts from when the picture is shown.
    Timer1->start();
}

void Tfrm_splash::Timer1Timer()
{
    Timer1->stop();
    close();
}
