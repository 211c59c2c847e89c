/*
 * Routes dialogs through one replaceable object. Callers fetch it with Prompts::current(), which
 * gives the installed replacement or else the static WidgetPrompts, whose methods open Qt's modal
 * dialogs and return once the user has answered.
 */
#include "gui/common/Prompts.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>

namespace {

WidgetPrompts widgetPrompts;
// Null means the real dialogs. The pointer is not owned, so a replacement must be uninstalled
// before it is destroyed.
Prompts *installedPrompts = nullptr;

QMessageBox::Icon boxIcon(Prompts::Icon icon)
{
    switch (icon) {
    case Prompts::Icon::Information:
        return QMessageBox::Information;
    case Prompts::Icon::Warning:
        return QMessageBox::Warning;
    case Prompts::Icon::Error:
        return QMessageBox::Critical;
    case Prompts::Icon::Question:
        return QMessageBox::Question;
    }
    // Reached only by a value outside the enumeration.
    return QMessageBox::NoIcon;
}

} // namespace

Prompts &Prompts::current()
{
    return installedPrompts ? *installedPrompts : widgetPrompts;
}

void Prompts::setCurrent(Prompts *prompts)
{
    installedPrompts = prompts;
}

void WidgetPrompts::message(QWidget *parent, Icon icon, const QString &title, const QString &text)
{
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, parent);
    box.exec();
}

QMessageBox::StandardButton WidgetPrompts::ask(QWidget *parent, Icon icon, const QString &title, const QString &text,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(boxIcon(icon), title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    // exec() returns the value of the standard button pressed. For a Yes and No box, Escape counts
    // as No.
    return QMessageBox::StandardButton(box.exec());
}

std::optional<QString> WidgetPrompts::inputText(QWidget *parent, const QString &title, const QString &label,
                                                const QString &initial)
{
    // `ok` tells an empty text that was confirmed from a cancelled box; both come back as an empty
    // string.
    bool ok = false;
    const QString text = QInputDialog::getText(parent, title, label, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString WidgetPrompts::openFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString WidgetPrompts::saveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    // Qt's dialog itself asks before an existing file is chosen, so callers need not ask again.
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QString WidgetPrompts::existingDirectory(QWidget *parent, const QString &caption, const QString &dir)
{
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

bool WidgetPrompts::openUrl(const QUrl &url)
{
    // True means that the desktop accepted the request, not that the page or file was opened in
    // the end. Local files need a file URL.
    return QDesktopServices::openUrl(url);
}
