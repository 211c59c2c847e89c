#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

#include <optional>

// One chapter of an episode, as the chapters JSON format keeps it.
struct Chapter
{
    double start = 0; // seconds from the start of the episode, with fractions
    QString title;
    QString url;     // optional link, an absolute http(s) address
    QString img;     // optional picture, an absolute http(s) address
    bool toc = true; // part of the table of contents

    bool operator==(const Chapter &other) const = default;
};

// Reading, checking and writing an episode's chapters: the podcast namespace's JSON chapters
// format (version 1.2.0), Audacity label files and the chapters of an MP3 or MP4 file.
class Chapters
{
    Q_DECLARE_TR_FUNCTIONS(Chapters)

public:
    // Bytes a chapters or label file may have; a longer one is not a chapter list.
    static constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;
    static constexpr char kJsonType[] = "application/json+chapters";
    static constexpr char kFileSuffix[] = ".chapters.json";

    // Seconds of "HH:MM:SS", "MM:SS" or "SS", each with an optional fraction (".5");
    // minutes and seconds after a colon below 60. Unset for anything else.
    static std::optional<double> parseTime(const QString &text);
    // "HH:MM:SS", with ".mmm" when the time has a fraction of a second.
    static QString timeText(double seconds);

    // Sorts by start time (a stable sort: equal starts keep their order) and refuses what the
    // feed's apps cannot use: a negative start, a start past `durationSeconds` (when known), an
    // empty title, a link or picture that is not an absolute http(s) address. False with `error`
    // naming the chapter (by its title and time).
    static bool check(QList<Chapter> &chapters, std::optional<double> durationSeconds, QString *error);

    // The JSON chapters format. Errors name the line (syntax) or the chapter (content).
    static std::optional<QList<Chapter>> readJson(const QByteArray &bytes, QString *error);
    // Audacity labels: one "start<TAB>end<TAB>title" a line (seconds, "." or "," before the
    // fraction); spectral lines (starting with "\") are skipped. Errors name the line.
    static std::optional<QList<Chapter>> readLabels(const QByteArray &bytes, QString *error);
    // The chapters stored in a media file. MP3: the CHAP frames of its ID3v2 tag (title from
    // TIT2, link from WXXX); a chapter is in the table of contents when a CTOC frame lists it,
    // or when the tag has no CTOC. MP4 (.m4a, .m4b, .mp4, .m4v, .mov): its chapter track or Nero
    // chapter list, through FFmpeg, every chapter in the table of contents.
    static std::optional<QList<Chapter>> readMediaFile(const QString &path, QString *error);
    // Whether readMediaFile() reads `path`, by its name.
    static bool isMediaFile(const QString &path);
    // Any of these, told apart by name (media files) and content (JSON starts with "{"); errors
    // start with the file's name. The list is not checked.
    static std::optional<QList<Chapter>> readFile(const QString &path, QString *error);

    // The JSON chapters format, version 1.2.0, pretty-printed; "toc" only where it is false.
    static QByteArray toJson(const QList<Chapter> &chapters);
    // Writes toJson() to `path` (atomically); refused when it would be larger than kMaxFileSize.
    static bool writeFile(const QString &path, const QList<Chapter> &chapters, QString *error);

private:
    static bool isMp4File(const QString &path);
};
