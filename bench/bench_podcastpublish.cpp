// `tallowmere-cli podcast publish --all` of a podcast with one 200 MB episode (the file, the
// feed, and the check of the file at its public address), whole process, next to `lftp put` of
// the same file to the same FTP server (pyftpdlib on 127.0.0.1, its folder served by Python's
// web server), in rounds of changing order. Two lftp figures: the file alone, and the same job
// as the publish (the file, then the feed, on one connection). Peak memory shows that the file
// is never held whole.
//
// The server's folder lies in memory (/dev/shm) where there is one: as on a real server, the
// 200 MB the server writes then do not share this computer's disk with the client's own small
// writes (on one ext4 disk, the first rename or sync after the upload waits 15-45 ms for the
// journal to take the server's data).
//
// On loopback the whole file moves in about a tenth of a second, so the fixed costs of a run (start,
// login, the checks at the public addresses, the feed) weigh as they never do on a real link. With
// LINK_MB the server takes at most that many MB a second (pyftpdlib's throttle), as a link to a
// hosting server would: the ratio then shows what a podcaster waits for.
//
// Usage: bench_podcastpublish [ROUNDS [LINK_MB]]   (default 5 rounds, no limit; needs sox, lftp
// and /usr/bin/python3 with pyftpdlib)

#include "ProcessTiming.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

#include <unistd.h>

#ifndef TALLOWMERE_SOURCE_DIR
#error "TALLOWMERE_SOURCE_DIR must name the source tree"
#endif

namespace {

constexpr char kUser[] = "bench";
constexpr char kPassword[] = "bench-pw-41";

// Starts a server and reads the port it prints ("PORT n" or "... port n ...").
int start(QProcess &process, const QStringList &args)
{
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QStringLiteral("/usr/bin/python3"), args);
    const QRegularExpression form(QStringLiteral("(?:PORT|port) (\\d+)"));
    QByteArray output;
    for (int i = 0; i < 150 && process.state() != QProcess::NotRunning; ++i) {
        process.waitForReadyRead(100);
        output += process.readAllStandardOutput();
        const QRegularExpressionMatch match = form.match(QString::fromUtf8(output));
        if (match.hasMatch() && output.contains('\n'))
            return match.captured(1).toInt();
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int linkMB = argc > 2 ? std::max(0, atoi(argv[2])) : 0;
    const QString lftp = QStandardPaths::findExecutable(QStringLiteral("lftp"));
    if (lftp.isEmpty()) {
        std::fprintf(stderr, "needs lftp\n");
        return 1;
    }
    QTemporaryDir dir;
    const auto at = [&dir](const char *name) { return dir.filePath(QString::fromLatin1(name)); };
    QTemporaryDir memory(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                             ? QStringLiteral("/dev/shm/bench_podcastpublish-XXXXXX")
                             : dir.filePath(QStringLiteral("home-XXXXXX")));
    const QString home = memory.path();
    QDir().mkpath(home + QStringLiteral("/episodes"));
    QDir().mkpath(at("app"));
    QProcess ftp, web;
    QStringList ftpArgs{QStringLiteral(TALLOWMERE_SOURCE_DIR "/tests/support/ftp_test_server.py"), home,
                        QLatin1String(kUser), QLatin1String(kPassword), at("trace.txt")};
    if (linkMB > 0)
        ftpArgs << QStringLiteral("--throttle") << QString::number(qint64(linkMB) * 1000000);
    const int ftpPort = start(ftp, ftpArgs);
    const int webPort =
        start(web, {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("0"),
                    QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), home});
    if (ftpPort == 0 || webPort == 0) {
        std::fprintf(stderr, "the FTP or the web server did not start\n");
        return 1;
    }
    // 200 MB: sox writes 32-bit stereo samples, 352.8 KB a second.
    const QString episode = at("episode.wav");
    if (QProcess::execute(QStringLiteral("sox"),
                          {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"), QStringLiteral("-c"),
                           QStringLiteral("2"), episode, QStringLiteral("synth"), QStringLiteral("567"),
                           QStringLiteral("sine"), QStringLiteral("440")})
        != 0) {
        std::fprintf(stderr, "sox could not make the episode\n");
        return 1;
    }
    // On the disk before the rounds, as a podcaster's episode is long before it is published:
    // otherwise the system writes its 200 MB back during the first rounds, and every local
    // write of the publishing run (its records, the feed) waits for the disk's journal.
    {
        QFile made(episode);
        if (!made.open(QIODevice::ReadOnly) || ::fdatasync(made.handle()) != 0) {
            std::fprintf(stderr, "the episode could not be written to the disk\n");
            return 1;
        }
    }

