#pragma once

#include <QObject>

// Settles the keys that text fields and the main window's commands both claim, so that no key
// ever erases typed text by surprise:
// - Ctrl+A selects all the text of the focused line edit, text box or spin box, even where a
//   window has Ctrl+A for a command (the main window's "&Start Blog tool");
// - Ctrl+U, which a text field takes as "delete the whole line", goes to the window's command
//   ("Upload feed") instead, and the text stays; the blog's HTML pane keeps Ctrl+U for underline;
// - Ctrl+Z and the redo keys stay with a field while it has typing of its own to take back; with
//   none, they reach the window's Edit > Undo / Redo.
// Watches the whole application while it lives.
class TextFieldKeys : public QObject
{
    Q_OBJECT

public:
    explicit TextFieldKeys(QObject *parent = nullptr);
    ~TextFieldKeys() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
