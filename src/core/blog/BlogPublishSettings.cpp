#include "core/blog/BlogPublishSettings.h"

#include "core/settings/SettingsKeys.h"
#include "core/settings/SettingsStore.h"

BlogPublishSettings BlogPublishSettings::read()
{
    const SettingsStore store;
    const auto preview = store.flag(QLatin1String(SettingsKeys::kBlogPreview));
    const auto toFeed = store.flag(QLatin1String(SettingsKeys::kBlogToFeed));
    const auto uploadBlog = store.flag(QLatin1String(SettingsKeys::kBlogUpload));
    BlogPublishSettings settings;
    settings.channelTitle = store.text(QLatin1String(SettingsKeys::kBlogChannelTitle));
    settings.channelDescription = store.text(QLatin1String(SettingsKeys::kBlogChannelDescription));
    if (!store.textReadable(QLatin1String(SettingsKeys::kSite)) || !preview || !toFeed || !uploadBlog)
        return settings;
    settings.site = store.text(QLatin1String(SettingsKeys::kSite));
    settings.preview = *preview;
    settings.toFeed = *toFeed;
    settings.uploadBlog = *uploadBlog;
    return settings;
}

bool BlogPublishSettings::rememberChannel(const QString &title, const QString &description)
{
    SettingsStore store;
    store.setText(QLatin1String(SettingsKeys::kBlogChannelTitle), title);
    store.setText(QLatin1String(SettingsKeys::kBlogChannelDescription), description);
    return store.sync();
}

void BlogPublishSettings::applyLastChoices(BlogPublishSettings &settings)
{
    const SettingsStore store;
    const auto toFeed = store.flag(QLatin1String(SettingsKeys::kBlogLastToFeed));
    const auto preview = store.flag(QLatin1String(SettingsKeys::kBlogLastPreview));
    const auto uploadBlog = store.flag(QLatin1String(SettingsKeys::kBlogLastUpload));
    if (!toFeed || !preview || !uploadBlog)
        return;
    settings.toFeed = *toFeed;
    settings.preview = *preview;
    settings.uploadBlog = *uploadBlog;
}

bool BlogPublishSettings::rememberChoices(bool toFeed, bool preview, bool uploadBlog)
{
    SettingsStore store;
    store.setFlag(QLatin1String(SettingsKeys::kBlogLastToFeed), toFeed);
    store.setFlag(QLatin1String(SettingsKeys::kBlogLastPreview), preview);
    store.setFlag(QLatin1String(SettingsKeys::kBlogLastUpload), uploadBlog);
    return store.sync();
}