    // The application folder of this run (its upload records); the feed checks, which find no
    // data files there, are passed over with --force.
    const QStringList env{QStringLiteral("TALLOWMERE_APP_DIR=") + at("app")};
    const QString doc = at("show.rds");
    const QString site = QStringLiteral("http://127.0.0.1:%1").arg(webPort);
    const QList<QStringList> steps = {
        {"new", doc},
        {"item", "add", doc, "--title", "One", "--enclosure", episode, "--media-address", site + "/episodes/"},
        {"channel", "set", doc, "media-folder", "/episodes"},
        {"channel", "set", doc, "feed-folder", "/"},
    };
    for (const QStringList &step : steps) {
        if (bench::run({bench::cliProgram(), step, env}).exitCode != 0) {
            std::fprintf(stderr, "tallowmere-cli %s failed\n", qPrintable(step.join(QLatin1Char(' '))));
            return 1;
        }
    }
    const QString password = at("password.txt");
    QFile file(password);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(kPassword) + '\n') < 0)
        return 1;
    file.close();

    const QString server = QStringLiteral("127.0.0.1:%1").arg(ftpPort);
    bench::Command ours{bench::cliProgram(),
                        {QStringLiteral("podcast"), QStringLiteral("publish"), doc, QStringLiteral("--server"), server,
                         QStringLiteral("--user"), QLatin1String(kUser), QStringLiteral("--password-stdin"),
                         QStringLiteral("--all"), QStringLiteral("--force")},
                        env,
                        at("ours.out"),
                        at("ours.err")};
    ours.stdinPath = password;
    const QString open = QStringLiteral("open -u %1,%2 -p %3 127.0.0.1; ")
                             .arg(QLatin1String(kUser), QLatin1String(kPassword))
                             .arg(ftpPort);
    const bench::Command floor{
        lftp, {QStringLiteral("-c"), open + QStringLiteral("put %1 -o /episodes/lftp.wav").arg(episode)}};
    const bench::Command sameJob{
        lftp,
        {QStringLiteral("-c"),
         open + QStringLiteral("put %1 -o /episodes/lftp.wav; put %2 -o /lftp.xml").arg(episode, at("show.xml"))}};
    // The first run reads and hashes the file; the rounds then send it again (--all), as after a
    // change.
    const bench::Run first = bench::run(ours);
    if (first.exitCode != 0) {
        std::fprintf(stderr, "podcast publish failed:\n%s%s", bench::readAll(at("ours.out")).constData(),
                     bench::readAll(at("ours.err")).constData());
        return 1;
    }
    std::printf("podcast publish of one %.0f MB episode (%d rounds; %s; first run with reading: %.2f s, %.0f MiB)\n",
                double(QFileInfo(episode).size()) / 1e6, rounds,
                linkMB > 0 ? qPrintable(QStringLiteral("server throttled at %1 MB/s").arg(linkMB))
                           : "loopback, no limit",
                first.seconds, first.maxRssMiB);
    // The three in a new order each round, so that none always meets a warm or a cold server.
    const bench::Command *commands[] = {&ours, &floor, &sameJob};
    bench::Series series[3];
    for (int round = 0; round < rounds; ++round) {
        for (int step = 0; step < 3; ++step) {
            const int which = (round + step) % 3;
            const bench::Run run = bench::run(*commands[which]);
            if (run.exitCode != 0) {
                std::fprintf(stderr, "%s ended with %d\n", qPrintable(commands[which]->program), run.exitCode);
                return 2;
            }
            series[which].runs.push_back(run);
        }
    }
    bench::printSeries("tallowmere-cli podcast publish", series[0]);
    bench::printSeries("lftp put (the file)", series[1]);
    bench::printSeries("lftp put (file, then feed)", series[2]);
    std::printf("  lftp's best moved the file at %.0f MB/s\n",
                double(QFileInfo(episode).size()) / 1e6 / bench::Series::best(series[1].of(&bench::Run::seconds)));
    std::printf("  against the file alone:\n");
    bench::printRatio(series[0], series[1], "at most 1.1x");
    std::printf("  against the same job:\n");
    bench::printRatio(series[0], series[2], "at most 1.1x");
    // What the last run said it did, so that a fast figure is seen to be a real upload.
    for (const QByteArray &line : bench::readAll(at("ours.out")).split('\n')) {
        if (line.startsWith("Uploaded") || line.startsWith("The feed"))
            std::printf("  last run: %s\n", line.constData());
    }
    ftp.kill();
    web.kill();
    ftp.waitForFinished(5000);
    web.waitForFinished(5000);
    return 0;
}
