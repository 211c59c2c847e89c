#pragma once

#include "cli/CliOptions.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <span>

// What one run of a command works with: its words and options (read by the command's own
// CliOptions before it runs), its usage and the three standard streams.
struct CliContext
{
    // The command's ordinary words, options taken out.
    QStringList args;
    QIODevice &out;
    QIODevice &err;
    QIODevice *in = nullptr;
    // The command's usage without the program name ("blog add --title T ...").
    QString usage;
    const CliOptions *options = nullptr;

    void print(const QString &line) { out.write(line.toUtf8() + '\n'); }
    void printBytes(const QByteArray &bytes) { out.write(bytes); }
    // Prints the message on stderr and returns the failure status.
    int fail(const QString &message)
    {
        err.write(message.toUtf8() + '\n');
        return 1;
    }
    int failUsage() { return fail(QStringLiteral("Usage: tallowmere-cli ") + usage); }

    bool isSet(const char *name) const { return options->isSet(QLatin1String(name)); }
    std::optional<QString> value(const char *name) const { return options->value(QLatin1String(name)); }
    QStringList values(const char *name) const { return options->values(QLatin1String(name)); }
};

// One command: its name, a usage line, a one-line summary, its options (see CliOptions) and the
// code that runs it. A group of commands ("blog", "item") has `subcommands` instead of `run`.
struct CliCommand
{
    const char *name;
    const char *usage;
    const char *summary;
    int (*run)(CliContext &context) = nullptr;
    const char *options = "";
    // Ordinary words are refused one by one ("Unknown argument now.") rather than counted.
    bool refusesWords = false;
    std::span<const CliCommand> (*subcommands)() = nullptr;
};
