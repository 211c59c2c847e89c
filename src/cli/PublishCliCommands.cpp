#include "cli/PublishCliCommands.h"

#include "cli/CliContext.h"
#include "core/blog/BlogPublishSettings.h"
#include "core/blog/BlogPublisher.h"
#include "core/common/Clock.h"

namespace {

const char kUsage[] =
    "Usage: tallowmere-cli blog publish [--feed] [--rebuild] [--site URL] [--title T] [--description D]";

} // namespace

int cliBlogPublish(CliContext &context)
{
    // Defaults as the publishing window starts: from the settings.
    const BlogPublishSettings settings = BlogPublishSettings::read();
    bool feed = settings.toFeed;
    bool rebuild = false;
    QString site = settings.site;
    std::optional<QString> title;
    std::optional<QString> description;
    const QStringList &args = context.args;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--feed")) {
            feed = true;
            continue;
        }
        if (arg == QLatin1String("--rebuild")) {
            rebuild = true;
            continue;
        }
        const bool takesValue =
            arg == QLatin1String("--site") || arg == QLatin1String("--title") || arg == QLatin1String("--description");
        if (!takesValue)
            return context.fail(QStringLiteral("Unknown argument %1.\n%2").arg(arg, QLatin1String(kUsage)));
        if (i + 1 >= args.size())
            return context.fail(QStringLiteral("Option %1 needs a value.").arg(arg));
        const QString value = args.at(++i);
        if (arg == QLatin1String("--site"))
            site = value;
        else if (arg == QLatin1String("--title"))
            title = value;
        else
            description = value;
    }

    const BlogPublishFolders folders = BlogPublishFolders::standard();
    BlogPublishOptions options;
    {
        TBlogDatabase database;
        if (database.connect(folders.database)) {
            options.information = database.read_blog_information().value_or(TBlogInformation{});
            database.disconnect();
        }
    }
    options.generateFeed = feed;
    options.rebuild = rebuild;
    if (feed) {
        options.channelTitle = title.value_or(options.information.blogname);
        options.channelDescription = description.value_or(BlogPublisher::defaultChannelDescription());
        options.blogPath = BlogPublisher::remotePathFromSite(site);
    }

    BlogPublishOutlets outlets;
    outlets.status = [&context](const QString &text) { context.print(text); };
    outlets.records = outlets.status;
    BlogPublisher publisher(folders, Clock::current());
    switch (publisher.publish(options, outlets)) {
    case BlogPublisher::Result::Done: {
        const BlogPublisher::OutputCounts counts = publisher.outputCounts();
        context.print(QStringLiteral("%1 files written, %2 unchanged, %3 deleted.")
                          .arg(counts.written)
                          .arg(counts.unchanged)
                          .arg(counts.deleted));
        return 0;
    }
    case BlogPublisher::Result::NothingToPublish:
        return context.fail(QStringLiteral("Nothing to publish, please enter data first."));
    case BlogPublisher::Result::Failed:
        break;
    }
    return context.fail(publisher.lastError());
}
