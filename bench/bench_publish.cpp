// Times a whole publishing run of a large blog into a published folder that holds the previous
// run's files (the everyday case), next to its floor measured in the same run: emptying the
// folder and writing the same number of files of the same sizes with plain file writes. Then a
// run after a change to one entry (new text, new guid) next to a full run ("Rebuild
// everything"), with the number of files each wrote.
//
// Usage: bench_publish [APP_FOLDER] [--html5] — the application folder whose blog database and
// shipped templates are used (default: the build's bin folder beside this program's folder);
// --html5 publishes in the html5 page layout (the whole feed, an Atom feed, a site address)
// instead of the classic one.

#include "core/blog/BlogDates.h"
#include "core/blog/BlogPublisher.h"
#include "core/blog/BlogReferencedFiles.h"
#include "core/blog/TBlogDatabase.h"
#include "core/common/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// Entries of the two tables that fillDatabase writes. Their sum, 12000, is also the divisor for
// the time per entry page in the report.
constexpr int kCurrent = 10000;
constexpr int kArchived = 2000;
// An odd count gives median a true middle value, and it must stay above zero because median reads
// an element without checking for an empty list.
constexpr int kRuns = 3;

// The text depends on n alone, so the same n gives the same body each time. Whole paragraphs are
// added until the length reaches 1000 characters, so a body ends at or a little above that, never
// inside a tag.
QString bodyOf(int n)
{
    // About 1 KB of HTML with a link and an emphasis, CR LF between lines.
    QString body = QStringLiteral("<p>Entry %1 begins with a few words about the day, the weather over the harbour "
                                  "and the boats that came in with the morning tide.</p>\r\n")
                       .arg(n);
    while (body.size() < 1000)
        body += QStringLiteral("<p>More of the same, with <em>some emphasis</em> and "
                               "<a href=\"https://example.org/%1\">a link</a> to read on.</p>\r\n")
                    .arg(n);
    return body;
}

