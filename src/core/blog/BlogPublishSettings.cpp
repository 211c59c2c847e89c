#include "core/blog/BlogPublishSettings.h"

#include "core/settings/SettingsStore.h"

BlogPublishSettings BlogPublishSettings::read()
{
    const SettingsStore store;
    const auto preview = store.flag(QStringLiteral("b_preview"));
    const auto toFeed = store.flag(QStringLiteral("b_tofeed"));
    const auto uploadBlog = store.flag(QStringLiteral("b_uploadblog"));
    BlogPublishSettings settings;
    settings.channelTitle = store.text(QStringLiteral("b_chantitle"));
    settings.channelDescription = store.text(QStringLiteral("b_chandes"));
    if (!store.textReadable(QStringLiteral("site")) || !preview || !toFeed || !uploadBlog)
        return settings;
    settings.site = store.text(QStringLiteral("site"));
    settings.preview = *preview;
    settings.toFeed = *toFeed;
    settings.uploadBlog = *uploadBlog;
    return settings;
}

bool BlogPublishSettings::rememberChannel(const QString &title, const QString &description)
{
    SettingsStore store;
    store.setText(QStringLiteral("b_chantitle"), title);
    store.setText(QStringLiteral("b_chandes"), description);
    return store.sync();
}
