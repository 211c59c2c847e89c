// Times a blog upload the way a user runs it: the whole `tallowmere-cli blog upload` process,
// side by side with `lftp mirror -R` of the same folder to the same FTP server (pyftpdlib on
// 127.0.0.1), in alternating runs, each into a remote folder of its own.
//
// Then the upload of a published blog of 1,000 entries (entry pages, listing, start page,
// month pages, feed), first into an empty remote folder and again after a change to one entry
// (one page replaced by a page of a new name, listing, start page and feed rewritten), side by
// side with `lftp mirror -R --only-newer` on the same folders.
//
// Usage: bench_ftp [PAGES] — the number of small pages in the published folder (default 500).
// Needs /usr/bin/python3 with pyftpdlib, lftp on the PATH and tallowmere-cli in the build's
// bin folder.

#include "ProcessTiming.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

#ifndef TALLOWMERE_SOURCE_DIR
#error "TALLOWMERE_SOURCE_DIR must name the source tree"
#endif

namespace {

constexpr int kRuns = 5;
constexpr char kUser[] = "bench";
constexpr char kPassword[] = "bench-pw-41";

struct Server
{
    QProcess process;
    int port = 0;
};

bool startServer(Server &server, const QString &home, const QString &trace)
{
    server.process.setProgram(QStringLiteral("/usr/bin/python3"));
    server.process.setArguments({QStringLiteral(TALLOWMERE_SOURCE_DIR "/tests/support/ftp_test_server.py"), home,
                                 QLatin1String(kUser), QLatin1String(kPassword), trace});
    server.process.setProcessChannelMode(QProcess::SeparateChannels);
    // The server logs every command on stderr: nobody reads it, and a full pipe would stop it.
    server.process.setStandardErrorFile(QProcess::nullDevice());
    server.process.start();
    if (!server.process.waitForStarted(10000))
        return false;
    QByteArray output;
    while (server.process.waitForReadyRead(10000)) {
        output += server.process.readAllStandardOutput();
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("PORT (\\d+)")).match(output);
        if (match.hasMatch()) {
            server.port = match.captured(1).toInt();
            return true;
        }
    }
    return false;
}

// Runs a program to its end; the wall-clock time in ms, or a negative number when it failed.
double timed(const QString &program, const QStringList &args, const QProcessEnvironment &environment,
             const QByteArray &input = QByteArray(), QByteArray *output = nullptr)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    if (!process.waitForStarted(10000))
        return -1;
    if (!input.isEmpty()) {
        process.write(input);
        process.closeWriteChannel();
    }
    if (!process.waitForFinished(30 * 60 * 1000))
        return -1;
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    if (output)
        *output = process.readAll();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed:\n%s\n", qPrintable(program), process.readAll().right(2000).constData());
        return -1;
    }
    return elapsed;
}

