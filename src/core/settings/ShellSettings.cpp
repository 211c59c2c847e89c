/*
 * Stores the interface language and the recent-files list in a settings file separate from
 * SettingsStore's. Each function opens its own QSettings, so no state is shared between calls; the
 * setters sync before returning and report the outcome. To add a file, a caller passes the result
 * of recentFiles() through withRecentFile() and hands the new list to setRecentFiles().
 */
#include "core/settings/ShellSettings.h"

#include <QSettings>

namespace {

QSettings componentSettings()
{
    // Constructed in place (guaranteed copy elision), QSettings cannot be copied.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("quillmoor"),
                     QStringLiteral("tarnwick"));
}

const QString kLanguageKey = QStringLiteral("language/LocalizerExt");
const QString kRecentGroup = QStringLiteral("MRU Items");

} // namespace

namespace ShellSettings {

QString language()
{
    const QVariant value = componentSettings().value(kLanguageKey);
    // A value of another type, or one made up of blanks, counts as not chosen.
    const QString language = value.typeId() == QMetaType::QString ? value.toString().trimmed() : QString();
    return language.isEmpty() ? QString::fromLatin1(kBuiltInLanguage) : language;
}

bool setLanguage(const QString &language)
{
    QSettings settings = componentSettings();
    settings.setValue(kLanguageKey, language);
    // Without the explicit sync, a write error would show only after status() had been asked.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QStringList recentFiles()
{
    QSettings settings = componentSettings();
    settings.beginGroup(kRecentGroup);
    QStringList paths;
    for (int i = 0; i < kMaxRecentFiles; ++i) {
        const QVariant value = settings.value(QStringLiteral("F%1").arg(i));
        if (value.typeId() != QMetaType::QString || value.toString().isEmpty())
            break;
        paths << value.toString();
    }
    return paths;
}

// Works on a copy and stores nothing. With a to e listed, adding c gives c, a, b, d, e, and adding
// f gives f, a, b, c, d. An entry that differs only in case is replaced by the new spelling.
QStringList withRecentFile(QStringList paths, const QString &path)
{
    paths.removeIf([&](const QString &listed) { return listed.compare(path, Qt::CaseInsensitive) == 0; });
    paths.prepend(path);
    while (paths.size() > kMaxRecentFiles)
        paths.removeLast();
    return paths;
}

bool setRecentFiles(const QStringList &paths)
{
    QSettings settings = componentSettings();
    // Must run before beginGroup(), since inside the group the name would be looked up below
    // itself.
    settings.remove(kRecentGroup);
    settings.beginGroup(kRecentGroup);
    for (int i = 0; i < paths.size() && i < kMaxRecentFiles; ++i)
        settings.setValue(QStringLiteral("F%1").arg(i), paths.at(i));
    settings.endGroup();
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace ShellSettings
