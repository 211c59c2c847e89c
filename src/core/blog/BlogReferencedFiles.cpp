/*
 * Finds the files an HTML page refers to and copies them from the template folder into the
 * published folder. The page's attributes give a list of raw values, and the copier turns each
 * value into a source path and a target name, checking both against the two root folders. Outcomes
 * are remembered per value for the copier's lifetime, so a value met on many pages is normally
 * copied once. A writer, when set, takes the place of the direct file copy.
 */
#include "core/blog/BlogReferencedFiles.h"

#include "core/blog/HtmlTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gumbo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

namespace {

// Gives -1 when there is neither separator. "/" is not counted, so "img/a.gif" has none.
qsizetype lastSeparator(const QString &value)
{
    return std::max(value.lastIndexOf(QLatin1Char('\\')), value.lastIndexOf(QLatin1Char(':')));
}

// Takes the value as written in the source, quotes included and entities not decoded, and strips
// one matching pair of quotes.
QString attributeValue(const GumboAttribute &attribute)
{
    QString value = QString::fromUtf8(attribute.original_value.data, qsizetype(attribute.original_value.length));
    // A lone quote character must not count as both the opening and the closing one.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            value = value.mid(1, value.size() - 2);
    }
    return value;
}

// Called for each node; false for nodes without children.
bool collect(const GumboNode *node, QStringList &values)
{
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)
        return false;
    const GumboElement &element = node->v.element;
    for (unsigned i = 0; i < element.attributes.length; ++i) {
        const auto *attribute = static_cast<const GumboAttribute *>(element.attributes.data[i]);
        const char *name = attribute->name;
        if (strcasecmp(name, "src") == 0 || strcasecmp(name, "background") == 0) {
            values.append(attributeValue(*attribute));
        } else if (strcasecmp(name, "href") == 0) {
            const QString value = attributeValue(*attribute);
            // Exact and case-sensitive: "a.css" is listed, "a.CSS" and "a.css?v=1" are not.
            if (BlogReferencedFiles::extension(value) == QLatin1String(".css"))
                values.append(value);
        }
    }
    return true;
}

// The added "/" keeps a sibling such as "/x/template2" from passing as inside "/x/template". The
// root itself does not count as inside.
bool isInside(const QString &path, const QString &root)
{
    return path.startsWith(root + QLatin1Char('/'));
}

} // namespace

namespace BlogReferencedFiles {

QStringList process_images(const QByteArray &html)
{
    QStringList values;
    // Every listed value sits in an attribute named SRC or BACKGROUND, or ends in ".css": a
    // page without any of these texts lists nothing, and the tokenizer need not run.
    if (referenceHints(html) == 0)
        return values;
    HtmlTree(html).walk([&](const GumboNode *node) { return collect(node, values); });
    return values;
}

// Counts matches anywhere in the bytes, plain text included, so it may exceed the number of listed
// values. Whatever collect() accepts must leave a hint here, or process_images() would skip the
// page.
qsizetype referenceHints(const QByteArray &html)
{
    const char *data = html.constData();
    const qsizetype size = html.size();
    qsizetype count = 0;
    for (qsizetype i = 0; i + 3 <= size; ++i) {
        switch (data[i]) {
        case 's':
        case 'S':
            count += strncasecmp(data + i, "src", 3) == 0;
            break;
        case 'b':
        case 'B':
            count += i + 10 <= size && strncasecmp(data + i, "background", 10) == 0;
            break;
        case '.':
            count += i + 4 <= size && std::memcmp(data + i, ".css", 4) == 0;
            break;
        default:
            break;
        }
    }
    return count;
}

QString extension(const QString &value)
{
    const qsizetype dot = value.lastIndexOf(QLatin1Char('.'));
    // A dot before the last separator belongs to a folder: "v1.2\readme" has no extension.
    if (dot < 0 || dot < lastSeparator(value))
        return QString();
    return value.mid(dot);
}

QString namePart(const QString &value)
{
    return value.mid(lastSeparator(value) + 1);
}

} // namespace BlogReferencedFiles

