/*
 * Builds a test blog by copying an existing database file and inserting numbered rows into its
 * active and archived tables. The values of a row come from its number alone, apart from the
 * archived flag, so two fills with the same counts hold the same rows. One success flag runs
 * through opening, inserting and committing, and the first failure ends the work and becomes the
 * result.
 */
#pragma once

// A blog database of many entries for the blog benchmarks: the build's shipped blogdata.mdb
// filled through SQLite in one transaction, with bodies of about 2 KB like a written entry.

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <cstdio>

namespace bench {

inline QString entryBody(int n)
{
    QString body = QStringLiteral("<p>Entry %1 begins with a few words about the day, the weather over the "
                                  "harbour and the boats that came in with the morning tide.</p>\r\n")
                       .arg(n);
    // Whole paragraphs are added until the text has at least 2000 characters, so it overshoots by
    // less than one paragraph.
    while (body.size() < 2000)
        body += QStringLiteral("<p>More of the same, with <em>some emphasis</em>, a few letters like \u00e9t\u00e9 "
                               "and <a href=\"https://example.org/%1\">a link</a> to read on.</p>\r\n")
                    .arg(n);
    return body;
}

// Copies `shippedDatabase` to `path` and adds `active` and `archived` entries.
inline bool makeBlog(const QString &shippedDatabase, const QString &path, int active, int archived)
{
    // QFile::copy refuses to overwrite, so a second fill of the same path needs the old file gone.
    QFile::remove(path);
    if (!QFile::copy(shippedDatabase, path)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(shippedDatabase));
        return false;
    }
    // The copy takes over the source's permissions, and a read-only file would make the inserts
    // fail.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    bool ok = true;
    {
        // The inner block destroys the connection object and its queries before removeDatabase,
        // which needs them gone.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-fill"));
        db.setDatabaseName(path);
        ok = db.open() && db.transaction();
        const QDate first(2015, 1, 1);
        for (const auto &[table, count] :
             {std::pair{QStringLiteral("blogtable"), active}, std::pair{QStringLiteral("archived"), archived}}) {
            QSqlQuery insert(db);
            insert.prepare(QStringLiteral("INSERT INTO %1 (id, date, time, author, title, category, link, linkdes, "
                                          "blogtext, shortblogtext, archived, guid, month, Year, datekey) "
                                          "VALUES (?, ?, ?, ?, ?, 'News', ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                               .arg(table));
            for (int i = 1; ok && i <= count; ++i) {
                // Seven entries share a day by integer division: 7 to 13 fall on 2 January 2015,
                // while 1 to 6 stay on the first.
                const QDate date = first.addDays(i / 7);
                const QString body = entryBody(i);
                insert.bindValue(0, i);
                insert.bindValue(1, date.toString(QStringLiteral("M/d/yyyy")));
                // Hours run from 8 to 19 and minutes are padded to two digits, so entry 125 gets
                // 13:05:07.
                insert.bindValue(2, QStringLiteral("%1:%2:07").arg(8 + i % 12).arg(i % 60, 2, 10, QLatin1Char('0')));
                insert.bindValue(3, QStringLiteral("Writer %1").arg(i % 7));
                insert.bindValue(4, QStringLiteral("Entry number %1 on the harbour \u00e9t\u00e9").arg(i));
                insert.bindValue(5, QStringLiteral("https://example.org/%1").arg(i));
                insert.bindValue(6, QStringLiteral("Link %1").arg(i));
                insert.bindValue(7, body);
                insert.bindValue(8, body.left(200));
                insert.bindValue(9, table == QLatin1String("archived") ? 1 : 0);
                insert.bindValue(10, QStringLiteral("%1").arg(i, 32, 16, QLatin1Char('0')));
                insert.bindValue(11, QLocale::c().monthName(date.month()));
                insert.bindValue(12, QString::number(date.year()));
                // Unlike the M/d/yyyy text in the date column, the ISO form sorts as text in date
                // order.
                insert.bindValue(13, date.toString(Qt::ISODate));
                ok = insert.exec();
                if (!ok)
                    std::fprintf(stderr, "fill: %s\n", qPrintable(insert.lastError().text()));
            }
        }
        // After a failed insert the commit is skipped, and closing the connection rolls the rows
        // back.
        ok = ok && db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-fill"));
    return ok;
}

} // namespace bench
