/*
 * Exercises the FTP client and its helpers with Qt Test: first path, address, fingerprint, listing
 * and upload-source code on its own, then whole sessions against a server that the test starts
 * itself. A client operation returns at once, and its bool tells only whether the work was taken
 * on; the outcome may be read after TestWait::ftpIdle has let the client finish. A session is then
 * checked from several sides: the client's own state, the events a recorder collected, and the
 * files and commands found on the server. The session tests build their own server and client, so
 * they can run alone or in another order. Functions ending in _data supply the rows for the test
 * of the same name.
 */
#include "FtpEventRecorder.h"
#include "FtpTestServer.h"
#include "TestFiles.h"
#include "TestWait.h"
#include "core/net/FtpClient.h"
#include "core/net/FtpClientListing.h"
#include "core/net/FtpClientPaths.h"
#include "core/net/FtpClientUploadSource.h"
#include "core/net/FtpPeerIdentity.h"
#include "core/settings/FtpTrustStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Upper limit for one wait, in milliseconds. It must stay well above the 5000 ms time-outs some
// tests give the client, so that a client time-out shows up as a reported error and not as a
// failed wait.
constexpr int kWaitMs = 20000;
// The same value is used for logging in and for the neverShows checks, so those checks look for
// the password that was really sent.
const QString kPassword = QLatin1String(FtpTestServer::kPassword);

// Logs in and waits until the client is idle, without checking that the login worked. That is left
// to the caller, because a QVERIFY failing in here returns from this helper alone and the calling
// test runs on.
void loginAndWait(FtpClient &client, const FtpTestServer &server, const QString &password = kPassword)
{
    QVERIFY(client.login(server.address(), QLatin1String(FtpTestServer::kUser), password));
    QVERIFY(client.isBusy());
    QVERIFY(TestWait::ftpIdle(client, kWaitMs));
}

} // namespace

