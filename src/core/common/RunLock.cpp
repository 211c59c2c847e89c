/*
 * Wraps a QLockFile, set up by the constructor and taken by acquire(), which turns a failed
 * attempt into a translated message for errorString().
 */
#include "core/common/RunLock.h"

#include <QDir>
#include <QFileInfo>

RunLock::RunLock(const QString &path, const QString &busyText) : m_file(path), m_path(path), m_busyText(busyText)
{
    // A run may take long; only a lock whose program is gone counts as stale.
    m_file.setStaleLockTime(0);
}

bool RunLock::acquire(int waitMs)
{
    // tryLock() creates the file but not its folder. The result is not needed here: without the
    // folder tryLock() fails, and the switch below words the error.
    QDir().mkpath(QFileInfo(m_path).path());
    if (m_file.tryLock(waitMs))
        return true;
    const QString file = QDir::toNativeSeparators(m_path);
    switch (m_file.error()) {
    case QLockFile::LockFailedError: {
        qint64 pid = 0;
        QString host;
        QString application;
        m_file.getLockInfo(&pid, &host, &application);
        m_error = tr("%1 is running already (process %2, lock file %3). Try again when it has finished.")
                      .arg(m_busyText)
                      .arg(pid)
                      .arg(file);
        break;
    }
    case QLockFile::PermissionError:
        m_error = tr("Cannot create the lock file %1:\n%2.").arg(file, tr("Permission denied"));
        break;
    default:
        m_error = tr("Cannot create the lock file %1.").arg(file);
        break;
    }
    return false;
}
