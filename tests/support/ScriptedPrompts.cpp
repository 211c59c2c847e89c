/*
 * Stands in for the program's dialogs during a test, so that no window opens and no one has to
 * click. The constructor makes the object the current Prompts, and the answer methods fill one
 * queue shared by all kinds of dialog. Each dialog call first records what it was shown, then
 * takes the front answer, so answers must be queued beforehand and in the order the dialogs will
 * come. Messages and opened addresses are recorded without touching the queue.
 */
#include "ScriptedPrompts.h"

#include <QTest>

namespace {

const char *kindName(ScriptedPrompts::Kind kind)
{
    switch (kind) {
    case ScriptedPrompts::Kind::Message:
        return "message";
    case ScriptedPrompts::Kind::Ask:
        return "question";
    case ScriptedPrompts::Kind::Input:
        return "input box";
    case ScriptedPrompts::Kind::OpenFile:
        return "open-file dialog";
    case ScriptedPrompts::Kind::SaveFile:
        return "save-file dialog";
    case ScriptedPrompts::Kind::Directory:
        return "folder dialog";
    case ScriptedPrompts::Kind::OpenUrl:
        return "open with the desktop";
    }
    return "?";
}

} // namespace

ScriptedPrompts::ScriptedPrompts()
{
    Prompts::setCurrent(this);
}

ScriptedPrompts::~ScriptedPrompts()
{
    // Passes null, not whatever was current before the constructor ran.
    Prompts::setCurrent(nullptr);
}

void ScriptedPrompts::answerAsk(QMessageBox::StandardButton button)
{
    m_answers.push_back({Kind::Ask, int(button)});
}

void ScriptedPrompts::answerInput(std::optional<QString> text)
{
    // No text is stored as an invalid QVariant, while an empty string gives a valid one, so
    // inputText() can tell a cancelled box from an emptied one.
    m_answers.push_back({Kind::Input, text ? QVariant(*text) : QVariant()});
}

void ScriptedPrompts::answerOpenFile(const QString &path)
{
    m_answers.push_back({Kind::OpenFile, path});
}

void ScriptedPrompts::answerSaveFile(const QString &path)
{
    m_answers.push_back({Kind::SaveFile, path});
}

void ScriptedPrompts::answerDirectory(const QString &path)
{
    m_answers.push_back({Kind::Directory, path});
}

QStringList ScriptedPrompts::shownTexts() const
{
    QStringList texts;
    for (const Shown &s : m_shown)
        texts << s.text;
    return texts;
}

QVariant ScriptedPrompts::take(Kind kind, const QString &what)
{
    // A mismatch leaves the queue as it is: with an input answer in front, a question fails the
    // test as "script expected input box", and that answer still serves the next input box.
    if (m_answers.empty() || m_answers.front().kind != kind) {
        const QString expected =
            m_answers.empty() ? QStringLiteral("nothing") : QLatin1String(kindName(m_answers.front().kind));
        QTest::qFail(qPrintable(QStringLiteral("unexpected %1 \"%2\" (script expected %3)")
                                    .arg(QLatin1String(kindName(kind)), what, expected)),
                     __FILE__, __LINE__);
        // qFail() records the failure but the calling code runs on, so it gets an invalid value,
        // which the callers turn into Cancel, no text or an empty path.
        return {};
    }
    QVariant value = m_answers.front().value;
    m_answers.pop_front();
    return value;
}

void ScriptedPrompts::message(QWidget *, Icon icon, const QString &title, const QString &text)
{
    m_shown.append({Kind::Message, title, text, icon});
}

QMessageBox::StandardButton ScriptedPrompts::ask(QWidget *, Icon icon, const QString &title, const QString &text,
                                                 QMessageBox::StandardButtons, QMessageBox::StandardButton)
{
    // Recorded before take(), so even a question the script did not expect appears in shown().
    m_shown.append({Kind::Ask, title, text, icon});
    const QVariant answer = take(Kind::Ask, text);
    return answer.isValid() ? QMessageBox::StandardButton(answer.toInt()) : QMessageBox::Cancel;
}

std::optional<QString> ScriptedPrompts::inputText(QWidget *, const QString &title, const QString &label,
                                                  const QString &)
{
    m_shown.append({Kind::Input, title, label});
    const QVariant answer = take(Kind::Input, label);
    if (!answer.isValid())
        return std::nullopt;
    return answer.toString();
}

QString ScriptedPrompts::openFileName(QWidget *, const QString &caption, const QString &dir, const QString &)
{
    // The caption is kept as the title and the text stays empty, so shownTexts() has an empty
    // entry for this dialog.
    m_shown.append({Kind::OpenFile, caption, QString()});
    m_openFileFolders << dir;
    return take(Kind::OpenFile, caption).toString();
}

QString ScriptedPrompts::saveFileName(QWidget *, const QString &caption, const QString &, const QString &)
{
    m_shown.append({Kind::SaveFile, caption, QString()});
    return take(Kind::SaveFile, caption).toString();
}

QString ScriptedPrompts::existingDirectory(QWidget *, const QString &caption, const QString &)
{
    m_shown.append({Kind::Directory, caption, QString()});
    return take(Kind::Directory, caption).toString();
}

bool ScriptedPrompts::openUrl(const QUrl &url)
{
    m_shown.append({Kind::OpenUrl, QString(), url.toString()});
    m_urls.append(url);
    return true;
}
