/*
 * Runs real FTP and SSH daemons as child processes, one per object, each with its own temporary
 * folder, port and configuration. The constructor calls prepare(), which checks the machine,
 * chooses the login and writes keys and configuration, and then start(), which launches the daemon
 * and waits until its port accepts connections. What the machine lacks is told in m_unavailable
 * and what went wrong in m_error, so the two can be told apart. Nearly every step branches on
 * m_kind, and writeConfig() and command() must agree on the file names in m_work.
 */
#include "RealServer.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// vsftpd and pure-ftpd are unpacked from their packages into the test build (they conflict
// with proftpd as installed packages).
const QString kUnpacked = QStringLiteral(TALLOWMERE_TEST_SERVERS_DIR);

// The outcome of a helper program. exitCode stays -1 when it did not start or crashed; when it did
// not start, output holds Qt's error text.
struct Run
{
    int exitCode = -1;
    QByteArray output;
};

// Runs a helper program to its end. Its standard input is closed after `input`, as a program that
// reads to the end of its input would wait on otherwise. Error output is merged in so that callers
// can quote it in m_error.
Run run(const QString &program, const QStringList &args, const QByteArray &input = QByteArray())
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    Run result;
    if (!process.waitForStarted(10000)) {
        result.output = process.errorString().toUtf8();
        return result;
    }
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(30000);
    result.output = process.readAll();
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

// Empty content counts as a failure: passwdLine() answers with nothing when hashing failed, and
// the setup then stops here instead of starting a daemon without a user. An existing file is
// replaced.
bool writeBytes(const QString &path, const QByteArray &bytes, QFile::Permissions permissions)
{
    if (bytes.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return file.setPermissions(permissions);
}

// Listening on port 0 makes the system pick a free port. The probe closes on return, which leaves
// the number to the daemon; 0 means that none was found, and start() then refuses.
int freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// Twelve random bytes make exactly 16 base64 characters without padding, so the password has 19
// characters with its prefix. The URL alphabet avoids '+' and '/'.
QString randomPassword()
{
    QByteArray bytes(12, '\0');
    for (char &byte : bytes)
        byte = char(QRandomGenerator::global()->bounded(256));
    return QStringLiteral("Pw-") + QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding));
}

// Finds direct children only, by reading the parent number of each process in /proc. A process
// that ends between the listing and the open is skipped.
QList<qint64> childrenOf(qint64 parent)
{
    QList<qint64> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // "pid (name) state ppid …"; the name may hold blanks and parentheses.
        const qsizetype close = text.lastIndexOf(')');
        // Skips the parenthesis and the blank after it: "42 (a b) S 7 …" leaves "S 7 …", where
        // field 1 is the parent, 7.
        const QList<QByteArray> fields = text.mid(close + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toLongLong() == parent)
            found << pid;
    }
    return found;
}

// Adds the whole tree below `pid`, each process before its own children; `pid` itself is not
// added.
void descendants(qint64 pid, QList<qint64> &into)
{
    for (qint64 child : childrenOf(pid)) {
        into << child;
        descendants(child, into);
    }
}

} // namespace

RealServer::RealServer(Kind kind) : m_kind(kind)
{
    if (!prepare())
        return;
    // A more exact message from start() is kept. The general one serves when start() refuses
    // without a message, as it does when no free port was found.
    if (!start() && m_unavailable.isEmpty() && m_error.isEmpty())
        m_error = QStringLiteral("%1 did not start").arg(name(kind));
}

RealServer::~RealServer()
{
    stop();
}

QString RealServer::name(Kind kind)
{
    switch (kind) {
    case Kind::VsftpdPlain:
        return QStringLiteral("vsftpd");
    case Kind::VsftpdTls:
        return QStringLiteral("vsftpd-tls");
    case Kind::VsftpdImplicitTls:
        return QStringLiteral("vsftpd-implicit-tls");
    case Kind::ProftpdPlain:
        return QStringLiteral("proftpd");
    case Kind::ProftpdTls:
        return QStringLiteral("proftpd-tls");
    case Kind::PureFtpd:
        return QStringLiteral("pure-ftpd");
    case Kind::OpenSsh:
        return QStringLiteral("openssh");
    }
    return QString();
}

