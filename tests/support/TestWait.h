#pragma once

#include "core/import/OpmlImporter.h"
#include "core/net/FtpClient.h"
#include "core/podcast/RemoteMediaCheck.h"
#include "core/upload/FtpUploadRun.h"
#include "gui/common/LocalWait.h"

#include <QTimer>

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

// Until the client has ended its operations; false when `timeoutMs` ran out first.
inline bool ftpIdle(FtpClient &client, int timeoutMs)
{
    if (!client.isBusy())
        return true;
    LocalWait wait;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &client, [&wait] { wait.done(); });
    const QMetaObject::Connection connection =
        QObject::connect(&client, &FtpClient::busyChanged, &client, [&wait](bool busy) {
            if (!busy)
                wait.done();
        });
    timer.start(timeoutMs);
    wait.wait();
    QObject::disconnect(connection);
    return !client.isBusy();
}

// The whole upload run.
inline FtpUploadSummary upload(FtpUploadRun &run, const QList<FtpUploadFile> &files, const FtpUploadOptions &options,
                               FtpUploadOutlets outlets = {})
{
    LocalWait wait;
    FtpUploadSummary summary;
    outlets.finished = [&](const FtpUploadSummary &ended) {
        summary = ended;
        wait.done();
    };
    run.start(files, options, outlets);
    wait.wait();
    return summary;
}

inline FtpUploadSummary upload(FtpClient &client, const QList<FtpUploadFile> &files, const FtpUploadOptions &options,
                               FtpUploadOutlets outlets = {})
{
    FtpUploadRun run(client);
    return upload(run, files, options, std::move(outlets));
}

inline void ftpLogOut(FtpClient &client)
{
    client.logout();
    ftpIdle(client, 60000);
}

} // namespace TestWait
