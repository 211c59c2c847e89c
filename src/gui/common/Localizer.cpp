/*
 * Switches the interface language by installing Qt translators on the application object, and
 * answers questions about the available languages and the one in force. Two file-wide variables
 * hold the state: the translators now installed and the stored name of the current language. Files
 * carry two-letter codes and settings three-letter ones, so each lookup passes through a pair of
 * conversion functions that give an empty string for an unknown code.
 */
#include "gui/common/Localizer.h"

#include "core/common/AppFolder.h"
#include "core/settings/ShellSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QTranslator>

namespace {

// The application object is the parent of these translators and may delete them first; a QPointer
// then reads as null instead of dangling.
QList<QPointer<QTranslator>> installed;
QString currentLanguage = QString::fromLatin1(ShellSettings::kBuiltInLanguage);

QString translationsFolder()
{
    return AppFolder::shippedFilePath(QStringLiteral("translations"));
}

// "de" (the file suffix) <-> "deu" (the stored name).
QString storedName(const QString &fileCode)
{
    const QLocale::Language language = QLocale::codeToLanguage(fileCode, QLocale::ISO639Part1);
    if (language == QLocale::AnyLanguage || language == QLocale::C)
        return QString();
    return QLocale::languageToCode(language, QLocale::ISO639Part2T);
}

// Takes either three-letter variant or the two-letter code: "deu", "ger" and "de" all give "de".
QString fileCode(const QString &stored)
{
    const QLocale::Language language = QLocale::codeToLanguage(stored, QLocale::ISO639Part2 | QLocale::ISO639Part1);
    if (language == QLocale::AnyLanguage || language == QLocale::C)
        return QString();
    return QLocale::languageToCode(language, QLocale::ISO639Part1);
}

bool isBuiltIn(const QString &language)
{
    return language.compare(QLatin1String(ShellSettings::kBuiltInLanguage), Qt::CaseInsensitive) == 0;
}

void removeInstalled()
{
    for (const QPointer<QTranslator> &translator : std::as_const(installed)) {
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
    installed.clear();
}

// Only a translator that was both loaded and installed is remembered; on failure it is deleted at
// once and false returned.
bool install(const QString &filePath)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(filePath) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    installed.append(translator);
    return true;
}

} // namespace

namespace Localizer {

QStringList availableLanguages()
{
    QStringList languages{QString::fromLatin1(ShellSettings::kBuiltInLanguage)};
    // Takes the two lower-case letters before the extension: "shell_de.qm" gives "de", while
    // "shell_pt_BR.qm" does not match.
    static const QRegularExpression suffix(QStringLiteral("_([a-z]{2})\\.qm$"));
    const QStringList files = QDir(translationsFolder()).entryList({QStringLiteral("*.qm")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const QRegularExpressionMatch match = suffix.match(file);
        const QString stored = match.hasMatch() ? storedName(match.captured(1)) : QString();
        // Several files share a language, one per program part, so it is added only once.
        if (!stored.isEmpty() && !languages.contains(stored))
            languages << stored;
    }
    return languages;
}

QString apply(const QString &language)
{
    // Starting from the built-in language means that an unknown code or files that fail to load
    // leave the program in English.
    removeInstalled();
    currentLanguage = QString::fromLatin1(ShellSettings::kBuiltInLanguage);
    const QString code = isBuiltIn(language) ? QString() : fileCode(language);
    if (!code.isEmpty()) {
        const QStringList files =
            QDir(translationsFolder()).entryList({QStringLiteral("*_%1.qm").arg(code)}, QDir::Files, QDir::Name);
        bool any = false;
        // install() stands left of || so that it runs for every file; the other way round, loading
        // would stop after the first success.
        for (const QString &file : files)
            any = install(QDir(translationsFolder()).filePath(file)) || any;
        if (any) {
            // Qt's own texts (standard buttons of message boxes and file dialogs), when shipped.
            install(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_%1.qm").arg(code));
            // Converting back from the file code gives one spelling: asked for "ger", this stores
            // "deu".
            currentLanguage = storedName(code);
        }
    }
    return currentLanguage;
}

QString current()
{
    return currentLanguage;
}

QLocale locale()
{
    if (isBuiltIn(currentLanguage))
        return QLocale(QLocale::English, QLocale::UnitedStates);
    const QLocale::Language language = QLocale::codeToLanguage(currentLanguage, QLocale::ISO639Part2);
    return language == QLocale::AnyLanguage ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale(language);
}

QString displayName(const QString &language)
{
    if (isBuiltIn(language))
        return QStringLiteral("English");
    const QString code = fileCode(language);
    // An unknown code is shown as it is. Some languages write their own name in lower case, so
    // "français" becomes "Français" below.
    QString name = code.isEmpty() ? language : QLocale(code).nativeLanguageName();
    if (!name.isEmpty())
        name[0] = name.at(0).toUpper();
    return name;
}

} // namespace Localizer
