// `tallowmere-cli podcast check` measuring a one-hour stereo episode (loudness and true peak,
// decoded once, nothing cached: each run starts with an empty cache folder), side by side with
// `ffmpeg -af ebur128=peak=true`, the tool a podcaster would use to measure the same file. Two
// episodes: an MP3 (decoded through libsndfile) and an AAC M4A (decoded through FFmpeg).
//
// Usage: bench_loudness [ROUNDS] [mp3|m4a]   (default 3 rounds, both; needs sox and ffmpeg)

#include "ProcessTiming.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// A minute of pink noise, repeated sixty times: MP3 frames follow one another; the M4A's
// minutes are joined by ffmpeg's concat demuxer without encoding again.
bool makeEpisode(const QTemporaryDir &dir, const QString &kind, QString *episode)
{
    const auto at = [&dir](const QString &name) { return dir.filePath(name); };
    *episode = at(QStringLiteral("episode.") + kind);
    if (kind == QLatin1String("mp3")) {
        if (QProcess::execute(QStringLiteral("sox"), {"-n", "-r", "44100", "-c", "2", "-C", "128", at("minute.mp3"),
                                                      "synth", "60", "pinknoise", "vol", "0.3"})
            != 0)
            return false;
        const QByteArray minute = bench::readAll(at("minute.mp3"));
        QFile file(*episode);
        if (minute.isEmpty() || !file.open(QIODevice::WriteOnly))
            return false;
        for (int i = 0; i < 60; ++i)
            file.write(minute);
        return file.flush();
    }
    if (QProcess::execute(QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                                     "anoisesrc=color=pink:amplitude=0.3:sample_rate=44100:duration=60",
                                                     "-ac", "2", "-c:a", "aac", "-b:a", "128k", at("minute.m4a")})
        != 0)
        return false;
    QFile list(at("minutes.txt"));
    if (!list.open(QIODevice::WriteOnly))
        return false;
    for (int i = 0; i < 60; ++i)
        list.write("file 'minute.m4a'\n");
    list.close();
    return QProcess::execute(QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-y", "-f", "concat", "-safe", "0",
                                                        "-i", at("minutes.txt"), "-c", "copy", *episode})
           == 0;
}

bool benchmark(const QString &kind, int rounds)
{
    QTemporaryDir dir;
    QString episode;
    if (!makeEpisode(dir, kind, &episode)) {
        std::fprintf(stderr, "sox or ffmpeg could not make the %s test audio\n", qPrintable(kind));
        return false;
    }
    const QStringList env{QStringLiteral("TALLOWMERE_APP_DIR=") + bench::shippedFolder()};
    const QString document = dir.filePath(QStringLiteral("show.rds"));
    if (bench::run({bench::cliProgram(), {"new", document}, env}).exitCode != 0
        || bench::run({bench::cliProgram(),
                       {"item", "add", document, "--title", "Hour", "--pubdate", "now", "--enclosure", episode,
                        "--media-address", "https://example.org/ep/"},
                       env})
                   .exitCode
               != 0) {
        std::fprintf(stderr, "tallowmere-cli could not make the channel\n");
        return false;
    }
    const QString cache = dir.filePath(QStringLiteral("cache"));
    const bench::Command check{bench::cliProgram(),
                               {"podcast", "check", document},
                               env + QStringList{QStringLiteral("XDG_CACHE_HOME=") + cache},
                               {},
                               {},
                               {},
                               [cache] { QDir(cache).removeRecursively(); }};
    const bench::Command ffmpeg{
        QStringLiteral("ffmpeg"),
        {"-nostdin", "-hide_banner", "-nostats", "-i", episode, "-af", "ebur128=peak=true", "-f", "null", "-"}};
    std::printf("loudness of a one-hour stereo %s (%d rounds)\n", qPrintable(kind.toUpper()), rounds);
    // The check exits 1: a new channel lacks what directories need.
    const auto [ours, theirs] = bench::sideBySide(check, ffmpeg, rounds, {0, 1});
    bench::printSeries("podcast check", ours);
    bench::printSeries("ffmpeg ebur128=peak=true", theirs);
    bench::printRatio(ours, theirs, "at most 1x");
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const QStringList kinds = argc > 2 ? QStringList{QString::fromLocal8Bit(argv[2])} : QStringList{"mp3", "m4a"};
    for (const QString &kind : kinds) {
        if (!benchmark(kind, rounds))
            return 1;
    }
    return 0;
}
