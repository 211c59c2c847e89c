#pragma once

class QWidget;

// A page whose content scrolls when the window is too small for it, so that what sits below
// the page (a window's button row) always stays in view.
namespace ScrollingPage {

// Fills `page` with a frameless scroll area and returns the widget inside it: the page's
// layout goes on that widget. Controls added to that layout are still found below `page`.
QWidget *content(QWidget *page);

} // namespace ScrollingPage
