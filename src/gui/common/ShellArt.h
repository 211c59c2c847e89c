#pragma once

#include <QIcon>
#include <QPixmap>

class QLabel;
class QWidget;

// The program's own pictures and icons. Icons come from the desktop theme where one fits,
// with our own drawing as the fallback.
namespace ShellArt {

enum class Icon {
    Application,
    NewChannel,
    OpenChannel,
    BlogTool,
    CloseWindow,
    PagePrevious,
    PageNext,
    PageGlobal,
    PageBlog,
    PageExternal,
};

// The three pictures of channel tree nodes.
enum class NodeIcon { Plain, ChannelElement, Item };

QIcon icon(Icon which);
QIcon nodeIcon(NodeIcon which);

// The product picture of the splash and about windows (406 x 199).
QPixmap productPicture();
// The side picture ("logo") of the tool windows, drawn at the given size.
QPixmap sidePicture(const QSize &size);
// The side picture as the tall label at a tool window's left edge.
QLabel *sidePictureLabel(QWidget *parent);

} // namespace ShellArt
