/*
 * Moves a dialog relative to another window or the screen, working from the geometry at the moment
 * of the call.
 */
#include "gui/common/DialogPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace DialogPlacement {

void besideMainWindow(QWidget *dialog, const QWidget *anyWidgetOfMainWindow)
{
    if (!anyWidgetOfMainWindow)
        return;
    dialog->move(anyWidgetOfMainWindow->window()->pos() + QPoint(30, 50));
}

void centredOn(QWidget *dialog, const QWidget *over)
{
    QRect area;
    if (over)
        area = over->window()->frameGeometry();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // The dialog's current size counts, so size it first. No window and no screen leaves the area
    // invalid and the dialog unmoved.
    if (area.isValid())
        dialog->move(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
}

} // namespace DialogPlacement
