#pragma once

#include <QString>
#include <QStringList>

// The two values that the main window keeps apart from the user's settings, under
// "quillmoor"/"tarnwick": the interface language and the recent-files list.
namespace ShellSettings {

// "EXE" stands for the built-in English.
inline constexpr char kBuiltInLanguage[] = "EXE";
// The recent-files list never holds more entries than this.
inline constexpr int kMaxRecentFiles = 5;

// The chosen interface language ("language/LocalizerExt"); "EXE" when nothing was chosen.
QString language();
bool setLanguage(const QString &language);

// "MRU Items/F0".."F4", most recent first. Reading stops at the first gap.
QStringList recentFiles();
// Rewrites the group from the list (at most five entries), so no gap or stale entry remains.
bool setRecentFiles(const QStringList &paths);

} // namespace ShellSettings
