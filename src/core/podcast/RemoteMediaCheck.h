#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;

// Asks the server behind an enclosure address what it holds there (a HEAD request; a GET of
// the first byte when the server refuses HEAD or leaves the length out) and compares that with
// the enclosure's length and type.
class RemoteMediaCheck
{
    Q_DECLARE_TR_FUNCTIONS(RemoteMediaCheck)

public:
    struct Answer
    {
        bool reached = false; // the server answered with the file
        QString message;      // why not, naming the address, when not reached
        qint64 length = -1;   // bytes; -1 when the server did not say
        QString mediaType;    // without parameters; empty when the server did not say
    };

    static constexpr int kDefaultTimeoutMs = 30000;
    // Asks without waiting: `done` is called on `context`'s thread once the server has
    // answered (never when `context` is gone first).
    static void askLater(const QString &address, int timeoutMs, QObject *context,
                         std::function<void(const Answer &)> done);

    // What differs between the server's answer and the enclosure, one plain sentence each;
    // empty when they agree. An expected length of 0 or less and an empty expected type are
    // not compared (they are to be filled from the answer).
    static QStringList differences(const Answer &answer, qint64 expectedLength, const QString &expectedType);
};
