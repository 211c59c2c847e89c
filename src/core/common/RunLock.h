#pragma once

#include <QCoreApplication>
#include <QLockFile>
#include <QString>

// One run at a time of something that must not overlap with itself: two publishes into one
// folder, two uploads of one blog. A lock file (QLockFile) shared by the windows and the
// command line; a lock left by a program that died is taken over.
class RunLock
{
    Q_DECLARE_TR_FUNCTIONS(RunLock)

public:
    // `busyText`: what the message says is running ("A publish of this blog").
    RunLock(const QString &path, const QString &busyText);

    // Waits up to `waitMs` for the run that holds the lock; false with errorString() set
    // when it still runs or the lock file cannot be made. The lock goes with the object.
    bool acquire(int waitMs);
    QString errorString() const { return m_error; }

private:
    QLockFile m_file;
    QString m_path;
    QString m_busyText;
    QString m_error;
};
