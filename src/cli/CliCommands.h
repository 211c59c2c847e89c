#pragma once

#include <QIODevice>
#include <QStringList>

#include <span>

struct CliCommand;

// Runs the command-line companion: `args` without the program name. Returns the exit status.
int runCli(const QStringList &args, QIODevice &out, QIODevice &err, QIODevice *in = nullptr);

// The program's commands, groups with their subcommands.
std::span<const CliCommand> cliCommands();
