/*
 * Publishes the blog to its local folder from the command line. Saved settings supply the
 * defaults, options override them for this run, and the combined result goes to a BlogPublisher
 * whose outcome becomes the exit code. Checks that can refuse the run come before publishing
 * starts.
 */
#include "cli/PublishCliCommands.h"

#include "cli/CliContext.h"
#include "core/blog/BlogPublishSettings.h"
#include "core/blog/BlogPublisher.h"
#include "core/common/Clock.h"

int cliBlogPublish(CliContext &context)
{
    // Defaults as the publishing window starts: from the settings.
    const BlogPublishSettings settings = BlogPublishSettings::read();
    // --feed can only switch the feed on; without it the saved setting decides.
    const bool feed = settings.toFeed || context.isSet("feed");
    const bool rebuild = context.isSet("rebuild");
    const QString site = context.value("site").value_or(settings.site);
    const std::optional<QString> title = context.value("title");
    const std::optional<QString> description = context.value("description");
    BlogLayout layout = settings.layout;
    // The layout the folder has now becomes the blog's choice, so that --layout changes one
    // run only and a folder that published in the classic layout keeps it.
    if (!settings.layoutStored
        && !BlogPublishSettings::rememberLayout(settings.layout, settings.language, settings.pageSize,
                                                settings.feedFullText, settings.atomFeed))
        return context.fail(QStringLiteral("The page layout could not be remembered in the settings."));
    if (const auto name = context.value("layout")) {
        const auto chosen = BlogPublishSettings::layoutFromName(*name);
        if (!chosen)
            return context.fail(QStringLiteral("Unknown layout %1: use html5 or classic.").arg(*name));
        layout = *chosen;
    }

    const BlogPublishFolders folders = BlogPublishFolders::standard();
    BlogPublishOptions options;
    {
        TBlogDatabase database;
        // A failed connection is not reported here: the blog information simply keeps its default
        // values. The inner block closes the database object before the publisher is created.
        if (database.connect(folders.database)) {
            options.information = database.read_blog_information().value_or(TBlogInformation{});
            database.disconnect();
        }
    }
    options.generateFeed = feed;
    options.rebuild = rebuild;
    options.removeFeed = context.isSet("remove-feed");
    // Dropping an existing feed needs consent. removesFeed judges by the options, so generateFeed
    // and rebuild have to be set before this call.
    if (!options.removeFeed && BlogPublisher::removesFeed(folders.published, options))
        return context.fail(QStringLiteral("This run will remove %1 from the site; readers subscribed to it will stop "
                                           "getting entries. Give --feed to keep it, or --remove-feed to remove it.")
                                .arg(BlogPublisher::feedFileName()));
    if (feed) {
        // Without --title the feed is named after the blog, as read from the database above.
        options.channelTitle = title.value_or(options.information.blogname);
        options.channelDescription = description.value_or(BlogPublisher::defaultChannelDescription());
        options.blogPath = BlogPublisher::remotePathFromSite(site);
    }
    options.layout = layout;
    options.language = settings.language;
    options.pageSize = settings.pageSize;
    options.siteAddress = BlogPublisher::remotePathFromSite(site);
    // Without --description this falls back to the saved text, while the feed's channel
    // description above falls back to the built-in default.
    options.description = description.value_or(settings.channelDescription);
    options.feedFullText = settings.feedFullText;
    options.atomFeed = settings.atomFeed;

    BlogPublishOutlets outlets;
    outlets.status = [&context](const QString &text) { context.print(text); };
    // Record messages share the status callback, so both kinds are printed as ordinary lines.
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
    // Leaves the switch for the shared return below, which reports the publisher's last error.
    case BlogPublisher::Result::Failed:
        break;
    }
    return context.fail(publisher.lastError());
}
