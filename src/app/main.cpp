/*
 * Starts the desktop program: a help or version request is answered as plain text and ends the
 * run, and otherwise the window opens on the remaining arguments. The order of set-up matters,
 * since identity, language and application folder are dealt with before the window is built.
 */
#include "core/common/AppFolderSetup.h"
#include "core/common/Version.h"
#include "core/settings/ShellSettings.h"
#include "gui/common/Localizer.h"
#include "gui/common/Prompts.h"
#include "gui/shell/Tmain.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace {

// Answers --help and --version on the terminal, before any window (or display) is needed.
bool answeredOnTheTerminal(int argc, char *argv[])
{
    // Starts at 1 to skip the program's own name. The first match wins: "a.rds --version --help"
    // prints only the version.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("tallowmere %s\n", TALLOWMERE_VERSION);
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("Usage: tallowmere [FILE ...]\n"
                        "Tallowmere %s: write RSS feeds by hand and run a small static blog.\n\n"
                        "Opens the main window. Each channel document (FILE.rds) given is opened in a\n"
                        "channel window; each feed (FILE.rss) is imported into a channel document\n"
                        "beside it, which is then opened. Other arguments are ignored.\n\n"
                        "Options:\n"
                        "  -h, --help     print this text and end\n"
                        "      --version  print the version and end\n\n"
                        "Environment:\n"
                        "  TALLOWMERE_APP_DIR  use this application folder (blog, templates, published\n"
                        "                      site) instead of the usual one\n\n"
                        "The command-line companion tallowmere-cli does the same work without windows.\n",
                        TALLOWMERE_VERSION);
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to precede QApplication, whose constructor ends the process when it can't reach a
    // display.
    if (answeredOnTheTerminal(argc, argv))
        return 0;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallowmere"));
    QApplication::setOrganizationName(QStringLiteral("quillmoor"));
    QApplication::setApplicationVersion(QStringLiteral(TALLOWMERE_VERSION));
    // Lets the desktop match the window to the menu entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral("net.quillmoor.tallowmere"));

    // Comes before the folder warning and the window, the first places where text is shown.
    Localizer::apply(ShellSettings::language());
    QString folderError;
    // A failure here is not fatal: the user sees the reason, then the window opens anyway.
    if (!AppFolderSetup::prepare(&folderError))
        Prompts::current().warning(nullptr, QApplication::applicationName(), folderError);
    // QApplication has already taken out the options it handles itself, so "tallowmere -style
    // fusion a.rds" passes on just "a.rds".
    Tmain window(QApplication::arguments().mid(1));
    window.show();
    return app.exec();
}
