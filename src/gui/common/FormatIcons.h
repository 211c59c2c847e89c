#pragma once

#include <QColor>
#include <QIcon>

// Small drawn icons of the HTML editing toolbars, in the colour of the button text.
namespace FormatIcons {

// Four lines of text, aligned as the button aligns the paragraph.
QIcon alignment(Qt::Alignment alignment, const QColor &color);
// A picture frame with a hill and a sun.
QIcon image(const QColor &color);
// Two chain links.
QIcon link(const QColor &color);

} // namespace FormatIcons
