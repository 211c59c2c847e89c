#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// What XML 1.0 lets a document carry, for UTF-8 bytes: names (as the fourth edition and Qt's
// reader have them) and text. The
// writers check what they are handed with these, so that they never write what a reader
// refuses; the quick reader checks names with them as a namespace-aware reader would.
namespace XmlNames {

// An XML name without a colon (a namespace prefix or local name).
bool isNcName(QByteArrayView name);
// An XML name with at most one colon, not at either end: what a namespace-aware reader
// accepts as an element or attribute name.
bool isQualifiedName(QByteArrayView name);

// Valid UTF-8 of characters XML allows (no control characters other than tab and line ends,
// no U+FFFE or U+FFFF).
bool isText(QByteArrayView text);
// Where isText() fails: the code point that cannot be carried, or -1 for bytes that are not
// UTF-8. Unset when the text is good.
std::optional<qint32> firstBadCharacter(QByteArrayView text);
// A short description of that character for a message: "U+0001" or "bytes that are not UTF-8".
QString describeBadCharacter(qint32 code);

} // namespace XmlNames
