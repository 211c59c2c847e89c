/*
 * Drives the feed upload window and the blog upload window through real clicks and key presses
 * against a test server, then compares both ends: what the controls, log and recorded prompts say,
 * and which files and commands reached the server. A typical test starts the server, lays out
 * local files, saves the login details, queues answers for the expected questions and then builds
 * the window, because the window takes its fields from the saved settings. Connecting and
 * uploading run on after the click returns, so results are read after a timed wait on the window's
 * own state. Tests share the settings file and the TALLOWMERE_APP_DIR variable, which the hooks
 * around each test reset.
 */
#include "FtpTestServer.h"
#include "RealServer.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"
#include "TestWait.h"
#include "core/net/FtpClient.h"
#include "core/settings/FtpTrustStore.h"
#include "core/settings/SettingsStore.h"
#include "gui/blog/Tfrm_uploadblog.h"
#include "gui/common/FtpDirectoryView.h"
#include "gui/feedtools/Tfrm_upload.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// The server's login as QString, for typing into fields and for searching logs. Where a test looks
// at raw commands it spells the name out, as in "USER webmaster".
const QString kUser = QLatin1String(FtpTestServer::kUser);
const QString kPassword = QLatin1String(FtpTestServer::kPassword);

// Looks a control up by object name and type at any depth below the window. A missing control ends
// the whole run through qFatal, so callers use the result without a null check. Renaming a control
// in a form therefore breaks these tests at run time, not at compile time.
template <typename T> T *child(QWidget &window, const char *name)
{
    T *found = window.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// Every text the status bar showed, in order.
QStringList *recordMessages(QStatusBar *bar)
{
    // The list belongs to the status bar: it is freed when the bar is destroyed, so the pointer a
    // test holds must not be used after its window is gone.
    auto *messages = new QStringList;
    // A status bar shows one text at a time and later texts replace earlier ones, so passing
    // messages can be checked only from this record. The empty text sent when the bar is cleared
    // is skipped.
    QObject::connect(bar, &QStatusBar::messageChanged, bar, [messages](const QString &text) {
        if (!text.isEmpty())
            messages->append(text);
    });
    QObject::connect(bar, &QObject::destroyed, [messages] { delete messages; });
    return messages;
}

// The comparison is case-sensitive and finds the secret inside longer texts too. An empty list
// gives true, so callers should also check that the expected messages were recorded. An empty
// secret would be found in every text and give false.
bool noneContains(const QStringList &texts, const QString &secret)
{
    for (const QString &text : texts) {
        if (text.contains(secret))
            return false;
    }
    return true;
}

// Stores login details the way a window would find them on opening. The password goes through
// setProtectedText and the other values through setText, so the two kinds must not be mixed. Call
// it before constructing the window; a window already built has filled its fields.
void saveSettings(const QList<std::pair<QString, QString>> &texts, const QString &passwordName, const QString &password)
{
    SettingsStore settings;
    for (const auto &[name, value] : texts)
        settings.setText(name, value);
    settings.setProtectedText(passwordName, password);
    // Writes the values out now, before a window opens its own view of the settings. A failed
    // QVERIFY here returns from this helper only; the failure is recorded for the running test.
    QVERIFY(settings.sync());
}

// Clicks a tree item as a user would, through the viewport, since mouse events for a scroll area's
// contents go there and not to the tree itself.
void clickItem(QTreeWidget *tree, QTreeWidgetItem *item)
{
    QVERIFY(item);
    // visualItemRect gives an empty rectangle for an item that is not visible, so the item is
    // scrolled into view before its centre is worked out.
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

// About a megabyte of text, so that a server breaking off after 64 KB does so half-way.
// With TALLOWMERE_SCREENSHOT_DIR set, keeps a picture of the window for a person to look at.
void screenshot(QWidget &window, const char *name)
{
    // An unset variable reads as an empty string, and then nothing is grabbed or saved. The folder
    // must exist already, as save() does not create it, and the result of saving is not checked.
    const QString folder = qEnvironmentVariable("TALLOWMERE_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        window.grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// Builds 20000 numbered lines of 34 fixed characters plus the digits of the number: 680,000 +
// 88,890 = 768,890 bytes, more than eleven times the 65,536 after which a test server breaks off.
// Lines end in a bare \n, so the stored copy can be compared with this text byte for byte after an
// ASCII transfer.
QByteArray largeText()
{
    QByteArray text;
    for (int i = 0; i < 20000; ++i)
        text += "<item><title>Line " + QByteArray::number(i) + "</title></item>\n";
    return text;
}

} // namespace

// Each private slot is run by Qt Test as a test of its own, with init() before and cleanup() after
// it. The slot ending in _data is the exception: it supplies the rows for the slot of the same
// name.
class TestUploadWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test and each data row. Removing the settings file means that details found
    // in a window were put there by the test itself.
    void init()
    {
        m_savedAppDir = qgetenv("TALLOWMERE_APP_DIR");
        QFile::remove(SettingsStore().fileName());
    }
    // Runs after failed and skipped tests as well, so a test may set TALLOWMERE_APP_DIR and return
    // early. By now that test's temporary folder has been deleted, and the variable must not go on
    // naming it.
    void cleanup()
    {
        qputenv("TALLOWMERE_APP_DIR", m_savedAppDir);
        // Fails just when a modal dialog is still open after the test. Other top-level widgets
        // left over are tolerated.
        QVERIFY(QApplication::topLevelWidgets().isEmpty() || !QApplication::activeModalWidget());
    }

    // The rows fix the rule: an .rds ending, in either case, is replaced by .xml in lower case
    // while the rest of the path keeps its case, so NEWS.RDS gives NEWS.xml. A different extension
    // or an empty path gives an empty result, meaning there is no feed to propose.
    void feedPathForDocument_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("feed");
        QTest::newRow("rds") << "/home/u/feeds/news.rds"
                             << "/home/u/feeds/news.xml";
        QTest::newRow("upper case") << "/home/u/feeds/NEWS.RDS"
                                    << "/home/u/feeds/NEWS.xml";
        QTest::newRow("other extension") << "/home/u/feeds/news.rss"
                                         << "";
        QTest::newRow("no document") << ""
                                     << "";
    }
    // Runs once for each row above. The function is static, so no window or server is needed.
    void feedPathForDocument()
    {
        QFETCH(QString, document);
        QFETCH(QString, feed);
        QCOMPARE(Tfrm_upload::feedPathForDocument(document), feed);
    }

    // Enter in the password connects, Enter in "Remote file path" changes folder, and the feed
    // lands in that folder in ASCII type; the window logs out afterwards.
    void feedUploadIntoFolder()
    {
        // The server object is declared before the window, so it is destroyed after it and is
        // still there while the window shuts down.
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        // The folder typed later has to exist on the server beforehand, since this test is about
        // changing into a folder and not about making one.
        QVERIFY(QDir(server.home()).mkpath(QStringLiteral("public/rss")));
        QVERIFY(TestFiles::write(server.homeFile(QStringLiteral(".profile")), "x"));
        QTemporaryDir local;
        const QString feed = local.filePath(QStringLiteral("news.xml"));
        // The local lines end in \r\n. ASCII type carries line ends in network form and the server
        // writes its own, so the stored copy checked below has \n alone.
        QVERIFY(TestFiles::write(feed, "<rss version=\"2.0\">\r\n<channel>\r\n</channel>\r\n</rss>\r\n"));
        // Records the questions and messages the windows raise and gives the answers queued with
        // answerAsk. An answer has to be queued before the click that leads to the question.
        ScriptedPrompts prompts;

        Tfrm_upload window;
        window.setSelectedFeed(feed);
        window.show();
        QCOMPARE(child<QLineEdit>(window, "sfeed")->text(), feed);
        QVERIFY(child<QLineEdit>(window, "sfeed")->isReadOnly());
        // The two buttons mirror the connection: SpeedButton2 is down while disconnected, and
        // SpeedButton1 is down after a login, as checked further on.
        QVERIFY(child<QToolButton>(window, "SpeedButton2")->isChecked());
        // Recording has to start before the connect; the texts about the password and the login
        // reply appear and are replaced while the login runs.
        const QStringList *messages = recordMessages(child<QStatusBar>(window, "sbar1"));
        child<QLineEdit>(window, "sname")->setText(server.address());
        child<QLineEdit>(window, "uname")->setText(kUser);
        auto *pw = child<QLineEdit>(window, "pw");
        QCOMPARE(pw->echoMode(), QLineEdit::Password);
        pw->setText(kPassword);
        // No button is clicked here: the Return key in the password field is what starts the
        // login.
        QTest::keyClick(pw, Qt::Key_Return);
        // The handler returns at once; neither a second login nor an upload can start meanwhile.
        QVERIFY(window.isConnecting());
        QVERIFY(!child<QToolButton>(window, "SpeedButton1")->isEnabled());
        QVERIFY(!child<QToolButton>(window, "SpeedButton3")->isEnabled());
        screenshot(window, "feed-connecting");
        // Processes events until the condition holds, which lets the login started above finish.
        // The 15000 ms are an upper limit, not a pause; a quick login ends the wait early.
        QTRY_VERIFY_WITH_TIMEOUT(!window.isConnecting(), 15000);
        QVERIFY(child<QToolButton>(window, "SpeedButton1")->isEnabled());
        QVERIFY(child<QToolButton>(window, "SpeedButton3")->isEnabled());

        FtpClient *client = window.client();
        QVERIFY(client->isConnected());
        QVERIFY(child<QToolButton>(window, "SpeedButton1")->isChecked());
        QVERIFY(messages->contains(QStringLiteral("Connected to server")));
        // The command appears with its argument masked. The texts differ in their first character:
        // server replies such as the 230 below start with a space, and commands like this one do
        // not.
        QVERIFY(messages->contains(QStringLiteral("Info : PASS ****")));
        QVERIFY(messages->contains(QStringLiteral(" Info : 230 Login successful.")));
        auto *ftpdir = child<FtpDirectoryView>(window, "ftpdir");
        // The view writes paths with backslashes and shows the login folder as a single backslash.
        // The commands sent to the server use forward slashes, as the STOR line below shows.
        QCOMPARE(ftpdir->currentDirectory(), QStringLiteral("\\"));
        // The dot file stays out of the view.
        QCOMPARE(ftpdir->topLevelItem(0)->childCount(), 1);
        QCOMPARE(ftpdir->topLevelItem(0)->child(0)->text(0), QStringLiteral("public"));

        auto *rpath = child<QComboBox>(window, "rpath");
        QCOMPARE(rpath->currentText(), QStringLiteral("\\"));
        rpath->lineEdit()->setText(QStringLiteral("\\public\\rss"));
        QTest::keyClick(rpath->lineEdit(), Qt::Key_Return);
        // The view's folder changes when the server has answered, so the new value is waited for
        // and not read straight after the key press.
        QTRY_COMPARE_WITH_TIMEOUT(ftpdir->currentDirectory(), QStringLiteral("\\public\\rss"), 15000);
        // The box now holds two entries: the login folder's and the one just entered, which was
        // added at the end.
        QCOMPARE(rpath->count(), 2);
        QCOMPARE(rpath->itemText(1), QStringLiteral("\\public\\rss"));

        // The feed has validator errors: the window lists them and asks first.
        prompts.answerAsk(QMessageBox::Yes);
        // The answer was queued just above, so the question raised by this click is answered
        // without stopping the test.
        QTest::mouseClick(child<QToolButton>(window, "SpeedButton3"), Qt::LeftButton);
        // The handler returns at once; no second upload can start until this one has ended.
        QVERIFY(window.isUploading());
        QVERIFY(!child<QToolButton>(window, "SpeedButton3")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!window.isUploading(), 15000);
        QVERIFY(child<QToolButton>(window, "SpeedButton3")->isEnabled());
        QVERIFY(prompts.shownTexts().last().startsWith(QLatin1String("The feed has ")));
        QCOMPARE(child<QStatusBar>(window, "sbar1")->currentMessage(), QStringLiteral("Operation completed.."));
        // The window logs out by itself once the upload is over. Another upload from the same
        // window needs a new connect first.
        QVERIFY(!client->isConnected());
        QVERIFY(messages->contains(QStringLiteral("Disconnected from server..")));
        // Compares the whole file: "\r\n" on the local side has become "\n" on the server, and
        // nothing else has changed.
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("public/rss/news.xml"))),
                 QByteArray("<rss version=\"2.0\">\n<channel>\n</channel>\n</rss>\n"));
        // Reads from the server's own command record which transfer type was in force when the
        // file was stored.
        QCOMPARE(server.typeBefore("STOR /public/rss/news.xml"), QByteArray("TYPE A"));
        // One login for both the folder change and the upload: the feed went over the session
        // opened by the Return key.
        QCOMPARE(server.commands().count("USER webmaster"), 1);
        // Covers every text recorded since before the login, including those replaced long ago.
        QVERIFY(noneContains(*messages, kPassword));
        QCOMPARE(prompts.shown().size(), 1); // the validator's question only
        window.close();

        // The details typed were saved on connecting and fill the next window.
        Tfrm_upload next;
        // init() removed the settings file and this test saved nothing itself, so these three
        // values can have come only from the first window.
        QCOMPARE(child<QLineEdit>(next, "sname")->text(), server.address());
        QCOMPARE(child<QLineEdit>(next, "uname")->text(), kUser);
        QCOMPARE(child<QLineEdit>(next, "pw")->text(), kPassword);
    }

    // No listing (the server refuses them): the feed goes under its bare name where the login
    // placed the user. A feed file that is not there is not sent, and the window still ends,
    // with the error as its last word.
    void feedUploadWithoutListing()
    {
        // Login and storing remain allowed, so what fails here is the folder listing alone.
        FtpTestServer::Options options;
        options.permissions = QStringLiteral("ewadfm");
        FtpTestServer server(options);
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        QTemporaryDir local;
        const QString feed = local.filePath(QStringLiteral("news.xml"));
        QVERIFY(TestFiles::write(feed, "<rss/>\r\n"));
        saveSettings({{"sname", server.address()}, {"uname", kUser}}, QStringLiteral("pw"), kPassword);
        ScriptedPrompts prompts;

        Tfrm_upload window;
        window.show();
        // The control stays the same for the window's lifetime, so one lookup serves all three
        // uploads.
        auto *upload = child<QToolButton>(window, "SpeedButton3");
        // No feed has been chosen yet. The click must end in a message and leave isUploading()
        // false, or the window would stay locked.
        QTest::mouseClick(upload, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isUploading(), 15000);
        QCOMPARE(prompts.shownTexts(), QStringList{"You have no feed to upload"});

        // The path lies in the temporary folder, but no file is written there, so reading it must
        // fail.
        window.setSelectedFeed(local.filePath(QStringLiteral("never-saved.xml")));
        QTest::mouseClick(child<QToolButton>(window, "SpeedButton1"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isConnecting(), 15000);
        // The refused listing does not count as a failed login: the window is connected, with an
        // empty current folder in the view.
        QVERIFY(window.client()->isConnected());
        QVERIFY(child<FtpDirectoryView>(window, "ftpdir")->currentDirectory().isEmpty());
        QTest::mouseClick(upload, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isUploading(), 15000);
        // Not words of success: the last one names the file that was not sent.
        const QString last = child<QStatusBar>(window, "sbar1")->currentMessage();
        QVERIFY2(last.startsWith(QLatin1String("Error : "))
                     && last.contains(QDir::toNativeSeparators(local.filePath(QStringLiteral("never-saved.xml")))),
                 qPrintable(last));
        // A failed upload also ends in a logout, which is why the next attempt begins with another
        // connect.
        QVERIFY(!window.client()->isConnected());

        window.setSelectedFeed(feed);
        QTest::mouseClick(child<QToolButton>(window, "SpeedButton1"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isConnecting(), 15000);
        prompts.answerAsk(QMessageBox::Yes); // upload it despite the validator's errors
        QTest::mouseClick(upload, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isUploading(), 15000);
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("news.xml"))), QByteArray("<rss/>\n"));
        // The list covers the whole test. A single entry shows that the missing file did not even
        // start a store on the server.
        QCOMPARE(server.stores(), QByteArrayList{"STOR /news.xml"});
        // The message about having no feed and one validator question. The missing file raised
        // neither, as its error went to the status bar.
        QCOMPARE(prompts.shown().size(), 2);
    }

    // A feed with validator errors stays home when the question is declined; a clean podcast
    // feed goes without a question.
    void feedUploadAsksAboutErrors()
    {
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        QTemporaryDir local;
        const QString broken = local.filePath(QStringLiteral("broken.xml"));
        // TALLOWMERE_TEST_DATA is a string literal defined by the build and is joined to the path
        // at compile time.
        QFile show(QStringLiteral(TALLOWMERE_TEST_DATA "/podcast/show.xml"));
        QVERIFY(show.open(QIODevice::ReadOnly));
        QByteArray text = show.readAll();
        // The order matters: replace() in the next statement changes the buffer in place, so the
        // unchanged copy has to be written first.
        QVERIFY(TestFiles::write(local.filePath(QStringLiteral("show.xml")), text));
        // The two files differ in this one attribute, which is why the question below must report
        // exactly one problem.
        QVERIFY(TestFiles::write(broken, text.replace("length=\"12345\"", "length=\"0\"")));
        saveSettings({{"sname", server.address()}, {"uname", kUser}}, QStringLiteral("pw"), kPassword);
        ScriptedPrompts prompts;

        Tfrm_upload window;
        window.setSelectedFeed(broken);
        window.show();
        QTest::mouseClick(child<QToolButton>(window, "SpeedButton1"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isConnecting(), 15000);
        QVERIFY(window.client()->isConnected());
        prompts.answerAsk(QMessageBox::No);
        QTest::mouseClick(child<QToolButton>(window, "SpeedButton3"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isUploading(), 15000);
        // The question is checked at both ends and in the middle: the count first, then the
        // episode and the value at fault, then the request for a decision.
        const QString question = prompts.shownTexts().last();
        QVERIFY2(question.startsWith(QLatin1String("The feed has 1 problem:"))
                     && question.contains(QLatin1String("Episode \"First tide\": enclosure length \"0\""))
                     && question.endsWith(QLatin1String("Upload it anyway?")),
                 qPrintable(question));
        QCOMPARE(child<QStatusBar>(window, "sbar1")->currentMessage(), QStringLiteral("The feed was not uploaded."));
        // Declining comes before the transfer: the server has seen no STOR at all.
        QVERIFY(server.stores().isEmpty());

        window.setSelectedFeed(local.filePath(QStringLiteral("show.xml")));
        // No connect click comes in between, unlike after a finished or failed upload: the next
        // feed can go straight after a declined one.
        QTest::mouseClick(child<QToolButton>(window, "SpeedButton3"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isUploading(), 15000);
        QCOMPARE(child<QStatusBar>(window, "sbar1")->currentMessage(), QStringLiteral("Operation completed.."));
        QCOMPARE(server.stores(), QByteArrayList{"STOR /show.xml"});
        // The count is still that of the declined feed, so the clean one was sent without a
        // question.
        QCOMPARE(prompts.shown().size(), 1);

        // A feed that is a link to another file is not sent, and the status line says why.
        const QString linked = local.filePath(QStringLiteral("linked.xml"));
        // The link points to the clean feed that was just accepted, so being a link is the one
        // thing that can stop it.
        QVERIFY(QFile::link(local.filePath(QStringLiteral("show.xml")), linked));
        window.setSelectedFeed(linked);
        QTest::mouseClick(child<QToolButton>(window, "SpeedButton1"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isConnecting(), 15000);
        QTest::mouseClick(child<QToolButton>(window, "SpeedButton3"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isUploading(), 15000);
        QCOMPARE(child<QStatusBar>(window, "sbar1")->currentMessage(),
                 QStringLiteral("Error : ") + QDir::toNativeSeparators(linked)
                     + QStringLiteral(": it is a symbolic link, and an upload never follows one"));
        // Unchanged since the clean feed went up: the link was turned down before a store began.
        QCOMPARE(server.stores(), QByteArrayList{"STOR /show.xml"});
    }

    // The server breaks off the store half-way: the window ends with the error naming the
    // feed and the server, not with "Operation completed..", and the next upload works.
    void feedUploadBrokenOff()
    {
        FtpTestServer::Options options;
        // The server cuts the data after 65,536 of the 768,890 bytes. The limit of one dropped
        // store lets the second attempt in this test run to its end.
        options.dropStoreAfterBytes = 64 * 1024;
        options.dropStores = 1;
        FtpTestServer server(options);
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        QTemporaryDir local;
        const QString feed = local.filePath(QStringLiteral("news.xml"));
        const QByteArray text = largeText();
        QVERIFY(TestFiles::write(feed, text));
        saveSettings({{"sname", server.address()}, {"uname", kUser}}, QStringLiteral("pw"), kPassword);
        ScriptedPrompts prompts;

        Tfrm_upload window;
        window.setSelectedFeed(feed);
        window.show();
        const QStringList *messages = recordMessages(child<QStatusBar>(window, "sbar1"));
        QTest::mouseClick(child<QToolButton>(window, "SpeedButton1"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isConnecting(), 15000);
        QVERIFY(window.client()->isConnected());
        prompts.answerAsk(QMessageBox::Yes); // not a feed the validator likes
        QTest::mouseClick(child<QToolButton>(window, "SpeedButton3"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isUploading(), 15000);
        const QString last = child<QStatusBar>(window, "sbar1")->currentMessage();
        QVERIFY2(last.startsWith(QLatin1String("Error : ")) && last.contains(QDir::toNativeSeparators(feed))
                     && last.contains(server.address()),
                 qPrintable(last));
        // Looks through every recorded text, so a success message that was shown briefly and then
        // replaced by the error would be caught too.
        QVERIFY(!messages->contains(QStringLiteral("Operation completed..")));
        // The session is not kept after a broken transfer, so the retry starts with a connect.
        QVERIFY(!window.client()->isConnected());
        // What is left on the server is shorter than the feed. The retry must replace it, not add
        // to it.
        QVERIFY(TestFiles::read(server.homeFile(QStringLiteral("news.xml"))).size() < text.size());

        QTest::mouseClick(child<QToolButton>(window, "SpeedButton1"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isConnecting(), 15000);
        prompts.answerAsk(QMessageBox::Yes);
        QTest::mouseClick(child<QToolButton>(window, "SpeedButton3"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isUploading(), 15000);
        QCOMPARE(child<QStatusBar>(window, "sbar1")->currentMessage(), QStringLiteral("Operation completed.."));
        // Equal to the whole text, so the second store overwrote the remains of the first instead
        // of continuing after them.
        QVERIFY(TestFiles::read(server.homeFile(QStringLiteral("news.xml"))) == text);
        QCOMPARE(prompts.shown().size(), 2); // the validator's questions only
    }

    // A server with a certificate of its own making: the window shows it and asks; "No"
    // leaves it untrusted and unconnected, "Yes" remembers it and connects, and the next
    // connection asks nothing.
    void feedUploadTrustsACertificate()
    {
        // Holds the generated certificate. It is declared before the server, so the files outlive
        // it.
        QTemporaryDir work;
        FtpTestServer::Options options;
        options.tlsCertificate = FtpTestServer::makeCertificate(work);
        // An empty path means the certificate could not be made. Going on would give a server
        // without it and no question to test.
        QVERIFY(!options.tlsCertificate.isEmpty());
        FtpTestServer server(options);
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        // The scheme in front of the address makes this a TLS connection. The question compared
        // below names the address without it.
        saveSettings({{"sname", QStringLiteral("ftps://") + server.address()}, {"uname", kUser}}, QStringLiteral("pw"),
                     kPassword);
        ScriptedPrompts prompts;
        Tfrm_upload window;
        window.show();
        const QString question = QStringLiteral("Trust this certificate for %1?").arg(server.address());

        prompts.answerAsk(QMessageBox::No);
        QTest::mouseClick(child<QToolButton>(window, "SpeedButton1"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isConnecting(), 15000);
        QVERIFY(!window.client()->isConnected());
        QCOMPARE(prompts.shown().size(), 1);
        const ScriptedPrompts::Shown shown = prompts.shown().first();
        QCOMPARE(shown.kind, ScriptedPrompts::Kind::Ask);
        QCOMPARE(shown.title, question);
        // Subject and issuer are the same name, as expected of a certificate that signed itself.
        // For the dates and the fingerprint just the labels are compared, since their values
        // change with each certificate made.
        for (const char *line : {"Subject: CN = 127.0.0.1", "Issuer: CN = 127.0.0.1",
                                 "Valid from: ", "Valid until: ", "SHA-256 fingerprint: SHA256:"})
            QVERIFY2(shown.text.contains(QLatin1String(line)), qPrintable(shown.text));
        QVERIFY(shown.text.endsWith(question));
        // After "No" the server has not even received the user name: the decision comes before the
        // login details are sent.
        QVERIFY(!server.commands().contains("USER webmaster"));

        // Forgets the first question, so that the counts that follow belong to one connect each.
        prompts.clearShown();
        prompts.answerAsk(QMessageBox::Yes);
        QTest::mouseClick(child<QToolButton>(window, "SpeedButton1"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isConnecting(), 15000);
        QVERIFY(window.client()->isConnected());
        QCOMPARE(prompts.shown().size(), 1);
        // SpeedButton2 disconnects. The logout goes on after the click, so the client must become
        // idle before the next connect is started.
        QTest::mouseClick(child<QToolButton>(window, "SpeedButton2"), Qt::LeftButton);
        QVERIFY(TestWait::ftpIdle(*window.client(), 10000));

        prompts.clearShown();
        // No answer is queued for this connect. It has to succeed on the certificate remembered
        // from the "Yes" above.
        QTest::mouseClick(child<QToolButton>(window, "SpeedButton1"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isConnecting(), 15000);
        QVERIFY(window.client()->isConnected());
        QCOMPARE(prompts.shown().size(), 0);
        // Both queued answers were used, one for each question, so none was left waiting behind a
        // question that did not come.
        QCOMPARE(prompts.pendingAnswers(), 0);
    }

    // An SSH server not met before: the blog upload window shows its host key and asks; once
    // trusted, the window connects and the key is in the program's own known-hosts file.
    void blogUploadTrustsAHostKey()
    {
        RealServer server(RealServer::Kind::OpenSsh);
        // This server depends on what is installed on the machine. When it cannot be had the test
        // is skipped with the reason and does not count as a failure.
        if (!server.unavailable().isEmpty())
            QSKIP(qPrintable(server.unavailable()));
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        QTemporaryDir app;
        QVERIFY(QDir().mkpath(app.filePath(QStringLiteral("published"))));
        QVERIFY(TestFiles::write(app.filePath(QStringLiteral("published/index.htm")), "<p>\n"));
        // Points the program at the temporary folder, whose "published" subfolder the blog window
        // sends. It has to be set before the window is built. encodeName turns the path into the
        // bytes the file system uses.
        qputenv("TALLOWMERE_APP_DIR", QFile::encodeName(app.path()));
        saveSettings({{"b_sname", server.address()}, {"b_uname", server.user()}}, QStringLiteral("b_pw"),
                     server.password());
        // Taken before the window connects and compared again at the end: trusting a key must
        // leave the user's own SSH file as it was.
        const QByteArray userKnownHosts = TestFiles::read(QDir::homePath() + QStringLiteral("/.ssh/known_hosts"));
        ScriptedPrompts prompts;
        Tfrm_uploadblog window;
        window.show();
        prompts.answerAsk(QMessageBox::Yes);
        QTest::mouseClick(child<QPushButton>(window, "btn_connect"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isConnecting(), 15000);
        QVERIFY(window.client()->isConnected());
        QCOMPARE(prompts.shown().size(), 1);
        const ScriptedPrompts::Shown shown = prompts.shown().first();
        QCOMPARE(shown.title, QStringLiteral("Trust this host key for 127.0.0.1:%1?").arg(server.port()));
        // The fingerprint shown has to match the one the server reports for its key, so the user
        // is deciding about the key actually in use.
        QVERIFY2(shown.text.contains(QStringLiteral("Key type: ssh-ed25519\nSHA-256 fingerprint: ")
                                     + server.hostKeySha256()),
                 qPrintable(shown.text));
        // trimmed() removes the line break, so the entry is found wherever it stands in the file.
        QVERIFY(TestFiles::read(FtpTrustStore::knownHostsFile()).contains(server.knownHostsLine().trimmed()));
        QCOMPARE(TestFiles::read(QDir::homePath() + QStringLiteral("/.ssh/known_hosts")), userKnownHosts);
        // Takes the trust back, so that later tests meet this kind of server as an unknown one
        // again.
        QFile::remove(FtpTrustStore::knownHostsFile());
    }

    // In the feed window a refused password leads to exactly one error dialog, besides the error
    // left in the status bar. The rejected password must not show up in any status text.
    void feedLoginFailure()
    {
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        // A distinctive text, so that finding it in a message could not be chance.
        const QString wrong = QStringLiteral("Not-the-pw-0b1e");
        saveSettings({{"sname", server.address()}, {"uname", kUser}}, QStringLiteral("pw"), wrong);
        ScriptedPrompts prompts;

        Tfrm_upload window;
        window.show();
        const QStringList *messages = recordMessages(child<QStatusBar>(window, "sbar1"));
        QTest::mouseClick(child<QToolButton>(window, "SpeedButton1"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isConnecting(), 15000);
        QVERIFY(!window.client()->isConnected());
        QVERIFY(child<QStatusBar>(window, "sbar1")->currentMessage().startsWith(QLatin1String("Error : ")));
        QVERIFY(messages->contains(QStringLiteral(" Info : 530 Authentication failed.")));
        QCOMPARE(prompts.shown().size(), 1);
        QCOMPARE(prompts.shown().first().icon, Prompts::Icon::Error);
        // The server's own words first, then what to check.
        const QString shownText = prompts.shown().first().text;
        QVERIFY2(shownText.contains(QStringLiteral("refused the login of webmaster: 530 Authentication failed.")),
                 qPrintable(shownText));
        // The line break before "again." belongs to the text, and the comparison depends on it.
        QVERIFY(shownText.endsWith(
            QStringLiteral("Login error, please check servername and user details, then try \nagain.")));
        QVERIFY(noneContains(*messages, wrong));
    }

    // The published folder's plain files go into the remote path: pages in ASCII type, pictures
    // byte for byte in image type; a subfolder's files go into the same subfolder there, hidden
    // files stay home.
    void blogUploadPublishedFolder()
    {
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        QVERIFY(QDir(server.home()).mkpath(QStringLiteral("www/blog")));
        QTemporaryDir app;
        const QString published = app.filePath(QStringLiteral("published"));
        QVERIFY(QDir().mkpath(published + QStringLiteral("/sub")));
        // The length is given because the data holds a zero byte; without it the array would end
        // after 8 bytes. The \r\n and the lone \r show up a transfer in ASCII type, which would
        // alter them.
        const QByteArray picture("GIF89a\r\n\x00\x10\r\xff\n", 12);
        QVERIFY(TestFiles::write(published + QStringLiteral("/index.htm"), "<html>\r\n<p>Hi</p>\r\n</html>\r\n"));
        // The upper-case endings here and in logo.GIF are deliberate test input: the transfer type
        // has to be chosen without regard to case.
        QVERIFY(TestFiles::write(published + QStringLiteral("/entry1.HTML"), "<p>1</p>\r\n"));
        QVERIFY(TestFiles::write(published + QStringLiteral("/logo.GIF"), picture));
        QVERIFY(TestFiles::write(published + QStringLiteral("/sub/inner.htm"), "x"));
        QVERIFY(TestFiles::write(published + QStringLiteral("/.hidden"), "x"));
        qputenv("TALLOWMERE_APP_DIR", QFile::encodeName(app.path()));
        // The remote path is written with backslashes and a trailing one. The field keeps it as
        // typed, while the view later shows the same folder as \www\blog.
        saveSettings({{"b_sname", server.address()}, {"b_uname", kUser}, {"b_rempath", "\\www\\blog\\"}},
                     QStringLiteral("b_pw"), kPassword);
        ScriptedPrompts prompts;

        Tfrm_uploadblog window;
        window.show();
        QCOMPARE(child<QLineEdit>(window, "remotepath")->text(), QStringLiteral("\\www\\blog\\"));
        QCOMPARE(child<QLineEdit>(window, "password")->echoMode(), QLineEdit::Password);
        auto *connectButton = child<QPushButton>(window, "btn_connect");
        auto *disconnectButton = child<QPushButton>(window, "btn_disconnect");
        auto *uploadButton = child<QPushButton>(window, "btn_upload");
        QCOMPARE(connectButton->text(), QStringLiteral("&Connect"));
        // Before a login just "Connect" is available. After it the three buttons are the other way
        // round.
        QVERIFY(!disconnectButton->isEnabled());
        QVERIFY(!uploadButton->isEnabled());
        QCOMPARE(child<QLabel>(window, "Label7")->text(), QStringLiteral("File 0 of 0"));
        QCOMPARE(child<QLabel>(window, "Label8")->text(), QStringLiteral("0 Bytes"));

        QTest::mouseClick(connectButton, Qt::LeftButton);
        // The handler returns at once; uploading waits for the end of "Connect".
        QVERIFY(window.isConnecting());
        QVERIFY(!uploadButton->isEnabled());
        screenshot(window, "blog-connecting");
        QTRY_VERIFY_WITH_TIMEOUT(!window.isConnecting(), 15000);
        QVERIFY(!connectButton->isEnabled());
        QVERIFY(disconnectButton->isEnabled());
        QVERIFY(uploadButton->isEnabled());
        QCOMPARE(child<FtpDirectoryView>(window, "ftpdir")->currentDirectory(), QStringLiteral("\\www\\blog"));
        auto *transferList = child<QListWidget>(window, "ListBox1");
        // Connecting fills the list from the published folder: entry1.HTML, index.htm, logo.GIF
        // and sub/inner.htm. The hidden file is not among them. Entries hold full local paths, and
        // the file in the subfolder comes last.
        QCOMPARE(transferList->count(), 4);
        QCOMPARE(transferList->item(0)->text(), QDir(published).filePath(QStringLiteral("entry1.HTML")));
        QCOMPARE(transferList->item(3)->text(), QDir(published).filePath(QStringLiteral("sub/inner.htm")));
        // The last message names logo.GIF, the last file directly in the folder, although
        // sub/inner.htm ends the list.
        QCOMPARE(child<QStatusBar>(window, "StatusBar1")->currentMessage(),
                 QStringLiteral("Added logo.GIF to transferlist"));

        QTest::mouseClick(uploadButton, Qt::LeftButton);
        // The handler returns at once; no second upload can start until this one has ended.
        QVERIFY(window.isUploading());
        QVERIFY(!uploadButton->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!window.isUploading(), 15000);
        QCOMPARE(child<QLabel>(window, "Label7")->text(), QStringLiteral("File 4 of 4"));
        QVERIFY(child<QLabel>(window, "Label8")->text().endsWith(QLatin1String(" bytes")));
        // The first bar follows a single file and is back at 0 when the run ends. The second
        // counts files and stays at 4.
        QCOMPARE(child<QProgressBar>(window, "ProgressBar1")->value(), 0);
        QCOMPARE(child<QProgressBar>(window, "ProgressBar2")->value(), 4);
        QCOMPARE(child<QStatusBar>(window, "StatusBar1")->currentMessage(),
                 QStringLiteral("Stored: 4, deleted: 0, unchanged: 0, failed: 0"));
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("www/blog/sub/inner.htm"))), QByteArray("x"));
        // Pages lose the \r on the way, as in ASCII type. The picture below must come back with
        // the same bytes it was sent with.
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("www/blog/index.htm"))),
                 QByteArray("<html>\n<p>Hi</p>\n</html>\n"));
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("www/blog/entry1.HTML"))), QByteArray("<p>1</p>\n"));
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("www/blog/logo.GIF"))), picture);
        QCOMPARE(server.typeBefore("STOR /www/blog/index.htm"), QByteArray("TYPE A"));
        QCOMPARE(server.typeBefore("STOR /www/blog/entry1.HTML"), QByteArray("TYPE A"));
        QCOMPARE(server.typeBefore("STOR /www/blog/logo.GIF"), QByteArray("TYPE I"));
        // And the upload record; the subfolder is made before the first store into it.
        QCOMPARE(server.stores().size(), 5);
        // The log is copied as plain text, so the masked command can be matched as a line of its
        // own and the real password searched for in everything logged so far.
        const QString log = child<QPlainTextEdit>(window, "Memo1")->toPlainText();
        QVERIFY(log.contains(QLatin1String("\nPASS ****\n")));
        QVERIFY(log.contains(QLatin1String("226 Transfer complete.")));
        QVERIFY(!log.contains(kPassword));
        // libcurl's own notes only with "Details" ticked; the log shows its newest line.
        QVERIFY2(!log.contains(QLatin1String("Connected to")), qPrintable(log));
        auto *memo = child<QPlainTextEdit>(window, "Memo1");
        QCOMPARE(memo->verticalScrollBar()->value(), memo->verticalScrollBar()->maximum());
        // The server's list shows names, refreshed after the upload.
        QVERIFY(
            !child<QListWidget>(window, "ListBox2")->findItems(QStringLiteral("logo.GIF"), Qt::MatchExactly).isEmpty());

        // Nothing changed: a second upload stores nothing but the record.
        QTest::mouseClick(uploadButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isUploading(), 15000);
        // One more than before, 5 + 1 = 6: the record is written even when no file has changed.
        QCOMPARE(server.stores().size(), 6);
        QCOMPARE(child<QStatusBar>(window, "StatusBar1")->currentMessage(),
                 QStringLiteral("Stored: 0, deleted: 0, unchanged: 4, failed: 0"));
        // "Upload all files" stores every file again.
        child<QCheckBox>(window, "uploadall")->setChecked(true);
        QTest::mouseClick(uploadButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isUploading(), 15000);
        // Four files and the record once more: 6 + 5 = 11.
        QCOMPARE(server.stores().size(), 11);
        child<QCheckBox>(window, "uploadall")->setChecked(false);

        // Disconnecting empties the list and disables uploading; connecting rebuilds the list.
        child<QTabWidget>(window, "PageControl1")->setCurrentIndex(1);
        QTest::mouseClick(disconnectButton, Qt::LeftButton);
        // Read straight after the click: emptying the list and switching the buttons does not wait
        // for the server.
        QCOMPARE(transferList->count(), 0);
        QVERIFY(!uploadButton->isEnabled());
        QVERIFY(connectButton->isEnabled());
        QVERIFY(!disconnectButton->isEnabled());
        // The second tab was brought to the front just before, so index 0 shows that disconnecting
        // switched back to the first.
        QCOMPARE(child<QTabWidget>(window, "PageControl1")->currentIndex(), 0);
        // The logout itself is still running after the click. The view and the server's last
        // command are meaningful when the client is idle again.
        QTRY_VERIFY_WITH_TIMEOUT(!window.client()->isBusy(), 15000);
        QCOMPARE(child<FtpDirectoryView>(window, "ftpdir")->topLevelItemCount(), 0);
        QCOMPARE(server.commands().last(), QByteArray("QUIT"));
        // Added while disconnected, so a count of 5 after connecting proves that the folder was
        // read anew and the old list of 4 was not reused.
        QVERIFY(TestFiles::write(published + QStringLiteral("/style.css"), "p{}\n"));
        QTest::mouseClick(connectButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isConnecting(), 15000);
        QCOMPARE(transferList->count(), 5);
        QVERIFY(prompts.shown().isEmpty());
    }

    // With no remote path the files go where the login placed the user; a click in the view
    // copies the folder the server last reported into "Remote path".
    void blogRemotePathFromView()
    {
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        QVERIFY(QDir(server.home()).mkpath(QStringLiteral("www")));
        QTemporaryDir app;
        QVERIFY(QDir().mkpath(app.filePath(QStringLiteral("published"))));
        QVERIFY(TestFiles::write(app.filePath(QStringLiteral("published/index.htm")), "<p>\r\n"));
        qputenv("TALLOWMERE_APP_DIR", QFile::encodeName(app.path()));
        // No remote path is saved, so the window opens with that field empty.
        saveSettings({{"b_sname", server.address()}, {"b_uname", kUser}}, QStringLiteral("b_pw"), kPassword);
        ScriptedPrompts prompts;

        Tfrm_uploadblog window;
        window.show();
        QTest::mouseClick(child<QPushButton>(window, "btn_connect"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isConnecting(), 15000);
        // An empty path must not be turned into the root: the session stays where the login put
        // it, and no folder change to "/" is sent.
        QVERIFY(!server.commands().contains("CWD /"));
        QTest::mouseClick(child<QPushButton>(window, "btn_upload"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isUploading(), 15000);
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("index.htm"))), QByteArray("<p>\n"));
        // The server's list shows names.
        QVERIFY(!child<QListWidget>(window, "ListBox2")->findItems(QStringLiteral("www"), Qt::MatchExactly).isEmpty());

        auto *ftpdir = child<FtpDirectoryView>(window, "ftpdir");
        auto *remotepath = child<QLineEdit>(window, "remotepath");
        // The top item stands for the login folder, and www is its first child.
        QTreeWidgetItem *www = ftpdir->topLevelItem(0)->child(0);
        QCOMPARE(www->text(0), QStringLiteral("www"));
        // The folder clicked, written relative to the login folder as the user would write it.
        clickItem(ftpdir, www);
        QCOMPARE(remotepath->text(), QStringLiteral("www"));
        // The field is filled at once from the clicked item, while the view's current folder
        // follows when the server has answered.
        QTRY_COMPARE_WITH_TIMEOUT(ftpdir->currentDirectory(), QStringLiteral("\\www"), 15000);
        clickItem(ftpdir, ftpdir->currentItem());
        QCOMPARE(remotepath->text(), QStringLiteral("www"));
        // The login folder is written as an empty path, the same value the test began with.
        clickItem(ftpdir, ftpdir->topLevelItem(0));
        QVERIFY(remotepath->text().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(ftpdir->currentDirectory(), QStringLiteral("\\"), 15000);
        // Waits for the server work of the last click to end, so that the next click meets an idle
        // client.
        QTRY_VERIFY_WITH_TIMEOUT(!window.client()->isBusy(), 15000);
        clickItem(ftpdir, ftpdir->topLevelItem(0)->child(0));
        QCOMPARE(remotepath->text(), QStringLiteral("www"));
        QTRY_VERIFY_WITH_TIMEOUT(!window.client()->isBusy(), 15000);
        QTest::mouseClick(child<QPushButton>(window, "btn_upload"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isUploading(), 15000);
        // The first upload put the file into the login folder. This one went into www, so the
        // upload uses the path from the click and not the one from the time of connecting.
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("www/index.htm"))), QByteArray("<p>\n"));
        QVERIFY(prompts.shown().isEmpty());
    }

    // The server drops both connections in the middle of the first file: the run goes on with
    // the next file, then a dialog sums up and names the file that failed with the reason;
    // uploading again sends only that file.
    void blogUploadBrokenOff()
    {
        // The first store breaks off after 65,536 bytes and takes the control connection with it,
        // so the run can store the next file only over a new session. Later stores are left alone.
        FtpTestServer::Options options;
        options.dropStoreAfterBytes = 64 * 1024;
        options.dropStores = 1;
        options.dropControlToo = true;
        FtpTestServer server(options);
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        QTemporaryDir app;
        const QString published = app.filePath(QStringLiteral("published"));
        QVERIFY(QDir().mkpath(published));
        // Files are sent in the order of the list, where archive.htm comes before index.htm. It is
        // therefore the file that meets the single drop.
        const QString archive = QDir(published).filePath(QStringLiteral("archive.htm"));
        const QByteArray text = largeText();
        QVERIFY(TestFiles::write(archive, text));
        QVERIFY(TestFiles::write(published + QStringLiteral("/index.htm"), "<p>Hi</p>\n"));
        qputenv("TALLOWMERE_APP_DIR", QFile::encodeName(app.path()));
        // The path is relative to the login folder, and this test does not create it on the
        // server.
        saveSettings({{"b_sname", server.address()}, {"b_uname", kUser}, {"b_rempath", "site"}}, QStringLiteral("b_pw"),
                     kPassword);
        ScriptedPrompts prompts;

        Tfrm_uploadblog window;
        window.show();
        QTest::mouseClick(child<QPushButton>(window, "btn_connect"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isConnecting(), 15000);
        QCOMPARE(child<QListWidget>(window, "ListBox1")->count(), 2);
        auto *uploadButton = child<QPushButton>(window, "btn_upload");
        QTest::mouseClick(uploadButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isUploading(), 15000);
        // The remote folder was missing and has been made.
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("site/index.htm"))), QByteArray("<p>Hi</p>\n"));
        QVERIFY(TestFiles::read(server.homeFile(QStringLiteral("site/archive.htm"))).size() < text.size());
        // One dialog for the whole run, shown at the end, not one for each failed file.
        QCOMPARE(prompts.shown().size(), 1);
        const QString summary = prompts.shown().first().text;
        QCOMPARE(prompts.shown().first().icon, Prompts::Icon::Error);
        QVERIFY2(summary.contains(QLatin1String("Stored: 1, deleted: 0, unchanged: 0, failed: 1"))
                     && summary.contains(QLatin1String("archive.htm: ")) && summary.contains(server.address()),
                 qPrintable(summary));
        QVERIFY(child<QStatusBar>(window, "StatusBar1")->currentMessage().startsWith(QLatin1String("Error : ")));
        // The status box shows the whole text, wrapped, within the window.
        auto *status = child<QLabel>(window, "statustext");
        QCOMPARE(status->text(), child<QStatusBar>(window, "StatusBar1")->currentMessage());
        QVERIFY(status->wordWrap());
        // The label's own coordinates are mapped to the window's, so the check also covers the
        // positions of the widgets it sits in.
        QVERIFY(status->mapTo(&window, status->rect().bottomRight()).x() < window.width());
        // A wrapped label gets its new height when the layout has run again, so both size checks
        // are retried for up to 5 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(status->heightForWidth(status->width()) <= status->height(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(status->parentWidget()->rect().contains(status->geometry()), 5000);
        QVERIFY(window.rect().contains(QRect(status->mapTo(&window, QPoint(0, 0)), status->size())));
        screenshot(window, "upload-failed");

        prompts.clearShown();
        QVERIFY(uploadButton->isEnabled());
        // The first run's stores stay in the server's record. Remembering their number lets mid()
        // below look at the second run alone.
        const qsizetype before = server.stores().size();
        QTest::mouseClick(uploadButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isUploading(), 15000);
        QVERIFY(TestFiles::read(server.homeFile(QStringLiteral("site/archive.htm"))) == text);
        // index.htm is missing here because the failed run had already noted it as stored. The
        // last entry is the record, written after the files.
        QCOMPARE(server.stores().mid(before),
                 (QByteArrayList{"STOR /site/archive.htm", "STOR /site/.tallowmere-upload"}));
        QVERIFY(prompts.shown().isEmpty());
        screenshot(window, "upload-succeeded");
    }

    // The blog window treats a refused login differently from the feed window: the reply is found
    // in the log and no dialog appears. Uploading stays disabled, and the rejected password must
    // not be in the log.
    void blogLoginFailureOnlyLogged()
    {
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        QTemporaryDir app;
        qputenv("TALLOWMERE_APP_DIR", QFile::encodeName(app.path()));
        const QString wrong = QStringLiteral("Not-the-pw-77c3");
        saveSettings({{"b_sname", server.address()}, {"b_uname", kUser}, {"b_rempath", "\\www"}},
                     QStringLiteral("b_pw"), wrong);
        ScriptedPrompts prompts;

        Tfrm_uploadblog window;
        window.show();
        QTest::mouseClick(child<QPushButton>(window, "btn_connect"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isConnecting(), 15000);
        QVERIFY(!window.client()->isConnected());
        QVERIFY(!child<QPushButton>(window, "btn_upload")->isEnabled());
        const QString log = child<QPlainTextEdit>(window, "Memo1")->toPlainText();
        QVERIFY(log.contains(QLatin1String("530 Authentication failed.")));
        QVERIFY(!log.contains(wrong));
        QVERIFY(prompts.shown().isEmpty());
    }

    // "Disconnect" while the login is still going: the window ends disconnected, with an empty
    // transfer list and uploading off, and connects again afterwards.
    void blogDisconnectWhileConnecting()
    {
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        QTemporaryDir app;
        QVERIFY(TestFiles::write(app.filePath(QStringLiteral("published/index.htm")), "<p>\n"));
        qputenv("TALLOWMERE_APP_DIR", QFile::encodeName(app.path()));
        // This test makes no www folder on the server. The connect at the end has to succeed all
        // the same.
        saveSettings({{"b_sname", server.address()}, {"b_uname", kUser}, {"b_rempath", "www"}}, QStringLiteral("b_pw"),
                     kPassword);
        ScriptedPrompts prompts;

        Tfrm_uploadblog window;
        window.show();
        auto *connectButton = child<QPushButton>(window, "btn_connect");
        auto *transferList = child<QListWidget>(window, "ListBox1");
        QTest::mouseClick(connectButton, Qt::LeftButton);
        // Confirms that the login is still under way; otherwise the next click would test a plain
        // disconnect.
        QVERIFY(window.isConnecting());
        QTest::mouseClick(child<QPushButton>(window, "btn_disconnect"), Qt::LeftButton);
        // The login under way ends first; no second login can start before.
        QVERIFY(!connectButton->isEnabled());
        // Two waits, because two things end one after the other: the login that was running, then
        // whatever the client still does to close the session.
        QTRY_VERIFY_WITH_TIMEOUT(!window.isConnecting(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!window.client()->isBusy(), 15000);
        QVERIFY(!window.client()->isConnected());
        // A login that ends after "Disconnect" must not fill the list or enable uploading,
        // although that is what a finished login normally does.
        QCOMPARE(transferList->count(), 0);
        QVERIFY(!child<QPushButton>(window, "btn_upload")->isEnabled());
        QVERIFY(connectButton->isEnabled());
        QVERIFY(!child<QPushButton>(window, "btn_disconnect")->isEnabled());

        QTest::mouseClick(connectButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isConnecting(), 15000);
        // The earlier "Disconnect" must not linger and close this session too. The list holds the
        // one published file again.
        QVERIFY(window.client()->isConnected());
        QCOMPARE(transferList->count(), 1);
        QVERIFY(child<QPushButton>(window, "btn_upload")->isEnabled());
        QVERIFY(prompts.shown().isEmpty());
    }

private:
    // The value of TALLOWMERE_APP_DIR from before the running test, set in init() and put back in
    // cleanup(). It is empty when the variable was not set.
    QByteArray m_savedAppDir;
};

// Supplies main() with the application object the windows need. The moc output is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestUploadWindows)
#include "tst_uploadwindows.moc"
