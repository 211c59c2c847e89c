#include "gui/channel/PersonRolesDelegate.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>

namespace {

int indexIgnoringCase(const QComboBox *box, const QString &text)
{
    return box->findText(text, Qt::MatchFixedString); // fixed strings match ignoring case
}

} // namespace

PersonRolesDelegate::PersonRolesDelegate(PodcastCategories taxonomy, QObject *parent)
    : QStyledItemDelegate(parent), m_taxonomy(std::move(taxonomy))
{
}

void PersonRolesDelegate::install(QTableWidget *table)
{
    // Without the file the columns stay plain text: nothing the user has is lost.
    auto *delegate = new PersonRolesDelegate(PodcastCategories::shippedPersonRoles(), table);
    table->setItemDelegate(delegate);
    // The other columns share the width; role and group are wide enough for most entries and the
    // picker's arrow, even while the table is empty (a longer one is shown whole in the open list).
    QHeaderView *columns = table->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Stretch);
    columns->setStretchLastSection(false); // every column but two stretches already
    if (delegate->m_taxonomy.isEmpty())
        return;
    const int arrow = table->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 24;
    const QFontMetrics metrics = table->fontMetrics();
    const auto fixWidth = [&](int column, const QString &typical) {
        columns->setSectionResizeMode(column, QHeaderView::Interactive);
        table->setColumnWidth(column, metrics.horizontalAdvance(typical) + arrow);
    };
    fixWidth(kRoleColumn, QStringLiteral("Cover Art Designer"));
    fixWidth(kGroupColumn, QStringLiteral("Administration"));
}

QStringList PersonRolesDelegate::groups() const
{
    QStringList names;
    for (const PodcastCategories::Category &group : m_taxonomy.categories())
        names << group.name;
    return names;
}

QStringList PersonRolesDelegate::rolesFor(const QString &group) const
{
    const QString wanted = group.trimmed().isEmpty() ? QStringLiteral("Cast") : group.trimmed();
    QStringList all;
    for (const PodcastCategories::Category &each : m_taxonomy.categories()) {
        if (each.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return each.subcategories;
        all << each.subcategories;
    }
    return all;
}

bool PersonRolesDelegate::fits(const QString &role, const QString &group) const
{
    if (role.isEmpty()) // the namespace's default role, "host", is one of the default group's
        return group.isEmpty() || group.compare(QStringLiteral("Cast"), Qt::CaseInsensitive) == 0;
    return rolesFor(group).contains(role, Qt::CaseInsensitive);
}

QWidget *PersonRolesDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    const bool listed = index.column() == kRoleColumn || index.column() == kGroupColumn;
    if (!listed || m_taxonomy.isEmpty())
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *box = new QComboBox(parent);
    box->setObjectName(index.column() == kRoleColumn ? QStringLiteral("personRole") : QStringLiteral("personGroup"));
    box->addItem(QString()); // not given: the namespace's default
    box->addItems(index.column() == kRoleColumn ? rolesFor(index.siblingAtColumn(kGroupColumn).data().toString())
                                                : groups());
    // A choice ends the edit, as a typed value does with Enter.
    auto *self = const_cast<PersonRolesDelegate *>(this);
    connect(box, &QComboBox::activated, self, [self, box] {
        Q_EMIT self->commitData(box);
        Q_EMIT self->closeEditor(box);
    });
    return box;
}

void PersonRolesDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *box = qobject_cast<QComboBox *>(editor);
    if (!box) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    const QString value = index.data().toString().trimmed();
    int at = indexIgnoringCase(box, value);
    if (at < 0) {
        box->addItem(value); // a value of the feed's own stays as it is
        at = box->count() - 1;
    }
    box->setCurrentIndex(at);
}

void PersonRolesDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *box = qobject_cast<QComboBox *>(editor);
    if (!box) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    const QString chosen = box->currentText();
    if (chosen.compare(index.data().toString().trimmed(), Qt::CaseInsensitive) == 0)
        return; // the same value: the feed's spelling stays
    model->setData(index, chosen);
    if (index.column() != kGroupColumn)
        return;
    const QModelIndex role = index.siblingAtColumn(kRoleColumn);
    if (!fits(role.data().toString().trimmed(), chosen))
        model->setData(role, rolesFor(chosen).value(0));
}
