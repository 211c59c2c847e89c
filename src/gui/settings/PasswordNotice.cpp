/*
 * Shows the lost-password warning at most once until reset, by means of a file-local flag that
 * outlives every window.
 */
#include "gui/settings/PasswordNotice.h"

#include "core/settings/SettingsStore.h"
#include "gui/common/Prompts.h"

#include <QCoreApplication>

namespace {
bool told = false;
}

namespace PasswordNotice {

void tellIfLost(const SettingsStore &store, QWidget *parent)
{
    if (told || !store.protectedValueLost())
        return;
    // Set before the message is shown, so a call that arrives while it is open returns early.
    told = true;
    Prompts::current().warning(parent, QCoreApplication::translate("PasswordNotice", "Saved passwords"),
                               QCoreApplication::translate(
                                   "PasswordNotice", "The saved passwords could not be read, so they are shown empty.\n"
                                                     "Please enter your passwords again in the Configuration window."));
}

void reset()
{
    told = false;
}

} // namespace PasswordNotice
