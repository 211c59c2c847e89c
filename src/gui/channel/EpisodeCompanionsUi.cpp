/*
 * Connects the chapter and transcript buttons of the episode fields to the document. Both commands
 * take the shown item from m_editedItem, gather their input by dialog, and then change the tree in
 * a single m_undo.run(). showItem() afterwards builds the summary line again from the tree. Undo
 * and redo reach it through the applied() signal, after the chapter files have been synced with
 * the tree.
 */
#include "gui/channel/EpisodeCompanionsUi.h"

#include "core/channel/ChannelItems.h"
#include "core/channel/ChannelTree.h"
#include "core/podcast/EpisodeCompanions.h"
#include "core/podcast/Transcripts.h"
#include "gui/channel/ChannelUndo.h"
#include "gui/channel/ChaptersEditor.h"
#include "gui/channel/EpisodeFieldsWidget.h"
#include "gui/common/Prompts.h"

#include <QFileInfo>

EpisodeCompanionsUi::EpisodeCompanionsUi(QWidget *window, ChannelTree &tree, ChannelUndo &undo,
                                         EpisodeFieldsWidget *fields, std::function<ChannelNode *()> editedItem)
    : QObject(window), m_window(window), m_tree(tree), m_undo(undo), m_fields(fields),
      m_editedItem(std::move(editedItem))
{
    connect(fields, &EpisodeFieldsWidget::chaptersRequested, this, &EpisodeCompanionsUi::editChapters);
    connect(fields, &EpisodeFieldsWidget::transcriptRequested, this, &EpisodeCompanionsUi::attachTranscript);
    // Undo and redo take the document's chapters back and forth; the files beside the media
    // follow them.
    connect(&undo, &ChannelUndo::applied, this, [this] {
        // Failures come back as a list and are shown one a line in a single message; the summary
        // is refreshed either way.
        const QStringList failed = EpisodeCompanions::syncChapterFiles(m_tree);
        if (!failed.isEmpty())
            Prompts::current().error(m_window, tr("Chapters"), failed.join(QLatin1Char('\n')));
        showItem();
    });
}

void EpisodeCompanionsUi::showItem()
{
    const ChannelNode *item = m_editedItem();
    if (!item) {
        // An empty text also disables the two buttons, so neither can be pressed without an item.
        m_fields->setCompanions(QString());
        return;
    }
    QString error;
    // A failed read counts as no chapters in the summary; editChapters() is where its message is
    // shown.
    const QList<Chapter> chapters = EpisodeCompanions::chapters(m_tree, *item, &error).value_or(QList<Chapter>());
    QStringList parts;
    parts << (chapters.isEmpty()     ? tr("No chapters")
              : chapters.size() == 1 ? tr("1 chapter")
                                     : tr("%1 chapters").arg(chapters.size()));
    for (const EpisodeCompanions::Transcript &transcript : EpisodeCompanions::transcripts(m_tree, *item)) {
        // The local file gives the name when there is one, the address otherwise. A file ep1.srt
        // in language de shows as "ep1.srt (de)", and without a language as "ep1.srt".
        const QString name =
            QFileInfo(transcript.localPath.isEmpty() ? transcript.address : transcript.localPath).fileName();
        parts << (transcript.language.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, transcript.language));
    }
    m_fields->setCompanions(parts.join(QStringLiteral(" · ")));
}

void EpisodeCompanionsUi::editChapters()
{
    ChannelNode *item = m_editedItem();
    if (!item)
        return;
    QString error;
    const std::optional<QList<Chapter>> current = EpisodeCompanions::chapters(m_tree, *item, &error);
    if (!current)
        Prompts::current().warning(m_window, tr("Chapters"), error); // start again from an empty table
    ChaptersEditor editor(current.value_or(QList<Chapter>()), EpisodeCompanions::durationSeconds(m_tree, *item),
                          m_window);
    editor.setImportFolder(QFileInfo(EpisodeCompanions::mediaFile(m_tree, *item)).path());
    if (editor.exec() != QDialog::Accepted)
        return;
    // The accepted table has already passed this same reading in accept(), so the empty fallback
    // is not expected to be used.
    const QList<Chapter> chapters = editor.chapters(&error).value_or(QList<Chapter>());
    const QString title = QString::fromUtf8(ChannelItems::readItem(*item).title.value_or(QByteArray()));
    bool done = false;
    // run() calls the function before it returns, so the locals can be captured by reference and
    // `done` is set when it is tested below.
    m_undo.run(tr("chapters of \"%1\"").arg(title),
               [&] { done = EpisodeCompanions::setChapters(m_tree, item, chapters, &error); });
    if (!done)
        Prompts::current().error(m_window, tr("Chapters"), error);
    showItem();
}

// Asks in steps: file, format check, language, and for timed formats whether they are captions.
// Cancelling the file or language question, or a refused file, returns before the tree is touched.
void EpisodeCompanionsUi::attachTranscript()
{
    ChannelNode *item = m_editedItem();
    if (!item)
        return;
    const QString path = Prompts::current().openFileName(
        m_window, tr("Attach transcript"), QFileInfo(EpisodeCompanions::mediaFile(m_tree, *item)).path(),
        tr("Transcripts (*.srt *.vtt *.json *.html *.htm);;All files (*)"));
    if (path.isEmpty())
        return;
    // A file that will not do is said before any question about it.
    QString error;
    const std::optional<Transcripts::Format> format =
        Transcripts::checkFile(path, EpisodeCompanions::durationSeconds(m_tree, *item), &error);
    if (!format) {
        Prompts::current().error(m_window, tr("Attach transcript"), error);
        return;
    }
    // The feed's own language is offered, so " EN " in the feed appears as "en". An empty answer
    // goes on as no language, while cancelling gives an unset value and ends here.
    const std::optional<QString> language = Prompts::current().inputText(
        m_window, tr("Attach transcript"), tr("Language of the transcript (such as en or de; empty for none):"),
        QString::fromUtf8(ChannelTree::elementvalue(m_tree.findelement("language"))).trimmed().toLower());
    if (!language)
        return;
    // The other formats are attached as no captions, without the question.
    const bool timed = *format == Transcripts::Format::SubRip || *format == Transcripts::Format::WebVtt;
    const bool captions = timed
                          && Prompts::current().confirm(m_window, tr("Attach transcript"),
                                                        tr("Are these captions, timed to be shown while the "
                                                           "episode plays?"));
    const QString title = QString::fromUtf8(ChannelItems::readItem(*item).title.value_or(QByteArray()));
    bool done = false;
    m_undo.run(tr("transcript of \"%1\"").arg(title), [&] {
        done = EpisodeCompanions::addTranscript(m_tree, item, path, language->trimmed(), captions, &error);
    });
    if (!done)
        Prompts::current().error(m_window, tr("Attach transcript"), error);
    showItem();
}
