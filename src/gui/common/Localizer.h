#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// The interface language. Translations are Qt message files in the application folder's
// "translations" folder, one per part of the program and language ("shell_de.qm",
// "settings_de.qm", ...); all files of the chosen language are loaded together. A language is
// named as it is stored in the settings: "EXE" for the built-in English, otherwise the
// three-letter language code ("deu").
namespace Localizer {

// "EXE" first, then every language for which a message file was found.
QStringList availableLanguages();
// Switches the whole program at once; open windows receive a LanguageChange event.
// An unknown language falls back to the built-in English; returns the language in force.
QString apply(const QString &language);
QString current();
// The locale of the language in force, for month and day names (calendars, dates shown);
// US English for the built-in language.
QLocale locale();
// The language's name in its own tongue ("English", "Deutsch").
QString displayName(const QString &language);

} // namespace Localizer
