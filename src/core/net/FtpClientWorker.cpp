#include "core/net/FtpClientWorker.h"

#include "core/net/CurlGlobal.h"
#include "core/net/FtpClientUploadSource.h"
#include "core/settings/FtpTrustStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <iterator>

namespace {

constexpr qsizetype kMaxListingSize = 8 * 1024 * 1024;
// FtpClient::ErrorTooLarge: a listing or a retrieved file over kMaxListingSize.
constexpr int kTooLargeCode = -5;
constexpr qint64 kProgressIntervalMs = 200;
constexpr int kLongestPollMs = 100;
// "522 SSL connection failed: session reuse required": vsftpd refused a data connection that
// did not resume the control connection's TLS session. Over TLS 1.3 (a server that refuses
// 1.2) a fresh ticket has usually arrived by the next try.
constexpr int kReuseRequired = 522;
constexpr int kReuseRetries = 2;
// A server that cannot be reached any more (libcurl finds the connection gone and cannot
// make a new one, or the server says it is closing): tried again after these pauses, then the
// operation fails as a lost connection and the client logs out.
constexpr int kReconnectPausesMs[] = {250, 1000, 2500};
// FtpClient::ErrorLocalFile: a local file that could not be read.
constexpr int kLocalFileCode = -3;

// An IPv6 address is written in brackets before a port.
bool isIpv6(const QString &host)
{
    // The port is kept apart from the host, and neither a host name nor an IPv4 address holds a
    // colon.
    return host.contains(QLatin1Char(':'));
}

QString bracketed(const QString &host)
{
    return QLatin1Char('[') + host + QLatin1Char(']');
}

bool isTls(FtpServerAddress::Protocol protocol)
{
    return protocol == FtpServerAddress::Protocol::FtpExplicitTls
           || protocol == FtpServerAddress::Protocol::FtpImplicitTls;
}

// SFTP is optional in a libcurl build, so the library in use is asked at run time. Its protocol
// list ends with a null pointer and has lower-case names, which matters because the comparison is
// case-sensitive.
bool curlSpeaks(const char *protocol)
{
    const curl_version_info_data *info = curl_version_info(CURLVERSION_NOW);
    for (const char *const *name = info->protocols; name && *name; ++name) {
        if (qstrcmp(*name, protocol) == 0)
            return true;
    }
    return false;
}

} // namespace

FtpClientWorker::FtpClientWorker()
{
    curlGlobalReady();
}

FtpClientWorker::~FtpClientWorker()
{
    closeHandle();
}

// Leaves both pointers null, so a second call does nothing and the other operations see from
// m_curl that there is no session. The easy handle goes first, since the multi handle must outlive
// the transfers it served.
void FtpClientWorker::closeHandle()
{
    if (m_curl) {
        curl_easy_cleanup(m_curl);
        m_curl = nullptr;
    }
    if (m_multi) {
        // Closes the connection it keeps, with QUIT when it is still open.
        curl_multi_cleanup(m_multi);
        m_multi = nullptr;
    }
}

void FtpClientWorker::login(const FtpSessionSettings &settings)
{
    FtpOperationResult result = openSession(settings, true);
    if (!result.loggedIn && result.code == int(CURLE_SSL_CONNECT_ERROR) && isTls(settings.address.protocol))
        result = openSession(settings, false);
    finish(result);
}

