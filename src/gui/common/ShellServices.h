#pragma once

#include <QString>

// What child windows ask of the main window: its status line, its progress bar and its
// recent-files list. The main window implements it; window tests pass a fake.
class ShellServices
{
public:
    virtual ~ShellServices() = default;

    // Shows a text on the status line, after the time ("hh:mm AM - ").
    virtual void statusmsg(const QString &text) = 0;
    // Shows a text on the status line as it stands, without the time.
    virtual void showStatusText(const QString &text) { statusmsg(text); }
    virtual void setProgressMaximum(int maximum) = 0;
    virtual void setProgressPosition(int position) = 0;
    // Puts a document at the top of the recent-files list.
    virtual void addRecentFile(const QString &path) = 0;
};
