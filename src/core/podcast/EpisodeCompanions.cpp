#include "core/podcast/EpisodeCompanions.h"

#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelText.h"
#include "core/channel/ChannelTree.h"
#include "core/podcast/EpisodeItems.h"
#include "core/podcast/MediaFile.h"
#include "core/podcast/PodcastAddresses.h"
#include "core/podcast/PodcastNames.h"
#include "core/podcast/ShowItems.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

ChannelNode *childNamed(const ChannelNode &item, const QByteArray &name)
{
    for (ChannelNode *child : ChannelAttributes::elementChildren(item)) {
        if (ChannelText::equalsIgnoringCase(child->text(), name))
            return child;
    }
    return nullptr;
}

QByteArray attributeOf(const ChannelNode *element, const QByteArray &name)
{
    return element ? ChannelAttributes::attribute(*element, name).value_or(QByteArray()) : QByteArray();
}

} // namespace

QString EpisodeCompanions::mediaFile(const ChannelTree &tree, const ChannelNode &item)
{
    return QString::fromUtf8(EpisodeItems::read(tree, item).mediaFile);
}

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
    if (!address && mediaAddress.trimmed().isEmpty()) {
        // The folder the enclosure is served from.
        const QUrl enclosure(QString::fromUtf8(EpisodeItems::read(tree, item).enclosureUrl), QUrl::StrictMode);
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
    return besideMedia(tree, item, QFileInfo(media).completeBaseName() + QLatin1String(Chapters::kFileSuffix), error);
}

bool EpisodeCompanions::setChapters(ChannelTree &tree, ChannelNode *item, QList<Chapter> chapters, QString *error)
{
    ChannelNode *element = childNamed(*item, "podcast:chapters");
    if (chapters.isEmpty()) {
        if (element)
            tree.removeNode(element);
        return true;
    }
    if (!Chapters::check(chapters, durationSeconds(tree, *item), error))
        return false;
    const std::optional<File> file = chaptersFile(tree, *item, error);
    if (!file || !Chapters::writeFile(file->localPath, chapters, error))
        return false;
    const QList<ChannelAttribute> attributes = {{"url", file->address.toUtf8()}, {"type", Chapters::kJsonType}};
    if (!element) {
        ChannelAttributes::appendElement(tree, item, "podcast:chapters", {}, attributes);
    } else {
        for (const ChannelAttribute &attribute : attributes) {
            if (attributeOf(element, attribute.name) != attribute.value)
                ChannelAttributes::setAttribute(tree, element, attribute.name, attribute.value);
        }
    }
    return true;
}

std::optional<QList<Chapter>> EpisodeCompanions::chapters(const ChannelTree &tree, const ChannelNode &item,
                                                          QString *error)
{
    if (!childNamed(item, "podcast:chapters"))
        return QList<Chapter>();
    const std::optional<File> file = chaptersFile(tree, item, error);
    if (!file)
        return std::nullopt;
    return Chapters::readFile(file->localPath, error);
}

QList<EpisodeCompanions::File> EpisodeCompanions::filesOf(const ChannelTree &tree, const ChannelNode &item)
{
    QList<File> files;
    QString ignored;
    if (childNamed(item, "podcast:chapters")) {
        if (const std::optional<File> file = chaptersFile(tree, item, &ignored);
            file && QFileInfo(file->localPath).isFile())
            files.append(*file);
    }
    return files;
}
