#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

// A real HTTP server (Python's) serving a folder on 127.0.0.1: the FTP server's home, as a host
// serves the folder its users upload to.
class FolderWebServer
{
public:
    explicit FolderWebServer(const QString &folder)
    {
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("0"),
                         QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), folder});
        const QRegularExpression form(QStringLiteral("port (\\d+)"));
        // Up to 15 s for a start on a busy machine; the line may come in pieces.
        QByteArray output;
        const QDeadlineTimer deadline(15000);
        while (m_port == 0 && !deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(100);
            output += m_process.readAllStandardOutput();
            const QRegularExpressionMatch match = form.match(QString::fromUtf8(output));
            if (match.hasMatch() && output.contains('\n'))
                m_port = match.captured(1).toInt();
        }
    }
    ~FolderWebServer()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    int port() const { return m_port; }
    QString url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path); }

private:
    QProcess m_process;
    int m_port = 0;
};
