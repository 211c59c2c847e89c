#include "BlogPublishSettings.h"

#include "settings/SettingsStore.h"

BlogPublishSettings BlogPublishSettings::read()
{
    const SettingsStore store;
    const auto preview = store.flag(QStringLiteral("b_preview"));
    const auto toFeed = store.flag(QStringLiteral("b_tofeed"));
    const auto uploadBlog = store.flag(QStringLiteral("b_uploadblog"));
    if (!store.textReadable(QStringLiteral("site")) || !preview || !toFeed || !uploadBlog)
        return {};
    return {store.text(QStringLiteral("site")), *preview, *toFeed, *uploadBlog};
}
