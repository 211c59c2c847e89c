#pragma once

#include "cli/CliCommands.h"

#include <QBuffer>
#include <QString>
#include <QStringList>

// Runs the command-line companion's commands inside the test process.
struct CliRun
{
    int status;
    QString out;
    QString err;
};

inline CliRun run(const QStringList &args)
{
    QBuffer out, err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    const int status = runCli(args, out, err);
    return {status, QString::fromUtf8(out.data()), QString::fromUtf8(err.data())};
}

// A new channel document with one episode, "One", whose enclosure is made from the local media
// file under `mediaAddress`; the failing command's message when it cannot be made.
inline QString makeOneEpisode(const QString &doc, const QString &media, const QString &mediaAddress)
{
    CliRun made = run({QStringLiteral("new"), doc});
    if (made.status == 0)
        made =
            run({QStringLiteral("item"), QStringLiteral("add"), doc, QStringLiteral("--title"), QStringLiteral("One"),
                 QStringLiteral("--enclosure"), media, QStringLiteral("--media-address"), mediaAddress});
    return made.status == 0 ? QString() : made.err + QStringLiteral(" ");
}
