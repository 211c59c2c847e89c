/*
 * Keeps an episode's chapters and transcripts in step across three places: the files beside its
 * media file, the feed elements in the tree, and document settings tied to the item. The setters
 * check the input, find the place through besideMedia, write the file, and only then touch the
 * tree, so a refusal leaves the document as it was. The setting names come from the item's media
 * file setting name, which links each kept value to its item. Readers go from the element to the
 * setting, and for chapters fall back to the file. After undo or redo, syncChapterFiles brings the
 * chapters files back in line with the settings.
 */
#include "core/podcast/EpisodeCompanions.h"

#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelItems.h"
#include "core/channel/ChannelText.h"
#include "core/channel/ChannelTree.h"
#include "core/common/SaveFileCommit.h"
#include "core/podcast/EpisodeItems.h"
#include "core/podcast/MediaFile.h"
#include "core/podcast/PodcastAddresses.h"
#include "core/podcast/PodcastNames.h"
#include "core/podcast/ShowItems.h"
#include "core/podcast/Transcripts.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace {

// Gives the first child element with that name, ignoring ASCII case differences as ChannelText
// does, or null. With duplicates only the first is read or changed by the chapters code.
ChannelNode *childNamed(const ChannelNode &item, const QByteArray &name)
{
    for (ChannelNode *child : ChannelAttributes::elementChildren(item)) {
        if (ChannelText::equalsIgnoringCase(child->text(), name))
            return child;
    }
    return nullptr;
}

// A null element, a missing attribute and an attribute with an empty value all come back as an
// empty array, so callers can compare or convert the result without testing for each case.
QByteArray attributeOf(const ChannelNode *element, const QByteArray &name)
{
    return element ? ChannelAttributes::attribute(*element, name).value_or(QByteArray()) : QByteArray();
}

// The document setting that keeps the item's chapters as compact JSON.
QByteArray chaptersSettingName(const ChannelNode &item)
{
    // The name reuses what follows the prefix in the item's media file setting name: prefix plus
    // KEY becomes "chapters:KEY". An item without such a name gives an empty result, which callers
    // treat as having no setting of its own.
    const QByteArray media = EpisodeItems::mediaFileSettingName(item);
    if (media.isEmpty())
        return QByteArray();
    return "chapters:" + media.mid(qsizetype(qstrlen(PodcastNames::kMediaFileSettingPrefix)));
}

// Parsing the JSON again and printing it compactly gives one fixed spelling for a list, so
// setChapters can tell by comparing bytes whether the kept value really changes.
QByteArray compactJson(const QList<Chapter> &chapters)
{
    return QJsonDocument::fromJson(Chapters::toJson(chapters)).toJson(QJsonDocument::Compact);
}

} // namespace

QString EpisodeCompanions::mediaFile(const ChannelTree &tree, const ChannelNode &item)
{
    return QString::fromUtf8(EpisodeItems::read(tree, item).mediaFile);
}

// Tries the media file first and the typed itunes:duration second. Milliseconds keep their
// fraction, so 90500 gives 90.5, while a typed duration is whole seconds. An unset result means
// that neither source gave a time, not that the time is zero.
std::optional<double> EpisodeCompanions::durationSeconds(const ChannelTree &tree, const ChannelNode &item)
{
    const QString media = mediaFile(tree, item);
    if (!media.isEmpty()) {
        const MediaFacts facts = MediaFile::read(media);
        if (facts.readable && facts.durationMs)
            return *facts.durationMs / 1000.0;
    }
    const std::optional<qint64> typed =
        MediaFile::parseDuration(QString::fromUtf8(EpisodeItems::read(tree, item).duration));
    if (typed)
        return double(*typed);
    return std::nullopt;
}

