/*
 * Starts a Python FTP server script as a child process and reads what it did from a trace file.
 * The constructor turns the options into arguments, then blocks until the script prints a line of
 * the form "PORT n"; that number becomes m_port, which is 0 or less after a failed start. The
 * script gets the path of trace.txt in m_work, and commands() reads that file afresh on every
 * call, with stores() and typeBefore() built on it.
 */
#include "FtpTestServer.h"

#include <QDeadlineTimer>
#include <QFile>

FtpTestServer::FtpTestServer() : FtpTestServer(Options()) {}

QString FtpTestServer::makeCertificate(const QTemporaryDir &dir)
{
    const QString key = dir.filePath(QStringLiteral("key.pem"));
    const QString cert = dir.filePath(QStringLiteral("cert.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj",
                   "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    // waitForFinished() is false as well when openssl could not be started, so a missing program
    // also ends in an empty path.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        return QString();
    QFile both(dir.filePath(QStringLiteral("server.pem")));
    QFile certFile(cert);
    QFile keyFile(key);
    if (!both.open(QIODevice::WriteOnly) || !certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
        return QString();
    // Both parts go into one file because --tls takes a single path. The bytes are flushed when
    // `both` is destroyed on return.
    both.write(certFile.readAll() + keyFile.readAll());
    return both.fileName();
}

FtpTestServer::FtpTestServer(const Options &options)
{
    QStringList args{QStringLiteral(TALLOWMERE_SOURCE_DIR "/tests/support/ftp_test_server.py"),
                     m_home.path(),
                     QLatin1String(kUser),
                     QLatin1String(kPassword),
                     m_work.filePath(QStringLiteral("trace.txt")),
                     QStringLiteral("--perm"),
                     options.permissions};
    if (!options.tlsCertificate.isEmpty())
        args << QStringLiteral("--tls") << options.tlsCertificate;
    // Without a byte limit, dropStores and dropControlToo have no effect.
    if (options.dropStoreAfterBytes > 0) {
        args << QStringLiteral("--drop-store-after") << QString::number(options.dropStoreAfterBytes)
             << QStringLiteral("--drop-stores") << QString::number(options.dropStores);
        if (options.dropControlToo)
            args << QStringLiteral("--drop-control");
    }
    if (options.throttleBytesPerSecond > 0)
        args << QStringLiteral("--throttle") << QString::number(options.throttleBytesPerSecond);
    if (options.hugeHomeListingBytes > 0)
        args << QStringLiteral("--huge-home-listing") << QString::number(options.hugeHomeListingBytes);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // Kept off the pipe so that the port line is not mixed with log text, and kept in a file so
    // that a failed start can quote it.
    m_process.setStandardErrorFile(m_work.filePath(QStringLiteral("server.log")));
    m_process.start(QStringLiteral("/usr/bin/python3"), args);
    if (!m_process.waitForStarted(10000)) {
        m_error = m_process.errorString();
        return;
    }
    const QDeadlineTimer deadline(15000);
    QByteArray output;
    // Reading goes on to the newline because a number may arrive in pieces: "PORT 21" and then
    // "21\n" must give 2121, not 21.
    while (!deadline.hasExpired() && !output.contains('\n')) {
        if (!m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
        output += m_process.readAllStandardOutput();
    }
    if (output.startsWith("PORT "))
        m_port = output.mid(5).trimmed().toInt();
    if (m_port <= 0) {
        QFile log(m_work.filePath(QStringLiteral("server.log")));
        log.open(QIODevice::ReadOnly);
        m_error = QStringLiteral("FTP test server did not start: ") + QString::fromUtf8(output + log.readAll());
        stop();
    }
}

FtpTestServer::~FtpTestServer()
{
    stop();
}

QString FtpTestServer::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

QByteArrayList FtpTestServer::commands() const
{
    QFile file(m_work.filePath(QStringLiteral("trace.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArrayList lines = file.readAll().split('\n');
    // The newline after the last command leaves an empty last element: "A\nB\n" splits into "A",
    // "B" and "".
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArrayList FtpTestServer::stores() const
{
    QByteArrayList found;
    for (const QByteArray &command : commands()) {
        if (command.startsWith("STOR "))
            found << command;
    }
    return found;
}

QByteArray FtpTestServer::typeBefore(const QByteArray &storeCommand) const
{
    // Holds the newest TYPE met so far. The first line equal to the whole store command decides,
    // so a file stored twice gives the type of its first store.
    QByteArray type;
    for (const QByteArray &command : commands()) {
        if (command.startsWith("TYPE "))
            type = command;
        else if (command == storeCommand)
            return type;
    }
    return QByteArray();
}

void FtpTestServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}
