#include "FtpTestServer.h"
#include "TestFiles.h"
#include "TestWait.h"
#include "core/net/FtpClient.h"
#include "core/upload/FtpUploadRecord.h"
#include "core/upload/FtpUploadRun.h"

#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <unistd.h>

namespace {

// Milliseconds to wait for the client to become idle. It is larger than the 5000 passed to
// setTimeouts(), so that a client that times out can report it before the wait gives up.
constexpr int kWaitMs = 30000;
const QString kUser = QLatin1String(FtpTestServer::kUser);
const QString kPassword = QLatin1String(FtpTestServer::kPassword);

// The stores logged from index from onwards. A test notes stores().size() before a run and passes
// it here, so stores of earlier runs on the same server are not counted.
QByteArrayList storesOf(const FtpTestServer &server, qsizetype from)
{
    return server.stores().mid(from);
}

// Takes the list by value, so the caller's list keeps its order. Used where a check is about which
// names are there and not about the order they came in.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class TestFtpUploadRun : public QObject
{
    Q_OBJECT

    QTemporaryDir m_work;
    // Both paths are set in init() and lie inside m_work, so they go away with the temporary
    // folder.
    QString m_site;    // the local folder offered
    QString m_records; // local upload records

    // Replaces the whole site, so a file left out of the map counts as deleted at the next upload.
    // A failing QVERIFY in here marks the test as failed but returns only from this helper; the
    // calling test goes on.
    void writeSite(const QMap<QString, QByteArray> &files)
    {
        // Without this, a page from an earlier call would still be offered and the deletions
        // checked below would not happen.
        QDir(m_site).removeRecursively();
        QDir().mkpath(m_site);
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            QVERIFY(TestFiles::write(m_site + QLatin1Char('/') + it.key(), it.value()));
    }

    // One run over a fresh connection, as the window and the command line make one.
    FtpUploadSummary upload(const FtpTestServer &server, const FtpUploadOptions &extra = {},
                            const std::function<void(FtpUploadRun &, int)> &onStore = {},
                            const QString &address = QString(), const QString &certificates = QString())
    {
        FtpClient client;
        client.setTimeouts(5000, 5000);
        if (!certificates.isEmpty())
            client.setTrustedCertificates(certificates);
        const QString server_ = address.isEmpty() ? server.address() : address;
        if (!client.login(server_, kUser, kPassword) || !TestWait::ftpIdle(client, kWaitMs) || !client.isConnected()) {
            FtpUploadSummary failed;
            failed.error = QStringLiteral("login failed");
            return failed;
        }
        FtpUploadOptions options = extra;
        options.server = server_;
        options.user = kUser;
        if (options.remoteFolder.isEmpty())
            options.remoteFolder = QStringLiteral("www\\blog");
        if (options.recordFolder.isEmpty())
            options.recordFolder = m_records;
        QString error;
        const QList<FtpUploadFile> files = FtpUploadRun::publishedFiles(m_site, &error);
        FtpUploadRun run(client);
        FtpUploadOutlets outlets;
        outlets.storing = [&](int number, int, const QString &) {
            if (onStore)
                onStore(run, number);
        };
        const FtpUploadSummary summary = TestWait::upload(run, files, options, outlets);
        client.logout();
        TestWait::ftpIdle(client, kWaitMs);
        return summary;
    }

private Q_SLOTS:
    // The record as read back: later lines win, deletions apply, and a name that could reach
    // outside the folder, or a record that is not one, never gets as far as a DELE.
    void recordReadsOnlyPlainNames_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<QStringList>("names");
        const QByteArray head = "tallowmere-upload 1\ngeneration 0a1b\n";
        QTest::newRow("stored, changed, deleted") << head + "h1\t3\ta.htm\nh2\t4\tb.htm\nh3\t5\ta.htm\n-\tb.htm\n"
                                                  << true << QStringList{"a.htm"};
        QTest::newRow("paths that leave and odd names dropped")
            << head
                   + "h\t1\t../x.htm\nh\t1\tsub/"
                     "y.htm\nh\t1\tc:\\z.htm\nh\t1\t..\nh\t1\tbad\rname\nh\tz\tn.htm\nh\t1\tok.htm\n"
                     "h\t1\tsub/../../w.htm\nh\t1\t/etc/passwd\nh\t1\ta//b.htm\nh\t1\tsub/./v.htm\nh\t1\tsub/\n"
            << true << QStringList{"ok.htm", "sub/y.htm"};
        QTest::newRow("not a record") << QByteArray("<html>550 gone</html>") << false << QStringList();
        QTest::newRow("empty") << QByteArray() << false << QStringList();
    }
    void recordReadsOnlyPlainNames()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, parsed);
        QFETCH(QStringList, names);
        FtpUploadRecord record;
        QCOMPARE(record.parse(bytes), parsed);
        QCOMPARE(sorted(record.files().keys()), names);
        if (parsed) {
            // Written out and read again, the record says the same.
            FtpUploadRecord again;
            QVERIFY(again.parse(record.toBytes()));
            QCOMPARE(again.files(), record.files());
            QCOMPARE(again.generation(), QByteArray("0a1b"));
        }
    }

    // Qt Test calls this before each test function and each data row. Only the records are
    // removed, since writeSite() clears the site folder itself.
    void init()
    {
        m_site = m_work.filePath(QStringLiteral("published"));
        m_records = m_work.filePath(QStringLiteral("records"));
        QDir(m_records).removeRecursively();
    }

    // The life of a blog on a server: first upload into a folder that is not there yet, an
    // edit (new page name), a delete, another computer; a file someone else put there survives.
    void keepsTheServerEqualToTheSite()
    {
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        const QString remote = server.homeFile(QStringLiteral("www/blog"));
        writeSite({{"index.htm", "<p>start</p>\r\n"},
                   {"a1.htm", "<p>A</p>\r\n"},
                   {"b1.htm", "<p>B</p>\r\n"},
                   {"logo.gif", QByteArray("GIF89a\r\n\0", 9)}});

        FtpUploadSummary summary = upload(server);
        QVERIFY2(summary.ok(), qPrintable(summary.lines().join('\n')));
        QCOMPARE(sorted(summary.stored), (QStringList{"a1.htm", "b1.htm", "index.htm", "logo.gif"}));
        QCOMPARE(TestFiles::read(remote + "/index.htm"), QByteArray("<p>start</p>\n"));
        QCOMPARE(TestFiles::read(remote + "/logo.gif"), QByteArray("GIF89a\r\n\0", 9));
        QVERIFY(QFile::exists(remote + QLatin1Char('/') + FtpUploadRecord::remoteFileName()));
        QVERIFY(server.commands().contains("MKD /www/blog"));
        QVERIFY(TestFiles::write(remote + "/foreign.htm", "not ours"));

        // Nothing changed: nothing stored, nothing deleted.
        qsizetype before = server.stores().size();
        summary = upload(server);
        QVERIFY(summary.ok());
        QCOMPARE(summary.unchanged, 4);
        QCOMPARE(storesOf(server, before), QByteArrayList{"STOR /www/blog/.tallowmere-upload"});

        // An edited entry gets a new page name: the new page goes up, the old one goes away.
        writeSite({{"index.htm", "<p>start, edited</p>\r\n"},
                   {"a1.htm", "<p>A</p>\r\n"},
                   {"b2.htm", "<p>B, edited</p>\r\n"},
                   {"logo.gif", QByteArray("GIF89a\r\n\0", 9)}});
        before = server.stores().size();
        summary = upload(server);
        QVERIFY2(summary.ok(), qPrintable(summary.lines().join('\n')));
        QCOMPARE(sorted(summary.stored), (QStringList{"b2.htm", "index.htm"}));
        QCOMPARE(summary.deleted, QStringList{"b1.htm"});
        QCOMPARE(summary.unchanged, 2);
        QCOMPARE(storesOf(server, before).size(), 3);
        QVERIFY(!QFile::exists(remote + "/b1.htm"));
        QCOMPARE(TestFiles::read(remote + "/b2.htm"), QByteArray("<p>B, edited</p>\n"));

        // A deleted entry, uploaded from a second computer (no local record): it cannot vouch
        // for the server's record, so it stores every file, deletes nothing and says so.
        writeSite({{"index.htm", "<p>start, edited</p>\r\n"},
                   {"b2.htm", "<p>B, edited</p>\r\n"},
                   {"logo.gif", QByteArray("GIF89a\r\n\0", 9)}});
        QVERIFY(QDir(m_records).removeRecursively());
        summary = upload(server);
        QVERIFY2(summary.ok(), qPrintable(summary.lines().join('\n')));
        QCOMPARE(sorted(summary.stored), (QStringList{"b2.htm", "index.htm", "logo.gif"}));
        QCOMPARE(summary.deleted, QStringList());
        QVERIFY2(summary.lines().join('\n').contains("nothing is deleted"), qPrintable(summary.lines().join('\n')));
        QCOMPARE(sorted(QDir(remote).entryList(QDir::Files)),
                 (QStringList{"a1.htm", "b2.htm", "foreign.htm", "index.htm", "logo.gif"}));
        QCOMPARE(TestFiles::read(remote + "/foreign.htm"), QByteArray("not ours"));

        // A file that is gone from the server already is simply forgotten.
        writeSite({{"index.htm", "<p>start, edited</p>\r\n"}, {"logo.gif", QByteArray("GIF89a\r\n\0", 9)}});
        QVERIFY(QFile::remove(remote + "/b2.htm"));
        summary = upload(server);
        QVERIFY2(summary.ok(), qPrintable(summary.lines().join('\n')));
        QCOMPARE(summary.deleted, QStringList());
        QVERIFY(!server.commands().contains("DELE /www/blog/b2.htm"));
        QCOMPARE(TestFiles::read(remote + "/foreign.htm"), QByteArray("not ours"));
    }

    // Pages in subfolders (the archive's) go up into the same folders on the server, made on the
    // way, and a later run deletes the ones the site no longer has.
    void subfoldersGoUpAndAreTidied()
    {
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        const QString remote = server.homeFile(QStringLiteral("www/blog"));
        writeSite({{"index.htm", "<p>start</p>\r\n"},
                   {"archive/index.htm", "<p>years</p>\r\n"},
                   {"archive/2025/09.htm", "<p>September</p>\r\n"},
                   {"archive/2024/01.htm", "<p>January</p>\r\n"}});
        FtpUploadSummary summary = upload(server);
        QVERIFY2(summary.ok(), qPrintable(summary.lines().join('\n')));
        QCOMPARE(sorted(summary.stored),
                 (QStringList{"archive/2024/01.htm", "archive/2025/09.htm", "archive/index.htm", "index.htm"}));
        QCOMPARE(TestFiles::read(remote + "/archive/2025/09.htm"), QByteArray("<p>September</p>\n"));

        // One month gone from the site, another gone from the server by hand already.
        writeSite({{"index.htm", "<p>start</p>\r\n"}, {"archive/index.htm", "<p>years</p>\r\n"}});
        QVERIFY(QFile::remove(remote + "/archive/2024/01.htm"));
        summary = upload(server);
        QVERIFY2(summary.ok(), qPrintable(summary.lines().join('\n')));
        QCOMPARE(summary.deleted, QStringList{"archive/2025/09.htm"});
        QVERIFY(!QFile::exists(remote + "/archive/2025/09.htm"));
        QVERIFY(QFile::exists(remote + "/archive/index.htm"));
        // Nothing is left to delete next time.
        summary = upload(server);
        QVERIFY(summary.ok() && summary.deleted.isEmpty() && summary.failed.isEmpty());
    }

    // "Upload all files" stores every file again and deletes nothing; a dry run changes nothing.
    void allAndDryRun()
    {
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        writeSite({{"index.htm", "<p>1</p>"}, {"old.htm", "<p>old</p>"}});
        QVERIFY(upload(server).ok());
        writeSite({{"index.htm", "<p>2</p>"}, {"new.htm", "<p>new</p>"}});

        FtpUploadOptions dry;
        dry.dryRun = true;
        const qsizetype before = server.stores().size();
        // Taken before the run so that the loop below sees only the commands of the dry run, its
        // log-in included.
        const qsizetype commands = server.commands().size();
        FtpUploadSummary summary = upload(server, dry);
        QVERIFY(summary.ok());
        // A dry run reports its plan in toStore and toDelete instead of stored and deleted.
        QCOMPARE(sorted(summary.toStore), (QStringList{"index.htm", "new.htm"}));
        QCOMPARE(summary.toDelete, QStringList{"old.htm"});
        QCOMPARE(server.stores().size(), before);
        for (const QByteArray &command : server.commands().mid(commands))
            QVERIFY2(!command.startsWith("DELE") && !command.startsWith("MKD"), command.constData());

        FtpUploadOptions all;
        all.all = true;
        summary = upload(server, all);
        QVERIFY(summary.ok());
        QCOMPARE(sorted(summary.stored), (QStringList{"index.htm", "new.htm"}));
        QVERIFY(summary.deleted.isEmpty());
        // old.htm is no longer in the site, yet it stays on the server after this run.
        QVERIFY(QFile::exists(server.homeFile("www/blog/old.htm")));
        // The record still knows the old page: the next ordinary run deletes it.
        summary = upload(server);
        QCOMPARE(summary.deleted, QStringList{"old.htm"});
        // Nothing is stored again, which shows that the run with all set did enter its files in
        // the record.
        QVERIFY(summary.stored.isEmpty());
    }

    // A run that ends half-way (closed window, lost connection) is continued, not repeated.
    void resumesWhereItStopped()
    {
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        QMap<QString, QByteArray> site;
        for (int i = 0; i < 6; ++i)
            site.insert(QStringLiteral("p%1.htm").arg(i), QByteArray("<p>") + QByteArray::number(i) + "</p>");
        writeSite(site);
        // Cancels from inside the storing callback, while the run is under way. Six pages are
        // offered and p0 to p2 end up stored.
        FtpUploadSummary summary = upload(server, {}, [](FtpUploadRun &run, int number) {
            if (number == 3)
                run.cancel();
        });
        QVERIFY(summary.cancelled && !summary.ok());
        QCOMPARE(summary.stored.size(), 3);
        // The remote record is not there after a cancelled run, so the next run can learn what was
        // stored only from the local records.
        QVERIFY(!QFile::exists(server.homeFile("www/blog/.tallowmere-upload")));

        const qsizetype before = server.stores().size();
        summary = upload(server);
        QVERIFY2(summary.ok(), qPrintable(summary.lines().join('\n')));
        // Compared unsorted: the rest goes up in name order, starting at the first page that is
        // missing.
        QCOMPARE(summary.stored, (QStringList{"p3.htm", "p4.htm", "p5.htm"}));
        // Three pages and the record.
        QCOMPARE(storesOf(server, before).size(), 4);
    }

    // The server breaks off a store and the control connection: that file is reported with
    // the reason, the others go, and the next run stores only the broken one.
    void brokenConnection()
    {
        FtpTestServer::Options options;
        // 64 KiB is less than the 256 KiB of big.css and far more than either page, so only
        // big.css can reach the limit.
        options.dropStoreAfterBytes = 64 * 1024;
        // One store is broken off; the second upload to the same server then gets through.
        options.dropStores = 1;
        // With the control connection gone as well, c.htm can only be stored over a new
        // connection.
        options.dropControlToo = true;
        FtpTestServer server(options);
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        const QByteArray large(256 * 1024, 'x');
        // In name order big.css is in the middle, so one file goes before the break and one after
        // it.
        writeSite({{"a.htm", "<p>a</p>"}, {"big.css", large}, {"c.htm", "<p>c</p>"}});
        FtpUploadSummary summary = upload(server);
        QVERIFY(!summary.ok());
        QCOMPARE(summary.failed.size(), 1);
        QCOMPARE(summary.failed.first().first, QStringLiteral("big.css"));
        QVERIFY2(!summary.failed.first().second.isEmpty(), "the reason is named");
        QCOMPARE(summary.stored, (QStringList{"a.htm", "c.htm"}));

        summary = upload(server);
        QVERIFY2(summary.ok(), qPrintable(summary.lines().join('\n')));
        QCOMPARE(summary.stored, QStringList{"big.css"});
        // The whole file has to be there, not the part that arrived before the break.
        QCOMPARE(TestFiles::read(server.homeFile("www/blog/big.css")), large);
    }

    // A link in the published folder is not followed: the file it leads to never reaches the
    // server, and the summary says why it was skipped. The same rule for a feed upload.
    void linksAreNotSent()
    {
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        const QString secret = m_work.filePath(QStringLiteral("hostname"));
        QVERIFY(TestFiles::write(secret, "private-host"));
        writeSite({{"index.htm", "<p>1</p>"}});
        QVERIFY(QFile::link(secret, m_site + QStringLiteral("/leak.txt")));
        // A name that is not UTF-8 text would reach the server as other text: skipped too.
        const QByteArray odd = QFile::encodeName(m_site) + "/caf\xe9.htm";
        FILE *file = std::fopen(odd.constData(), "w");
        QVERIFY(file);
        std::fclose(file);
        FtpUploadSummary summary = upload(server);
        ::unlink(odd.constData());
        QVERIFY2(summary.ok(), qPrintable(summary.lines().join('\n')));
        QCOMPARE(summary.stored, QStringList{"index.htm"});
        QVERIFY(!QFile::exists(server.homeFile(QStringLiteral("www/blog/leak.txt"))));
        QVERIFY(summary.lines().contains(
            QStringLiteral("Skipped leak.txt: it is a symbolic link, and an upload never follows one")));
        QVERIFY(summary.lines().contains(QStringLiteral(
            "Skipped caf\\xe9.htm: its name is not UTF-8 text, so it cannot be sent under its own name; rename it")));
        QCOMPARE(QDir(server.homeFile(QStringLiteral("www/blog"))).entryList(QDir::Files), QStringList{"index.htm"});

        FtpUploadOptions feed;
        feed.storeOnly = true;
        feed.remoteFolder = QStringLiteral("pub");
        QVERIFY(QDir(server.home()).mkpath(QStringLiteral("pub")));
        summary = {};
        {
            FtpClient client;
            QVERIFY(client.login(server.address(), kUser, kPassword) && TestWait::ftpIdle(client, kWaitMs));
            summary = TestWait::upload(client, {FtpUploadRun::feedFile(m_site + QStringLiteral("/leak.txt"))}, feed);
            client.logout();
            TestWait::ftpIdle(client, kWaitMs);
        }
        QCOMPARE(summary.failed.size(), 1);
        QVERIFY2(summary.failed.first().second.contains(QLatin1String("symbolic link")),
                 qPrintable(summary.failed.first().second));
        QVERIFY(summary.stored.isEmpty());
        QVERIFY(!QFile::exists(server.homeFile(QStringLiteral("pub/leak.txt"))));
    }

    // Anyone who can write to the remote folder can put a record there. One this computer's
    // last upload did not leave (another generation, another site, not a record, too large to
    // read) counts as none: every file is stored, nothing is deleted, and the summary says
    // so; the run then leaves a record of its own, and the next run is an ordinary one.
    void recordsItCannotVouchForDeleteNothing_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QString>("note");
        const auto kept = [](const char *name) {
            return TestFiles::read(QStringLiteral(TALLOWMERE_TEST_DATA "/regressions/upload_record/")
                                   + QLatin1String(name));
        };
        QTest::newRow("another generation")
            << kept("another-generation.txt") << false << "was not left by this computer";
        // This computer's own generation, under another site's name.
        QTest::newRow("another site") << kept("another-site.txt") << false << "another site";
        QTest::newRow("not a record") << kept("not-a-record.html") << false << "is not an upload record";
        QTest::newRow("too large") << QByteArray("too large") << false << "is larger than 8 MiB";
        QTest::newRow("too large, all") << QByteArray("too large") << true << "is larger than 8 MiB";
    }
    void recordsItCannotVouchForDeleteNothing()
    {
        QFETCH(QByteArray, record);
        QFETCH(bool, all);
        QFETCH(QString, note);
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        writeSite({{"index.htm", "<p>1</p>"}, {"old.htm", "<p>old</p>"}});
        QVERIFY(upload(server).ok());
        const QString remote = server.homeFile(QStringLiteral("www/blog"));
        const QString recordFile = remote + QLatin1Char('/') + FtpUploadRecord::remoteFileName();
        QVERIFY(TestFiles::write(remote + "/foreign.html", "not ours"));
        QVERIFY(!record.isEmpty());
        if (record.contains("GENERATION")) {
            FtpUploadRecord own;
            QVERIFY(own.parse(TestFiles::read(recordFile)));
            record.replace("GENERATION", own.generation());
        } else if (record == "too large") {
            record = "tallowmere-upload 1\ngeneration 00\nh\t3\tforeign.html\n" + QByteArray(9 * 1024 * 1024, '\n');
        }
        QVERIFY(TestFiles::write(recordFile, record));
        writeSite({{"index.htm", "<p>1</p>"}});

        FtpUploadOptions options;
        options.all = all;
        FtpUploadSummary summary = upload(server, options);
        const QString lines = summary.lines().join('\n');
        QVERIFY2(summary.ok(), qPrintable(lines));
        QVERIFY2(lines.contains(note) && lines.contains(FtpUploadRecord::remoteFileName()), qPrintable(lines));
        QVERIFY2(all || lines.contains(QLatin1String("Every file is stored and nothing is deleted.")),
                 qPrintable(lines));
        QCOMPARE(summary.stored, QStringList{"index.htm"});
        QVERIFY(summary.deleted.isEmpty());
        QCOMPARE(TestFiles::read(remote + "/foreign.html"), QByteArray("not ours"));
        QVERIFY(QFile::exists(remote + "/old.htm"));
        QVERIFY(!server.commands().join('\n').contains("DELE"));

        // The run left its own record: the next one believes it.
        QVERIFY(QFileInfo(recordFile).size() < 1024);
        summary = upload(server);
        QVERIFY2(summary.ok() && summary.notes.isEmpty(), qPrintable(summary.lines().join('\n')));
        QCOMPARE(summary.unchanged, 1);
        QVERIFY(summary.stored.isEmpty());
    }

    // Two uploads of one blog at once would delete what the other stored: the second says
    // plainly that an upload is running and changes nothing on the server.
    void oneUploadOfABlogAtATime()
    {
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        writeSite({{"index.htm", "<p>1</p>"}});
        QVERIFY(QDir().mkpath(m_records));
        QLockFile running(m_records + QStringLiteral("/upload.lock"));
        QVERIFY(running.tryLock(0));
        FtpUploadOptions options;
        options.lockWaitMs = 100;
        FtpUploadSummary summary = upload(server, options);
        QVERIFY(!summary.ok());
        QVERIFY2(summary.error.contains(QLatin1String("An upload of this blog is running already")),
                 qPrintable(summary.error));
        QVERIFY(server.stores().isEmpty());
        running.unlock();
        summary = upload(server, options);
        QVERIFY2(summary.ok(), qPrintable(summary.lines().join('\n')));
        QCOMPARE(summary.stored, QStringList{"index.htm"});
    }

    // The run is a request: start() returns before anything reached the server, a second
    // start is refused while it runs, and the end is told once, after start() returned, even
    // for a run that cannot begin. The run may be deleted where its end is told.
    void runIsARequestThatEndsOnce()
    {
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        writeSite({{"index.htm", "<p>1</p>"}, {"about.htm", "<p>2</p>"}});
        FtpClient client;
        client.setTimeouts(5000, 5000);
        QVERIFY(client.login(server.address(), kUser, kPassword) && TestWait::ftpIdle(client, kWaitMs));
        QString error;
        const QList<FtpUploadFile> files = FtpUploadRun::publishedFiles(m_site, &error);
        QVERIFY(error.isEmpty());
        FtpUploadOptions options;
        options.server = server.address();
        options.user = kUser;
        options.remoteFolder = QStringLiteral("www");
        options.recordFolder = m_records;
        options.pauseMs = 50;

        struct Case
        {
            const char *name;
            bool lockHeld;
        };
        for (const Case &c : {Case{"runs", false}, Case{"lock held", true}}) {
            QLockFile running(m_records + QStringLiteral("/upload.lock"));
            QVERIFY(QDir().mkpath(m_records));
            if (c.lockHeld) {
                QVERIFY(running.tryLock(0));
                options.lockWaitMs = 50;
            }
            const qsizetype storesBefore = server.stores().size();
            auto *run = new FtpUploadRun(client);
            int ends = 0;
            FtpUploadSummary summary;
            TestWait::Loop wait;
            FtpUploadOutlets outlets;
            outlets.finished = [&](const FtpUploadSummary &ended) {
                ++ends;
                summary = ended;
                delete run;
                wait.done();
            };
            QVERIFY2(run->start(files, options, outlets), c.name);
            QCOMPARE(ends, 0);
            QVERIFY2(run->isRunning(), c.name);
            QVERIFY2(!run->start(files, options, outlets), c.name);
            wait.wait();
            // Nothing more arrives once the end was told.
            QTest::qWait(100);
            QCOMPARE(ends, 1);
            if (c.lockHeld) {
                QVERIFY2(summary.error.contains(QLatin1String("An upload of this blog is running already")),
                         qPrintable(summary.error));
                QCOMPARE(server.stores().size(), storesBefore);
            } else {
                QVERIFY2(summary.ok(), qPrintable(summary.lines().join('\n')));
                QCOMPARE(sorted(summary.stored), (QStringList{"about.htm", "index.htm"}));
            }
        }
        TestWait::ftpLogOut(client);
    }

    // A login whose first listing is too large to read is still a login: it says why the
    // listing is missing, and the upload goes on into its folder.
    void loginWithAHugeListing()
    {
        FtpTestServer::Options options;
        options.hugeHomeListingBytes = 9 * 1024 * 1024;
        FtpTestServer server(options);
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        {
            FtpClient client;
            QVERIFY(client.login(server.address(), kUser, kPassword) && TestWait::ftpIdle(client, kWaitMs));
            QVERIFY(client.isConnected());
            QCOMPARE(client.lastErrorText(),
                     QStringLiteral("The listing of / is larger than 8 MiB, the most that is read of a listing."));
            client.logout();
            TestWait::ftpIdle(client, kWaitMs);
        }
        writeSite({{"index.htm", "<p>1</p>"}});
        const FtpUploadSummary summary = upload(server);
        QVERIFY2(summary.ok(), qPrintable(summary.lines().join('\n')));
        QCOMPARE(summary.stored, QStringList{"index.htm"});
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("www/blog/index.htm"))), QByteArray("<p>1</p>"));
    }

    // A folder that cannot be made stops the run before any store, saying why.
    void folderThatCannotBeMade()
    {
        FtpTestServer::Options options;
        options.permissions = QStringLiteral("elrw"); // no MKD
        FtpTestServer server(options);
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        writeSite({{"index.htm", "<p>1</p>"}});
        const FtpUploadSummary summary = upload(server);
        QVERIFY(!summary.ok());
        QVERIFY2(summary.error.contains(QLatin1String("/www/blog")), qPrintable(summary.error));
        // The server's refusal of the MKD, not the reply to the look that follows it.
        QVERIFY2(summary.error.endsWith(QLatin1String(": 550 Not enough privileges.")), qPrintable(summary.error));
        QVERIFY(server.stores().isEmpty());
    }

    // Storing only, as the feed upload does: each file under "folder\\name" in its own type;
    // no folder is made, no record read or kept, nothing deleted; a file that fails is named
    // and the others still go.
    void storeOnlyStoresEachFileAndNothingElse()
    {
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        QVERIFY(QDir(server.home()).mkpath(QStringLiteral("pub")));
        QVERIFY(TestFiles::write(server.homeFile(QStringLiteral("pub/old.htm")), "not offered"));
        writeSite({{"index.htm", "<p>1</p>\r\n"}, {"logo.gif", "GIF\r\n"}});
        QString error;
        QList<FtpUploadFile> files = FtpUploadRun::publishedFiles(m_site, &error);
        files.insert(1, FtpUploadRun::feedFile(m_site + QStringLiteral("/missing.xml")));

        FtpClient client;
        client.setTimeouts(5000, 5000);
        QVERIFY(client.login(server.address(), kUser, kPassword) && TestWait::ftpIdle(client, kWaitMs));
        const qsizetype commandsBefore = server.commands().size();
        FtpUploadOptions options;
        options.storeOnly = true;
        options.remoteFolder = QStringLiteral("\\pub");
        options.recordFolder = m_records;
        QStringList reported;
        FtpUploadOutlets outlets;
        outlets.stored = [&reported](const FtpUploadFile &file, const QString &remoteName, bool ok) {
            reported << file.name + QLatin1Char(' ') + remoteName
                            + (ok ? QLatin1String(" ok") : QLatin1String(" failed"));
        };
        const FtpUploadSummary summary = TestWait::upload(client, files, options, outlets);
        const QByteArrayList commands = server.commands().mid(commandsBefore);
        TestWait::ftpLogOut(client);

        QCOMPARE(reported, (QStringList{"index.htm \\pub\\index.htm ok", "missing.xml \\pub\\missing.xml failed",
                                        "logo.gif \\pub\\logo.gif ok"}));
        QCOMPARE(summary.stored, (QStringList{"index.htm", "logo.gif"}));
        QCOMPARE(summary.failed.size(), 1);
        QCOMPARE(summary.failed.first().first, QStringLiteral("missing.xml"));
        QVERIFY(!summary.ok());
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("pub/index.htm"))), QByteArray("<p>1</p>\n"));
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("pub/logo.gif"))), QByteArray("GIF\r\n"));
        QCOMPARE(server.typeBefore("STOR /pub/index.htm"), QByteArray("TYPE A"));
        QCOMPARE(server.typeBefore("STOR /pub/logo.gif"), QByteArray("TYPE I"));
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("pub/old.htm"))), QByteArray("not offered"));
        QVERIFY(!QFile::exists(server.homeFile(QStringLiteral("pub/")) + FtpUploadRecord::remoteFileName()));
        QVERIFY(!QDir(m_records).exists());
        // The folder may be made (once, before the first store into it), nothing else changed or read.
        QVERIFY(commands.count("MKD /pub") <= 1);
        for (const QByteArray &command : commands)
            QVERIFY2(!command.startsWith("DELE") && !command.startsWith("RETR") && !command.startsWith("RMD"),
                     command.constData());
    }

    // The same run over explicit TLS.
    void overTls()
    {
        QTemporaryDir work;
        const QString key = work.filePath(QStringLiteral("key.pem"));
        const QString cert = work.filePath(QStringLiteral("cert.pem"));
        QProcess openssl;
        // Needs the openssl program on the search path. It makes a self-signed certificate with an
        // unencrypted key; the loopback address is given as a subjectAltName because that is where
        // a check of an IP address looks.
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days", "2",
                       "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
        QVERIFY(openssl.waitForFinished(30000) && openssl.exitCode() == 0);
        // The server takes certificate and key from one file, while the client is given only the
        // certificate.
        const QString both = work.filePath(QStringLiteral("server.pem"));
        QVERIFY(TestFiles::write(both, TestFiles::read(cert) + TestFiles::read(key)));
        FtpTestServer::Options options;
        options.tlsCertificate = both;
        FtpTestServer server(options);
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        writeSite({{"index.htm", "<p>1</p>"}, {"old.htm", "<p>old</p>"}});
        const QString address = QStringLiteral("ftps://") + server.address();
        // The certificate signs itself, so the client can accept it only because it is passed in
        // as trusted.
        QVERIFY(upload(server, {}, {}, address, cert).ok());
        writeSite({{"index.htm", "<p>1</p>"}});
        const FtpUploadSummary summary = upload(server, {}, {}, address, cert);
        QVERIFY2(summary.ok(), qPrintable(summary.lines().join('\n')));
        QCOMPARE(summary.deleted, QStringList{"old.htm"});
        QCOMPARE(summary.unchanged, 1);
    }
};

// Sets up a QCoreApplication, so the test can use sockets and events without a display. The
// include below is needed because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestFtpUploadRun)
#include "tst_ftpuploadrun.moc"
