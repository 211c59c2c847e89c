#pragma once

class QWidget;
class SettingsStore;

// Tells the user, once per run, that saved passwords could not be read and must be entered
// again. Every window that reads passwords calls it after reading.
namespace PasswordNotice {

void tellIfLost(const SettingsStore &store, QWidget *parent);
// For tests: forget that the user was told.
void reset();

} // namespace PasswordNotice
