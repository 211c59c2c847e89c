#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real FTP or SSH server from Debian's packages on 127.0.0.1, started in the foreground
// with a configuration, a user, a certificate and a host key made here, and stopped (with
// every session process it forked) when the object goes. Needs root: the servers switch to
// the test user's account. `unavailable()` says why a server cannot run on this machine.
class RealServer
{
public:
    enum class Kind { VsftpdPlain, VsftpdTls, VsftpdImplicitTls, ProftpdPlain, ProftpdTls, PureFtpd, OpenSsh };

    // The account the system's password checks know (vsftpd and sshd log in through it); made
    // by scripts/install-deps.sh with its password in a root-only file.
    static constexpr char kSystemUser[] = "tallowmere-test";
    static constexpr char kSystemPasswordFile[] = "/var/lib/tallowmere-test/password";

    explicit RealServer(Kind kind);
    ~RealServer();
    RealServer(const RealServer &) = delete;
    RealServer &operator=(const RealServer &) = delete;

    static QString name(Kind kind);
    Kind kind() const { return m_kind; }
    bool isTls() const
    {
        return m_kind == Kind::VsftpdTls || m_kind == Kind::VsftpdImplicitTls || m_kind == Kind::ProftpdTls;
    }
    bool isSftp() const { return m_kind == Kind::OpenSsh; }

    // Empty when the server could be set up; else why not (a test skips then).
    QString unavailable() const { return m_unavailable; }
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    QString errorString() const { return m_error; }
    int port() const { return m_port; }
    // As typed into a "Server address" field: "127.0.0.1:PORT", "ftps://…", "ftps-implicit://…"
    // or "sftp://…".
    QString address() const;
    QString user() const { return m_user; }
    QString password() const { return m_password; }
    // The login folder on disk (the server's "/" or the SFTP start folder).
    QString home() const { return m_home; }
    QString homeFile(const QString &relative) const { return m_home + QLatin1Char('/') + relative; }
    // Writes a file under the login folder as the test user's own, folders on the way too.
    bool writeFile(const QString &relative, const QByteArray &bytes) const;
    // The self-signed certificate (TLS kinds) and its SHA-256 fingerprint, "SHA256:AB:CD:…".
    QString certificateFile() const { return m_work.filePath(QStringLiteral("cert.pem")); }
    QString certificateSha256() const { return m_certificateSha256; }
    // The host key (OpenSSH): a known-hosts line for it and its "SHA256:…" fingerprint.
    QByteArray knownHostsLine() const { return m_knownHostsLine; }
    QString hostKeySha256() const { return m_hostKeySha256; }
    // The server's own log, for a failing test's message.
    QString log() const;

    // Stops the server and every session it forked: the client meets a dead server.
    void stop();
    // Starts it again on the same port with the same files.
    bool start();
    // Stops it and starts it again with a new certificate or host key.
    bool replaceIdentity();

private:
    bool prepare();
    bool makeCertificate();
    bool makeHostKey();
    bool writeConfig();
    QByteArray passwdLine(const QByteArray &homeAndRest) const;
    QStringList command(QString *program) const;
    bool waitForPort();

    Kind m_kind;
    QTemporaryDir m_work;
    QProcess m_process;
    QString m_home;
    QString m_user;
    QString m_password;
    QString m_certificateSha256;
    QByteArray m_knownHostsLine;
    QString m_hostKeySha256;
    QString m_unavailable;
    QString m_error;
    int m_port = 0;
    uint m_uid = 0;
    uint m_gid = 0;
};
