/*
 * Keeps one replaceable function that opens the feed validator, and shows a message in its place
 * while none is installed.
 */
#include "FeedValidatorLink.h"

#include "shell/Prompts.h"

#include <QCoreApplication>

namespace {

FeedValidatorLink::Opener &installedOpener()
{
    // Built on first use, so setOpener() also works during the static initialisation of another
    // module.
    static FeedValidatorLink::Opener opener;
    return opener;
}

} // namespace

void FeedValidatorLink::setOpener(Opener opener)
{
    installedOpener() = std::move(opener);
}

void FeedValidatorLink::open(QWidget *parent, const QString &feedPath)
{
    if (installedOpener()) {
        installedOpener()(parent, feedPath);
        return;
    }
    Prompts::current().information(
        parent, QCoreApplication::translate("FeedValidatorLink", "Validate feed"),
        QCoreApplication::translate("FeedValidatorLink", "The feed validator is not available in this build."));
}
