/*
 * Calls runCli() directly with two in-memory buffers as its output streams, so a test gets the
 * status and both texts without starting a process.
 */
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
