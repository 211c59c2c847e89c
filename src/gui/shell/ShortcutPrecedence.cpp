/*
 * An application-wide event filter that claims one action's keys in two stages. It first accepts
 * the ShortcutOverride, so that Qt sends an ordinary key press instead of looking for a shortcut,
 * and then triggers the action on that press and swallows it.
 */
#include "gui/shell/ShortcutPrecedence.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

ShortcutPrecedence::ShortcutPrecedence(QWidget *window, QAction *action)
    : QObject(window), m_window(window), m_action(action)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool ShortcutPrecedence::concerns(QObject *watched, QEvent *event) const
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !m_window || !m_action || widget->window() != m_window || !m_action->isEnabled())
        return false;
    // The cast holds only because eventFilter checks for ShortcutOverride or KeyPress before it
    // calls this.
    const auto *key = static_cast<QKeyEvent *>(event);
    return QKeySequence(key->keyCombination()) == m_action->shortcut();
}

bool ShortcutPrecedence::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && concerns(watched, event)) {
        // Keeps the ambiguous pair out of the shortcut map; the key press arrives below.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress && concerns(watched, event)) {
        m_action->trigger();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
