#include "core/podcast/MediaFile.h"

#include "core/common/FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>

#include <taglib/aifffile.h>
#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/tfilestream.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>

#include <memory>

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

// TagLib looks for an MPEG frame or an Ogg page by reading on until it finds one: a WAV file named
// ".mp3", a video or a file of zeros was read to its end a kilobyte at a time (25 s for 400 MB).
// A legitimate read of the headers is a few dozen small reads and, for a picture in the tags, a
// few large ones; so small reads share a small allowance, large ones a larger one, and once
// either is spent the file reads as ended.
class BoundedStream : public TagLib::FileStream
{
public:
    explicit BoundedStream(const QString &path) : TagLib::FileStream(QFile::encodeName(path).constData(), true) {}

    TagLib::ByteVector readBlock(unsigned long length) override
    {
        static constexpr unsigned long kLargeRead = 64 * 1024;
        static constexpr qint64 kSmallAllowance = 2 * 1024 * 1024;
        static constexpr qint64 kLargeAllowance = 64 * 1024 * 1024;
        qint64 &spent = length >= kLargeRead ? m_large : m_small;
        if (spent >= (length >= kLargeRead ? kLargeAllowance : kSmallAllowance))
            return TagLib::ByteVector();
        spent += qint64(length);
        return TagLib::FileStream::readBlock(length);
    }

private:
    qint64 m_small = 0;
    qint64 m_large = 0;
};

// The TagLib reader for what the content says the file is (a WAV file named ".mp3" is read as
// WAV); by the name only when the content says nothing.
std::unique_ptr<TagLib::File> tagReader(const QString &contentType, TagLib::IOStream *stream)
{
    constexpr auto style = TagLib::AudioProperties::Average;
    const auto is = [&](const char *type) { return contentType == QLatin1String(type); };
    if (is("audio/mpeg"))
        return std::make_unique<TagLib::MPEG::File>(stream, TagLib::ID3v2::FrameFactory::instance(), true, style);
    if (is("audio/mp4") || is("video/mp4") || is("audio/x-m4a") || is("video/x-m4v") || is("video/quicktime")
        || is("audio/x-m4b"))
        return std::make_unique<TagLib::MP4::File>(stream, true, style);
    if (is("audio/x-vorbis+ogg") || is("audio/ogg") || is("audio/vorbis"))
        return std::make_unique<TagLib::Ogg::Vorbis::File>(stream, true, style);
    if (is("audio/x-opus+ogg") || is("audio/opus"))
        return std::make_unique<TagLib::Ogg::Opus::File>(stream, true, style);
    if (is("audio/x-flac+ogg"))
        return std::make_unique<TagLib::Ogg::FLAC::File>(stream, true, style);
    if (is("audio/flac") || is("audio/x-flac"))
        return std::make_unique<TagLib::FLAC::File>(stream, TagLib::ID3v2::FrameFactory::instance(), true, style);
    if (is("audio/x-wav") || is("audio/wav") || is("audio/vnd.wave"))
        return std::make_unique<TagLib::RIFF::WAV::File>(stream, true, style);
    if (is("audio/x-aiff") || is("audio/aiff"))
        return std::make_unique<TagLib::RIFF::AIFF::File>(stream, true, style);
    return nullptr;
}

std::optional<qint64> playingTime(const QString &path, const QString &contentType, int *bitrateKbps)
{
    BoundedStream stream(path);
    if (!stream.isOpen())
        return std::nullopt;
    std::unique_ptr<TagLib::File> reader = tagReader(contentType, &stream);
    const TagLib::AudioProperties *properties = nullptr;
    std::optional<TagLib::FileRef> byName;
    if (reader) {
        properties = reader->isValid() ? reader->audioProperties() : nullptr;
    } else {
        byName.emplace(&stream, true, TagLib::AudioProperties::Average);
        properties = byName->isNull() ? nullptr : byName->audioProperties();
    }
    if (properties)
        *bitrateKbps = std::max(0, properties->bitrate());
    if (properties && properties->lengthInMilliseconds() > 0)
        return properties->lengthInMilliseconds();
    return std::nullopt;
}

// The system's name for a file's type: the content decides; the name only refines it (an Ogg
// container named ".opus") or stands in when the content says nothing. Qt's own mix of the two
// lets a name win over weak content signatures, so a WAV file named ".mp3" would go out as
// audio/mpeg.
QString systemType(const QString &path)
{
    const QMimeDatabase database;
    const QMimeType byContent = database.mimeTypeForFile(path, QMimeDatabase::MatchContent);
    const QMimeType byName = database.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    if (byContent.isDefault() || byName.inherits(byContent.name()))
        return byName.name();
    return byContent.name();
}

QString registeredName(const QString &name)
{
    for (const auto &entry : kRegisteredNames) {
        if (name == QLatin1String(entry.system))
            return QLatin1String(entry.registered);
    }
    return name;
}

} // namespace

QString MediaFile::mediaType(const QString &path)
{
    return registeredName(systemType(path));
}

MediaFacts MediaFile::read(const QString &path)
{
    MediaFacts facts;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        // QFile has no reason to give when the check before it already failed.
        facts.error = tr("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), FileNames::unreadableReason(path));
        return facts;
    }
    facts.readable = true;
    facts.size = file.size();
    file.close();
    const QString type = systemType(path);
    facts.mediaType = registeredName(type);
    facts.durationMs = playingTime(path, type, &facts.bitrateKbps);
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
    // Plain seconds first: "97" is a minute and a half, not 97 seconds of an MM:SS form.
    static const QRegularExpression plain(QStringLiteral("^\\d{1,9}$"));
    const QString trimmed = text.trimmed();
    if (plain.match(trimmed).hasMatch())
        return trimmed.toLongLong();
    static const QRegularExpression form(QStringLiteral("^(?:(\\d{1,6}):)?(\\d{1,2}):(\\d{1,2})$"));
    const QRegularExpressionMatch match = form.match(trimmed);
    if (!match.hasMatch())
        return std::nullopt;
    const qint64 hours = match.captured(1).toLongLong();
    const qint64 minutes = match.captured(2).toLongLong();
    const qint64 seconds = match.captured(3).toLongLong();
    if (seconds >= 60 || minutes >= 60)
        return std::nullopt;
    return hours * 3600 + minutes * 60 + seconds;
}
