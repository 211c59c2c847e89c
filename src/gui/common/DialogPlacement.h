#pragma once

class QWidget;

namespace DialogPlacement {

// Tool windows stand 30 pixels right of and 50 pixels below the main window's top-left corner.
void besideMainWindow(QWidget *dialog, const QWidget *anyWidgetOfMainWindow);
// Centred over the given window (or the screen when there is none).
void centredOn(QWidget *dialog, const QWidget *over);

} // namespace DialogPlacement
