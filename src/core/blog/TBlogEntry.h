#pragma once

#include <QByteArrayView>
#include <QString>

// One record of the active (`blogtable`) or archived (`archived`) entry table.
struct TBlogEntry
{
    // Hidden key of the record: stable across renumberings, fixes the natural order.
    qint64 key = 0;
    int id = 0;
    QString date;
    QString time;
    QString author;
    QString title;
    QString category;
    QString link;
    QString linkdes;
    QString blogtext;
    QString shortblogtext;
    int archived = 0;
    QString guid;
    QString month;
    QString Year;
    QString modifiedat;
};

// What the entry lists show of a record (and its key): read without the long texts.
struct TBlogListRow
{
    qint64 key = 0;
    int id = 0;
    QString date;
    QString time;
    QString author;
    QString title;
    int archived = 0;
};

// The same, as UTF-8 bytes, for output that is UTF-8 anyway: the texts are views into the
// database's row, valid only while the row is being handed over.
struct TBlogListRowUtf8
{
    qint64 key = 0;
    int id = 0;
    QByteArrayView date;
    QByteArrayView time;
    QByteArrayView author;
    QByteArrayView title;
    int archived = 0;
};
