#pragma once

class QLabel;
class QWidget;

// Pieces the two import windows share.
namespace ImportWindowParts {

// The tall picture at the window's left edge.
QLabel *sidePicture(QWidget *parent);

// Tool windows stand 30 pixels right of and 50 pixels below the main window's top-left corner.
void placeBesideMainWindow(QWidget *dialog, QWidget *parent);

} // namespace ImportWindowParts
