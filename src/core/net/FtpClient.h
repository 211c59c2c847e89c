#pragma once

#include "core/net/FtpClientListing.h"
#include "core/net/FtpPeerIdentity.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QThread>

#include <memory>

class FtpClientWorker;
struct FtpLogLine;
struct FtpOperationResult;

// An FTP client for the upload windows and the command line. Every operation starts the work
// on the client's own thread and returns at once; the outcome arrives as signals on the
// caller's thread. One operation runs at a time, on one control connection, with passive data
// connections. Remote names may use "\" between folders; the server sees "/".
//
// Addresses: a bare host name (port 21 unless "host:port") is plain FTP; "ftps://host" is FTP
// with explicit TLS, "ftps-implicit://host" FTP with TLS from the start (port 990), both with a
// verified certificate or one the user trusted; "sftp://host" is SFTP to a known host.
// The password never appears in any status, reply or error text: PASS shows as "PASS ****".
class FtpClient : public QObject
{
    Q_OBJECT

public:
    enum class TransferType { Ascii, Image };
    // Codes of status texts: libcurl's own notes, commands sent, bytes moved.
    enum StatusCode { StatusInfo = 0, StatusCommand = 1, StatusProgress = 2 };
    // Error codes of the client's own checks (server replies and libcurl errors use theirs).
    enum ErrorCode {
        ErrorBusy = -1,
        ErrorNotConnected = -2,
        ErrorLocalFile = -3,
        ErrorBadName = -4,
        ErrorTooLarge = -5
    };

    explicit FtpClient(QObject *parent = nullptr);
    ~FtpClient() override;

    // Logs in, then lists the folder the server placed the user in (unless told not to by
    // setListingAtLogin). False when not started.
    bool login(const QString &server, const QString &user, const QString &password, const QString &account = QString());
    // Lists a folder and makes it the current one; relative to the current folder.
    bool changeDirectory(const QString &path);
    // Stores (STOR) a local file from its start, replacing a remote file of that name, in the
    // transfer type set beforehand. A relative remote name is taken from the login folder.
    // Not started while busy or not logged in, or when the local file does not exist.
    bool store(const QString &localPath, const QString &remoteName);
    // Continues a store that broke off: appends (APPE) the part of the local file beyond the
    // remote file's present size; a missing remote file is stored whole. Image type only.
    bool resumeStore(const QString &localPath, const QString &remoteName);
    // Reads a small remote file (at most 8 MiB); its bytes are retrievedData() afterwards.
    bool retrieve(const QString &remoteName);
    // Makes a remote folder and the folders above it that are missing (MKD, each allowed to
    // fail where the folder exists); a listing afterwards shows whether it is there. When it
    // is not, that listing fails with the server's refusal of the MKD, which says why.
    bool makeDirectory(const QString &remoteName);
    // Deletes a remote file (DELE).
    bool remove(const QString &remoteName);
    // Logs out (QUIT) after the running operation.
    void logout();
    // Ends the running operation at libcurl's next progress report (within a piece of a
    // transfer); it fails with libcurl's "callback aborted".
    void abort();

    // Whether login() lists the login folder (directoryListed follows); on by default, for the
    // windows that show it. Off, a login costs no data connection: for a caller that lists only
    // the folders it works in.
    void setListingAtLogin(bool list) { m_listingAtLogin = list; }
    bool listingAtLogin() const { return m_listingAtLogin; }

    void setTransferType(TransferType type) { m_transferType = type; }
    TransferType transferType() const { return m_transferType; }

    bool isBusy() const { return m_pending > 0; }
    // False again once an operation found the server gone and could not reach it again after
    // a few short pauses (its error says so, naming the server and the reason).
    bool isConnected() const { return m_connected; }
    // Bytes moved so far by the current (or last) store.
    qint64 bytesTransferred() const { return m_bytesTransferred; }
    // The folder the server last listed as "/"-separated path; empty before the first listing.
    QString currentDirectory() const { return m_currentDirectory; }
    // The folder the login placed the user in.
    QString loginDirectory() const { return m_loginDirectory; }
    bool lastOperationSucceeded() const { return m_lastSucceeded; }
    // The server's reply code of the last operation when it failed with one, else libcurl's
    // error number (or one of ErrorCode).
    int lastErrorCode() const { return m_lastErrorCode; }
    // Why the last operation failed, as the error signal said.
    QString lastErrorText() const { return m_lastErrorText; }
    QByteArray retrievedData() const { return m_retrieved; }
    // After a login refused for a certificate or host key the user does not trust (yet): what
    // it is, to be shown before trusting it (FtpPeerIdentity::trust) and logging in again.
    FtpPeerIdentity untrustedPeer() const { return m_untrustedPeer; }
    // A server path ("/"-separated, absolute) for a remote name as the windows write it.
    QString serverPathOf(const QString &remoteName) const;

    void setTimeouts(int connectMs, int responseMs);
    // Certificates (a PEM file) trusted for ftps:// in place of the system's authorities; for
    // a server with a certificate of its own making. Empty: the system's authorities.
    void setTrustedCertificates(const QString &pemFile);

Q_SIGNALS:
    void connected();
    void disconnected();
    void error(int code, const QString &text);
    void loginError(int code, const QString &text);
    void status(int code, const QString &text);
    void reply(int code, const QString &text);
    // A folder was listed and is now the current one.
    void directoryListed(const QString &serverPath, const QList<FtpListingEntry> &entries);
    void busyChanged(bool busy);

private:
    bool refuseWhenBusy();
    bool startCommands(const QStringList &commands);
    bool startStore(const QString &localPath, const QString &remoteName, bool resume);
    void begin();
    void onFinished(const FtpOperationResult &result);
    void onLog(const QList<FtpLogLine> &lines);
    void onProgress(qint64 bytes);
    void failLocally(int code, const QString &text);

    QThread m_thread;
    FtpClientWorker *m_worker;
    TransferType m_transferType = TransferType::Ascii;
    bool m_listingAtLogin = true;
    int m_pending = 0;
    bool m_connected = false;
    bool m_loginPending = false;
    bool m_lastSucceeded = false;
    int m_lastErrorCode = 0;
    QString m_lastErrorText;
    QByteArray m_retrieved;
    qint64 m_bytesTransferred = 0;
    QString m_currentDirectory;
    QString m_loginDirectory;
    int m_connectTimeoutMs = 30000;
    int m_responseTimeoutMs = 60000;
    QString m_trustedCertificates;
    FtpPeerIdentity m_untrustedPeer;
    // The folder makeDirectory last made and the server's last refusal meanwhile, kept for the
    // operation that follows it.
    bool m_makingFolder = false;
    QString m_madeFolder;
    QString m_folderRefusal;
};
