/*
 * Presents a server certificate or host key to the user and records the user's trust in it. The
 * kind field chooses the branch throughout: which lines and question are shown, how a typed
 * fingerprint is compared, and which FtpTrustStore call stores it. The two static functions
 * produce the fingerprint text that matchesFingerprint later takes apart again.
 */
#include "core/net/FtpPeerIdentity.h"

#include "core/settings/FtpTrustStore.h"

#include <QCryptographicHash>
#include <QStringList>

namespace {

QByteArray derOf(const QByteArray &pem)
{
    const qsizetype begin = pem.indexOf("-----BEGIN CERTIFICATE-----");
    const qsizetype end = pem.indexOf("-----END CERTIFICATE-----");
    // A missing end marker gives -1, which is below any valid begin, so one test covers both that
    // and markers in the wrong order.
    if (begin < 0 || end < begin)
        return QByteArray();
    // sizeof counts the terminating zero of the literal, hence the -1.
    const qsizetype start = begin + qsizetype(sizeof "-----BEGIN CERTIFICATE-----") - 1;
    // simplified() turns line breaks into single spaces, so removing the spaces leaves one
    // unbroken base64 run.
    return QByteArray::fromBase64(pem.mid(start, end - start).simplified().replace(' ', ""));
}

QString hexPairs(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(':').toUpper());
}

} // namespace

QString FtpPeerIdentity::serverName() const
{
    const QString shown = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return shown + QLatin1Char(':') + QString::number(port);
}

QString FtpPeerIdentity::details() const
{
    QStringList lines;
    if (kind == Kind::Certificate) {
        lines << tr("Subject: %1").arg(subject) << tr("Issuer: %1").arg(issuer) << tr("Valid from: %1").arg(validFrom)
              << tr("Valid until: %1").arg(validUntil) << tr("SHA-256 fingerprint: %1").arg(fingerprint);
    } else if (kind == Kind::HostKey) {
        lines << tr("Key type: %1").arg(keyType) << tr("SHA-256 fingerprint: %1").arg(fingerprint);
    }
    return lines.join(QLatin1Char('\n'));
}

QString FtpPeerIdentity::question() const
{
    if (kind == Kind::HostKey)
        return tr("Trust this host key for %1?").arg(serverName());
    return tr("Trust this certificate for %1?").arg(serverName());
}

bool FtpPeerIdentity::matchesFingerprint(const QString &given) const
{
    QString text = given.trimmed();
    if (text.startsWith(QLatin1String("SHA256:"), Qt::CaseInsensitive))
        text = text.mid(7);
    // Skips the seven characters of "SHA256:". An unset fingerprint leaves this empty, and the
    // checks below then refuse even empty input.
    const QString own = fingerprint.mid(7);
    if (kind == Kind::Certificate) {
        // Hex ignores case and colons, so "ab:cd" equals "ABCD"; base64 below is compared exactly
        // because its case carries data.
        const auto bare = [](QString hex) { return hex.remove(QLatin1Char(':')).toUpper(); };
        return !own.isEmpty() && bare(text) == bare(own);
    }
    // Base64 as OpenSSH prints it, with or without the padding.
    while (text.endsWith(QLatin1Char('=')))
        text.chop(1);
    return !own.isEmpty() && text == own;
}

bool FtpPeerIdentity::trust(QString *error) const
{
    if (kind == Kind::Certificate)
        return FtpTrustStore::pinCertificate(host, port, pem, error);
    if (kind == Kind::HostKey)
        return FtpTrustStore::addHostKey(host, port, keyType, keyBase64, error);
    return false;
}

QString FtpPeerIdentity::certificateFingerprint(const QByteArray &pem)
{
    const QByteArray der = derOf(pem);
    return der.isEmpty()
               ? QString()
               : QStringLiteral("SHA256:") + hexPairs(QCryptographicHash::hash(der, QCryptographicHash::Sha256));
}

QString FtpPeerIdentity::hostKeyFingerprint(const QByteArray &keyBase64)
{
    const QByteArray blob = QByteArray::fromBase64(keyBase64);
    return QStringLiteral("SHA256:")
           + QString::fromLatin1(
               QCryptographicHash::hash(blob, QCryptographicHash::Sha256).toBase64(QByteArray::OmitTrailingEquals));
}
