#pragma once

// Whole-process timing for the command benchmarks: runs a program as a user would (its own
// process, output to a file or /dev/null), takes wall time, processor time and peak memory
// from wait4(), and sets two commands side by side in alternating rounds.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

extern char **environ;

namespace bench {

struct Run
{
    double seconds = 0;    // wall clock
    double cpuSeconds = 0; // user + system
    double maxRssMiB = 0;  // peak resident memory
    int exitCode = -1;
};

struct Command
{
    QString program;
    QStringList args{};
    QStringList env{};               // extra NAME=VALUE entries, put before the inherited ones
    QString stdoutPath{};            // empty: /dev/null
    QString stderrPath{};            // empty: /dev/null
    QString stdinPath{};             // empty: /dev/null
    std::function<void()> prepare{}; // untimed, before every run (fresh copies of files)
};

inline double now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

inline Run run(const Command &command)
{
    if (command.prepare)
        command.prepare();
    std::vector<std::string> storage;
    storage.push_back(command.program.toStdString());
    for (const QString &arg : command.args)
        storage.push_back(arg.toStdString());
    const std::size_t argCount = storage.size();
    for (const QString &entry : command.env)
        storage.push_back(entry.toStdString());
    std::vector<char *> argv, envp;
    for (std::size_t i = 0; i < argCount; ++i)
        argv.push_back(storage[i].data());
    argv.push_back(nullptr);
    for (std::size_t i = argCount; i < storage.size(); ++i)
        envp.push_back(storage[i].data());
    for (char **entry = environ; *entry; ++entry)
        envp.push_back(*entry);
    envp.push_back(nullptr);

    const auto path = [](const QString &p) { return (p.isEmpty() ? QStringLiteral("/dev/null") : p).toStdString(); };
    const std::string in = path(command.stdinPath), out = path(command.stdoutPath), err = path(command.stderrPath);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    Run result;
    const double start = now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(2);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    result.seconds = now() - start;
    const auto secs = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    result.cpuSeconds = secs(usage.ru_utime) + secs(usage.ru_stime);
    result.maxRssMiB = double(usage.ru_maxrss) / 1024.0;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

struct Series
{
    std::vector<Run> runs;

    static double best(std::vector<double> values) { return *std::min_element(values.begin(), values.end()); }
    static double median(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        const std::size_t n = values.size();
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    }
    std::vector<double> of(double Run::*field) const
    {
        std::vector<double> values;
        for (const Run &r : runs)
            values.push_back(r.*field);
        return values;
    }
    double bestSeconds() const { return best(of(&Run::seconds)); }
    double bestCpuSeconds() const { return best(of(&Run::cpuSeconds)); }
    double medianCpuSeconds() const { return median(of(&Run::cpuSeconds)); }
    double medianSeconds() const { return median(of(&Run::seconds)); }
    double medianRssMiB() const { return median(of(&Run::maxRssMiB)); }
};

// Runs `a` and `b` in `rounds` alternating rounds (the order flips every round, so neither
// always meets a warm or a cold cache first); stops the program when a run fails.
inline std::pair<Series, Series> sideBySide(const Command &a, const Command &b, int rounds,
                                            const std::vector<int> &okCodes = {0})
{
    Series first, second;
    const auto check = [&okCodes](const Command &c, const Run &r) {
        if (std::find(okCodes.begin(), okCodes.end(), r.exitCode) == okCodes.end()) {
            std::fprintf(stderr, "%s ended with %d\n", qPrintable(c.program), r.exitCode);
            std::exit(2);
        }
        return r;
    };
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            first.runs.push_back(check(a, run(a)));
            second.runs.push_back(check(b, run(b)));
        } else {
            second.runs.push_back(check(b, run(b)));
            first.runs.push_back(check(a, run(a)));
        }
    }
    return {first, second};
}

// Wall clock as the user waits, and processor time, steadier on a machine shared with other work.
inline void printSeries(const char *name, const Series &series)
{
    std::printf("  %-30s wall best %7.3f s median %7.3f s | processor best %7.3f s median %7.3f s | peak "
                "memory %6.1f MiB\n",
                name, series.bestSeconds(), series.medianSeconds(), series.bestCpuSeconds(), series.medianCpuSeconds(),
                series.medianRssMiB());
}

inline void printRatio(const Series &ours, const Series &floor, const char *goal)
{
    std::printf("  %-30s wall best %6.2fx  median %6.2fx  | processor best %6.2fx  median %6.2fx  (goal: %s)\n",
                "ratio", ours.bestSeconds() / floor.bestSeconds(), ours.medianSeconds() / floor.medianSeconds(),
                ours.bestCpuSeconds() / floor.bestCpuSeconds(), ours.medianCpuSeconds() / floor.medianCpuSeconds(),
                goal);
}

// The command-line companion of this build: ../bin/tallowmere-cli beside the bench folder, or
// the program BENCH_CLI names (an earlier build kept for a before-and-after comparison).
inline QString cliProgram()
{
    const QString chosen = qEnvironmentVariable("BENCH_CLI");
    if (!chosen.isEmpty())
        return chosen;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/tallowmere-cli"));
}

// The shipped application folder of this build.
inline QString shippedFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin"));
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace bench
