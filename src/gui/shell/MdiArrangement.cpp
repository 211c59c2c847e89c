#include "gui/shell/MdiArrangement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

#include <algorithm>

namespace MdiArrangement {

void arrangeMinimized(QMdiArea *area)
{
    // Lines up the minimised windows along the bottom edge of the frame.
    int x = 0;
    int y = area->viewport()->height();
    for (QMdiSubWindow *sub : area->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isMinimized())
            continue;
        const QSize size = sub->size();
        if (x > 0 && x + size.width() > area->viewport()->width()) {
            x = 0;
            y -= size.height();
        }
        sub->move(x, y - size.height());
        x += size.width();
    }
}

void cascade(QMdiArea *area)
{
    // Every window fits the area with its bottom edge (and the Save buttons there) in sight:
    // the windows step down and right by a title bar's height from the top-left corner.
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *sub : area->subWindowList(QMdiArea::StackingOrder)) {
        if (!sub->isMinimized())
            windows << sub;
    }
    if (windows.isEmpty())
        return;
    const QRect room = area->viewport()->rect();
    const int step = std::max(20, area->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4);
    const int count = int(windows.size());
    const int width = std::max(room.width() * 4 / 5, room.width() - step * (count - 1));
    const int height = std::max(room.height() / 2, room.height() - step * (count - 1));
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow *sub = windows.at(i);
        sub->showNormal();
        const int x = std::min(step * i, std::max(0, room.width() - width));
        const int y = std::min(step * i, std::max(0, room.height() - height));
        sub->setGeometry(x, y, std::min(width, room.width()), std::min(height, room.height()));
        sub->raise();
    }
}

void tile(QMdiArea *area, Qt::Orientation orientation)
{
    // Horizontally: full-width windows stacked one above the other; vertically: side by side.
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *sub : area->subWindowList(QMdiArea::StackingOrder)) {
        if (!sub->isMinimized())
            windows.prepend(sub);
    }
    if (windows.isEmpty())
        return;
    const QRect room = area->viewport()->rect();
    const int count = int(windows.size());
    // A window squeezed below the least its layout needs would draw its fields over each
    // other: then the other direction, or a cascade when neither fits.
    QSize least;
    for (QMdiSubWindow *sub : std::as_const(windows))
        least = least.expandedTo(sub->minimumSizeHint());
    const auto fits = [&](Qt::Orientation direction) {
        return direction == Qt::Horizontal ? room.height() / count >= least.height()
                                           : room.width() / count >= least.width();
    };
    if (!fits(orientation)) {
        const Qt::Orientation other = orientation == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal;
        if (!fits(other)) {
            cascade(area);
            return;
        }
        orientation = other;
    }
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow *sub = windows.at(i);
        sub->showNormal();
        if (orientation == Qt::Horizontal) {
            const int top = room.height() * i / count;
            sub->setGeometry(0, top, room.width(), room.height() * (i + 1) / count - top);
        } else {
            const int left = room.width() * i / count;
            sub->setGeometry(left, 0, room.width() * (i + 1) / count - left, room.height());
        }
    }
}

} // namespace MdiArrangement
