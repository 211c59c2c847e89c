/*
 * Starts the desktop program: names the application, applies the stored language, prepares the
 * application folder and opens the main window with the command-line arguments that follow the
 * program name.
 */
#include "core/common/AppFolderSetup.h"
#include "core/common/Version.h"
#include "core/settings/ShellSettings.h"
#include "gui/common/Localizer.h"
#include "gui/common/Prompts.h"
#include "gui/shell/Tmain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallowmere"));
    QApplication::setOrganizationName(QStringLiteral("quillmoor"));
    QApplication::setApplicationVersion(QStringLiteral(TALLOWMERE_VERSION));
    // Lets the desktop match the window to the menu entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral("net.quillmoor.tallowmere"));

    // Comes before the folder check and the window, which both show text. A failed folder check
    // only brings a warning; the window opens all the same.
    Localizer::apply(ShellSettings::language());
    QString folderError;
    if (!AppFolderSetup::prepare(&folderError))
        Prompts::current().warning(nullptr, QApplication::applicationName(), folderError);
    Tmain window(QApplication::arguments().mid(1));
    window.show();
    return app.exec();
}
