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

// True when `text` would come out of text() otherwise than out of all(): it holds an "&" that
// starts a reference (kept or turned into a numeric one).
bool hasReference(const QByteArray &text);

// Escapes "&", "<" and ">" wherever they stand: for text that is a feed's own, references
// already resolved.
QByteArray all(const QByteArray &value);
// As all(), for a quoted attribute value: '"' escaped too, and the white space an XML reader
// would fold into blanks (tab, line feed, carriage return) kept as character references.
QByteArray attributeValue(const QByteArray &value);

} // namespace XmlEscape
