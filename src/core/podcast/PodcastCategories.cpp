/*
 * Reads an indented text list into groups with entries under them and answers lookups on it. The
 * two shipped lists differ only in the file they load: load() reads the bytes and parse() builds
 * the list from them. Both start by emptying the list and leave it empty on failure, so a caller
 * finds a complete list or none.
 */
#include "core/podcast/PodcastCategories.h"

#include "core/common/AppFolder.h"

#include <QDir>
#include <QFile>

PodcastCategories PodcastCategories::shipped(QString *error)
{
    PodcastCategories list;
    list.load(AppFolder::shippedFilePath(QStringLiteral("podcast/categories.txt")), error);
    return list;
}

PodcastCategories PodcastCategories::shippedPersonRoles(QString *error)
{
    PodcastCategories roles;
    roles.load(AppFolder::shippedFilePath(QStringLiteral("podcast/person-roles.txt")), error);
    return roles;
}

bool PodcastCategories::load(const QString &path, QString *error)
{
    m_categories.clear();
    QFile file(path);
    // The list is a few kilobytes; anything far larger is not ours.
    constexpr qint64 kMaxSize = 1024 * 1024;
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSize) {
        // The file is open here only when the size check refused it, so isOpen() tells the two
        // reasons apart.
        if (error)
            *error = tr("Cannot read the podcast category list %1: %2")
                         .arg(QDir::toNativeSeparators(path),
                              file.isOpen() ? tr("the file is too large") : file.errorString());
        return false;
    }
    if (!parse(file.readAll(), error)) {
        // parse() knows only the line number, so the path is put in front of its message here.
        if (error)
            *error = QDir::toNativeSeparators(path) + QStringLiteral(": ") + *error;
        return false;
    }
    return true;
}

bool PodcastCategories::parse(const QByteArray &text, QString *error)
{
    m_categories.clear();
    int number = 0;
    for (const QByteArray &raw : text.split('\n')) {
        // Counted before blank and "#" lines are skipped, so the number in an error matches the
        // line in the file.
        ++number;
        QString line = QString::fromUtf8(raw);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString name = line.trimmed();
        if (name.isEmpty() || name.startsWith(QLatin1Char('#')))
            continue;
        // The name is not empty at this point, so the line has a first character to test. An
        // indented "#" line was already skipped as a comment.
        if (line.at(0).isSpace()) {
            if (m_categories.isEmpty()) {
                m_categories.clear();
                if (error)
                    *error = tr("line %1 is a subcategory without a category").arg(number);
                return false;
            }
            // An indented name belongs to the latest category: "Arts" followed by " Books" gives
            // Arts with the one subcategory Books.
            m_categories.last().subcategories << name;
        } else {
            m_categories.append({name, {}});
        }
    }
    return true;
}

bool PodcastCategories::contains(const QString &category, const QString &subcategory) const
{
    for (const Category &entry : m_categories) {
        // The first entry with this name decides; the search does not go on to later ones.
        if (entry.name == category)
            return subcategory.isEmpty() || entry.subcategories.contains(subcategory);
    }
    return false;
}

// An unknown category and one without subcategories both give an empty list; contains() tells them
// apart.
QStringList PodcastCategories::subcategoriesOf(const QString &category) const
{
    for (const Category &entry : m_categories) {
        if (entry.name == category)
            return entry.subcategories;
    }
    return {};
}