FtpOperationResult FtpClientWorker::openSession(const FtpSessionSettings &settings, bool tls12Only)
{
    closeHandle();
    m_knownFolders.clear();
    m_knownFolders.insert(QStringLiteral("/"));
    m_rawLog.clear();
    m_settings = settings;
    FtpOperationResult result;
    result.kind = FtpOperationResult::Kind::Login;

    const bool sftp = settings.address.protocol == FtpServerAddress::Protocol::Sftp;
    if (!settings.address.isValid()) {
        result.errorText = settings.address.error;
        return result;
    }
    if (sftp && !curlSpeaks("sftp")) {
        result.errorText = tr("This system's libcurl cannot speak SFTP; use ftp:// or ftps:// instead.");
        return result;
    }
    m_curl = curl_easy_init();
    m_multi = curl_multi_init();
    if (!m_curl || !m_multi) {
        closeHandle();
        result.errorText = tr("The FTP library could not be started.");
        return result;
    }

    const QString &host = settings.address.host;
    const QByteArray hostText = isIpv6(host) ? bracketed(host).toLatin1() : QUrl::toAce(host);
    const bool implicitTls = settings.address.protocol == FtpServerAddress::Protocol::FtpImplicitTls;
    // libcurl's "ftps://" is TLS from the first byte (implicit); explicit TLS is "ftp://" with AUTH TLS.
    m_hostPart = QByteArray(sftp          ? "sftp://"
                            : implicitTls ? "ftps://"
                                          : "ftp://")
                 + hostText + ':' + QByteArray::number(settings.address.port);
    m_peer = FtpPeerIdentity();

    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(m_curl, CURLOPT_DEBUGFUNCTION, &FtpClientWorker::debugCallback);
    curl_easy_setopt(m_curl, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_errorBuffer);
    curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &FtpClientWorker::progressCallback);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &FtpClientWorker::writeCallback);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(m_curl, CURLOPT_READFUNCTION, &FtpClientWorker::readCallback);
    curl_easy_setopt(m_curl, CURLOPT_READDATA, this);
    curl_easy_setopt(m_curl, CURLOPT_SEEKFUNCTION, &FtpClientWorker::seekCallback);
    curl_easy_setopt(m_curl, CURLOPT_SEEKDATA, this);
    curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, sftp ? "sftp" : implicitTls ? "ftps" : "ftp");
    curl_easy_setopt(m_curl, CURLOPT_USERNAME, settings.user.toUtf8().constData());
    curl_easy_setopt(m_curl, CURLOPT_PASSWORD, settings.password.toUtf8().constData());
    if (!settings.account.isEmpty())
        curl_easy_setopt(m_curl, CURLOPT_FTP_ACCOUNT, settings.account.toUtf8().constData());
    // Passive data connections (EPSV, falling back to PASV), never the server's own address.
    curl_easy_setopt(m_curl, CURLOPT_FTP_USE_EPSV, 1L);
    curl_easy_setopt(m_curl, CURLOPT_FTP_SKIP_PASV_IP, 1L);
    // A dead server must not hang the window for ever.
    curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT_MS, long(settings.connectTimeoutMs));
    curl_easy_setopt(m_curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(qMax(1, settings.responseTimeoutMs / 1000)));
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, long(qMax(1, settings.responseTimeoutMs / 1000)));
    if (isTls(settings.address.protocol)) {
        curl_easy_setopt(m_curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        // Data connections must resume the control connection's TLS session (vsftpd's and
        // proftpd's default). A TLS 1.2 session resumes any number of times; TLS 1.3 tickets are
        // single-use and arrive on an upload's data connection after libcurl stopped reading
        // it, so every few stores would find no fresh ticket and be refused ("522 … session
        // reuse required"). A server that refuses TLS 1.2 is asked again without the limit.
        if (tls12Only)
            curl_easy_setopt(m_curl, CURLOPT_SSLVERSION,
                             long(CURL_SSLVERSION_TLSv1_2) | long(CURL_SSLVERSION_MAX_TLSv1_2));
        curl_easy_setopt(m_curl, CURLOPT_SSL_SESSIONID_CACHE, 1L);
        curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!settings.trustedCertificates.isEmpty()) {
            curl_easy_setopt(m_curl, CURLOPT_CAINFO, QFile::encodeName(settings.trustedCertificates).constData());
            curl_easy_setopt(m_curl, CURLOPT_CAPATH, nullptr);
        } else if (!settings.pinnedCertificate.isEmpty()) {
            // The certificate the user trusted for this server is the only one that passes,
            // whatever names it carries (libcurl takes a lone certificate as the chain's end).
            curl_easy_setopt(m_curl, CURLOPT_CAINFO, QFile::encodeName(settings.pinnedCertificate).constData());
            curl_easy_setopt(m_curl, CURLOPT_CAPATH, nullptr);
            curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYHOST, 0L);
        }
    }
    if (sftp) {
        // Only hosts the user trusts: keys in the program's own known-hosts file, or in the
        // user's. An unknown or changed key is refused and shown to the user.
        curl_easy_setopt(m_curl, CURLOPT_SSH_KNOWNHOSTS, QFile::encodeName(settings.knownHostsFile).constData());
        curl_easy_setopt(m_curl, CURLOPT_SSH_KEYFUNCTION, &FtpClientWorker::hostKeyCallback);
        curl_easy_setopt(m_curl, CURLOPT_SSH_KEYDATA, this);
        curl_easy_setopt(m_curl, CURLOPT_SSH_AUTH_TYPES, long(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
    }

    prepareOperation();
    // An empty path lists the folder the login placed us in, without changing folder; without
    // a body libcurl only logs in and learns that folder (PWD).
    curl_easy_setopt(m_curl, CURLOPT_URL, (m_hostPart + (sftp ? "/~/" : "/")).constData());
    if (!settings.listLoginFolder)
        curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
    result.ok = perform(result);
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 0L);
    char *entryPath = nullptr;
    curl_easy_getinfo(m_curl, CURLINFO_FTP_ENTRY_PATH, &entryPath);
    if (!result.ok && m_listingTooLarge && !entryPath) {
        // The login went through but its listing was too large, and libcurl dropped the
        // connection with the folder it learnt: log in again without a listing to learn it.
        const QString listingTooLarge = result.errorText;
        const int code = result.code;
        FtpOperationResult again;
        prepareOperation();
        curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
        perform(again);
        curl_easy_setopt(m_curl, CURLOPT_NOBODY, 0L);
        curl_easy_getinfo(m_curl, CURLINFO_FTP_ENTRY_PATH, &entryPath);
        result.errorText = listingTooLarge;
        result.code = code;
    }
    result.loggedIn = result.ok || entryPath != nullptr;
    result.directory =
        FtpClientPaths::resolve(QStringLiteral("/"), entryPath ? QString::fromUtf8(entryPath) : QString());
    result.listed = result.ok && settings.listLoginFolder;
    result.listing = m_listing;
    if (!result.loggedIn) {
        describeLoginFailure(result);
        closeHandle();
    }
    return result;
}

