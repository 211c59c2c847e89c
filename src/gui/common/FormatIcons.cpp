/*
 * Paints each toolbar icon on a transparent 16 by 16 pixmap with the given colour and returns it
 * as a QIcon. Nothing is cached, so a changed text colour needs a new call.
 */
#include "gui/common/FormatIcons.h"

#include <QPainter>
#include <QPixmap>

namespace FormatIcons {

// Four lines of text, aligned like the paragraph alignment the button sets.
QIcon alignment(Qt::Alignment alignment, const QColor &color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(color, 1.5));
    const int widths[] = {14, 9, 14, 9};
    for (int i = 0; i < 4; ++i) {
        const int width = widths[i];
        // Left is the fallback, also for justified text. The long lines start at 1 in all three
        // cases; the short ones of width 9 start at 1, at 3 when centred and at 6 when
        // right-aligned.
        int left = 1;
        if (alignment & Qt::AlignHCenter)
            left = (16 - width) / 2;
        else if (alignment & Qt::AlignRight)
            left = 15 - width;
        const qreal y = 2.5 + i * 3.5;
        painter.drawLine(QPointF(left, y), QPointF(left + width, y));
    }
    return QIcon(pixmap);
}

// A picture frame with a hill and a sun.
QIcon image(const QColor &color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.2));
    painter.drawRect(QRectF(1.5, 2.5, 13, 11));
    // Set only after the frame is drawn, so that the frame stays hollow.
    painter.setBrush(color);
    painter.drawPolygon(QPolygonF({QPointF(2, 13), QPointF(7, 7), QPointF(10, 10), QPointF(14, 13)}));
    painter.drawEllipse(QPointF(11, 5.5), 1.5, 1.5);
    return QIcon(pixmap);
}

// Two chain links.
QIcon link(const QColor &color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.6));
    // With the origin in the middle, both links lie on one axis, overlap by one unit and turn
    // together.
    painter.translate(8, 8);
    painter.rotate(-45);
    painter.drawRoundedRect(QRectF(-7.5, -2.5, 8, 5), 2.5, 2.5);
    painter.drawRoundedRect(QRectF(-0.5, -2.5, 8, 5), 2.5, 2.5);
    return QIcon(pixmap);
}

} // namespace FormatIcons
