#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

// Replaces a file atomically (a reader sees the old or the new bytes, never a part), but
// without waiting for the disk as QSaveFile does. For records that are only a shortcut, whose
// loss after a power cut costs at most a check or a transfer again: right after a large
// upload to this computer's own disk, one sync waits for all of that upload's data.
inline bool replaceWithoutSync(const QString &path, const QByteArray &bytes, QString *why)
{
    QTemporaryFile file(QFileInfo(path).absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) {
        *why = file.errorString();
        return false;
    }
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        *why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    file.setAutoRemove(false);
    return true;
}

// Waits until a file written by replaceWithoutSync is on the disk (its bytes, and with them the
// rename that put it there). For a record that must last, written first and synced while the
// work it guards gets under way.
inline bool syncToDisk(const QString &path, QString *why)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *why = file.errorString();
        return false;
    }
    if (::fdatasync(file.handle()) != 0) {
        *why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}
