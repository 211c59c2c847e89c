/*
 * Shows a small notice of fixed size above other windows while its owner loads a page. A repeating
 * timer asks for the text panel to be painted again; it runs from construction on, stops when the
 * window is closed and starts again when it is shown. The texts are set in one place, used at
 * construction and after a language change.
 */
#include "gui/common/Tfrm_busy.h"

#include "gui/common/DialogPlacement.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

// CustomizeWindowHint with only a title hint asks for a title bar without a close button.
Tfrm_busy::Tfrm_busy(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      Panel1(new QLabel(this)), Timer1(new QTimer(this))
{
    setObjectName(QStringLiteral("frm_busy"));
    setFixedSize(366, 55);

    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(2);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    font.setBold(true);
    Panel1->setFont(font);
    Panel1->setStyleSheet(QStringLiteral("color: #d00000;"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Panel1);

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTickMilliseconds);
    connect(Timer1, &QTimer::timeout, this, &Tfrm_busy::Timer1Timer);
    Timer1->start();

    retranslateUi();
    DialogPlacement::centredOn(this, parent);
}

void Tfrm_busy::retranslateUi()
{
    setWindowTitle(tr("Loading document"));
    Panel1->setText(tr("Loading webdocument, one moment please"));
}

void Tfrm_busy::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void Tfrm_busy::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Needed for a window shown again after closeEvent() stopped the timer; on a running timer it
    // only restarts the interval.
    Timer1->start();
}

void Tfrm_busy::closeEvent(QCloseEvent *event)
{
    Timer1->stop();
    QDialog::closeEvent(event);
}

void Tfrm_busy::Timer1Timer()
{
    // The event loop that delivers the tick also paints: the tick only asks for the panel to be
    // painted again.
    Panel1->update();
}
