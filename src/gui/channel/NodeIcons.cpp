/*
 * Turns a tree node's image index into its ShellArt icon, falling back to the plain picture for
 * other indexes.
 */
#include "gui/channel/NodeIcons.h"

#include "gui/common/ShellArt.h"

QIcon nodeIcon(int imageIndex)
{
    switch (imageIndex) {
    case 1:
        return ShellArt::nodeIcon(ShellArt::NodeIcon::ChannelElement);
    case 2:
        return ShellArt::nodeIcon(ShellArt::NodeIcon::Item);
    default:
        return ShellArt::nodeIcon(ShellArt::NodeIcon::Plain);
    }
}
