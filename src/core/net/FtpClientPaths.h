#pragma once

#include <QString>
#include <QStringList>

// Where an FTP session goes: parsed from the "Server address" text the user typed.
struct FtpServerAddress
{
    enum class Protocol { Ftp, FtpExplicitTls, FtpImplicitTls, Sftp };

    Protocol protocol = Protocol::Ftp;
    QString host;
    int port = 21;
    // Empty when the address can be used; otherwise why not.
    QString error;

    bool isValid() const { return error.isEmpty(); }
};

// Remote names and server paths. Windows build remote names with "\" between folders; the
// server sees "/". Server paths here are absolute, "/"-separated and without a trailing "/"
// (except the root "/").
class FtpClientPaths
{
public:
    // "host", "host:port", "ftp://host[:port]", "ftps://host[:port]" (explicit TLS: AUTH TLS on
    // the FTP port), "ftps-implicit://host[:port]" (TLS from the first byte, port 990),
    // "sftp://host[:port]". Anything after the host and port is ignored.
    static FtpServerAddress parseServerAddress(const QString &text);

    // The directory, a "\" unless the directory is empty or already ends in one, then the file
    // name of the local path.
    static QString remoteFileName(const QString &directory, const QString &localPath);

    // Every "\" as "/", made absolute against `base` (a server path), "." and ".." resolved.
    static QString resolve(const QString &base, const QString &remoteName);

    // A server path as the directory view shows it: "/a/b" -> "\a\b", "/" -> "\".
    static QString toBackslashPath(const QString &serverPath);

    // Files sent in ASCII type: ".HTM" and ".HTML", in any letter case.
    static bool isAsciiFileName(const QString &fileName);

    // A path as one argument of an SFTP command: in double quotes, '"' and '\\' escaped.
    static QString quotedForSftp(const QString &path);

    // The folders from the root down to a server path, each as a server path: "/a/b" -> "/a",
    // "/a/b"; "/" -> none.
    static QStringList foldersDownTo(const QString &serverPath);

    // Control characters would end the FTP command line early and start another one.
    static bool isSafeRemoteName(const QString &remoteName);
};
