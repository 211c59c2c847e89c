#include "cli/UploadCliCommands.h"

#include "cli/CliContext.h"
#include "core/common/AppFolder.h"
#include "core/feedtools/FeedUploadCheck.h"
#include "core/import/FeedFiles.h"
#include "core/net/FtpClient.h"
#include "core/net/FtpClientPaths.h"
#include "core/net/FtpUploadRun.h"
#include "core/net/HttpClient.h"
#include "core/settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// No single operation waits longer; the client's own time-outs end a dead connection sooner.
constexpr int kOperationLimitMs = 60 * 60 * 1000;

struct UploadOptions
{
    QString server;
    QString user;
    QString password;
    QString directory;
    bool all = false;
    bool dryRun = false;
    QStringList positional;
};

QString tr(const char *text)
{
    return QCoreApplication::translate("UploadCliCommands", text);
}

// Reads the options; the connection details not given come from the settings named.
bool parseOptions(CliContext &context, const char *serverSetting, const char *userSetting, const char *passwordSetting,
                  const char *directorySetting, UploadOptions &options, QString *error)
{
    std::optional<QString> server, user, directory;
    bool passwordFromStdin = false;
    const QStringList &args = context.args;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const auto value = [&](std::optional<QString> &target) {
            if (i + 1 >= args.size()) {
                *error = tr("%1 needs a value.").arg(arg);
                return false;
            }
            target = args.at(++i);
            return true;
        };
        if (arg == QLatin1String("--server")) {
            if (!value(server))
                return false;
        } else if (arg == QLatin1String("--user")) {
            if (!value(user))
                return false;
        } else if (arg == QLatin1String("--dir")) {
            if (!value(directory))
                return false;
        } else if (arg == QLatin1String("--all")) {
            options.all = true;
        } else if (arg == QLatin1String("--dry-run")) {
            options.dryRun = true;
        } else if (arg == QLatin1String("--password-stdin")) {
            passwordFromStdin = true;
        } else if (arg == QLatin1String("--password") || arg.startsWith(QLatin1String("--password="))) {
            *error = tr("A password is never taken from the command line; use --password-stdin.");
            return false;
        } else if (arg.startsWith(QLatin1String("--"))) {
            *error = tr("Unknown option %1.").arg(arg);
            return false;
        } else {
            options.positional << arg;
        }
    }

    SettingsStore settings;
    options.server = server.value_or(settings.text(QLatin1String(serverSetting)));
    options.user = user.value_or(settings.text(QLatin1String(userSetting)));
    options.directory =
        directory.value_or(directorySetting ? settings.text(QLatin1String(directorySetting)) : QString());
    if (passwordFromStdin) {
        if (!context.in) {
            *error = tr("No standard input to read the password from.");
            return false;
        }
        QByteArray line = context.in->readLine(4096);
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        options.password = QString::fromUtf8(line);
    } else {
        options.password = settings.protectedText(QLatin1String(passwordSetting));
        if (!settings.keyNotice().isEmpty())
            context.err.write((settings.keyNotice() + QLatin1Char('\n')).toUtf8());
        if (settings.protectedValueLost())
            context.err.write(tr("The saved password could not be read and has to be entered again: save it in the "
                                 "Configuration window or give it with --password-stdin.\n")
                                  .toUtf8());
    }
    if (options.server.trimmed().isEmpty()) {
        *error = tr("No server address: give --server or save one in the configuration.");
        return false;
    }
    return true;
}

struct UploadFile
{
    QString localPath;
    bool ascii;
};

// Logs in, stores every file, logs out. Prints what the client reports; 0 only when the login
// and every store succeeded.
int upload(CliContext &context, const UploadOptions &options, const QList<UploadFile> &files)
{
    FtpClient client;
    QObject::connect(&client, &FtpClient::status, &client, [&context](int code, const QString &text) {
        if (code != FtpClient::StatusProgress)
            context.print(text);
    });
    QObject::connect(&client, &FtpClient::reply, &client,
                     [&context](int, const QString &text) { context.print(text); });
    QObject::connect(&client, &FtpClient::error, &client, [&context](int, const QString &text) {
        context.err.write((QStringLiteral("Error : ") + text + QLatin1Char('\n')).toUtf8());
    });
    QObject::connect(&client, &FtpClient::loginError, &client, [&context](int, const QString &text) {
        context.err.write((QStringLiteral("Error : ") + text + QLatin1Char('\n')).toUtf8());
    });

    client.login(options.server, options.user, options.password);
    client.waitForIdle(kOperationLimitMs);
    if (!client.isConnected())
        return context.fail(tr("Login to %1 failed.").arg(options.server));

    int failed = 0;
    for (const UploadFile &file : files) {
        client.setTransferType(file.ascii ? FtpClient::TransferType::Ascii : FtpClient::TransferType::Image);
        const QString remoteName = FtpClientPaths::remoteFileName(options.directory, file.localPath);
        const bool sent = client.store(file.localPath, remoteName) && client.waitForIdle(kOperationLimitMs)
                          && client.lastOperationSucceeded();
        if (sent) {
            context.print(tr("Stored %1 as %2").arg(QDir::toNativeSeparators(file.localPath), remoteName));
        } else {
            ++failed;
            context.err.write(tr("Could not store %1\n").arg(QDir::toNativeSeparators(file.localPath)).toUtf8());
        }
    }
    client.logout();
    client.waitForIdle(kOperationLimitMs);
    if (failed > 0)
        return context.fail(tr("%1 of %2 files were not stored.").arg(failed).arg(files.size()));
    return 0;
}

} // namespace