QByteArray pageText(int i, const QByteArray &extra = QByteArray())
{
    QByteArray text = "<html><head><title>Entry " + QByteArray::number(i) + "</title></head><body>\r\n" + extra;
    for (int line = 0; line < 20 + i % 30; ++line)
        text += "<p>Entry " + QByteArray::number(i) + " talks about the harbour, line " + QByteArray::number(line)
                + ".</p>\r\n";
    return text + "</body></html>\r\n";
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A published blog of `entries` entries; `changed` replaces one entry's page by a page of a
// new name and rewrites the pages that list it, as a publishing run after an edit does. Like
// a publishing run, it leaves files whose content stays the same untouched, so that a tool
// that compares modification times sees only the changed ones.
bool writeBlog(const QString &folder, int entries, bool changed)
{
    if (!QDir().mkpath(folder))
        return false;
    QMap<QString, QByteArray> files;
    QByteArray listing;
    QByteArray feed = "<?xml version=\"1.0\"?>\r\n<rss version=\"2.0\"><channel>\r\n";
    for (int i = 0; i < entries; ++i) {
        const bool edited = changed && i == entries / 2;
        const QString name = QStringLiteral("%1%2.htm")
                                 .arg(edited ? QStringLiteral("edited-") : QStringLiteral("entry-"))
                                 .arg(i, 5, 10, QLatin1Char('0'));
        files.insert(name, pageText(i, edited ? "<p>Corrected.</p>\r\n" : ""));
        listing += "<p><a href=\"" + name.toUtf8() + "\">Entry " + QByteArray::number(i) + "</a></p>\r\n";
        feed += "<item><title>Entry " + QByteArray::number(i) + "</title><link>https://example.org/" + name.toUtf8()
                + "</link></item>\r\n";
    }
    feed += "</channel></rss>\r\n";
    QByteArray months;
    for (int m = 1; m <= 12; ++m) {
        const QString month = QLocale::c().standaloneMonthName(m);
        months += month.toUtf8() + "<br>\r\n";
        files.insert(month + QStringLiteral(".htm"), pageText(m));
    }
    files.insert(QStringLiteral("blogentries.htm"), listing);
    files.insert(QStringLiteral("index.htm"), pageText(0, changed ? "<p>updated</p>" : ""));
    files.insert(QStringLiteral("months.htm"), months);
    files.insert(QStringLiteral("news.xml"), feed);
    files.insert(QStringLiteral("style.css"), "body { margin: 0 }\n");
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files))
        if (!files.contains(name) && !QFile::remove(dir.filePath(name)))
            return false;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QFile existing(dir.filePath(it.key()));
        if (existing.open(QIODevice::ReadOnly) && existing.readAll() == it.value())
            continue;
        existing.close();
        if (!writeFile(dir.filePath(it.key()), it.value()))
            return false;
    }
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double best(const std::vector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int pages = argc > 1 ? std::max(1, atoi(argv[1])) : 500;
    const QString cli = bench::cliProgram();
    const QString lftp = QStandardPaths::findExecutable(QStringLiteral("lftp"));
    if (!QFile::exists(cli) || lftp.isEmpty()) {
        std::fprintf(stderr, "Needs %s and lftp\n", qPrintable(cli));
        return 1;
    }

    QTemporaryDir work;
    const QString appFolder = work.filePath(QStringLiteral("app"));
    const QString published = appFolder + QStringLiteral("/published");
    const QString home = work.filePath(QStringLiteral("ftp-home"));
    if (!QDir().mkpath(published) || !QDir().mkpath(home) || !QDir().mkpath(work.filePath(QStringLiteral("config")))) {
        std::fprintf(stderr, "Cannot make the folders\n");
        return 1;
    }
    // Small pages like a blog's: a few hundred bytes to a few KB.
    for (int i = 0; i < pages; ++i) {
        QFile page(QStringLiteral("%1/page%2.htm").arg(published).arg(i, 4, 10, QLatin1Char('0')));
        QByteArray text = "<html><head><title>Page " + QByteArray::number(i) + "</title></head><body>\r\n";
        for (int line = 0; line < 4 + i % 40; ++line)
            text += "<p>A line of text on a small page, number " + QByteArray::number(line) + ".</p>\r\n";
        text += "</body></html>\r\n";
        if (!page.open(QIODevice::WriteOnly) || page.write(text) != text.size())
            return 1;
    }

    Server server;
    if (!startServer(server, home, work.filePath(QStringLiteral("trace.txt")))) {
        std::fprintf(stderr, "The FTP server did not start\n");
        return 1;
    }
    const QString address = QStringLiteral("127.0.0.1:%1").arg(server.port);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TALLOWMERE_APP_DIR"), appFolder);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), work.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("HOME"), work.path());

    std::vector<double> ours;
    std::vector<double> theirs;
    for (int run = 0; run < kRuns; ++run) {
        // Each run into a new, existing remote folder: every file is stored every time.
        const QString mine = QStringLiteral("tm%1").arg(run);
        const QString other = QStringLiteral("lftp%1").arg(run);
        QDir(home).mkpath(mine);
        QDir(home).mkpath(other);
        const double a = timed(cli,
                               {QStringLiteral("blog"), QStringLiteral("upload"), QStringLiteral("--server"), address,
                                QStringLiteral("--user"), QLatin1String(kUser), QStringLiteral("--dir"), mine,
                                QStringLiteral("--password-stdin")},
                               environment, QByteArray(kPassword) + '\n');
        const double b = timed(lftp,
                               {QStringLiteral("-c"), QStringLiteral("set ftp:passive-mode on; open -u %1,%2 -p %3 "
                                                                     "127.0.0.1; mirror -R --no-perms %4 /%5")
                                                          .arg(QLatin1String(kUser), QLatin1String(kPassword))
                                                          .arg(server.port)
                                                          .arg(published, other)},
                               environment);
        if (a < 0 || b < 0)
            return 1;
        if (QDir(home + QLatin1Char('/') + mine).entryList(QDir::Files).size() != pages
            || QDir(home + QLatin1Char('/') + other).entryList(QDir::Files).size() != pages) {
            std::fprintf(stderr, "A run did not store every page\n");
            return 1;
        }
        ours.push_back(a);
        theirs.push_back(b);
        std::printf("run %d: tallowmere-cli %8.1f ms   lftp %8.1f ms\n", run + 1, a, b);
    }

    // A 1,000-entry blog: first upload, then the upload after one change.
    const int entries = 1000;
    int storedAfterChange = -1;
    const auto ourUpload = [&](const QString &folder) {
        QByteArray output;
        const double elapsed = timed(cli,
                                     {QStringLiteral("blog"), QStringLiteral("upload"), QStringLiteral("--server"),
                                      address, QStringLiteral("--user"), QLatin1String(kUser), QStringLiteral("--dir"),
                                      folder, QStringLiteral("--password-stdin")},
                                     environment, QByteArray(kPassword) + '\n', &output);
        const QRegularExpressionMatch stored =
            QRegularExpression(QStringLiteral("Stored: (\\d+)")).match(QString::fromUtf8(output));
        storedAfterChange = stored.hasMatch() ? stored.captured(1).toInt() : -1;
        return elapsed;
    };
    const auto lftpUpload = [&](const QString &folder) {
        return timed(lftp,
                     {QStringLiteral("-c"), QStringLiteral("set ftp:passive-mode on; open -u %1,%2 -p %3 127.0.0.1; "
                                                           "mirror -R --only-newer --no-perms %4 /%5")
                                                .arg(QLatin1String(kUser), QLatin1String(kPassword))
                                                .arg(server.port)
                                                .arg(published, folder)},
                     environment);
    };
    std::vector<double> ourFirst, lftpFirst, ourChange, lftpChange;
    constexpr int kBlogRuns = 3;
    QDir(published).removeRecursively();
    for (int run = 0; run < kBlogRuns; ++run) {
        if (!writeBlog(published, entries, false))
            return 1;
        const QString mine = QStringLiteral("blog-tm%1").arg(run);
        const QString other = QStringLiteral("blog-lftp%1").arg(run);
        QDir(home).mkpath(other);
        // Alternate which tool goes first.
        const bool oursFirst = run % 2 == 0;
        double a = oursFirst ? ourUpload(mine) : -2;
        const double b = lftpUpload(other);
        if (!oursFirst)
            a = ourUpload(mine);
        // The change comes a moment later, as an edit does: lftp compares modification times.
        QThread::msleep(1100);
        if (!writeBlog(published, entries, true))
            return 1;
        double c = oursFirst ? ourUpload(mine) : -2;
        const double d = lftpUpload(other);
        if (!oursFirst)
            c = ourUpload(mine);
        std::printf("files stored by tallowmere-cli after the change: %d (goal: at most 20)\n", storedAfterChange);
        if (a < 0 || b < 0 || c < 0 || d < 0)
            return 1;
        ourFirst.push_back(a);
        lftpFirst.push_back(b);
        ourChange.push_back(c);
        lftpChange.push_back(d);
        std::printf("blog run %d: first upload tallowmere-cli %8.1f ms, lftp %8.1f ms; after one change "
                    "tallowmere-cli %8.1f ms, lftp %8.1f ms\n",
                    run + 1, a, b, c, d);
    }
    server.process.terminate();
    server.process.waitForFinished(5000);

    std::printf("blog upload of %d small pages to pyftpdlib on 127.0.0.1 (whole process, %d alternating runs)\n", pages,
                kRuns);
    std::printf("tallowmere-cli blog upload: best %8.1f ms, median %8.1f ms\n", best(ours), median(ours));
    std::printf("lftp mirror -R:             best %8.1f ms, median %8.1f ms\n", best(theirs), median(theirs));
    std::printf("ratio (best / best):   %6.2f   (goal: at most 3)\n", best(ours) / best(theirs));
    std::printf("ratio (median/median): %6.2f\n", median(ours) / median(theirs));
    std::printf("\nblog of %d entries (%d files), %d runs, best of each:\n", entries, entries + 17, kBlogRuns);
    std::printf("first upload:      tallowmere-cli %8.1f ms, lftp mirror -R --only-newer %8.1f ms, ratio %6.2f\n",
                best(ourFirst), best(lftpFirst), best(ourFirst) / best(lftpFirst));
    std::printf("after one change:  tallowmere-cli %8.1f ms, lftp mirror -R --only-newer %8.1f ms, ratio %6.2f\n",
                best(ourChange), best(lftpChange), best(ourChange) / best(lftpChange));
    return 0;
}