// Works out a place and an address without creating anything on disk. Both parts are needed: an
// item without a local media file, or a name for which no address can be made, yields no File at
// all. The error pointer must not be null.
std::optional<EpisodeCompanions::File> EpisodeCompanions::besideMedia(const ChannelTree &tree, const ChannelNode &item,
                                                                      const QString &fileName, QString *error)
{
    const QString media = mediaFile(tree, item);
    if (media.isEmpty()) {
        *error = tr("The episode has no local media file; its files are kept beside it.");
        return std::nullopt;
    }
    File file;
    file.localPath = QFileInfo(media).dir().filePath(fileName);
    const QString mediaAddress = QString::fromUtf8(ShowItems::mediaAddress(tree));
    QString fault;
    std::optional<QString> address = PodcastAddresses::enclosureAddress(mediaAddress, fileName, &fault);
    // The enclosure's folder is tried only when the channel's media address is blank. A media
    // address that is filled in but unusable is reported instead, so the files do not end up
    // announced under another folder than the one the user set.
    if (!address && mediaAddress.trimmed().isEmpty()) {
        // The folder the enclosure is served from.
        const QUrl enclosure(QString::fromUtf8(EpisodeItems::read(tree, item).enclosureUrl), QUrl::StrictMode);
        // Dropping the file name, query and fragment leaves the folder: a path "/show/ep1.mp3?x=1"
        // becomes "/show/", and the companion's name is put after it. An enclosure that is no
        // strict URL or has no host is passed over, and the fault from the first attempt is what
        // the user sees.
        if (enclosure.isValid() && !enclosure.host().isEmpty())
            address = PodcastAddresses::enclosureAddress(
                enclosure.adjusted(QUrl::RemoveFilename | QUrl::RemoveQuery | QUrl::RemoveFragment).toString(),
                fileName, &fault);
    }
    if (!address) {
        *error = fault;
        return std::nullopt;
    }
    file.address = *address;
    return file;
}

std::optional<EpisodeCompanions::File> EpisodeCompanions::chaptersFile(const ChannelTree &tree, const ChannelNode &item,
                                                                       QString *error)
{
    const QString media = mediaFile(tree, item);
    // Only the last extension is cut, so "ep.1.mp3" gives "ep.1.chapters.json". With no media file
    // the base name is empty, but besideMedia refuses that case before the name is used.
    return besideMedia(tree, item, QFileInfo(media).completeBaseName() + QLatin1String(Chapters::kFileSuffix), error);
}

// Replaces the whole list. The fallible steps (check, place, file) come before the first change to
// the tree, and each later step compares before it writes, so setting the same chapters again does
// not change settings or attributes.
bool EpisodeCompanions::setChapters(ChannelTree &tree, ChannelNode *item, QList<Chapter> chapters, QString *error)
{
    ChannelNode *element = childNamed(*item, "podcast:chapters");
    if (chapters.isEmpty()) {
        if (element)
            tree.removeNode(element);
        // The kept copy must go together with the element; syncChapterFiles and chapters look at
        // the element first, but a leftover setting would still sit in the document.
        if (const QByteArray setting = chaptersSettingName(*item); ChannelAttributes::documentSetting(tree, setting))
            ChannelAttributes::setDocumentSetting(tree, setting, std::nullopt);
        return true;
    }
    if (!Chapters::check(chapters, durationSeconds(tree, *item), error))
        return false;
    // The file is written before the element points at it. If the write fails, the feed does not
    // announce chapters that were never saved.
    const std::optional<File> file = chaptersFile(tree, *item, error);
    if (!file || !Chapters::writeFile(file->localPath, chapters, error))
        return false;
    const QByteArray setting = chaptersSettingName(*item);
    const QByteArray kept = compactJson(chapters);
    // An unset setting differs from every kept value, so the first save is written too.
    if (ChannelAttributes::documentSetting(tree, setting) != std::optional<QByteArray>(kept))
        ChannelAttributes::setDocumentSetting(tree, setting, kept);
    const QList<ChannelAttribute> attributes = {{"url", file->address.toUtf8()}, {"type", Chapters::kJsonType}};
    if (!element) {
        ChannelAttributes::appendElement(tree, item, "podcast:chapters", {}, attributes);
    } else {
        // Only url and type are touched, one at a time and only when different, so other
        // attributes on an existing element are left alone. A missing attribute reads as empty and
        // therefore gets written.
        for (const ChannelAttribute &attribute : attributes) {
            if (attributeOf(element, attribute.name) != attribute.value)
                ChannelAttributes::setAttribute(tree, element, attribute.name, attribute.value);
        }
    }
    return true;
}

