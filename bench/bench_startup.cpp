// Start-up of the command-line companion: `tallowmere-cli folders` (which only prints two
// paths), whole process, next to `sqlite3 :memory: 'select 1'`, in alternating rounds; then
// the dynamic loader's own statistics for one run (libraries loaded, time in relocation).
//
// Usage: bench_startup [ROUNDS]   (default 21)

#include "ProcessTiming.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    QTemporaryDir dir;
    const QString appEnv = QStringLiteral("TALLOWMERE_APP_DIR=") + bench::shippedFolder();
    const bench::Command ours{bench::cliProgram(), {QStringLiteral("folders")}, {appEnv}};
    const bench::Command sqlite{QStringLiteral("sqlite3"), {QStringLiteral(":memory:"), QStringLiteral("select 1")}};
    const auto [mine, floor] = bench::sideBySide(ours, sqlite, rounds);
    std::printf("start-up: tallowmere-cli folders (%d rounds)\n", rounds);
    bench::printSeries("tallowmere-cli folders", mine);
    bench::printSeries("sqlite3 :memory: 'select 1'", floor);
    bench::printRatio(mine, floor, "at most 20 ms");

    bench::Command traced = ours;
    traced.env << QStringLiteral("LD_DEBUG=statistics,libs");
    traced.stderrPath = dir.filePath(QStringLiteral("ld.txt"));
    bench::run(traced);
    const QString log = QString::fromLocal8Bit(bench::readAll(traced.stderrPath));
    const qsizetype loaded = log.count(QStringLiteral("calling init:"));
    std::printf("  libraries initialised in one run: %lld\n", qlonglong(loaded));
    static const QRegularExpression statistics(QStringLiteral("^\\s*\\d+:\\s+((total startup|time needed|number of "
                                                              "relocations|final number).*)$"),
                                               QRegularExpression::MultilineOption);
    for (auto it = statistics.globalMatch(log); it.hasNext();)
        std::printf("  %s\n", qPrintable(it.next().captured(1).simplified()));
    return 0;
}
