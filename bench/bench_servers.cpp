// Times a first blog upload of a published folder to the servers users have, each as Debian
// ships it on 127.0.0.1 (vsftpd and proftpd plain and with explicit TLS, pure-ftpd, OpenSSH's
// sftp), as a user runs it: the whole `tallowmere-cli blog upload` process, side by side with
// `lftp mirror -R` of the same folder to the same server, in alternating runs, each into a
// remote folder of its own; the best of the runs of each.
//
// Usage: bench_servers [PAGES [RUNS]] (default 300 pages, 3 runs). Needs root (the servers
// switch to the test account scripts/install-deps.sh makes), lftp, and tallowmere-cli in the
// build's bin folder.

#include "ProcessTiming.h"
#include "RealServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Runs a program to its end; the wall-clock seconds, or a negative number when it failed.
double timed(const QString &program, const QStringList &args, const QProcessEnvironment &environment,
             const QByteArray &input, QByteArray *output)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    if (!process.waitForStarted(10000))
        return -1;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(600000)) {
        process.kill();
        process.waitForFinished(5000);
        return -1;
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (output)
        *output = process.readAll();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? seconds : -1;
}

QString lftpScript(const RealServer &server, const QString &local, const QString &remote)
{
    // lftp with the same trust as ours: the certificate or host key of this server only.
    QString settings = QStringLiteral("set net:max-retries 1; set cmd:fail-exit yes; ");
    QString open;
    if (server.isSftp()) {
        settings += QStringLiteral("set sftp:auto-confirm yes; ");
        open = QStringLiteral("open -u '%1','%2' sftp://127.0.0.1:%3")
                   .arg(server.user(), server.password())
                   .arg(server.port());
    } else {
        if (server.isTls())
            settings += QStringLiteral("set ftp:ssl-force true; set ftp:ssl-protect-data true; "
                                       "set ssl:ca-file '%1'; ")
                            .arg(server.certificateFile());
        else
            settings += QStringLiteral("set ftp:ssl-allow false; ");
        open = QStringLiteral("open -u '%1','%2' -p %3 127.0.0.1")
                   .arg(server.user(), server.password())
                   .arg(server.port());
    }
    return settings + open + QStringLiteral("; mirror -R --no-perms '%1' '%2'").arg(local, remote);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int pages = argc > 1 ? std::max(1, atoi(argv[1])) : 300;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    const QString cli = bench::cliProgram();
    const QString lftp = QStandardPaths::findExecutable(QStringLiteral("lftp"));
    if (!QFile::exists(cli) || lftp.isEmpty()) {
        std::fprintf(stderr, "Needs %s and lftp\n", qPrintable(cli));
        return 1;
    }
    QTemporaryDir work;
    const QString appFolder = work.filePath(QStringLiteral("app"));
    const QString published = appFolder + QStringLiteral("/published");
    QDir().mkpath(published);
    qint64 bytes = 0;
    for (int i = 0; i < pages; ++i) {
        QFile page(QStringLiteral("%1/page%2.htm").arg(published).arg(i, 4, 10, QLatin1Char('0')));
        QByteArray text = "<html><head><title>Page " + QByteArray::number(i) + "</title></head><body>\n";
        for (int line = 0; line < 4 + i % 40; ++line)
            text += "<p>A line of text on a small page, number " + QByteArray::number(line) + ".</p>\n";
        text += "</body></html>\n";
        if (i % 25 == 0)
            text = QByteArray(200 * 1024, char('a' + i % 26)); // now and then a picture's size
        page.open(QIODevice::WriteOnly);
        page.write(text);
        bytes += text.size();
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TALLOWMERE_APP_DIR"), appFolder);
    environment.insert(QStringLiteral("HOME"), work.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), work.filePath(QStringLiteral("home/config")));

    std::printf("First upload of %d files (%.1f MiB), best of %d whole-process runs each\n\n", pages,
                double(bytes) / 1048576.0, runs);
    std::printf("%-12s %12s %12s %8s\n", "server", "tallowmere", "lftp", "ratio");
    using Kind = RealServer::Kind;
    for (Kind kind :
         {Kind::VsftpdPlain, Kind::VsftpdTls, Kind::ProftpdPlain, Kind::ProftpdTls, Kind::PureFtpd, Kind::OpenSsh}) {
        RealServer server(kind);
        if (!server.unavailable().isEmpty() || !server.isRunning()) {
            std::printf("%-12s not run: %s\n", qPrintable(RealServer::name(kind)),
                        qPrintable(server.unavailable() + server.errorString()));
            continue;
        }
        const QString fingerprint = server.isTls() ? server.certificateSha256() : server.hostKeySha256();
        std::vector<double> ours, theirs;
        bool failed = false;
        for (int run = 0; run < runs && !failed; ++run) {
            QStringList args{
                QStringLiteral("blog"),  QStringLiteral("upload"),          QStringLiteral("--server"),
                server.address(),        QStringLiteral("--user"),          server.user(),
                QStringLiteral("--dir"), QStringLiteral("ours%1").arg(run), QStringLiteral("--password-stdin")};
            if (server.isTls() || server.isSftp())
                args << QStringLiteral("--trust-fingerprint") << fingerprint;
            QByteArray output;
            const double a = timed(cli, args, environment, server.password().toUtf8() + '\n', &output);
            const QString remote = QStringLiteral("lftp%1").arg(run);
            const double b = timed(lftp, {QStringLiteral("-c"), lftpScript(server, published, remote)}, environment,
                                   QByteArray(), &output);
            if (a < 0 || b < 0) {
                std::printf("%-12s failed (%s): %s\n", qPrintable(RealServer::name(kind)),
                            a < 0 ? "tallowmere" : "lftp", output.right(400).constData());
                failed = true;
                break;
            }
            ours.push_back(a);
            theirs.push_back(b);
        }
        if (failed)
            continue;
        const double bestOurs = *std::min_element(ours.begin(), ours.end());
        const double bestTheirs = *std::min_element(theirs.begin(), theirs.end());
        std::printf("%-12s %11.2fs %11.2fs %7.2fx\n", qPrintable(RealServer::name(kind)), bestOurs, bestTheirs,
                    bestOurs / bestTheirs);
        std::fflush(stdout);
    }
    return 0;
}
