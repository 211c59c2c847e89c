/*
 * Reads and stores what the publishing window starts from and what the last run chose. read()
 * fills a BlogPublishSettings step by step, and the layout has to be settled before the feed
 * options, whose defaults depend on it. Option boxes come from two sets of keys: read() takes the
 * configured ones, and applyLastChoices lays those of the last run over them. The remember
 * functions write their keys and report the result of the final sync.
 */
#include "core/blog/BlogPublishSettings.h"

#include "core/common/AppFolder.h"
#include "core/settings/SettingsKeys.h"
#include "core/settings/SettingsStore.h"

#include <QFileInfo>

BlogPublishSettings BlogPublishSettings::read()
{
    return read(AppFolder::filePath(QStringLiteral("published")));
}

std::optional<BlogLayout> BlogPublishSettings::layoutFromName(const QString &name)
{
    // The comparison is exact, so "HTML5" gives nullopt and read() goes on as if no layout were
    // stored.
    if (name == QLatin1String("html5"))
        return BlogLayout::Html5;
    if (name == QLatin1String("classic"))
        return BlogLayout::Classic;
    return std::nullopt;
}

QString BlogPublishSettings::layoutName(BlogLayout layout)
{
    return layout == BlogLayout::Html5 ? QStringLiteral("html5") : QStringLiteral("classic");
}

QString BlogPublishSettings::languageOf(const QLocale &locale)
{
    const QString name = locale.bcp47Name();
    return name.isEmpty() || name == QLatin1String("C") ? QStringLiteral("en") : name;
}

bool BlogPublishSettings::rememberLayout(BlogLayout layout, const QString &language, int pageSize, bool feedFullText,
                                         bool atomFeed)
{
    SettingsStore store;
    store.setText(QLatin1String(SettingsKeys::kBlogLayout), layoutName(layout));
    store.setText(QLatin1String(SettingsKeys::kBlogLanguage), language);
    store.setText(QLatin1String(SettingsKeys::kBlogPageSize), QString::number(pageSize));
    store.setFlag(QLatin1String(SettingsKeys::kBlogFeedFullText), feedFullText);
    store.setFlag(QLatin1String(SettingsKeys::kBlogAtomFeed), atomFeed);
    // The setters report nothing here; whether the values reached the store shows only in the
    // result of sync.
    return store.sync();
}

BlogPublishSettings BlogPublishSettings::read(const QString &published)
{
    const SettingsStore store;
    // These flags are kept as optionals, so that a missing one can be told from a stored false
    // further down.
    const auto preview = store.flag(QLatin1String(SettingsKeys::kBlogPreview));
    const auto toFeed = store.flag(QLatin1String(SettingsKeys::kBlogToFeed));
    const auto uploadBlog = store.flag(QLatin1String(SettingsKeys::kBlogUpload));
    BlogPublishSettings settings;
    settings.channelTitle = store.text(QLatin1String(SettingsKeys::kBlogChannelTitle));
    settings.channelDescription = store.text(QLatin1String(SettingsKeys::kBlogChannelDescription));
    // A stored choice wins over what lies in the published folder; an unknown stored name counts
    // as none.
    if (const auto layout = layoutFromName(store.text(QLatin1String(SettingsKeys::kBlogLayout)))) {
        settings.layout = *layout;
        settings.layoutStored = true;
    } else if (QFileInfo::exists(published + QStringLiteral("/blogentries.htm"))) {
        // Only a classic run writes the listing page.
        settings.layout = BlogLayout::Classic;
        settings.layoutOffered = true;
    }
    settings.language = store.text(QLatin1String(SettingsKeys::kBlogLanguage)).trimmed();
    if (settings.language.isEmpty())
        settings.language = languageOf(QLocale());
    bool sizeOk = false;
    const int pageSize = store.text(QLatin1String(SettingsKeys::kBlogPageSize)).toInt(&sizeOk);
    // Text that is no number, or a value such as 0 or 101, leaves the default of 10 in place.
    if (sizeOk && pageSize >= 1 && pageSize <= 100)
        settings.pageSize = pageSize;
    // This must follow the choice of layout above, since the two feed options take it as their
    // default when nothing is stored.
    const bool html5 = settings.layout == BlogLayout::Html5;
    settings.feedFullText = store.flag(QLatin1String(SettingsKeys::kBlogFeedFullText)).value_or(html5);
    settings.atomFeed = store.flag(QLatin1String(SettingsKeys::kBlogAtomFeed)).value_or(html5);
    // The address and the three boxes are taken all together or not at all. What was read before
    // this point, such as titles, layout, language and page size, is still returned.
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
    // With one of the three flags missing, the settings keep the values they came with, so a
    // half-stored choice is not mixed with the configured ones.
    if (!toFeed || !preview || !uploadBlog)
        return;
    settings.toFeed = *toFeed;
    settings.preview = *preview;
    settings.uploadBlog = *uploadBlog;
}

bool BlogPublishSettings::rememberChoices(bool toFeed, bool preview, bool uploadBlog)
{
    // The keys differ from those read() uses for the boxes, so remembering a run leaves the
    // configured start values as they are.
    SettingsStore store;
    store.setFlag(QLatin1String(SettingsKeys::kBlogLastToFeed), toFeed);
    store.setFlag(QLatin1String(SettingsKeys::kBlogLastPreview), preview);
    store.setFlag(QLatin1String(SettingsKeys::kBlogLastUpload), uploadBlog);
    return store.sync();
}
