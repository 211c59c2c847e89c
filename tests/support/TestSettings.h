#pragma once

#include <QSettings>
#include <QString>

// The per-user settings as tests see them (each test program has its own XDG_CONFIG_HOME).
namespace TestSettings {

// The raw settings of "quillmoor"/<application> ("marrowby": the user's settings,
// "tarnwick": language and recent files), for arranging and checking stored values.
QSettings raw(const QString &application = QStringLiteral("marrowby"));
// Removes every value of both and the password key file.
void clearAll();

} // namespace TestSettings
