#include "gui/blog/BlogSession.h"

#include "core/blog/BlogMaintenance.h"
#include "gui/common/Prompts.h"
#include "gui/common/ShellServices.h"

#include <QElapsedTimer>
#include <QWidget>

namespace {

constexpr int kPaintEveryMs = 50;

} // namespace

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
    // The repair runs on this thread (it holds the window's database connection): the status
    // line is painted now and then, without handling any event in the middle of the repair
    // (a step per entry: painting each would cost more than the step).
    QElapsedTimer painted;
    const auto paint = [this, &painted] {
        if (m_window)
            m_window->window()->repaint();
        painted.start();
    };
    outlets.progress = [this, &painted, paint](const QString &text) {
        if (m_shell)
            m_shell->statusmsg(text);
        if (!painted.isValid() || painted.elapsed() >= kPaintEveryMs)
            paint();
    };
    outlets.beforeCompacting = [this, paint] {
        if (m_shell)
            m_shell->showStatusText(tr("Compacting database.."));
        paint();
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
    // The result is not passed on; a failed reconnection has been shown to the user by then.
    ensureConnected();
}