void FtpClientWorker::describeLoginFailure(FtpOperationResult &result)
{
    const QString server = serverName();
    const QString reason = result.errorText;
    const bool sftp = m_settings.address.protocol == FtpServerAddress::Protocol::Sftp;
    switch (result.code) {
    case CURLE_PEER_FAILED_VERIFICATION:
        if (!sftp) {
            m_peer = probeCertificate();
            m_peer.changed = !m_settings.pinnedCertificate.isEmpty();
        }
        if (!m_peer.isSet())
            break;
        result.peer = m_peer;
        if (m_peer.kind == FtpPeerIdentity::Kind::HostKey) {
            result.errorText = m_peer.changed ? tr("WARNING: the host key of %1 has changed since you trusted it: "
                                                   "another server may be posing as it. Nothing was sent.")
                                                    .arg(server)
                                              : tr("The host key of %1 is not known yet.").arg(server);
        } else {
            result.errorText = m_peer.changed ? tr("WARNING: the certificate of %1 has changed since you trusted it: "
                                                   "another server may be posing as it. Nothing was sent.")
                                                    .arg(server)
                                              : tr("The certificate of %1 is not trusted: %2").arg(server, reason);
        }
        result.errorText += QStringLiteral("\n\n") + m_peer.details();
        return;
    case 530:
    case CURLE_LOGIN_DENIED:
        result.errorText = tr("%1 refused the login of %2: %3")
                               .arg(server, m_settings.user, lastReply().isEmpty() ? reason : lastReply());
        return;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_SSH:
        result.errorText = tr("Cannot connect to %1: %2").arg(server, reason);
        return;
    default:
        break;
    }
    if (!reason.contains(server))
        result.errorText = tr("The login to %1 failed: %2").arg(server, reason);
}

