#pragma once

#include <QByteArray>
#include <QCoreApplication>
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

// How many times the texts that every listed value needs occur in the page: "src" and
// "background" in any case, ".css" in lower case. A page without them lists nothing.
qsizetype referenceHints(const QByteArray &html);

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
    Q_DECLARE_TR_FUNCTIONS(ReferencedFileCopier)

public:
    ReferencedFileCopier(const QString &templateFolder, const QString &publishedFolder);

    // Takes over the writing of a copy (the target relative to the published folder, the
    // source's full path); without one, files are copied directly.
    using Writer = std::function<bool(const QString &target, const QString &source)>;
    void setWriter(Writer writer) { m_writer = std::move(writer); }
    // Hears, once per value, why a referenced file is not copied because it leads outside
    // the template folder (a link to a file elsewhere, a "../" path).
    void setNoticeOutlet(std::function<void(const QString &text)> outlet) { m_notice = std::move(outlet); }

    // Copies every listed value; `status` hears "Copying image file # i" before each.
    void copyAll(const QStringList &values, const std::function<void(const QString &)> &status);
    // Copies one value; false when it was refused or the copy failed.
    bool copy(const QString &value);
    // The run wrote a page of this name into the published folder: a later copy to it must
    // not be skipped.
    void forgetTarget(const QString &name);

private:
    bool copyUncached(const QString &value, QString &targetName);

    Writer m_writer;
    std::function<void(const QString &)> m_notice;
    QString m_templateRoot;  // canonical, without a final "/"
    QString m_publishedRoot; // canonical, without a final "/"
    // The outcome of every value met in this run: copied to the target name, or refused
    // (empty). The template folder does not change while the run writes pages, so copying the
    // same value again would not change the result; the page-writing run pays for the path
    // checks once per value, not once per page.
    QHash<QString, QString> m_outcomes;
    QHash<QString, int> m_targets; // target names that hold a copy made in this run
};
