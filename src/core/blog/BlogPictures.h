#pragma once

#include <QString>

#include <optional>

// Pictures a blog entry takes from the disk. They are copied into the template folder and
// referenced by their bare name, so the publisher copies them next to the pages (the published
// folder and its upload are flat) and the editor shows them from the same place.
namespace BlogPictures {

// The file types taken: pictures a browser shows. Nothing else can land among the templates.
bool isPictureName(const QString &name);

// The name a picture gets in that folder: letters, digits, ".", "-" and "_" are kept, any
// other character becomes "-"; never empty.
QString safeFileName(const QString &name);

// Copies the picture at `sourcePath` into `templateFolder` and returns its address relative to
// the template folder (its name). A picture already in the template folder is referenced
// where it is. When another file holds the name, the copy is numbered
// ("name-2.png", "name-3.png", ...); a file with the same bytes is reused. nullopt, with the
// file and the system's reason in `error`, when the picture cannot be read or copied.
std::optional<QString> copyIntoTemplate(const QString &sourcePath, const QString &templateFolder, QString *error);

} // namespace BlogPictures
