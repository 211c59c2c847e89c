#pragma once

#include <QIODevice>
#include <QStringList>

// Runs the command-line companion: `args` without the program name. Returns the exit status.
int runCli(const QStringList &args, QIODevice &out, QIODevice &err, QIODevice *in = nullptr);
