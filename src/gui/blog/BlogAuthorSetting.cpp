/*
 * Checks that the stored author name is readable as text before reading it, with a fixed fallback
 * word.
 */
#include "gui/blog/BlogAuthorSetting.h"

#include "core/settings/SettingsKeys.h"
#include "core/settings/SettingsStore.h"

QString readBlogAuthorName()
{
    const SettingsStore settings;
    const QString name = QLatin1String(SettingsKeys::kName);
    if (!settings.textReadable(name))
        return QStringLiteral("Undefined");
    return settings.text(name);
}
