#pragma once

#include <QPoint>
#include <QWidget>

// Tool windows open 30 pixels right of and 50 pixels below the main window's top-left corner.
inline void placeToolWindow(QWidget *window, const QWidget *parent)
{
    if (parent)
        window->move(parent->window()->pos() + QPoint(30, 50));
}
