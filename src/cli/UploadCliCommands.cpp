/*
 * Uploads the feed or the published blog folder over FTP from the command line. Account data is
 * put together from options and saved settings, the client's signals are printed as protocol
 * lines, and the command then blocks until the transfer has ended. When a login meets an unknown
 * certificate or host key, a callback decides from the options whether to trust it and log in
 * again. The summary of the run is finally turned into messages and an exit code.
 */
#include "cli/UploadCliCommands.h"

#include "cli/CliContext.h"
#include "cli/CliWait.h"
#include "core/feedtools/FeedUploadCheck.h"
#include "core/net/FtpClient.h"
#include "core/settings/FtpAccount.h"
#include "core/settings/SettingsStore.h"
#include "core/upload/FeedUpload.h"
#include "core/upload/FtpUploadRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// These are free functions without a class of their own, so the translation context is named by
// hand. Changing it would detach the existing translations.
QString tr(const char *text)
{
    return QCoreApplication::translate("UploadCliCommands", text);
}

} // namespace

// Fills the account with the options first and the saved settings second. The keys choose which
// saved account is used, so feed, blog and podcast uploads can share this function. On false,
// error holds the reason and the account may be only partly filled.
bool readUploadAccount(CliContext &context, const FtpAccountKeys &keys, FtpAccount *account, QString *error)
{
    FtpAccount &options = *account;
    const std::optional<QString> server = context.value("server");
    const std::optional<QString> user = context.value("user");
    const bool passwordFromStdin = context.isSet("password-stdin");
    SettingsStore settings;
    options.server = server.value_or(settings.text(QLatin1String(keys.server)));
    options.user = user.value_or(settings.text(QLatin1String(keys.user)));
    // A set of keys may have no remote folder, marked by a null pointer; the folder is then empty.
    options.remoteFolder = keys.remoteFolder ? settings.text(QLatin1String(keys.remoteFolder)) : QString();
    if (passwordFromStdin) {
        if (!context.in) {
            *error = tr("No standard input to read the password from.");
            return false;
        }
        // Reads a single line of at most 4096 bytes and leaves the rest of the input alone.
        QByteArray line = context.in->readLine(4096);
        // Removes only the line ending, so that secret followed by a carriage return and a newline
        // gives secret. Spaces stay, as they may belong to the password.
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        options.password = QString::fromUtf8(line);
    } else {
        options.password = settings.protectedText(QLatin1String(keys.password));
        // The notice and the lost flag are asked for after protectedText, the call that reads the
        // saved password. Neither stops the command: the user is told and the login is still
        // tried.
        if (!settings.keyNotice().isEmpty())
            context.err.write((settings.keyNotice() + QLatin1Char('\n')).toUtf8());
        if (settings.protectedValueLost())
            context.err.write(tr("The saved password could not be read and has to be entered again: save it in the "
                                 "Configuration window or give it with --password-stdin.\n")
                                  .toUtf8());
    }
    // Tested last, so it covers an address from either source. One made only of spaces counts as
    // missing.
    if (options.server.trimmed().isEmpty()) {
        *error = tr("No server address: give --server or save one in the configuration.");
        return false;
    }
    return true;
}

namespace {

// The client's lines as the commands print them: `commandsOnly` leaves out libcurl's own notes
// too, else only the byte counts stay out. Errors go to the error stream.
void printProtocol(CliContext &context, FtpClient &client, bool commandsOnly, bool withErrors)
{
    // With commandsOnly a status line is printed only if its code is StatusCommand; otherwise all
    // but StatusProgress are. The lambdas hold the context by reference, so it must live as long
    // as the client.
    QObject::connect(&client, &FtpClient::status, &client, [&context, commandsOnly](int code, const QString &text) {
        if (commandsOnly ? code == FtpClient::StatusCommand : code != FtpClient::StatusProgress)
            context.print(text);
    });
    QObject::connect(&client, &FtpClient::reply, &client,
                     [&context](int, const QString &text) { context.print(text); });
    const auto printError = [&context](int, const QString &text) {
        context.err.write((QStringLiteral("Error : ") + text + QLatin1Char('\n')).toUtf8());
    };
    // General errors are optional because a caller may report them from its summary instead. Login
    // errors are connected in either case, since trustFromOption relies on the refusal having been
    // printed.
    if (withErrors)
        QObject::connect(&client, &FtpClient::error, &client, printError);
    QObject::connect(&client, &FtpClient::loginError, &client, printError);
}

// The account of the options, with the remote folder --dir gives in place of the saved one.
bool readAccountAndFolder(CliContext &context, const FtpAccountKeys &keys, FtpAccount *account, QString *error)
{
    if (!readUploadAccount(context, keys, account, error))
        return false;
    // An option given as an empty string also counts and replaces the saved folder with an empty
    // one.
    if (const std::optional<QString> directory = context.value("dir"))
        account->remoteFolder = *directory;
    return true;
}

// After a login refused for a certificate or host key the user has not trusted: trusted when
// --trust-fingerprint names it, else the command says how to trust it. The refusal itself, with
// the certificate's or key's details, was printed as the client's login error. True: log in again.
bool trustFromOption(CliContext &context, const FtpClient &client)
{
    const FtpPeerIdentity peer = client.untrustedPeer();
    const std::optional<QString> given = context.value("trust-fingerprint");
    const QString what = peer.kind == FtpPeerIdentity::Kind::HostKey ? tr("host key") : tr("certificate");
    // Without the option nothing is trusted; the user gets the fingerprint to compare and to pass
    // on the next run.
    if (!given) {
        context.err.write(tr("If this is the %1 of %2, trust it by running the command again with\n"
                             "  --trust-fingerprint %3\n")
                              .arg(what, peer.serverName(), peer.fingerprint)
                              .toUtf8());
        return false;
    }
    // A fingerprint that does not match the server's stops here, before anything is stored as
    // trusted.
    if (!peer.matchesFingerprint(*given)) {
        context.err.write(tr("The %1 of %2 has the fingerprint %3, not %4: nothing was trusted.\n")
                              .arg(what, peer.serverName(), peer.fingerprint, *given)
                              .toUtf8());
        return false;
    }
    QString error;
    // If the trust cannot be recorded the answer is false, so no second login is tried.
    if (!peer.trust(&error)) {
        context.err.write((error + QLatin1Char('\n')).toUtf8());
        return false;
    }
    context.print(tr("Trusted the %1 of %2 (%3).").arg(what, peer.serverName(), peer.fingerprint));
    return true;
}

} // namespace

