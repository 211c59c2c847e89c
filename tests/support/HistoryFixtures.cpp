/*
 * Writes SQLite files shaped like Firefox and Chromium histories and fills them with the given
 * visits. The two writers supply only a schema and an INSERT statement; build() creates the file,
 * runs the schema and binds one row per visit. A file kept open leaves its connection registered
 * with Qt and its name in a shared list, which closeAll() works through, so a test using
 * `keepOpen` has to call that at its end.
 */
#include "HistoryFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <QVariant>

namespace {

QStringList &openConnections()
{
    static QStringList names;
    return names;
}

// Logs the failing statement itself, since callers pass on nothing but a bool.
bool run(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        qWarning("fixture SQL failed: %s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        return false;
    }
    return true;
}

// `insert` must have four placeholders in the order url, title, visit count, hidden, as the values
// are bound by position. After the first failure `ok` stays false and the remaining statements are
// skipped.
bool build(const QString &path, const QStringList &schema, const QString &insert,
           const QList<HistoryFixtures::Visit> &visits, bool wal, bool keepOpen)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A fresh name for each file lets several fixtures stay open together; addDatabase() with a
    // name in use would replace the earlier connection.
    const QString name = QStringLiteral("fixture-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open();
        // Log mode is set before the schema so that tables and rows go through the log. Without
        // automatic checkpoints SQLite does not move them into the main file while the connection
        // is open; closing the last connection does.
        if (ok && wal)
            ok = run(db, QStringLiteral("PRAGMA journal_mode=WAL"))
                 && run(db, QStringLiteral("PRAGMA wal_autocheckpoint=0"));
        for (const QString &statement : schema)
            ok = ok && run(db, statement);
        for (const HistoryFixtures::Visit &visit : visits) {
            QSqlQuery query(db);
            query.prepare(insert);
            query.addBindValue(visit.url);
            // A typed null variant is bound as SQL NULL, which keeps a missing title distinct from
            // an empty one.
            query.addBindValue(visit.title.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(visit.title));
            query.addBindValue(visit.visits);
            query.addBindValue(visit.hidden ? 1 : 0);
            ok = ok && query.exec();
        }
        // Returning here skips close() and removeDatabase(): the local `db` goes, but the
        // registered connection stays open under its name. A failed build falls through and is
        // closed even when `keepOpen` was asked for.
        if (keepOpen && ok) {
            openConnections() << name;
            return true;
        }
        db.close();
    }
    // Has to follow the block above, when no QSqlDatabase or QSqlQuery uses the connection any
    // more.
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace

bool HistoryFixtures::writeFirefox(const QString &path, const QList<Visit> &visits, bool keepOpen)
{
    // Only moz_places receives rows; the origins and visits tables exist but stay empty, and
    // origin_id stays NULL.
    const QStringList schema{
        QStringLiteral("CREATE TABLE moz_origins (id INTEGER PRIMARY KEY, prefix TEXT NOT NULL, host TEXT NOT NULL, "
                       "frecency INTEGER NOT NULL, recalc_frecency INTEGER NOT NULL DEFAULT 0, alt_frecency INTEGER, "
                       "recalc_alt_frecency INTEGER NOT NULL DEFAULT 0, UNIQUE (prefix, host))"),
        QStringLiteral(
            "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR, "
            "rev_host LONGVARCHAR, visit_count INTEGER DEFAULT 0, hidden INTEGER DEFAULT 0 NOT NULL, "
            "typed INTEGER DEFAULT 0 NOT NULL, frecency INTEGER DEFAULT -1 NOT NULL, last_visit_date INTEGER , "
            "guid TEXT, foreign_count INTEGER DEFAULT 0 NOT NULL, url_hash INTEGER DEFAULT 0 NOT NULL , "
            "description TEXT, preview_image_url TEXT, site_name TEXT, "
            "origin_id INTEGER REFERENCES moz_origins(id), recalc_frecency INTEGER NOT NULL DEFAULT 0, "
            "alt_frecency INTEGER, recalc_alt_frecency INTEGER NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE TABLE moz_historyvisits (id INTEGER PRIMARY KEY, from_visit INTEGER, place_id INTEGER, "
                       "visit_date INTEGER, visit_type INTEGER, session INTEGER, source INTEGER DEFAULT 0 NOT NULL, "
                       "triggeringPlaceId INTEGER)"),
        QStringLiteral("CREATE UNIQUE INDEX moz_places_url_hashindex ON moz_places (url_hash, url)"),
    };
    // The random url_hash lets the same address be inserted twice despite the unique index on
    // (url_hash, url). All rows share one last visit date, so it cannot order them.
    const QString insert =
        QStringLiteral("INSERT INTO moz_places (url, title, visit_count, hidden, last_visit_date, url_hash) "
                       "VALUES (?, ?, ?, ?, 1734167107000000, abs(random()))");
    return build(path, schema, insert, visits, true, keepOpen);
}

bool HistoryFixtures::writeChromium(const QString &path, const QList<Visit> &visits)
{
    const QStringList schema{
        QStringLiteral("CREATE TABLE meta(key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR)"),
        QStringLiteral("INSERT INTO meta VALUES ('version', '67')"),
        QStringLiteral("CREATE TABLE urls(id INTEGER PRIMARY KEY AUTOINCREMENT,url LONGVARCHAR,title LONGVARCHAR,"
                       "visit_count INTEGER DEFAULT 0 NOT NULL,typed_count INTEGER DEFAULT 0 NOT NULL,"
                       "last_visit_time INTEGER NOT NULL,hidden INTEGER DEFAULT 0 NOT NULL)"),
        QStringLiteral("CREATE TABLE visits(id INTEGER PRIMARY KEY AUTOINCREMENT,url INTEGER NOT NULL,"
                       "visit_time INTEGER NOT NULL,from_visit INTEGER,transition INTEGER DEFAULT 0 NOT NULL,"
                       "segment_id INTEGER,visit_duration INTEGER DEFAULT 0 NOT NULL)"),
        QStringLiteral("CREATE INDEX urls_url_index ON urls (url)"),
    };
    // Chromium stores a missing title as an empty text.
    const QString insert = QStringLiteral("INSERT INTO urls (url, title, visit_count, hidden, last_visit_time) "
                                          "VALUES (?, coalesce(?, ''), ?, ?, 13379000000000000)");
    // Without log mode and with the connection closed, the main file is complete on return.
    return build(path, schema, insert, visits, false, false);
}

void HistoryFixtures::closeAll()
{
    for (const QString &name : std::as_const(openConnections())) {
        // The `false` keeps database() from opening the connection again just to close it. The
        // temporary handle is gone by the end of the statement, as removeDatabase() needs.
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    openConnections().clear();
}