// The implicit kind is asked first so that the general TLS test cannot give it the ftps scheme. A
// plain server's address carries no scheme.
QString RealServer::address() const
{
    const QString hostPort = QStringLiteral("127.0.0.1:%1").arg(m_port);
    if (m_kind == Kind::VsftpdImplicitTls)
        return QStringLiteral("ftps-implicit://") + hostPort;
    if (isTls())
        return QStringLiteral("ftps://") + hostPort;
    if (isSftp())
        return QStringLiteral("sftp://") + hostPort;
    return hostPort;
}

// Joins the log the daemon is configured to write with the process's own output, which start()
// sends to own.log. A file that does not exist yet counts as empty.
QString RealServer::log() const
{
    QFile file(m_work.filePath(QStringLiteral("server.log")));
    QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    QFile own(m_work.filePath(QStringLiteral("own.log")));
    if (own.open(QIODevice::ReadOnly))
        text += QString::fromUtf8(own.readAll());
    return text;
}

// The test runs as root, so every folder and file made here is handed to the test user, who could
// not change them through the server otherwise. "a/b/c.txt" makes home/a and home/a/b, gives both
// away, then writes c.txt. Folders that exist already are kept, and empty `bytes` make the call
// fail.
bool RealServer::writeFile(const QString &relative, const QByteArray &bytes) const
{
    QString path = m_home;
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        path += QLatin1Char('/') + parts.at(i);
        if (!QDir().mkpath(path) || ::chown(QFile::encodeName(path).constData(), m_uid, m_gid) != 0)
            return false;
    }
    path += QLatin1Char('/') + parts.value(parts.size() - 1);
    return writeBytes(path, bytes, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther)
           && ::chown(QFile::encodeName(path).constData(), m_uid, m_gid) == 0;
}

bool RealServer::prepare()
{
    // Giving files to another account needs root, and so does a daemon that switches to the user
    // who logs in.
    if (geteuid() != 0) {
        m_unavailable = QStringLiteral("the real servers need root");
        return false;
    }
    const passwd *account = getpwnam(kSystemUser);
    // The password file must be readable for every kind, although only vsftpd and sshd log in with
    // what it holds.
    QFile secret(QString::fromLatin1(kSystemPasswordFile));
    if (!account || !secret.open(QIODevice::ReadOnly)) {
        m_unavailable = QStringLiteral("no test account %1 (run scripts/install-deps.sh)").arg(kSystemUser);
        return false;
    }
    // Copied out at once because getpwnam() returns static storage that a later call may
    // overwrite.
    m_uid = account->pw_uid;
    m_gid = account->pw_gid;
    const QString program = [this] {
        switch (m_kind) {
        case Kind::VsftpdPlain:
        case Kind::VsftpdTls:
        case Kind::VsftpdImplicitTls:
            return kUnpacked + QStringLiteral("/usr/sbin/vsftpd");
        case Kind::PureFtpd:
            return kUnpacked + QStringLiteral("/usr/sbin/pure-ftpd");
        case Kind::ProftpdPlain:
        case Kind::ProftpdTls:
            return QStringLiteral("/usr/sbin/proftpd");
        case Kind::OpenSsh:
            return QStringLiteral("/usr/sbin/sshd");
        }
        return QString();
    }();
    if (!QFileInfo(program).isExecutable()) {
        m_unavailable = QStringLiteral("%1 is not installed (run scripts/install-deps.sh)").arg(program);
        return false;
    }
    // vsftpd and sshd check the system's password; proftpd and pure-ftpd have a user of
    // their own in a password file.
    if (m_kind == Kind::VsftpdPlain || m_kind == Kind::VsftpdTls || m_kind == Kind::VsftpdImplicitTls
        || m_kind == Kind::OpenSsh) {
        m_user = QString::fromLatin1(kSystemUser);
        m_password = QString::fromUtf8(secret.readAll().trimmed());
    } else {
        // This user exists only in the daemon's password file, which writeConfig() fills through
        // passwdLine().
        m_user = QStringLiteral("webmaster");
        m_password = randomPassword();
    }

    // The servers run as the test user, who must reach the home folder.
    ::chmod(QFile::encodeName(m_work.path()).constData(), 0755);
    m_home = m_work.filePath(QStringLiteral("home"));
    QDir().mkpath(m_home);
    if (::chown(QFile::encodeName(m_home).constData(), m_uid, m_gid) != 0) {
        m_error = QStringLiteral("cannot hand %1 to the test user").arg(m_home);
        return false;
    }
    // The port has to be known before the next steps: makeHostKey() puts it into the known-hosts
    // line and writeConfig() into the configuration.
    m_port = freePort();
    if (isTls() && !makeCertificate())
        return false;
    if (isSftp() && !makeHostKey())
        return false;
    return writeConfig();
}

