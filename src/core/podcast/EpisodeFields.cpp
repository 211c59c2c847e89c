#include "core/podcast/EpisodeFields.h"

#include "core/channel/ChannelText.h"
#include "core/podcast/MediaFile.h"
#include "core/podcast/PodcastAddresses.h"

#include <QFileInfo>

bool EpisodeMedia::fromMediaFile(const QString &path, const QString &mediaAddress, EpisodeFields *fields,
                                 QString *error)
{
    const MediaFacts facts = MediaFile::read(path);
    if (!facts.readable) {
        *error = facts.error;
        return false;
    }
    const std::optional<QString> address =
        PodcastAddresses::enclosureAddress(mediaAddress, QFileInfo(path).fileName(), error);
    if (!address)
        return false;
    fields->enclosureUrl = address->toUtf8();
    fields->enclosureLength = QByteArray::number(facts.size);
    fields->enclosureType = facts.mediaType.toUtf8();
    fields->duration = facts.durationMs ? MediaFile::durationText(*facts.durationMs).toUtf8() : QByteArray();
    fields->mediaFile = QFileInfo(path).absoluteFilePath().toUtf8();
    return true;
}

QByteArray EpisodeMedia::explicitValue(const QByteArray &typed)
{
    const QByteArray value = ChannelText::asciiLower(typed.trimmed());
    if (value == "true" || value == "yes" || value == "explicit")
        return "true";
    if (value == "false" || value == "no" || value == "clean")
        return "false";
    return typed.trimmed();
}