// Adds the bench entries to the blog database at path through a connection of its own. True means
// that each row went in and the commit succeeded; after a failed insert nothing is committed.
bool fillDatabase(const QString &path)
{
    // Declared outside the inner block because the result must outlive the connection objects,
    // which have to be gone before removeDatabase is called.
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-fill"));
        db.setDatabaseName(path);
        if (!db.open())
            return false;
        // One transaction around all 12000 inserts. Without it SQLite would commit each row
        // separately, and filling the database would take far longer.
        db.transaction();
        QSqlQuery insert(db);
        ok = true;
        const QDate first(2020, 1, 1);
        // The table name goes into the statement as text, since SQL placeholders can stand for
        // values only. The ids start from 1 in both tables, so 1 to 2000 occur in each.
        for (const auto &[table, count] :
             {std::pair{QStringLiteral("blogtable"), kCurrent}, std::pair{QStringLiteral("archived"), kArchived}}) {
            insert.prepare(QStringLiteral("INSERT INTO %1 (id, date, time, author, title, category, link, linkdes, "
                                          "blogtext, shortblogtext, archived, guid, month, Year, datekey) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                               .arg(table));
            for (int i = 0; i < count; ++i) {
                // The dates wrap after 1400 days, from 1 January 2020 to 31 October 2023, so
                // several entries share a day: entry 1400 falls on the first day again. Of the
                // current entries, the first 200 days get eight each and the others seven.
                const QDate date = first.addDays(i % 1400);
                const QString body = bodyOf(i);
                // Values are bound by position, so their order must match the column list of the
                // INSERT above. A new column needs a name, a placeholder and a value at the same
                // place.
                const QVariantList values{i + 1,
                                          BlogDates::dateText(date),
                                          QStringLiteral("10:15:00"),
                                          QStringLiteral("Bench Author"),
                                          QStringLiteral("Entry number %1 about the harbour and its boats").arg(i),
                                          QStringLiteral("News"),
                                          QStringLiteral("https://example.org/link/%1").arg(i),
                                          QStringLiteral("The page this entry talks about, number %1").arg(i),
                                          body,
                                          body.left(200),
                                          table == QLatin1String("archived") ? 1 : 0,
                                          TBlogDatabase::new_entry_guid(),
                                          BlogDates::monthName(date.month()),
                                          QString::number(date.year()),
                                          BlogDates::sortKey(date)};
                for (int v = 0; v < values.size(); ++v)
                    insert.bindValue(v, values.at(v));
                // The statement is prepared once for each table and only bound anew for each row.
                // The break leaves just the row loop; ok stays false, which keeps the commit below
                // from running.
                if (!insert.exec()) {
                    std::fprintf(stderr, "%s\n", qPrintable(insert.lastError().text()));
                    ok = false;
                    break;
                }
            }
        }
        ok = ok && db.commit();
        db.close();
    }
    // Qt wants no QSqlDatabase or QSqlQuery object of a connection alive when it is removed. The
    // block above ends their lives first.
    QSqlDatabase::removeDatabase(QStringLiteral("bench-fill"));
    return ok;
}

// Copies the files directly in the folder, not its subfolders. QFile::copy does not overwrite, so
// a file of the same name in the target makes the whole copy fail; files copied before that stay.
bool copyFolder(const QString &from, const QString &to)
{
    const QDir source(from);
    if (!QDir().mkpath(to))
        return false;
    for (const QString &name : source.entryList(QDir::Files))
        if (!QFile::copy(source.filePath(name), to + QLatin1Char('/') + name))
            return false;
    return true;
}

// The floor: delete every file of the folder, then write the same names with the same sizes.
bool plainRewrite(const QString &folder, const std::vector<std::pair<QString, qint64>> &files)
{
    const QDir dir(folder);
    // Every listed file must exist, or the floor run fails. Only files are removed, so subfolders
    // remain and the writes below need not create them.
    for (const auto &[name, size] : files)
        if (!QFile::remove(dir.filePath(name)))
            return false;
    // One buffer serves all files: fill resizes it to the wanted size and sets each byte. This
    // keeps the floor's memory work small beside its file work.
    QByteArray bytes;
    for (const auto &[name, size] : files) {
        bytes.fill('x', size);
        QFile file(dir.filePath(name));
        // Comparing with size catches a short write as well as an error. Nothing is forced to the
        // disk, so the floor measures creating and writing files through the system's cache.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != size)
            return false;
        file.close();
    }
    return true;
}

QString spread(const std::vector<double> &values)
{
    QStringList texts;
    for (double value : values)
        texts << QString::number(value, 'f', 1);
    return texts.join(QStringLiteral(", "));
}

// CPU time of this process (user + system) in milliseconds: steadier than the wall clock when
// other programs share the cores.
double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Takes its list by value, so the sort leaves the caller's list in run order for spread to print.
// With three values, index 3 / 2 = 1 is the middle one; an even count would give the upper of the
// two middle values. The list must not be empty.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    // The flag is taken out first, so it may stand before or after the folder and is never
    // mistaken for it.
    const bool html5 = args.removeAll(QStringLiteral("--html5")) > 0;
    const QString shipped = !args.isEmpty()
                                ? args.first()
                                : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin"));
    // All work happens on copies in this folder, which is deleted when main returns, also on the
    // early error returns. The shipped database is only read.
    QTemporaryDir dir;
    const QString blog = dir.filePath(QStringLiteral("blog"));
    const BlogPublishFolders folders{blog + QStringLiteral("/blogdata.mdb"), dir.filePath(QStringLiteral("template")),
                                     dir.filePath(QStringLiteral("published"))};
    // The order matters: QFile::copy does not create folders, so the blog folder must exist before
    // the database is copied into it. The template folder is made by copyFolder itself.
    if (!dir.isValid() || !QDir().mkpath(blog) || !QDir().mkpath(folders.published)
        || !QFile::copy(shipped + QStringLiteral("/blog/blogdata.mdb"), folders.database)
        || !copyFolder(shipped + QStringLiteral("/template"), folders.templates)) {
        std::fprintf(stderr, "Cannot set up the blog from %s\n", qPrintable(shipped));
        return 1;
    }
    // QFile::copy carries over the permissions of the source. A shipped database that is read-only
    // would give a copy that fillDatabase could not write to.
    QFile::setPermissions(folders.database, QFile::ReadOwner | QFile::WriteOwner);
    if (!fillDatabase(folders.database)) {
        std::fprintf(stderr, "Cannot fill the blog database\n");
        return 1;
    }

    BlogPublishOptions options;
    options.information = {
        1, QStringLiteral("Bench blog"), QStringLiteral("Owner"), QStringLiteral("o@example.org"), {}};
    options.generateFeed = true;
    options.channelTitle = options.information.blogname;
    options.channelDescription = BlogPublisher::defaultChannelDescription();
    options.blogPath = QStringLiteral("https://example.org/blog/");
    if (html5) {
        options.layout = BlogLayout::Html5;
        options.siteAddress = options.blogPath;
        options.feedFullText = true;
        options.atomFeed = true;
        options.language = QStringLiteral("en");
    }
    const SystemClock clock;

    // The first run fills the folder: every timed run then replaces a previous run's files.
    BlogPublisher publisher(folders, clock);
    if (publisher.publish(options, {}) != BlogPublisher::Result::Done) {
        std::fprintf(stderr, "Publishing failed: %s\n", qPrintable(publisher.lastError()));
        return 1;
    }
    // Names and sizes as the first run left them, relative to the published folder. plainRewrite
    // works from this list in each round, so the floor matches the real output file for file.
    std::vector<std::pair<QString, qint64>> files;
    qint64 totalBytes = 0;
    const QDir publishedDir(folders.published);
    for (QDirIterator it(folders.published, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QFileInfo info(it.next());
        files.emplace_back(publishedDir.relativeFilePath(info.filePath()), info.size());
        totalBytes += info.size();
    }

    std::vector<double> runs;
    std::vector<double> floors;
    std::vector<double> runCpu;
    std::vector<double> floorCpu;
    // Publishing and floor take turns within a round, so that a slow spell of the machine tends to
    // touch both and not just one side of the ratio.
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        double cpu = cpuMs();
        if (publisher.publish(options, {}) != BlogPublisher::Result::Done) {
            std::fprintf(stderr, "Publishing failed: %s\n", qPrintable(publisher.lastError()));
            return 1;
        }
        runs.push_back(double(timer.nsecsElapsed()) / 1e6);
        runCpu.push_back(cpuMs() - cpu);
        // Starting the timer again resets it, so the floor's time does not include the publishing
        // run before it.
        timer.start();
        cpu = cpuMs();
        if (!plainRewrite(folders.published, files)) {
            std::fprintf(stderr, "Plain rewrite failed\n");
            return 1;
        }
        floors.push_back(double(timer.nsecsElapsed()) / 1e6);
        floorCpu.push_back(cpuMs() - cpu);
        // Leave a published site behind for the next run to replace.
        publisher.publish(options, {});
    }

    // How much of a run the tag scanner takes: the entry pages scanned once more, from memory.
    std::vector<QByteArray> entryPages;
    for (const auto &[name, size] : files) {
        // Entry pages are told by the length of their names: 32 characters and the four of ".htm"
        // make 36. The length counts a subfolder's name too, as the names are relative paths.
        if (name.size() == 36 && name.endsWith(QLatin1String(".htm"))) {
            QFile page(QDir(folders.published).filePath(name));
            if (page.open(QIODevice::ReadOnly))
                entryPages.push_back(page.readAll());
        }
    }
    // The clock starts only after the pages are in memory, so reading them from the disk is not
    // counted.
    QElapsedTimer scanTimer;
    scanTimer.start();
    qsizetype listed = 0;
    for (const QByteArray &page : entryPages)
        listed += BlogReferencedFiles::process_images(page).size();
    const double scan = double(scanTimer.nsecsElapsed()) / 1e6;

    // How much of a run the database reads take: the current entries (by date, for the feed)
    // and the archived ones, as a run reads them.
    std::vector<double> reads;
    // Each round uses a new database object, so opening and closing the connection are part of the
    // time, along with the two sorted reads.
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer readTimer;
        readTimer.start();
        TBlogDatabase database;
        if (!database.connect(folders.database)
            || !database.read_entries_sorted(TBlogDatabase::Table::Active, TBlogDatabase::Order::DateDescending)
            || !database.read_entries_sorted(TBlogDatabase::Table::Archived, TBlogDatabase::Order::DateDescending)) {
            std::fprintf(stderr, "Reading the database failed\n");
            return 1;
        }
        database.disconnect();
        reads.push_back(double(readTimer.nsecsElapsed()) / 1e6);
    }

    // After a change to one entry, against a full rebuild.
    std::vector<double> changed;
    std::vector<double> rebuilt;
    BlogPublisher::OutputCounts changedCounts;
    BlogPublisher::OutputCounts rebuiltCounts;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-edit"));
        db.setDatabaseName(folders.database);
        if (!db.open()) {
            std::fprintf(stderr, "Cannot open the blog database\n");
            return 1;
        }
        // Each pass edits one row, times a normal run, then times a full one. The full run also
        // brings the site up to date, so the next pass again starts with a single changed entry.
        for (int i = 0; i < kRuns; ++i) {
            QSqlQuery edit(db);
            edit.prepare(QStringLiteral("UPDATE blogtable SET blogtext = ?, guid = ? WHERE id = ?"));
            edit.addBindValue(bodyOf(i) + QStringLiteral("<p>Corrected.</p>"));
            edit.addBindValue(TBlogDatabase::new_entry_guid());
            // The ids are 5000, 5001 and 5002, a different entry in each pass. Id 5000 was filled
            // with the text of number 4999 and now gets that of number 0 and a further paragraph,
            // so its content really changes.
            edit.addBindValue(kCurrent / 2 + i);
            if (!edit.exec()) {
                std::fprintf(stderr, "%s\n", qPrintable(edit.lastError().text()));
                return 1;
            }
            // Started after the UPDATE, which SQLite has committed by then because no transaction
            // is open. The edit itself is not timed.
            QElapsedTimer timer;
            timer.start();
            if (publisher.publish(options, {}) != BlogPublisher::Result::Done)
                return 1;
            changed.push_back(double(timer.nsecsElapsed()) / 1e6);
            // Copied before the full run that follows on the same publisher. Each pass overwrites
            // the counts, so the report shows those of the last pass beside times that are medians
            // of all passes.
            changedCounts = publisher.outputCounts();
            // The rebuild flag is set on a copy, so that options still asks for a normal run in
            // the next pass.
            BlogPublishOptions full = options;
            full.rebuild = true;
            timer.start();
            if (publisher.publish(full, {}) != BlogPublisher::Result::Done)
                return 1;
            rebuilt.push_back(double(timer.nsecsElapsed()) / 1e6);
            rebuiltCounts = publisher.outputCounts();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-edit"));

    const double run = median(runs);
    const double floor = median(floors);
    const int pages = kCurrent + kArchived;
    std::printf("Blog of %d current and %d archived entries, %s layout: %zu files, %.1f MB\n", kCurrent, kArchived,
                html5 ? "html5" : "classic", files.size(), double(totalBytes) / 1e6);
    // Milliseconds times 1000 over the number of entries: a run of 600 ms over 12000 entries is 50
    // us each. The time covers the whole run, feed included, not only the entry pages.
    std::printf("publishing run (median of %d):   %8.1f ms  (%.1f us per entry page)\n", kRuns, run,
                run * 1000.0 / pages);
    std::printf("floor: empty + plain writes:     %8.1f ms\n", floor);
    std::printf("tag scanning of %zu pages alone:  %8.1f ms  (%lld references, %.1f us per page)\n", entryPages.size(),
                scan, static_cast<long long>(listed), scan * 1000.0 / double(entryPages.size()));
    std::printf("database reads alone:            %8.1f ms\n", median(reads));
    std::printf("runs:  %s ms\n", qPrintable(spread(runs)));
    std::printf("floor: %s ms\n", qPrintable(spread(floors)));
    // A run of 150 ms over a floor of 100 ms gives 1.50, just within the goal.
    std::printf("ratio run / floor:               %8.2f  (goal: at most 1.5)\n", run / floor);
    std::printf("CPU time run / floor:            %8.2f  (%.1f / %.1f ms; steadier on a busy machine)\n",
                median(runCpu) / median(floorCpu), median(runCpu), median(floorCpu));
    std::printf("after a change to one entry:     %8.1f ms  (%d files written, %d deleted; goal: at most 20)\n",
                median(changed), changedCounts.written, changedCounts.deleted);
    std::printf("full run (rebuild everything):   %8.1f ms  (%d files written)\n", median(rebuilt),
                rebuiltCounts.written);
    std::printf("ratio one change / full:         %8.2f  (goal: at most 0.5)\n", median(changed) / median(rebuilt));
    // The goals are only printed, not checked: a slow result still ends with 0, and 1 means that a
    // step failed.
    return 0;
}
