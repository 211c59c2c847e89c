#pragma once

#include <QCoreApplication>
#include <QString>

class ChannelTree;
class QWidget;
class ShellServices;

// Writing a channel window's feed and document: the offer of permanent guids, the writer's
// progress on the main window's status line and progress bar, its error message and the
// recent files. The window decides where to write and what a successful write changes.
class ChannelFeedSaving
{
    // Its texts belong to the channel window.
    Q_DECLARE_TR_FUNCTIONS(Tchannelchild)

public:
    ChannelFeedSaving(QWidget *window, ChannelTree &tree, ShellServices *shell);

    // Asks for a new feed name; ".rss" when it has no extension. Empty when cancelled.
    QString askTarget() const;
    // Writes the feed at `target` and the document beside it, after asking before a feed file
    // this document did not write is replaced (No asks for another name). The target written,
    // or empty when nothing was (cancelled, or writing failed and the message has been shown).
    QString write(const QString &target);
    // The writer handles events while it works: the window must outlive it.

private:
    QString confirmTarget(const QString &target) const;
    void offerPermanentGuids();

    QWidget *m_window;
    ChannelTree &m_tree;
    ShellServices *m_shell;
};
