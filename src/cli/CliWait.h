#pragma once

#include "core/net/FtpClient.h"
#include "core/net/HttpClient.h"
#include "core/settings/FtpAccount.h"
#include "core/upload/FeedUpload.h"
#include "core/upload/FtpLogIn.h"
#include "core/upload/FtpUploadRun.h"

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

// Starts a GET on `client` and waits for its end.
inline HttpClient::Result fetchAndWait(HttpClient &client, const QString &address)
{
    HttpClient::Result result;
    const QMetaObject::Connection kept = QObject::connect(
        &client, &HttpClient::finished, &client, [&result](const HttpClient::Result &ended) { result = ended; });
    runAndWait(&client, &HttpClient::finished, [&] { client.get(address); });
    QObject::disconnect(kept);
    return result;
}

// Waits until the FTP client has ended its operations (a login, a logout).
inline void waitForFtpIdle(FtpClient &client)
{
    if (!client.isBusy())
        return;
    QEventLoop loop;
    const QMetaObject::Connection connection =
        QObject::connect(&client, &FtpClient::busyChanged, &loop, [&loop](bool busy) {
            if (!busy)
                loop.quit();
        });
    loop.exec();
    QObject::disconnect(connection);
}

// Logs out and waits until the server said goodbye.
inline void ftpLogOutAndWait(FtpClient &client)
{
    client.logout();
    waitForFtpIdle(client);
}

// For a request that ends with a callback: the callback calls done(), wait() waits for it.
class LocalRun
{
public:
    void done()
    {
        m_ended = true;
        m_loop.quit();
    }
    void wait()
    {
        if (!m_ended)
            m_loop.exec();
    }

private:
    QEventLoop m_loop;
    bool m_ended = false;
};

// Runs an upload and waits for its end.
inline FtpUploadSummary uploadAndWait(FtpClient &client, const QList<FtpUploadFile> &files,
                                      const FtpUploadOptions &options, FtpUploadOutlets outlets)
{
    FtpUploadRun run(client);
    FtpUploadSummary summary;
    LocalRun waiting;
    outlets.finished = [&](const FtpUploadSummary &given) {
        summary = given;
        waiting.done();
    };
    run.start(files, options, outlets);
    waiting.wait();
    return summary;
}

// Logs in (offering an untrusted peer to `trustPeer`) and waits for the end.
inline FtpLogInResult logInAndWait(FtpClient &client, const FtpAccount &account,
                                   std::function<bool(const FtpClient &client)> trustPeer)
{
    FtpLogIn login(client);
    FtpLogInResult result;
    LocalRun waiting;
    FtpLogInOutlets outlets;
    outlets.trustPeer = std::move(trustPeer);
    outlets.finished = [&](const FtpLogInResult &given) {
        result = given;
        waiting.done();
    };
    login.start(account, nullptr, outlets);
    waiting.wait();
    return result;
}

// Runs a feed upload and waits for its end.
inline FeedUploadSummary feedUploadAndWait(FtpClient &client, const FeedUploadRequest &request,
                                           FeedUploadOutlets outlets)
{
    FeedUpload upload(client);
    FeedUploadSummary summary;
    LocalRun waiting;
    outlets.finished = [&](const FeedUploadSummary &given) {
        summary = given;
        waiting.done();
    };
    upload.start(request, outlets);
    waiting.wait();
    return summary;
}
