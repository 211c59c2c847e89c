/*
 * Drives the feed validator and the database export window through their real controls, looked up
 * by object name, and checks rows, status texts, messages and written files. Feeds come from
 * literal texts that are written to a temporary folder or handed out by a local HTTP server. Each
 * test gets its own ScriptedPrompts, which answers the dialogs and records the messages, and the
 * cleanup after it demands that no queued answer and no window is left. The temporary folder is
 * shared by the whole run, so the tests keep apart by using different file names.
 */
#include "InProcessCli.h"
#include "LocalHttpServer.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"
#include "TreeText.h"
#include "core/channel/ChannelTree.h"
#include "core/common/AppFolder.h"
#include "gui/feedtools/Tfrm_exportdb.h"
#include "gui/feedtools/Tfrm_validator.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

namespace {

// Finds a control by type and object name. A miss ends the whole run through qFatal, so callers
// can use the result without a null check, and renaming a control in a window breaks the tests at
// once.
template <typename T> T *child(QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// Each row's columns joined by blanks.
QStringList rowTexts(QTreeWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList columns;
        // An empty column still adds its separating blank, so a blank at the end of an expected
        // row is significant.
        for (int c = 0; c < list->columnCount(); ++c)
            columns << list->topLevelItem(i)->text(c);
        rows << columns.join(QLatin1Char(' '));
    }
    return rows;
}

// "icon: text" of the messages shown, leaving out file and folder dialogs.
QStringList messages(const ScriptedPrompts &prompts)
{
    QStringList texts;
    for (const ScriptedPrompts::Shown &shown : prompts.shown()) {
        if (shown.kind == ScriptedPrompts::Kind::Message)
            texts << QString::number(int(shown.icon)) + QLatin1String(": ") + shown.text;
    }
    return texts;
}

// Builds an expected entry in the same "icon: text" form that messages() produces. Both sides take
// the number from the enum, so renumbering the icons does not upset the comparisons.
QString error(const char *text)
{
    return QString::number(int(Prompts::Icon::Error)) + QLatin1String(": ") + QLatin1String(text);
}

QString information(const char *text)
{
    return QString::number(int(Prompts::Icon::Information)) + QLatin1String(": ") + QLatin1String(text);
}

// Extends the clean feed by an item whose description runs over two lines. The tests expect
// exactly one marker row and one conformance finding from it, so any change here shifts those
// counts.
const char kFaultyFeed[] =
    "<?xml version=\"1.0\"?>\r\n<rss version=\"2.0\">\r\n<channel>\r\n<title>News</title>\r\n"
    "<link>http://www.example.com/</link>\r\n<description>All</description>\r\n<item>\r\n"
    "<description>two\r\nlines</description>\r\n<guid>x</guid>\r\n</item>\r\n</channel>\r\n</rss>\r\n";
// One test row is made from this text by replacing "<description>All</description>". If that piece
// is reworded the replacement finds nothing, and the row would validate the unchanged clean feed.
const char kCleanFeed[] = "<?xml version=\"1.0\"?>\r\n<rss version=\"2.0\">\r\n<channel>\r\n<title>News</title>\r\n"
                          "<link>http://www.example.com/</link>\r\n<description>All</description>\r\n"
                          "</channel>\r\n</rss>\r\n";
// Both verdicts are compared word for word, as a message and as the start of the status line, so
// they have to follow the window's English wording exactly.
const char kPassed[] = "Congratulations, this file seems to checks out ok";
const char kFailed[] = "Errors in file, details are in the error display";

} // namespace

