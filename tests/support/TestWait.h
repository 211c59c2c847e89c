#pragma once

#include "core/import/OpmlImporter.h"
#include "core/podcast/RemoteMediaCheck.h"
#include "gui/common/LocalWait.h"

// The core's requests end with a signal or a callback; a test waits for them here.
namespace TestWait {

inline HttpClient::Result fetch(HttpClient &client, const QString &address)
{
    return LocalWait::fetch(client, address);
}

// The whole run; false when it was stopped, `error` then saying so.
inline bool processurls(OpmlImporter &importer, QList<OpmlEntry> &entries, const QString &folder,
                        const OpmlRunOutlets &outlets, QString *error)
{
    LocalWait wait;
    bool completed = false;
    importer.start(entries, folder, outlets, [&](bool ended, const QString &why) {
        completed = ended;
        if (error)
            *error = why;
        wait.done();
    });
    wait.wait();
    return completed;
}

inline RemoteMediaCheck::Answer ask(const QString &address, int timeoutMs)
{
    LocalWait wait;
    QObject context;
    RemoteMediaCheck::Answer answer;
    RemoteMediaCheck::askLater(address, timeoutMs, &context, [&](const RemoteMediaCheck::Answer &given) {
        answer = given;
        wait.done();
    });
    wait.wait();
    return answer;
}

} // namespace TestWait
