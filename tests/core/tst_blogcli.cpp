/*
 * Runs the blog commands of the command line program and checks their exit status, output and
 * error text. Most tests call run(), which takes the arguments as a list and hands back status,
 * out and err; only the last test starts the real program as a process. init() gives each test its
 * own BlogTestFolder, a clock standing still and US English formats, so that whole output lines
 * can be compared. Tests that need more than the commands offer open the same database through
 * TBlogDatabase.
 */
#include "BlogTestFolder.h"
#include "cli/CliCommands.h"
#include "core/blog/TBlogDatabase.h"
#include "core/common/Clock.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include "InProcessCli.h"

class TestBlogCli : public QObject
{
    Q_OBJECT

    std::unique_ptr<BlogTestFolder> m_folder;
    // The source of "12/14/2003" and "9:05:09 PM" in the expected lines. init() hands out its
    // address, so cleanup() must clear it again.
    FixedClock m_clock{QDateTime(QDate(2003, 12, 14), QTime(21, 5, 9))};

private Q_SLOTS:
    void init()
    {
        // Dates are stored as text in the default locale's form, so this must be set before a test
        // writes an entry.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Clock::setCurrent(&m_clock);
        m_folder = std::make_unique<BlogTestFolder>();
        QVERIFY(m_folder->isValid());
    }
    void cleanup()
    {
        m_folder.reset();
        Clock::setCurrent(nullptr);
        QLocale::setDefault(QLocale::c());
    }

    // A long list leaves in blocks: every line arrives once, in order, across block ends, and
    // texts beyond ASCII keep their bytes.
    void longListArrivesWhole()
    {
        constexpr int kEntries = 1500; // about 100 KB of lines
        {
            TBlogDatabase database;
            QVERIFY(database.connect(TBlogDatabase::defaultPath()));
            // One batch spares a commit for each of the 1500 entries.
            QVERIFY(database.begin_batch());
            for (int i = 1; i <= kEntries; ++i) {
                TBlogEntry entry;
                entry.title = QStringLiteral("Entry %1 \u00e9t\u00e9 ").arg(i) + QString(40, QLatin1Char('x'));
                entry.author = QStringLiteral("Ann");
                QCOMPARE(database.append_entry(entry), i);
            }
            QVERIFY(database.commit_batch());
        }
        const CliRun result = run({"blog", "list"});
        QCOMPARE(result.status, 0);
        const QStringList lines = result.out.split(QLatin1Char('\n'));
        // Each line ends in a line feed, so splitting 1500 lines gives 1501 parts, the last one
        // empty.
        QCOMPARE(lines.size(), kEntries + 1);
        QVERIFY(lines.last().isEmpty());
        for (int i = 1; i <= kEntries; ++i) {
            QCOMPARE(lines.at(i - 1), QStringLiteral("%1\t12/14/2003\t9:05:09 PM\tAnn\tEntry %1 \u00e9t\u00e9 ").arg(i)
                                          + QString(40, QLatin1Char('x')));
        }
    }

    // Ids shift on the way: First is 1 and Second is 2; archiving First and repairing makes Second
    // 1; restoring First gives it count plus one, 2; deleting 1 then removes Second and leaves
    // First at 2, since a delete does not renumber.
    void entriesThroughTheirWholeLife()
    {
        QFile body(m_folder->path() + "/body.htm");
        QVERIFY(body.open(QIODevice::WriteOnly));
        body.write("<p>Hello <b>world</b></p>\n<p>again</p>");
        body.close();

        CliRun result = run({"blog", "add", "--title", "First", "--author", "Ann", "--body-file", body.fileName()});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out, "1\n");
        QCOMPARE(run({"blog", "add", "--title", "Second", "--category", "News", "--body", "<p>x</p>"}).out, "2\n");
        QCOMPARE(run({"blog", "list"}).out,
                 "1\t12/14/2003\t9:05:09 PM\tAnn\tFirst\n2\t12/14/2003\t9:05:09 PM\t\tSecond\n");

        QCOMPARE(run({"blog", "edit", "2", "--title", "Second!", "--author", "Bob"}).status, 0);
        QCOMPARE(run({"blog", "redate", "1", "2004-03-03"}).status, 0);
        QCOMPARE(run({"blog", "archive", "1"}).status, 0);
        QCOMPARE(run({"blog", "list", "--archived"}).out, "1\t3/3/2004\t9:05:09 PM\tAnn\tFirst\n");
        result = run({"blog", "repair"});
        QCOMPARE(result.status, 0);
        QVERIFY(result.out.contains("Scanning record #1\n"));
        QCOMPARE(run({"blog", "list"}).out, "1\t12/14/2003\t9:05:09 PM\tBob\tSecond!\n");
        QCOMPARE(run({"blog", "restore", "1"}).status, 0);
        QCOMPARE(run({"blog", "delete", "1"}).status, 0);
        QCOMPARE(run({"blog", "list"}).out, "2\t3/3/2004\t9:05:09 PM\tAnn\tFirst\n");

