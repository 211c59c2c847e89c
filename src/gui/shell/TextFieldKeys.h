#pragma once

#include <QObject>

// Keeps the editing keys of text fields for the text fields: Ctrl+A selects all the text of
// the focused line edit, text box or spin box, even where a window has Ctrl+A for a command
// (the main window's "&Start Blog tool"). Watches the whole application while it lives.
class TextFieldKeys : public QObject
{
    Q_OBJECT

public:
    explicit TextFieldKeys(QObject *parent = nullptr);
    ~TextFieldKeys() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
