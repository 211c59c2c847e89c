#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Small test audio, made at test time with sox or ffmpeg (the file's extension picks the format).
namespace TestAudio {

// A mono sine tone of `seconds` seconds at 8 kHz. False when sox is missing or fails.
inline bool makeTone(const QString &path, int seconds)
{
    QProcess sox;
    sox.start(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("8000"),
                                      QStringLiteral("-c"), QStringLiteral("1"), path, QStringLiteral("synth"),
                                      QString::number(seconds), QStringLiteral("sine"), QStringLiteral("440")});
    return sox.waitForFinished(30000) && sox.exitStatus() == QProcess::NormalExit && sox.exitCode() == 0;
}

// A stereo 44.1 kHz tone: 176 KB a second in MP3, 352 KB in WAV (sox writes 32-bit samples).
inline bool makeStereoTone(const QString &path, int seconds)
{
    return QProcess::execute(QStringLiteral("sox"),
                             {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"), QStringLiteral("-c"),
                              QStringLiteral("2"), path, QStringLiteral("synth"), QString::number(seconds),
                              QStringLiteral("sine"), QStringLiteral("440")})
           == 0;
}

// AAC in MP4 (M4A, M4B, MP4 by the extension) made with ffmpeg at 128 kbps: `sound` is the
// sample value as a function of the time t in seconds, in ffmpeg's expression syntax (every
// channel the same), e.g. "0.16*sin(2*PI*1000*t)". `more` comes before the output file (extra
// inputs and their mapping, muxer flags). False when ffmpeg is missing or fails.
inline bool makeAac(const QString &path, double seconds, int rate, int channels, const QString &sound,
                    const QStringList &more = {})
{
    QStringList expression;
    for (int i = 0; i < channels; ++i)
        expression << sound;
    QStringList arguments{
        QStringLiteral("-nostdin"),
        QStringLiteral("-v"),
        QStringLiteral("error"),
        QStringLiteral("-y"),
        QStringLiteral("-f"),
        QStringLiteral("lavfi"),
        QStringLiteral("-i"),
        QStringLiteral("aevalsrc=%1:s=%2:d=%3").arg(expression.join(QLatin1Char('|'))).arg(rate).arg(seconds)};
    arguments << more << QStringLiteral("-c:a") << QStringLiteral("aac") << QStringLiteral("-b:a")
              << QStringLiteral("128k") << path;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
    return ffmpeg.waitForFinished(30000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

} // namespace TestAudio
