/*
 * Shows a frameless, fixed-size picture with the version text on top and closes on a mouse release
 * or on letting go of Escape. The mouse arrives through an event filter on the picture label, the
 * keys through the dialog's own handlers.
 */
#include "gui/shell/Tfrm_about.h"

#include "core/common/Product.h"
#include "gui/common/DialogPlacement.h"
#include "gui/common/ShellArt.h"

#include <QKeyEvent>
#include <QLabel>

Tfrm_about::Tfrm_about(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), Image1(new QLabel(this)), Label1(new QLabel(Image1))
{
    setObjectName(QStringLiteral("frm_about"));
    setFixedSize(410, 204);
    setStyleSheet(QStringLiteral("Tfrm_about { background: black; }"));

    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(ShellArt::productPicture());
    Image1->setGeometry(2, 2, 406, 199);
    Image1->installEventFilter(this);

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setText(QLatin1String(Product::kVersionText));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setStyleSheet(QStringLiteral("color: #fbf4e4; background: transparent;"));
    // The text lies on the picture, so clicks on it must pass through to Image1, where the filter
    // waits for them.
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Label1->move(136, 152);
    Label1->adjustSize();

    DialogPlacement::centredOn(this, parent);
}

bool Tfrm_about::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrm_about::keyPressEvent(QKeyEvent *event)
{
    // Only releasing Escape closes the window (below); no other key does.
    event->accept();
}

void Tfrm_about::keyReleaseEvent(QKeyEvent *event)
{
    // keyPressEvent swallows the press, so QDialog's own closing on Escape does not run first.
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QDialog::keyReleaseEvent(event);
}
