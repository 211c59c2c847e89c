/*
 * An application-wide event filter that acts on one event, the ShortcutOverride that Qt sends
 * ahead of a key press. Accepting it for a text widget makes the press reach that widget, whose
 * own handling then selects the text.
 */
#include "gui/shell/TextFieldKeys.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

TextFieldKeys::TextFieldKeys(QObject *parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

TextFieldKeys::~TextFieldKeys()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool TextFieldKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (!key->matches(QKeySequence::SelectAll))
        return QObject::eventFilter(watched, event);
    // The two text boxes need separate tests because QPlainTextEdit does not derive from
    // QTextEdit.
    const bool textField = qobject_cast<QLineEdit *>(watched) || qobject_cast<QTextEdit *>(watched)
                           || qobject_cast<QPlainTextEdit *>(watched) || qobject_cast<QAbstractSpinBox *>(watched);
    if (textField) {
        // Accepted, the override sends the key press to the field instead of a shortcut.
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