        TBlogDatabase database;
        QVERIFY(database.connect(TBlogDatabase::defaultPath()));
        const TBlogEntry first = database.find_entry(TBlogDatabase::Table::Active, 2).value();
        // The body file had bare line feeds and no last line end; the stored text has CRLF after
        // both lines.
        QCOMPARE(first.blogtext, "<p>Hello <b>world</b></p>\r\n<p>again</p>\r\n");
        QCOMPARE(first.shortblogtext, "Hello world\nagain");
        QCOMPARE(first.month, "March");
    }

    void blogInformation()
    {
        QCOMPARE(run({"blog", "info", "--name", "My blog", "--email", "me@example.com"}).status, 0);
        const CliRun result = run({"blog", "info"});
        QCOMPARE(result.status, 0);
        // No owner was given and one still prints, so setting some fields does not blank the
        // others. Only the start is compared because the time follows the date.
        QVERIFY(result.out.startsWith("name\tMy blog\nowner\tBlog owner\nemail\tme@example.com\nmodified\t12/14/2003"));
    }

    void errorsExitWithStatusOne_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown id") << QStringList{"blog", "delete", "9"} << "There is no entry with id 9.";
        QTest::newRow("edit unknown id") << QStringList{"blog", "edit", "9", "--title", "x"} << "no entry with id 9";
        QTest::newRow("not an id") << QStringList{"blog", "archive", "x"} << "\"x\" is not an entry id.";
        // No entry 1 exists here either, yet the message is about the date.
        QTest::newRow("bad date") << QStringList{"blog", "redate", "1", "14.12.2003"} << "YYYY-MM-DD";
        QTest::newRow("unknown option") << QStringList{"blog", "add", "--title", "t", "--colour", "red"}
                                        << "Unknown option --colour.";
        QTest::newRow("missing title") << QStringList{"blog", "add"} << "Usage: tallowmere-cli blog add";
        QTest::newRow("missing value") << QStringList{"blog", "add", "--author", "a", "--title"}
                                       << "Option --title needs a value.";
        QTest::newRow("name=value form") << QStringList{"blog", "add", "--title=t"} << "Unknown option --title=t.";
        QTest::newRow("value option as flag")
            << QStringList{"blog", "list", "--title", "t"} << "Unknown option --title.";
        QTest::newRow("flag beside a word")
            << QStringList{"blog", "list", "--archived", "x"} << "Usage: tallowmere-cli blog list [--archived]";
        QTest::newRow("info missing value")
            << QStringList{"blog", "info", "--email"} << "Option --email needs a value.";
        QTest::newRow("publish unknown option")
            << QStringList{"blog", "publish", "--colour"} << "Unknown option --colour.";
        QTest::newRow("publish word") << QStringList{"blog", "publish", "now"} << "Unknown argument now.";
        // --feed takes no value: if it did, it would swallow --site and no value would be missing.
        QTest::newRow("publish missing value")
            << QStringList{"blog", "publish", "--feed", "--site"} << "Option --site needs a value.";
        // --site takes the next word, --bogus, whatever it looks like; "now" is then the first
        // word out of place and is reported before the second --bogus.
        QTest::newRow("publish word after an option word taken as a value")
            << QStringList{"blog", "publish", "--site", "--bogus", "now", "--bogus"} << "Unknown argument now.";
        QTest::newRow("publish single-dash word") << QStringList{"blog", "publish", "-f"} << "Unknown argument -f.";
        // A bare double dash does not end the options here; it is reported as an option itself.
        QTest::newRow("options after a bare double dash")
            << QStringList{"blog", "add", "--", "--title"} << "Unknown option --.";
        QTest::newRow("single-dash word is an id")
            << QStringList{"blog", "edit", "-1x"} << "\"-1x\" is not an entry id.";
        QTest::newRow("unknown subcommand") << QStringList{"blog", "frobnicate"} << "Unknown blog command";
    }
    void errorsExitWithStatusOne()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const CliRun result = run(args);
        QCOMPARE(result.status, 1);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
    }

    // The child process is pointed at the folder by TALLOWMERE_APP_DIR. The variable
    // TALLOWMERE_CLI must hold the program's path, or there is nothing to start.
    void missingDatabaseFailsAsAProgram()
    {
        QVERIFY(QFile::remove(m_folder->databasePath()));
        QProcess cli;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TALLOWMERE_APP_DIR", m_folder->path());
        cli.setProcessEnvironment(environment);
        cli.start(qEnvironmentVariable("TALLOWMERE_CLI"), {"blog", "list"});
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 1);
        QVERIFY(cli.readAllStandardError().contains("blogdata.mdb does not exist"));
        // SQLite creates a missing file on a plain open, so the test also makes sure that the
        // failed command left no empty database behind.
        QVERIFY(!QFile::exists(m_folder->databasePath()));
    }
};

QTEST_GUILESS_MAIN(TestBlogCli)
#include "tst_blogcli.moc"
