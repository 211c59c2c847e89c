#pragma once

#include "FtpTestServer.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

namespace PodcastShow {

// What a run of the command-line companion as a process gave.
struct Run
{
    int status = -1; // -1: it did not start or finish, -2: it crashed
    QString out, err;
};

// Runs the command-line companion as its own process with the application folder `app`, the
// test FTP server's password on its standard input.
inline Run runCli(const QString &app, const QStringList &args)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TALLOWMERE_APP_DIR"), app);
    process.setProcessEnvironment(environment);
    process.start(qEnvironmentVariable("TALLOWMERE_CLI"), args);
    Run run;
    if (!process.waitForStarted(10000))
        return run;
    process.write(QByteArray(FtpTestServer::kPassword) + '\n');
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished(5000);
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// An FTP server that takes stored data slowly (a few MB a second), to watch a file go up.
inline FtpTestServer::Options slowServer()
{
    FtpTestServer::Options options;
    options.throttleBytesPerSecond = 3 * 1000 * 1000;
    return options;
}

// An application folder of a test's own (for its upload records), with the shipped data files
// the feed checks read.
inline bool makeAppFolder(const QString &app)
{
    const QDir shipped(QStringLiteral(TALLOWMERE_BUILD_APP_DIR));
    for (const QString &folder : {QString(), QStringLiteral("podcast"), QStringLiteral("data")}) {
        if (!QDir().mkpath(QDir(app).filePath(folder)))
            return false;
        for (const QString &name : QDir(shipped.filePath(folder)).entryList(QDir::Files)) {
            const QString relative = folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
            if (!name.startsWith(QLatin1String("tallowmere"))
                && !QFile::copy(shipped.filePath(relative), QDir(app).filePath(relative)))
                return false;
        }
    }
    return true;
}

// A show of the given episodes whose media address is `mediaAddress` (the media folder
// "/episodes") and whose feed is published as feed.xml in the top folder of `site`, made with the
// command line's commands through `cli` (which answers their exit status).
inline bool make(const std::function<int(const QStringList &)> &cli, const QString &doc, const QStringList &episodes,
                 const QString &mediaAddress, const QString &site)
{
    // The artwork beside the document; what is in it does not matter here.
    const QString artwork = QFileInfo(doc).absoluteDir().filePath(QStringLiteral("art.png"));
    if (!TestFiles::write(artwork, QByteArray("\x89PNG\r\n\x1a\n artwork ") + doc.toUtf8()))
        return false;
    if (cli({QStringLiteral("new"), doc}) != 0)
        return false;
    for (qsizetype i = 0; i < episodes.size(); ++i) {
        const int status = cli({QStringLiteral("item"), QStringLiteral("add"), doc, QStringLiteral("--title"),
                                QStringLiteral("Episode %1").arg(i + 1), QStringLiteral("--pubdate"),
                                QStringLiteral("Mon, 02 Mar 2026 08:00:00 GMT"), QStringLiteral("--enclosure"),
                                episodes.at(i), QStringLiteral("--media-address"), mediaAddress});
        if (status != 0)
            return false;
    }
    QList<QStringList> sets = {
        {"title", "Harbour Sounds"},
        {"link", site + QStringLiteral("/")},
        {"description", "Gulls, boats and tides."},
        {"itunes:author", "Ann Example"},
        {"itunes:owner/itunes:email", "ann@harbour.example"},
        {"itunes:category", "", "--attr", "text=Arts"},
        {"itunes:explicit", "false"},
        {"atom:link", "", "--attr", "href=" + site + "/feed.xml", "--attr", "rel=self"},
        {"media-folder", "/episodes"},
        {"feed-folder", "/"},
        {"itunes:image", "", "--attr", "href=" + mediaAddress + QStringLiteral("art.png")},
        {"artwork-file", artwork},
    };
    for (const QStringList &set : std::as_const(sets)) {
        if (cli(QStringList{QStringLiteral("channel"), QStringLiteral("set"), doc} + set) != 0)
            return false;
    }
    return true;
}

} // namespace PodcastShow
