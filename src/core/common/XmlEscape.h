#pragma once

#include <QByteArray>

namespace XmlEscape {

// Escapes a value for XML character data: "<" and ">" always, "&" unless it already starts a
// character or entity reference ("&amp;", "&#233;", "&#x2014;", "&nbsp;"), so values that
// users escaped by hand stay as they are.
QByteArray text(const QByteArray &value);

} // namespace XmlEscape
