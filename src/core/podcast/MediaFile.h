#pragma once

#include <QCoreApplication>
#include <QString>

#include <optional>

// What an episode's enclosure needs to know about a local media file.
struct MediaFacts
{
    bool readable = false;
    QString error;                    // names the file and the system's reason when not readable
    qint64 size = 0;                  // bytes
    QString mediaType;                // e.g. "audio/mpeg"
    std::optional<qint64> durationMs; // unset when the file's kind carries no length we can read
    int bitrateKbps = 0;              // the average bit rate its headers give; 0 when unknown
};

// Reads a local media file for an enclosure: its size, its media type (from its content and
// its name) and its playing time (through TagLib).
class MediaFile
{
    Q_DECLARE_TR_FUNCTIONS(MediaFile)

public:
    static MediaFacts read(const QString &path);

    // The media type of a file by its content and name, given by the registered name podcast
    // players expect where the system's database knows it under an older "x-" name.
    static QString mediaType(const QString &path);

    // A playing time as HH:MM:SS, rounded to the nearest second; hours may exceed 99.
    static QString durationText(qint64 milliseconds);
    // Seconds of a duration written as SS, MM:SS or HH:MM:SS (minutes and seconds below 60 after
    // a colon); unset for anything else.
    static std::optional<qint64> parseDuration(const QString &text);
};
