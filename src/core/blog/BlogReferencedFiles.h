#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace BlogReferencedFiles {

// The stylesheets and pictures one HTML page references, in document order, duplicates kept:
// every SRC and BACKGROUND value and every HREF value whose extension is exactly ".css".
// Attribute names are compared without case; values are taken as the page gives them, with one
// pair of enclosing quotes removed.
QStringList process_images(const QByteArray &html);

// The extension of a referenced value: from the last "." after the last "\" or ":".
QString extension(const QString &value);
// The name a referenced file gets in the published folder: the text after the last "\" or ":".
QString namePart(const QString &value);

} // namespace BlogReferencedFiles

// Copies referenced files from the template folder into the published folder. A value is a
// path relative to the template folder; it is copied only when the source lies inside the
// template folder and the target inside the published folder, so a page cannot pull in a file
// from elsewhere on the disk. Failed copies are skipped without a message.
class ReferencedFileCopier
{
public:
    ReferencedFileCopier(const QString &templateFolder, const QString &publishedFolder);

    // Copies every listed value; `status` hears "Copying image file # i" before each.
    void copyAll(const QStringList &values, const std::function<void(const QString &)> &status);
    // Copies one value; false when it was refused or the copy failed.
    bool copy(const QString &value);
    // The run wrote a page of this name into the published folder: a later copy to it must
    // not be skipped.
    void forgetTarget(const QString &name) { m_copied.remove(m_publishedRoot + QLatin1Char('/') + name); }

private:
    QString m_templateRoot;  // canonical, without a final "/"
    QString m_publishedRoot; // canonical, without a final "/"
    // Target path -> source it was last copied from in this run; copying the same file to the
    // same place again would not change the result.
    QHash<QString, QString> m_copied;
};
