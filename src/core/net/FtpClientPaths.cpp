/*
 * Converts between the three spellings of a remote place: the address text a user types, names
 * with "\" between folders, and absolute server paths with "/". An address is split once into
 * protocol, host and port, with any failure carried as text in the returned struct instead of
 * being thrown. The path helpers work on strings alone and keep no state, so they can be called in
 * any order.
 */
#include "core/net/FtpClientPaths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("FtpClientPaths", text);
}

} // namespace

FtpServerAddress FtpClientPaths::parseServerAddress(const QString &text)
{
    FtpServerAddress address;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        address.error = tr("No server address given.");
        return address;
    }
    QString withScheme = trimmed;
    if (!trimmed.contains(QLatin1String("://")))
        withScheme.prepend(QLatin1String("ftp://"));
    const QUrl url(withScheme, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("ftp")) {
        address.protocol = FtpServerAddress::Protocol::Ftp;
    } else if (scheme == QLatin1String("ftps")) {
        address.protocol = FtpServerAddress::Protocol::FtpExplicitTls;
    } else if (scheme == QLatin1String("ftps-implicit")) {
        address.protocol = FtpServerAddress::Protocol::FtpImplicitTls;
    } else if (scheme == QLatin1String("sftp")) {
        address.protocol = FtpServerAddress::Protocol::Sftp;
    } else {
        address.error =
            tr("The server address %1 names an unknown protocol; use ftp://, ftps://, ftps-implicit:// or sftp://.")
                .arg(trimmed);
        return address;
    }
    if (!url.isValid() || url.host().isEmpty()) {
        address.error = tr("The server address %1 is not valid.").arg(trimmed);
        return address;
    }
    address.host = url.host();
    const int defaultPort = address.protocol == FtpServerAddress::Protocol::Sftp             ? 22
                            : address.protocol == FtpServerAddress::Protocol::FtpImplicitTls ? 990
                                                                                             : 21;
    address.port = url.port(defaultPort);
    return address;
}

QString FtpClientPaths::remoteFileName(const QString &directory, const QString &localPath)
{
    QString name = directory;
    if (!name.isEmpty() && !name.endsWith(QLatin1Char('\\')))
        name += QLatin1Char('\\');
    return name + QFileInfo(localPath).fileName();
}

QString FtpClientPaths::resolve(const QString &base, const QString &remoteName)
{
    QString path = remoteName;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A doubled "/" from this join does no harm, since the split below skips empty parts. With
    // base "/www", "a\..\b" becomes "/www/a/../b" and ends as "/www/b".
    if (!path.startsWith(QLatin1Char('/')))
        path = base + QLatin1Char('/') + path;
    QStringList parts;
    for (const QString &part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            // At the root there is nothing left to remove, so a surplus ".." is dropped and the
            // result stays below "/".
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    return QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

QString FtpClientPaths::toBackslashPath(const QString &serverPath)
{
    QString path = serverPath;
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return path;
}

bool FtpClientPaths::isAsciiFileName(const QString &fileName)
{
    // Only the text after the last dot counts: "page.html.bak" has the suffix "bak" and is not
    // ASCII.
    const QString suffix = QFileInfo(fileName).suffix();
    return suffix.compare(QLatin1String("htm"), Qt::CaseInsensitive) == 0
           || suffix.compare(QLatin1String("html"), Qt::CaseInsensitive) == 0;
}

QString FtpClientPaths::quotedForSftp(const QString &path)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar ch : path) {
        // The escape goes in front of the character, so a"b comes out as "a\"b" and the inner
        // quote does not end the argument.
        if (ch == QLatin1Char('"') || ch == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += ch;
    }
    return quoted + QLatin1Char('"');
}

QStringList FtpClientPaths::foldersDownTo(const QString &serverPath)
{
    QStringList folders;
    QString path;
    for (const QString &part : serverPath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // Each path extends the previous one, so parents come before children; an MKD sent for
        // each in this order finds its parent already made.
        path += QLatin1Char('/') + part;
        folders << path;
    }
    return folders;
}

bool FtpClientPaths::isSafeRemoteName(const QString &remoteName)
{
    for (const QChar ch : remoteName) {
        // CR and LF lie below 0x20; 0x7f is DEL. An empty name passes.
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f)
            return false;
    }
    return true;
}
