#pragma once

#include "core/net/HttpClient.h"

#include <QEventLoop>

// The core never waits: its requests start and report their end. A few window handlers still
// hand their answer back at once (ArticlePane::load says whether the page loaded, and its
// callers go on with that; the episode fields' media check shows its answer in place), so they
// wait for the request here, in a local event loop that keeps every window painting and
// answering meanwhile. New windows react to the request's end instead.
class LocalWait
{
public:
    // Called by the request's end (a signal or a callback).
    void done()
    {
        m_ended = true;
        m_loop.quit();
    }
    // Returns at once when the request has ended already.
    void wait()
    {
        if (!m_ended)
            m_loop.exec();
    }

    // Starts a GET (or HEAD) on `client` and waits for its end.
    static HttpClient::Result fetch(HttpClient &client, const QString &address, bool head = false)
    {
        LocalWait wait;
        HttpClient::Result result;
        const QMetaObject::Connection connection =
            QObject::connect(&client, &HttpClient::finished, &client, [&](const HttpClient::Result &ended) {
                result = ended;
                wait.done();
            });
        if (head)
            client.head(address);
        else
            client.get(address);
        wait.wait();
        QObject::disconnect(connection);
        return result;
    }

private:
    QEventLoop m_loop;
    bool m_ended = false;
};
