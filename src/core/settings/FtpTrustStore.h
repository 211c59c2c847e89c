#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// What the user chose to trust for an upload server, kept beside the settings: a certificate
// pinned per server ("trusted-certificates/HOST_PORT.pem", the certificate itself, so that
// only that certificate passes), and SSH host keys in a known-hosts file of the program's own
// ("known_hosts"; the user's ~/.ssh/known_hosts is only read).
class FtpTrustStore
{
    Q_DECLARE_TR_FUNCTIONS(FtpTrustStore)

public:
    // The folder; made on the first write.
    static QString folder();
    // The pinned certificate of a server, or empty when none is.
    static QString certificateFile(const QString &host, int port);
    static bool pinCertificate(const QString &host, int port, const QByteArray &pem, QString *error);
    // The program's known-hosts file (it may not exist yet).
    static QString knownHostsFile();
    // "host" for port 22, else "[host]:port": how a known-hosts line names a server.
    static QString knownHostsName(const QString &host, int port);
    // Adds (or replaces) the server's key of that type.
    static bool addHostKey(const QString &host, int port, const QString &keyType, const QByteArray &keyBase64,
                           QString *error);
    // Whether a known-hosts file (OpenSSH's format, hashed names too) holds exactly this key
    // for the server.
    static bool knownHostsHold(const QString &file, const QString &host, int port, const QString &keyType,
                               const QByteArray &keyBase64);
};
