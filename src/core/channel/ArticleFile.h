#pragma once

#include <QString>

// The item article as a local HTML file: a whole HTML document around the article's body,
// plain ASCII (every character above 127 as a decimal character reference) with CR LF line ends.
namespace ArticleFile {

// Every code point above 127 as "&#" + its decimal number + ";" ("é" is "&#233;", "😀" is
// "&#128512;"); a lone surrogate becomes the replacement character's reference.
QString asciiHtml(const QString &text);
// A whole HTML document around `bodyHtml`, every line ended by CR LF.
QString document(const QString &bodyHtml);
// Writes document(bodyHtml) as ASCII, atomically: a file that cannot be written stays as it was.
bool write(const QString &path, const QString &bodyHtml, QString *error = nullptr);

} // namespace ArticleFile
