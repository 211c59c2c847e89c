#pragma once

#include "gui/common/Prompts.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <deque>

// Prompts answered from a script: every dialog takes the next answer from a queue, which
// a test must use up exactly. Everything shown is recorded for the test to read.
class ScriptedPrompts final : public Prompts
{
public:
    enum class Kind { Message, Ask, Input, OpenFile, SaveFile, Directory, OpenUrl };

    struct Shown
    {
        Kind kind;
        QString title;
        QString text;
        Icon icon = Icon::Information;
    };

    ScriptedPrompts();
    ~ScriptedPrompts() override;

    // Queue answers. A message takes no answer of its own but is still recorded.
    void answerAsk(QMessageBox::StandardButton button);
    void answerInput(std::optional<QString> text);
    void answerOpenFile(const QString &path);
    void answerSaveFile(const QString &path);
    void answerDirectory(const QString &path);

    int pendingAnswers() const { return int(m_answers.size()); }
    const QList<Shown> &shown() const { return m_shown; }
    QStringList shownTexts() const;
    QList<QUrl> openedUrls() const { return m_urls; }
    // Where each file dialog opened so far started.
    QStringList openFileFolders() const { return m_openFileFolders; }
    void clearShown() { m_shown.clear(); }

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

private:
    struct Answer
    {
        Kind kind;
        QVariant value;
    };
    QVariant take(Kind kind, const QString &what);

    std::deque<Answer> m_answers;
    QList<Shown> m_shown;
    QList<QUrl> m_urls;
    QStringList m_openFileFolders;
};
