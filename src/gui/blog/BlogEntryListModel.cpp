/*
 * Keeps one list's rows as small records that point into a single long string, and cuts a cell's
 * text out of that string when the view asks for it. A full load arrives as a finished Rows object
 * and swaps in under one model reset; single rows are replaced, appended or removed with their own
 * change signals. Replaced and removed rows leave their characters in the buffer, so the positions
 * held by the other rows stay valid until the next full load.
 */
#include "gui/blog/BlogEntryListModel.h"

void BlogEntryListModel::Rows::append(const TBlogListRow &row)
{
    Row stored;
    stored.key = row.key;
    stored.id = row.id;
    stored.archived = row.archived;
    // Taken before the texts go in: with an empty buffer and texts of 10, 8, 3 and 5 characters
    // this row starts at 0 and the next one at 26.
    stored.start = m_texts.size();
    const QString *texts[] = {&row.date, &row.time, &row.author, &row.title};
    for (int i = 0; i < 4; ++i) {
        stored.lengths[i] = int(texts[i]->size());
        m_texts.append(*texts[i]);
    }
    m_rows.append(stored);
}

void BlogEntryListModel::setIcons(const QIcon &active, const QIcon &archived)
{
    m_icons[0] = active;
    m_icons[1] = archived;
}

void BlogEntryListModel::setHeaderLabels(const QStringList &labels)
{
    m_headerLabels = labels;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
}

void BlogEntryListModel::setRows(Rows rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void BlogEntryListModel::clear()
{
    setRows(Rows());
}

int BlogEntryListModel::rowOfKey(qint64 key) const
{
    for (int row = int(m_rows.m_rows.size()) - 1; row >= 0; --row) {
        if (m_rows.m_rows.at(row).key == key)
            return row;
    }
    return -1;
}

// `row` must be an existing row; it is not checked here.
void BlogEntryListModel::replaceRow(int row, const TBlogListRow &record)
{
    // The old texts stay unused in the buffer until the next read.
    Rows single;
    single.append(record);
    Rows::Row stored = single.m_rows.first();
    // The single row starts at 0 in its own buffer, so it is shifted by the size of the shared
    // buffer, which must be read before the append below makes it longer.
    stored.start += m_rows.m_texts.size();
    m_rows.m_texts.append(single.m_texts);
    m_rows.m_rows[row] = stored;
    Q_EMIT dataChanged(index(row, 0), index(row, kColumnCount - 1));
}

void BlogEntryListModel::appendRow(const TBlogListRow &record)
{
    const int row = int(m_rows.m_rows.size());
    beginInsertRows(QModelIndex(), row, row);
    m_rows.append(record);
    endInsertRows();
}

int BlogEntryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.m_rows.size());
}

int BlogEntryListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant BlogEntryListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.m_rows.size()))
        return QVariant();
    const Rows::Row &row = m_rows.m_rows.at(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        if (column == 0)
            return QString::number(row.id);
        // Column 0 is the id, so text i stands in column i + 1. For the author (column 3) the
        // lengths of date and time are added: 10 and 8 give start + 18.
        qsizetype start = row.start;
        for (int i = 0; i < column - 1; ++i)
            start += row.lengths[i];
        return m_rows.m_texts.mid(start, row.lengths[column - 1]);
    }
    case Qt::DecorationRole:
        return column == 0 ? QVariant(m_icons[row.archived == 0 ? 0 : 1]) : QVariant();
    case kKeyRole:
        return column == 0 ? QVariant(row.key) : QVariant();
    default:
        return QVariant();
    }
}

QVariant BlogEntryListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::EditRole))
        return m_headerLabels.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags BlogEntryListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // A tree widget item's flags, as the rows had before (the view neither drags, drops nor
    // shows check boxes), and no rows of its own, which spares the view asking.
    return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled
           | Qt::ItemIsDropEnabled | Qt::ItemNeverHasChildren;
}

bool BlogEntryListModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > int(m_rows.m_rows.size()))
        return false;
    // The end is inclusive: two rows from row 3 are announced as 3 to 4.
    beginRemoveRows(parent, row, row + count - 1);
    m_rows.m_rows.remove(row, count);
    endRemoveRows();
    return true;
}
