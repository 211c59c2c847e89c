/*
 * Runs the chapter and transcript commands for one episode of a channel document. A handler has
 * DocumentCli::loadItem check the words and find the item, then lets EpisodeCompanions read or
 * change what belongs to that item. The changing handlers save the tree before they report
 * success, and a fault ends them early, so a failed edit is not saved. Two tables tie command
 * names, help text, handlers and accepted options together, and the functions at the end hand them
 * out as spans.
 */
#include "cli/EpisodeCliCommands.h"

#include "cli/CliContext.h"
#include "cli/DocumentCli.h"
#include "core/podcast/EpisodeCompanions.h"

#include <QDir>
#include <QFileInfo>

namespace {

int chaptersSet(CliContext &context)
{
    DocumentCli::ItemAt at;
    // The 2 counts the document and the chapters source; the options are not among these words.
    // That makes args.at(1) valid below.
    if (!DocumentCli::loadItem(context, 2, at))
        return 1;
    const QString source = context.args.at(1);
    QString error;
    const std::optional<QList<Chapter>> read = Chapters::readFile(source, &error);
    if (!read)
        return context.fail(error);
    // A source that reads well but holds no chapters is refused here, before setChapters, so it
    // cannot replace the chapters the episode already has.
    if (read->isEmpty())
        return context.fail(QStringLiteral("%1: no chapters in it.").arg(QDir::toNativeSeparators(source)));
    if (!EpisodeCompanions::setChapters(at.tree, at.item, *read, &error))
        return context.fail(QStringLiteral("%1: %2: %3").arg(at.path, DocumentCli::itemName(at), error));
    const std::optional<EpisodeCompanions::File> file = EpisodeCompanions::chaptersFile(at.tree, *at.item, &error);
    if (!DocumentCli::save(context, at.tree, at.path))
        return 1;
    context.print(QStringLiteral("%1: %2: %3 chapters written to %4 (%5)")
                      .arg(at.path, DocumentCli::itemName(at))
                      .arg(read->size())
                      .arg(QDir::toNativeSeparators(file->localPath), file->address));
    return 0;
}

int chaptersGet(CliContext &context)
{
    DocumentCli::ItemAt at;
    if (!DocumentCli::loadItem(context, 1, at))
        return 1;
    QString error;
    // No value means a fault, whereas an empty list is a good answer: it prints nothing and the
    // command still ends with 0.
    const std::optional<QList<Chapter>> chapters = EpisodeCompanions::chapters(at.tree, *at.item, &error);
    if (!chapters)
        return context.fail(QStringLiteral("%1: %2: %3").arg(at.path, DocumentCli::itemName(at), error));
    for (const Chapter &chapter : *chapters) {
        // Each row has five fields. A missing link or image leaves its field empty between the
        // tabs, so the toc mark stays in the fifth column.
        context.print(QStringList{Chapters::timeText(chapter.start), chapter.title, chapter.url, chapter.img,
                                  chapter.toc ? QStringLiteral("toc") : QStringLiteral("-")}
                          .join(QLatin1Char('\t')));
    }
    return 0;
}

// The last text of an entry lists its options: a name ending in = takes a value. It must name guid
// and number, because loadItem reads them.
const CliCommand chapterCommandList[] = {
    {"set", "set DOC.rds (--guid G | --number N) FILE",
     "give an episode its chapters from a chapters JSON file, an Audacity label file or an MP3's chapter frames: "
     "writes NAME.chapters.json beside its media file and the item's podcast:chapters; saves DOC.rds",
     &chaptersSet, "guid= number="},
    {"get", "get DOC.rds (--guid G | --number N)",
     "print an episode's chapters: start, title, link, image and toc (or -), one a line", &chaptersGet,
     "guid= number="},
};

int transcriptAdd(CliContext &context)
{
    DocumentCli::ItemAt at;
    if (!DocumentCli::loadItem(context, 2, at))
        return 1;
    const QString source = context.args.at(1);
    QString error;
    // Without --language an empty text is passed on, and --captions is a plain switch that carries
    // no value.
    if (!EpisodeCompanions::addTranscript(at.tree, at.item, source, context.value("language").value_or(QString()),
                                          context.isSet("captions"), &error))
        return context.fail(QStringLiteral("%1: %2: %3").arg(at.path, DocumentCli::itemName(at), error));
    if (!DocumentCli::save(context, at.tree, at.path))
        return 1;
    // Read back from the edited tree, because the type, address and local path to be shown are
    // those recorded for the item and not those of the source file.
    const QList<EpisodeCompanions::Transcript> list = EpisodeCompanions::transcripts(at.tree, *at.item);
    for (const EpisodeCompanions::Transcript &transcript : list) {
        // Compares bare file names, since the copy lies in another folder than the source may:
        // in/ep1.srt matches a local path ending in /ep1.srt. When no name matches, no line is
        // printed and the result is still 0.
        if (QFileInfo(transcript.localPath).fileName() == QFileInfo(source).fileName())
            context.print(QStringLiteral("%1: %2: transcript %3 (%4) at %5")
                              .arg(at.path, DocumentCli::itemName(at), QDir::toNativeSeparators(transcript.localPath),
                                   transcript.type, transcript.address));
    }
    return 0;
}

int transcriptRemove(CliContext &context)
{
    DocumentCli::ItemAt at;
    if (!DocumentCli::loadItem(context, 2, at))
        return 1;
    QString error;
    // The word is passed on as typed, and EpisodeCompanions works out whether it is a file name or
    // an address. If it reports a fault, the document on disk is left as it was.
    if (!EpisodeCompanions::removeTranscript(at.tree, at.item, context.args.at(1), &error))
        return context.fail(QStringLiteral("%1: %2: %3").arg(at.path, DocumentCli::itemName(at), error));
    if (!DocumentCli::save(context, at.tree, at.path))
        return 1;
    context.print(
        QStringLiteral("%1: %2: removed transcript %3").arg(at.path, DocumentCli::itemName(at), context.args.at(1)));
    return 0;
}

int transcriptList(CliContext &context)
{
    DocumentCli::ItemAt at;
    if (!DocumentCli::loadItem(context, 1, at))
        return 1;
    // The item is only read here, so there is no save. An episode without transcripts prints
    // nothing and the command succeeds.
    for (const EpisodeCompanions::Transcript &transcript : EpisodeCompanions::transcripts(at.tree, *at.item))
        context.print(QStringList{transcript.address, transcript.type, transcript.language,
                                  transcript.captions ? QStringLiteral("captions") : QStringLiteral("-"),
                                  QDir::toNativeSeparators(transcript.localPath)}
                          .join(QLatin1Char('\t')));
    return 0;
}

// Here captions has no = after it because it is a switch read with isSet, while language= is read
// with value. A handler that reads a new option needs it added to this text too.
const CliCommand transcriptCommandList[] = {
    {"add", "add DOC.rds (--guid G | --number N) FILE [--language L] [--captions]",
     "check a transcript (SubRip, WebVTT, JSON or HTML), keep a copy beside the episode's media file and add the "
     "item's podcast:transcript (rel=\"captions\" with --captions); saves DOC.rds",
     &transcriptAdd, "guid= number= language= captions"},
    {"remove", "remove DOC.rds (--guid G | --number N) (FILE | URL)",
     "remove an episode's transcript, named by its file name or address (the file stays); saves DOC.rds",
     &transcriptRemove, "guid= number="},
    {"list", "list DOC.rds (--guid G | --number N)",
     "print an episode's transcripts: address, type, language, captions (or -), local file", &transcriptList,
     "guid= number="},
};

} // namespace

// The span does not own the entries; it stays valid because the table has static storage and lives
// as long as the program.
std::span<const CliCommand> chapterCommands()
{
    return chapterCommandList;
}

std::span<const CliCommand> transcriptCommands()
{
    return transcriptCommandList;
}
