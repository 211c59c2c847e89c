// `tallowmere-cli blog list` on blogs of 10,000 and 50,000 active entries, whole process, next
// to `sqlite3` selecting the same listed columns from the same file, in alternating rounds.
// Also checks that both print the same bytes.
//
// Usage: bench_bloglist [ROUNDS]   (default 7)

#include "BlogFill.h"
#include "ProcessTiming.h"

#include <QCoreApplication>
#include <QTemporaryDir>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    QTemporaryDir dir;
    const QString appFolder = dir.filePath(QStringLiteral("app"));
    QDir().mkpath(appFolder + QStringLiteral("/blog"));
    const QString database = appFolder + QStringLiteral("/blog/blogdata.mdb");
    const QString shipped = bench::shippedFolder() + QStringLiteral("/blog/blogdata.mdb");

    for (const int entries : {10000, 50000}) {
        if (!bench::makeBlog(shipped, database, entries, 100))
            return 1;
        bench::Command ours{bench::cliProgram(),
                            {QStringLiteral("blog"), QStringLiteral("list")},
                            {QStringLiteral("TALLOWMERE_APP_DIR=") + appFolder},
                            dir.filePath(QStringLiteral("ours.txt"))};
        bench::Command sqlite{QStringLiteral("sqlite3"),
                              {QStringLiteral("-separator"), QStringLiteral("\t"), database,
                               QStringLiteral("SELECT id, date, time, author, title FROM blogtable ORDER BY entrykey")},
                              {},
                              dir.filePath(QStringLiteral("sqlite.txt"))};
        const auto [mine, floor] = bench::sideBySide(ours, sqlite, rounds);
        const bool same = bench::readAll(ours.stdoutPath) == bench::readAll(sqlite.stdoutPath);
        std::printf("blog list, %d active entries (%d rounds)%s\n", entries, rounds, same ? "" : "  OUTPUTS DIFFER");
        bench::printSeries("tallowmere-cli blog list", mine);
        bench::printSeries("sqlite3, the listed columns", floor);
        bench::printRatio(mine, floor, "at most 2x, memory flat");
    }
    return 0;
}
