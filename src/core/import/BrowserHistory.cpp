/*
 * Collects the addresses and titles that browsers recorded into one list sorted by title.
 * readAll() asks the installed history object, or a built-in one, for entries(), which walks the
 * virtual locations() and hands each path to readFile(). That copies the database, queries the
 * copy in the way its format needs and returns the rows, which entries() then merges by address.
 * The order of the locations matters, because the first title found for an address wins.
 */
#include "core/import/BrowserHistory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>

namespace {

// Not owned: an installed object has to stay alive until another one, or nullptr, takes its place.
const BrowserHistory *installedHistory = nullptr;

// Profiles are the subfolders of `root` that hold a file named `fileName`.
void addProfiles(QList<BrowserHistory::Location> &found, const QString &root, const QString &fileName,
                 BrowserHistory::Format format)
{
    // A missing root adds nothing, so browsers that are not installed need no check by the caller.
    // Sorting the folders by name keeps the order of the locations, and so the outcome of the
    // merge, the same from run to run.
    const QDir dir(root);
    if (!dir.exists())
        return;
    const QStringList profiles = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &profile : profiles) {
        const QString path = dir.filePath(profile + u'/' + fileName);
        if (QFileInfo(path).isFile())
            found.append({path, format});
    }
}

// Only what a visit left behind: Firefox also keeps bookmarks that were never visited and
// hidden places (redirect sources, embedded frames) in the same table.
QString queryFor(BrowserHistory::Format format)
{
    switch (format) {
    case BrowserHistory::Format::Firefox:
        return QStringLiteral("SELECT url, title FROM moz_places WHERE hidden = 0 AND visit_count > 0");
    case BrowserHistory::Format::Chromium:
        return QStringLiteral("SELECT url, title FROM urls WHERE hidden = 0");
    }
    return {};
}

// Copies the database and, when the browser is running, its write-ahead log, which holds the
// most recent visits.
bool copyDatabase(const QString &source, const QString &target)
{
    if (!QFile::copy(source, target))
        return false;
    // SQLite looks for the log under the database's own name plus "-wal", so the log has to be
    // renamed along with the copy. The result of this second copy does not affect the return
    // value.
    const QString wal = source + QStringLiteral("-wal");
    if (QFileInfo::exists(wal))
        QFile::copy(wal, target + QStringLiteral("-wal"));
    return true;
}

} // namespace

QList<BrowserHistory::Location> BrowserHistory::locations() const
{
    QList<Location> found;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    addProfiles(found, QDir::homePath() + QStringLiteral("/.mozilla/firefox"), QStringLiteral("places.sqlite"),
                Format::Firefox);
    addProfiles(found, config + QStringLiteral("/mozilla/firefox"), QStringLiteral("places.sqlite"), Format::Firefox);
    addProfiles(found, config + QStringLiteral("/chromium"), QStringLiteral("History"), Format::Chromium);
    addProfiles(found, config + QStringLiteral("/google-chrome"), QStringLiteral("History"), Format::Chromium);
    return found;
}

const BrowserHistory &BrowserHistory::current()
{
    static const BrowserHistory user;
    return installedHistory ? *installedHistory : user;
}

void BrowserHistory::setCurrent(const BrowserHistory *history)
{
    installedHistory = history;
}

QList<BrowserHistory::Entry> BrowserHistory::readAll()
{
    return current().entries();
}

QList<BrowserHistory::Entry> BrowserHistory::readFile(const Location &location)
{
    // The folder is deleted with its contents when this object goes out of scope, which is after
    // the connection below has been closed.
    QTemporaryDir scratch;
    const QString copy = scratch.filePath(QStringLiteral("history.sqlite"));
    if (!scratch.isValid() || !QFileInfo(location.path).isFile() || !copyDatabase(location.path, copy))
        return {};

    QList<Entry> entries;
    // Qt keeps connections in one table by name, and adding a name twice replaces the earlier
    // connection. The UUID keeps reads apart.
    const QString connection = QStringLiteral("browser-history-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        // The database and query objects live in a block of their own because removeDatabase()
        // expects that nothing uses the connection any more.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(copy);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            if (query.exec(queryFor(location.format))) {
                while (query.next())
                    entries.append({query.value(0).toString(), query.value(1).toString()});
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return entries;
}

QList<BrowserHistory::Entry> BrowserHistory::entries() const
{
    // An address visited in several browsers is listed once, with a title when any has one.
    QList<Entry> merged;
    QHash<QString, qsizetype> rowOfUrl;
    for (const Location &location : locations()) {
        for (Entry &entry : readFile(location)) {
            if (entry.url.isEmpty())
                continue;
            // The hash holds row numbers, not pointers, since `merged` may move its entries as it
            // grows. If an address comes first without a title, then as "Home" and then as
            // "Start", its row is filled with "Home" and stays so.
            const auto known = rowOfUrl.constFind(entry.url);
            if (known == rowOfUrl.cend()) {
                // The address is copied into the hash before the next line moves the entry away.
                rowOfUrl.insert(entry.url, merged.size());
                merged.append(std::move(entry));
            } else if (merged[*known].title.isEmpty()) {
                merged[*known].title = entry.title;
            }
        }
    }
    // Untitled entries come first, and entries with equal titles keep the order in which they were
    // found.
    std::stable_sort(merged.begin(), merged.end(),
                     [](const Entry &a, const Entry &b) { return a.title.compare(b.title, Qt::CaseSensitive) < 0; });
    return merged;
}

bool BrowserHistory::isSkipped(const QString &url)
{
    static const char *const kSkipped[] = {"file:", "about:", "res", "mailto:", "javascript:"};
    // A part counts wherever it stands in the address, not just at its start.
    return std::any_of(std::begin(kSkipped), std::end(kSkipped),
                       [&url](const char *part) { return url.contains(QLatin1String(part), Qt::CaseSensitive); });
}
