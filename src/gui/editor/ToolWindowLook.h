#pragma once

class QWidget;
class QLabel;

// Shared look of the editor's small tool windows.
namespace ToolWindowLook {

// Places `dialog` 30 pixels right of and 50 pixels below the top-left corner of the main
// window that `owner` belongs to. Does nothing without an owner.
void placeBesideMainWindow(QWidget *dialog, QWidget *owner);

// The side picture shown down the left edge of a tool window: the program's "logo" picture
// when the resources hold one (":/logo"), otherwise a drawn stand-in.
QLabel *createSidePicture(QWidget *parent);

} // namespace ToolWindowLook