// An empty list and an unset result differ: the first means the item has no chapters element, the
// second that the chapters exist but could not be read, with the reason in the error. A caller
// should not save an unset result as an empty list, since setChapters would then remove the
// element.
std::optional<QList<Chapter>> EpisodeCompanions::chapters(const ChannelTree &tree, const ChannelNode &item,
                                                          QString *error)
{
    if (!childNamed(item, "podcast:chapters"))
        return QList<Chapter>();
    // The document's copy wins over the file, because undo and redo change the setting but do not
    // touch the disk.
    if (const std::optional<QByteArray> kept = ChannelAttributes::documentSetting(tree, chaptersSettingName(item)))
        return Chapters::readJson(*kept, error);
    const std::optional<File> file = chaptersFile(tree, item, error);
    if (!file)
        return std::nullopt;
    return Chapters::readFile(file->localPath, error);
}

namespace {

// The setting that keeps the local file of the item's transcript at `address`.
QByteArray transcriptSettingName(const ChannelNode &item, const QString &address)
{
    const QByteArray media = EpisodeItems::mediaFileSettingName(item);
    if (media.isEmpty())
        return QByteArray();
    // The address is part of the name because an item can have several transcripts, each with its
    // own local file: "transcript-file:KEY ADDRESS". Changing an element's address therefore loses
    // its link to the file unless the setting is written again under the new name.
    return "transcript-file:" + media.mid(qsizetype(qstrlen(PodcastNames::kMediaFileSettingPrefix))) + ' '
           + address.toUtf8();
}

// Collects the pointers into a separate list in the order of the children, so callers go over that
// list and not over the item itself.
QList<ChannelNode *> transcriptElements(const ChannelNode &item)
{
    QList<ChannelNode *> found;
    for (ChannelNode *child : ChannelAttributes::elementChildren(item)) {
        if (ChannelText::equalsIgnoringCase(child->text(), "podcast:transcript"))
            found.append(child);
    }
    return found;
}

bool isLanguageTag(const QString &text)
{
    // Two or three letters, then any number of parts of one to eight letters or digits, each after
    // a hyphen. "pt-BR" passes; "english" is too long for the first part and "en_US" has an
    // underscore. Only the form is checked, not whether the language exists.
    static const QRegularExpression tag(QStringLiteral("^[A-Za-z]{2,3}(?:-[A-Za-z0-9]{1,8})*$"));
    return tag.match(text).hasMatch();
}

} // namespace

// Lists each transcript element, also those whose file the document does not know; their localPath
// stays empty, and filesOf and problems pass over them. The rel value must be exactly "captions"
// to count.
QList<EpisodeCompanions::Transcript> EpisodeCompanions::transcripts(const ChannelTree &tree, const ChannelNode &item)
{
    QList<Transcript> list;
    for (const ChannelNode *element : transcriptElements(item)) {
        Transcript transcript;
        transcript.address = QString::fromUtf8(attributeOf(element, "url"));
        transcript.type = QString::fromUtf8(attributeOf(element, "type"));
        transcript.language = QString::fromUtf8(attributeOf(element, "language"));
        transcript.captions = attributeOf(element, "rel") == "captions";
        const QByteArray setting = transcriptSettingName(item, transcript.address);
        if (!setting.isEmpty())
            transcript.localPath =
                QString::fromUtf8(ChannelAttributes::documentSetting(tree, setting).value_or(QByteArray()));
        list.append(transcript);
    }
    return list;
}

