#pragma once

#include "core/import/OpmlImporter.h"
#include "core/net/FtpClient.h"
#include "core/podcast/RemoteMediaCheck.h"
#include "core/upload/FtpUploadRun.h"

#include <QEventLoop>
#include <QTimer>

// The core's requests end with a signal or a callback; a test waits for them here.
namespace TestWait {

// A local event loop until done() is called. Bounded: a request that never ends stops the
// whole test with a message rather than leaving a callback that points into a finished frame.
class Loop
{
public:
    static constexpr int kLimitMs = 120000;

    void done()
    {
        m_ended = true;
        m_loop.quit();
    }
    // Returns at once when done() came already.
    void wait(int limitMs = kLimitMs)
    {
        if (m_ended)
            return;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &m_loop,
                         [limitMs] { qFatal("a request did not end within %d ms", limitMs); });
        limit.start(limitMs);
        m_loop.exec();
    }

private:
    QEventLoop m_loop;
    bool m_ended = false;
};

inline HttpClient::Result fetch(HttpClient &client, const QString &address)
{
    Loop wait;
    HttpClient::Result result;
    const QMetaObject::Connection connection =
        QObject::connect(&client, &HttpClient::finished, &client, [&](const HttpClient::Result &ended) {
            result = ended;
            wait.done();
        });
    client.get(address);
    wait.wait();
    QObject::disconnect(connection);
    return result;
}

// The whole run; false when it was stopped, `error` then saying so.
inline bool processurls(OpmlImporter &importer, QList<OpmlEntry> &entries, const QString &folder,
                        const OpmlRunOutlets &outlets, QString *error)
{
    Loop wait;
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
    Loop wait;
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
    Loop wait;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &client, [&wait] { wait.done(); });
    const QMetaObject::Connection connection =
        QObject::connect(&client, &FtpClient::busyChanged, &client, [&wait](bool busy) {
            if (!busy)
                wait.done();
        });
    timer.start(timeoutMs);
    wait.wait(timeoutMs + Loop::kLimitMs); // the caller's own limit ends it first
    QObject::disconnect(connection);
    return !client.isBusy();
}

// The whole upload run.
inline FtpUploadSummary upload(FtpUploadRun &run, const QList<FtpUploadFile> &files, const FtpUploadOptions &options,
                               FtpUploadOutlets outlets = {})
{
    Loop wait;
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
