/*
 * Fills episode fields from a media file and translates between the different words used for the
 * explicit flag. explicitInFeedWords relies on explicitValue to reduce both sides to "true" or
 * "false" before it picks the word to write.
 */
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
    // Both steps that can fail come before the first assignment, so the fields are either all
    // filled or all untouched.
    const std::optional<QString> address =
        PodcastAddresses::enclosureAddress(mediaAddress, QFileInfo(path).fileName(), error);
    if (!address)
        return false;
    fields->enclosureUrl = address->toUtf8();
    fields->enclosureLength = QByteArray::number(facts.size);
    fields->enclosureType = facts.mediaType.toUtf8();
    // An unknown playing time clears the field, so a duration from an earlier file does not stay
    // with the new one.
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

QByteArray EpisodeMedia::explicitInFeedWords(const QByteArray &current, const QByteArray &wanted)
{
    const QByteArray was = current.trimmed();
    if (was.isEmpty() || wanted.trimmed().isEmpty())
        return wanted;
    const QByteArray meant = explicitValue(wanted);
    // "yes" and "explicit" both mean true, so the feed's own text is returned exactly as it was,
    // spaces included.
    if (explicitValue(was) == meant)
        return current;
    if (meant != "true" && meant != "false")
        return wanted;
    // The new word comes from the pair the feed uses: "Clean" changed to true gives "explicit",
    // then "Explicit". A flag outside both pairs, such as "True", gets the plain "true" or
    // "false".
    const QByteArray lower = ChannelText::asciiLower(was);
    const bool yes = meant == "true";
    QByteArray word;
    if (lower == "yes" || lower == "no")
        word = yes ? "yes" : "no";
    else if (lower == "explicit" || lower == "clean")
        word = yes ? "explicit" : "clean";
    else
        return meant;
    // The feed's letter case: "No" gives "Yes", "NO" gives "YES".
    if (was == ChannelText::asciiUpper(was))
        return ChannelText::asciiUpper(word);
    // Reached only when the old flag is not all capitals, so one capital at the start is copied to
    // the new word.
    if (was.at(0) >= 'A' && was.at(0) <= 'Z')
        word[0] = char(word[0] - 'a' + 'A');
    return word;
}