// Canonical roots make the later prefix checks valid. A folder that does not exist yet gives an
// empty root, and every copy then fails.
ReferencedFileCopier::ReferencedFileCopier(const QString &templateFolder, const QString &publishedFolder)
    : m_templateRoot(QFileInfo(templateFolder).canonicalFilePath()),
      m_publishedRoot(QFileInfo(publishedFolder).canonicalFilePath())
{
}

void ReferencedFileCopier::copyAll(const QStringList &values, const std::function<void(const QString &)> &status)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (status)
            status(QStringLiteral("Copying image file # ") + QString::number(i));
        // The result is ignored, so one failed file does not stop the rest.
        copy(values.at(i));
    }
}

bool ReferencedFileCopier::copy(const QString &value)
{
    const auto known = m_outcomes.constFind(value);
    if (known != m_outcomes.cend())
        return !known.value().isEmpty();
    QString targetName;
    if (!copyUncached(value, targetName)) {
        // An empty name marks a failure, which is not tried again.
        m_outcomes.insert(value, QString());
        return false;
    }
    // Another value copied to the same name earlier has just been overwritten.
    forgetTarget(targetName);
    m_outcomes.insert(value, targetName);
    m_targets.insert(targetName, 1);
    return true;
}

// With "a\x.gif" and then "b\x.gif", both write "x.gif". Dropping the first outcome makes a later
// "a\x.gif" copy again instead of relying on replaced content.
void ReferencedFileCopier::forgetTarget(const QString &name)
{
    if (m_targets.remove(name))
        m_outcomes.removeIf([&name](const QHash<QString, QString>::iterator &it) { return it.value() == name; });
}

bool ReferencedFileCopier::copyUncached(const QString &value, QString &targetName)
{
    if (m_templateRoot.isEmpty() || m_publishedRoot.isEmpty() || value.contains(QChar(0)))
        return false;
    // Templates written on Windows name subfolders with "\".
    QString relative = value;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString sourcePath = QFileInfo(m_templateRoot + QLatin1Char('/') + relative).canonicalFilePath();
    // The canonical path has links and ".." resolved; it is empty for a missing file, which fails
    // without a notice.
    if (!sourcePath.isEmpty() && !isInside(sourcePath, m_templateRoot)) {
        if (m_notice)
            m_notice(tr("%1 is not published: it leads outside the template folder, to %2.")
                         .arg(QDir::toNativeSeparators(QDir::cleanPath(m_templateRoot + QLatin1Char('/') + relative)),
                              QDir::toNativeSeparators(sourcePath)));
        return false;
    }
    if (sourcePath.isEmpty() || !QFileInfo(sourcePath).isFile())
        return false;

    const QString name = BlogReferencedFiles::namePart(value);
    const QFileInfo target(QDir::cleanPath(m_publishedRoot + QLatin1Char('/') + name));
    // The folder is resolved rather than the file, which may not exist yet. A missing subfolder is
    // not created; the copy fails.
    const QString targetFolder = QFileInfo(target.path()).canonicalFilePath();
    if (name.isEmpty() || targetFolder.isEmpty()
        || (targetFolder != m_publishedRoot && !isInside(targetFolder, m_publishedRoot)))
        return false;
    const QString finalTarget = targetFolder + QLatin1Char('/') + target.fileName();
    if (!isInside(finalTarget, m_publishedRoot) || QFileInfo(finalTarget).isDir())
        return false;
    targetName = finalTarget.mid(m_publishedRoot.size() + 1);
    if (m_writer)
        return m_writer(targetName, sourcePath);
    // QFile::copy does not overwrite. exists() follows links and is false for a dangling one,
    // hence the second test.
    if (QFileInfo::exists(finalTarget) || QFileInfo(finalTarget).isSymLink())
        QFile::remove(finalTarget);
    return QFile::copy(sourcePath, finalTarget);
}
