/*
 * Wraps the three standard streams in QFile objects, prepares the application folders and hands
 * the arguments after the program name to runCli, whose result becomes the exit code. A failed
 * preparation is only reported.
 */
#include "cli/CliCommands.h"
#include "core/common/AppFolderSetup.h"

#include <QCoreApplication>
#include <QFile>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tallowmere-cli"));

    QFile out, err, in;
    out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
    err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    in.open(stdin, QIODevice::ReadOnly);
    QString folderError;
    if (!AppFolderSetup::prepare(&folderError))
        err.write(folderError.toUtf8() + '\n');
    return runCli(app.arguments().mid(1), out, err, &in);
}
