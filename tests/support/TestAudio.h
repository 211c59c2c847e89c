#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Small test audio, made at test time with sox (the file's extension picks the format).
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

} // namespace TestAudio
