/*
 * Paints an orange gradient strip carrying the version text as a label for a dialog's left edge,
 * and moves a dialog to a fixed offset from its parent's top-level window.
 */
#include "ImportWindowParts.h"

#include "common/Product.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace ImportWindowParts {

QLabel *sidePicture(QWidget *parent)
{
    QPixmap picture(72, 260);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, picture.height());
    gradient.setColorAt(0, QColor(0xF0, 0x8A, 0x24));
    gradient.setColorAt(1, QColor(0x7A, 0x2E, 0x05));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSize(14);
    painter.setFont(font);
    // The origin moves to x = 72 / 2 + 6 = 42 and y = 260 - 12 = 248 before the quarter turn, so
    // the text runs upward from near the bottom.
    painter.translate(picture.width() / 2 + 6, picture.height() - 12);
    painter.rotate(-90);
    painter.drawText(0, 0, QString::fromLatin1(Product::kVersionText));
    painter.end();

    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("sidePicture"));
    label->setPixmap(picture);
    label->setScaledContents(true);
    label->setMinimumWidth(picture.width());
    label->setMaximumWidth(picture.width());
    return label;
}

void placeBesideMainWindow(QWidget *dialog, QWidget *parent)
{
    // Without a parent the dialog's position is left alone.
    if (parent)
        dialog->move(parent->window()->frameGeometry().topLeft() + QPoint(30, 50));
}

} // namespace ImportWindowParts
