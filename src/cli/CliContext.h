#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

// What one run of the command-line companion works with: its arguments (without the
// program name) and its three standard streams.
struct CliContext
{
    QStringList args;
    QIODevice &out;
    QIODevice &err;
    QIODevice *in = nullptr;

    void print(const QString &line) { out.write(line.toUtf8() + '\n'); }
    void printBytes(const QByteArray &bytes) { out.write(bytes); }
    // Prints the message on stderr and returns the failure status.
    int fail(const QString &message)
    {
        err.write(message.toUtf8() + '\n');
        return 1;
    }
};

// One subcommand: its name, a usage line, a one-line summary and the code that runs it
// (with the subcommand's own arguments in `args`).
struct CliCommand
{
    const char *name;
    const char *usage;
    const char *summary;
    int (*run)(CliContext &context);
};