bool EpisodeCompanions::addTranscript(ChannelTree &tree, ChannelNode *item, const QString &path,
                                      const QString &language, bool captions, QString *error)
{
    if (!language.isEmpty() && !isLanguageTag(language)) {
        *error = tr("\"%1\" is not a language tag (such as en or pt-BR).").arg(language);
        return false;
    }
    // The format found here later decides the type attribute, and an episode of unknown length is
    // passed on as an unset duration.
    const std::optional<Transcripts::Format> format = Transcripts::checkFile(path, durationSeconds(tree, *item), error);
    if (!format)
        return false;
    const std::optional<File> place = besideMedia(tree, *item, QFileInfo(path).fileName(), error);
    if (!place)
        return false;
    const QFileInfo source(path);
    const QFileInfo target(place->localPath);
    // Canonical paths resolve links and "..", so a transcript already in the media folder is
    // recognised however its path was typed and is not copied onto itself. A target that does not
    // exist has an empty canonical path and so goes on to the copy.
    if (source.canonicalFilePath() != target.canonicalFilePath()) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) {
            *error = tr("Cannot read %1: %2.").arg(QDir::toNativeSeparators(path), in.errorString());
            return false;
        }
        // Reading stops one byte past the limit, which bounds the memory used. The extra byte also
        // lets an existing file that runs beyond the limit differ from a source that is exactly at
        // it.
        const QByteArray bytes = in.read(Transcripts::kMaxFileSize + 1);
        if (target.exists()) {
            // A file of the same name is accepted when its bytes are equal, so adding the same
            // transcript twice works. One that differs or cannot be read is refused and left as it
            // is.
            QFile existing(place->localPath);
            if (!existing.open(QIODevice::ReadOnly) || existing.read(Transcripts::kMaxFileSize + 1) != bytes) {
                *error = tr("%1 is already beside the media file and is another file; rename one of them.")
                             .arg(QDir::toNativeSeparators(place->localPath));
                return false;
            }
        } else {
            // QSaveFile writes to a temporary file and puts it in place on commit, so a failed
            // write does not leave half a transcript under the final name.
            QSaveFile out(place->localPath);
            if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !commitSaveFile(out)) {
                *error = tr("Cannot write file %1:\n%2.")
                             .arg(QDir::toNativeSeparators(place->localPath), saveFileError(out));
                return false;
            }
        }
    }
    ChannelNode *element = nullptr;
    // The address identifies a transcript: adding a file with the same address updates that
    // element instead of making a second one. Should several share it, the last one is taken.
    for (ChannelNode *existing : transcriptElements(*item)) {
        if (QString::fromUtf8(attributeOf(existing, "url")) == place->address)
            element = existing;
    }
    QList<ChannelAttribute> attributes = {{"url", place->address.toUtf8()},
                                          {"type", Transcripts::mediaType(*format).toUtf8()}};
    if (!language.isEmpty())
        attributes.append(ChannelAttribute{"language", language.toUtf8()});
    if (captions)
        attributes.append(ChannelAttribute{"rel", "captions"});
    // The lists are compared whole, order included, so an element that still has a language or rel
    // not given this time counts as different and is set again.
    if (!element)
        ChannelAttributes::appendElement(tree, item, "podcast:transcript", {}, attributes);
    else if (ChannelAttributes::attributes(*element) != attributes)
        ChannelAttributes::setAttributes(tree, element, attributes);
    const QByteArray setting = transcriptSettingName(*item, place->address);
    if (ChannelAttributes::documentSetting(tree, setting) != std::optional<QByteArray>(place->localPath.toUtf8()))
        ChannelAttributes::setDocumentSetting(tree, setting, place->localPath.toUtf8());
    return true;
}

bool EpisodeCompanions::removeTranscript(ChannelTree &tree, ChannelNode *item, const QString &which, QString *error)
{
    // Takes either the full address or a file name, and removes only the first match.
    // Percent-encoding is decoded for the name, so "ep%201.vtt" in the address is found as "ep
    // 1.vtt", and a local path works because only its last part is compared.
    for (ChannelNode *element : transcriptElements(*item)) {
        const QString address = QString::fromUtf8(attributeOf(element, "url"));
        const QString fileName = QUrl(address).fileName(QUrl::FullyDecoded);
        // An address without a file name, such as one ending in "/", must not match by name;
        // otherwise it would equal a request whose own file name is empty.
        if (address != which && (fileName.isEmpty() || fileName != QFileInfo(which).fileName()))
            continue;
        const QByteArray setting = transcriptSettingName(*item, address);
        tree.removeNode(element);
        if (!setting.isEmpty() && ChannelAttributes::documentSetting(tree, setting))
            ChannelAttributes::setDocumentSetting(tree, setting, std::nullopt);
        return true;
    }
    *error = tr("The episode has no transcript \"%1\".").arg(which);
    return false;
}

