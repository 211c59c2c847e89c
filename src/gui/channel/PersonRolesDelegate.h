#pragma once

#include "core/podcast/PodcastCategories.h"

#include <QStringList>
#include <QStyledItemDelegate>

class QTableWidget;

// The role and group columns of a persons table (name, role, group, image, address): each
// edited with a list of the namespace's taxonomy, not as free text (the namespace asks for its
// own values). The group chosen decides which roles the role list offers; a role that is not
// one of the new group's becomes the group's first. A value of the feed's own that is not on
// the list stays as it is, and one that differs only in letter case keeps the feed's spelling.
// Without the taxonomy file both are plain text.
class PersonRolesDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kRoleColumn = 1;
    static constexpr int kGroupColumn = 2;

    PersonRolesDelegate(PodcastCategories taxonomy, QObject *parent = nullptr);
    // Gives `table` a delegate with the shipped taxonomy, and columns that fit its width.
    static void install(QTableWidget *table);

    QStringList groups() const;
    // The roles offered for `group` (ignoring letter case): its own; those of "Cast" when it is
    // empty (the namespace's default group); every role when it is none of the list's.
    QStringList rolesFor(const QString &group) const;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    bool fits(const QString &role, const QString &group) const;

    PodcastCategories m_taxonomy;
};
