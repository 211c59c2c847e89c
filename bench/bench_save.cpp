// `tallowmere-cli save` of a 10,000-item channel (the .rss, the .xml and the .rds), whole
// process, next to plain writes of the same three files with one sync each, in alternating
// rounds; start-up (`tallowmere-cli folders`, and this program doing nothing) is measured
// alike and taken off both sides for the ratio.
//
// Usage: bench_save [ROUNDS]   (default 11)
//        bench_save --make DOC.rds   (only writes the channel document, for a profiler)

#include "GeneratedChannel.h"
#include "ProcessTiming.h"
#include "core/channel/ChannelDocumentFile.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The floor: each file written with one write, one sync and a rename, as an atomic save at
// its plainest. The bytes come mapped from the files `tallowmere-cli save` wrote, so that
// having them costs next to nothing. Usage: bench_save --plain-write TARGET_FOLDER FILE...
int plainWrite(int argc, char *argv[])
{
    for (int i = 3; i < argc; ++i) {
        const int in = open(argv[i], O_RDONLY);
        struct stat info
        {
        };
        if (in < 0 || fstat(in, &info) != 0)
            return 1;
        const size_t size = size_t(info.st_size);
        void *bytes = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, in, 0);
        close(in);
        if (bytes == MAP_FAILED)
            return 1;
        const char *name = std::strrchr(argv[i], '/');
        const std::string target = std::string(argv[2]) + (name ? name : "/file");
        const std::string temp = target + ".tmp";
        const int out = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || write(out, bytes, size) != ssize_t(size) || fsync(out) != 0)
            return 1;
        close(out);
        munmap(bytes, size);
        if (rename(temp.c_str(), target.c_str()) != 0)
            return 1;
    }
    return 0;
}

double startupFree(double total, double startup)
{
    return std::max(total - startup, 1e-6);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--nothing") == 0)
        return 0;
    if (argc > 2 && std::strcmp(argv[1], "--plain-write") == 0)
        return plainWrite(argc, argv);

    QCoreApplication app(argc, argv);
    const bool makeOnly = argc > 2 && std::strcmp(argv[1], "--make") == 0;
    const int rounds = argc > 1 && !makeOnly ? std::max(1, atoi(argv[1])) : 11;
    QTemporaryDir dir;
    const QString document = makeOnly ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("channel.rds"));
    {
        ChannelTree tree;
        bench::buildChannel(tree, 10000);
        QString error;
        if (!ChannelDocumentFile().SaveTreeToFile(tree, document, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    if (makeOnly)
        return 0;
    QDir(dir.path()).mkdir(QStringLiteral("out"));
    QDir(dir.path()).mkdir(QStringLiteral("floor"));
    const QString target = dir.filePath(QStringLiteral("out/feed"));
    const QStringList env{QStringLiteral("TALLOWMERE_APP_DIR=") + bench::shippedFolder()};
    const bench::Command ours{bench::cliProgram(), {QStringLiteral("save"), document, target}, env};
    const bench::Command folders{bench::cliProgram(), {QStringLiteral("folders")}, env};
    const QString self = QCoreApplication::applicationFilePath();
    if (bench::run(ours).exitCode != 0) {
        std::fprintf(stderr, "tallowmere-cli save failed\n");
        return 1;
    }
    const bench::Command floor{self,
                               {QStringLiteral("--plain-write"), dir.filePath(QStringLiteral("floor")),
                                target + QStringLiteral(".rss"), target + QStringLiteral(".xml"),
                                target + QStringLiteral(".rds")}};
    const bench::Command nothing{self, {QStringLiteral("--nothing")}};

    const auto [saves, floors] = bench::sideBySide(ours, floor, rounds);
    const auto [startups, floorStartups] = bench::sideBySide(folders, nothing, rounds);
    std::printf("save of a 10000-item channel: %.1f MB .rss, %.1f MB .rds (%d rounds)\n",
                double(QFileInfo(target + QStringLiteral(".rss")).size()) / 1e6,
                double(QFileInfo(target + QStringLiteral(".rds")).size()) / 1e6, rounds);
    bench::printSeries("tallowmere-cli save", saves);
    bench::printSeries("plain writes, one sync each", floors);
    bench::printSeries("tallowmere-cli folders", startups);
    bench::printSeries("this program doing nothing", floorStartups);
    const auto ratio = [](double mine, double mineStart, double theirs, double theirsStart) {
        return startupFree(mine, mineStart) / startupFree(theirs, theirsStart);
    };
    std::printf(
        "  %-30s wall best %6.2fx  median %6.2fx  | processor best %6.2fx  median %6.2fx  (goal: at most "
        "3x)\n",
        "ratio, start-up taken off",
        ratio(saves.bestSeconds(), startups.bestSeconds(), floors.bestSeconds(), floorStartups.bestSeconds()),
        ratio(saves.medianSeconds(), startups.medianSeconds(), floors.medianSeconds(), floorStartups.medianSeconds()),
        ratio(saves.bestCpuSeconds(), startups.bestCpuSeconds(), floors.bestCpuSeconds(),
              floorStartups.bestCpuSeconds()),
        ratio(saves.medianCpuSeconds(), startups.medianCpuSeconds(), floors.medianCpuSeconds(),
              floorStartups.medianCpuSeconds()));
    return 0;
}