// Brings the disk to the document's state, never the other way round. Items whose chapters the
// document does not keep are skipped, and one failed write does not stop the rest.
QStringList EpisodeCompanions::syncChapterFiles(const ChannelTree &tree)
{
    QStringList failed;
    for (int row = 0; row < tree.topLevelCount(); ++row) {
        const ChannelNode *item = tree.topLevel(row);
        if (!EpisodeItems::isItem(*item) || !childNamed(*item, "podcast:chapters"))
            continue;
        const std::optional<QByteArray> kept = ChannelAttributes::documentSetting(tree, chaptersSettingName(*item));
        QString error;
        const std::optional<QList<Chapter>> chapters = kept ? Chapters::readJson(*kept, &error) : std::nullopt;
        const std::optional<File> file = chapters ? chaptersFile(tree, *item, &error) : std::nullopt;
        if (!file)
            continue;
        QFile current(file->localPath);
        const QByteArray wanted = Chapters::toJson(*chapters);
        // A file that already has the wanted bytes is not rewritten. A missing or unreadable one
        // fails to open and goes on to the write, and reading one byte past the limit makes an
        // oversized file count as different.
        if (current.open(QIODevice::ReadOnly) && current.read(Chapters::kMaxFileSize + 1) == wanted)
            continue;
        current.close();
        if (!Chapters::writeFile(file->localPath, *chapters, &error))
            failed << error;
    }
    return failed;
}

QList<EpisodeCompanions::File> EpisodeCompanions::filesOf(const ChannelTree &tree, const ChannelNode &item)
{
    QList<File> files;
    QString ignored;
    if (childNamed(item, "podcast:chapters")) {
        // Failure to find a place is ignored here, since the purpose is only to collect what can
        // be uploaded; problems reports it for items with a local media file.
        if (const std::optional<File> file = chaptersFile(tree, item, &ignored))
            files.append(*file);
    }
    for (const Transcript &transcript : transcripts(tree, item)) {
        if (!transcript.localPath.isEmpty())
            files.append({transcript.localPath, transcript.address});
    }
    return files;
}

QStringList EpisodeCompanions::problems(const ChannelTree &tree)
{
    QStringList found;
    for (int row = 0; row < tree.topLevelCount(); ++row) {
        const ChannelNode *item = tree.topLevel(row);
        if (!EpisodeItems::isItem(*item))
            continue;
        const QString title = QString::fromUtf8(ChannelItems::readItem(*item).title.value_or(QByteArray()));
        const QString episode = title.isEmpty() ? tr("Episode %1").arg(row + 1) : tr("Episode \"%1\"").arg(title);
        // Chapters are checked only with a local media file, because their place on disk is
        // derived from it. Without one, the element may point at a file kept elsewhere.
        const bool hasChapters = childNamed(*item, "podcast:chapters") && !mediaFile(tree, *item).isEmpty();
        const QList<Transcript> itemTranscripts = transcripts(tree, *item);
        const bool hasTranscriptFiles = std::any_of(itemTranscripts.cbegin(), itemTranscripts.cend(),
                                                    [](const Transcript &t) { return !t.localPath.isEmpty(); });
        if (!hasChapters && !hasTranscriptFiles)
            continue; // nothing to check, so its media file is not read again for its playing time
        const std::optional<double> duration = durationSeconds(tree, *item);
        QString error;
        if (hasChapters) {
            // What goes up is the file: it must read, and say what the document keeps.
            const std::optional<File> file = chaptersFile(tree, *item, &error);
            std::optional<QList<Chapter>> onDisk = file ? Chapters::readFile(file->localPath, &error) : std::nullopt;
            // Chapters that read but break the rules, such as reaching past the episode, are
            // treated like a file that does not read, so both end in one message carrying the
            // error.
            if (onDisk && !Chapters::check(*onDisk, duration, &error))
                onDisk.reset();
            const bool kept = ChannelAttributes::documentSetting(tree, chaptersSettingName(*item)).has_value();
            if (!onDisk)
                found << tr("%1: podcast:chapters: %2").arg(episode, error);
            else if (kept && chapters(tree, *item, &error) != onDisk)
                found << tr("%1: podcast:chapters: %2 is not the episode's chapters as the document keeps them; "
                            "set them again.")
                             .arg(episode, QDir::toNativeSeparators(file->localPath));
        }
        for (const Transcript &transcript : itemTranscripts) {
            if (!transcript.localPath.isEmpty() && !Transcripts::checkFile(transcript.localPath, duration, &error))
                found << tr("%1: podcast:transcript: %2").arg(episode, error);
        }
    }
    return found;
}
