#pragma once

#include <QCoreApplication>
#include <QString>

// What a podcast directory asks of an episode's sound, measured over the whole file: its
// integrated loudness (EBU R128, LUFS) and true peak (dBTP), with the channels and sample rate.
struct LoudnessFacts
{
    bool measured = false;
    QString error; // why not, naming the file and the decoder's reason
    int channels = 0;
    int sampleRate = 0;    // Hz
    double integrated = 0; // LUFS; -inf for silence
    double truePeak = 0;   // dBTP over all channels; -inf for silence
};

// Decodes a media file through libsndfile (MP3, WAV, FLAC, Ogg Vorbis, Opus, AIFF), or through
// FFmpeg where libsndfile cannot (AAC in MP4: M4A, M4B, and the sound of MP4, M4V and MOV
// videos), and measures it with
// libebur128. Reads the file once, a block at a time: memory stays flat whatever its size.
class MediaLoudness
{
    Q_DECLARE_TR_FUNCTIONS(MediaLoudness)

public:
    static LoudnessFacts measure(const QString &path);

private:
    static LoudnessFacts measureWithFfmpeg(const QString &path, const QString &sndfileError);
};
