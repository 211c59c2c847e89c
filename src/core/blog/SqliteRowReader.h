#pragma once

#include <QByteArrayView>
#include <QSqlError>
#include <QString>
#include <QVariant>

class QSqlDatabase;
struct sqlite3;
struct sqlite3_stmt;

// One statement run straight through SQLite's C interface on an open QSQLITE connection, for
// reads of many rows: the driver's QVariant per value and its conversion of every text to
// UTF-16 cost more than the read itself. Values come out as the driver gives them, so a caller
// may switch between the two without a change in what it reads or reports.
class SqliteRowReader
{
public:
    // Prepares `sql` on the connection; failed() tells whether that worked.
    SqliteRowReader(const QSqlDatabase &database, QByteArrayView sql);
    ~SqliteRowReader();
    SqliteRowReader(const SqliteRowReader &) = delete;
    SqliteRowReader &operator=(const SqliteRowReader &) = delete;

    bool bind(int index, qint64 value);
    // Steps to the next row; false at the end and on failure (see failed()).
    bool next();
    bool failed() const { return m_error.isValid(); }
    // In the form QSqlQuery reports it: SQLite's message, the driver's words, SQLite's code.
    QSqlError error() const { return m_error; }

    // The value as QSqlQuery::value() gives it.
    QVariant value(int column) const;
    // value(column).toString(), cheaper: a text stored as valid UTF-8 is decoded once, here.
    QString text(int column) const;
    // text(column).toUtf8(), without the two conversions when the stored bytes are that text
    // already (as they nearly always are); then a view valid until the next step, else a view
    // of `buffer`.
    QByteArrayView textUtf8(int column, QByteArray &buffer) const;
    // The bytes of a text or blob as stored (as UTF-8 when the file stores UTF-16); valid until
    // the next step. Empty for NULL.
    QByteArrayView utf8(int column) const;

private:
    void failWith(const QString &driverText, int code);
    QString textFromUtf16(int column) const;

    sqlite3 *m_handle = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    bool m_storesUtf8 = false;
    QSqlError m_error;
};
