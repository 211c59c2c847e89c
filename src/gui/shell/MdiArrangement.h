#pragma once

#include <qnamespace.h>

class QMdiArea;

// The Window menu's ways of laying out the main window's channel windows.
namespace MdiArrangement {

// Lines up the minimised windows along the bottom edge of the area.
void arrangeMinimized(QMdiArea *area);
// Every window fits the area with its bottom edge in sight, each a title bar lower and further
// right than the one before.
void cascade(QMdiArea *area);
// Horizontally: full-width windows one above the other; vertically: side by side. A direction
// that would squeeze the windows below their least size gives way to the other one, or to a
// cascade when neither fits.
void tile(QMdiArea *area, Qt::Orientation orientation);

} // namespace MdiArrangement
