#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <optional>

// An episode's transcript file: SubRip, WebVTT, the podcast namespace's JSON transcript or HTML.
// The check reads it as players would: its syntax, its cue times (in order, each ending after it
// starts, within the episode) and its text (UTF-8). Messages give the line.
class Transcripts
{
    Q_DECLARE_TR_FUNCTIONS(Transcripts)

public:
    enum class Format { SubRip, WebVtt, Json, Html };

    // Bytes a transcript may have: a long episode's captions are a few MB.
    static constexpr qint64 kMaxFileSize = 32 * 1024 * 1024;
    // How far a cue may end after the episode's end (captions tools round their last cue up).
    static constexpr double kEndSlack = 1.0;

    // The format by the file's name (.srt, .vtt, .json, .html, .htm), else by its content;
    // unset when it is none of them.
    static std::optional<Format> formatOf(const QString &fileName, const QByteArray &bytes);
    // The podcast:transcript type: application/x-subrip, text/vtt, application/json, text/html.
    static QString mediaType(Format format);
    // The format of a podcast:transcript type; unset for another type.
    static std::optional<Format> formatOfType(const QString &type);

    // Checks the text; false with `error` saying what and where ("Line 12: ..."). A cue past
    // `durationSeconds` (when known) is refused.
    static bool check(const QByteArray &bytes, Format format, std::optional<double> durationSeconds, QString *error);
    // Reads the file (bounded) and checks it in the format its name and content give; errors
    // start with the file's name.
    static std::optional<Format> checkFile(const QString &path, std::optional<double> durationSeconds, QString *error);
};
