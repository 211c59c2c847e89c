#pragma once

#include <QSaveFile>

// Commits a QSaveFile only when everything reached the disk. Qt 6.4's commit() does not notice
// a write that fails while it flushes its buffer (a disk that fills up) and renames the short
// file over the old one. Flushing first makes the failure visible; the QSaveFile then discards
// its temporary file and the old file stays.
inline bool commitSaveFile(QSaveFile &file)
{
    return file.flush() && file.commit();
}
