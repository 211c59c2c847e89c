#pragma once

#include <QEventLoop>
#include <QObject>

// The one place where the command line waits for the core: the core's requests never wait
// themselves (a fetch, an upload is started and ends with a signal). Runs `start` and then a
// local event loop until `object` emits `done`; at once when `start` already made it emit.
template <typename Object, typename Signal, typename Start> void runAndWait(Object *object, Signal done, Start start)
{
    QEventLoop loop;
    bool ended = false;
    const QMetaObject::Connection connection = QObject::connect(object, done, &loop, [&ended, &loop] {
        ended = true;
        loop.quit();
    });
    start();
    if (!ended)
        loop.exec();
    QObject::disconnect(connection);
}
