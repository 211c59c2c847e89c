#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

// A media file read through FFmpeg's libavformat and libavcodec (opened at first use): the
// formats libsndfile and TagLib do not read, AAC in MP4 first. Only local files, and only the
// container formats a podcast episode comes in: no playlist, concatenation list or address in
// a file makes it read anything else.
class AvMediaFile
{
    Q_DECLARE_TR_FUNCTIONS(AvMediaFile)

public:
    AvMediaFile();
    ~AvMediaFile();
    AvMediaFile(const AvMediaFile &) = delete;
    AvMediaFile &operator=(const AvMediaFile &) = delete;

    // Opens the container. False with `error` naming the file and FFmpeg's reason (or the
    // library that could not be loaded).
    bool open(const QString &path, QString *error);

    // The chapters the container lists (MP4's chapter track or Nero chapter list), by start.
    struct ChapterMark
    {
        double start = 0; // seconds
        QString title;    // as stored, trimmed
    };
    QList<ChapterMark> chapters() const;

    // Chooses the main sound stream and starts its decoder; channels() and sampleRate() are
    // known after it. False with `error` when the file has no sound or no decoder for it.
    bool openSound(QString *error);
    int channels() const;
    int sampleRate() const;

    // Decodes the whole stream, handing `sink` interleaved float frames (channels() values a
    // frame) a block at a time; `sink` returns false to stop. Damaged packets are skipped, as
    // players do. False with `error` on a read or decoder failure.
    using FrameSink = std::function<bool(const float *frames, size_t count)>;
    bool decode(const FrameSink &sink, QString *error);

private:
    struct State;
    std::unique_ptr<State> m_state;
    QString m_shown; // the path as the user writes it
};