// The slots are private so that Qt Test finds and runs them, in the order they are declared. There
// is no init or cleanup function, so what a test sets up has to be released by its own local
// objects.
class TestFtpClient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void remoteFileName_data()
    {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("localPath");
        QTest::addColumn<QString>("remoteName");
        QTest::newRow("folder") << "\\public\\rss"
                                << "/home/u/feeds/news.xml"
                                << "\\public\\rss\\news.xml";
        // The folder already ends in a separator, so joining must not add a second one:
        // "\www\blog\" and "index.htm" give one backslash between them.
        QTest::newRow("trailing backslash kept single") << "\\www\\blog\\"
                                                        << "/p/index.htm"
                                                        << "\\www\\blog\\index.htm";
        // Without a folder no separator may be put in front: "\index.htm" would name a file in the
        // root, while a bare name is still open to being resolved against a base.
        QTest::newRow("no folder: bare name") << ""
                                              << "/p/index.htm"
                                              << "index.htm";
        QTest::newRow("root") << "\\"
                              << "/p/a.gif"
                              << "\\a.gif";
    }
    void remoteFileName()
    {
        QFETCH(QString, directory);
        QFETCH(QString, localPath);
        QFETCH(QString, remoteName);
        QCOMPARE(FtpClientPaths::remoteFileName(directory, localPath), remoteName);
    }

    void resolve_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("serverPath");
        QTest::newRow("backslashes become slashes") << "/"
                                                    << "\\public\\rss\\news.xml"
                                                    << "/public/rss/news.xml";
        QTest::newRow("relative to base") << "/home/u"
                                          << "www\\blog"
                                          << "/home/u/www/blog";
        QTest::newRow("bare name") << "/home/u"
                                   << "news.xml"
                                   << "/home/u/news.xml";
        // Traced: the base /a/b loses b to "..", then c is added, "." changes nothing and d is
        // added, which gives /a/c/d.
        QTest::newRow("dots") << "/a/b"
                              << "..\\c\\.\\d"
                              << "/a/c/d";
        // At the root ".." has nothing left to remove and is dropped, so both of them vanish and x
        // lands directly under "/".
        QTest::newRow("no escape above the root") << "/"
                                                  << "../../x"
                                                  << "/x";
        // Empty parts between separators are dropped, and so is the trailing one. Both kinds of
        // slash count as separators, even mixed in one name.
        QTest::newRow("doubled separators") << "/"
                                            << "\\\\www//blog\\"
                                            << "/www/blog";
        QTest::newRow("empty is the base") << "/home/u"
                                           << ""
                                           << "/home/u";
    }
    void resolve()
    {
        QFETCH(QString, base);
        QFETCH(QString, name);
        QFETCH(QString, serverPath);
        QCOMPARE(FtpClientPaths::resolve(base, name), serverPath);
        // Turning the path into its backslash form and swapping the separators back must give the
        // same path, so that form may change nothing but the separators. This works as a check
        // because no expected path in the rows holds a backslash of its own.
        QCOMPARE(FtpClientPaths::toBackslashPath(serverPath).replace(QLatin1Char('\\'), QLatin1Char('/')), serverPath);
    }

    // The protocol column is an int, and the rows and the test cast the enum to it, so the enum
    // type need not be registered with Qt's meta-type system.
    void serverAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("protocol");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("valid");
        using P = FtpServerAddress::Protocol;
        QTest::newRow("bare host") << "ftp.example.com" << int(P::Ftp) << "ftp.example.com" << 21 << true;
        QTest::newRow("host and port") << "127.0.0.1:2121" << int(P::Ftp) << "127.0.0.1" << 2121 << true;
        QTest::newRow("ftp url with path") << "ftp://example.com/www" << int(P::Ftp) << "example.com" << 21 << true;
        // Explicit TLS starts on the plain FTP port and switches to encryption there, so the port
        // stays 21. Implicit TLS is encrypted from the first byte and has a port of its own, 990.
        QTest::newRow("explicit tls") << "ftps://example.com" << int(P::FtpExplicitTls) << "example.com" << 21 << true;
        QTest::newRow("sftp") << "SFTP://example.com" << int(P::Sftp) << "example.com" << 22 << true;
        QTest::newRow("implicit tls") << "ftps-implicit://example.com" << int(P::FtpImplicitTls) << "example.com" << 990
                                      << true;
        QTest::newRow("implicit tls, own port")
            << "ftps-implicit://example.com:2990" << int(P::FtpImplicitTls) << "example.com" << 2990 << true;
        QTest::newRow("blanks around") << "  example.com  " << int(P::Ftp) << "example.com" << 21 << true;
        // In the rows marked false the protocol, host and port are fillers: the test returns
        // before comparing them.
        QTest::newRow("empty") << "" << int(P::Ftp) << "" << 21 << false;
        QTest::newRow("other protocol") << "http://example.com" << int(P::Ftp) << "" << 21 << false;
        // FTP commands end at a line break, so a host carrying one could bring a second command
        // along. The whole address is refused; it is not cut at the break.
        QTest::newRow("line break") << "example.com\r\nQUIT" << int(P::Ftp) << "" << 21 << false;
    }
    void serverAddress()
    {
        QFETCH(QString, text);
        QFETCH(int, protocol);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(bool, valid);
        const FtpServerAddress address = FtpClientPaths::parseServerAddress(text);
        QCOMPARE(address.isValid(), valid);
        // The other fields of an invalid address are left unchecked, so callers cannot rely on
        // what they hold.
        if (!valid)
            return;
        QCOMPARE(int(address.protocol), protocol);
        QCOMPARE(address.host, host);
        QCOMPARE(address.port, port);
    }

    // An SFTP command takes a path as one argument only in quotes: blanks stay in it, and a
    // quote or backslash in a name cannot end it early.
    void sftpPathQuoting_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("blanks and accents") << "/My Blog/été"
                                            << "\"/My Blog/été\"";
        // Without the C++ escapes, /a "b" becomes "/a \"b\"": the outer quotes are added and each
        // inner one gets a backslash.
        QTest::newRow("quote") << "/a \"b\""
                               << "\"/a \\\"b\\\"\"";
        // A single backslash in the name is doubled. Otherwise it would be read as escaping the
        // character after it, here the b.
        QTest::newRow("backslash") << "/a\\b"
                                   << "\"/a\\\\b\"";
    }
    void sftpPathQuoting()
    {
        QFETCH(QString, path);
        QFETCH(QString, quoted);
        QCOMPARE(FtpClientPaths::quotedForSftp(path), quoted);
    }

    // The user's own known-hosts file vouches for a key only when it holds that very key for
    // that server, under its plain or its hashed name; the program's file gets one line per
    // server and key type, a changed key replacing the old one.
    void knownHostsFiles()
    {
        QTemporaryDir work;
        const QByteArray key = "AAAAC3NzaC1lZDI1NTE5AAAAIGzPxuPeGM0bs73dRl3dmz4gmC82VkpcwRFI1VnLloee";
        const QByteArray other = "AAAAC3NzaC1lZDI1NTE5AAAAIN0PzBciAm8ECHr3Fl9SVHokPHnsc8fR1AUcvCPyn9hi";
        const QString plain = work.filePath(QStringLiteral("plain"));
        // The first entry lists two names separated by a comma and no port, which means port 22.
        // The second uses the bracket form that known-hosts files need for any other port.
        QVERIFY(TestFiles::write(plain, "# comment\nexample.org,192.0.2.7 ssh-ed25519 " + key
                                            + " me@home\n[example.net]:2222 ssh-ed25519 " + key + "\n"));
        const QString hashed = work.filePath(QStringLiteral("hashed"));
        // ssh-keygen -H rewrites the file it is given, so it works on a copy and the plain file
        // stays for comparison. The tool has to be on the search path for this test to pass.
        QVERIFY(QFile::copy(plain, hashed));
        QCOMPARE(QProcess::execute(QStringLiteral("ssh-keygen"),
                                   {QStringLiteral("-q"), QStringLiteral("-H"), QStringLiteral("-f"), hashed}),
                 0);
        // Shows that the names were really hashed; otherwise the loop below would test the plain
        // form twice.
        QVERIFY(!TestFiles::read(hashed).contains("example.org"));
        const auto holds = [](const QString &file, const char *host, int port, const QByteArray &base64) {
            return FtpTrustStore::knownHostsHold(file, QLatin1String(host), port, QStringLiteral("ssh-ed25519"),
                                                 base64);
        };
        for (const QString &file : {plain, hashed}) {
            QVERIFY(holds(file, "example.org", 22, key));
            QVERIFY(holds(file, "192.0.2.7", 22, key));
            QVERIFY(holds(file, "example.net", 2222, key));
            // The port is part of the server's name here: the key was recorded for example.net on
            // 2222 and says nothing about port 22 on the same host.
            QVERIFY(!holds(file, "example.net", 22, key));
            // A known server showing a different key must not count as known, or a changed key
            // would go unnoticed.
            QVERIFY(!holds(file, "example.org", 22, other));
            QVERIFY(!holds(file, "example.com", 22, key));
        }
        // A file that does not exist vouches for nothing. It is an ordinary "no", since many users
        // have no known-hosts file.
        QVERIFY(!holds(work.filePath(QStringLiteral("missing")), "example.org", 22, key));

        QString error;
        QVERIFY(
            FtpTrustStore::addHostKey(QStringLiteral("example.org"), 22, QStringLiteral("ssh-ed25519"), key, &error));
        QVERIFY(
            FtpTrustStore::addHostKey(QStringLiteral("example.net"), 2222, QStringLiteral("ssh-ed25519"), key, &error));
        QVERIFY(
            FtpTrustStore::addHostKey(QStringLiteral("example.org"), 22, QStringLiteral("ssh-ed25519"), other, &error));
        // Three calls leave two lines. The second call for example.org on port 22 with the same
        // key type drops the earlier line and puts the new one at the end, which is why
        // example.net now comes first.
        QCOMPARE(TestFiles::read(FtpTrustStore::knownHostsFile()),
                 "[example.net]:2222 ssh-ed25519 " + key + "\nexample.org ssh-ed25519 " + other + "\n");
        // Masks out the two read bits for group and others and expects both to be clear; the
        // owner's bits are not looked at.
        QCOMPARE(QFileInfo(FtpTrustStore::knownHostsFile()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                 QFile::Permissions());
        // The place of this file is chosen by FtpTrustStore and not by this test, so it is removed
        // by hand to leave no host keys behind for whatever runs next.
        QFile::remove(FtpTrustStore::knownHostsFile());
    }

    // A fingerprint given on the command line: as printed, or as other tools print it.
    void fingerprintsGiven_data()
    {
        QTest::addColumn<bool>("certificate");
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("matches");
        QTest::newRow("certificate as printed") << true << "SHA256:0A:1B:2C" << true;
        // Certificate fingerprints are hexadecimal, so letter case, colons and the prefix carry no
        // meaning and are ignored in the comparison.
        QTest::newRow("certificate lower case, no colons") << true << "0a1b2c" << true;
        QTest::newRow("certificate, another") << true << "SHA256:0A:1B:2D" << false;
        // Nothing is left once the prefix is taken off. An empty fingerprint must match no peer,
        // or giving none would accept any certificate.
        QTest::newRow("certificate, empty") << true << "SHA256:" << false;
        QTest::newRow("key as printed") << false << "SHA256:q+Yc/9w" << true;
        // Host key fingerprints are Base64, which some tools end with "=" padding. The padding
        // adds no data, so both forms match.
        QTest::newRow("key with padding") << false << "SHA256:q+Yc/9w=" << true;
        // In Base64 upper and lower case are different values, so the leniency shown to
        // certificates must not be applied to keys.
        QTest::newRow("key in another case") << false << "SHA256:Q+yC/9W" << false;
    }
    void fingerprintsGiven()
    {
        QFETCH(bool, certificate);
        QFETCH(QString, given);
        QFETCH(bool, matches);
        FtpPeerIdentity peer;
        peer.kind = certificate ? FtpPeerIdentity::Kind::Certificate : FtpPeerIdentity::Kind::HostKey;
        peer.fingerprint = certificate ? QStringLiteral("SHA256:0A:1B:2C") : QStringLiteral("SHA256:q+Yc/9w");
        QCOMPARE(peer.matchesFingerprint(given), matches);
    }

    // The choice rests on the last suffix, whatever its case: "Entry1.HTML" is ASCII,
    // "page.htm.bak" is not. XML counts as non-ASCII too, so by its name a feed would be sent byte
    // for byte.
    void transferTypeFromName()
    {
        QVERIFY(FtpClientPaths::isAsciiFileName(QStringLiteral("index.htm")));
        QVERIFY(FtpClientPaths::isAsciiFileName(QStringLiteral("/p/Entry1.HTML")));
        QVERIFY(!FtpClientPaths::isAsciiFileName(QStringLiteral("logo.GIF")));
        QVERIFY(!FtpClientPaths::isAsciiFileName(QStringLiteral("news.xml")));
        QVERIFY(!FtpClientPaths::isAsciiFileName(QStringLiteral("page.htm.bak")));
    }

    void listingLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("directory");
        QTest::newRow("unix folder") << "drwxr-xr-x   2 root     root         4096 Dec 15 08:03 rss"
                                     << "rss" << true;
        // Older files show a year where newer ones show a time. The name is all that follows that
        // column, so its blanks must survive.
        QTest::newRow("unix file, year, blanks in name")
            << "-rw-r--r--   1 1000     1000          120 Jan 02  2023 my page.htm"
            << "my page.htm" << false;
        // The name ends before " -> ", and the target is dropped. The line does not tell whether
        // the target is a folder, and a link is reported as one.
        QTest::newRow("unix link") << "lrwxrwxrwx 1 u g 7 Mar  1 10:00 www -> htdocs"
                                   << "www" << true;
        // Without the link count all later columns move one place to the left, so a parser that
        // counts fixed columns would cut the name wrongly.
        QTest::newRow("no link count") << "drwxr-x--- u g 0 Mar  1 10:00 .hidden"
                                       << ".hidden" << true;
        QTest::newRow("dos folder") << "01-16-02  11:14AM       <DIR>          epsgroup"
                                    << "epsgroup" << true;
        QTest::newRow("dos file") << "01-16-2002  11:14PM        1234 index.htm"
                                  << "index.htm" << false;
        // A line that fits no known layout is taken whole as the name of a file, which also covers
        // servers that send names alone.
        QTest::newRow("bare name") << "news.xml"
                                   << "news.xml" << false;
    }
    void listingLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, name);
        QFETCH(bool, directory);
        const FtpListingEntry entry = FtpClientListing::parseLine(line);
        QCOMPARE(entry.name, name);
        QCOMPARE(entry.isDirectory, directory);
        // The original line is kept unchanged beside the parsed fields.
        QCOMPARE(entry.line, line);
    }

    // Of the four lines, the "total 8" summary and the blank one give no entry. Lines may end in
    // CR LF or in LF alone, and one listing may mix both.
    void listingSkipsTotalAndBlankLines()
    {
        const QList<FtpListingEntry> entries =
            FtpClientListing::parse("total 8\r\n-rw-r--r-- 1 u g 5 Dec 15 08:03 a.htm\r\n\r\nb.gif\n");
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(0).name, QStringLiteral("a.htm"));
        QCOMPARE(entries.at(1).name, QStringLiteral("b.gif"));
    }

    // CR LF, a lone CR and a lone LF each become one LF. In "a\r\r\n" the first CR stands alone
    // and the second belongs to the LF, so two line ends come out. In the chunk row 65535 letters
    // put the CR at byte 65536, the last of a 64 KiB chunk, and its LF first in the next; a reader
    // that forgets the CR between chunks would give two line ends.
    void asciiSourceFeedsLfLineEnds_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("ascii");
        QTest::newRow("cr lf") << QByteArray("a\r\nb\r\n") << QByteArray("a\nb\n");
        QTest::newRow("lf") << QByteArray("a\nb") << QByteArray("a\nb");
        QTest::newRow("lone cr") << QByteArray("a\rb\r") << QByteArray("a\nb\n");
        QTest::newRow("cr cr lf") << QByteArray("a\r\r\n") << QByteArray("a\n\n");
        // A CR LF split over two chunks of the reader.
        QTest::newRow("chunk boundary") << QByteArray(64 * 1024 - 1, 'x') + "\r\ny"
                                        << QByteArray(64 * 1024 - 1, 'x') + "\ny";
    }
    void asciiSourceFeedsLfLineEnds()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, ascii);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f.txt"));
        QVERIFY(TestFiles::write(path, input));
        for (const bool asciiType : {true, false}) {
            FtpClientUploadSource source(path, asciiType);
            QVERIFY(source.open());
            // Conversion changes the length by an amount not known before the file is read, so
            // ASCII type reports -1 for unknown. Unconverted data has the size of the file.
            QCOMPARE(source.knownSize(), asciiType ? -1 : input.size());
            QByteArray out;
            // A buffer far smaller than the longest input forces many short reads, so the source
            // must carry its position, and a pending CR, from one call to the next.
            char buffer[7];
            for (qint64 got; (got = source.read(buffer, sizeof buffer)) > 0;)
                out.append(buffer, got);
            QCOMPARE(out, asciiType ? ascii : input);
        }
    }

    // In ASCII type no size is announced, so only the source can tell that a file shrank while
    // it was sent: the store must fail rather than leave half a page on the server.
    void asciiSourceNoticesAShrinkingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.htm"));
        // 20000 lines of 13 bytes make 260000 bytes, much more than one read takes, so the source
        // is still in the middle of the file when it is cut to 1000 bytes.
        QVERIFY(TestFiles::write(path, QByteArray("<p>line</p>\r\n").repeated(20000)));
        FtpClientUploadSource source(path, true);
        QVERIFY(source.open());
        QByteArray buffer(4096, Qt::Uninitialized);
        QVERIFY(source.read(buffer.data(), buffer.size()) > 0);
        QVERIFY(QFile::resize(path, 1000));
        qint64 got = 0;
        // Some reads may still succeed from data already taken in before the loss is noticed. The
        // limit of 1000 reads stops the test from looping for good; it allows for about 4 MB, far
        // beyond the file's size.
        for (int reads = 0; reads < 1000 && (got = source.read(buffer.data(), buffer.size())) > 0; ++reads) {
        }
        // The end must be -1 and not 0: a 0 means a regular end of file, and the sender would take
        // the shortened page as complete.
        QCOMPARE(got, qint64(-1));
        QVERIFY(source.shrank());
        QVERIFY2(source.errorString().contains(QStringLiteral("shrank")), qPrintable(source.errorString()));
    }

    // The main road: log in, change folder, store a page in ASCII and a picture in image type,
    // all on one control connection, with the password nowhere to be seen.
    void loginChangeDirectoryAndStore()
    {
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        QVERIFY(QDir(server.home()).mkpath(QStringLiteral("public/rss")));
        QVERIFY(TestFiles::write(server.homeFile(QStringLiteral(".hidden")), "x"));
        QTemporaryDir local;
        const QString feed = local.filePath(QStringLiteral("news.xml"));
        const QString picture = local.filePath(QStringLiteral("logo.GIF"));
        QVERIFY(TestFiles::write(feed, "<rss>\r\n<channel/>\r\n</rss>\r\n"));
        // The length is given because the literal holds a zero byte, at which the constructor
        // would otherwise stop. The bytes also hold CR LF pairs, which would be changed if the
        // picture went out in ASCII type.
        const QByteArray pictureBytes("GIF89a\r\n\x00\x01\r\x0a\xff", 13);
        QVERIFY(TestFiles::write(picture, pictureBytes));

        FtpClient client;
        // Attached before the login, so the events of the login itself are recorded too.
        FtpEventRecorder recorder(client);
        loginAndWait(client, server);
        QVERIFY(client.isConnected());
        QCOMPARE(client.loginDirectory(), QStringLiteral("/"));
        QCOMPARE(recorder.listedDirectories, QStringList{"/"});
        QVERIFY(recorder.events.contains(QStringLiteral("connected")));
        QVERIFY(recorder.events.contains(QStringLiteral("status 1: PASS ****")));
        QVERIFY(recorder.events.contains(QStringLiteral("reply 230: 230 Login successful.")));
        // The two entries are "public" and ".hidden", so names beginning with a dot are part of a
        // listing.
        QCOMPARE(recorder.lastListing.size(), 2);

        QVERIFY(client.changeDirectory(QStringLiteral("\\public\\rss")));
        QVERIFY(TestWait::ftpIdle(client, kWaitMs));
        QCOMPARE(client.currentDirectory(), QStringLiteral("/public/rss"));

        client.setTransferType(FtpClient::TransferType::Ascii);
        // The backslash path names its folder from the root and does not depend on the current
        // folder, although both are /public/rss here.
        QVERIFY(client.store(feed, QStringLiteral("\\public\\rss\\news.xml")));
        QVERIFY(TestWait::ftpIdle(client, kWaitMs));
        QVERIFY(client.lastOperationSucceeded());
        client.setTransferType(FtpClient::TransferType::Image);
        // A bare name is resolved against the login folder and not the current one: the client
        // stands in /public/rss, yet the picture arrives as /logo.GIF.
        QVERIFY(client.store(picture, QStringLiteral("logo.GIF")));
        QVERIFY(TestWait::ftpIdle(client, kWaitMs));
        QCOMPARE(client.bytesTransferred(), pictureBytes.size());

        // The local file has CR LF line ends and the stored one has LF, which shows that ASCII
        // type was in force. The picture below must arrive unchanged.
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("public/rss/news.xml"))),
                 QByteArray("<rss>\n<channel/>\n</rss>\n"));
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("logo.GIF"))), pictureBytes);

        client.logout();
        QVERIFY(TestWait::ftpIdle(client, kWaitMs));
        QVERIFY(!client.isConnected());
        QCOMPARE(recorder.events.last(), QStringLiteral("disconnected"));

        // Taken after the logout so that QUIT is included. A single USER shows that the folder
        // change and both stores used one login.
        const QByteArrayList commands = server.commands();
        QCOMPARE(commands.count("USER webmaster"), 1);
        QCOMPARE(commands.last(), QByteArray("QUIT"));
        QVERIFY(commands.contains("CWD /public/rss"));
        // Looks up the TYPE in force at each STOR, since a type left over from the earlier store
        // would spoil the next file without any error.
        QCOMPARE(server.typeBefore("STOR /public/rss/news.xml"), QByteArray("TYPE A"));
        QCOMPARE(server.typeBefore("STOR /logo.GIF"), QByteArray("TYPE I"));
        QVERIFY(recorder.neverShows(kPassword));
    }

    void refusedAndFailedOperations()
    {
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        QTemporaryDir local;
        const QString page = local.filePath(QStringLiteral("index.htm"));
        QVERIFY(TestFiles::write(page, "<p>\r\n"));

        FtpClient client;
        FtpEventRecorder recorder(client);
        // Before a login nothing can be sent, so the call itself returns false and reports an
        // error at once; there is no idle state to wait for.
        QVERIFY(!client.store(page, QStringLiteral("index.htm")));
        QCOMPARE(recorder.count(QStringLiteral("error -2:")), 1);
        QVERIFY(!client.changeDirectory(QStringLiteral("x")));

        loginAndWait(client, server);
        // The local file is checked before anything goes to the server, so no STOR is sent for it;
        // the command list at the end confirms that.
        QVERIFY(!client.store(local.filePath(QStringLiteral("gone.htm")), QStringLiteral("gone.htm")));
        QCOMPARE(recorder.count(QStringLiteral("error -3:")), 1);
        // A line break in a remote name would end the STOR command early and turn the rest into a
        // DELE. The call is refused and the client stays idle.
        QVERIFY(!client.store(page, QStringLiteral("a\r\nDELE x")));
        QVERIFY(!client.isBusy());

        // This call is taken on and fails later, by the server's reply. The current folder must
        // then stay where it was, or later listings would start from a place that does not exist.
        QVERIFY(client.changeDirectory(QStringLiteral("\\no\\such")));
        QVERIFY(TestWait::ftpIdle(client, kWaitMs));
        QVERIFY(!client.lastOperationSucceeded());
        QCOMPARE(client.currentDirectory(), QStringLiteral("/"));
        QCOMPARE(recorder.count(QStringLiteral("error 550:")), 1);

        // A store into a folder that is not there makes it first.
        QVERIFY(client.store(page, QStringLiteral("\\no\\such\\index.htm")));
        // A second operation is refused and not queued. The running store is not disturbed and
        // still ends well.
        QVERIFY(!client.store(page, QStringLiteral("other.htm"))); // busy
        QCOMPARE(recorder.count(QStringLiteral("error -1:")), 1);
        QVERIFY(TestWait::ftpIdle(client, kWaitMs));
        QVERIFY(client.lastOperationSucceeded());
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("no/such/index.htm"))), QByteArray("<p>\n"));

        // The connection survived the failures.
        QVERIFY(client.store(page, QStringLiteral("index.htm")));
        QVERIFY(TestWait::ftpIdle(client, kWaitMs));
        QVERIFY(client.lastOperationSucceeded());
        const QByteArrayList commands = server.commands();
        // Still one login after all the refusals and the 550, so none of them made the client
        // connect again.
        QCOMPARE(commands.count("USER webmaster"), 1);
        QVERIFY(!commands.contains("STOR /gone.htm"));
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("index.htm"))), QByteArray("<p>\n"));
    }

    // The MKDs of makeDirectory may fail quietly; the look that follows a folder the server
    // would not make fails with the server's refusal of the MKD, and only that look.
    void folderNotMadeNamesTheRefusal()
    {
        FtpTestServer::Options options;
        options.permissions = QStringLiteral("elrw"); // no MKD
        FtpTestServer server(options);
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        FtpClient client;
        FtpEventRecorder recorder(client);
        loginAndWait(client, server);
        // True only when the change was accepted, finished in time and then failed; each part
        // guards the next, so lastOperationSucceeded is not read while the client is busy.
        const auto listAndWait = [&client](const QString &folder) {
            return client.changeDirectory(folder) && TestWait::ftpIdle(client, kWaitMs)
                   && !client.lastOperationSucceeded();
        };
        const QString refusal = QStringLiteral("550 Not enough privileges.");

        // Counts as taken on although the server will refuse the MKD; the refusal comes to light
        // when the folder is looked at.
        QVERIFY(client.makeDirectory(QStringLiteral("\\pub\\new")));
        QVERIFY(TestWait::ftpIdle(client, kWaitMs));
        QVERIFY(listAndWait(QStringLiteral("/pub/new")));
        QCOMPARE(client.lastErrorText(), refusal);
        QCOMPARE(recorder.count(QStringLiteral("error 550: ") + refusal), 1);
        // The remembered refusal is used up by the first look. The second one reports what the
        // server says about the missing folder itself.
        QVERIFY(listAndWait(QStringLiteral("/pub/new")));
        QVERIFY2(client.lastErrorText() != refusal, qPrintable(client.lastErrorText()));

        // Another folder's look keeps its own reason.
        QVERIFY(client.makeDirectory(QStringLiteral("pub")));
        QVERIFY(TestWait::ftpIdle(client, kWaitMs));
        QVERIFY(listAndWait(QStringLiteral("/elsewhere")));
        QVERIFY2(client.lastErrorText() != refusal, qPrintable(client.lastErrorText()));
    }
    // A login that gets through while its listing is refused: no current folder; a bare name
    // goes where the login placed the user.
    void loginWithoutListing()
    {
        FtpTestServer::Options options;
        // These permissions allow stores but no listing, so the login succeeds and the listing
        // that follows it is refused.
        options.permissions = QStringLiteral("ewadfm");
        FtpTestServer server(options);
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        QTemporaryDir local;
        const QString feed = local.filePath(QStringLiteral("news.xml"));
        QVERIFY(TestFiles::write(feed, "x\n"));

        FtpClient client;
        FtpEventRecorder recorder(client);
        loginAndWait(client, server);
        QVERIFY(client.isConnected());
        // An empty current folder stands for "not known". The refused listing counts as one error
        // but does not undo the login.
        QVERIFY(client.currentDirectory().isEmpty());
        QVERIFY(recorder.listedDirectories.isEmpty());
        QCOMPARE(recorder.count(QStringLiteral("error")), 1);
        QVERIFY(client.store(feed, QStringLiteral("news.xml")));
        QVERIFY(TestWait::ftpIdle(client, kWaitMs));
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("news.xml"))), QByteArray("x\n"));
    }

    // A caller that lists only the folders it works in: the login opens no data connection,
    // reports no error, and the session goes on as after a listed login.
    void loginNotAskedToList()
    {
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        QVERIFY(QDir(server.home()).mkpath(QStringLiteral("episodes")));
        QTemporaryDir local;
        const QString feed = local.filePath(QStringLiteral("news.xml"));
        QVERIFY(TestFiles::write(feed, "x\n"));

        FtpClient client;
        FtpEventRecorder recorder(client);
        // Has to be set before the login, since the listing is part of the login operation.
        client.setListingAtLogin(false);
        loginAndWait(client, server);
        QVERIFY(client.isConnected());
        QVERIFY(client.lastOperationSucceeded());
        QCOMPARE(client.loginDirectory(), QStringLiteral("/"));
        QVERIFY(recorder.listedDirectories.isEmpty());
        QCOMPARE(recorder.count(QStringLiteral("error")), 0);
        QVERIFY(!server.commands().contains("LIST"));
        // EPSV is what opens a data connection, so its absence shows that none was prepared, not
        // merely that LIST was left out.
        QVERIFY(!server.commands().contains("EPSV"));

        QVERIFY(client.changeDirectory(QStringLiteral("episodes")));
        QVERIFY(TestWait::ftpIdle(client, kWaitMs));
        // The relative name was resolved against the login folder "/", so that folder is known
        // even though it was not listed.
        QCOMPARE(recorder.listedDirectories, QStringList{"/episodes"});
        // As after a listed login, the bare name goes to the login folder: the file is read back
        // from the server's home and not from episodes.
        QVERIFY(client.store(feed, QStringLiteral("news.xml")));
        QVERIFY(TestWait::ftpIdle(client, kWaitMs));
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("news.xml"))), QByteArray("x\n"));
        QCOMPARE(server.commands().count("USER webmaster"), 1);
    }

    void loginFailures_data()
    {
        // Names the one thing that is wrong in the row. The rest of the setup stays valid, so the
        // expected error can have no other cause.
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("errorText");
        QTest::newRow("wrong password") << "password"
                                        << "loginError 530:";
        QTest::newRow("nobody listening") << "port"
                                          << "loginError 7:";
        QTest::newRow("certificate not trusted") << "tls"
                                                 << "loginError 60:";
        QTest::newRow("bad address") << "address"
                                     << "loginError 0: The server address";
    }
    void loginFailures()
    {
        QFETCH(QString, what);
        QFETCH(QString, errorText);
        QTemporaryDir work;
        FtpTestServer::Options options;
        if (what == QLatin1String("tls")) {
            options.tlsCertificate = FtpTestServer::makeCertificate(work);
            // With an empty certificate path the row would no longer test what it says, so a
            // failure to make the certificate ends the test here.
            QVERIFY(!options.tlsCertificate.isEmpty());
        }
        FtpTestServer server(options);
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        QString address = server.address();
        if (what == QLatin1String("port")) {
            // Listening for a moment makes the system hand out a free port. The socket closes at
            // the end of this block, so the address then points to a port where nobody answers.
            QTcpServer unused;
            QVERIFY(unused.listen(QHostAddress::LocalHost));
            address = QStringLiteral("127.0.0.1:%1").arg(unused.serverPort());
        } else if (what == QLatin1String("tls")) {
            // No trusted certificates are set on the client, so the self-signed one must be turned
            // down.
            address.prepend(QLatin1String("ftps://"));
        } else if (what == QLatin1String("address")) {
            address = QStringLiteral("gopher://127.0.0.1");
        }
        const QString password = what == QLatin1String("password") ? QStringLiteral("Wrong-4f2a9b") : kPassword;

        FtpClient client;
        client.setTimeouts(5000, 5000);
        FtpEventRecorder recorder(client);
        // True even for the address that cannot be parsed: login failures, that one included,
        // arrive as a loginError event and not through the return value.
        QVERIFY(client.login(address, QLatin1String(FtpTestServer::kUser), password));
        QVERIFY(TestWait::ftpIdle(client, kWaitMs));
        QVERIFY(!client.isConnected());
        QVERIFY2(recorder.count(errorText) == 1, qPrintable(recorder.events.join(QLatin1Char('\n'))));
        QCOMPARE(recorder.count(QStringLiteral("connected")), 0);
        // Checks the password used in this row, so a rejected one must stay out of the events just
        // like a correct one.
        QVERIFY(recorder.neverShows(password));
        // Logging out of nothing does nothing.
        client.logout();
        QVERIFY(!client.isBusy());
    }

    // Explicit TLS with a certificate the client was told to trust: the session is encrypted
    // before the login, and the file arrives whole over a protected data connection.
    void storesOverTls()
    {
        // Declared before the server, so it is destroyed after it and the certificate file stays
        // in place while the server runs.
        QTemporaryDir work;
        FtpTestServer::Options options;
        options.tlsCertificate = FtpTestServer::makeCertificate(work);
        QVERIFY(!options.tlsCertificate.isEmpty());
        FtpTestServer server(options);
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        const QByteArray feed(300 * 1024, 'x');
        const QString local = work.filePath(QStringLiteral("news.xml"));
        QVERIFY(TestFiles::write(local, feed));

        FtpClient client;
        client.setTimeouts(5000, 5000);
        // Must come before the login, where the certificate is checked. Without it this session
        // would end like the "certificate not trusted" row.
        client.setTrustedCertificates(work.filePath(QStringLiteral("cert.pem")));
        FtpEventRecorder recorder(client);
        QVERIFY(
            client.login(QStringLiteral("ftps://") + server.address(), QLatin1String(FtpTestServer::kUser), kPassword));
        QVERIFY(TestWait::ftpIdle(client, kWaitMs));
        QVERIFY2(client.isConnected(), qPrintable(recorder.events.join(QLatin1Char('\n'))));
        QVERIFY(client.store(local, QStringLiteral("/news.xml")));
        QVERIFY(TestWait::ftpIdle(client, kWaitMs));
        QVERIFY2(client.lastOperationSucceeded(), qPrintable(recorder.events.join(QLatin1Char('\n'))));
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("news.xml"))), feed);

        const QByteArrayList commands = server.commands();
        const auto auth = std::find_if(commands.begin(), commands.end(),
                                       [](const QByteArray &command) { return command.startsWith("AUTH "); });
        // If no AUTH was sent, the search returns the end position, which is not before anything,
        // so the check fails as it should. Both searches run over the same local copy, because
        // iterators from two separate lists could not be compared.
        QVERIFY2(auth < std::find(commands.begin(), commands.end(), "USER " + QByteArray(FtpTestServer::kUser)),
                 commands.join('\n').constData());
        // PROT P asks for encrypted data connections. AUTH alone protects just the control
        // connection, and the file would travel in the clear.
        QVERIFY(commands.contains("PROT P"));
        QVERIFY(recorder.neverShows(kPassword));
    }

    // A server that breaks off a store half-way: the store fails with a message naming the
    // file and the server, within the time-outs, and the same client stores the file whole
    // on the next try (the server takes files again after the first).
    void storeBrokenOff_data()
    {
        QTest::addColumn<bool>("controlToo");
        QTest::newRow("data connection closed") << false;
        QTest::newRow("control connection closed too") << true;
    }
    void storeBrokenOff()
    {
        QFETCH(bool, controlToo);
        FtpTestServer::Options options;
        // The first store is cut once 64 KiB have arrived, and dropStores = 1 lets the next one
        // through.
        options.dropStoreAfterBytes = 64 * 1024;
        options.dropStores = 1;
        options.dropControlToo = controlToo;
        FtpTestServer server(options);
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        QTemporaryDir local;
        const QString file = local.filePath(QStringLiteral("archive.bin"));
        QByteArray bytes;
        // 262144 groups of four digits make exactly 1 MiB. The numbers run from 0 to 9972 and
        // repeat after 39892 bytes, which fits no power-of-two block size, so a lost, doubled or
        // swapped block shows up in the comparison.
        for (int i = 0; i < 1024 * 1024 / 4; ++i)
            bytes += QByteArray::number(i % 9973).rightJustified(4, '0');
        QVERIFY(TestFiles::write(file, bytes));

        FtpClient client;
        client.setTimeouts(5000, 5000);
        FtpEventRecorder recorder(client);
        loginAndWait(client, server);
        client.setTransferType(FtpClient::TransferType::Image);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(client.store(file, QStringLiteral("archive.bin")));
        QVERIFY(TestWait::ftpIdle(client, kWaitMs));
        // The whole failure has to be noticed within the limit, so a client left waiting for a
        // final reply that will not come fails here.
        QVERIFY(timer.elapsed() < kWaitMs);
        QVERIFY(!client.lastOperationSucceeded());
        // One broken store must give one error, not one for each connection that was lost.
        QCOMPARE(recorder.count(QStringLiteral("error ")), 1);
        const QString error = recorder.events.filter(QRegularExpression(QStringLiteral("^error "))).first();
        QVERIFY2(error.contains(QDir::toNativeSeparators(file)) && error.contains(QStringLiteral("/archive.bin"))
                     && error.contains(server.address()),
                 qPrintable(error));
        // Broken off in the middle, not refused at the start.
        const qint64 arrived = QFileInfo(server.homeFile(QStringLiteral("archive.bin"))).size();
        // The partial file holds at least 65536 bytes and less than the full 1048576. Its size is
        // taken before the second store, which replaces the file.
        QVERIFY2(arrived >= options.dropStoreAfterBytes && arrived < bytes.size(),
                 qPrintable(QString::number(arrived)));

        // No login is called in between. When the control connection was closed too, the client
        // has to get a session again by itself for this store to work.
        QVERIFY(client.store(file, QStringLiteral("archive.bin")));
        QVERIFY(TestWait::ftpIdle(client, kWaitMs));
        QVERIFY2(client.lastOperationSucceeded(), qPrintable(recorder.events.join(QLatin1Char('\n'))));
        // Counts the second store alone; the bytes sent in the broken one are not added.
        QCOMPARE(client.bytesTransferred(), bytes.size());
        QVERIFY(TestFiles::read(server.homeFile(QStringLiteral("archive.bin"))) == bytes);
        // One STOR for each call to store: the client does not repeat a broken store on its own,
        // which would have hidden the error.
        QCOMPARE(server.stores().size(), 2);
    }

    // Going away in the middle of work ends the session without hanging.
    void destroyedWhileBusy()
    {
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        QElapsedTimer timer;
        timer.start();
        {
            // The inner block destroys the client right after the login was started, before the
            // event loop has run again. The time is read after the block, so it includes the
            // destructor.
            FtpClient client;
            QVERIFY(client.login(server.address(), QLatin1String(FtpTestServer::kUser), kPassword));
        }
        QVERIFY(timer.elapsed() < kWaitMs);
    }

private:
    // A self-signed certificate for 127.0.0.1, key included, as the test server wants it.
};

// Runs the tests with a QCoreApplication, which gives the client an event loop without needing a
// display. The .moc file is included because the class with Q_OBJECT is defined in this source
// file and not in a header.
QTEST_GUILESS_MAIN(TestFtpClient)
#include "tst_ftpclient.moc"