FtpPeerIdentity FtpClientWorker::probeCertificate()
{
    // A second connection that takes any certificate, only to show the user which one the
    // server has: it logs in as "anonymous", never with the user's password.
    FtpPeerIdentity peer;
    CURL *probe = curl_easy_init();
    if (!probe)
        return peer;
    const bool implicitTls = m_settings.address.protocol == FtpServerAddress::Protocol::FtpImplicitTls;
    curl_easy_setopt(probe, CURLOPT_URL, (m_hostPart + "/").constData());
    curl_easy_setopt(probe, CURLOPT_PROTOCOLS_STR, implicitTls ? "ftps" : "ftp");
    curl_easy_setopt(probe, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(probe, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(probe, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(probe, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(probe, CURLOPT_CERTINFO, 1L);
    curl_easy_setopt(probe, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(probe, CURLOPT_USERNAME, "anonymous");
    curl_easy_setopt(probe, CURLOPT_PASSWORD, "");
    curl_easy_setopt(probe, CURLOPT_CONNECTTIMEOUT_MS, long(m_settings.connectTimeoutMs));
    curl_easy_setopt(probe, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(qMax(1, m_settings.responseTimeoutMs / 1000)));
    curl_easy_perform(probe);
    curl_certinfo *info = nullptr;
    if (curl_easy_getinfo(probe, CURLINFO_CERTINFO, &info) == CURLE_OK && info && info->num_of_certs > 0) {
        for (curl_slist *field = info->certinfo[0]; field; field = field->next) {
            const QByteArray line(field->data);
            const qsizetype colon = line.indexOf(':');
            const QByteArray name = line.left(colon);
            const QString value = QString::fromUtf8(line.mid(colon + 1)).trimmed();
            if (name == "Subject")
                peer.subject = value;
            else if (name == "Issuer")
                peer.issuer = value;
            else if (name == "Start date")
                peer.validFrom = value;
            else if (name == "Expire date")
                peer.validUntil = value;
            else if (name == "Cert")
                peer.pem = line.mid(colon + 1);
        }
        peer.fingerprint = FtpPeerIdentity::certificateFingerprint(peer.pem);
        if (!peer.fingerprint.isEmpty()) {
            peer.kind = FtpPeerIdentity::Kind::Certificate;
            peer.host = m_settings.address.host;
            peer.port = m_settings.address.port;
        }
    }
    curl_easy_cleanup(probe);
    return peer;
}

QString FtpClientWorker::lastReply() const
{
    for (auto it = m_rawLog.crbegin(); it != m_rawLog.crend(); ++it) {
        if (it->type != CURLINFO_HEADER_IN)
            continue;
        const QString text = QString::fromUtf8(it->bytes).trimmed();
        if (!text.isEmpty())
            return mask(text.section(QLatin1Char('\n'), -1).trimmed());
    }
    return QString();
}

void FtpClientWorker::list(const QString &serverPath)
{
    FtpOperationResult result;
    result.kind = FtpOperationResult::Kind::List;
    result.directory = serverPath;
    if (!m_curl) {
        result.errorText = tr("Not connected.");
        finish(result);
        return;
    }
    prepareOperation();
    // Changing into the folder first shows whether it is one.
    curl_easy_setopt(m_curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(m_curl, CURLOPT_URL, url(serverPath, true).constData());
    int reconnects = 0;
    do
        result.ok = perform(result);
    while (!result.ok && pauseBeforeReconnect(result, reconnects));
    if (result.ok)
        m_knownFolders.insert(serverPath);
    result.listed = result.ok;
    result.listing = m_listing;
    finish(result);
}

void FtpClientWorker::store(const QString &localPath, const QString &serverPath, bool ascii, bool resume)
{
    FtpOperationResult result;
    result.kind = FtpOperationResult::Kind::Store;
    result.directory = serverPath;
    if (!m_curl) {
        result.errorText = tr("Not connected.");
        finish(result);
        return;
    }
    // A folder not seen yet in this session (the feed's, the media's) is made before the first
    // store into it: a store into a missing folder would fail, and some servers (proftpd with
    // TLS) then break off the data connection in a way that leaves libcurl reading the
    // replies out of step.
    const bool sftp = m_settings.address.protocol == FtpServerAddress::Protocol::Sftp;
    const QString folder = parentOf(serverPath);
    if (!sftp && !m_knownFolders.contains(folder) && makeFoldersAbove(serverPath))
        m_knownFolders.insert(folder);
    int reconnects = 0;
    for (int attempt = 0;; ++attempt) {
        storeOnce(localPath, serverPath, ascii, resume, result);
        if (result.ok || abortRequested.load())
            break;
        if (result.code == kReuseRequired && attempt < kReuseRetries)
            continue;
        if (!pauseBeforeReconnect(result, reconnects))
            break;
    }
    if (result.ok)
        m_knownFolders.insert(folder);
    // A transfer broken off half-way leaves only libcurl's words; say which file and where
    // (a lost connection's message names the server, and is about more than this file).
    if (!result.ok && !result.connectionLost)
        result.errorText = tr("%1 was not stored as %2 on %3: %4")
                               .arg(QDir::toNativeSeparators(localPath), serverPath, serverName(), result.errorText);
    finish(result);
}

void FtpClientWorker::storeOnce(const QString &localPath, const QString &serverPath, bool ascii, bool resume,
                                FtpOperationResult &result)
{
    FtpClientUploadSource source(localPath, ascii);
    if (!source.open()) {
        result.ok = false;
        result.code = kLocalFileCode;
        result.errorText = tr("Cannot read %1: %2").arg(QDir::toNativeSeparators(localPath), source.errorString());
        return;
    }
    prepareOperation();
    m_source = &source;
    curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(source.knownSize()));
    // SFTP has no text type: libcurl would still turn every LF into CR LF.
    const bool sftp = m_settings.address.protocol == FtpServerAddress::Protocol::Sftp;
    curl_easy_setopt(m_curl, CURLOPT_TRANSFERTEXT, ascii && !sftp ? 1L : 0L);
    // SFTP makes missing folders on the way; FTP stores go by full path, and the upload
    // run makes the remote folder with MKD before the first store.
    curl_easy_setopt(m_curl, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
    // The whole path in the STOR command, whatever folder the connection is in.
    curl_easy_setopt(m_curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(m_curl, CURLOPT_URL, url(serverPath, false).constData());
    // Continuing a broken store: libcurl asks the server for the file's size (SIZE), moves
    // the local file there and appends the rest (APPE); a missing file is stored whole.
    if (resume && !ascii)
        curl_easy_setopt(m_curl, CURLOPT_RESUME_FROM_LARGE, curl_off_t(-1));
    result.errorText.clear();
    result.ok = perform(result);
    curl_off_t sent = 0;
    curl_easy_getinfo(m_curl, CURLINFO_SIZE_UPLOAD_T, &sent);
    Q_EMIT progress(qint64(sent));
    m_source = nullptr;
    // A file that shrank while it was sent is a failed store, not a cancelled one.
    if (!result.ok && source.shrank())
        result.errorText = source.errorString();
}

bool FtpClientWorker::pauseBeforeReconnect(FtpOperationResult &result, int &reconnects)
{
    const bool lost =
        result.code == CURLE_COULDNT_CONNECT || result.code == CURLE_COULDNT_RESOLVE_HOST || result.code == 421;
    if (!lost || abortRequested.load())
        return false;
    if (reconnects >= int(std::size(kReconnectPausesMs))) {
        result.connectionLost = true;
        result.errorText = tr("The connection to %1 was lost and could not be made again (%2 tries): %3")
                               .arg(serverName())
                               .arg(reconnects + 1)
                               .arg(result.errorText);
        return false;
    }
    // Short steps, so that a cancel is not kept waiting.
    QDeadlineTimer pause(kReconnectPausesMs[reconnects++]);
    while (!pause.hasExpired() && !abortRequested.load())
        QThread::msleep(20);
    return !abortRequested.load();
}

QString FtpClientWorker::parentOf(const QString &serverPath)
{
    const qsizetype slash = serverPath.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : serverPath.left(slash);
}

bool FtpClientWorker::makeFoldersAbove(const QString &serverPath)
{
    QStringList commands;
    for (const QString &folder : FtpClientPaths::foldersDownTo(parentOf(serverPath)))
        commands << QStringLiteral("*MKD ") + folder;
    FtpOperationResult made;
    return !commands.isEmpty() && sendQuoted(commands, made);
}

void FtpClientWorker::retrieve(const QString &serverPath)
{
    FtpOperationResult result;
    result.kind = FtpOperationResult::Kind::Retrieve;
    result.directory = serverPath;
    if (!m_curl) {
        result.errorText = tr("Not connected.");
    } else {
        prepareOperation();
        curl_easy_setopt(m_curl, CURLOPT_URL, url(serverPath, false).constData());
        int reconnects = 0;
        do
            result.ok = perform(result);
        while (!result.ok && pauseBeforeReconnect(result, reconnects));
        result.listing = m_listing;
        m_listing.clear();
    }
    finish(result);
}

void FtpClientWorker::commands(const QStringList &commands)
{
    FtpOperationResult result;
    result.kind = FtpOperationResult::Kind::Commands;
    if (!m_curl) {
        result.errorText = tr("Not connected.");
        finish(result);
        return;
    }
    int reconnects = 0;
    do
        result.ok = sendQuoted(commands, result);
    while (!result.ok && pauseBeforeReconnect(result, reconnects));
    finish(result);
}

bool FtpClientWorker::sendQuoted(const QStringList &commands, FtpOperationResult &result)
{
    const bool sftp = m_settings.address.protocol == FtpServerAddress::Protocol::Sftp;
    curl_slist *list = nullptr;
    for (QString command : commands) {
        if (sftp) {
            const bool optional = command.startsWith(QLatin1Char('*'));
            QString bare = optional ? command.mid(1) : command;
            // libcurl's SFTP commands end a path at its first blank unless it is quoted.
            if (bare.startsWith(QLatin1String("MKD ")))
                bare = QStringLiteral("mkdir ") + FtpClientPaths::quotedForSftp(bare.mid(4));
            else if (bare.startsWith(QLatin1String("DELE ")))
                bare = QStringLiteral("rm ") + FtpClientPaths::quotedForSftp(bare.mid(5));
            command = optional ? QLatin1Char('*') + bare : bare;
        }
        list = curl_slist_append(list, command.toUtf8().constData());
    }
    prepareOperation();
    curl_easy_setopt(m_curl, CURLOPT_QUOTE, list);
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(m_curl, CURLOPT_URL, (m_hostPart + (sftp ? "/~/" : "/")).constData());
    const bool ok = perform(result);
    curl_easy_setopt(m_curl, CURLOPT_QUOTE, nullptr);
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 0L);
    curl_slist_free_all(list);
    return ok;
}

// Succeeds without a session as well.
void FtpClientWorker::logout()
{
    closeHandle();
    FtpOperationResult result;
    result.kind = FtpOperationResult::Kind::Logout;
    result.ok = true;
    finish(result);
}

void FtpClientWorker::prepareOperation()
{
    m_listing.clear();
    m_listingTooLarge = false;
    m_source = nullptr;
    m_lastProgress = -1;
    m_progressTimer.start();
    m_errorBuffer[0] = '\0';
    curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(m_curl, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(-1));
    curl_easy_setopt(m_curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(m_curl, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_NONE));
    curl_easy_setopt(m_curl, CURLOPT_RESUME_FROM_LARGE, curl_off_t(0));
}

bool FtpClientWorker::perform(FtpOperationResult &result)
{
    CURLcode code = CURLE_OK;
    if (const CURLMcode added = curl_multi_add_handle(m_multi, m_curl); added != CURLM_OK) {
        result.code = int(CURLE_FAILED_INIT);
        result.errorText = QString::fromUtf8(curl_multi_strerror(added));
        return false;
    }
    // Short polls, growing while nothing happens: a step libcurl does not wait on a socket
    // for costs a millisecond or two, never a second.
    int running = 1;
    int waitMs = 1;
    while (running) {
        if (const CURLMcode step = curl_multi_perform(m_multi, &running); step != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            qstrncpy(m_errorBuffer, curl_multi_strerror(step), sizeof m_errorBuffer);
            break;
        }
        if (!running)
            break;
        int active = 0;
        curl_multi_poll(m_multi, nullptr, 0, waitMs, &active);
        waitMs = active > 0 ? 1 : std::min(waitMs * 2, kLongestPollMs);
    }
    int left = 0;
    while (CURLMsg *message = curl_multi_info_read(m_multi, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == m_curl)
            code = message->data.result;
    }
    curl_multi_remove_handle(m_multi, m_curl);
    long response = 0;
    curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &response);
    if (code == CURLE_OK) {
        result.code = int(response);
        return true;
    }
    result.code = response >= 400 ? int(response) : int(code);
    if (m_listingTooLarge) {
        result.code = kTooLargeCode;
        const int mebibytes = int(kMaxListingSize / (1024 * 1024));
        result.errorText = result.kind == FtpOperationResult::Kind::Retrieve
                               ? tr("%1 is larger than %2 MiB, the most that is read of a remote file.")
                                     .arg(result.directory)
                                     .arg(mebibytes)
                               : tr("The listing of %1 is larger than %2 MiB, the most that is read of a listing.")
                                     .arg(result.directory.isEmpty() ? QStringLiteral("/") : result.directory)
                                     .arg(mebibytes);
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        result.errorText = tr("Cancelled.");
    } else if (const QString reply = response >= 400 ? lastReply() : QString(); !reply.isEmpty()) {
        // The server's own words ("553 Could not create file.") say more than libcurl's.
        result.errorText = reply;
    } else {
        result.errorText = mask(QString::fromUtf8(m_errorBuffer[0] ? m_errorBuffer : curl_easy_strerror(code)));
    }
    return false;
}

// Each part is encoded by itself, so the slashes stay separators while "#", "?" or ";" in a name
// lose their URL meaning. "/pub/my file" gives "/%2Fpub/my%20file" for FTP and "/pub/my%20file"
// for SFTP; the FTP root gives "/%2F". Doubled and trailing slashes of the input are dropped.
QByteArray FtpClientWorker::url(const QString &serverPath, bool directory) const
{
    QByteArray path;
    for (const QString &part : serverPath.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        path += '/' + QUrl::toPercentEncoding(part);
    if (m_settings.address.protocol != FtpServerAddress::Protocol::Sftp) {
        // "%2F" makes the path absolute on an FTP server; a plain one is taken from the login folder.
        path = "/%2F" + path.mid(1);
    } else if (path.isEmpty()) {
        path = "/";
    }
    if (directory && !path.endsWith('/'))
        path += '/';
    return m_hostPart + path;
}

// Keeps the host as the settings have it, not in the ASCII form used in the URL.
QString FtpClientWorker::serverName() const
{
    const QString &host = m_settings.address.host;
    return (isIpv6(host) ? bracketed(host) : host) + QLatin1Char(':') + QString::number(m_settings.address.port);
}

// A PASS command is replaced as a whole, however short the password; in other texts each
// occurrence of the password is replaced.
QString FtpClientWorker::mask(QString text) const
{
    if (text.startsWith(QLatin1String("PASS "), Qt::CaseInsensitive))
        return QStringLiteral("PASS ****");
    // Short passwords would mask ordinary words; longer ones never show anywhere.
    if (m_settings.password.size() >= 3)
        text.replace(m_settings.password, QStringLiteral("****"));
    return text;
}

// The log goes first, so a receiver already has the lines of an operation when its result arrives.
void FtpClientWorker::finish(const FtpOperationResult &result)
{
    flushLog();
    Q_EMIT finished(result);
}

// Converts the collected bytes after the transfer, with mask() applied to each text before it
// leaves the worker.
void FtpClientWorker::flushLog()
{
    if (m_rawLog.empty())
        return;
    QList<FtpLogLine> lines;
    lines.reserve(qsizetype(m_rawLog.size()));
    for (const RawLine &raw : m_rawLog) {
        switch (raw.type) {
        case CURLINFO_TEXT:
            if (const QString text = QString::fromUtf8(raw.bytes).trimmed(); !text.isEmpty())
                lines.append({FtpLogLine::Kind::Info, 0, mask(text)});
            break;
        case CURLINFO_HEADER_OUT:
            lines.append({FtpLogLine::Kind::Command, 0, mask(QString::fromUtf8(raw.bytes).trimmed())});
            break;
        case CURLINFO_HEADER_IN: {
            // The code carries over to the lines after it in the same block: "230-Welcome" sets
            // 230, and a following line without digits is logged with 230 too.
            int code = 0;
            for (QByteArray line : raw.bytes.split('\n')) {
                while (line.endsWith('\r'))
                    line.chop(1);
                if (line.isEmpty())
                    continue;
                // The casts matter for bytes above 127: a negative char passed to isdigit is
                // undefined behaviour.
                if (line.size() >= 3 && std::isdigit(uchar(line[0])) && std::isdigit(uchar(line[1]))
                    && std::isdigit(uchar(line[2])))
                    code = line.left(3).toInt();
                lines.append({FtpLogLine::Kind::Reply, code, mask(QString::fromUtf8(line))});
            }
            break;
        }
        default:
            break;
        }
    }
    m_rawLog.clear();
    if (!lines.isEmpty())
        Q_EMIT log(lines);
}

// The data has no terminating null and is valid only during the call, hence the copy with its
// size. File contents come under other types and are not logged.
int FtpClientWorker::debugCallback(CURL *, curl_infotype type, char *data, size_t size, void *self)
{
    // Only a copy here: everything else waits until the operation has ended.
    if (type == CURLINFO_TEXT || type == CURLINFO_HEADER_OUT || type == CURLINFO_HEADER_IN)
        static_cast<FtpClientWorker *>(self)->m_rawLog.push_back({type, QByteArray(data, qsizetype(size))});
    return 0;
}

int FtpClientWorker::progressCallback(void *self, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploadNow)
{
    auto *worker = static_cast<FtpClientWorker *>(self);
    // A non-zero return makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK, which
    // perform() words as "Cancelled."
    if (worker->abortRequested.load())
        return 1;
    // Nothing is reported before the first interval has passed: a short store costs no
    // signal at all on the transfer path, and its final count follows the transfer.
    if (worker->m_source && uploadNow > 0 && uploadNow != worker->m_lastProgress
        && worker->m_progressTimer.elapsed() >= kProgressIntervalMs) {
        worker->m_lastProgress = uploadNow;
        // The interval counts from the last report: after one at 210 ms the next can come at 410
        // ms at the earliest.
        worker->m_progressTimer.start();
        Q_EMIT worker->progress(qint64(uploadNow));
    }
    return 0;
}

size_t FtpClientWorker::writeCallback(char *data, size_t size, size_t count, void *self)
{
    auto *worker = static_cast<FtpClientWorker *>(self);
    const size_t total = size * count;
    if (worker->m_listing.size() + qsizetype(total) > kMaxListingSize) {
        // Returning 0 makes libcurl fail with a write error; the flag lets perform() tell the real
        // reason.
        worker->m_listingTooLarge = true;
        return 0;
    }
    worker->m_listing.append(data, qsizetype(total));
    return total;
}

int FtpClientWorker::hostKeyCallback(CURL *, const curl_khkey *, const curl_khkey *found, curl_khmatch match,
                                     void *self)
{
    auto *worker = static_cast<FtpClientWorker *>(self);
    if (match == CURLKHMATCH_OK)
        return CURLKHSTAT_FINE;
    if (!found || !found->key)
        return CURLKHSTAT_REJECT;
    const QByteArray base64 =
        found->len ? QByteArray(found->key, qsizetype(found->len)).toBase64() : QByteArray(found->key);
    // The key's type is the first string of its blob ("ssh-ed25519", "ecdsa-sha2-nistp256").
    const QByteArray blob = QByteArray::fromBase64(base64);
    QString type;
    if (blob.size() >= 4) {
        const quint32 length = (quint32(uchar(blob[0])) << 24) | (quint32(uchar(blob[1])) << 16)
                               | (quint32(uchar(blob[2])) << 8) | quint32(uchar(blob[3]));
        if (length < 64 && blob.size() >= qsizetype(4 + length))
            type = QString::fromLatin1(blob.mid(4, qsizetype(length)));
    }
    const FtpServerAddress &address = worker->m_settings.address;
    if (match == CURLKHMATCH_MISSING && !type.isEmpty()
        && FtpTrustStore::knownHostsHold(worker->m_settings.userKnownHostsFile, address.host, address.port, type,
                                         base64))
        return CURLKHSTAT_FINE;
    FtpPeerIdentity &peer = worker->m_peer;
    peer.kind = FtpPeerIdentity::Kind::HostKey;
    peer.changed = match == CURLKHMATCH_MISMATCH;
    peer.host = address.host;
    peer.port = address.port;
    peer.keyType = type;
    peer.keyBase64 = base64;
    peer.fingerprint = FtpPeerIdentity::hostKeyFingerprint(base64);
    return CURLKHSTAT_REJECT;
}

size_t FtpClientWorker::readCallback(char *buffer, size_t size, size_t count, void *self)
{
    auto *worker = static_cast<FtpClientWorker *>(self);
    if (!worker->m_source)
        return 0;
    const qint64 got = worker->m_source->read(buffer, qint64(size * count));
    // An abort here ends with the same libcurl code as a cancelled transfer, which is why store()
    // asks shrank() afterwards.
    return got < 0 ? CURL_READFUNC_ABORT : size_t(got);
}

int FtpClientWorker::seekCallback(void *self, curl_off_t offset, int origin)
{
    auto *worker = static_cast<FtpClientWorker *>(self);
    if (!worker->m_source || origin != SEEK_SET)
        return CURL_SEEKFUNC_CANTSEEK;
    return worker->m_source->seek(qint64(offset)) ? CURL_SEEKFUNC_OK : CURL_SEEKFUNC_FAIL;
}
