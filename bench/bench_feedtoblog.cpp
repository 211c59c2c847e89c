// `tallowmere-cli feed-to-blog` of a 1,000-item channel into the shipped (empty) blog
// database, whole process, next to the same run without syncs (the same command with a
// preloaded library that turns fsync and fdatasync into no-ops), in alternating rounds on
// the disk this program's temporary folder is on. Every run starts from a fresh database.
//
// Usage: bench_feedtoblog [ROUNDS]   (default 7)

#include "GeneratedFeed.h"
#include "ProcessTiming.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    // Beside the build, not in /tmp: a memory file system would make every sync free.
    QTemporaryDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/feedtoblog-XXXXXX"));
    const QString appFolder = dir.filePath(QStringLiteral("app"));
    QDir().mkpath(appFolder + QStringLiteral("/blog"));
    QDir().mkpath(appFolder + QStringLiteral("/data"));
    QFile::copy(bench::shippedFolder() + QStringLiteral("/items.dat"), appFolder + QStringLiteral("/items.dat"));
    const QString appEnv = QStringLiteral("TALLOWMERE_APP_DIR=") + appFolder;

    // The channel document: the generated feed of 1,000 items, imported by the program.
    const QString feed = dir.filePath(QStringLiteral("items.rss"));
    {
        QFile file(feed);
        const QByteArray text = bench::generatedFeed(1000);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return 1;
    }
    QProcess import;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TALLOWMERE_APP_DIR"), appFolder);
    import.setProcessEnvironment(environment);
    import.start(bench::cliProgram(), {QStringLiteral("import"), feed});
    if (!import.waitForFinished(120000) || import.exitCode() != 0) {
        std::fprintf(stderr, "import failed: %s\n", import.readAllStandardError().constData());
        return 1;
    }
    const QString document = QString::fromLocal8Bit(import.readAllStandardOutput().trimmed());

    const QString database = appFolder + QStringLiteral("/blog/blogdata.mdb");
    const QString shipped = bench::shippedFolder() + QStringLiteral("/blog/blogdata.mdb");
    const auto freshDatabase = [&] {
        QFile::remove(database);
        QFile::copy(shipped, database);
        QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    };
    const bench::Command ours{bench::cliProgram(),
                              {QStringLiteral("feed-to-blog"), document},
                              {appEnv},
                              dir.filePath(QStringLiteral("out.txt")),
                              {},
                              {},
                              freshDatabase};
    bench::Command noSyncs = ours;
    noSyncs.env << QStringLiteral("LD_PRELOAD=" BENCH_NOSYNC_LIBRARY);
    noSyncs.stdoutPath = dir.filePath(QStringLiteral("out-nosync.txt"));
    const auto [mine, floor] = bench::sideBySide(ours, noSyncs, rounds);
    const qsizetype rows = bench::readAll(ours.stdoutPath).count('\n');
    std::printf("feed-to-blog, %lld items added (%d rounds)\n", qlonglong(rows), rounds);
    bench::printSeries("tallowmere-cli feed-to-blog", mine);
    bench::printSeries("the same run without syncs", floor);
    bench::printRatio(mine, floor, "at most 1.3x");
    return 0;
}
