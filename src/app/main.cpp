#include "settings/ShellSettings.h"
#include "shell/Localizer.h"
#include "shell/Tmain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallowmere"));
    QApplication::setOrganizationName(QStringLiteral("quillmoor"));
    QApplication::setApplicationVersion(QStringLiteral("1.32"));

    Localizer::apply(ShellSettings::language());
    Tmain window(QApplication::arguments().mid(1));
    window.show();
    return app.exec();
}
