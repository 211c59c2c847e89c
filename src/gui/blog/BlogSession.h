#pragma once

#include "core/blog/TBlogDatabase.h"

#include <QCoreApplication>

#include <functional>

class QWidget;
class ShellServices;

// One blog tool's hold on the blog database: its connection, the repair and the hand-over of
// the file to publishing. The repair runs on this thread (it holds the window's connection) and
// handles no window events meanwhile: its progress is painted as it goes, and no click can
// change an entry in the middle of it. Its texts are the blog tool's (translation context
// Tfrm_article).
class BlogSession
{
    Q_DECLARE_TR_FUNCTIONS(Tfrm_article)

public:
    // `window` carries the messages; `shell` (may be null) the status texts.
    BlogSession(QWidget *window, ShellServices *shell);

    TBlogDatabase &database() { return m_database; }
    // A repair is running (seen from a message box it shows): nothing else may touch the
    // database or the lists.
    bool isRepairing() const { return m_repairing; }

    // Connects unless connected; false after telling the user.
    bool ensureConnected();
    void disconnect() { m_database.disconnect(); }
    // Tells the user of the database's last error when `ok` is false; returns `ok`.
    bool showFailure(bool ok);
    void showDatabaseError();

    // Renumbers the entries, lets go of the file and compacts it, with the progress on the
    // status bar; a failed step is reported and the next one still runs. Does nothing when a
    // repair is running already. The session is disconnected afterwards.
    void repair();
    void compact();
    // Lets go of the file while `use` runs (publishing reads it from elsewhere), then connects
    // again.
    void releaseWhile(const std::function<void()> &use);

private:
    QWidget *m_window;
    ShellServices *m_shell;
    TBlogDatabase m_database;
    bool m_repairing = false;
};
