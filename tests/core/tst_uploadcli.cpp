/*
 * Starts the command-line program as a separate process and checks its exit status, its two output
 * streams and, where a local FTP server runs, the files and commands that reached it. The upload
 * tests prepare a server and a temporary folder, hand arguments and standard input to one helper,
 * and compare what comes back. The tests and the program share one settings file, so it is removed
 * before each test, and a test that saves settings has to sync them before the program starts. The
 * path of the program comes from the environment variable TALLOWMERE_CLI.
 */
#include "FtpTestServer.h"
#include "TestFiles.h"
#include "core/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Kept as QString because arguments and settings take that type. Where bytes are sent or searched
// for, the password goes through toUtf8().
const QString kUser = QLatin1String(FtpTestServer::kUser);
const QString kPassword = QLatin1String(FtpTestServer::kPassword);

// What one run left behind. A status of -1 means the process did not start or was killed at the
// time limit, and both streams are then empty; -2 means it crashed; other values are the program's
// own exit code.
struct Run
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the real command-line companion with `input` on its standard input.
Run runCli(const QStringList &args, const QByteArray &input = QByteArray(), const QString &appDir = QString())
{
    QProcess process;
    // setProcessEnvironment() replaces the child's environment instead of adding to it, so the
    // system's variables are copied first and the folder is added to the copy. Without a folder
    // the child simply inherits the test's environment.
    if (!appDir.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TALLOWMERE_APP_DIR"), appDir);
        process.setProcessEnvironment(environment);
    }
    // An unset TALLOWMERE_CLI gives an empty program name, which cannot be started: the run
    // returns with status -1, and the status checks, which expect 0 or 1, fail.
    process.start(qEnvironmentVariable("TALLOWMERE_CLI"), args);
    Run run;
    if (!process.waitForStarted(10000))
        return run;
    // Closing the channel gives the child an end of file after the input. Without it, a program
    // reading a line that has no line end would wait until the time limit.
    process.write(input);
    process.closeWriteChannel();
    // kill() does not wait for the process to go, so a second, short wait lets it end before the
    // QProcess object is destroyed.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(5000);
        return run;
    }
    // exitCode() means something only after a normal exit. A crash gets -2 so that it cannot pass
    // for an expected failure with status 1.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    // QProcess gathers both channels while it waits, so after the end of the process these calls
    // return the complete streams.
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace

