#include "core/blog/SqliteRowReader.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <algorithm>
#include <sqlite3.h>

namespace {

sqlite3 *handleOf(const QSqlDatabase &database)
{
    const QVariant handle = database.driver() ? database.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// The driver's own words, so that messages read as they did through QSqlQuery.
QString driverText(const char *text)
{
    return QCoreApplication::translate("QSQLiteResult", text);
}

// Whether SQLite's conversion of the bytes to UTF-16 and Qt's back to UTF-8 give the same bytes:
// they are valid UTF-8 and hold neither U+FFFE nor U+FFFF, which SQLite turns into U+FFFD.
bool convertsBackUnchanged(QByteArrayView bytes)
{
    unsigned char high = 0;
    for (const char c : bytes)
        high |= static_cast<unsigned char>(c);
    if (high < 0x80)
        return true;
    QVarLengthArray<QChar, 512> decoded(bytes.size());
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QChar *end = decoder.appendToBuffer(decoded.data(), bytes);
    return !decoder.hasError() && std::none_of(decoded.constData(), end, [](QChar c) { return c.unicode() >= 0xfffe; });
}

} // namespace

SqliteRowReader::SqliteRowReader(const QSqlDatabase &database, QByteArrayView sql) : m_handle(handleOf(database))
{
    if (!m_handle) {
        m_error =
            QSqlError(driverText("Unable to execute statement"), driverText("No query"), QSqlError::ConnectionError);
        return;
    }
    sqlite3_stmt *statement = nullptr;
    const int code = sqlite3_prepare_v2(m_handle, sql.data(), int(sql.size()), &statement, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(statement);
        failWith(driverText("Unable to execute statement"), code);
        return;
    }
    m_statement = statement;
    // The file's own text encoding decides whether its bytes can be taken as they are.
    sqlite3_stmt *encoding = nullptr;
    if (sqlite3_prepare_v2(m_handle, "PRAGMA encoding", -1, &encoding, nullptr) == SQLITE_OK
        && sqlite3_step(encoding) == SQLITE_ROW) {
        const auto *name = reinterpret_cast<const char *>(sqlite3_column_text(encoding, 0));
        m_storesUtf8 = name && qstrcmp(name, "UTF-8") == 0;
    }
    sqlite3_finalize(encoding);
}

SqliteRowReader::~SqliteRowReader()
{
    sqlite3_finalize(m_statement);
}

void SqliteRowReader::failWith(const QString &text, int code)
{
    m_error =
        QSqlError(text, QString::fromUtf8(sqlite3_errmsg(m_handle)), QSqlError::ConnectionError, QString::number(code));
}

bool SqliteRowReader::bind(int index, qint64 value)
{
    if (!m_statement)
        return false;
    const int code = sqlite3_bind_int64(m_statement, index, value);
    if (code == SQLITE_OK)
        return true;
    failWith(driverText("Unable to bind parameters"), code);
    return false;
}

bool SqliteRowReader::next()
{
    if (!m_statement || failed())
        return false;
    int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    // A generic SQLITE_ERROR gets its specific code and message from the reset.
    if (code == SQLITE_ERROR)
        code = sqlite3_reset(m_statement);
    failWith(driverText("Unable to fetch row"), code);
    sqlite3_reset(m_statement);
    return false;
}

QVariant SqliteRowReader::value(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_statement, column));
    case SQLITE_NULL:
        return QVariant(QMetaType(QMetaType::QString));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, column)),
                          sqlite3_column_bytes(m_statement, column));
    default:
        return text(column);
    }
}

QString SqliteRowReader::textFromUtf16(int column) const
{
    const auto *data = static_cast<const QChar *>(sqlite3_column_text16(m_statement, column));
    return QString(data, sqlite3_column_bytes16(m_statement, column) / qsizetype(sizeof(QChar)));
}

QString SqliteRowReader::text(int column) const
{
    if (sqlite3_column_type(m_statement, column) != SQLITE_TEXT)
        return value(column).toString();
    if (!m_storesUtf8)
        return textFromUtf16(column);
    // Qt drops a leading byte-order mark, SQLite keeps it.
    const QByteArrayView bytes = utf8(column);
    if (bytes.startsWith("\xef\xbb\xbf"))
        return textFromUtf16(column);
    QString decoded = QString::fromUtf8(bytes);
    // SQLite's own conversion of bytes that are not valid UTF-8 (which Qt's marks with U+FFFD)
    // and of U+FFFE and U+FFFF differs from Qt's: let SQLite convert those few texts as before.
    const bool plain = std::none_of(decoded.cbegin(), decoded.cend(), [](QChar c) { return c.unicode() >= 0xfffd; });
    return plain ? decoded : textFromUtf16(column);
}

QByteArrayView SqliteRowReader::textUtf8(int column, QByteArray &buffer) const
{
    if (m_storesUtf8 && sqlite3_column_type(m_statement, column) == SQLITE_TEXT) {
        const QByteArrayView bytes = utf8(column);
        if (convertsBackUnchanged(bytes))
            return bytes;
    }
    buffer = text(column).toUtf8();
    return buffer;
}

QByteArrayView SqliteRowReader::utf8(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return QByteArrayView(data, data ? sqlite3_column_bytes(m_statement, column) : 0);
}
