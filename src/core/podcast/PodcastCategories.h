#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

// The category list podcast directories sort shows by: categories, each with its
// subcategories (possibly none), read from a text file of ours (podcast/categories.txt among
// the shipped files).
class PodcastCategories
{
    Q_DECLARE_TR_FUNCTIONS(PodcastCategories)

public:
    struct Category
    {
        QString name;
        QStringList subcategories;
    };

    // The shipped list; empty (and `error` set) when its file cannot be read.
    static PodcastCategories shipped(QString *error = nullptr);
    // The podcast namespace's taxonomy of podcast:person, read the same way: each group with its
    // roles under it (the shipped "podcast/person-roles.txt").
    static PodcastCategories shippedPersonRoles(QString *error = nullptr);
    // Reads a list: a category at the start of a line, its subcategories below it indented by
    // blanks or a tab; "#" lines and blank lines are skipped. False with `error` naming the file
    // and reason when it cannot be read or an indented line comes before any category.
    bool load(const QString &path, QString *error = nullptr);
    bool parse(const QByteArray &text, QString *error = nullptr);

    const QList<Category> &categories() const { return m_categories; }
    bool isEmpty() const { return m_categories.isEmpty(); }
    // Exact spelling: directories compare the texts as written. An empty subcategory asks
    // about the category alone.
    bool contains(const QString &category, const QString &subcategory = QString()) const;
    QStringList subcategoriesOf(const QString &category) const;

private:
    QList<Category> m_categories;
};
