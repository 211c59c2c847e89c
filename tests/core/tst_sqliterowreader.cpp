/*
 * Runs SELECTs through SqliteRowReader and compares rows, texts and errors with what QSqlQuery
 * gives on the same connection, or with fixed values where the answer is plain. The tests share
 * one temporary directory, so a database file made for one test row is opened again by a later
 * one, while cleanup() drops the connections in between. damagedFileFailsMidRead() also calls
 * cleanup() halfway: it writes a database, spoils its file on disk and reads it through a fresh
 * connection.
 */
#include "core/blog/SqliteRowReader.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// The reader must give what QSqlQuery gives on the same connection: same texts (including
// bytes that are not UTF-8), same NULLs, same error texts and codes.
class TestSqliteRowReader : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Raised before each use, so the names run "1", "2" and so on; addDatabase() would replace an
    // existing connection if a name came up again.
    int m_connections = 0;

    QSqlDatabase open(const QString &file)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QString::number(++m_connections));
        db.setDatabaseName(m_dir.filePath(file));
        // QVERIFY cannot be used in a function that returns a value, so a failed open ends the
        // whole test program.
        if (!db.open())
            qFatal("cannot open %s", qPrintable(file));
        return db;
    }

    QSqlDatabase openWithEncoding(const QString &encoding)
    {
        QSqlDatabase db = open(encoding + QStringLiteral(".db"));
        QSqlQuery query(db);
        query.exec(QStringLiteral("PRAGMA encoding = '%1'").arg(encoding));
        query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS t (v)"));
        return db;
    }

