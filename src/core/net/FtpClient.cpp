/*
 * Checks each FTP request in the caller's thread, then posts it to an FtpClientWorker that lives
 * in a thread of its own. The worker's log, progress and result signals come back queued, so the
 * members here need no lock; only the worker's abortRequested is set directly across the threads.
 * begin() counts a posted operation in m_pending and onFinished() counts it off, which drives
 * busyChanged. Apart from logout(), which may queue up behind a running operation, a request is
 * refused while another runs, and all but login() and logout() need a connection.
 */
#include "core/net/FtpClient.h"

#include "core/net/FtpClientPaths.h"
#include "core/net/FtpClientWorker.h"
#include "core/settings/FtpTrustStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

FtpClient::FtpClient(QObject *parent) : QObject(parent), m_worker(new FtpClientWorker)
{
    qRegisterMetaType<FtpOperationResult>();
    qRegisterMetaType<QList<FtpLogLine>>();
    m_thread.setObjectName(QStringLiteral("FtpClient"));
    // The worker is made without a parent, as an object with a parent cannot move to another
    // thread; the destructor therefore deletes it.
    m_worker->moveToThread(&m_thread);
    connect(m_worker, &FtpClientWorker::log, this, &FtpClient::onLog);
    connect(m_worker, &FtpClientWorker::progress, this, &FtpClient::onProgress);
    connect(m_worker, &FtpClientWorker::finished, this, &FtpClient::onFinished);
    m_thread.start();
}

FtpClient::~FtpClient()
{
    // Stop a running transfer, say goodbye to the server, then let the thread end.
    m_worker->abortRequested = true;
    FtpClientWorker *worker = m_worker;
    QMetaObject::invokeMethod(worker, [worker] {
        // The flag set above would break off the goodbye as well, so it is taken back in the
        // worker's thread, once the operation it was meant for has ended. quit() stands last so
        // that the event loop ends after the logout, and wait() makes sure the thread is over
        // before the worker is deleted.
        worker->abortRequested = false;
        worker->logout();
        QThread::currentThread()->quit();
    });
    m_thread.wait();
    delete m_worker;
}

void FtpClient::setTimeouts(int connectMs, int responseMs)
{
    m_connectTimeoutMs = connectMs;
    m_responseTimeoutMs = responseMs;
}

void FtpClient::setTrustedCertificates(const QString &pemFile)
{
    m_trustedCertificates = pemFile;
}

bool FtpClient::refuseWhenBusy()
{
    if (!isBusy())
        return false;
    failLocally(ErrorBusy, tr("The FTP client is busy."));
    return true;
}

void FtpClient::failLocally(int code, const QString &text)
{
    m_lastSucceeded = false;
    m_lastErrorCode = code;
    m_lastErrorText = text;
    Q_EMIT error(code, text);
}

void FtpClient::begin()
{
    // A new operation starts only when the client is idle: an abort asked for earlier is over.
    if (m_pending == 0)
        m_worker->abortRequested = false;
    // A count instead of a flag, because logout() may be posted behind a running operation: 0 to 1
    // reports busy, 1 to 2 reports nothing and also leaves an abort in force for the operation
    // still running.
    if (++m_pending == 1)
        Q_EMIT busyChanged(true);
}

bool FtpClient::login(const QString &server, const QString &user, const QString &password, const QString &account)
{
    if (refuseWhenBusy())
        return false;
    FtpSessionSettings settings;
    settings.address = FtpClientPaths::parseServerAddress(server);
    settings.user = user;
    settings.password = password;
    settings.account = account;
    settings.connectTimeoutMs = m_connectTimeoutMs;
    settings.responseTimeoutMs = m_responseTimeoutMs;
    settings.trustedCertificates = m_trustedCertificates;
    settings.listLoginFolder = m_listingAtLogin;
    if (settings.address.isValid()) {
        settings.pinnedCertificate = FtpTrustStore::certificateFile(settings.address.host, settings.address.port);
        settings.knownHostsFile = FtpTrustStore::knownHostsFile();
        settings.userKnownHostsFile = QDir::homePath() + QStringLiteral("/.ssh/known_hosts");
    }
    m_untrustedPeer = FtpPeerIdentity();
    // The old session counts as gone before the new login is posted, so a failed login leaves the
    // client unconnected.
    if (m_connected) {
        m_connected = false;
        m_currentDirectory.clear();
        Q_EMIT disconnected();
    }
    m_loginPending = true;
    begin();
    // The lambda takes copies and no `this`, so the worker's thread does not read members of this
    // object.
    FtpClientWorker *worker = m_worker;
    QMetaObject::invokeMethod(worker, [worker, settings] { worker->login(settings); });
    return true;
}

