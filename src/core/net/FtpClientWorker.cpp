#include "FtpClientWorker.h"

#include "FtpClientUploadSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QUrl>

#include <cctype>

namespace {

constexpr qsizetype kMaxListingSize = 8 * 1024 * 1024;
constexpr qint64 kProgressIntervalMs = 200;

// An IPv6 address is written in brackets before a port.
bool isIpv6(const QString &host)
{
    return host.contains(QLatin1Char(':'));
}

QString bracketed(const QString &host)
{
    return QLatin1Char('[') + host + QLatin1Char(']');
}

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
    static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(curlReady);
}

FtpClientWorker::~FtpClientWorker()
{
    closeHandle();
}

void FtpClientWorker::closeHandle()
{
    if (m_curl) {
        // Sends QUIT when the control connection is still open.
        curl_easy_cleanup(m_curl);
        m_curl = nullptr;
    }
}

void FtpClientWorker::login(const FtpSessionSettings &settings)
{
    closeHandle();
    m_settings = settings;
    FtpOperationResult result;
    result.kind = FtpOperationResult::Kind::Login;

    const bool sftp = settings.address.protocol == FtpServerAddress::Protocol::Sftp;
    if (!settings.address.isValid()) {
        result.errorText = settings.address.error;
        Q_EMIT finished(result);
        return;
    }
    if (sftp && !curlSpeaks("sftp")) {
        result.errorText = tr("This system's libcurl cannot speak SFTP; use ftp:// or ftps:// instead.");
        Q_EMIT finished(result);
        return;
    }
    m_curl = curl_easy_init();
    if (!m_curl) {
        result.errorText = tr("The FTP library could not be started.");
        Q_EMIT finished(result);
        return;
    }

    const QString &host = settings.address.host;
    const QByteArray hostText = isIpv6(host) ? bracketed(host).toLatin1() : QUrl::toAce(host);
    m_hostPart = QByteArray(sftp ? "sftp://" : "ftp://") + hostText + ':' + QByteArray::number(settings.address.port);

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
    curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, sftp ? "sftp" : "ftp");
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
    if (settings.address.protocol == FtpServerAddress::Protocol::FtpExplicitTls) {
        curl_easy_setopt(m_curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!settings.trustedCertificates.isEmpty()) {
            curl_easy_setopt(m_curl, CURLOPT_CAINFO, QFile::encodeName(settings.trustedCertificates).constData());
            curl_easy_setopt(m_curl, CURLOPT_CAPATH, nullptr);
        }
    }
    if (sftp) {
        // Only hosts the user already trusts: an unknown or changed host key is refused.
        const QByteArray knownHosts = QFile::encodeName(QDir::homePath() + QStringLiteral("/.ssh/known_hosts"));
        curl_easy_setopt(m_curl, CURLOPT_SSH_KNOWNHOSTS, knownHosts.constData());
        curl_easy_setopt(m_curl, CURLOPT_SSH_AUTH_TYPES, long(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
    }

    prepareOperation();
    // An empty path lists the folder the login placed us in, without changing folder.
    curl_easy_setopt(m_curl, CURLOPT_URL, (m_hostPart + (sftp ? "/~/" : "/")).constData());
    result.ok = perform(result);
    char *entryPath = nullptr;
    curl_easy_getinfo(m_curl, CURLINFO_FTP_ENTRY_PATH, &entryPath);
    result.loggedIn = result.ok || entryPath != nullptr;
    result.directory =
        FtpClientPaths::resolve(QStringLiteral("/"), entryPath ? QString::fromUtf8(entryPath) : QString());
    result.listed = result.ok;
    result.listing = m_listing;
    if (!result.loggedIn)
        closeHandle();
    Q_EMIT finished(result);
}

void FtpClientWorker::list(const QString &serverPath)
{
    FtpOperationResult result;
    result.kind = FtpOperationResult::Kind::List;
    result.directory = serverPath;
    if (!m_curl) {
        result.errorText = tr("Not connected.");
        Q_EMIT finished(result);
        return;
    }
    prepareOperation();
    // Changing into the folder first shows whether it is one.
    curl_easy_setopt(m_curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(m_curl, CURLOPT_URL, url(serverPath, true).constData());
    result.ok = perform(result);
    result.listed = result.ok;
    result.listing = m_listing;
    Q_EMIT finished(result);
}

void FtpClientWorker::store(const QString &localPath, const QString &serverPath, bool ascii)
{
    FtpOperationResult result;
    result.kind = FtpOperationResult::Kind::Store;
    result.directory = serverPath;
    FtpClientUploadSource source(localPath, ascii);
    if (!m_curl) {
        result.errorText = tr("Not connected.");
    } else if (!source.open()) {
        result.errorText = tr("Cannot read %1: %2").arg(QDir::toNativeSeparators(localPath), source.errorString());
    } else {
        prepareOperation();
        m_source = &source;
        curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(source.knownSize()));
        curl_easy_setopt(m_curl, CURLOPT_TRANSFERTEXT, ascii ? 1L : 0L);
        // The whole path in the STOR command, whatever folder the connection is in.
        curl_easy_setopt(m_curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
        curl_easy_setopt(m_curl, CURLOPT_URL, url(serverPath, false).constData());
        result.ok = perform(result);
        curl_off_t sent = 0;
        curl_easy_getinfo(m_curl, CURLINFO_SIZE_UPLOAD_T, &sent);
        Q_EMIT progress(qint64(sent));
        m_source = nullptr;
        // A file that shrank while it was sent is a failed store, not a cancelled one.
        if (!result.ok && source.shrank())
            result.errorText = source.errorString();
        // A transfer broken off half-way leaves only libcurl's words; say which file and where.
        if (!result.ok)
            result.errorText =
                tr("%1 was not stored as %2 on %3: %4")
                    .arg(QDir::toNativeSeparators(localPath), serverPath, serverName(), result.errorText);
    }
    Q_EMIT finished(result);
}

void FtpClientWorker::logout()
{
    closeHandle();
    FtpOperationResult result;
    result.kind = FtpOperationResult::Kind::Logout;
    result.ok = true;
    Q_EMIT finished(result);
}

void FtpClientWorker::prepareOperation()
{
    m_listing.clear();
    m_listingTooLarge = false;
    m_source = nullptr;
    m_lastProgress = -1;
    m_errorBuffer[0] = '\0';
    curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(m_curl, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(-1));
    curl_easy_setopt(m_curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
}

bool FtpClientWorker::perform(FtpOperationResult &result)
{
    const CURLcode code = curl_easy_perform(m_curl);
    long response = 0;
    curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &response);
    if (code == CURLE_OK) {
        result.code = int(response);
        return true;
    }
    result.code = response >= 400 ? int(response) : int(code);
    if (m_listingTooLarge)
        result.errorText = tr("The folder listing is too large.");
    else if (code == CURLE_ABORTED_BY_CALLBACK)
        result.errorText = tr("Cancelled.");
    else
        result.errorText = mask(QString::fromUtf8(m_errorBuffer[0] ? m_errorBuffer : curl_easy_strerror(code)));
    return false;
}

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

QString FtpClientWorker::serverName() const
{
    const QString &host = m_settings.address.host;
    return (isIpv6(host) ? bracketed(host) : host) + QLatin1Char(':') + QString::number(m_settings.address.port);
}

QString FtpClientWorker::mask(QString text) const
{
    if (text.startsWith(QLatin1String("PASS "), Qt::CaseInsensitive))
        return QStringLiteral("PASS ****");
    // Short passwords would mask ordinary words; longer ones never show anywhere.
    if (m_settings.password.size() >= 3)
        text.replace(m_settings.password, QStringLiteral("****"));
    return text;
}

void FtpClientWorker::emitReplies(const QByteArray &data)
{
    int code = 0;
    for (QByteArray line : data.split('\n')) {
        while (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        if (line.size() >= 3 && std::isdigit(uchar(line[0])) && std::isdigit(uchar(line[1]))
            && std::isdigit(uchar(line[2])))
            code = line.left(3).toInt();
        Q_EMIT reply(code, mask(QString::fromUtf8(line)));
    }
}

int FtpClientWorker::debugCallback(CURL *, curl_infotype type, char *data, size_t size, void *self)
{
    auto *worker = static_cast<FtpClientWorker *>(self);
    const QByteArray bytes(data, qsizetype(size));
    switch (type) {
    case CURLINFO_TEXT:
        if (const QString text = QString::fromUtf8(bytes).trimmed(); !text.isEmpty())
            Q_EMIT worker->status(0, worker->mask(text));
        break;
    case CURLINFO_HEADER_OUT:
        Q_EMIT worker->status(1, worker->mask(QString::fromUtf8(bytes).trimmed()));
        break;
    case CURLINFO_HEADER_IN:
        worker->emitReplies(bytes);
        break;
    default:
        break;
    }
    return 0;
}

int FtpClientWorker::progressCallback(void *self, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploadNow)
{
    auto *worker = static_cast<FtpClientWorker *>(self);
    if (worker->abortRequested.load())
        return 1;
    if (worker->m_source && uploadNow != worker->m_lastProgress
        && (worker->m_lastProgress < 0 || worker->m_progressTimer.elapsed() >= kProgressIntervalMs)) {
        worker->m_lastProgress = uploadNow;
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
        worker->m_listingTooLarge = true;
        return 0;
    }
    worker->m_listing.append(data, qsizetype(total));
    return total;
}

size_t FtpClientWorker::readCallback(char *buffer, size_t size, size_t count, void *self)
{
    auto *worker = static_cast<FtpClientWorker *>(self);
    if (!worker->m_source)
        return 0;
    const qint64 got = worker->m_source->read(buffer, qint64(size * count));
    return got < 0 ? CURL_READFUNC_ABORT : size_t(got);
}
