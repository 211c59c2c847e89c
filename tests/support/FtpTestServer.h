#pragma once

#include <QByteArrayList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A real FTP server (pyftpdlib, run with the system's python) on 127.0.0.1, with one user
// and a temporary home folder. Stopped when the object goes.
class FtpTestServer
{
public:
    static constexpr char kUser[] = "webmaster";
    static constexpr char kPassword[] = "Pw-7c1f93e2";

    struct Options
    {
        // pyftpdlib permissions; without "l" listings fail.
        QString permissions = QStringLiteral("elradfmwMT");
        // A PEM file with certificate and key: the server then offers explicit TLS.
        QString tlsCertificate;
    };

    FtpTestServer();
    explicit FtpTestServer(const Options &options);
    ~FtpTestServer();
    FtpTestServer(const FtpTestServer &) = delete;
    FtpTestServer &operator=(const FtpTestServer &) = delete;

    // False when the server did not come up; `errorString()` then says why.
    bool isRunning() const { return m_port > 0; }
    QString errorString() const { return m_error; }
    int port() const { return m_port; }
    // "127.0.0.1:port", as typed into a "Server address" field.
    QString address() const;
    // The user's home folder on disk, the server's "/".
    QString home() const { return m_home.path(); }
    QString homeFile(const QString &relative) const { return m_home.filePath(relative); }
    // Every command the server received so far, one a line (the password shown as "****").
    QByteArrayList commands() const;
    void stop();

private:
    QTemporaryDir m_home;
    QTemporaryDir m_work;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};