bool FtpClient::changeDirectory(const QString &path)
{
    if (refuseWhenBusy())
        return false;
    if (!m_connected) {
        failLocally(ErrorNotConnected, tr("Not connected."));
        return false;
    }
    // FTP commands end at a line break, so a name holding one would start a second command.
    if (!FtpClientPaths::isSafeRemoteName(path)) {
        failLocally(ErrorBadName, tr("The folder name contains control characters."));
        return false;
    }
    // m_currentDirectory is empty until a listing has succeeded. It is changed in onFinished(), so
    // a folder that cannot be listed leaves the former one current.
    const QString base = m_currentDirectory.isEmpty() ? m_loginDirectory : m_currentDirectory;
    const QString serverPath = FtpClientPaths::resolve(base, path);
    begin();
    FtpClientWorker *worker = m_worker;
    QMetaObject::invokeMethod(worker, [worker, serverPath] { worker->list(serverPath); });
    return true;
}

bool FtpClient::store(const QString &localPath, const QString &remoteName)
{
    return startStore(localPath, remoteName, false);
}

bool FtpClient::resumeStore(const QString &localPath, const QString &remoteName)
{
    return startStore(localPath, remoteName, true);
}

void FtpClient::abort()
{
    // Only raises the flag; the operation still ends through onFinished(), which counts it off.
    if (isBusy())
        m_worker->abortRequested = true;
}

bool FtpClient::startStore(const QString &localPath, const QString &remoteName, bool resume)
{
    if (refuseWhenBusy())
        return false;
    if (!m_connected) {
        failLocally(ErrorNotConnected, tr("Not connected."));
        return false;
    }
    if (!QFileInfo(localPath).isFile()) {
        failLocally(ErrorLocalFile, tr("The local file %1 does not exist.").arg(QDir::toNativeSeparators(localPath)));
        return false;
    }
    // A name such as "pub/" has no file name after its last "/" and is refused.
    if (!FtpClientPaths::isSafeRemoteName(remoteName) || QFileInfo(remoteName).fileName().isEmpty()) {
        failLocally(ErrorBadName, tr("The remote name \"%1\" cannot be used.").arg(remoteName));
        return false;
    }
    // Uploads start from the login folder, not from the folder changeDirectory() went to.
    const QString serverPath = FtpClientPaths::resolve(m_loginDirectory, remoteName);
    const bool ascii = m_transferType == TransferType::Ascii;
    m_bytesTransferred = 0;
    begin();
    FtpClientWorker *worker = m_worker;
    QMetaObject::invokeMethod(worker, [worker, localPath, serverPath, ascii, resume] {
        worker->store(localPath, serverPath, ascii, resume);
    });
    return true;
}

QString FtpClient::serverPathOf(const QString &remoteName) const
{
    return FtpClientPaths::resolve(m_loginDirectory.isEmpty() ? QStringLiteral("/") : m_loginDirectory, remoteName);
}

bool FtpClient::retrieve(const QString &remoteName)
{
    if (refuseWhenBusy())
        return false;
    if (!m_connected) {
        failLocally(ErrorNotConnected, tr("Not connected."));
        return false;
    }
    if (!FtpClientPaths::isSafeRemoteName(remoteName)) {
        failLocally(ErrorBadName, tr("The remote name \"%1\" cannot be used.").arg(remoteName));
        return false;
    }
    const QString path = serverPathOf(remoteName);
    // Cleared only once the request is accepted: a refused call keeps the earlier data, a failed
    // transfer leaves none.
    m_retrieved.clear();
    begin();
    FtpClientWorker *worker = m_worker;
    QMetaObject::invokeMethod(worker, [worker, path] { worker->retrieve(path); });
    return true;
}

bool FtpClient::startCommands(const QStringList &commands)
{
    if (refuseWhenBusy())
        return false;
    if (!m_connected) {
        failLocally(ErrorNotConnected, tr("Not connected."));
        return false;
    }
    begin();
    FtpClientWorker *worker = m_worker;
    QMetaObject::invokeMethod(worker, [worker, commands] { worker->commands(commands); });
    return true;
}

bool FtpClient::makeDirectory(const QString &remoteName)
{
    if (!FtpClientPaths::isSafeRemoteName(remoteName)) {
        failLocally(ErrorBadName, tr("The folder name contains control characters."));
        return false;
    }
    const QString serverPath = serverPathOf(remoteName);
    QStringList commands;
    // libcurl reads a leading "*" as "go on when this command fails", which MKD does for folders
    // that exist.
    for (const QString &folder : FtpClientPaths::foldersDownTo(serverPath))
        commands << QStringLiteral("*MKD ") + folder;
    // With no folder to make, a NOOP keeps the usual course: busy, then a finished result.
    if (commands.isEmpty())
        return startCommands({QStringLiteral("*NOOP")});
    if (!startCommands(commands))
        return false;
    // Set only after the commands were accepted, or a call refused as busy would tie the running
    // operation's replies to this folder. The worker's replies are queued to this thread and
    // cannot come in between.
    m_makingFolder = true;
    m_madeFolder = serverPath;
    m_folderRefusal.clear();
    return true;
}

