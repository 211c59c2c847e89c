#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QMetaType>
#include <QString>

// A server's certificate (FTP with TLS) or host key (SFTP) that the client did not trust, as
// the login found it: what the user is shown before trusting it.
struct FtpPeerIdentity
{
    Q_DECLARE_TR_FUNCTIONS(FtpPeerIdentity)

public:
    enum class Kind { None, Certificate, HostKey };

    Kind kind = Kind::None;
    // The user trusted another certificate or key for this server before.
    bool changed = false;
    QString host;
    int port = 0;
    // Certificates.
    QString subject;
    QString issuer;
    QString validFrom;
    QString validUntil;
    QByteArray pem;
    // Host keys: "ssh-ed25519", "ssh-rsa", ... and the key as a known-hosts line has it.
    QString keyType;
    QByteArray keyBase64;
    // "SHA256:" and the SHA-256 of the certificate (hex pairs) or of the key (base64, as
    // OpenSSH shows it).
    QString fingerprint;

    bool isSet() const { return kind != Kind::None; }
    // "host:port" (brackets around an IPv6 address).
    QString serverName() const;
    // The lines shown before asking: subject, issuer, validity and fingerprint, or key type
    // and fingerprint.
    QString details() const;
    // "Trust this certificate for SERVER?" or the same for a host key.
    QString question() const;
    // Whether a fingerprint the user gave ("SHA256:…"; hex with or without colons, any case,
    // for a certificate) is this one's.
    bool matchesFingerprint(const QString &given) const;
    // Remembers the certificate or key for the server (FtpTrustStore).
    bool trust(QString *error) const;

    // The SHA-256 fingerprint of a PEM certificate.
    static QString certificateFingerprint(const QByteArray &pem);
    static QString hostKeyFingerprint(const QByteArray &keyBase64);
};
Q_DECLARE_METATYPE(FtpPeerIdentity)
