#include "cli/CliCommands.h"

#include "cli/BlogCliCommands.h"
#include "cli/ChannelCliCommands.h"
#include "cli/CliContext.h"
#include "cli/FeedToBlogCliCommands.h"
#include "cli/FeedToolsCliCommands.h"
#include "cli/FolderCliCommands.h"
#include "cli/ImportCliCommands.h"
#include "cli/PodcastCliCommands.h"
#include "cli/UploadCliCommands.h"
#include "core/common/Product.h"

namespace {

const CliCommand commands[] = {
    {"new", "new DOC.rds", "write the channel document of a new channel", &cliNewChannel},
    {"dump", "dump [--numbers] DOC.rds", "print a channel document's tree, one node a line", &cliDumpChannel},
    {"save", "save DOC.rds TARGET", "write a channel document as TARGET.rss, TARGET.xml and TARGET.rds",
     &cliSaveChannel},
    {"item",
     "item add DOC.rds --title T [--description D | --description-file F] [--link L] [--pubdate now|RFC822] "
     "[--enclosure FILE|URL] [--media-address URL] [--episode N] [--season N]",
     "add an item (an episode) as the channel window's \"Add item\" does, with a permanent guid and the enclosure "
     "filled from a local media file (its address from the media address) or given as an address; saves DOC.rds",
     &cliItem},
    {"channel", "channel set DOC.rds NAME VALUE [--attr NAME=VALUE ...] | channel get DOC.rds NAME",
     "set or print a channel element (nested ones as itunes:owner/itunes:email) with its attributes, or the "
     "document's own settings media-address, media-folder, feed-folder and artwork-file (never in the feed); set saves "
     "DOC.rds",
     &cliChannel},
    {"import", "import [--force] (FILE | URL)",
     "import an RSS feed into a channel document beside it and print its path; when that document exists, "
     "the next free name (feed-2.rds) is taken, or with --force it is replaced",
     &cliImportFeed},
    {"opml", "opml (FILE | URL) [--out DIR]", "download every feed of an OPML list into the data folder",
     &cliImportOpml},
    {"blog", "blog SUBCOMMAND [ARGUMENTS]", "work on the blog database (\"blog help\" lists the subcommands)",
     &cliBlog},
    {"validate", "validate (FILE | URL)", "check a feed's markers and its RSS 2.0 conformance", &cliValidateFeed},
    {"export-db", "export-db DOC.rds OUT [--table NAME] [--format 97|2000]",
     "export a channel document into a new database file", &cliExportDatabase},
    {"upload-feed", "upload-feed FEED.xml [--server S] [--user U] [--dir D] [--password-stdin] [--force]",
     "check a feed with the validator and store it on the FTP server of the feed upload settings (a feed with "
     "errors only with --force)",
     &cliUploadFeed},
    {"folders", "folders", "print where the application folder and the shipped files are", &cliFolders},
    {"feed-to-blog", "feed-to-blog DOC.rds [--item N ...]",
     "add a channel's items (or the numbered ones; 1 is the last item) to the blog as entries", &cliFeedToBlog},
};

void printUsage(CliContext &context)
{
    context.print(QStringLiteral("%1 command-line companion").arg(QLatin1String(Product::kVersionText)));
    context.print(QStringLiteral("Usage: tallowmere-cli COMMAND [ARGUMENTS]"));
    context.print(QString());
    context.print(QStringLiteral("Commands:"));
    for (const CliCommand &command : commands) {
        context.print(QStringLiteral("  %1").arg(QLatin1String(command.usage)));
        context.print(QStringLiteral("      %1").arg(QLatin1String(command.summary)));
    }
}

} // namespace

int runCli(const QStringList &args, QIODevice &out, QIODevice &err, QIODevice *in)
{
    CliContext context{args.mid(1), out, err, in};
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")
        || args.first() == QLatin1String("help")) {
        printUsage(context);
        return args.isEmpty() ? 1 : 0;
    }
    for (const CliCommand &command : commands) {
        if (args.first() == QLatin1String(command.name)) {
            if (context.args.contains(QLatin1String("--help"))) {
                context.print(QStringLiteral("Usage: tallowmere-cli %1").arg(QLatin1String(command.usage)));
                return 0;
            }
            return command.run(context);
        }
    }
    return context.fail(QStringLiteral("Unknown command \"%1\". Try tallowmere-cli --help.").arg(args.first()));
}
