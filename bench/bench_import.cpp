// `tallowmere-cli import` of the generated 11 MB, 10,000-item feed into a channel document,
// whole process, next to `xmllint --noout` reading the same file, in alternating rounds.
//
// Usage: bench_import [ROUNDS]   (default 7)

#include "GeneratedFeed.h"
#include "ProcessTiming.h"

#include <QCoreApplication>
#include <QTemporaryDir>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    QTemporaryDir dir;
    const QString feed = dir.filePath(QStringLiteral("bench.rss"));
    {
        QFile file(feed);
        const QByteArray text = bench::generatedFeed(10000);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(feed));
            return 1;
        }
    }
    // --force: every round replaces the document the round before wrote.
    const bench::Command ours{bench::cliProgram(),
                              {QStringLiteral("import"), QStringLiteral("--force"), feed},
                              {QStringLiteral("TALLOWMERE_APP_DIR=") + bench::shippedFolder()}};
    const bench::Command xmllint{QStringLiteral("xmllint"), {QStringLiteral("--noout"), feed}};
    const auto [mine, floor] = bench::sideBySide(ours, xmllint, rounds);
    std::printf("import, %.1f MB feed of 10000 items (%d rounds)\n", double(QFileInfo(feed).size()) / 1e6, rounds);
    bench::printSeries("tallowmere-cli import", mine);
    bench::printSeries("xmllint --noout", floor);
    bench::printRatio(mine, floor, "at most 1x");
    std::printf("  document written: %.1f MB\n",
                double(QFileInfo(dir.filePath(QStringLiteral("bench.rds"))).size()) / 1e6);
    return 0;
}
