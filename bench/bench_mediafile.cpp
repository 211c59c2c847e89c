// `tallowmere-cli item add --enclosure FILE` for large media files, whole process: the size comes
// from the file system and the playing time from the headers, so any size should take about as
// long as a small file. Files: a real MP3 of 400 MB (a sox tone repeated), a 400 MB WAV file
// named ".mp3", 400 MB of zeros named ".mp3" and a 5 GB file of zeros named ".mp4" (the zero
// files are sparse, so making them costs nothing).
//
// Usage: bench_mediafile [ROUNDS]   (default 5; needs sox for the MP3)

#include "ProcessTiming.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

namespace {

bool sparse(const QString &path, qint64 size, const QByteArray &head = {})
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(head) == head.size() && file.resize(size);
}

QByteArray le32(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xff);
    return bytes;
}

// A 16-bit stereo 44.1 kHz WAV header for `dataBytes` of silence.
QByteArray wavHeader(quint32 dataBytes)
{
    QByteArray h = "RIFF" + le32(36 + dataBytes) + "WAVEfmt " + le32(16);
    h += QByteArray::fromHex("01000200") + le32(44100) + le32(44100 * 4) + QByteArray::fromHex("04001000");
    return h + "data" + le32(dataBytes);
}

bool repeatedMp3(const QString &tone, const QString &path, qint64 size)
{
    if (QProcess::execute(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
                                                  QStringLiteral("-c"), QStringLiteral("2"), QStringLiteral("-C"),
                                                  QStringLiteral("128"), tone, QStringLiteral("synth"),
                                                  QStringLiteral("60"), QStringLiteral("sine"), QStringLiteral("440")})
        != 0)
        return false;
    const QByteArray block = bench::readAll(tone);
    QFile out(path);
    if (block.isEmpty() || !out.open(QIODevice::WriteOnly))
        return false;
    while (out.size() < size) {
        if (out.write(block) != block.size())
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    const auto at = [&dir](const char *name) { return dir.filePath(QString::fromLatin1(name)); };
    constexpr qint64 kMB = 1000 * 1000;
    struct Case
    {
        const char *name;
        QString path;
    };
    std::vector<Case> cases;
    if (repeatedMp3(at("tone.mp3"), at("episode.mp3"), 400 * kMB))
        cases.push_back({"400 MB MP3", at("episode.mp3")});
    else
        std::printf("  (no sox: the real MP3 is left out)\n");
    if (!sparse(at("wave.mp3"), 400 * kMB, wavHeader(quint32(400 * kMB - 44))) || !sparse(at("zeros.mp3"), 400 * kMB)
        || !sparse(at("zeros.mp4"), 5000 * kMB)) {
        std::fprintf(stderr, "cannot write the test files in %s\n", qPrintable(dir.path()));
        return 1;
    }
    cases.push_back({"400 MB WAV named .mp3", at("wave.mp3")});
    cases.push_back({"400 MB of zeros named .mp3", at("zeros.mp3")});
    cases.push_back({"5 GB of zeros named .mp4", at("zeros.mp4")});

    const QStringList env{QStringLiteral("TALLOWMERE_APP_DIR=") + bench::shippedFolder()};
    const QString blank = at("blank.rds"), document = at("channel.rds");
    if (bench::run({bench::cliProgram(), {QStringLiteral("new"), blank}, env}).exitCode != 0) {
        std::fprintf(stderr, "tallowmere-cli new failed\n");
        return 1;
    }
    const auto fresh = [blank, document] {
        QFile::remove(document);
        QFile::copy(blank, document);
    };
    const bench::Command folders{bench::cliProgram(), {QStringLiteral("folders")}, env};
    std::printf("item add --enclosure of large files (%d rounds; goal: at most 1 s each)\n", rounds);
    for (const Case &c : cases) {
        const bench::Command add{bench::cliProgram(),
                                 {QStringLiteral("item"), QStringLiteral("add"), document, QStringLiteral("--title"),
                                  QStringLiteral("Episode"), QStringLiteral("--enclosure"), c.path,
                                  QStringLiteral("--media-address"), QStringLiteral("https://example.org/ep/")},
                                 env,
                                 {},
                                 {},
                                 {},
                                 fresh};
        const auto [adds, startups] = bench::sideBySide(add, folders, rounds);
        bench::printSeries(c.name, adds);
    }
    const auto [startups, unused] = bench::sideBySide(folders, folders, rounds);
    bench::printSeries("tallowmere-cli folders", startups);
    return 0;
}
