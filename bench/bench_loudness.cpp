// `tallowmere-cli podcast check` measuring a one-hour stereo MP3 episode (loudness and true peak,
// decoded once, nothing cached: each run starts with an empty cache folder), side by side with
// `ffmpeg -af ebur128=peak=true`, the tool a podcaster would use to measure the same file.
//
// Usage: bench_loudness [ROUNDS]   (default 3; needs sox and ffmpeg)

#include "ProcessTiming.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    QTemporaryDir dir;
    const auto at = [&dir](const char *name) { return dir.filePath(QString::fromLatin1(name)); };
    // A minute of pink noise at 128 kbps, repeated sixty times: MP3 frames follow one another.
    if (QProcess::execute(QStringLiteral("sox"), {"-n", "-r", "44100", "-c", "2", "-C", "128", at("minute.mp3"),
                                                  "synth", "60", "pinknoise", "vol", "0.3"})
        != 0) {
        std::fprintf(stderr, "sox could not make the test audio\n");
        return 1;
    }
    const QByteArray minute = bench::readAll(at("minute.mp3"));
    QFile episode(at("episode.mp3"));
    if (minute.isEmpty() || !episode.open(QIODevice::WriteOnly))
        return 1;
    for (int i = 0; i < 60; ++i)
        episode.write(minute);
    episode.close();

    const QStringList env{QStringLiteral("TALLOWMERE_APP_DIR=") + bench::shippedFolder()};
    const QString document = at("show.rds");
    if (bench::run({bench::cliProgram(), {"new", document}, env}).exitCode != 0
        || bench::run({bench::cliProgram(),
                       {"item", "add", document, "--title", "Hour", "--pubdate", "now", "--enclosure",
                        at("episode.mp3"), "--media-address", "https://example.org/ep/"},
                       env})
                   .exitCode
               != 0) {
        std::fprintf(stderr, "tallowmere-cli could not make the channel\n");
        return 1;
    }
    const QString cache = at("cache");
    const bench::Command check{bench::cliProgram(),
                               {"podcast", "check", document},
                               env + QStringList{QStringLiteral("XDG_CACHE_HOME=") + cache},
                               {},
                               {},
                               {},
                               [cache] { QDir(cache).removeRecursively(); }};
    const bench::Command ffmpeg{QStringLiteral("ffmpeg"),
                                {"-nostdin", "-hide_banner", "-nostats", "-i", at("episode.mp3"), "-af",
                                 "ebur128=peak=true", "-f", "null", "-"}};
    std::printf("loudness of a one-hour stereo MP3 (%d rounds)\n", rounds);
    // The check exits 1: a new channel lacks what directories need.
    const auto [ours, theirs] = bench::sideBySide(check, ffmpeg, rounds, {0, 1});
    bench::printSeries("podcast check", ours);
    bench::printSeries("ffmpeg ebur128=peak=true", theirs);
    bench::printRatio(ours, theirs, "at most 1x");
    return 0;
}
