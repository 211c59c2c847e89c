// `tallowmere-cli validate` of the generated 11 MB, 10,000-item feed, whole process, next to
// `xmllint --noout` reading the same file, in alternating rounds.
//
// Usage: bench_validate [ROUNDS]   (default 7)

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
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return 1;
    }
    // The build's application folder holds the item names the validator reads.
    const bench::Command ours{bench::cliProgram(),
                              {QStringLiteral("validate"), feed},
                              {QStringLiteral("TALLOWMERE_APP_DIR=") + bench::shippedFolder()},
                              dir.filePath(QStringLiteral("out.txt"))};
    const bench::Command xmllint{QStringLiteral("xmllint"), {QStringLiteral("--noout"), feed}};
    // validate ends with 1 when the feed has findings; the run itself must not fail otherwise.
    const auto [mine, floor] = bench::sideBySide(ours, xmllint, rounds, {0, 1});
    std::printf("validate, %.1f MB feed of 10000 items (%d rounds)\n", double(QFileInfo(feed).size()) / 1e6, rounds);
    bench::printSeries("tallowmere-cli validate", mine);
    bench::printSeries("xmllint --noout", floor);
    bench::printRatio(mine, floor, "at most 1.5x");
    const QByteArray out = bench::readAll(ours.stdoutPath);
    std::printf("  last line of the report: %s\n", out.trimmed().split('\n').last().constData());
    return 0;
}