class TestUploadCli : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so settings
    // saved in one run do not reach the next. A file that is not there is no problem: remove()
    // just returns false.
    void init() { QFile::remove(SettingsStore().fileName()); }

    void uploadFeed_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("feedExists");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("stored");
        // The local feed ends in CR LF but the expected copy in LF alone, because the feed travels
        // as text. In the other rows "<missing>" stands for a file that never arrived.
        QTest::newRow("stored") << kPassword << true << 0 << QByteArray("<rss/>\n");
        QTest::newRow("wrong password") << "Wrong-pw-5d9e" << true << 1 << QByteArray("<missing>");
        QTest::newRow("no feed file") << kPassword << false << 1 << QByteArray("<missing>");
    }
    void uploadFeed()
    {
        QFETCH(QString, password);
        QFETCH(bool, feedExists);
        QFETCH(int, status);
        QFETCH(QByteArray, stored);
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        QVERIFY(QDir(server.home()).mkpath(QStringLiteral("public/rss")));
        QTemporaryDir local;
        const QString feed = local.filePath(QStringLiteral("news.xml"));
        if (feedExists)
            QVERIFY(TestFiles::write(feed, "<rss/>\r\n"));

        // "<rss/>" is no feed the validator passes: --force sends it all the same.
        const Run run = runCli({"upload-feed", feed, "--server", server.address(), "--user", kUser, "--dir",
                                "\\public\\rss\\", "--password-stdin", "--force"},
                               password.toUtf8() + "\n");
        QCOMPARE(run.status, status);
        // Also checks how --dir is turned into a server path: backslashes become slashes and the
        // last one adds no empty part, so "\public\rss\" and news.xml give /public/rss/news.xml.
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("public/rss/news.xml"))), stored);
        // This holds for all three rows, so even the run without a feed file gets as far as the
        // login. The log shows the PASS command with its argument masked; the two checks below
        // make sure the password appears in neither stream.
        QVERIFY(run.out.contains("PASS ****"));
        QVERIFY(!run.out.contains(password.toUtf8()));
        QVERIFY(!run.err.contains(password.toUtf8()));
        // Only the row that succeeds has a STOR command whose transfer type can be looked up.
        if (status == 0)
            QCOMPARE(server.typeBefore("STOR /public/rss/news.xml"), QByteArray("TYPE A"));
    }

    // A feed given as a link to another file is not sent, and the command says why.
    void uploadFeedNeverFollowsALink()
    {
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        QVERIFY(QDir(server.home()).mkpath(QStringLiteral("public")));
        QTemporaryDir local;
        // The target exists and can be read, so the upload can only be refused because of the
        // link, not because of a missing file.
        QVERIFY(TestFiles::write(local.filePath(QStringLiteral("hostname")), "private-host\n"));
        const QString feed = local.filePath(QStringLiteral("news.xml"));
        QVERIFY(QFile::link(local.filePath(QStringLiteral("hostname")), feed));
        const Run run = runCli({"upload-feed", feed, "--server", server.address(), "--user", kUser, "--dir",
                                "\\public\\", "--password-stdin", "--force"},
                               kPassword.toUtf8() + "\n");
        QCOMPARE(run.status, 1);
        // The program prints the path with native separators and in the encoding of local file
        // names, so the expected text is built the same way.
        QVERIFY2(run.err.contains("news.xml: " + QFile::encodeName(QDir::toNativeSeparators(feed))
                                  + ": it is a symbolic link, and an upload never follows one\n"),
                 run.err.constData());
        QVERIFY(run.err.contains("1 of 1 files were not stored."));
        // The link is refused before any STOR command, so not even an empty file is made on the
        // server.
        QVERIFY(server.stores().isEmpty());
    }

    // A feed folder that is not there yet is made; the line that says where the feed went
    // names the server's path.
    void uploadFeedMakesItsFolder()
    {
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        QTemporaryDir local;
        const QString feed = local.filePath(QStringLiteral("news.xml"));
        QVERIFY(TestFiles::write(feed, "<rss/>\n"));
        const Run run = runCli({"upload-feed", feed, "--server", server.address(), "--user", kUser, "--dir",
                                "new feeds\\rss", "--password-stdin", "--force"},
                               kPassword.toUtf8() + "\n");
        QCOMPARE(run.status, 0);
        // The folder "new feeds\rss" has a blank in its name, two levels that are both missing,
        // and no leading separator, so it lies below the folder the login starts in.
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("new feeds/rss/news.xml"))), QByteArray("<rss/>\n"));
        QVERIFY2(run.out.contains(" as new feeds/rss/news.xml\n"), run.out.constData());
    }

    // The validator runs first: a feed with errors is refused, its problems listed, nothing sent.
    void uploadFeedRefusesErrors()
    {
        QTemporaryDir local;
        const QString feed = local.filePath(QStringLiteral("news.xml"));
        // The expected position follows from this text: the rss start tag is 19 characters long
        // and the channel start tag 9, so column 29 is the place right after the channel's start
        // tag.
        QVERIFY(TestFiles::write(feed, "<rss version=\"2.0\"><channel><title>T</title></channel></rss>\n"));
        // No server is started for this test and --force is left out, so the refusal has to come
        // from the validator and not from a connection.
        const Run run = runCli({"upload-feed", feed, "--server", "127.0.0.1:9", "--password-stdin"}, "x\n");
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.startsWith("The feed has ")
                     && run.err.contains("\n  line 1, column 29: The channel has no link\n"),
                 run.err.constData());
        // The refusal has to tell the user which option sends the feed in spite of its errors.
        QVERIFY2(run.err.contains("--force"), run.err.constData());
        QVERIFY(!run.out.contains("PASS"));
    }

    // With nothing but the saved settings: server, user, password and remote path.
    void blogUploadFromSettings()
    {
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        QVERIFY(QDir(server.home()).mkpath(QStringLiteral("www/blog")));
        QTemporaryDir app;
        const QString published = app.filePath(QStringLiteral("published"));
        QVERIFY(QDir().mkpath(published + QStringLiteral("/sub")));
        // The length is given because the last byte is a NUL, which a plain C string would lose.
        // The bytes also hold a CR LF and a lone LF, so a transfer as text would change them and
        // the comparison below would fail.
        const QByteArray picture("\x89PNG\r\n\x1a\n\x00", 9);
        QVERIFY(TestFiles::write(published + QStringLiteral("/index.htm"), "<p>\r\n"));
        QVERIFY(TestFiles::write(published + QStringLiteral("/logo.png"), picture));
        QVERIFY(TestFiles::write(published + QStringLiteral("/sub/inner.htm"), "x"));
        {
            // The program reads these values from disk in its own process, so sync() must have
            // succeeded before it starts. The block ends the store's life before the run.
            SettingsStore settings;
            settings.setText(QStringLiteral("b_sname"), server.address());
            settings.setText(QStringLiteral("b_uname"), kUser);
            settings.setProtectedText(QStringLiteral("b_pw"), kPassword);
            settings.setText(QStringLiteral("b_rempath"), QStringLiteral("\\www\\blog"));
            QVERIFY(settings.sync());
        }

        // The application folder is passed along because the command takes the site's files from
        // its "published" folder.
        const Run run = runCli({"blog", "upload"}, QByteArray(), app.path());
        QCOMPARE(run.status, 0);
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("www/blog/index.htm"))), QByteArray("<p>\n"));
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("www/blog/logo.png"))), picture);
        // A subfolder's files are the site's too (pictures copied into one, the archive's pages).
        // (The first store into the subfolder fails until the folder is made, then goes again.)
        QByteArrayList stores = server.stores();
        // unique() drops only neighbouring repeats: the two tries for sub/inner.htm become one
        // entry, while a file sent again later would still show up and fail the comparison.
        stores.erase(std::unique(stores.begin(), stores.end()), stores.end());
        // The order is checked too: the top folder's files, then the subfolder's, and
        // .tallowmere-upload last. That last file is not counted in the "Stored: 3" of the
        // summary.
        QCOMPARE(stores, (QByteArrayList{"STOR /www/blog/index.htm", "STOR /www/blog/logo.png",
                                         "STOR /www/blog/sub/inner.htm", "STOR /www/blog/.tallowmere-upload"}));
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("www/blog/sub/inner.htm"))), QByteArray("x"));
        QCOMPARE(server.typeBefore("STOR /www/blog/logo.png"), QByteArray("TYPE I"));
        QVERIFY(!run.out.contains(kPassword.toUtf8()));
        QVERIFY2(run.out.contains("Stored: 3, deleted: 0, unchanged: 0, failed: 0"), run.out.constData());
        // The protocol lines, not libcurl's own notes.
        QVERIFY(run.out.contains("STOR /www/blog/index.htm"));
        QVERIFY(!run.out.contains("Connected to"));

        // A dry run names what would change and changes nothing.
        const qsizetype storedBefore = server.stores().size();
        // One file is new and one is gone, while index.htm and sub/inner.htm stay as they were: 1
        // to store, 1 to delete, 2 unchanged.
        QVERIFY(TestFiles::write(published + QStringLiteral("/extra.htm"), "x"));
        QVERIFY(QFile::remove(published + QStringLiteral("/logo.png")));
        const Run dry = runCli({"blog", "upload", "--dry-run"}, QByteArray(), app.path());
        QCOMPARE(dry.status, 0);
        QVERIFY2(dry.out.contains("would store extra.htm\n") && dry.out.contains("would delete logo.png\n")
                     && dry.out.contains("1 to store, 1 to delete, 2 unchanged."),
                 dry.out.constData());
        QCOMPARE(server.stores().size(), storedBefore);

        // The local files are the same as for the dry run, so the real run has to reach the counts
        // the dry run announced. That also shows the dry run did not mark anything as done.
        const Run second = runCli({"blog", "upload"}, QByteArray(), app.path());
        QCOMPARE(second.status, 0);
        QVERIFY2(second.out.contains("Stored: 1, deleted: 1, unchanged: 2, failed: 0"), second.out.constData());
        QVERIFY(!QFile::exists(server.homeFile(QStringLiteral("www/blog/logo.png"))));

        // Nothing has changed since the last run, yet --all sends index.htm, extra.htm and
        // sub/inner.htm again, so none of them counts as unchanged.
        const Run all = runCli({"blog", "upload", "--all"}, QByteArray(), app.path());
        QCOMPARE(all.status, 0);
        QVERIFY2(all.out.contains("Stored: 3, deleted: 0, unchanged: 0, failed: 0"), all.out.constData());
    }

    // A store the server refuses makes the command fail with a summary naming the file and
    // the server's reply.
    void blogUploadFailureSummary()
    {
        FtpTestServer::Options options;
        // The login and listing still work with these permissions, so the run fails at the stores
        // and not earlier.
        options.permissions = QStringLiteral("elrmd"); // no STOR
        FtpTestServer server(options);
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        QTemporaryDir app;
        QVERIFY(TestFiles::write(app.filePath(QStringLiteral("published/index.htm")), "<p>\r\n"));
        const Run run = runCli({"blog", "upload", "--server", server.address(), "--user", kUser, "--password-stdin"},
                               kPassword.toUtf8() + "\n", app.path());
        QCOMPARE(run.status, 1);
        // The folder holds one file but two failures are expected, so the failed count takes in
        // more than the site's own files. Here the summary is looked for on standard error, while
        // a successful run prints it on standard output.
        QVERIFY2(run.err.contains("Stored: 0, deleted: 0, unchanged: 0, failed: 2"), run.err.constData());
        QVERIFY2(run.err.contains("index.htm: ") && run.err.contains("550"), run.err.constData());
    }

    // A saved password that cannot be read any more (its key is gone) is named as the cause,
    // not left to the server's "530".
    void lostPasswordIsReported()
    {
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        QTemporaryDir app;
        QVERIFY(QDir().mkpath(app.filePath(QStringLiteral("published"))));
        QVERIFY(TestFiles::write(app.filePath(QStringLiteral("published/index.htm")), "<p>\r\n"));
        {
            SettingsStore settings;
            settings.setText(QStringLiteral("b_sname"), server.address());
            settings.setText(QStringLiteral("b_uname"), kUser);
            settings.setProtectedText(QStringLiteral("b_pw"), kPassword);
            QVERIFY(settings.sync());
            // The key has a file of its own. It is removed only after sync(), so the settings
            // still hold a protected password, but one that can no longer be read.
            QVERIFY(QFile::remove(settings.keyFileName()));
        }
        const Run run = runCli({"blog", "upload"}, QByteArray(), app.path());
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains("has to be entered again"), run.err.constData());
    }

    // Options are read word by word: a word starting with "--" must be a known option, given
    // on its own ("--name=value" is not one); a value is the next word, whatever it looks like.
    void optionErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // Standard error is compared as a whole, so these texts must match the program's exactly,
        // down to the line end.
        const QString feedUsage = QStringLiteral("Usage: tallowmere-cli upload-feed FEED.xml [--server S] [--user U] "
                                                 "[--dir D] [--password-stdin] [--force] [--trust-fingerprint F]\n");
        const QString blogUsage = QStringLiteral("Usage: tallowmere-cli blog upload [--server S] [--user U] [--dir D] "
                                                 "[--all] [--dry-run] [--password-stdin] [--trust-fingerprint F]\n");
        const QString noPassword =
            QStringLiteral("A password is never taken from the command line; use --password-stdin.\n");
        QTest::newRow("unknown option") << QStringList{"upload-feed", "f.xml", "--bogus"}
                                        << QStringLiteral("Unknown option --bogus.\n");
        QTest::newRow("name=value form") << QStringList{"upload-feed", "f.xml", "--server=127.0.0.1"}
                                         << QStringLiteral("Unknown option --server=127.0.0.1.\n");
        QTest::newRow("double dash alone")
            << QStringList{"blog", "upload", "--"} << QStringLiteral("Unknown option --.\n");
        QTest::newRow("feed option in the blog command")
            << QStringList{"blog", "upload", "--force"} << QStringLiteral("Unknown option --force.\n");
        QTest::newRow("missing server value")
            << QStringList{"upload-feed", "f.xml", "--server"} << QStringLiteral("Option --server needs a value.\n");
        QTest::newRow("missing folder value")
            << QStringList{"blog", "upload", "--dry-run", "--dir"} << QStringLiteral("Option --dir needs a value.\n");
        // --user takes the next word, "--all", as its value. That leaves --dir as the last word,
        // with nothing after it.
        QTest::newRow("a value that looks like an option") << QStringList{"blog", "upload", "--user", "--all", "--dir"}
                                                           << QStringLiteral("Option --dir needs a value.\n");
        // Words are read from left to right and reading stops at the first error, so the value
        // missing after --server is not mentioned.
        QTest::newRow("first error wins")
            << QStringList{"upload-feed", "--bogus", "--server"} << QStringLiteral("Unknown option --bogus.\n");
        QTest::newRow("flag with a value")
            << QStringList{"blog", "upload", "--all=yes"} << QStringLiteral("Unknown option --all=yes.\n");
        // The first "--bogus" is the value of --user and passes; only the word after it is read as
        // an option.
        QTest::newRow("option word taken as a value, then given with one")
            << QStringList{"blog", "upload", "--user", "--bogus", "--bogus=1"}
            << QStringLiteral("Unknown option --bogus=1.\n");
        // A bare "--" does not end the options as it does in many other programs; it is an unknown
        // option itself.
        QTest::newRow("options after a bare double dash")
            << QStringList{"upload-feed", "f.xml", "--", "--server"} << QStringLiteral("Unknown option --.\n");
        // --force takes no value, so "--user" after it is read as an option and lacks a value of
        // its own.
        QTest::newRow("force before a missing value") << QStringList{"upload-feed", "f.xml", "--force", "--user"}
                                                      << QStringLiteral("Option --user needs a value.\n");
        QTest::newRow("server given twice") << QStringList{"upload-feed", "f.xml", "--server", "a", "--server", "b"}
                                            << QStringLiteral("Option --server is given more than once.\n");
        QTest::newRow("password option") << QStringList{"blog", "upload", "--password", "x"} << noPassword;
        QTest::newRow("password=value") << QStringList{"upload-feed", "f.xml", "--password=x"} << noPassword;
        // This row relies on init() having removed the settings: a saved server address would
        // carry the run past this check.
        QTest::newRow("no server") << QStringList{"upload-feed", "f.xml"}
                                   << QStringLiteral("No server address: give --server or save one in the "
                                                     "configuration.\n");
        // A server is given so that the missing feed is the only thing wrong.
        QTest::newRow("no feed") << QStringList{"upload-feed", "--server", "127.0.0.1:9"} << feedUsage;
        QTest::newRow("two feeds") << QStringList{"upload-feed", "a.xml", "b.xml", "--server", "127.0.0.1:9"}
                                   << feedUsage;
        // With a single dash, "-x" counts as a plain word. The blog command takes none after
        // "upload", so the usage text is the answer.
        QTest::newRow("single dash is a word")
            << QStringList{"blog", "upload", "-x", "--server", "127.0.0.1:9"} << blogUsage;
    }
    void optionErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // A password is waiting on standard input, but a run with a wrong command line must end
        // with the message alone and print nothing on standard output.
        const Run run = runCli(args, "secret\n");
        QCOMPARE(run.status, 1);
        QCOMPARE(QString::fromUtf8(run.err), message);
        QVERIFY(run.out.isEmpty());
    }

    // The password comes from the first line of standard input, without its line end; the
    // saved one is neither read nor needed.
    void passwordFromStandardInput_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("unix line end") << QByteArray(kPassword.toUtf8() + "\n");
        QTest::newRow("windows line end") << QByteArray(kPassword.toUtf8() + "\r\n");
        QTest::newRow("no line end") << kPassword.toUtf8();
        QTest::newRow("more lines") << QByteArray(kPassword.toUtf8() + "\nnot the password\n");
    }
    void passwordFromStandardInput()
    {
        QFETCH(QByteArray, input);
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        QTemporaryDir local;
        const QString feed = local.filePath(QStringLiteral("feed.xml"));
        QVERIFY(TestFiles::write(feed, "<rss/>\n"));
        {
            SettingsStore settings;
            // A wrong password is saved under "pw", the plain key beside the blog's "b_pw". The
            // login below can only succeed if the one from standard input is used.
            settings.setProtectedText(QStringLiteral("pw"), QStringLiteral("wrong"));
            QVERIFY(settings.sync());
        }
        const Run run = runCli(
            {"upload-feed", feed, "--server", server.address(), "--user", kUser, "--password-stdin", "--force"}, input);
        // Written as QVERIFY2 and not QCOMPARE so that a failure shows the program's own error
        // text.
        QVERIFY2(run.status == 0, run.err.constData());
        // No folder is given or saved, so the feed lands directly in the folder the login starts
        // in.
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("feed.xml"))), QByteArray("<rss/>\n"));
    }

    void passwordNeverFromArguments()
    {
        const Run run = runCli({"upload-feed", "x.xml", "--server", "127.0.0.1", "--password", "secret"});
        QCOMPARE(run.status, 1);
        // Only the hint at the right option is checked here; the exact wording is covered by the
        // option error rows.
        QVERIFY(run.err.contains("--password-stdin"));
    }
};

// Creates a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestUploadCli)
#include "tst_uploadcli.moc"