// Runs a single feed through check, login and transfer. The callbacks print while
// feedUploadAndWait blocks, and the outcome it returns selects the final message.
int cliUploadFeed(CliContext &context)
{
    FeedUploadRequest request;
    QString error;
    if (!readAccountAndFolder(context, FtpAccountKeys::feed(), &request.account, &error))
        return context.fail(error);
    if (context.args.size() != 1)
        return context.failUsage();
    // The feed goes in ASCII type, as from the window; one with validator errors only when
    // asked for by --force.
    request.feedPath = context.args.first();
    request.force = context.isSet("force");
    FtpClient client;
    printProtocol(context, client, /*commandsOnly=*/false, /*withErrors=*/true);
    FeedUploadOutlets outlets;
    // Called with the client whose login was refused; its answer decides whether the login is
    // repeated.
    outlets.trustPeer = [&context](const FtpClient &peerClient) { return trustFromOption(context, peerClient); };
    outlets.stored = [&context](const FtpUploadFile &file, const QString &remoteName, bool ok) {
        if (ok)
            context.print(tr("Stored %1 as %2")
                              .arg(QDir::toNativeSeparators(file.localPath),
                                   QString(remoteName).replace(QLatin1Char('\\'), QLatin1Char('/'))));
        else
            context.err.write(tr("Could not store %1\n").arg(QDir::toNativeSeparators(file.localPath)).toUtf8());
    };
    const FeedUploadSummary summary = feedUploadAndWait(client, request, outlets);
    switch (summary.outcome) {
    case FeedUploadSummary::Outcome::Stored:
        return 0;
    case FeedUploadSummary::Outcome::Refused:
        // Refused means that the feed's own problems stopped the upload. The short summary comes
        // first, then each problem indented below it.
        context.err.write((FeedUploadCheck::summary(summary.problems) + QLatin1Char('\n')).toUtf8());
        for (const QString &problem : summary.problems)
            context.err.write(("  " + problem + QLatin1Char('\n')).toUtf8());
        return context.fail(tr("The feed was not uploaded; give --force to upload it all the same."));
    case FeedUploadSummary::Outcome::NotLoggedIn:
        return context.fail(tr("Login to %1 failed.").arg(request.account.server));
    case FeedUploadSummary::Outcome::Failed:
        break;
    }
    // An error of the run as a whole takes precedence; without one, the failed files are listed
    // with their reasons.
    if (!summary.upload.error.isEmpty())
        return context.fail(summary.upload.error);
    QStringList lines;
    for (const auto &[name, reason] : summary.upload.failed)
        lines << tr("%1: %2").arg(name, reason);
    // The total is fixed at 1 because this command uploads one feed, so a failure reads 1 of 1.
    lines << tr("%1 of %2 files were not stored.").arg(summary.upload.failed.size()).arg(1);
    return context.fail(lines.join(QLatin1Char('\n')));
}

// Collects the files of the published folder, logs in, uploads and logs out. The folder is
// examined before the login, so a missing or empty one needs no connection.
int cliBlogUpload(CliContext &context)
{
    FtpAccount account;
    QString error;
    if (!readAccountAndFolder(context, FtpAccountKeys::blog(), &account, &error))
        return context.fail(error);
    if (!context.args.isEmpty())
        return context.failUsage();
    const QString published = FtpUploadRun::blogPublishedFolder();
    const QList<FtpUploadFile> files = FtpUploadRun::publishedFiles(published, &error);
    // An unreadable folder and an empty one are told apart: the first sets error, the second only
    // gives an empty list.
    if (!error.isEmpty())
        return context.fail(error);
    if (files.isEmpty())
        return context.fail(tr("The published folder %1 holds no files.").arg(QDir::toNativeSeparators(published)));

    FtpClient client;
    // The protocol lines; libcurl's own notes stay out.
    printProtocol(context, client, /*commandsOnly=*/true, /*withErrors=*/false);
    const auto trustPeer = [&context](const FtpClient &peerClient) { return trustFromOption(context, peerClient); };
    if (!logInAndWait(client, account, trustPeer).connected)
        return context.fail(tr("Login to %1 failed.").arg(account.server));

    FtpUploadOptions run = FtpUploadRun::blogOptions(account);
    // The switches are applied on top of the options derived from the account.
    run.all = context.isSet("all");
    run.dryRun = context.isSet("dry-run");
    FtpUploadOutlets outlets;
    outlets.status = [&context](const QString &text) { context.print(text); };
    const FtpUploadSummary summary = uploadAndWait(client, files, run, outlets);
    // Logs out whatever the upload's result was; the summary is already complete and is evaluated
    // afterwards.
    ftpLogOutAndWait(client);

    // A dry run without an error lists what it would store and delete and succeeds. One that met
    // an error goes on to the ordinary report below.
    if (run.dryRun && summary.error.isEmpty()) {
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
