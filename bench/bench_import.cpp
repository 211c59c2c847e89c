// Imports a generated RSS 2.0 feed of 10,000 items (about 11 MB) into a channel document
// and times it next to `xmllint --noout` reading the same file in the same run.

#include "GeneratedFeed.h"
#include "import/RssImporter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace {

// Processor time (user + system) used so far by this process or by its finished children, in
// nanoseconds: steadier than the wall clock on a machine shared with other work.
qint64 cpuTime(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    const auto ns = [](const timeval &t) { return qint64(t.tv_sec) * 1000000000 + qint64(t.tv_usec) * 1000; };
    return ns(usage.ru_utime) + ns(usage.ru_stime);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.rss"));
    {
        QFile file(path);
        const QByteArray feed = bench::generatedFeed(10000);
        if (!file.open(QIODevice::WriteOnly) || file.write(feed) != feed.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    std::printf("feed: %.1f MB, 10000 items\n", double(QFileInfo(path).size()) / 1e6);

    constexpr int kRounds = 5; // best of: the machine is shared
    qint64 importBest = std::numeric_limits<qint64>::max();
    qint64 xmllintBest = std::numeric_limits<qint64>::max();
    qint64 importCpuBest = std::numeric_limits<qint64>::max();
    qint64 xmllintCpuBest = std::numeric_limits<qint64>::max();
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const qint64 cpuBefore = cpuTime(RUSAGE_SELF);
        QString error;
        if (RssImporter::importFile(path, &error).isEmpty()) {
            std::fprintf(stderr, "import failed: %s\n", qPrintable(error));
            return 1;
        }
        importBest = std::min(importBest, timer.nsecsElapsed());
        importCpuBest = std::min(importCpuBest, cpuTime(RUSAGE_SELF) - cpuBefore);

        QProcess xmllint;
        const qint64 childrenBefore = cpuTime(RUSAGE_CHILDREN);
        timer.start();
        xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
        if (!xmllint.waitForFinished(60000) || xmllint.exitCode() != 0) {
            std::fprintf(stderr, "xmllint failed\n");
            return 1;
        }
        xmllintBest = std::min(xmllintBest, timer.nsecsElapsed());
        xmllintCpuBest = std::min(xmllintCpuBest, cpuTime(RUSAGE_CHILDREN) - childrenBefore);
    }
    std::printf("import into .rds: %.3f s wall, %.3f s processor (best of %d)\n", double(importBest) / 1e9,
                double(importCpuBest) / 1e9, kRounds);
    std::printf("xmllint --noout:  %.3f s wall, %.3f s processor (best of %d)\n", double(xmllintBest) / 1e9,
                double(xmllintCpuBest) / 1e9, kRounds);
    std::printf("ratio import / xmllint: %.2f wall, %.2f processor (goal: at most 1)\n",
                double(importBest) / double(xmllintBest), double(importCpuBest) / double(xmllintCpuBest));
    return 0;
}
