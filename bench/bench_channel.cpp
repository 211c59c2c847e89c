// Times saving and loading a large channel document and the whole RSS writer, each next to
// its floor: the same bytes written or read with plain buffered C file I/O, with the same
// number of disk syncs, in the same run.

#include "GeneratedChannel.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelTree.h"
#include "core/channel/RssWriter.h"
#include "core/common/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kItems = 10000;
// An odd number gives the median a true middle value, here the fourth of seven sorted times.
constexpr int kRuns = 7;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The work runs kRuns times and must be repeatable. Anything it adds to an outer container piles
// up, which the load and drop timings below rely on.
template <typename F> double timeMs(F &&work)
{
    std::vector<double> runs;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        runs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return median(runs);
}

// Writes `bytes` the plain way: buffered fwrite in pieces of `piece` bytes, fsync, rename.
void plainWrite(const QByteArray &bytes, const QString &path, size_t piece)
{
    // The temporary file lies beside the target, so the rename stays within one file system and
    // replaces the target in one step.
    const QByteArray temp = QFile::encodeName(path + QStringLiteral(".tmp"));
    FILE *f = std::fopen(temp.constData(), "wb");
    // The last piece may be shorter: 10 bytes in pieces of 4 are written as 4, 4 and 2.
    for (qsizetype offset = 0; offset < bytes.size(); offset += qsizetype(piece))
        std::fwrite(bytes.constData() + offset, 1, std::min<size_t>(piece, size_t(bytes.size() - offset)), f);
    // fflush hands the C library's buffer to the system before fsync sends it to disk; the other
    // way round, buffered bytes would miss the sync.
    std::fflush(f);
    fsync(fileno(f));
    std::fclose(f);
    std::rename(temp.constData(), QFile::encodeName(path).constData());
}

// Reads a channel document field by field with buffered fread, building nothing.
qint64 plainRead(const QString &path)
{
    FILE *f = std::fopen(QFile::encodeName(path).constData(), "rb");
    qint64 checksum = 0;
    std::vector<char> text;
    // A short read gives -1, which as a child count ends its level just as 0 does, so a truncated
    // file cannot keep the loop going.
    auto int32 = [&] {
        qint32 v = 0;
        if (std::fread(&v, 4, 1, f) != 1)
            return qint32(-1);
        return v;
    };
    // This stack holds how many nodes are still to be read at each level, in place of recursion.
    // With two top nodes, the first having one leaf child, it goes 2; 1,1; 1,0,0; then back to 1
    // for the second node.
    std::vector<qint32> pending{int32()};
    while (!pending.empty()) {
        if (pending.back() <= 0) {
            pending.pop_back();
            continue;
        }
        // The node is counted off before its own child count is pushed, because back() then refers
        // to the new level.
        --pending.back();
        const qint32 length = int32();
        text.resize(size_t(std::max(length, 0)));
        if (length > 0 && std::fread(text.data(), 1, size_t(length), f) != size_t(length))
            break;
        // Five numbers follow the text, and then the child count. Summing them gives the reads a
        // result the caller can use.
        checksum += int32() + int32() + int32() + int32() + int32();
        pending.push_back(int32());
    }
    std::fclose(f);
    return checksum;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void report(const char *what, double ms, double floorMs, double goal)
{
    std::printf("%-34s %9.2f ms   floor %9.2f ms   ratio %5.2fx   (goal <= %.1fx)\n", what, ms, floorMs, ms / floorMs,
                goal);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    ChannelTree tree;
    bench::buildChannel(tree, kItems);
    std::printf("channel: %d items, %d nodes\n", kItems, tree.nodeCount());

    const QString rds = dir.filePath(QStringLiteral("bench.rds"));
    ChannelDocumentFile file;
    const double saveMs = timeMs([&] { file.SaveTreeToFile(tree, rds); });
    const QByteArray rdsBytes = readAll(rds);
    // The floor writes back the very bytes just saved, four at a time, which imitates a writer
    // that puts out one number after another.
    const double saveFloorMs = timeMs([&] { plainWrite(rdsBytes, dir.filePath(QStringLiteral("floor.rds")), 4); });
    std::printf("document size: %.1f MB\n", double(rdsBytes.size()) / 1e6);

    // Opening a document fills the empty tree of a new window; dropping a tree is timed apart.
    std::vector<std::unique_ptr<ChannelTree>> loadedTrees;
    bool loadedAll = true;
    const double loadMs = timeMs([&] {
        loadedTrees.push_back(std::make_unique<ChannelTree>());
        // The load call stands on the left of &&, so later runs still load after a failure and the
        // failure is kept.
        loadedAll = file.LoadTreeFromFile(*loadedTrees.back(), rds) && loadedAll;
    });
    // The check needs the last tree, so it must come before the drop timing, which pops one tree
    // per run and empties the vector.
    if (!loadedAll || loadedTrees.back()->nodeCount() != tree.nodeCount()) {
        std::fprintf(stderr, "loading the document failed\n");
        return 1;
    }
    const double dropMs = timeMs([&] { loadedTrees.pop_back(); });
    qint64 sink = 0;
    const double loadFloorMs = timeMs([&] { sink += plainRead(rds); });

    SystemClock clock;
    RssWriter writer(clock);
    const QString target = dir.filePath(QStringLiteral("feed.rss"));
    const double writerMs = timeMs([&] { writer.export_rssfile(tree, target, {}); });
    const QByteArray rssBytes = readAll(target);
    // Three plain writes, each with its own sync, stand against the three files named in the
    // report line.
    const double writerFloorMs = timeMs([&] {
        plainWrite(rssBytes, dir.filePath(QStringLiteral("floor.rss")), 64);
        plainWrite(rssBytes, dir.filePath(QStringLiteral("floor.xml")), 64);
        plainWrite(rdsBytes, dir.filePath(QStringLiteral("floor.rds")), 4);
    });

    report(".rds save", saveMs, saveFloorMs, 3);
    report(".rds load", loadMs, loadFloorMs, 3);
    std::printf("%-34s %9.2f ms\n", "dropping a loaded tree", dropMs);
    report("RSS writer (.rss, .xml, .rds)", writerMs, writerFloorMs, 3);
    // Letting sink decide the exit code keeps the compiler from discarding the floor's reads as
    // unused.
    return sink == 42 ? 1 : 0;
}