int cliUploadFeed(CliContext &context)
{
    UploadOptions options;
    QString error;
    const bool force = context.args.removeAll(QStringLiteral("--force")) > 0;
    if (!parseOptions(context, "sname", "uname", "pw", nullptr, options, &error))
        return context.fail(error);
    if (options.positional.size() != 1)
        return context.fail(tr("Usage: tallowmere-cli upload-feed FEED.xml [--server S] [--user U] [--dir D] "
                               "[--password-stdin] [--force]"));
    // The validator first: a feed with errors goes out only when asked for by --force.
    // A feed that cannot be read is left to the upload, which names the file and the reason.
    QByteArray text;
    const bool readable =
        FeedFiles::readFile(options.positional.first(), HttpClient::kDefaultMaxBodySize, &text, &error);
    const QStringList problems = readable ? FeedUploadCheck::problems(text) : QStringList();
    if (!problems.isEmpty() && !force) {
        context.err.write((FeedUploadCheck::summary(problems) + QLatin1Char('\n')).toUtf8());
        for (const QString &problem : problems)
            context.err.write(("  " + problem + QLatin1Char('\n')).toUtf8());
        return context.fail(tr("The feed was not uploaded; give --force to upload it all the same."));
    }
    // The feed goes in ASCII type, as from the window.
    return upload(context, options, {UploadFile{options.positional.first(), true}});
}

int cliBlogUpload(CliContext &context)
{
    UploadOptions options;
    QString error;
    if (!parseOptions(context, "b_sname", "b_uname", "b_pw", "b_rempath", options, &error))
        return context.fail(error);
    if (!options.positional.isEmpty())
        return context.fail(tr("Usage: tallowmere-cli blog upload [--server S] [--user U] [--dir D] [--all] "
                               "[--dry-run] [--password-stdin]"));
    const QString published = AppFolder::filePath(QStringLiteral("published"));
    const QList<FtpUploadFile> files = FtpUploadRun::publishedFiles(published, &error);
    if (!error.isEmpty())
        return context.fail(error);
    if (files.isEmpty())
        return context.fail(tr("The published folder %1 holds no files.").arg(QDir::toNativeSeparators(published)));

    FtpClient client;
    // The protocol lines; libcurl's own notes stay out.
    QObject::connect(&client, &FtpClient::status, &client, [&context](int code, const QString &text) {
        if (code == FtpClient::StatusCommand)
            context.print(text);
    });
    QObject::connect(&client, &FtpClient::reply, &client,
                     [&context](int, const QString &text) { context.print(text); });
    QObject::connect(&client, &FtpClient::loginError, &client, [&context](int, const QString &text) {
        context.err.write((QStringLiteral("Error : ") + text + QLatin1Char('\n')).toUtf8());
    });
    client.login(options.server, options.user, options.password);
    client.waitForIdle(kOperationLimitMs);
    if (!client.isConnected())
        return context.fail(tr("Login to %1 failed.").arg(options.server));

    FtpUploadOptions run;
    run.server = options.server;
    run.user = options.user;
    run.remoteFolder = options.directory;
    run.all = options.all;
    run.dryRun = options.dryRun;
    run.recordFolder = AppFolder::filePath(QStringLiteral("blog/uploads"));
    FtpUploadOutlets outlets;
    outlets.status = [&context](const QString &text) { context.print(text); };
    const FtpUploadSummary summary = FtpUploadRun(client).run(files, run, outlets);
    client.logout();
    client.waitForIdle(kOperationLimitMs);

    if (options.dryRun && summary.error.isEmpty()) {
        for (const QString &name : summary.toStore)
            context.print(tr("would store %1").arg(name));
        for (const QString &name : summary.toDelete)
            context.print(tr("would delete %1").arg(name));
        context.print(tr("%1 to store, %2 to delete, %3 unchanged.")
                          .arg(summary.toStore.size())
                          .arg(summary.toDelete.size())
                          .arg(summary.unchanged));
        return 0;
    }
    const QStringList lines = summary.lines();
    if (summary.ok()) {
        for (const QString &line : lines)
            context.print(line);
        return 0;
    }
    return context.fail(lines.join(QLatin1Char('\n')));
}
