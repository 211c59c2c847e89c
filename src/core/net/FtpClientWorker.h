#pragma once

#include "core/net/FtpClientPaths.h"
#include "core/net/FtpPeerIdentity.h"

class FtpClientUploadSource;

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QString>

#include <atomic>
#include <vector>

#include <curl/curl.h>

// What one session logs in with.
struct FtpSessionSettings
{
    FtpServerAddress address;
    QString user;
    QString password;
    QString account;
    int connectTimeoutMs = 30000;
    // How long a server may take to answer a command, and to move any data at all.
    int responseTimeoutMs = 60000;
    QString trustedCertificates;
    // Whether the login lists the folder the server placed the user in.
    bool listLoginFolder = true;
    // The certificate the user trusted for this server (FtpTrustStore), if any.
    QString pinnedCertificate;
    // SFTP: the program's known-hosts file, and the user's, which is only read.
    QString knownHostsFile;
    QString userKnownHostsFile;
};

// The outcome of one operation of the worker.
struct FtpOperationResult
{
    enum class Kind { Login, List, Store, Retrieve, Commands, Logout };

    Kind kind = Kind::Login;
    bool ok = false;
    // The server's last reply code when there was one, else libcurl's error number.
    int code = 0;
    QString errorText;
    // Login: whether it got through (a login may succeed while its first listing fails).
    bool loggedIn = false;
    // Login: the folder the login placed the user in. List: the folder listed.
    QString directory;
    bool listed = false;
    // A listing, or the bytes of a retrieved file.
    QByteArray listing;
    // Login: the certificate or host key that was not trusted.
    FtpPeerIdentity peer;
    // The server could not be reached again: the session is over.
    bool connectionLost = false;
};
Q_DECLARE_METATYPE(FtpOperationResult)

// One line of the protocol log: libcurl's own note, a command sent or a server reply.
struct FtpLogLine
{
    enum class Kind { Info, Command, Reply };
    Kind kind = Kind::Info;
    int code = 0; // replies: the reply code
    QString text;
};
Q_DECLARE_METATYPE(FtpLogLine)

// Owns the libcurl handle and runs every operation on its own thread, one at a time, on one
// control connection. Reports through signals, which reach the client queued.
class FtpClientWorker : public QObject
{
    Q_OBJECT

public:
    FtpClientWorker();
    ~FtpClientWorker() override;

    // Set from any thread: the running transfer stops at its next progress report.
    std::atomic<bool> abortRequested{false};

    // These run on the worker's thread.
    void login(const FtpSessionSettings &settings);
    void list(const QString &serverPath);
    // With `resume` (image type only), continues the remote file from its present size.
    void store(const QString &localPath, const QString &serverPath, bool ascii, bool resume = false);
    // Reads a (small) remote file into the result's bytes.
    void retrieve(const QString &serverPath);
    // Sends commands on the control connection, one after another, stopping at the first that
    // fails unless it starts with "*". FTP commands; for SFTP "MKD" and "DELE" are sent as
    // "mkdir" and "rm".
    void commands(const QStringList &commands);
    void logout();

Q_SIGNALS:
    // The protocol lines of an operation, handed over in one batch when it ends: libcurl's
    // debug callback sits on the transfer path, and anything slow there (a signal per line
    // crossing threads) makes libcurl sit out a one-second poll on some transfers.
    void log(const QList<FtpLogLine> &lines);
    void progress(qint64 bytes);
    void finished(const FtpOperationResult &result);

private:
    static int debugCallback(CURL *handle, curl_infotype type, char *data, size_t size, void *self);
    static int progressCallback(void *self, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t uploadTotal,
                                curl_off_t uploadNow);
    static size_t writeCallback(char *data, size_t size, size_t count, void *self);
    static int hostKeyCallback(CURL *handle, const curl_khkey *known, const curl_khkey *found, curl_khmatch match,
                               void *self);
    static size_t readCallback(char *buffer, size_t size, size_t count, void *self);
    static int seekCallback(void *self, curl_off_t offset, int origin);

    // Opens the connection and logs in; `tls12Only` holds explicit TLS at version 1.2.
    FtpOperationResult openSession(const FtpSessionSettings &settings, bool tls12Only);
    void closeHandle();
    // A failed login's message: cannot connect, login refused (with the server's words), or a
    // certificate or host key not trusted (with what it is).
    void describeLoginFailure(FtpOperationResult &result);
    FtpPeerIdentity probeCertificate();
    // The server's last reply line of the running operation.
    QString lastReply() const;
    void storeOnce(const QString &localPath, const QString &serverPath, bool ascii, bool resume,
                   FtpOperationResult &result);
    // MKD of every folder above a server path, each allowed to fail where it exists.
    bool makeFoldersAbove(const QString &serverPath);
    // One try of commands(): sends them with no transfer; fills `result`.
    bool sendQuoted(const QStringList &commands, FtpOperationResult &result);
    static QString parentOf(const QString &serverPath);
    // After a failure that means the server cannot be reached: waits a little and says to try
    // again, until the pauses are used up; then marks the result as a lost connection.
    bool pauseBeforeReconnect(FtpOperationResult &result, int &reconnects);
    void prepareOperation();
    // Runs the transfer set up on the handle; fills code and error text of `result`.
    bool perform(FtpOperationResult &result);
    QByteArray url(const QString &serverPath, bool directory) const;
    QString mask(QString text) const;
    // "host:port" of the session, as a message shows it.
    QString serverName() const;
    void finish(const FtpOperationResult &result);
    // Turns the raw lines collected during the operation into log lines and hands them over.
    void flushLog();

    struct RawLine
    {
        curl_infotype type;
        QByteArray bytes;
    };

    CURL *m_curl = nullptr;
    // Transfers run through a multi handle of the session's own, which also keeps its
    // connection: curl_easy_perform waits up to a second in one poll when a data connection
    // is not ready at the moment it looks (seen on one store in five on a busy machine).
    CURLM *m_multi = nullptr;
    FtpSessionSettings m_settings;
    QByteArray m_hostPart;
    QByteArray m_listing;
    bool m_listingTooLarge = false;
    FtpClientUploadSource *m_source = nullptr;
    std::vector<RawLine> m_rawLog;
    qint64 m_lastProgress = -1;
    QElapsedTimer m_progressTimer;
    char m_errorBuffer[256] = {};
    FtpPeerIdentity m_peer;
    // Folders this session listed, made or stored into: a store into any other makes it first.
    QSet<QString> m_knownFolders;
};
