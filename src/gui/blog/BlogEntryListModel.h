#pragma once

#include "core/blog/TBlogEntry.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>
#include <QStringList>

// The rows of one entry list of the blog tool: id, date, time, author and title, the icon of an
// active or an archived entry in the first column, the record's hidden key under kKeyRole there.
// A blog holds tens of thousands of entries: their texts share one buffer and become strings
// only when a row is shown.
class BlogEntryListModel : public QAbstractTableModel
{
public:
    static constexpr int kKeyRole = Qt::UserRole;
    static constexpr int kColumnCount = 5;

    // Rows gathered away from the model, then handed over whole.
    class Rows
    {
    public:
        void append(const TBlogListRow &row);

    private:
        friend class BlogEntryListModel;
        struct Row
        {
            qint64 key = 0;
            int id = 0;
            int archived = 0;
            // Date, time, author and title, one after another in m_texts from `start`.
            qsizetype start = 0;
            int lengths[4] = {};
        };
        QList<Row> m_rows;
        QString m_texts;
    };

    using QAbstractTableModel::QAbstractTableModel;

    // The active and the archived entries' icon.
    void setIcons(const QIcon &active, const QIcon &archived);

    void setHeaderLabels(const QStringList &labels);
    void setRows(Rows rows);
    void clear();
    // Row of the record with `key`, searched from the end; -1 when none.
    int rowOfKey(qint64 key) const;
    qint64 keyAt(int row) const { return m_rows.m_rows.at(row).key; }
    // The row takes the record's texts and icon.
    void replaceRow(int row, const TBlogListRow &record);
    void appendRow(const TBlogListRow &record);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

private:
    QIcon m_icons[2];
    QStringList m_headerLabels;
    Rows m_rows;
};
