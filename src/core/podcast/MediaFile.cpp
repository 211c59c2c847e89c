#include "core/podcast/MediaFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>

#include <taglib/audioproperties.h>
#include <taglib/fileref.h>

namespace {

// The freedesktop database names some audio types the old way; feeds use the registered names.
constexpr struct
{
    const char *system;
    const char *registered;
} kRegisteredNames[] = {
    {"audio/x-wav", "audio/wav"},         {"audio/x-flac", "audio/flac"}, {"audio/x-vorbis+ogg", "audio/ogg"},
    {"audio/x-opus+ogg", "audio/ogg"},    {"audio/x-m4a", "audio/mp4"},   {"audio/x-aac", "audio/aac"},
    {"audio/x-mpegurl", "audio/mpegurl"}, {"video/x-m4v", "video/mp4"},
};

} // namespace

QString MediaFile::mediaType(const QString &path)
{
    // The content decides; the name only refines it (an Ogg container named ".opus") or stands in
    // when the content says nothing. Qt's own mix of the two lets a name win over weak content
    // signatures, so a WAV file named ".mp3" would go out as audio/mpeg.
    const QMimeDatabase database;
    const QMimeType byContent = database.mimeTypeForFile(path, QMimeDatabase::MatchContent);
    const QMimeType byName = database.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    QString name = byContent.name();
    if (byContent.isDefault() || byName.inherits(byContent.name()))
        name = byName.name();
    for (const auto &entry : kRegisteredNames) {
        if (name == QLatin1String(entry.system))
            return QLatin1String(entry.registered);
    }
    return name;
}

MediaFacts MediaFile::read(const QString &path)
{
    MediaFacts facts;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        facts.error = tr("Cannot read %1: %2")
                          .arg(QDir::toNativeSeparators(path),
                               QFileInfo(path).isDir() ? tr("it is a folder") : file.errorString());
        return facts;
    }
    facts.readable = true;
    facts.size = file.size();
    file.close();
    facts.mediaType = mediaType(path);

    const TagLib::FileRef ref(QFile::encodeName(path).constData(), true, TagLib::AudioProperties::Average);
    if (!ref.isNull() && ref.audioProperties() && ref.audioProperties()->lengthInMilliseconds() > 0)
        facts.durationMs = ref.audioProperties()->lengthInMilliseconds();
    return facts;
}

QString MediaFile::durationText(qint64 milliseconds)
{
    const qint64 seconds = (std::max<qint64>(milliseconds, 0) + 500) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

std::optional<qint64> MediaFile::parseDuration(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(?:(?:(\\d{1,6}):)?(\\d{1,2}):)?(\\d{1,2})$|^(\\d{1,9})$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    if (match.hasCaptured(4))
        return match.captured(4).toLongLong();
    const qint64 hours = match.captured(1).toLongLong();
    const qint64 minutes = match.captured(2).toLongLong();
    const qint64 seconds = match.captured(3).toLongLong();
    if (seconds >= 60 || minutes >= 60)
        return std::nullopt;
    return hours * 3600 + minutes * 60 + seconds;
}
