/*
 * clearAll() wipes its stores through raw(), the same way in that tests use.
 */
#include "TestSettings.h"

#include "core/settings/SettingsStore.h"

#include <QFile>

namespace TestSettings {

QSettings raw(const QString &application)
{
    // QSettings cannot be copied, so returning the temporary directly relies on C++17 elision.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("quillmoor"), application);
}

void clearAll()
{
    for (const QString &application : {QStringLiteral("marrowby"), QStringLiteral("tarnwick")}) {
        QSettings settings = raw(application);
        settings.clear();
        settings.sync();
    }
    QFile::remove(SettingsStore().keyFileName());
}

} // namespace TestSettings
