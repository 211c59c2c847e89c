#include "gui/shell/TextFieldKeys.h"

#include "gui/common/HtmlEditSurface.h"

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
