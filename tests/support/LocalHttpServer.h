#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for tests: each path answers with a fixed response,
// written at once, after which the connection is closed. A route may also never answer, or
// stop half-way through the body.
class LocalHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Route
    {
        int status = 200;
        QByteArray reason = "OK";
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        bool silent = false;      // accept the request, never answer
        bool sendLength = true;   // send Content-Length (otherwise the close ends the body)
        bool stallInBody = false; // send the headers and half the body, then nothing more
        bool honourRange = false; // answer "Range: bytes=A-B" with 206 and that part of the body
        int trickleMs = 0;        // when > 0: send the body one byte at a time, this far apart
        int delayMs = 0;          // when > 0: the whole answer is sent this long after the request
    };

    explicit LocalHttpServer(QObject *parent = nullptr);
    ~LocalHttpServer() override;

    bool start();
    quint16 port() const { return m_server.serverPort(); }
    // "http://127.0.0.1:PORT" followed by `path`.
    QString url(const QString &path) const;

    // `path` alone answers every method; "HEAD /path" (a method, a blank, the path) answers that
    // method only and is preferred. A HEAD answer never carries the body, only its length.
    void setRoute(const QString &path, const Route &route) { m_routes.insert(path, route); }
    void setBody(const QString &path, const QByteArray &body, const QByteArray &contentType = "application/rss+xml");
    void setRedirect(const QString &path, const QString &location, int status = 302);

    // Request lines seen so far ("GET /path") and the headers of the last request.
    const QStringList &requests() const { return m_requests; }
    QByteArray lastHeader(const QByteArray &name) const;

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void answer(QTcpSocket *socket, bool head, Route route, const QByteArray &range);

    QTcpServer m_server;
    QHash<QString, Route> m_routes;
    QHash<QTcpSocket *, QByteArray> m_pending;
    QStringList m_requests;
    QList<QPair<QByteArray, QByteArray>> m_lastHeaders;
};
