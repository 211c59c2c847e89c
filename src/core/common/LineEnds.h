#pragma once

#include <QString>

// Line ends of texts written for others to read back: bodies and article files use CR LF.
namespace LineEnds {

// Splits the text into lines at CR LF, LF or a lone CR and joins them again with CR LF after
// every line. An empty text stays empty.
QString joinLinesCrLf(const QString &text);

} // namespace LineEnds
