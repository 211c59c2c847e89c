/*
 * Answers HTTP requests from a table of prepared routes, driven by the event loop of its thread:
 * while a test blocks that loop, nothing is answered. Each connection's bytes gather in m_pending
 * until the headers are complete; onReadyRead() then records the request, picks a route and passes
 * a copy to answer(), which applies the range, stall and trickle settings. m_requests keeps
 * growing, while m_lastHeaders is replaced by each request.
 */
#include "LocalHttpServer.h"

#include <QTimer>

#include <memory>

#include <QTcpSocket>

#include <algorithm>
#include <utility>

LocalHttpServer::LocalHttpServer(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &LocalHttpServer::onNewConnection);
}

LocalHttpServer::~LocalHttpServer()
{
    m_server.close();
}

bool LocalHttpServer::start()
{
    // Port 0 lets the system choose a free port, so url() gives a usable address only after this
    // has succeeded.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString LocalHttpServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

void LocalHttpServer::setBody(const QString &path, const QByteArray &body, const QByteArray &contentType)
{
    Route route;
    route.body = body;
    route.headers.append(qMakePair(QByteArray("Content-Type"), contentType));
    setRoute(path, route);
}

void LocalHttpServer::setRedirect(const QString &path, const QString &location, int status)
{
    Route route;
    route.status = status;
    route.reason = "Found";
    route.headers.append(qMakePair(QByteArray("Location"), location.toUtf8()));
    setRoute(path, route);
}

QByteArray LocalHttpServer::lastHeader(const QByteArray &name) const
{
    for (const auto &header : m_lastHeaders) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return QByteArray();
}

void LocalHttpServer::onNewConnection()
{
    // One signal can stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // A later socket may get the same address in memory and would otherwise inherit the
            // leftover bytes.
            m_pending.remove(socket);
            socket->deleteLater();
        });
    }
}

void LocalHttpServer::onReadyRead(QTcpSocket *socket)
{
    QByteArray &buffer = m_pending[socket];
    buffer.append(socket->readAll());
    // The headers may come in several reads; without the blank line the bytes stay in m_pending
    // for the next call.
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    buffer.remove(0, end + 4);
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    const QString method = QString::fromUtf8(requestLine.value(0));
    const QString path = QString::fromUtf8(requestLine.value(1));
    m_requests.append(method + QLatin1Char(' ') + path);
    m_lastHeaders.clear();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            m_lastHeaders.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }

    auto found = m_routes.constFind(method + QLatin1Char(' ') + path);
    if (found == m_routes.constEnd())
        found = m_routes.constFind(path);
    // A copy, so that changes made for one answer never reach the stored route.
    Route route;
    if (found != m_routes.constEnd()) {
        route = *found;
    } else {
        route.status = 404;
        route.reason = "Not Found";
        route.body = "<html><body>Not found</body></html>";
    }
    if (route.silent)
        return;
    const bool head = method == QLatin1String("HEAD");
    if (route.delayMs > 0) {
        // The range is captured now because m_lastHeaders may belong to another request when the
        // timer fires. With the socket as context, the answer is dropped if the socket is gone by
        // then.
        const int delay = std::exchange(route.delayMs, 0);
        QTimer::singleShot(delay, socket, [this, socket, head, route, range = lastHeader("Range")] {
            answer(socket, head, route, range);
        });
        return;
    }
    answer(socket, head, route, lastHeader("Range"));
}

void LocalHttpServer::answer(QTcpSocket *socket, bool head, Route route, const QByteArray &range)
{
    if (route.honourRange && range.startsWith("bytes=") && route.status == 200) {
        // For a body of 10 bytes, "bytes=2-5" gives 4 bytes and "bytes 2-5/10"; "bytes=4-99" is
        // cut to end at 9.
        const QList<QByteArray> bounds = range.mid(6).split('-');
        const qsizetype first = bounds.value(0).toLongLong();
        const qsizetype last = std::min<qsizetype>(bounds.value(1).toLongLong(), route.body.size() - 1);
        route.headers.append({"Content-Range", "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last)
                                                   + '/' + QByteArray::number(route.body.size())});
        route.status = 206;
        route.reason = "Partial Content";
        route.body = route.body.mid(first, last - first + 1);
    }
    QByteArray response = "HTTP/1.1 " + QByteArray::number(route.status) + ' ' + route.reason + "\r\n";
    for (const auto &header : route.headers)
        response += header.first + ": " + header.second + "\r\n";
    // Taken after the range cut, so a 206 names the size of its part, and a HEAD answer the size
    // of the body it leaves out.
    if (route.sendLength)
        response += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
    response += "Connection: close\r\n\r\n";
    if (head) {
        socket->write(response);
        // Closes only after the bytes still waiting have been written.
        socket->disconnectFromHost();
        return;
    }
    if (route.stallInBody) {
        // Content-Length, if sent, still names the whole body and the connection stays open, so
        // the client waits for the second half.
        socket->write(response + route.body.left(route.body.size() / 2));
        return;
    }
    if (route.trickleMs > 0) {
        socket->write(response);
        auto *timer = new QTimer(socket);
        // The counter must outlive this call, so the lambda shares it. A body of 3 bytes takes
        // four ticks: three to write, one to close.
        auto sent = std::make_shared<qsizetype>(0);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, sent, body = route.body] {
            if (*sent >= body.size()) {
                timer->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write(body.mid((*sent)++, 1));
        });
        timer->start(route.trickleMs);
        return;
    }
    response += route.body;
    socket->write(response);
    socket->disconnectFromHost();
}
