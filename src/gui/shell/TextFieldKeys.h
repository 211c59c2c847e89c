#pragma once

#include <QObject>

// Keeps the editing keys of text fields for the text fields: Ctrl+A selects all the text of
// the focused line edit, text box or spin box, even where a window has Ctrl+A for a command
// (the main window's "&Start Blog tool"). Ctrl+Z and the redo keys stay with a field while it
// has typing of its own to take back; with none, they reach the window's Edit > Undo / Redo
// (a field never holds on to a key it would do nothing with). Watches the whole application
// while it lives.
class TextFieldKeys : public QObject
{
    Q_OBJECT

public:
    explicit TextFieldKeys(QObject *parent = nullptr);
    ~TextFieldKeys() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
