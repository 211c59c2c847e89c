#pragma once

#include <QIcon>

// The picture of a channel tree node by its image index: 0 plain, 1 channel element,
// 2 item. Any other index shows the plain picture.
QIcon nodeIcon(int imageIndex);