bool FtpClient::remove(const QString &remoteName)
{
    if (!FtpClientPaths::isSafeRemoteName(remoteName) || QFileInfo(remoteName).fileName().isEmpty()) {
        failLocally(ErrorBadName, tr("The remote name \"%1\" cannot be used.").arg(remoteName));
        return false;
    }
    return startCommands({QStringLiteral("DELE ") + serverPathOf(remoteName)});
}

void FtpClient::logout()
{
    if (!m_connected && !m_loginPending)
        return;
    // Set at once, so that a connection lost by a transfer still running is not reported as
    // disconnected() in addition to the Logout result.
    m_connected = false;
    begin();
    FtpClientWorker *worker = m_worker;
    QMetaObject::invokeMethod(worker, [worker] { worker->logout(); });
}

void FtpClient::onLog(const QList<FtpLogLine> &lines)
{
    for (const FtpLogLine &line : lines) {
        switch (line.kind) {
        case FtpLogLine::Kind::Info:
            Q_EMIT status(StatusInfo, line.text);
            break;
        case FtpLogLine::Kind::Command:
            Q_EMIT status(StatusCommand, line.text);
            break;
        case FtpLogLine::Kind::Reply:
            // Replies from 400 up are refusals. The last one stays, so a 550 for an upper folder
            // that exists gives way to one for a deeper folder.
            if (m_makingFolder && line.code >= 400)
                m_folderRefusal = line.text;
            Q_EMIT reply(line.code, line.text);
            break;
        }
    }
}

void FtpClient::onProgress(qint64 bytes)
{
    m_bytesTransferred = bytes;
    Q_EMIT status(StatusProgress, tr("%1 bytes sent").arg(bytes));
}

void FtpClient::onFinished(const FtpOperationResult &result)
{
    QString errorText = result.errorText;
    if (m_makingFolder) {
        m_makingFolder = false; // the MKDs are over; their refusal is for the look that follows
    } else {
        // The MKD may fail quietly (for a folder above that exists); when the look that follows
        // fails for want of the folder, only the MKD's own refusal says why.
        if (result.kind == FtpOperationResult::Kind::List && !result.ok && result.directory == m_madeFolder
            && !m_folderRefusal.isEmpty())
            errorText = m_folderRefusal;
        // Dropped after the very next operation, whatever it was, so that the refusal cannot
        // explain a later failure. If "/a/b" was refused with 550, a failed listing of "/a/b"
        // right after it carries that 550 text, but keeps the listing's own error code.
        m_madeFolder.clear();
        m_folderRefusal.clear();
    }
    // Stored before the signals below, so that their slots see this operation's outcome.
    m_lastSucceeded = result.ok;
    m_lastErrorCode = result.ok ? 0 : result.code;
    m_lastErrorText = result.ok ? QString() : errorText;
    switch (result.kind) {
    case FtpOperationResult::Kind::Login:
        m_loginPending = false;
        m_untrustedPeer = result.peer;
        if (!result.loggedIn) {
            Q_EMIT loginError(result.code, result.errorText);
            break;
        }
        m_connected = true;
        m_loginDirectory = result.directory;
        Q_EMIT connected();
        // A login can succeed without a listing: m_currentDirectory is then not set, and when the
        // listing failed, connected() is followed by error() while the client stays connected.
        if (result.listed) {
            m_currentDirectory = result.directory;
            Q_EMIT directoryListed(m_currentDirectory, FtpClientListing::parse(result.listing));
        } else if (!result.ok) {
            Q_EMIT error(result.code, result.errorText);
        }
        break;
    case FtpOperationResult::Kind::List:
        if (result.ok) {
            m_currentDirectory = result.directory;
            Q_EMIT directoryListed(m_currentDirectory, FtpClientListing::parse(result.listing));
        } else {
            Q_EMIT error(result.code, errorText);
        }
        break;
    case FtpOperationResult::Kind::Retrieve:
        if (result.ok)
            m_retrieved = result.listing;
        else
            Q_EMIT error(result.code, result.errorText);
        break;
    case FtpOperationResult::Kind::Store:
    case FtpOperationResult::Kind::Commands:
        if (!result.ok)
            Q_EMIT error(result.code, result.errorText);
        break;
    case FtpOperationResult::Kind::Logout:
        m_connected = false;
        m_currentDirectory.clear();
        m_loginDirectory.clear();
        Q_EMIT disconnected();
        break;
    }
    // Comes after the operation's own signals. A Logout has already set m_connected to false,
    // which keeps disconnected() from going out twice.
    if (result.connectionLost && m_connected) {
        m_connected = false;
        m_currentDirectory.clear();
        Q_EMIT disconnected();
    }
    // Last, so m_pending is still above 0 in the slots of the signals above; the next request
    // belongs in a slot of busyChanged(false).
    if (--m_pending == 0)
        Q_EMIT busyChanged(false);
}
