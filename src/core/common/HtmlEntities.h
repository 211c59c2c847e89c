#pragma once

#include <QByteArray>
#include <QString>

namespace HtmlEntities {

// The text an HTML named character reference stands for ("rsquo" gives U+2019, "NotSquareSubset"
// two characters), or a null string when HTML does not know the name. The name comes without
// "&" and ";". The table is gumbo's, the one the HTML readers of this program use.
QString decode(const QByteArray &name);

} // namespace HtmlEntities