// Writes a self-signed certificate and its key into m_work and notes the fingerprint. A second
// call overwrites both files, which replaceIdentity() relies on.
bool RealServer::makeCertificate()
{
    const Run made =
        run(QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
             // RSA: vsftpd's own cipher list takes nothing else over TLS 1.2.
             QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"),
             QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1/O=Tallowmere test server"),
             QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"),
             m_work.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"), certificateFile()});
    if (made.exitCode != 0) {
        m_error = QStringLiteral("openssl: ") + QString::fromUtf8(made.output);
        return false;
    }
    // The fingerprint is read back from the finished certificate. Everything after the '=' is
    // kept, colons included, so the line quoted below becomes "SHA256:AB:CD:…".
    const Run print = run(QStringLiteral("openssl"),
                          {QStringLiteral("x509"), QStringLiteral("-noout"), QStringLiteral("-fingerprint"),
                           QStringLiteral("-sha256"), QStringLiteral("-in"), certificateFile()});
    // "sha256 Fingerprint=AB:CD:…"
    m_certificateSha256 =
        QStringLiteral("SHA256:") + QString::fromLatin1(print.output.mid(print.output.indexOf('=') + 1).trimmed());
    return print.exitCode == 0;
}

// Makes a host key without a passphrase and derives two forms of its public half: a known-hosts
// line and a fingerprint. The line contains m_port, so the port must be chosen first.
bool RealServer::makeHostKey()
{
    const QString key = m_work.filePath(QStringLiteral("host_ed25519"));
    const Run made = run(QStringLiteral("ssh-keygen"),
                         {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"), QStringLiteral("-N"),
                          QString(), QStringLiteral("-C"), QString(), QStringLiteral("-f"), key});
    QFile pub(key + QStringLiteral(".pub"));
    if (made.exitCode != 0 || !pub.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("ssh-keygen: ") + QString::fromUtf8(made.output);
        return false;
    }
    // The public key file reads "type base64", with a comment after it if there is one; the
    // comment is empty here.
    const QList<QByteArray> parts = pub.readAll().trimmed().split(' ');
    m_knownHostsLine = QByteArrayLiteral("[127.0.0.1]:") + QByteArray::number(m_port) + ' ' + parts.value(0) + ' '
                       + parts.value(1) + '\n';
    // Hashes the decoded key, not its base64 text, and drops the '=' padding, as OpenSSH does when
    // it prints a fingerprint. The 32 bytes of the hash become 43 characters.
    m_hostKeySha256 = QStringLiteral("SHA256:")
                      + QString::fromLatin1(
                          QCryptographicHash::hash(QByteArray::fromBase64(parts.value(1)), QCryptographicHash::Sha256)
                              .toBase64(QByteArray::OmitTrailingEquals));
    return true;
}

// Hashes the password with SHA-512 crypt and adds the test account's uid and gid, so that files
// stored through the server belong to the same user as those from writeFile(). The password goes
// in on standard input, which keeps it out of the process list. The result is empty when hashing
// failed.
QByteArray RealServer::passwdLine(const QByteArray &homeAndRest) const
{
    // The password file line proftpd and pure-ftpd read: "user:crypt:uid:gid::home…".
    const Run hash =
        run(QStringLiteral("openssl"), {QStringLiteral("passwd"), QStringLiteral("-6"), QStringLiteral("-stdin")},
            m_password.toUtf8());
    if (hash.exitCode != 0)
        return QByteArray();
    return m_user.toUtf8() + ':' + hash.output.trimmed() + ':' + QByteArray::number(m_uid) + ':'
           + QByteArray::number(m_gid) + "::" + homeAndRest + '\n';
}

// Writes what the daemon reads at its start, using the port, home and key files that prepare() has
// settled. pure-ftpd gets only a user database here, as its settings are arguments in command().
bool RealServer::writeConfig()
{
    const QByteArray work = QFile::encodeName(m_work.path());
    const QByteArray home = QFile::encodeName(m_home);
    const QByteArray port = QByteArray::number(m_port);
    const QByteArray cert = QFile::encodeName(certificateFile());
    const QByteArray key = QFile::encodeName(m_work.filePath(QStringLiteral("key.pem")));
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    QByteArray config;
    switch (m_kind) {
    case Kind::VsftpdPlain:
    case Kind::VsftpdTls:
    case Kind::VsftpdImplicitTls:
        // The empty folder that secure_chroot_dir names below; vsftpd confines itself there when
        // it needs no files.
        QDir().mkpath(m_work.filePath(QStringLiteral("empty")));
        // background=NO keeps the daemon in the process that m_process started, so that stop() can
        // reach it. chroot_local_user makes home the server's "/". The test user owns that folder
        // and can write to it, and vsftpd would refuse the login without allow_writeable_chroot.
        config = "listen=YES\nlisten_ipv6=NO\nbackground=NO\nlisten_address=127.0.0.1\nlisten_port=" + port
                 + "\nanonymous_enable=NO\nlocal_enable=YES\nwrite_enable=YES\nlocal_umask=022\n"
                   "chroot_local_user=YES\nallow_writeable_chroot=YES\nlocal_root="
                 + home
                 // No PAM service of its own: the system's default stack checks the password.
                 + "\npam_service_name=tallowmere-test\nsecure_chroot_dir=" + work
                 + "/empty\nseccomp_sandbox=NO\nxferlog_enable=NO\nsyslog_enable=NO\nvsftpd_log_file=" + work
                 + "/server.log\n";
        // The two force settings refuse logins and transfers that are not encrypted.
        if (m_kind == Kind::VsftpdTls || m_kind == Kind::VsftpdImplicitTls)
            // require_ssl_reuse stays at its default, YES.
            config += "ssl_enable=YES\nrsa_cert_file=" + cert + "\nrsa_private_key_file=" + key
                      + "\nforce_local_logins_ssl=YES\nforce_local_data_ssl=YES\n";
        // With this the TLS handshake comes first, before any FTP command; the other TLS kind
        // waits for the client to ask for it.
        if (m_kind == Kind::VsftpdImplicitTls)
            config += "implicit_ssl=YES\n";
        return writeBytes(m_work.filePath(QStringLiteral("vsftpd.conf")), config, ownerOnly);
    case Kind::ProftpdPlain:
    case Kind::ProftpdTls: {
        if (!writeBytes(m_work.filePath(QStringLiteral("passwd")), passwdLine(home + ":/bin/sh"), ownerOnly))
            return false;
        // AuthOrder names the file module alone, so the system's accounts cannot log in, only the
        // user in passwd. DefaultRoot ~ makes that user's home the server's "/".
        config = "ServerType standalone\nDefaultAddress 127.0.0.1\nSocketBindTight on\nUseIPv6 off\nPort " + port
                 + "\nUser " + kSystemUser + "\nGroup nogroup\nPidFile " + work + "/proftpd.pid\nScoreboardFile " + work
                 + "/scoreboard\nDelayTable none\nWtmpLog off\nUseReverseDNS off\nAuthOrder mod_auth_file.c\n"
                   "AuthUserFile "
                 + work
                 + "/passwd\nRequireValidShell off\nDefaultRoot ~\nAllowOverwrite on\nTransferLog none\n"
                   "SystemLog "
                 + work + "/server.log\nMaxInstances 30\n";
        // TLSRequired on covers the control and the data connections alike.
        if (m_kind == Kind::ProftpdTls)
            config += "ModulePath /usr/lib/proftpd\nLoadModule mod_tls.c\nTLSEngine on\nTLSRequired on\n"
                      "TLSRSACertificateFile "
                      + cert + "\nTLSRSACertificateKeyFile " + key + "\nTLSLog " + work
                      + "/tls.log\nTLSSessionCache internal:\n";
        return writeBytes(m_work.filePath(QStringLiteral("proftpd.conf")), config, ownerOnly);
    }
    case Kind::PureFtpd: {
        const QString passwd = m_work.filePath(QStringLiteral("pureftpd.passwd"));
        // The "/./" at the end of the home tells pure-ftpd to confine the user to it. The colons
        // leave the remaining fields, such as limits and quotas, empty.
        if (!writeBytes(passwd, passwdLine(home + "/./::::::::::::"), ownerOnly))
            return false;
        // The daemon looks users up in an indexed database, not in the text file, so pure-pw has
        // to build one; command() passes its path.
        const Run db = run(
            kUnpacked + QStringLiteral("/usr/bin/pure-pw"),
            {QStringLiteral("mkdb"), m_work.filePath(QStringLiteral("pureftpd.pdb")), QStringLiteral("-f"), passwd});
        if (db.exitCode != 0)
            m_error = QStringLiteral("pure-pw: ") + QString::fromUtf8(db.output);
        return db.exitCode == 0;
    }
    case Kind::OpenSsh:
        // The privilege separation folder a packaged sshd makes when it starts as a service.
        QDir().mkpath(QStringLiteral("/run/sshd"));
        // Leaves one way in: a password, checked without PAM, for the test account alone.
        // ForceCommand gives SFTP and no shell. Unlike with the FTP daemons, home is only the
        // folder a session starts in, not its "/", so absolute paths are those of the machine.
        config = "ListenAddress 127.0.0.1\nPort " + port + "\nHostKey " + work + "/host_ed25519\nPidFile " + work
                 + "/sshd.pid\nPasswordAuthentication yes\nKbdInteractiveAuthentication no\n"
                   "PubkeyAuthentication no\nUsePAM no\nPermitRootLogin no\nAllowUsers "
                 + kSystemUser
                 + "\nAuthorizedKeysFile none\nStrictModes no\nUseDNS no\nSubsystem sftp internal-sftp\n"
                   "ForceCommand internal-sftp -d "
                 + home + "\n";
        return writeBytes(m_work.filePath(QStringLiteral("sshd.conf")), config, ownerOnly);
    }
    return false;
}

// Each daemon has to stay in the foreground: proftpd by -n, sshd by -D, vsftpd by its
// configuration, pure-ftpd by default. If one detached, m_process would end at once, waitForPort()
// would give up and stop() would find nothing to stop.
QStringList RealServer::command(QString *program) const
{
    switch (m_kind) {
    case Kind::VsftpdPlain:
    case Kind::VsftpdTls:
    case Kind::VsftpdImplicitTls:
        *program = kUnpacked + QStringLiteral("/usr/sbin/vsftpd");
        return {m_work.filePath(QStringLiteral("vsftpd.conf"))};
    case Kind::ProftpdPlain:
    case Kind::ProftpdTls:
        *program = QStringLiteral("/usr/sbin/proftpd");
        return {QStringLiteral("-n"), QStringLiteral("-q"), QStringLiteral("-c"),
                m_work.filePath(QStringLiteral("proftpd.conf"))};
    case Kind::PureFtpd:
        *program = kUnpacked + QStringLiteral("/usr/sbin/pure-ftpd");
        // -S sets address and port, -l the user database, -E refuses anonymous logins, -H skips
        // name lookups, -A confines every user to the home folder and -4 keeps to IPv4.
        return {QStringLiteral("-S"), QStringLiteral("127.0.0.1,%1").arg(m_port),
                QStringLiteral("-l"), QStringLiteral("puredb:") + m_work.filePath(QStringLiteral("pureftpd.pdb")),
                QStringLiteral("-E"), QStringLiteral("-H"),
                QStringLiteral("-A"), QStringLiteral("-4"),
                QStringLiteral("-O"), QStringLiteral("clf:/dev/null")};
    case Kind::OpenSsh:
        *program = QStringLiteral("/usr/sbin/sshd");
        // -e sends sshd's log to standard error, which ends up in own.log, where log() finds it.
        return {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"),
                m_work.filePath(QStringLiteral("sshd.conf"))};
    }
    return {};
}

// Returns true only once the port accepts connections. After stop() it brings the server back with
// the same port, login and files; while the server runs, a call changes nothing.
bool RealServer::start()
{
    if (m_port <= 0 || !m_unavailable.isEmpty())
        return false;
    if (isRunning())
        return true;
    QString program;
    const QStringList args = command(&program);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // Appending keeps the output of earlier runs when a test stops and restarts the server. Error
    // output lands here too, as the channels are merged.
    m_process.setStandardOutputFile(m_work.filePath(QStringLiteral("own.log")), QIODevice::Append);
    m_process.start(program, args);
    if (!m_process.waitForStarted(10000)) {
        m_error = m_process.errorString();
        return false;
    }
    if (!waitForPort()) {
        m_error = QStringLiteral("%1 did not listen on port %2: %3").arg(name(m_kind)).arg(m_port).arg(log());
        stop();
        return false;
    }
    return true;
}

// Restarts the server on its old port with a new certificate or host key, so that a client which
// remembers the old one meets a change. The configuration is not rewritten because the key files
// keep their names. For a kind with neither, this is a plain restart.
bool RealServer::replaceIdentity()
{
    stop();
    if (isTls() && !makeCertificate())
        return false;
    if (isSftp()) {
        // ssh-keygen asks before it overwrites a key, and run() gives it no answer, so the old
        // pair has to go first.
        QFile::remove(m_work.filePath(QStringLiteral("host_ed25519")));
        QFile::remove(m_work.filePath(QStringLiteral("host_ed25519.pub")));
        if (!makeHostKey())
            return false;
    }
    return start();
}

// A started process may not listen yet, so this tries to connect until one attempt succeeds, for
// about 10 s at most. It gives up early when the daemon has ended, for example over a setting it
// rejects.
bool RealServer::waitForPort()
{
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(m_port));
        if (probe.waitForConnected(200)) {
            probe.abort();
            return true;
        }
        // A refused connection fails at once; the pause keeps the loop from spinning.
        QThread::msleep(20);
    }
    return false;
}

// Does nothing when the process is not running, so the destructor may follow an explicit call.
void RealServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Session processes first (sshd's leave the listener's process group), then the listener.
    QList<qint64> sessions;
    // Collected while the listener is alive: once it ends, its children get another parent and
    // this search would miss them. SIGKILL leaves a session no time for a reply, so its client
    // sees the connection break.
    descendants(m_process.processId(), sessions);
    for (qint64 pid : std::as_const(sessions))
        ::kill(pid_t(pid), SIGKILL);
    // The listener may end in its own way first and is killed only if it is still there after 5 s.
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}