private Q_SLOTS:
    // Qt Test calls this after each test row. By then the test's local QSqlDatabase and QSqlQuery
    // objects are gone, as removeDatabase() requires.
    void cleanup()
    {
        for (const QString &name : QSqlDatabase::connectionNames())
            QSqlDatabase::removeDatabase(name);
    }

    void valuesAsTheDriverGivesThem_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("expression");
        // The row names describe the bytes as UTF-8. CAST reads a blob in the database's own
        // encoding, so in the UTF-16le database X'F09F9880' is the two units 0x9FF0 and 0x8098;
        // the reader has to agree with the driver there too.
        const QList<std::pair<const char *, const char *>> values = {
            {"ascii", "'Plain title'"},
            {"empty", "''"},
            {"accents and CJK", "CAST(X'C3A9E6BCA2' AS TEXT)"},
            {"outside the BMP", "CAST(X'F09F9880' AS TEXT)"},
            {"byte-order mark first", "CAST(X'EFBBBF41' AS TEXT)"},
            {"replacement character", "CAST(X'EFBFBD' AS TEXT)"},
            {"U+FFFE and U+FFFF", "CAST(X'41EFBFBE42EFBFBF' AS TEXT)"},
            {"lone continuation byte", "CAST(X'4180C3A942' AS TEXT)"},
            {"Latin-1 byte", "CAST(X'436166E9' AS TEXT)"},
            {"cut sequence at the end", "CAST(X'41E282' AS TEXT)"},
            {"overlong slash", "CAST(X'C0AF' AS TEXT)"},
            {"encoded surrogate", "CAST(X'EDA080' AS TEXT)"},
            {"beyond U+10FFFF", "CAST(X'F4908080' AS TEXT)"},
            {"NUL inside", "CAST(X'410042' AS TEXT)"},
            {"NULL", "NULL"},
            {"integer", "42"},
            {"real", "2.5"},
            {"blob", "X'00FF41'"},
        };
        for (const char *encoding : {"UTF-8", "UTF-16le"}) {
            for (const auto &[name, expression] : values) {
                QTest::addRow("%s, %s", encoding, name)
                    << QString::fromLatin1(encoding) << QString::fromLatin1(expression);
            }
        }
    }

    void valuesAsTheDriverGivesThem()
    {
        QFETCH(QString, encoding);
        QFETCH(QString, expression);
        QSqlDatabase db = openWithEncoding(encoding);
        const QString sql = QStringLiteral("SELECT %1").arg(expression);
        QSqlQuery query(db);
        QVERIFY(query.exec(sql) && query.next());
        const QVariant expected = query.value(0);
        // Ends the driver's statement before the reader runs the same SELECT; expected is a copy
        // and stays valid.
        query.finish();

        SqliteRowReader reader(db, sql.toUtf8());
        QVERIFY(reader.next());
        QCOMPARE(reader.value(0), expected);
        QCOMPARE(reader.value(0).isNull(), expected.isNull());
        QCOMPARE(reader.text(0), expected.toString());
        // QCOMPARE takes a null and an empty QString as equal, so NULL and '' are told apart only
        // by isNull().
        QCOMPARE(reader.text(0).isNull(), expected.toString().isNull());
        QByteArray buffer;
        // toUtf8() gives valid UTF-8, so for malformed column bytes the reader must return the
        // driver's reading of them, not the raw bytes.
        QCOMPARE(reader.textUtf8(0, buffer).toByteArray(), expected.toString().toUtf8());
        QVERIFY(!reader.next());
        QVERIFY2(!reader.failed(), qPrintable(reader.error().text()));
    }

    void rowsInOrderAndBoundValues()
    {
        QSqlDatabase db = openWithEncoding(QStringLiteral("UTF-8"));
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE rows (k INTEGER PRIMARY KEY, v TEXT)")));
        {
            // No rows is a normal end: next() is false and failed() stays false. The block ends
            // this reader before the INSERT writes to its table.
            SqliteRowReader empty(db, "SELECT k, v FROM rows ORDER BY k");
            QVERIFY(!empty.next());
            QVERIFY(!empty.failed());
        }
        QVERIFY(query.exec(QStringLiteral("INSERT INTO rows (k, v) VALUES (3, 'c'), (1, 'a'), (2, 'b')")));
        SqliteRowReader reader(db, "SELECT k, v FROM rows WHERE k >= ? ORDER BY k");
        // Parameters count from 1, so this sets k >= 2. The rows went in as 3, 1, 2 and come out
        // as "2b", "3c".
        QVERIFY(reader.bind(1, 2));
        QStringList read;
        while (reader.next())
            read << reader.value(0).toString() + reader.text(1);
        QVERIFY(!reader.failed());
        QCOMPARE(read, QStringList({QStringLiteral("2b"), QStringLiteral("3c")}));
    }

    void errorsWithTheirReason()
    {
        QSqlDatabase db = openWithEncoding(QStringLiteral("UTF-8"));
        // A missing table shows when the statement is prepared, so failed() is already true before
        // the first next().
        SqliteRowReader missing(db, "SELECT v FROM nowhere");
        QVERIFY(missing.failed());
        QVERIFY(!missing.next());
        QVERIFY2(missing.error().text().contains(QLatin1String("no such table: nowhere")),
                 qPrintable(missing.error().text()));
        QCOMPARE(missing.error().nativeErrorCode(), QStringLiteral("1"));

        SqliteRowReader closed(QSqlDatabase(), "SELECT 1");
        QVERIFY(closed.failed());
        QVERIFY(!closed.next());
    }

    // A file damaged under a long read: the read stops with SQLite's reason, reported in the
    // words and with the code QSqlQuery reports it with.
    void damagedFileFailsMidRead()
    {
        const QString path = m_dir.filePath(QStringLiteral("damaged.db"));
        {
            QSqlDatabase db = open(QStringLiteral("damaged.db"));
            QSqlQuery query(db);
            // The page size has to be set before the first table is written; after that the file
            // keeps the one it has.
            QVERIFY(query.exec(QStringLiteral("PRAGMA page_size = 1024")));
            QVERIFY(query.exec(QStringLiteral("CREATE TABLE t (k INTEGER PRIMARY KEY, v TEXT)")));
            QVERIFY(query.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                              "WHERE i < 2000) INSERT INTO t SELECT i, printf('%0100d', i) FROM n")));
            db.close();
        }
        // Drops the connection, so that the next open reads the spoiled pages from disk and not
        // from a cache.
        cleanup();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 size = file.size();
        QVERIFY(size > 100 * 1024);
        // Garbage over pages deep into the table: the first rows still read.
        QVERIFY(file.seek(size / 2));
        // Eight pages' worth of bytes. size / 2 may fall in the middle of a page, which still
        // leaves seven pages wholly overwritten.
        QVERIFY(file.write(QByteArray(8 * 1024, '\xa5')) == 8 * 1024);
        file.close();

        QSqlDatabase db = open(QStringLiteral("damaged.db"));
        QSqlQuery query(db);
        query.setForwardOnly(true);
        QVERIFY(query.exec(QStringLiteral("SELECT k, v FROM t ORDER BY k")));
        int queryRows = 0;
        while (query.next())
            ++queryRows;
        const QSqlError expected = query.lastError();
        QVERIFY(expected.isValid());
        query.finish();

        SqliteRowReader reader(db, "SELECT k, v FROM t ORDER BY k");
        int rows = 0;
        while (reader.next())
            ++rows;
        QVERIFY(reader.failed());
        // Shows that the error came during the read and not at its start.
        QVERIFY(rows > 0);
        QCOMPARE(rows, queryRows);
        QVERIFY2(reader.error().text().contains(QLatin1String("malformed")), qPrintable(reader.error().text()));
        QCOMPARE(reader.error().text(), expected.text());
        QCOMPARE(reader.error().nativeErrorCode(), expected.nativeErrorCode());
        QVERIFY(!reader.next());
    }
};

// The Q_OBJECT class is defined in this .cpp, so its generated .moc has to be included after it.
QTEST_GUILESS_MAIN(TestSqliteRowReader)
#include "tst_sqliterowreader.moc"
