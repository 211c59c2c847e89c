#include "gui/blog/BlogSession.h"

#include "core/blog/BlogMaintenance.h"
#include "gui/common/Prompts.h"
#include "gui/common/ShellServices.h"

BlogSession::BlogSession(QWidget *window, ShellServices *shell) : m_window(window), m_shell(shell) {}

bool BlogSession::ensureConnected()
{
    if (m_database.isConnected())
        return true;
    return showFailure(m_database.connect(TBlogDatabase::defaultPath()));
}

bool BlogSession::showFailure(bool ok)
{
    if (!ok)
        showDatabaseError();
    return ok;
}

void BlogSession::showDatabaseError()
{
    Prompts::current().error(m_window, tr("Blog database"), m_database.lastError());
}

void BlogSession::repair()
{
    if (m_repairing)
        return;
    m_repairing = true;
    BlogRepairOutlets outlets;
    outlets.progress = [this](const QString &text) {
        if (m_shell)
            m_shell->statusmsg(text);
        // The repair runs on this thread (it holds the window's database connection): each
        // step's text shows before the next.
        QCoreApplication::processEvents();
    };
    outlets.beforeCompacting = [this] {
        if (m_shell)
            m_shell->showStatusText(tr("Compacting database.."));
    };
    outlets.afterCompacting = [this] {
        if (m_shell)
            m_shell->showStatusText(QString());
    };
    // The window reports each failure and goes on: a failed renumbering still compacts.
    outlets.failed = [this](const QString &) {
        showDatabaseError();
        return true;
    };
    BlogMaintenance::repair(m_database, TBlogDatabase::defaultPath(), outlets);
    m_repairing = false;
}

void BlogSession::compact()
{
    showFailure(m_database.compact_db());
}

void BlogSession::releaseWhile(const std::function<void()> &use)
{
    m_database.disconnect();
    use();
    ensureConnected();
}
