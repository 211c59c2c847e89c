#include "gui/shell/TextFieldKeys.h"

#include "gui/common/HtmlEditSurface.h"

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

namespace {

bool isTextField(QObject *object)
{
    return qobject_cast<QLineEdit *>(object) || qobject_cast<QTextEdit *>(object)
           || qobject_cast<QPlainTextEdit *>(object) || qobject_cast<QAbstractSpinBox *>(object);
}

bool insideHtmlPane(QObject *object)
{
    for (QObject *up = object; up; up = up->parent())
        if (qobject_cast<HtmlEditSurface *>(up))
            return true;
    return false;
}

} // namespace

bool TextFieldKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride || !isTextField(watched))
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)
        || (key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y))) {
        if (!fieldHasNothingToTakeBack(watched, key->matches(QKeySequence::Undo)))
            return QObject::eventFilter(watched, event);
        event->ignore(); // the window's Edit > Undo / Redo runs
        return true;
    }
    if (key->matches(QKeySequence::SelectAll)) {
        // Accepted, the override sends the key press to the field instead of a shortcut.
        event->accept();
        return true;
    }
    if (key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_U) && !insideHtmlPane(watched)) {
        // Left unaccepted, the override lets the window's shortcut run; the field never sees the key.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
