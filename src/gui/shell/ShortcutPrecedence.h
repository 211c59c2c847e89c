#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

// Gives a command's shortcut precedence over a menu bar access key with the same keys (Alt+F
// for "Feed Validator" against "&File"). Qt treats such a pair as ambiguous and runs neither.
class ShortcutPrecedence : public QObject
{
    Q_OBJECT

public:
    // Watches key events inside `window` (not inside other top-level windows).
    ShortcutPrecedence(QWidget *window, QAction *action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool concerns(QObject *watched, QEvent *event) const;

    QPointer<QWidget> m_window;
    QPointer<QAction> m_action;
};
