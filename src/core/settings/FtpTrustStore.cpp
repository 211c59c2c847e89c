/*
 * Certificates and SSH host keys are kept as files in the folder of the settings file, and lookups
 * are answered from them. Nothing is cached, so each call goes to the disk again. Writing and
 * looking up build a server's name in the same way, from fileSafe and the port for certificates
 * and through knownHostsName for keys; a change to either changes which stored entries are found.
 * Both kinds of write end in writeWhole.
 */
#include "core/settings/FtpTrustStore.h"

#include "core/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QSaveFile>

namespace {

// Known-hosts files of any size are read only this far.
constexpr qint64 kMaxKnownHostsSize = 4 * 1024 * 1024;

// A character other than a letter, number, dot or hyphen becomes an underscore, so "::1" gives
// "__1" and no path separator gets into the file name.
QString fileSafe(const QString &host)
{
    QString name;
    for (const QChar ch : host)
        name += ch.isLetterOrNumber() || ch == QLatin1Char('.') || ch == QLatin1Char('-') ? ch : QLatin1Char('_');
    return name;
}

// QSaveFile writes to a temporary file and puts it in place on commit, so a failed or short write
// leaves the old file as it was. A folder that could not be made shows up as a failed open.
// `error` may be null.
bool writeWhole(const QString &path, const QByteArray &bytes, QString *error)
{
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return true;
    }
    if (error)
        *error =
            FtpTrustStore::tr("%1 could not be written: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    return false;
}

// A missing or unreadable file gives empty bytes, which callers split into one empty line and
// skip.
QByteArray readBounded(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(kMaxKnownHostsSize) : QByteArray();
}

// One name of a known-hosts line: plain, or "|1|salt|hash" (HMAC-SHA1 of the name).
bool nameMatches(const QByteArray &pattern, const QByteArray &name)
{
    if (pattern.startsWith("|1|")) {
        const QList<QByteArray> parts = pattern.mid(3).split('|');
        if (parts.size() != 2)
            return false;
        // The salt is the HMAC key and the name its message. A hash cannot be turned back into a
        // name, so the name sought is hashed anew with each line's salt.
        const QByteArray mac =
            QMessageAuthenticationCode::hash(name, QByteArray::fromBase64(parts.at(0)), QCryptographicHash::Sha1);
        return mac == QByteArray::fromBase64(parts.at(1));
    }
    return pattern == name;
}

} // namespace

QString FtpTrustStore::folder()
{
    return QFileInfo(SettingsStore().fileName()).absolutePath();
}

QString FtpTrustStore::certificateFile(const QString &host, int port)
{
    const QString path = folder() + QStringLiteral("/trusted-certificates/%1_%2.pem").arg(fileSafe(host)).arg(port);
    return QFileInfo(path).isFile() ? path : QString();
}

bool FtpTrustStore::pinCertificate(const QString &host, int port, const QByteArray &pem, QString *error)
{
    const QString path = folder() + QStringLiteral("/trusted-certificates/%1_%2.pem").arg(fileSafe(host)).arg(port);
    return writeWhole(path, pem.endsWith('\n') ? pem : pem + '\n', error);
}

QString FtpTrustStore::knownHostsFile()
{
    return folder() + QStringLiteral("/known_hosts");
}

QString FtpTrustStore::knownHostsName(const QString &host, int port)
{
    // Port 2222 of "host" gives "[host]:2222".
    return port == 22 ? host : QStringLiteral("[%1]:%2").arg(host).arg(port);
}

bool FtpTrustStore::addHostKey(const QString &host, int port, const QString &keyType, const QByteArray &keyBase64,
                               QString *error)
{
    const QByteArray name = knownHostsName(host, port).toUtf8();
    QByteArray kept;
    // A changed key replaces the old line of that type; other servers' lines stay.
    for (const QByteArray &line : readBounded(knownHostsFile()).split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (line.trimmed().isEmpty())
            continue;
        // Name and type must both match, so a new ssh-ed25519 key leaves the server's ssh-rsa line
        // in place.
        if (fields.size() >= 2 && fields.at(0) == name && fields.at(1) == keyType.toUtf8())
            continue;
        // Splitting took the line end away, so it is put back here.
        kept += line + '\n';
    }
    kept += name + ' ' + keyType.toUtf8() + ' ' + keyBase64 + '\n';
    return writeWhole(knownHostsFile(), kept, error);
}

bool FtpTrustStore::knownHostsHold(const QString &file, const QString &host, int port, const QString &keyType,
                                   const QByteArray &keyBase64)
{
    const QByteArray name = knownHostsName(host, port).toUtf8();
    for (const QByteArray &line : readBounded(file).split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // A leading "@" marker shifts the fields by one, so such a line never counts as a match.
        if (fields.size() < 3 || fields.at(0).startsWith('#') || fields.at(0).startsWith('@'))
            continue;
        // Comparing type and key first means that names are hashed only for lines that hold this
        // very key.
        if (fields.at(1) != keyType.toUtf8() || fields.at(2) != keyBase64)
            continue;
        for (const QByteArray &pattern : fields.at(0).split(',')) {
            if (nameMatches(pattern, name))
                return true;
        }
    }
    return false;
}
