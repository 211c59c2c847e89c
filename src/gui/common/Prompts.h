#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class QWidget;

// Every message box, input box, file or folder dialog and "open with the desktop" goes
// through this interface, so that tests can answer them from a script.
class Prompts
{
public:
    enum class Icon { Information, Warning, Error, Question };

    virtual ~Prompts() = default;

    // A message with an OK button.
    virtual void message(QWidget *parent, Icon icon, const QString &title, const QString &text) = 0;
    // A question; returns the button pressed (`cancelAnswer` when the box is closed).
    virtual QMessageBox::StandardButton ask(QWidget *parent, Icon icon, const QString &title, const QString &text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton) = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<QString> inputText(QWidget *parent, const QString &title, const QString &label,
                                             const QString &initial) = 0;
    // File and folder dialogs; an empty result means cancelled.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter) = 0;
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter) = 0;
    virtual QString existingDirectory(QWidget *parent, const QString &caption, const QString &dir) = 0;
    // Opens a web address or a local file with the desktop's default handler.
    virtual bool openUrl(const QUrl &url) = 0;

    // Convenience forms of message().
    void information(QWidget *parent, const QString &title, const QString &text)
    {
        message(parent, Icon::Information, title, text);
    }
    void warning(QWidget *parent, const QString &title, const QString &text)
    {
        message(parent, Icon::Warning, title, text);
    }
    void error(QWidget *parent, const QString &title, const QString &text)
    {
        message(parent, Icon::Error, title, text);
    }
    bool confirm(QWidget *parent, const QString &title, const QString &text)
    {
        return ask(parent, Icon::Question, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes;
    }

    // The prompts the windows use: real dialogs unless a test installed others.
    static Prompts &current();
    // Installs prompts (not owned); nullptr restores the real dialogs.
    static void setCurrent(Prompts *prompts);
};

// The real dialogs.
class WidgetPrompts final : public Prompts
{
public:
    void message(QWidget *parent, Icon icon, const QString &title, const QString &text) override;
    QMessageBox::StandardButton ask(QWidget *parent, Icon icon, const QString &title, const QString &text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) override;
    std::optional<QString> inputText(QWidget *parent, const QString &title, const QString &label,
                                     const QString &initial) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter) override;
    QString existingDirectory(QWidget *parent, const QString &caption, const QString &dir) override;
    bool openUrl(const QUrl &url) override;
};
