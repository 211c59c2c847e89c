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
        // A PEM file with certificate and key: the server then speaks explicit TLS only.
        QString tlsCertificate;
        // When above 0, a store is broken off once this many bytes have arrived: the server
        // closes the data connection and answers 426.
        qint64 dropStoreAfterBytes = 0;
        // How many stores are broken off before the server takes files again; 0 for every one.
        int dropStores = 0;
        // Breaking off a store also closes the control connection, without any answer.
        bool dropControlToo = false;
        // When above 0, listing the home folder gives made-up lines of at least this many bytes.
        qint64 hugeHomeListingBytes = 0;
        // When above 0, stored data is taken no faster than this many bytes a second.
        qint64 throttleBytesPerSecond = 0;
    };

    FtpTestServer();
    explicit FtpTestServer(const Options &options);
    // A self-signed certificate for 127.0.0.1 and its key in one PEM file in `dir`, for
    // Options::tlsCertificate; empty when openssl failed.
    static QString makeCertificate(const QTemporaryDir &dir);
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
    // The STOR commands received, in order.
    QByteArrayList stores() const;
    // The transfer type ("TYPE A" or "TYPE I") in force when `storeCommand` was received, or
    // empty when that command never came.
    QByteArray typeBefore(const QByteArray &storeCommand) const;
    void stop();

private:
    QTemporaryDir m_home;
    QTemporaryDir m_work;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};
