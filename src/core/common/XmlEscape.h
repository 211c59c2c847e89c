#pragma once

#include <QByteArray>

namespace XmlEscape {

// Escapes a value for XML character data: "<" and ">" always, "&" unless it already starts a
// reference an XML reader accepts ("&amp;", "&#233;", "&#x2014;"), so values that users
// escaped by hand stay as they are. HTML entities XML does not know ("&nbsp;", "&rsquo;") are
// written as numeric references to the same characters; any other "&" is escaped.
QByteArray text(const QByteArray &value);
// As text(), and '"' and "'" escaped too: for a value in a quoted attribute, or HTML text
// whose place is not known.
QByteArray attribute(const QByteArray &value);

} // namespace XmlEscape
