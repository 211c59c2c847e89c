/*
 * Places an editor tool window near the main window and builds the picture for its left edge.
 */
#include "ToolWindowLook.h"

#include <QFile>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

void ToolWindowLook::placeBesideMainWindow(QWidget *dialog, QWidget *owner)
{
    if (!owner)
        return;
    // window() climbs to the top-level window, so `owner` may be a control deep inside it.
    const QWidget *main = owner->window();
    dialog->move(main->frameGeometry().topLeft() + QPoint(30, 50));
}

QLabel *ToolWindowLook::createSidePicture(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("sidePicture"));
    label->setFixedWidth(72);
    label->setScaledContents(true);
    QPixmap picture;
    if (QFile::exists(QStringLiteral(":/logo")))
        picture.load(QStringLiteral(":/logo"));
    // Also true when the resource exists but cannot be decoded, so the label gets a picture either
    // way.
    if (picture.isNull()) {
        picture = QPixmap(72, 240);
        QPainter p(&picture);
        QLinearGradient gradient(0, 0, 0, 240);
        gradient.setColorAt(0, QColor(0x2b, 0x4f, 0x81));
        gradient.setColorAt(1, QColor(0x9c, 0xb9, 0xdf));
        p.fillRect(picture.rect(), gradient);
    }
    label->setPixmap(picture);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return label;
}
