#include "NodeIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>

namespace {

// Drawn stand-ins until the artwork arrives; only this file needs to change for it.
QPixmap drawIcon(int kind)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    case 1: { // channel element: a blue tag
        QPainterPath tag;
        tag.moveTo(2, 4);
        tag.lineTo(10, 4);
        tag.lineTo(14, 8);
        tag.lineTo(10, 12);
        tag.lineTo(2, 12);
        tag.closeSubpath();
        p.setPen(QPen(QColor(0x1f, 0x4e, 0x8c), 1));
        p.setBrush(QColor(0x5b, 0x8f, 0xd6));
        p.drawPath(tag);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(10, 8), 1.3, 1.3);
        break;
    }
    case 2: { // item: an orange page with lines
        p.setPen(QPen(QColor(0xa8, 0x5a, 0x00), 1));
        p.setBrush(QColor(0xff, 0xb3, 0x47));
        p.drawRoundedRect(QRectF(3.5, 1.5, 9, 13), 1.5, 1.5);
        p.setPen(QPen(QColor(0x80, 0x40, 0x00), 1));
        for (int y = 5; y <= 11; y += 3)
            p.drawLine(QPointF(5.5, y + 0.5), QPointF(10.5, y + 0.5));
        break;
    }
    default: // plain node: a small grey dot
        p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
        p.setBrush(QColor(0xc8, 0xc8, 0xc8));
        p.drawEllipse(QPointF(8, 8), 3.5, 3.5);
        break;
    }
    return pixmap;
}

} // namespace

QIcon nodeIcon(int imageIndex)
{
    const int kind = (imageIndex >= 1 && imageIndex <= 2) ? imageIndex : 0;
    // The cache lives and dies with the application, unlike a static icon.
    const QString key = QStringLiteral("tallowmere-node-icon-%1").arg(kind);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = drawIcon(kind);
        QPixmapCache::insert(key, pixmap);
    }
    return QIcon(pixmap);
}
