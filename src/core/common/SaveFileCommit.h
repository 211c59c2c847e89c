#pragma once

#include <QCoreApplication>
#include <QSaveFile>
#include <QString>

#include <cerrno>
#include <cstring>

#include <unistd.h>

// Commits a QSaveFile only when everything reached the disk. Qt 6.4's commit() does not notice
// a write that fails while it flushes its buffer (a disk that fills up) and renames the short
// file over the old one. Flushing first makes the failure visible; the QSaveFile then discards
// its temporary file and the old file stays.
inline bool commitSaveFile(QSaveFile &file)
{
    return file.flush() && file.commit();
}

// Why writing a QSaveFile failed, in the system's words ("No space left on device", "File too
// large"). When the system took only part of a write, Qt knows no reason and says "Unknown
// error"; one more byte written to the temporary file, which is discarded anyway, makes the
// system give it.
inline QString saveFileError(QSaveFile &file)
{
    const QString said = file.errorString();
    if (said != QCoreApplication::translate("QIODevice", "Unknown error") || file.handle() < 0)
        return said;
    if (::write(file.handle(), "\n", 1) < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    return said;
}
