#include "gui/blog/BlogAuthorSetting.h"

#include "core/settings/SettingsStore.h"

QString readBlogAuthorName()
{
    const SettingsStore settings;
    const QString name = QStringLiteral("name");
    if (!settings.textReadable(name))
        return QStringLiteral("Undefined");
    return settings.text(name);
}