// QTest calls the private slots by itself: initTestCase() once at the start, and init() and
// cleanup() around each test function and around each row of a data table.
class TestFeedToolsWindows : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so files written by one test are still there for the next.
    // "missing.xml" must not be created by any test, because one relies on its absence.
    QTemporaryDir m_dir;
    LocalHttpServer m_server;
    // An address on this machine where nothing listens, for the refused connection.
    QString m_refusedAddress;
    // The value of the environment variable at the start, put back after each test.
    QByteArray m_shippedAppDir;
    std::unique_ptr<ScriptedPrompts> m_prompts;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_server.setBody(QStringLiteral("/faulty.xml"), kFaultyFeed);
        m_server.setBody(QStringLiteral("/clean.xml"), kCleanFeed);
        // Port 0 makes the system pick a free port. The server is a local variable, so it stops
        // listening when this function returns, and later connections to the remembered port are
        // refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        m_refusedAddress = QStringLiteral("http://127.0.0.1:%1/feed.xml").arg(closed.serverPort());
        m_shippedAppDir = qgetenv("TALLOWMERE_APP_DIR");
    }

    // A new object for each test and data row, so messages and unused answers cannot carry over.
    void init() { m_prompts = std::make_unique<ScriptedPrompts>(); }

    void cleanup()
    {
        // Done before the checks, because a failing QCOMPARE returns at once and the changed
        // folder would then leak into the next test.
        qputenv("TALLOWMERE_APP_DIR", m_shippedAppDir);
        // An answer still queued means that a dialog the test expected was not opened.
        QCOMPARE(m_prompts->pendingAnswers(), 0);
        m_prompts.reset();
        // Hidden windows count as well. The macro keeps the event loop running while it waits,
        // which lets windows that are deleted later disappear.
        QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void validatorControls()
    {
        QWidget main;
        main.move(200, 100);
        Tfrm_validator window(&main);
        QCOMPARE(window.windowTitle(), QStringLiteral("Feed validator"));
        // The window places itself relative to the frame of its parent: a parent at (200, 100)
        // puts it at (230, 150).
        QCOMPARE(window.pos(), main.frameGeometry().topLeft() + QPoint(30, 50));
        QCOMPARE(child<QPushButton>(&window, "Button1")->text(), QStringLiteral("&Validate"));
        QVERIFY(child<QLineEdit>(&window, "feedname")
                    ->toolTip()
                    .startsWith(QLatin1String("To select a local file click on the open button, if you want")));
        QTreeWidget *errors = child<QTreeWidget>(&window, "ListView1");
        QCOMPARE(errors->headerItem()->text(0), QStringLiteral("#"));
        QCOMPARE(errors->headerItem()->text(1), QStringLiteral("Error"));
        QTabWidget *tabs = child<QTabWidget>(&window, "resultTabs");
        QCOMPARE(tabs->tabText(1), QStringLiteral("RSS 2.0 conformance"));
        QCOMPARE(tabs->widget(1), child<QTreeWidget>(&window, "conformanceList"));
        // The window is not shown in this test, so isVisible() would be false for any control and
        // prove nothing. isVisibleTo() tells whether the bar would appear together with the
        // window.
        QVERIFY(!child<QProgressBar>(&window, "pbar1")->isVisibleTo(&window));
        QCOMPARE(child<QLabel>(&window, "statusLabel")->text(), QStringLiteral("Status"));

        // The answer has to be queued before the click, because the dialog is asked for while
        // click() is still running. The file need not exist, since only its path is taken over.
        m_prompts->answerOpenFile(m_dir.filePath("chosen.xml"));
        child<QToolButton>(&window, "feednameButton")->click();
        QCOMPARE(child<QLineEdit>(&window, "feedname")->text(), m_dir.filePath("chosen.xml"));
        QCOMPARE(m_prompts->shown().last().kind, ScriptedPrompts::Kind::OpenFile);
    }

    // A feed saved by this program beside its channel document: the podcast tab also judges the
    // episodes' local media files, in rows without a place in the feed.
    void podcastTabJudgesTheLocalMediaFiles()
    {
        const QString media = m_dir.filePath("loud.mp3");
        QProcess sox;
        // Makes three seconds of a 1000 Hz stereo tone without an input file. The volume of 0.99
        // is close to full scale, which is what brings up the loudness finding.
        sox.start("sox",
                  {"-n", "-r", "44100", "-c", "2", "-C", "128", media, "synth", "3", "sine", "1000", "vol", "0.99"});
        // The media file must be complete before the episode is added. The test needs the sox
        // program with MP3 support and fails here without it.
        QVERIFY(sox.waitForFinished(30000) && sox.exitCode() == 0);
        const QString document = m_dir.filePath("loud.rds");
        // The commands create the document, add an episode with the media file and save the
        // document onto itself, hence "--force". They leave loud.xml beside loud.rds, and that
        // feed is what the window opens.
        QCOMPARE(run({"new", document}).status, 0);
        QCOMPARE(run({"item", "add", document, "--title", "Loud", "--pubdate", "now", "--enclosure", media,
                      "--media-address", "https://example.org/ep/"})
                     .status,
                 0);
        QCOMPARE(run({"save", document, m_dir.filePath("loud.rds"), "--force"}).status, 0);

        Tfrm_validator window;
        window.setFeedPath(m_dir.filePath("loud.xml"));
        window.show();
        child<QPushButton>(&window, "Button1")->click();
        m_prompts->clearShown();
        QTreeWidget *podcast = child<QTreeWidget>(&window, "podcastList");
        QStringList loudness;
        for (int i = 0; i < podcast->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = podcast->topLevelItem(i);
            // The list can hold other findings too, so only the loudness rows are picked out.
            if (row->text(2).contains(QLatin1String("loudness")))
                loudness << row->text(0) + '|' + row->text(1) + '|' + row->text(2).left(33);
        }
        // The two empty parts are the columns that would give a place in the feed. The third text
        // is cut after 33 characters, which is just the length of the expected text up to
        // "loudness", so whatever follows it does not matter.
        QCOMPARE(loudness, QStringList{"||Warning: Episode \"Loud\": loudness"});
    }

    // "rows" are the lines of the marker check, "shown" the messages, "status" the line below, and
    // "findings" the number of entries in the conformance list.
    void validatesAFile_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("findings");

        QTest::newRow("clean") << QByteArray(kCleanFeed) << QStringList() << QStringList{information(kPassed)}
                               << QString(kPassed) << 0;
        // The verdict of the marker check never stands alone while the conformance list holds findings.
        const QString oneProblem = QStringLiteral(" Conformance problems: 1 (see the RSS 2.0 conformance list).");
        // The status joins both results: the failed verdict of the marker check, then the number
        // of conformance problems.
        QTest::newRow("faulty") << QByteArray(kFaultyFeed) << QStringList{"1 error in description marker "}
                                << QStringList{error(kFailed)} << QString(kFailed) + oneProblem << 1;
        // RSS wants a number in ttl, so "soon" breaks conformance while all markers are in place.
        // The message still reports success, and only the status line and the list show the
        // problem.
        QTest::newRow("markers pass, conformance does not")
            << QByteArray(kCleanFeed)
                   .replace("<description>All</description>", "<description>All</description><ttl>soon</ttl>")
            << QStringList() << QStringList{information(kPassed)} << QString(kPassed) + oneProblem << 1;
        // Without any content all five markers are missing. The message then says that checking
        // stops, while the status keeps the usual failed verdict, and the conformance list gets
        // one entry, not five.
        QTest::newRow("empty") << QByteArray()
                               << QStringList{"1 Missing XML tag (<?xml version=1.0\"?>)",
                                              "2 Missing <rss version=\"\"> field", "3 Missing RSS end marker (</rss>)",
                                              "4 Missing channel tag (<channel>)",
                                              "5 Missing channel end marker (</channel>)"}
                               << QStringList{error("Important markers are missing, validation cannot be continued.")}
                               << QString(kFailed) + oneProblem << 1;
    }

    void validatesAFile()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, shown);
        QFETCH(QString, status);
        QFETCH(int, findings);
        // The row's tag names the file, for example "clean" gives clean.xml, so each row validates
        // its own file.
        const QString path = m_dir.filePath(QStringLiteral("%1.xml").arg(QTest::currentDataTag()));
        QVERIFY(TestFiles::write(path, text));

        Tfrm_validator window;
        window.setFeedPath(path);
        window.show();
        QPushButton *validate = child<QPushButton>(&window, "Button1");
        // A local file is checked within the click, so the results can be compared right away
        // without waiting.
        validate->click();
        QCOMPARE(rowTexts(child<QTreeWidget>(&window, "ListView1")), rows);
        QCOMPARE(messages(*m_prompts), shown);
        QCOMPARE(child<QLabel>(&window, "statusText")->text(), status);
        QCOMPARE(child<QTreeWidget>(&window, "conformanceList")->topLevelItemCount(), findings);
        QVERIFY(!child<QProgressBar>(&window, "pbar1")->isVisible());
        // The podcast list is no tab for these feeds, so it must not show anywhere in the window.
        QVERIFY(!child<QTreeWidget>(&window, "podcastList")->isVisible());

        // "Validate" stays usable: a second press checks the file again, with the same rows, not twice as many.
        QVERIFY(validate->isEnabled());
        // Without this the second comparison would also see the message of the first press and
        // find two.
        m_prompts->clearShown();
        validate->click();
        QCOMPARE(rowTexts(child<QTreeWidget>(&window, "ListView1")), rows);
        QCOMPARE(messages(*m_prompts), shown);
        QCOMPARE(child<QTreeWidget>(&window, "conformanceList")->topLevelItemCount(), findings);
    }

    void refusesToStartWithoutAFile()
    {
        Tfrm_validator window;
        window.show();
        QPushButton *validate = child<QPushButton>(&window, "Button1");
        QLabel *status = child<QLabel>(&window, "statusText");
        validate->click();
        QCOMPARE(status->text(), QStringLiteral("Error : Nothing to validate, select a file first"));
        window.setFeedPath(m_dir.filePath("missing.xml"));
        validate->click();
        QCOMPARE(status->text(), QStringLiteral("Error : File does not exist!"));
        QVERIFY(validate->isEnabled());
        // Both refusals above appear in the status line only, not as a message.
        QVERIFY(messages(*m_prompts).isEmpty());

        // Without the data file nothing is checked and the button stays usable.
        QTemporaryDir app;
        // An empty folder as program folder makes the data file unavailable. The test does not
        // undo this itself; cleanup() restores the variable.
        qputenv("TALLOWMERE_APP_DIR", app.path().toUtf8());
        const QString path = m_dir.filePath("nodata.xml");
        QVERIFY(TestFiles::write(path, kFaultyFeed));
        window.setFeedPath(path);
        validate->click();
        QCOMPARE(messages(*m_prompts), QStringList{error("Cannot load datafile, reinstall program please!")});
        // The feed is faulty and would give a row if it were checked, so an empty list shows that
        // the check did not run.
        QCOMPARE(child<QTreeWidget>(&window, "ListView1")->topLevelItemCount(), 0);
        QVERIFY(validate->isEnabled());
    }

    // Enter in the path field, or "Validate", fetches and validates, again and again.
    void validatesAnAddress()
    {
        Tfrm_validator window;
        window.show();
        QLineEdit *feedname = child<QLineEdit>(&window, "feedname");
        QTreeWidget *errors = child<QTreeWidget>(&window, "ListView1");
        feedname->setText(m_server.url(QStringLiteral("/faulty.xml")));
        QTest::keyClick(feedname, Qt::Key_Return);
        // Fetching goes on after the key press returns, so the results may only be read once the
        // window reports that it has finished.
        QTRY_VERIFY(!window.isFetching());
        QCOMPARE(rowTexts(errors), QStringList{"1 error in description marker "});
        QCOMPARE(messages(*m_prompts), QStringList{error(kFailed)});
        QCOMPARE(m_server.lastHeader("From"), QByteArray("Wendmoor RSS import module"));
        QPushButton *validate = child<QPushButton>(&window, "Button1");
        QVERIFY(validate->isEnabled());

        // "Validate" on a typed address fetches it, as Enter does.
        m_prompts->clearShown();
        feedname->setText(m_server.url(QStringLiteral("/clean.xml")));
        validate->click();
        QTRY_VERIFY(!window.isFetching());
        // The faulty feed left one row behind, so an empty list also shows that a new run clears
        // the old result.
        QCOMPARE(errors->topLevelItemCount(), 0);
        QCOMPARE(messages(*m_prompts), QStringList{information(kPassed)});

        feedname->setText(m_server.url(QStringLiteral("/clean.xml")));
        QTest::keyClick(feedname, Qt::Key_Return);
        QTRY_VERIFY(!window.isFetching());
        QCOMPARE(errors->topLevelItemCount(), 0);
        // The messages were not cleared before this run, so only the last one belongs to it.
        QCOMPARE(messages(*m_prompts).last(), information(kPassed));

        // An HTTP error shows only the client's status; a refused connection a message.
        m_prompts->clearShown();
        // No body was set for this path, and the server is expected to answer it with 404.
        feedname->setText(m_server.url(QStringLiteral("/gone.xml")));
        QTest::keyClick(feedname, Qt::Key_Return);
        QTRY_VERIFY(!window.isFetching());
        QVERIFY(messages(*m_prompts).isEmpty());
        QVERIFY2(child<QLabel>(&window, "statusText")->text().contains(QLatin1String("404")),
                 qPrintable(child<QLabel>(&window, "statusText")->text()));
        // Enter on a path on the disk validates that file; a missing one is said to be missing.
        feedname->setText(m_dir.filePath("local.xml"));
        QTest::keyClick(feedname, Qt::Key_Return);
        QTRY_VERIFY(!window.isFetching());
        QVERIFY(messages(*m_prompts).isEmpty());
        QCOMPARE(child<QLabel>(&window, "statusText")->text(), QStringLiteral("Error : File does not exist!"));
        // Written only now, because the step above needs the same path to be missing.
        QVERIFY(TestFiles::write(m_dir.filePath("local.xml"), kFaultyFeed));
        for (const QString &typed :
             {m_dir.filePath("local.xml"), QUrl::fromLocalFile(m_dir.filePath("local.xml")).toString()}) {
            // Both spellings, the plain path and the file URL, give the same row and message.
            // Clearing list and messages first makes sure the second pass is not satisfied by what
            // the first one left.
            errors->clear();
            m_prompts->clearShown();
            feedname->setText(typed);
            QTest::keyClick(feedname, Qt::Key_Return);
            QTRY_VERIFY(!window.isFetching());
            QCOMPARE(rowTexts(errors), QStringList{"1 error in description marker "});
            QCOMPARE(messages(*m_prompts), QStringList{error(kFailed)});
        }
        m_prompts->clearShown();
        feedname->setText(m_refusedAddress);
        QTest::keyClick(feedname, Qt::Key_Return);
        QTRY_VERIFY(!window.isFetching());
        QCOMPARE(messages(*m_prompts).size(), 1);
        // Only the icon is compared, which leaves the wording of the connection error open.
        QVERIFY(messages(*m_prompts).first().startsWith(QString::number(int(Prompts::Icon::Error))));
        QVERIFY(window.isVisible());
    }

    void presetPathFromTheCaller()
    {
        const QString path = m_dir.filePath("preset.xml");
        QVERIFY(TestFiles::write(path, kCleanFeed));
        bool checked = false;
        // execValidator() does not return while its dialog is open. The timer is started before it
        // and fires inside the dialog's own event loop, where the lambda can work the window.
        QTimer::singleShot(0, this, [&] {
            auto *window = qobject_cast<Tfrm_validator *>(QApplication::activeModalWidget());
            QVERIFY(window);
            QCOMPARE(child<QLineEdit>(window, "feedname")->text(), path);
            child<QPushButton>(window, "Button1")->click();
            checked = true;
            // Ends the dialog's event loop so that execValidator() returns.
            window->reject();
        });
        Tfrm_validator::execValidator(nullptr, path);
        // A failed check inside the lambda leaves only the lambda, so this flag proves that it got
        // past its checks.
        QVERIFY(checked);
        QCOMPARE(messages(*m_prompts), QStringList{information(kPassed)});
    }

    void exportControls()
    {
        QWidget main;
        main.move(200, 100);
        Tfrm_exportdb window(&main);
        QCOMPARE(window.windowTitle(), QStringLiteral("Export to Database"));
        QCOMPARE(window.pos(), main.frameGeometry().topLeft() + QPoint(30, 50));
        // Never the working directory: the user's documents (or home) folder until a document's is known.
        const QString defaultPath = child<QLineEdit>(&window, "fname")->text();
        QVERIFY2(QFileInfo(defaultPath).isAbsolute() && defaultPath.endsWith("/jx_export.mdb"),
                 qPrintable(defaultPath));
        // Only the folder changes; the default file name stays.
        window.setOutputFolder(m_dir.path());
        QCOMPARE(child<QLineEdit>(&window, "fname")->text(), m_dir.filePath("jx_export.mdb"));
        QCOMPARE(child<QLineEdit>(&window, "tablename")->text(), QStringLiteral("jx_feeditems"));
        QVERIFY(
            child<QLineEdit>(&window, "fname")
                ->toolTip()
                .startsWith(QLatin1String("Output path and filename, this is where the database will be created.")));
        QVERIFY(child<QLineEdit>(&window, "fname")->toolTip().contains(QLatin1String("SQLite")));
        QCOMPARE(child<QToolButton>(&window, "SpeedButton1")->toolTip(), QStringLiteral("Select output directory"));
        QComboBox *versions = child<QComboBox>(&window, "vsbox");
        QCOMPARE(versions->count(), 2);
        QCOMPARE(versions->itemText(0), QStringLiteral("Microsoft Access 97 format"));
        // The second entry is preselected; exportsAndCloses() picks the first one instead.
        QCOMPARE(versions->currentText(), QStringLiteral("Microsoft Access 2000 format"));
        QCOMPARE(child<QPushButton>(&window, "Button1")->text(), QStringLiteral("Export"));
        QCOMPARE(child<QPushButton>(&window, "Button2")->text(), QStringLiteral("Cancel"));

        // The folder button replaces the folder and keeps the file name.
        QLineEdit *fname = child<QLineEdit>(&window, "fname");
        QToolButton *folder = child<QToolButton>(&window, "SpeedButton1");
        m_prompts->answerDirectory(QStringLiteral("/tmp/a"));
        folder->click();
        QCOMPARE(fname->text(), QStringLiteral("/tmp/a/jx_export.mdb"));
        // A second choice shows that the folder is replaced, not appended: the result is
        // /tmp/b/jx_export.mdb, not a path below /tmp/a.
        m_prompts->answerDirectory(QStringLiteral("/tmp/b"));
        folder->click();
        QCOMPARE(fname->text(), QStringLiteral("/tmp/b/jx_export.mdb"));
        m_prompts->answerDirectory(QString()); // cancelled
        folder->click();
        QCOMPARE(fname->text(), QStringLiteral("/tmp/b/jx_export.mdb"));
    }

    void exportsAndCloses()
    {
        ChannelTree tree;
        // Leading tabs give the depth of a node, so this makes two top-level nodes, "Title" and
        // "Item - One", with their values below them.
        TreeText::build(tree, {"Title", "\tNews", "Item - One", "\tTitle", "\t\tOne"});
        Tfrm_exportdb window;
        window.copyTree(tree);
        window.show();
        const QString file = m_dir.filePath("window.mdb");
        child<QLineEdit>(&window, "fname")->setText(file);
        child<QComboBox>(&window, "vsbox")->setCurrentIndex(0);
        child<QPushButton>(&window, "Button1")->click();
        QCOMPARE(child<QStatusBar>(&window, "StatusBar1")->currentMessage(), QStringLiteral("Done.. data exported.."));
        QVERIFY(window.isVisible()); // a moment to read the status first
        // The window closes by itself a little later, so the test waits instead of pressing a
        // button.
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(messages(*m_prompts),
                 QStringList{information(qPrintable("The database was written to " + file + "."))});
        QCOMPARE(tree.topLevelCount(), 2); // the caller's tree is untouched
        {
            // The inner block destroys the query and the connection object before removeDatabase()
            // is called. Qt requires that no object still uses the connection when its name is
            // removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("window"));
            db.setDatabaseName(file);
            QVERIFY(db.open());
            // Fetches three values as one row: the channel title, the title of the first item,
            // whose ID is 0, and the version number. Despite its .mdb name the file is an SQLite
            // database.
            QSqlQuery query("SELECT (SELECT title FROM ChannelInfo), (SELECT title FROM jx_feeditems WHERE ID = 0), "
                            "user_version FROM pragma_user_version",
                            db);
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toString(), QStringLiteral("News"));
            QCOMPARE(query.value(1).toString(), QStringLiteral("One"));
            // The number expected for the first format in the list, chosen above.
            QCOMPARE(query.value(2).toInt(), 30);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("window"));
    }

    void exportFailuresKeepTheWindow()
    {
        ChannelTree tree;
        TreeText::build(tree, {"Title", "\tNews"});
        Tfrm_exportdb window;
        window.copyTree(tree);
        window.show();
        const QString file = m_dir.filePath("taken.mdb");
        // The target already exists, so the first export must end with an error that names the
        // file.
        QVERIFY(TestFiles::write(file, "mine"));
        child<QLineEdit>(&window, "fname")->setText(file);
        QPushButton *exportButton = child<QPushButton>(&window, "Button1");
        exportButton->click();
        child<QLineEdit>(&window, "fname")->setText(m_dir.filePath("fresh.mdb"));
        // The second attempt has a free file name but a table name that is refused, which gives a
        // warning instead of an error.
        child<QLineEdit>(&window, "tablename")->setText(QStringLiteral("FileInfo"));
        exportButton->click();
        const QStringList shown = messages(*m_prompts);
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown.at(0).startsWith(QString::number(int(Prompts::Icon::Error))) && shown.at(0).contains(file),
                 qPrintable(shown.at(0)));
        QVERIFY2(shown.at(1).startsWith(QString::number(int(Prompts::Icon::Warning))), qPrintable(shown.at(1)));
        QVERIFY(window.isVisible());
        // A refused table name must leave no file behind.
        QVERIFY(!QFile::exists(m_dir.filePath("fresh.mdb")));
        child<QPushButton>(&window, "Button2")->click();
        QVERIFY(!window.isVisible());
    }

    // An untitled channel hands nothing over.
    void nothingToExport()
    {
        // The working directory belongs to the whole process, so it is remembered here and put
        // back before the comparisons, any of which could end the test early.
        const QString before = QDir::currentPath();
        // An export to a bare file name would now land in the temporary folder, where the last
        // check would find it.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QTimer::singleShot(0, this, [] {
            auto *window = qobject_cast<Tfrm_exportdb *>(QApplication::activeModalWidget());
            // The dialog may not open at all when there is nothing to export. Either way exactly
            // one message is expected.
            if (!window)
                return;
            child<QPushButton>(window, "Button1")->click();
            window->reject();
        });
        Tfrm_exportdb::execExport(nullptr, nullptr);
        QDir::setCurrent(before);
        QCOMPARE(messages(*m_prompts), QStringList{information("There is nothing to export at this time")});
        QVERIFY(!QFile::exists(m_dir.filePath("jx_export.mdb")));
    }
};

// Supplies main() with a QApplication, which widgets need. The generated .moc file is included
// below because the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_MAIN(TestFeedToolsWindows)
#include "tst_feedtoolswindows.moc"
