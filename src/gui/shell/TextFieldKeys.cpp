#include "gui/shell/TextFieldKeys.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// True for a text field with no typing of its own to undo (or redo): its shortcut override is
// then left unaccepted, and the window's command gets the key.
bool fieldHasNothingToTakeBack(QObject *watched, bool undo)
{
    if (auto *line = qobject_cast<QLineEdit *>(watched))
        return line->isReadOnly() || !(undo ? line->isUndoAvailable() : line->isRedoAvailable());
    QTextDocument *document = nullptr;
    if (auto *text = qobject_cast<QTextEdit *>(watched))
        document = text->document();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(watched))
        document = plain->document();
    if (!document)
        return false;
    return !(undo ? document->isUndoAvailable() : document->isRedoAvailable());
}

} // namespace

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
    if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)
        || (key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y)))
        return fieldHasNothingToTakeBack(watched, key->matches(QKeySequence::Undo));
    if (!key->matches(QKeySequence::SelectAll))
        return QObject::eventFilter(watched, event);
    const bool textField = qobject_cast<QLineEdit *>(watched) || qobject_cast<QTextEdit *>(watched)
                           || qobject_cast<QPlainTextEdit *>(watched) || qobject_cast<QAbstractSpinBox *>(watched);
    if (textField) {
        // Accepted, the override sends the key press to the field instead of a shortcut.
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
