/*
 * Drives the RSS and OPML import windows through their own controls, fetching from a local HTTP
 * server and answering dialogs from a script. The server, the application folder and its data
 * folder live for the whole run, so files, routes and logged requests of one test are still there
 * in the next. Tests therefore remove leftovers first, or compare against a count or listing taken
 * before. A dialog's answer is queued before the click that opens the dialog. Fetches run in the
 * event loop, so a test starts one, waits until the window reports that it has ended, and then
 * looks at rows, files, status texts and messages.
 */
#include "LocalHttpServer.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"
#include "TreeText.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelTree.h"
#include "core/net/HttpClient.h"
#include "core/settings/SettingsStore.h"
#include "gui/channel/Tchannelchild.h"
#include "gui/common/ShellServices.h"
#include "gui/import/Tfrm_import.h"
#include "gui/import/Tfrm_importopml.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

namespace {

// Keeps the status texts in the order they were sent, so that a test can compare the whole
// sequence or just the last one. Progress and recent files are dropped, as no test here looks at
// them.
class RecordingShell final : public ShellServices
{
public:
    QStringList statuses;
    void statusmsg(const QString &text) override { statuses << text; }
    void setProgressMaximum(int) override {}
    void setProgressPosition(int) override {}
    void addRecentFile(const QString &) override {}
};

// One channel with one item: enough for an import to give a document, and short enough to compare
// byte for byte with what a download saved.
const char kFeed[] = "<rss version=\"2.0\"><channel><title>News</title><item><title>One</title></item></channel></rss>";

// Finds a control by type and object name, at any depth below the window. A missing control ends
// the whole test run through qFatal, so callers use the result without a null check; renaming a
// control in a window therefore shows up here by name.
template <typename T> T *child(QWidget *window, const char *name)
{
    // findChild matches the type too: a control with the right name but another class counts as
    // missing.
    T *found = window->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// The messages shown, leaving out the file and folder dialogs.
QStringList messages(const ScriptedPrompts &prompts)
{
    QStringList texts;
    for (const ScriptedPrompts::Shown &shown : prompts.shown()) {
        if (shown.kind == ScriptedPrompts::Kind::Message)
            texts << shown.text;
    }
    return texts;
}

// Joins columns 0 and 2 of each top-level row, so a fetched feed reads "Done Yes" and a failed one
// "Error No". The address in column 1 and the detail in column 3 are left out; tests that need
// them read the row itself.
QStringList rowTexts(QTreeWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = list->topLevelItem(i);
        rows << row->text(0) + QLatin1Char(' ') + row->text(2);
    }
    return rows;
}

// Ticks while a window waits for a server and looks at the window on every tick: the ticks
// themselves show that the window's event loop keeps running.
class Heartbeat
{
public:
    // The timer starts here, but a tick comes only when an event loop runs, so a window that
    // blocked would give none. The callback keeps what it captured until the heartbeat is
    // destroyed: variables it refers to must be declared before the heartbeat.
    explicit Heartbeat(std::function<void()> onTick)
    {
        m_timer.setInterval(50);
        // The timer is a member and the sender, so the connection ends with this object and the
        // captured pointer stays valid for as long as ticks can arrive.
        QObject::connect(&m_timer, &QTimer::timeout, [this, onTick] {
            ++ticks;
            onTick();
        });
        m_timer.start();
    }
    // A wait of 1000 ms at one tick per 50 ms gives about 20. Tests ask for 3, which leaves room
    // for a slow machine.
    int ticks = 0;

private:
    QTimer m_timer;
};

// The import window fetches without waiting: a test waits for the end of the import it started.
void waitForImport(const Tfrm_import &window)
{
    // The macro runs the event loop between checks, which is what lets the fetch go on at all. The
    // limit lies far above kStallTimeoutMs, so a fetch that ends by its own time-out is not
    // mistaken for one that hangs.
    QTRY_VERIFY_WITH_TIMEOUT(!window.isImporting(), 20000);
}

// Short, so that a stalled fetch ends soon; the window's own is far longer.
constexpr int kStallTimeoutMs = 1000;

// Reaches the HTTP clients as QObject children of the window, so it has to be called once the
// window is built, and before the fetch whose wait it is meant to shorten.
void shortenTimeouts(QWidget &window)
{
    for (HttpClient *client : window.findChildren<HttpClient *>())
        client->setTransferTimeout(kStallTimeoutMs);
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with init() before and cleanup()
// after each test function and each of its data rows. A slot whose name ends in _data supplies the
// rows for the slot of the same name.
class TestImportWindows : public QObject
{
    Q_OBJECT

private:
    // Shared by the whole run. Its request log keeps growing, so tests compare with the size they
    // noted earlier instead of a fixed number.
    LocalHttpServer m_server;
    // Serves as the application folder; initTestCase() names it in the environment. QTemporaryDir
    // deletes it with its contents when the test object goes.
    QTemporaryDir m_app;
    // An address on this machine where nothing listens, for a connection that is refused at once
    // instead of timing out.
    QString m_refusedAddress;
    // Made anew by init(), so the prompts shown and the answers still waiting belong to the
    // running test alone.
    std::unique_ptr<ScriptedPrompts> m_prompts;

    // An empty name gives the folder itself with a closing slash, the form in which opmlControls()
    // expects the default output folder.
    QString dataPath(const QString &name) const { return m_app.filePath(QStringLiteral("data/") + name); }

private Q_SLOTS:
    // Runs once, before the first test and before the _data slots that build addresses from
    // m_server and m_refusedAddress.
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_server.setBody(QStringLiteral("/news/feed.xml"), kFeed);
        m_server.setBody(QStringLiteral("/other/feed.xml"), kFeed);
        m_server.setRedirect(QStringLiteral("/moved.xml"), QStringLiteral("/news/feed.xml"));
        // The list holds the full address of a feed, port included, so it is put together at run
        // time after the server has started.
        m_server.setBody(QStringLiteral("/lists/subs.opml"), "<opml><body><outline text=\"x\" xmlUrl=\""
                                                                 + m_server.url("/news/feed.xml").toUtf8()
                                                                 + "\"/></body></opml>");
        // Port 0 lets the system pick a free port. The listener is local to this function and
        // closes on return, so later connections to the noted port find no one listening.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        m_refusedAddress = QStringLiteral("http://127.0.0.1:%1/feed.xml").arg(closed.serverPort());
        // The downloads are expected in this folder, and fetchFailures() lists it before and after
        // an import.
        QVERIFY(QDir(m_app.path()).mkdir(QStringLiteral("data")));
        // Set before any test builds a window or a settings store, so that they work in the
        // temporary folder.
        qputenv("TALLOWMERE_APP_DIR", m_app.path().toUtf8());
    }

    void init() { m_prompts = std::make_unique<ScriptedPrompts>(); }

    void cleanup()
    {
        // An answer left over means that a dialog the test counted on never opened.
        QCOMPARE(m_prompts->pendingAnswers(), 0);
        m_prompts.reset();
        SettingsStore settings;
        // unsupportedHost() puts the local server's address in this setting. Left there, it would
        // make the window turn down the fetches of later tests.
        settings.setText(QStringLiteral("unsupportedfeedhosts"), QString());
        QVERIFY(settings.sync());
        // Windows are locals of their test and are gone by now; one still listed here was made
        // during the test and not destroyed.
        QVERIFY(QApplication::topLevelWidgets().isEmpty()); // no window left behind
    }

    void cleanupTestCase() { qunsetenv("TALLOWMERE_APP_DIR"); }

    // Reads what the constructor sets up, without showing the window. Both the parent and the
    // shell may be null.
    void importControls()
    {
        Tfrm_import window(nullptr, nullptr);
        QCOMPARE(window.windowTitle(), QStringLiteral("Import RSS resource"));
        QCOMPARE(child<QLineEdit>(&window, "remoteresource")->text(), QStringLiteral("http://"));
        QCOMPARE(child<QPushButton>(&window, "Button1")->text(), QStringLiteral("Process file"));
        QCOMPARE(child<QToolButton>(&window, "localresourceButton")->toolTip(),
                 QStringLiteral("Click here to load local resource"));
        QCOMPARE(child<QToolButton>(&window, "SpeedButton1")->toolTip(),
                 QStringLiteral("Click here to retrieve and process remote resource"));
        QVERIFY(child<QLineEdit>(&window, "remoteresource")
                    ->toolTip()
                    .startsWith(QStringLiteral("Fill in complete url & filename to retrieve\n")));
        QVERIFY(child<QLabel>(&window, "sidePicture"));
    }

    // Given a file, execImport() processes it without any click and returns the path of the
    // document, which lies beside the source. The comma is dropped from the name: "my,feed.rss"
    // becomes "myfeed.rds".
    void presetFileIsImportedAtOnce()
    {
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath("my,feed.rss"), kFeed));
        RecordingShell shell;
        const QString document = Tfrm_import::execImport(nullptr, &shell, dir.filePath("my,feed.rss"));
        QCOMPARE(document, dir.filePath("myfeed.rds"));
        // The whole list is compared, so an additional, missing or reordered status text fails
        // here as well as a changed one.
        QCOMPARE(shell.statuses,
                 QStringList({"Parsing RSS file", "Parsing done, cleaning up", "Saving resulting file to disk...",
                              "myfeed.rds retrieved and parsed succesfully"}));
    }

    // The channel window opens an import's channel from the import's own tree: the same tree a
    // reading of the document gives, without reading it (it is gone here).
    void importedChannelOpensWithoutReadingTheDocument()
    {
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath("feed.rss"), kFeed));
        RecordingShell shell;
        std::shared_ptr<ChannelTree> imported;
        // The last argument receives the tree the import built, next to the document it saved.
        const QString document = Tfrm_import::execImport(nullptr, &shell, dir.filePath("feed.rss"), &imported);
        QVERIFY(imported);
        Tchannelchild fromDisk(&shell);
        // This window has to load the document before the next line removes it; its tree is the
        // yardstick for the other one.
        QVERIFY(fromDisk.setform(Tchannelchild::FormMode::Existing, document));
        QVERIFY(QFile::remove(document));

        Tchannelchild handedOver(&shell);
        // The tree is passed as a plain pointer while the shared pointer keeps it alive. That
        // pointer is declared earlier, so it outlives the window.
        QVERIFY(handedOver.setform(Tchannelchild::FormMode::Existing, document, imported.get()));
        QCOMPARE(TreeText::documentBytes(handedOver.channelTree()), TreeText::documentBytes(fromDisk.channelTree()));
        QCOMPARE(child<QLineEdit>(&handedOver, "title")->text(), child<QLineEdit>(&fromDisk, "title")->text());
        // Taking over a ready tree does not count as an edit; otherwise closing an untouched
        // channel would look like unsaved work.
        QVERIFY(!handedOver.isWindowModified());
        QVERIFY(m_prompts->shown().isEmpty());
    }

    // "No" does not give up the import: it saves under the next free name, feed-2.rds, and leaves
    // feed.rds as it was. "Yes" overwrites feed.rds.
    void existingDocumentIsReplacedOnlyWhenTheUserSaysSo()
    {
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath("feed.rss"), kFeed));
        QVERIFY(TestFiles::write(dir.filePath("feed.rds"), "mine"));
        RecordingShell shell;
        m_prompts->answerAsk(QMessageBox::No);
        QCOMPARE(Tfrm_import::execImport(nullptr, &shell, dir.filePath("feed.rss")), dir.filePath("feed-2.rds"));
        QCOMPARE(TestFiles::read(dir.filePath("feed.rds")), QByteArray("mine"));
        // The question names the document in the platform's own path style, so the expected path
        // is converted before the search.
        QVERIFY(m_prompts->shown().last().text.contains(QDir::toNativeSeparators(dir.filePath("feed.rds"))));

        // feed.rds still holds "mine" after the first import, so the same import asks again and
        // needs a second answer.
        m_prompts->answerAsk(QMessageBox::Yes);
        QCOMPARE(Tfrm_import::execImport(nullptr, &shell, dir.filePath("feed.rss")), dir.filePath("feed.rds"));
        QVERIFY(TestFiles::read(dir.filePath("feed.rds")) != QByteArray("mine"));
    }

    // Makes three attempts in one window: a cancelled dialog, a file that is no feed, and a feed.
    // The first two must leave the window open and usable for the next; the third accepts it.
    void chosenFile()
    {
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath("page.xml"), "<html><body/></html>"));
        QVERIFY(TestFiles::write(dir.filePath("feed.xml"), kFeed));
        Tfrm_import window(nullptr, nullptr);
        window.show();
        QToolButton *browse = child<QToolButton>(&window, "localresourceButton");

        m_prompts->answerOpenFile(QString()); // cancelled: nothing happens
        browse->click();
        QVERIFY(messages(*m_prompts).isEmpty());

        m_prompts->answerOpenFile(dir.filePath("page.xml"));
        browse->click();
        QCOMPARE(messages(*m_prompts).last(), QStringLiteral("This does not seem to be a valid RSS file"));
        QVERIFY(window.isVisible());
        // The file is judged before anything is saved, so a rejected one leaves no document
        // behind.
        QVERIFY(!QFile::exists(dir.filePath("page.rds")));

        m_prompts->answerOpenFile(dir.filePath("feed.xml"));
        browse->click();
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(window.documentPath(), dir.filePath("feed.rds"));
        QCOMPARE(child<QLineEdit>(&window, "localresource")->text(), dir.filePath("feed.xml"));
    }

    // Sends key presses instead of setting the text, so the path arrives as it does from a user,
    // and then starts the import with the button rather than the browse dialog.
    void typedFileIsProcessed()
    {
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath("typed.rss"), kFeed));
        Tfrm_import window(nullptr, nullptr);
        window.show();
        QTest::keyClicks(child<QLineEdit>(&window, "localresource"), dir.filePath("typed.rss"));
        child<QPushButton>(&window, "Button1")->click();
        QCOMPARE(window.documentPath(), dir.filePath("typed.rds"));
    }

    void fetchesAnAddress_data()
    {
        QTest::addColumn<QString>("path");
        // A status text expected only in this row; empty when the row has none.
        QTest::addColumn<QString>("extraStatus");
        QTest::newRow("direct") << "/news/feed.xml" << QString();
        QTest::newRow("redirected") << "/moved.xml" << QStringLiteral("Site is redirecting us.. hold on Ruz..");
    }

    void fetchesAnAddress()
    {
        QFETCH(QString, path);
        QFETCH(QString, extraStatus);
        // Both rows and other tests save to the same folder. A document still there would raise
        // the question whether to replace it, and no answer is queued for that.
        QFile::remove(dataPath("feed.xml"));
        QFile::remove(dataPath("moved.xml"));
        QFile::remove(dataPath("feed.rds"));
        QFile::remove(dataPath("moved.rds"));
        RecordingShell shell;
        Tfrm_import window(nullptr, &shell);
        window.show();
        QLineEdit *address = child<QLineEdit>(&window, "remoteresource");
        address->setText(m_server.url(path));
        QTest::keyClick(address, Qt::Key_Return);
        waitForImport(window);

        // Takes what follows the last slash of the address asked for. "/moved.xml" gives
        // "moved.xml" and the document "moved.rds", although the server sends the client on to
        // /news/feed.xml: names come from the typed address, not from the redirect's target.
        const QString name = path.mid(path.lastIndexOf('/') + 1);
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(window.documentPath(), dataPath(QFileInfo(name).completeBaseName() + ".rds"));
        QCOMPARE(TestFiles::read(dataPath(name)), QByteArray(kFeed));
        QCOMPARE(address->text(), m_server.url(path)); // kept as typed
        QCOMPARE(shell.statuses.first(), QStringLiteral("Connecting to server.."));
        QVERIFY(shell.statuses.contains(QStringLiteral("File succesfully retrieved, commence parsing..")));
        // For the redirected row the text must be present. For the direct row both sides are
        // false, as long as no empty status was sent.
        QCOMPARE(shell.statuses.contains(extraStatus), !extraStatus.isEmpty());
        QCOMPARE(m_server.lastHeader("From"), QByteArray("Wendmoor RSS import module"));
        // Reads the saved document back, to show that the file on disk holds the feed's item and
        // not merely that a path was returned.
        ChannelTree tree;
        QVERIFY(ChannelDocumentFile().LoadTreeFromFile(tree, window.documentPath()));
        QCOMPARE(tree.topLevel(1)->text(), QByteArray("item - One"));
    }

    // Each row is a way to fail, with the last status text, the start of the message and whether
    // the window remains open for another try. A file the server does not have closes the window;
    // the other failures keep it open.
    void fetchFailures_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("status");  // last status text; empty: none
        QTest::addColumn<QString>("message"); // start of the message shown
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("empty") << "" << QString() << "Please fill in complete url of file to be retrieved" << true;
        QTest::newRow("scheme only") << "HTTP://" << QString() << "Please fill in complete url of file to be retrieved"
                                     << true;
        QTest::newRow("404") << m_server.url("/missing.xml") << "Connecting to server.."
                             << "cannot retrieve requested file, check url for accuracy" << false;
        QTest::newRow("refused") << m_refusedAddress << "Connection has failed, try again.."
                                 << "Cannot connect to " + m_refusedAddress << true;
        // The top-level name "invalid" is reserved and does not resolve, so the row does not
        // depend on what exists on the network.
        QTest::newRow("unknown host") << "http://no-such-host.invalid/feed.xml"
                                      << "Invalid host name, make sure name is correct."
                                      << "The host of http://no-such-host.invalid/feed.xml" << true;
        // The fetch itself succeeds here, as the status shows. The import fails afterwards because
        // nothing follows the last slash, so there is no name to save under.
        QTest::newRow("no file name") << m_server.url("/news/") << "File succesfully retrieved, commence parsing.."
                                      << "The address " + m_server.url("/news/") << true;
    }

    void fetchFailures()
    {
        QFETCH(QString, address);
        QFETCH(QString, status);
        QFETCH(QString, message);
        QFETCH(bool, staysOpen);
        // Gives the address that ends in a slash a real answer. Without it that row would end as a
        // missing file and not reach the check of the name.
        m_server.setBody(QStringLiteral("/news/"), kFeed);
        // Compared again at the end: a failed import must neither add a file to the data folder
        // nor remove one.
        const QStringList before = QDir(m_app.filePath("data")).entryList(QDir::Files);
        RecordingShell shell;
        Tfrm_import window(nullptr, &shell);
        window.show();
        child<QLineEdit>(&window, "remoteresource")->setText(address);
        child<QToolButton>(&window, "SpeedButton1")->click();
        waitForImport(window);

        QCOMPARE(messages(*m_prompts).size(), 1);
        QVERIFY2(messages(*m_prompts).first().startsWith(message), qPrintable(messages(*m_prompts).first()));
        // With no status sent, the index is -1 and value() returns an empty string, which matches
        // the rows that expect none.
        QCOMPARE(shell.statuses.value(shell.statuses.size() - 1), status);
        QCOMPARE(window.isVisible(), staysOpen);
        QVERIFY(window.result() != QDialog::Accepted);
        QCOMPARE(QDir(m_app.filePath("data")).entryList(QDir::Files), before);
        // A window that stays open must have its button enabled again, or the user could not try
        // another address.
        QVERIFY(child<QToolButton>(&window, "SpeedButton1")->isEnabled() || !staysOpen);
    }

    // A server that accepts and then says nothing (or stops in the body): the window keeps
    // handling events while it waits, shows it is busy, ends at the time-out with the address
    // named, and fetches again afterwards. Escape cancels the wait at once.
    void importWhileServerStalls_data()
    {
        // True: the server begins its answer and stops in the body. False: it sends nothing at
        // all.
        QTest::addColumn<bool>("halfAnswer");
        // True for Escape as well as for "Stop"; the next column tells them apart and matters only
        // when this one is true.
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("stop"); // "Stop" instead of Escape: the window stays
        QTest::newRow("never answers") << false << false << false;
        QTest::newRow("stops in the body") << true << false << false;
        QTest::newRow("cancelled with Escape") << false << true << false;
        QTest::newRow("stopped with Stop") << true << true << true;
    }
    void importWhileServerStalls()
    {
        QFETCH(bool, halfAnswer);
        QFETCH(bool, cancel);
        QFETCH(bool, stop);
        LocalHttpServer::Route stalling;
        stalling.silent = !halfAnswer;
        stalling.stallInBody = halfAnswer;
        stalling.body = kFeed;
        // Each row sets the same path again, which replaces the way the previous row's server
        // stalled.
        m_server.setRoute(QStringLiteral("/stalls.xml"), stalling);
        const QString address = m_server.url("/stalls.xml");
        RecordingShell shell;
        Tfrm_import window(nullptr, &shell);
        window.show();
        shortenTimeouts(window);
        // With the short time-out a cancel could not be told from the fetch ending by itself. At
        // 60000 ms, beyond the 20000 ms that waitForImport() allows, only the cancel can end the
        // wait in time. This has to follow shortenTimeouts().
        if (cancel)
            window.findChild<HttpClient *>()->setTransferTimeout(60000);
        QLineEdit *addressField = child<QLineEdit>(&window, "remoteresource");
        QToolButton *get = child<QToolButton>(&window, "SpeedButton1");
        addressField->setText(address);

        bool busyShown = false;
        bool painted = false;
        int looks = 0;
        // Runs on each tick during the wait. The two flags stay set once they are true, so it is
        // enough that the window was seen busy and could be drawn at some tick.
        Heartbeat heartbeat([&] {
            // After Escape the window is hidden while ticks may still come; there is nothing left
            // to look at then.
            if (!window.isVisible())
                return;
            busyShown = busyShown || (!get->isEnabled() && addressField->isReadOnly());
            painted = painted || !window.grab().isNull();
            // The counter moves only on ticks where a cancel is wanted and the window was seen
            // busy. It acts when it reaches 3, some 150 ms into the wait, and then passes on to 4,
            // so the key or button is pressed once.
            if (cancel && busyShown && ++looks == 3) {
                if (stop)
                    child<QPushButton>(&window, "stopButton")->click();
                else
                    QTest::keyClick(&window, Qt::Key_Escape);
            }
        });
        QElapsedTimer elapsed;
        elapsed.start();
        get->click();
        waitForImport(window);
        QVERIFY2(elapsed.elapsed() < 20000, qPrintable(QString::number(elapsed.elapsed())));
        QVERIFY(heartbeat.ticks >= 3);
        QVERIFY(busyShown);
        QVERIFY(painted);
        QVERIFY(window.result() != QDialog::Accepted);
        // Holds for the half answer too: what had arrived before the stall is not saved as a file.
        QVERIFY(!QFile::exists(dataPath(QStringLiteral("stalls.xml"))));
        if (cancel) {
            // Escape closes the window, "Stop" keeps it open for another address. Neither brings
            // up a message, as the user asked for the end.
            QCOMPARE(window.isVisible(), stop);
            QVERIFY(messages(*m_prompts).isEmpty());
            if (stop) {
                QCOMPARE(shell.statuses.last(), QStringLiteral("Retrieval stopped.."));
                QVERIFY(get->isEnabled() && !addressField->isReadOnly());
                QVERIFY(!child<QPushButton>(&window, "stopButton")->isEnabled());
            }
            return;
        }
        // A lower bound, to show that the time-out ended the fetch and not some earlier error. The
        // 100 ms allow for a timer that fires a little early: 900 ms is enough.
        QVERIFY(elapsed.elapsed() >= kStallTimeoutMs - 100);
        QCOMPARE(messages(*m_prompts).size(), 1);
        QVERIFY2(messages(*m_prompts).first().contains(address), qPrintable(messages(*m_prompts).first()));
        QCOMPARE(shell.statuses.last(), QStringLiteral("Connection has failed, try again.."));
        QVERIFY(window.isVisible());
        QVERIFY(get->isEnabled());
        QVERIFY(!addressField->isReadOnly());

        QFile::remove(dataPath(QStringLiteral("feed.rds"))); // an earlier import's document would be asked about
        // The same window fetches again, so the broken-off import must have left no state behind
        // that blocks a new one.
        addressField->setText(m_server.url("/news/feed.xml"));
        get->click();
        waitForImport(window);
        QCOMPARE(window.result(), int(QDialog::Accepted));
    }

    void unsupportedHost()
    {
        {
            // The block ends the store's life after the setting is written, before the window is
            // built and looks it up.
            SettingsStore settings;
            // Two hosts separated by a semicolon and a space. The local server is the second, so
            // the match also depends on the space being ignored.
            settings.setText(QStringLiteral("unsupportedfeedhosts"), QStringLiteral("feeds.example.com; 127.0.0.1"));
            QVERIFY(settings.sync());
        }
        const int requests = int(m_server.requests().size());
        Tfrm_import window(nullptr, nullptr);
        window.show();
        child<QLineEdit>(&window, "remoteresource")->setText(m_server.url("/news/feed.xml"));
        child<QToolButton>(&window, "SpeedButton1")->click();
        // No wait is needed: the host is checked within the click, before any request is made. The
        // unchanged request count below confirms that.
        QCOMPARE(m_prompts->shown().size(), 1);
        QCOMPARE(m_prompts->shown().first().icon, Prompts::Icon::Information);
        QCOMPARE(m_server.requests().size(), requests);
        QVERIFY(window.isVisible());
    }

    void opmlControls()
    {
        Tfrm_importopml window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Importing OPML Files"));
        QCOMPARE(QDir::fromNativeSeparators(child<QLineEdit>(&window, "outdir")->text()), dataPath(QString()));
        // There is no address yet, so there is nothing for the button to process.
        QVERIFY(!child<QPushButton>(&window, "Button1")->isEnabled());
        QTreeWidgetItem *header = child<QTreeWidget>(&window, "ListView1")->headerItem();
        QCOMPARE(QStringList({header->text(0), header->text(1), header->text(2)}),
                 QStringList({"Status", "URL / Filename ", "Handled"}));
        QCOMPARE(child<QLabel>(&window, "statusLabel")->text(), QStringLiteral("Status"));
        QCOMPARE(child<QLabel>(&window, "filesLabel")->text(), QStringLiteral("Files"));

        QTemporaryDir out;
        m_prompts->answerDirectory(out.path());
        child<QToolButton>(&window, "outdirButton")->click();
        // The chosen folder comes without a closing slash and the window adds one, the same form
        // as the default folder.
        QCOMPARE(QDir::fromNativeSeparators(child<QLineEdit>(&window, "outdir")->text()), out.path() + '/');
    }

    void opmlFromDisk()
    {
        QTemporaryDir source, out;
        // Rows follow the order of the list: row 0 is the feed in "Cat", row 1 the missing file
        // beside it, row 2 the feed outside the folder.
        const QByteArray list = "<opml><body>\n<outline text=\"Cat\">\n<outline xmlUrl=\""
                                + m_server.url("/news/feed.xml").toUtf8() + "\"/><outline xmlUrl=\""
                                + m_server.url("/missing.xml").toUtf8() + "\"/>\n</outline>\n<outline xmlUrl=\""
                                + m_server.url("/other/feed.xml").toUtf8() + "\"/></body></opml>";
        QVERIFY(TestFiles::write(source.filePath("subs.opml"), list));
        // Removed so that the files compared below are certain to come from this run.
        QFile::remove(dataPath("feed.xml"));
        QFile::remove(dataPath("Cat/feed.xml"));

        Tfrm_importopml window;
        window.show();
        // This folder receives a copy of the list. The feeds themselves go to the data folder,
        // under the folders the list gives.
        child<QLineEdit>(&window, "outdir")->setText(out.path() + '/');
        m_prompts->answerOpenFile(source.filePath("subs.opml"));
        child<QToolButton>(&window, "localresourceButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window.isDownloading(), 20000);

        QTreeWidget *rows = child<QTreeWidget>(&window, "ListView1");
        // The failure in the middle does not end the run; the third feed is fetched all the same.
        QCOMPARE(rowTexts(rows), QStringList({"Done Yes", "Error No", "Done Yes"}));
        QCOMPARE(rows->topLevelItem(1)->text(1), m_server.url("/missing.xml"));
        QVERIFY2(rows->topLevelItem(1)->text(3).contains("404"), qPrintable(rows->topLevelItem(1)->text(3)));
        QVERIFY(!rows->topLevelItem(0)->icon(0).isNull());
        QVERIFY(!rows->topLevelItem(1)->icon(0).isNull());
        QCOMPARE(child<QLabel>(&window, "statusText")->text(), QStringLiteral("2 of 3 feeds imported, 1 failed"));
        QCOMPARE(child<QLabel>(&window, "fileCount")->text(), QStringLiteral("3"));
        // Three feeds give a maximum of 2, and the bar is back at 0 once the run has ended.
        QCOMPARE(child<QProgressBar>(&window, "ProgressBar2")->maximum(), 2);
        QCOMPARE(child<QProgressBar>(&window, "ProgressBar2")->value(), 0);
        QVERIFY(!child<QPushButton>(&window, "Button1")->isEnabled());
        // The list is kept byte for byte as it was read, line breaks included.
        QCOMPARE(TestFiles::read(out.filePath("subs.opml")), list);
        // The list's folder "Cat" is kept: its feed lands in a sub-folder, so two "feed.xml" do not collide.
        QCOMPARE(TestFiles::read(dataPath("Cat/feed.xml")), QByteArray(kFeed));
        QCOMPARE(TestFiles::read(dataPath("feed.xml")), QByteArray(kFeed));
        QVERIFY(messages(*m_prompts).isEmpty());

        // The downloads are offered to open, all ticked; the answer is the ticked files.
        QListWidget *downloaded = child<QListWidget>(&window, "downloadedFeeds");
        QVERIFY(downloaded->isVisible());
        // The failed feed is not offered, so two entries stand for three rows. Their names are
        // relative to the data folder.
        QCOMPARE(downloaded->count(), 2);
        QCOMPARE(downloaded->item(0)->text(), QStringLiteral("Cat/feed.xml"));
        downloaded->item(1)->setCheckState(Qt::Unchecked);
        child<QPushButton>(&window, "openSelected")->click();
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(window.chosenFeeds(), QStringList{dataPath("Cat/feed.xml")});
    }

    // "Process file" is ready once an address is typed, and fetches it as Enter does.
    void opmlProcessButtonTakesATypedAddress()
    {
        QTemporaryDir out;
        Tfrm_importopml window;
        window.show();
        child<QLineEdit>(&window, "outdir")->setText(out.path() + '/');
        QPushButton *process = child<QPushButton>(&window, "Button1");
        QVERIFY(!process->isEnabled());
        // Typed key by key, since the button is expected to become enabled by the change in the
        // field.
        QTest::keyClicks(child<QLineEdit>(&window, "remoteresource"), m_server.url("/lists/subs.opml"));
        QVERIFY(process->isEnabled());
        process->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window.isDownloading(), 20000);
        QCOMPARE(rowTexts(child<QTreeWidget>(&window, "ListView1")), QStringList({"Done Yes"}));
        QVERIFY(QFile::exists(out.filePath("subs.opml")));
        // The button goes back to disabled after the run.
        QVERIFY(!process->isEnabled());
    }

    void opmlFromAnAddress()
    {
        QTemporaryDir out;
        Tfrm_importopml window;
        window.show();
        child<QLineEdit>(&window, "outdir")->setText(out.path() + '/');
        QLineEdit *address = child<QLineEdit>(&window, "remoteresource");
        address->setText(m_server.url("/lists/subs.opml"));
        // Enter in the address field starts the download; the list is fetched first and then the
        // feed it names.
        QTest::keyClick(address, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isDownloading(), 20000);
        QCOMPARE(rowTexts(child<QTreeWidget>(&window, "ListView1")), QStringList({"Done Yes"}));
        QVERIFY(QFile::exists(out.filePath("subs.opml")));
        QCOMPARE(m_server.lastHeader("User-Agent"), QByteArray("none"));
    }

    // Downloading a list from a server that never answers: the window keeps handling events,
    // a second Enter does not start a second download, the wait ends at the time-out with the
    // address named, and the next download works.
    void opmlWhileServerStalls()
    {
        LocalHttpServer::Route silent;
        silent.silent = true;
        m_server.setRoute(QStringLiteral("/lists/stalls.opml"), silent);
        const QString address = m_server.url("/lists/stalls.opml");
        QTemporaryDir out;
        Tfrm_importopml window;
        window.show();
        shortenTimeouts(window);
        child<QLineEdit>(&window, "outdir")->setText(out.path() + '/');
        QLineEdit *addressField = child<QLineEdit>(&window, "remoteresource");
        addressField->setText(address);
        // Taken before the first Enter, so that both the heartbeat and the check at the end can
        // tell this download's request from earlier ones.
        const qsizetype requestsBefore = m_server.requests().size();

        bool pressedAgain = false;
        Heartbeat heartbeat([&] {
            // Waits until the first request has reached the server, so the second Enter falls
            // within the download for certain. The flag keeps later ticks from pressing again.
            if (!pressedAgain && m_server.requests().size() > requestsBefore) {
                pressedAgain = true;
                QTest::keyClick(addressField, Qt::Key_Return);
            }
        });
        QElapsedTimer elapsed;
        elapsed.start();
        QTest::keyClick(addressField, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isDownloading(), 20000);
        QVERIFY2(elapsed.elapsed() < 20000, qPrintable(QString::number(elapsed.elapsed())));
        QVERIFY(pressedAgain);
        QVERIFY(heartbeat.ticks >= 3);
        // One request for two presses of Enter: the second was ignored while the first was
        // waiting, and not queued for later either.
        QCOMPARE(m_server.requests().size(), requestsBefore + 1);
        QCOMPARE(messages(*m_prompts).size(), 1);
        QVERIFY2(messages(*m_prompts).first().contains(address), qPrintable(messages(*m_prompts).first()));
        QCOMPARE(child<QLabel>(&window, "statusText")->text(), QStringLiteral("Connection failed.."));
        QVERIFY(!QFile::exists(out.filePath("stalls.opml")));

        // The same window takes a new address after the time-out and completes the run.
        addressField->setText(m_server.url("/lists/subs.opml"));
        QTest::keyClick(addressField, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isDownloading(), 20000);
        QCOMPARE(rowTexts(child<QTreeWidget>(&window, "ListView1")), QStringList({"Done Yes"}));
    }

    // Closing the window while a list's server keeps silent breaks the download off: the
    // window goes at once, and nothing of the download follows (no message, no file).
    void opmlClosedDuringADownload()
    {
        LocalHttpServer::Route silent;
        silent.silent = true;
        m_server.setRoute(QStringLiteral("/lists/stalls.opml"), silent);
        QTemporaryDir out;
        // The time-outs are left as they are here, so the end of the download further down has to
        // come from closing the window.
        Tfrm_importopml window;
        window.show();
        child<QLineEdit>(&window, "outdir")->setText(out.path() + '/');
        QLineEdit *addressField = child<QLineEdit>(&window, "remoteresource");
        addressField->setText(m_server.url("/lists/stalls.opml"));
        const qsizetype requestsBefore = m_server.requests().size();
        QTest::keyClick(addressField, Qt::Key_Return);
        // The download counts as running as soon as the key press returns, before any answer, and
        // "Stop" is available from then on.
        QVERIFY(window.isDownloading());
        QVERIFY(child<QPushButton>(&window, "stopButton")->isEnabled());
        // Lets the request reach the server first, so that closing meets a connection that is
        // waiting for its answer and not one still being set up.
        QTRY_VERIFY_WITH_TIMEOUT(m_server.requests().size() > requestsBefore, 10000);
        window.reject();
        QVERIFY(!window.isVisible());
        // The window hides at once, while the download may need another turn of the event loop to
        // wind up. It is a local, so the wait also sees that end before it is destroyed.
        QTRY_VERIFY_WITH_TIMEOUT(!window.isDownloading(), 5000);
        QVERIFY(messages(*m_prompts).isEmpty());
        QVERIFY(!QFile::exists(out.filePath("stalls.opml")));
    }

    // Puts a refused connection between two good feeds. Both good ones are called feed.xml and lie
    // in no folder of the list, yet both rows have to end as done.
    void opmlGoesOnPastADeadServer()
    {
        QTemporaryDir source;
        QVERIFY(TestFiles::write(source.filePath("dead.opml"),
                                 "<opml><body><outline xmlUrl=\"" + m_server.url("/news/feed.xml").toUtf8()
                                     + "\"/><outline xmlUrl=\"" + m_refusedAddress.toUtf8() + "\"/><outline xmlUrl=\""
                                     + m_server.url("/other/feed.xml").toUtf8() + "\"/></body></opml>"));
        Tfrm_importopml window;
        window.show();
        child<QLineEdit>(&window, "outdir")->setText(source.path() + '/');
        m_prompts->answerOpenFile(source.filePath("dead.opml"));
        child<QToolButton>(&window, "localresourceButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window.isDownloading(), 20000);
        QTreeWidget *rows = child<QTreeWidget>(&window, "ListView1");
        QCOMPARE(rowTexts(rows), QStringList({"Done Yes", "Error No", "Done Yes"}));
        // The failed row carries the reason in column 3 with the address named, which takes the
        // place of a message box.
        QVERIFY2(rows->topLevelItem(1)->text(3).contains(m_refusedAddress), qPrintable(rows->topLevelItem(1)->text(3)));
        QVERIFY(messages(*m_prompts).isEmpty()); // no box per failure
        QCOMPARE(child<QLabel>(&window, "statusText")->text(), QStringLiteral("2 of 3 feeds imported, 1 failed"));
    }

    // "Stop" breaks off a feed whose server never answers; it and the rest wait, and the
    // status says the run stopped instead of done.
    void opmlRunCanBeStopped()
    {
        LocalHttpServer::Route silent;
        silent.silent = true;
        m_server.setRoute(QStringLiteral("/silent.xml"), silent);
        QTemporaryDir source;
        QVERIFY(TestFiles::write(source.filePath("slow.opml"),
                                 "<opml><body><outline xmlUrl=\"" + m_server.url("/news/feed.xml").toUtf8()
                                     + "\"/><outline xmlUrl=\"" + m_server.url("/silent.xml").toUtf8()
                                     + "\"/><outline xmlUrl=\"" + m_server.url("/other/feed.xml").toUtf8()
                                     + "\"/></body></opml>"));
        Tfrm_importopml window;
        window.show();
        child<QLineEdit>(&window, "outdir")->setText(source.path() + '/');
        auto *stop = child<QPushButton>(&window, "stopButton");
        QVERIFY(!stop->isEnabled());
        bool stopped = false;
        Heartbeat heartbeat([&] {
            // Feeds are fetched one after another in list order. Once the silent one is requested,
            // the first is done and the third has not begun, which fixes the counts expected
            // below.
            if (!stopped && m_server.requests().contains("GET /silent.xml")) {
                // Set before the click, so that later ticks do not press the button again.
                stopped = true;
                QVERIFY(stop->isEnabled());
                stop->click();
            }
        });
        QElapsedTimer elapsed;
        elapsed.start();
        m_prompts->answerOpenFile(source.filePath("slow.opml"));
        child<QToolButton>(&window, "localresourceButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window.isDownloading(), 20000);
        QVERIFY(stopped);
        // The time-outs are not shortened in this test; ending well ahead of them shows that the
        // button broke the fetch off.
        QVERIFY2(elapsed.elapsed() < 15000, "stopped before the time-out");
        // The feed that was broken off goes back to "Queue" and is not marked as an error. The
        // totals add up accordingly: 1 imported, 0 failed and 2 not fetched make 3.
        QCOMPARE(rowTexts(child<QTreeWidget>(&window, "ListView1")), QStringList({"Done Yes", "Queue No", "Queue No"}));
        QCOMPARE(child<QLabel>(&window, "statusText")->text(),
                 QStringLiteral("Import stopped: 1 of 3 feeds imported, 0 failed, 2 not fetched"));
        QVERIFY(!stop->isEnabled());
        QVERIFY(messages(*m_prompts).isEmpty());
    }

    void opmlNotWellFormed()
    {
        QTemporaryDir source;
        QVERIFY(TestFiles::write(source.filePath("broken.opml"),
                                 "<opml>\n<body>\n<outline xmlUrl=\"http://a/x.xml\">\n</opml>"));
        const int requests = int(m_server.requests().size());
        Tfrm_importopml window;
        window.show();
        child<QLineEdit>(&window, "outdir")->setText(source.path() + '/');
        m_prompts->answerOpenFile(source.filePath("broken.opml"));
        child<QToolButton>(&window, "localresourceButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window.isDownloading(), 20000);
        QCOMPARE(messages(*m_prompts).size(), 1);
        QVERIFY2(messages(*m_prompts).first().contains(QStringLiteral("line 4")),
                 qPrintable(messages(*m_prompts).first()));
        // A list that cannot be read to its end gives no rows and no requests, not even for the
        // outline that came before the error.
        QCOMPARE(child<QTreeWidget>(&window, "ListView1")->topLevelItemCount(), 0);
        QCOMPARE(m_server.requests().size(), requests);
    }
};

// Supplies main() with a QApplication, which the windows need. The include that follows is
// required because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestImportWindows)
#include "tst_importwindows.moc"
