/*
 * Finds the command a command line names and runs it, or prints help drawn from the same tables.
 * Two functions call each other: one matches the first word against a table, the other either
 * descends into a group's table or parses the options and calls the handler. The context travels
 * along and is filled on the way: the remaining words, the usage and the options must be in place
 * before a handler runs. For "blog delete 5" the words shrink from three to "delete 5" and then to
 * "5", which is what the handler sees.
 */
#include "cli/CliCommands.h"

#include "cli/BlogCliCommands.h"
#include "cli/ChannelCliCommands.h"
#include "cli/CliContext.h"
#include "cli/EpisodeCliCommands.h"
#include "cli/FeedToBlogCliCommands.h"
#include "cli/FeedToolsCliCommands.h"
#include "cli/FolderCliCommands.h"
#include "cli/ImportCliCommands.h"
#include "cli/ItemCliCommands.h"
#include "cli/PodcastCliCommands.h"
#include "cli/UploadCliCommands.h"
#include "core/common/Product.h"

namespace {

// Groups use named fields and leave `run` null. The dispatcher tests `subcommands` and otherwise
// calls `run` without a check, so a row needs one of the two.
const CliCommand commands[] = {
    {"new", "new DOC.rds", "write the channel document of a new channel", &cliNewChannel},
    {"dump", "dump [--numbers] DOC.rds", "print a channel document's tree, one node a line", &cliDumpChannel,
     "numbers"},
    {"save", "save [--force] DOC.rds TARGET",
     "write a channel document as TARGET.rss, TARGET.xml and TARGET.rds (a feed file the document did not write is "
     "replaced only with --force)",
     &cliSaveChannel, "force"},
    {.name = "item",
     .usage = "item SUBCOMMAND [ARGUMENTS]",
     .summary = "work on a channel document's items",
     .subcommands = &itemCommands},
    {.name = "channel",
     .usage = "channel SUBCOMMAND [ARGUMENTS]",
     .summary = "work on a channel document's channel elements",
     .subcommands = &channelCommands},
    {.name = "chapters",
     .usage = "chapters SUBCOMMAND [ARGUMENTS]",
     .summary = "work on an episode's chapters",
     .subcommands = &chapterCommands},
    {.name = "transcript",
     .usage = "transcript SUBCOMMAND [ARGUMENTS]",
     .summary = "work on an episode's transcripts",
     .subcommands = &transcriptCommands},
    {.name = "podcast",
     .usage = "podcast SUBCOMMAND [ARGUMENTS]",
     .summary = "publish a podcast: its media files, artwork and feed",
     .subcommands = &podcastCommands},
    {"import", "import [--force] (FILE | URL)",
     "import an RSS feed into a channel document beside it and print its path; when that document exists, "
     "the next free name (feed-2.rds) is taken, or with --force it is replaced",
     &cliImportFeed, "force"},
    {"opml", "opml (FILE | URL) [--out DIR]", "download every feed of an OPML list into the data folder",
     &cliImportOpml, "out="},
    {.name = "blog",
     .usage = "blog SUBCOMMAND [ARGUMENTS]",
     .summary = "work on the blog database, blog/blogdata.mdb in the application folder",
     .subcommands = &blogCommands},
    {"validate", "validate (FILE | URL)", "check a feed's markers and its RSS 2.0 conformance", &cliValidateFeed},
    {"export-db", "export-db DOC.rds OUT [--table NAME] [--format 97|2000]",
     "export a channel document into a new database file", &cliExportDatabase, "table= format="},
    {"upload-feed",
     "upload-feed FEED.xml [--server S] [--user U] [--dir D] [--password-stdin] [--force] [--trust-fingerprint F]",
     "check a feed with the validator and store it on the FTP server of the feed upload settings (a feed with "
     "errors only with --force)",
     &cliUploadFeed, "server= user= dir= password-stdin force trust-fingerprint="},
    {"folders", "folders", "print where the application folder and the shipped files are", &cliFolders},
    {"feed-to-blog", "feed-to-blog DOC.rds [--item N ...]",
     "add a channel's items (or the numbered ones; 1 is the last item) to the blog as entries", &cliFeedToBlog,
     "item+"},
};

void printCommand(CliContext &context, const QString &prefix, const CliCommand &command)
{
    // The usage text begins with the command's own name, so just the group is put before it: "blog
    // " and "delete ID" print as "blog delete ID".
    context.print(QStringLiteral("  %1%2").arg(prefix, QLatin1String(command.usage)));
    context.print(QStringLiteral("      %1").arg(QLatin1String(command.summary)));
}

// Lists the commands; a group's commands are listed one by one.
void printCommands(CliContext &context, const QString &prefix, std::span<const CliCommand> list)
{
    for (const CliCommand &command : list) {
        // A group's own row is not printed. Its name and a space extend the prefix for the rows
        // below it, at whatever depth.
        if (command.subcommands)
            printCommands(context, prefix + QLatin1String(command.name) + QLatin1Char(' '), command.subcommands());
        else
            printCommand(context, prefix, command);
    }
}

// Declared ahead because runFrom and runCommand call each other.
int runCommand(CliContext &context, const QString &prefix, const CliCommand &command);

// Runs the command named by the first word of `args` out of `list`, the commands of `group`;
// `prefix` is the group's name with a space after it. No group: the program's own commands.
int runFrom(CliContext &context, const QString &prefix, const CliCommand *group, std::span<const CliCommand> list,
            const QStringList &args)
{
    // value(0) yields an empty string for an empty list, where at(0) would be out of range.
    const QString first = args.value(0);
    // Tested before the table is searched, so a command named "help" could not be reached.
    if (args.isEmpty() || first == QLatin1String("--help") || first == QLatin1String("-h")
        || first == QLatin1String("help")) {
        // An empty prefix goes together with a null `group`, so the group's summary may be read
        // just in the other branch.
        if (prefix.isEmpty()) {
            context.print(QStringLiteral("%1 command-line companion").arg(QLatin1String(Product::kVersionText)));
            context.print(QStringLiteral("Usage: tallowmere-cli COMMAND [ARGUMENTS]"));
            context.print(QString());
            context.print(QStringLiteral("Commands:"));
        } else {
            context.print(QStringLiteral("Usage: tallowmere-cli %1SUBCOMMAND [ARGUMENTS]").arg(prefix));
            context.print(QStringLiteral("  ") + QLatin1String(group->summary));
            context.print(QString());
        }
        printCommands(context, prefix, list);
        if (prefix.isEmpty()) {
            context.print(QString());
            context.print(QStringLiteral("Server addresses (--server): HOST[:PORT] is FTP, ftps://HOST[:PORT] FTP with "
                                         "explicit TLS (AUTH TLS), ftps-implicit://HOST[:PORT] FTP with implicit TLS "
                                         "(port 990), sftp://HOST[:PORT] SFTP. A certificate or host key that is not "
                                         "trusted yet is shown with its fingerprint; --trust-fingerprint SHA256:... "
                                         "trusts it for that server."));
        }
        // Help that was asked for succeeds; a missing command prints the same text but returns 1,
        // so that a script notices it.
        return args.isEmpty() ? 1 : 0;
    }
    for (const CliCommand &command : list) {
        // The whole name must match, in the same case: "List" and "li" do not find "list".
        if (first == QLatin1String(command.name)) {
            // Inside a group `args` refers to context.args itself, so this assignment changes it
            // too. That works because mid() builds a new list first, `first` is a copy, and `args`
            // is not read afterwards; code added below must keep to that.
            context.args = args.mid(1);
            return runCommand(context, prefix, command);
        }
    }
    if (prefix.isEmpty())
        return context.fail(QStringLiteral("Unknown command \"%1\". Try tallowmere-cli --help.").arg(first));
    // The prefix ends in a space, trimmed for the message: "item " gives "Unknown item command".
    return context.fail(
        QStringLiteral("Unknown %1 command \"%2\". Try tallowmere-cli %1 help.").arg(prefix.trimmed(), first));
}

int runCommand(CliContext &context, const QString &prefix, const CliCommand &command)
{
    // A group returns before any option parsing, so a word such as "--archived" placed before the
    // subcommand is reported as an unknown subcommand.
    if (command.subcommands)
        return runFrom(context, prefix + QLatin1String(command.name) + QLatin1Char(' '), &command,
                       command.subcommands(), context.args);
    // Set before parsing, since both the help text below and the handler's failUsage() print it.
    context.usage = prefix + QLatin1String(command.usage);
    CliOptions options(command.options);
    options.setWordsAllowed(!command.refusesWords);
    // "--help" ends here with status 0 and a fault with 1, in both cases without calling the
    // handler.
    switch (options.parse(context.args)) {
    case CliOptions::Outcome::Help:
        context.print(QStringLiteral("Usage: tallowmere-cli ") + context.usage);
        context.print(QStringLiteral("  ") + QLatin1String(command.summary));
        return 0;
    case CliOptions::Outcome::Fault:
        return context.fail(options.faultMessage());
    case CliOptions::Outcome::Parsed:
        break;
    }
    // Until now the list still held the options and their values. For "edit 5 --title T" it
    // becomes just "5", which the handlers' word counts rely on.
    context.args = options.words();
    // Points to a local object that lives until the handler returns, so the pointer must not be
    // kept beyond the call.
    context.options = &options;
    return command.run(context);
}

} // namespace

std::span<const CliCommand> cliCommands()
{
    return commands;
}

int runCli(const QStringList &args, QIODevice &out, QIODevice &err, QIODevice *in)
{
    // Usage and options stay empty until runCommand fills them, so isSet(), value() and values()
    // must not be called before that. The input stream may be null, as it is when the caller
    // leaves it out.
    CliContext context{{}, out, err, in, {}, nullptr};
    return runFrom(context, QString(), nullptr, commands, args);
}
