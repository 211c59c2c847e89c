/*
 * Drives the article panes of a channel window against a local web server and checks what lands in
 * the editor, what the shell is told and which busy windows stay open. A test opens a window with
 * article loading on or off, starts a load directly or by opening a feed item, then waits for the
 * pane's loadEnded signal or for longer than the slow page needs. The server and its routes are
 * set up once and shared by the tests, while window, scripted answers and settings are renewed
 * around each one. Answers to dialogs have to be queued before the action that opens the dialog,
 * and cleanup fails if one was left unused. The later tests cover saving, clearing, formatting and
 * inserting through the toolbar buttons.
 */
#include "LocalHttpServer.h"
#include "ScriptedPrompts.h"
#include "TestSettings.h"
#include "TreeText.h"
#include "gui/channel/ArticlePane.h"
#include "gui/channel/ChannelTreeModel.h"
#include "gui/channel/Tchannelchild.h"
#include "gui/common/HtmlEditSurface.h"
#include "gui/common/ShellServices.h"
#include "gui/common/Tfrm_busy.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeView>

namespace {

// Counts the busy windows that exist, shown or hidden, by casting the application's top-level
// widgets. A result of 0 therefore means the window object is gone, not merely invisible.
int busyWindows()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += qobject_cast<Tfrm_busy *>(widget) ? 1 : 0;
    return count;
}

// Stands in for the main window and records the status texts in order. Both lists grow together,
// so entry i of one belongs to entry i of the other.
class FakeShell final : public ShellServices
{
public:
    QStringList statuses;
    QList<int> busyWindowsAtStatus; // how many busy windows were open at each status text
    void statusmsg(const QString &text) override
    {
        // The busy windows are counted inside the call, because by the time a test looks at the
        // lists a short load may have opened and closed its window already.
        statuses << text;
        busyWindowsAtStatus << busyWindows();
    }
    void setProgressMaximum(int) override {}
    void setProgressPosition(int) override {}
    void addRecentFile(const QString &) override {}
};

constexpr int kSlowMs = 300; // how long the slow page takes to answer
const QString kLoading = QStringLiteral("Loading article, one moment please...");
// One address is relative and one starts at the server root, so a test can see both being resolved
// against the address the page came from.
const QByteArray kPage = "<html><head><title>T</title></head><body><p>Hello <b>world</b></p>"
                         "<p><img src=\"pics/a.png\"> <a href=\"/other.htm\">more</a></p></body></html>";

} // namespace

class TestArticlePane : public QObject
{
    Q_OBJECT

    FakeShell m_shell;
    LocalHttpServer m_server;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    // The window gets a pointer to m_shell. It is declared after the shell and so is destroyed
    // before it.
    std::unique_ptr<Tchannelchild> m_window;
    QTemporaryDir m_dir;

    // Searches below m_window, so openWindow() has to run first. A missing control ends the whole
    // test program through qFatal, which is why callers use the result without a null check.
    template <class T> T *find(const char *name) const
    {
        T *widget = m_window->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no control named %s", name);
        return widget;
    }
    HtmlEditSurface *surface(const char *name) const { return find<HtmlEditSurface>(name); }
    ArticlePane *pane(const char *name) const { return find<ArticlePane>(name); }

    // The setting is written and synced before the window is built, so that the window finds it
    // whenever it reads it. QVERIFY only returns from this helper: after a failure here the
    // calling test still goes on.
    void openWindow(bool loadArticle)
    {
        TestSettings::raw().setValue(QStringLiteral("loadarticle"), loadArticle ? 1 : 0);
        TestSettings::raw().sync();
        m_window = std::make_unique<Tchannelchild>(&m_shell);
        m_window->setUntitledNumber(1);
        m_window->setform(Tchannelchild::FormMode::New);
        m_window->resize(900, 700);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    // Adds an item with this link and opens it as a double-click does.
    void openItem(const QString &link)
    {
        ChannelTree &tree = m_window->treeModel()->tree();
        // One string is one line of the tree and its leading tabs give the depth. The channel's
        // Title is top-level node 0 and the item is node 1, which is the node made current below.
        TreeText::build(tree, {"Title", "\tT", "Item - A", "\tTitle", "\t\tA", "\tLink", "\t\t" + link.toUtf8(),
                               "\tDescription", "\t\tabout A"});
        auto *view = m_window->findChild<QTreeView *>(QStringLiteral("rsstree"));
        view->setCurrentIndex(m_window->treeModel()->indexFromNode(tree.topLevel(1)));
        // The action works on the view's current row, so the current index has to be set first.
        find<QAction>("Editselectedrow1")->trigger();
    }
    void click(const char *name) { QTest::mouseClick(find<QAbstractButton>(name), Qt::LeftButton); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_server.setBody(QStringLiteral("/page.htm"), kPage, "text/html; charset=utf-8");
        // The byte E9 is an e with acute accent in ISO 8859-1 but not valid UTF-8 by itself. The
        // text comes out right only if the charset in the header is used for decoding.
        m_server.setBody(QStringLiteral("/latin1.htm"), "<p>caf\xe9</p>", "text/html; charset=iso-8859-1");
        LocalHttpServer::Route silent;
        silent.silent = true;
        m_server.setRoute(QStringLiteral("/never.htm"), silent);
        LocalHttpServer::Route slow;
        slow.body = "<p>late page</p>";
        slow.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html")));
        slow.delayMs = kSlowMs;
        m_server.setRoute(QStringLiteral("/slow.htm"), slow);
    }
    void init()
    {
        // Assigning a fresh object empties the lists but keeps the shell's address.
        m_shell = FakeShell();
        m_prompts = std::make_unique<ScriptedPrompts>();
    }
    void cleanup()
    {
        // The window goes first, while the scripted prompts still exist, so a question asked
        // during its destruction would reach them. The count then shows whether a test queued an
        // answer that no dialog took.
        m_window.reset();
        QCOMPARE(m_prompts->pendingAnswers(), 0);
        m_prompts.reset();
        TestSettings::clearAll();
    }

    // Checks names, order and captions of the buttons, because the other tests find and click them
    // by these object names.
    void panesHaveTheirToolbars()
    {
        openWindow(false);
        const QStringList newBar{"boldbutton",      "italicbutton",      "underlinebutton",  "strikeoutbutton",
                                 "alignleftbutton", "aligncenterbutton", "alignrightbutton", "hyperlinkbutton",
                                 "imagebutton",     "SpeedButton10",     "SpeedButton11"};
        const char *panes[] = {"new_article_area", "edit_article_area"};
        for (int p = 0; p < 2; ++p) {
            QStringList names;
            for (QAbstractButton *button : pane(panes[p])->findChildren<QAbstractButton *>()) {
                // Only named buttons whose grandparent is the pane belong to the toolbar. This
                // leaves out unnamed helper buttons and those nested at another depth.
                if (!button->objectName().isEmpty() && button->parent()->parent() == pane(panes[p])) {
                    names << button->objectName();
                    QVERIFY(button->toolTip().isEmpty());
                }
            }
            if (p == 0) {
                QCOMPARE(names, newBar);
            } else {
                // The edit pane's names run on by number: index 0 is SpeedButton15 and index 10 is
                // SpeedButton25.
                QCOMPARE(names.size(), 11);
                for (int i = 0; i < 11; ++i)
                    QCOMPARE(names.at(i), QStringLiteral("SpeedButton%1").arg(15 + i));
            }
        }
        QCOMPARE(find<QAbstractButton>("boldbutton")->text(), QStringLiteral("B"));
        QCOMPARE(find<QAbstractButton>("SpeedButton18")->text(), QStringLiteral("S"));
        QVERIFY(find<QAbstractButton>("ToolButton5")->isEnabled());
    }

    // Opening an item loads its link into the edit page's pane, which finishes by itself
    // while the new-item pane is still waiting for a server that never answers.
    void editPaneLoadsWhileNewPaneIsLoading()
    {
        openWindow(true);
        pane("new_article_area")->load(m_server.url(QStringLiteral("/never.htm")));
        QVERIFY(pane("new_article_area")->isLoading()); // returned at once
        // The spy is attached before the item is opened, so that the end of a quick load cannot be
        // missed.
        QSignalSpy editEnded(pane("edit_article_area"), &ArticlePane::loadEnded);
        openItem(m_server.url(QStringLiteral("/page.htm")));
        QVERIFY(editEnded.wait(10000));
        QCOMPARE(editEnded.first().first().toBool(), true);
        QVERIFY(surface("edit_article")->plainText().contains(QStringLiteral("Hello world")));
        QVERIFY(pane("new_article_area")->isLoading());
        // Two loads were started and one has ended, so exactly the busy window of the waiting pane
        // remains.
        QCOMPARE(busyWindows(), 1);
        // The checks below follow without running the event loop, so abortLoad() has to have
        // finished its work when it returns.
        pane("new_article_area")->abortLoad();

        QVERIFY(!pane("new_article_area")->isLoading());
        QVERIFY(surface("new_article")->plainText().isEmpty());
        QVERIFY(m_prompts->shown().isEmpty()); // a stopped load says nothing
        QCOMPARE(busyWindows(), 0);
        QVERIFY(m_shell.statuses.contains(kLoading));
        // An empty text as the last status means the loading message was taken away again.
        QCOMPARE(m_shell.statuses.last(), QString());

        // Addresses of the page work wherever the article is stored.
        const QString html = surface("edit_article")->bodyHtml();
        // The page was /page.htm, so the relative pics/a.png becomes /pics/a.png on the same
        // server.
        QVERIFY2(html.contains(m_server.url(QStringLiteral("/pics/a.png"))), qPrintable(html));
        QVERIFY2(html.contains(m_server.url(QStringLiteral("/other.htm"))), qPrintable(html));
    }

    // A load asked for while another is still on its way replaces it: the earlier page never
    // lands, its busy window goes and its stop is not reported.
    void newerLoadReplacesOneStillComing_data()
    {
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("shown");
        QTest::newRow("another page") << "/page.htm"
                                      << "Hello world";
        QTest::newRow("an empty link") << ""
                                       << "kept";
    }
    void newerLoadReplacesOneStillComing()
    {
        QFETCH(QString, second);
        QFETCH(QString, shown);
        openWindow(false);
        ArticlePane *article = pane("edit_article_area");
        // This text shows whether the pane was touched: it has to survive the empty link and to
        // give way to a page that does load.
        surface("edit_article")->setBodyHtml(QStringLiteral("<p>kept</p>"));
        QSignalSpy ended(article, &ArticlePane::loadEnded);
        article->load(m_server.url(QStringLiteral("/slow.htm")));
        // Waits until the server has seen the first request. Otherwise the second load could come
        // before the first one was really on its way.
        QTRY_VERIFY_WITH_TIMEOUT(m_server.requests().contains(QStringLiteral("GET /slow.htm")), 10000);
        // An empty link is passed on as it is, because url() is meant to turn a path into an
        // address on the test server.
        article->load(second.isEmpty() ? second : m_server.url(second));
        // The empty link ends the first load without a loadEnded signal, so waiting for one would
        // only run into the timeout.
        if (!second.isEmpty())
            QVERIFY(ended.wait(10000));
        QTest::qWait(kSlowMs * 2); // the first answer would have come by now

        // Just the newer page reports its end. The load it replaced must not add a second signal,
        // and with an empty link there is none at all.
        QCOMPARE(ended.size(), second.isEmpty() ? 0 : 1);
        QVERIFY(!article->isLoading());
        QCOMPARE(surface("edit_article")->plainText().contains(shown), true);
        QVERIFY(!surface("edit_article")->plainText().contains(QStringLiteral("late")));
        QVERIFY(m_prompts->shown().isEmpty());
        QCOMPARE(busyWindows(), 0);
        QCOMPARE(m_shell.statuses.last(), QString());
    }

    void busyWindowGoesInEveryOutcome_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("loads");
        QTest::newRow("page") << "/page.htm" << true;
        QTest::newRow("page in its own charset") << "/latin1.htm" << true;
        QTest::newRow("missing page") << "/missing.htm" << false;
        // "dead" is a marker and not a path: the test swaps it for an address where nobody
        // listens.
        QTest::newRow("dead server") << "dead" << false;
    }
    void busyWindowGoesInEveryOutcome()
    {
        QFETCH(QString, path);
        QFETCH(bool, loads);
        QString address = m_server.url(path);
        // Port 0 lets the system pick a free port. The listener is destroyed at the end of this
        // block, so a connection to the noted port is refused.
        if (path == QLatin1String("dead")) {
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
            address = QStringLiteral("http://127.0.0.1:%1/page.htm").arg(closed.serverPort());
        }
        openWindow(true);
        QSignalSpy ended(pane("edit_article_area"), &ArticlePane::loadEnded);
        openItem(address);
        QVERIFY(ended.wait(10000));
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.first().first().toBool(), loads);

        // The busy window has to be open already when the loading text is set, so the first
        // recorded count is 1 and not 0.
        QCOMPARE(m_shell.busyWindowsAtStatus.first(), 1);
        QCOMPARE(busyWindows(), 0);
        QCOMPARE(m_shell.statuses.first(), kLoading);
        QCOMPARE(m_shell.statuses.last(), QString());
        if (loads) {
            QVERIFY(m_prompts->shown().isEmpty());
            QVERIFY(surface("edit_article")->plainText().contains(path.contains("latin") ? "caf\u00e9" : "Hello"));
        } else {
            // A failed load gives exactly one message, which names the host that was asked, and
            // leaves the editor empty.
            QCOMPARE(m_prompts->shown().size(), 1);
            QVERIFY2(m_prompts->shown().first().text.contains(QStringLiteral("127.0.0.1")),
                     qPrintable(m_prompts->shown().first().text));
            QVERIFY(surface("edit_article")->plainText().isEmpty());
        }
    }

    void nothingLoadedWithoutTheSettingOrALink_data()
    {
        QTest::addColumn<bool>("loadArticle");
        QTest::addColumn<QString>("link");
        QTest::newRow("setting off") << false << "/page.htm";
        QTest::newRow("empty link") << true << "";
    }
    void nothingLoadedWithoutTheSettingOrALink()
    {
        QFETCH(bool, loadArticle);
        QFETCH(QString, link);
        openWindow(loadArticle);
        surface("edit_article")->setBodyHtml(QStringLiteral("<p>kept</p>"));
        // The server is shared with the other tests and its request list may hold their entries,
        // so the count is compared with its value before the item is opened.
        const qsizetype requests = m_server.requests().size();
        openItem(link.isEmpty() ? link : m_server.url(link));
        // Opening the item still switches to the edit page. It is only the fetching that the
        // setting or the missing link suppresses.
        QVERIFY(find<QWidget>("TabSheet4")->isVisible());
        QCOMPARE(m_server.requests().size(), requests);
        QCOMPARE(surface("edit_article")->plainText(), QStringLiteral("kept"));
        QCOMPARE(busyWindows(), 0);
        QVERIFY(m_shell.statuses.isEmpty());
    }

    // Closing the channel window while an article is coming stops the load: no late page, no
    // message, no busy window left.
    void closingWhileLoadingStopsTheLoad()
    {
        openWindow(true);
        openItem(m_server.url(QStringLiteral("/slow.htm")));
        QVERIFY(pane("edit_article_area")->isLoading());
        QCOMPARE(busyWindows(), 1);

        // The channel has an unsaved item, so closing asks first.
        m_prompts->answerAsk(QMessageBox::Discard);
        // close() hides the window but m_window still owns it, so the pane can be examined
        // afterwards.
        m_window->close();
        QVERIFY(!m_window->isVisible());
        QVERIFY(!pane("edit_article_area")->isLoading());
        QCOMPARE(busyWindows(), 0);
        QTest::qWait(kSlowMs * 2); // the answer would have come by now

        QVERIFY(surface("edit_article")->plainText().isEmpty());
        // The one prompt is the question about the unsaved item. A stopped load that reported
        // itself would make it two.
        QCOMPARE(m_prompts->shown().size(), 1);
        QCOMPARE(m_prompts->pendingAnswers(), 0);
        QCOMPARE(busyWindows(), 0);
    }

    // A window deleted with a load on its way (its frame closed by the program) takes the load
    // and its busy window with it.
    void deletedWhileLoadingIsSafe()
    {
        openWindow(true);
        openItem(m_server.url(QStringLiteral("/slow.htm")));
        QCOMPARE(busyWindows(), 1);
        // Destroying the window skips close(), so no question about the unsaved item is asked and
        // no answer is queued.
        m_window.reset();
        QCOMPARE(busyWindows(), 0);
        // Keeps the event loop running for 600 ms, past the 300 ms the answer takes, so that a
        // late reply would have its chance to reach the deleted pane.
        QTest::qWait(kSlowMs * 2);
        QVERIFY(m_prompts->shown().isEmpty());
        QCOMPARE(busyWindows(), 0);
    }

    // Follows an article from the editor to the file: characters beyond ASCII become numeric
    // references, lines end in CR LF, and a successful save clears the modified flag.
    void savedArticleIsAsciiWithCrLf()
    {
        openWindow(false);
        HtmlEditSurface *article = surface("edit_article");
        article->setBodyHtml(QStringLiteral("<p>x</p>"));
        QTextCursor cursor(article->richTextEdit()->document());
        cursor.movePosition(QTextCursor::End);
        // The four UTF-8 bytes are the single character U+1F600, held by QString as two units. It
        // has to be written as one reference, 128512, and not as two halves; the accented e,
        // U+00E9, becomes 233.
        cursor.insertText(QStringLiteral(" caf\u00e9 ") + QString::fromUtf8("\xf0\x9f\x98\x80"));
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("second"));
        QVERIFY(article->isModified());

        const QString path = m_dir.filePath(QStringLiteral("article"));
        m_prompts->answerSaveFile(path);
        click("SpeedButton24");
        // The answer given had no suffix, so the pane has to add .htm itself.
        QFile file(path + QStringLiteral(".htm"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY2(bytes.contains("caf&#233; &#128512;"), bytes.constData());
        QVERIFY(bytes.startsWith("<!DOCTYPE html>\r\n<html>"));
        QVERIFY(bytes.contains("second"));
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            // The cast matters where char is signed: there the byte E9 is negative and would pass
            // the comparison. Reading at i - 1 below stays in range because the file was just
            // found to begin with "<", so index 0 is no line feed.
            QVERIFY(quint8(bytes.at(i)) < 128);
            if (bytes.at(i) == '\n')
                QCOMPARE(bytes.at(i - 1), '\r');
        }
        QVERIFY(!article->isModified());
        QCOMPARE(m_prompts->shown().size(), 1); // the save dialog
        QCOMPARE(surface("new_article")->isModified(), false);
    }

    void unsavedArticleKeepsItsFlag_data()
    {
        QTest::addColumn<QString>("answer");
        // An empty answer stands for a cancelled dialog. The other row names a folder that is
        // missing, so the file cannot be opened for writing.
        QTest::newRow("cancelled") << "";
        QTest::newRow("folder that does not exist") << "/nonexistent-folder/a.htm";
    }
    void unsavedArticleKeepsItsFlag()
    {
        QFETCH(QString, answer);
        openWindow(false);
        HtmlEditSurface *article = surface("new_article");
        article->richTextEdit()->setPlainText(QStringLiteral("typed"));
        QVERIFY(article->isModified());
        m_prompts->answerSaveFile(answer);
        click("SpeedButton10");
        // The flag may be cleared only once the text is on disk. Otherwise the user could lose it
        // later without being asked.
        QVERIFY(article->isModified());
        QCOMPARE(m_prompts->shown().size(), 1); // the dialog only, no message
        QCOMPARE(m_prompts->shown().first().kind, ScriptedPrompts::Kind::SaveFile);
        QCOMPARE(m_prompts->shown().first().title, QStringLiteral("Save feed article"));
    }

    void clearingAsksFirst()
    {
        openWindow(false);
        HtmlEditSurface *article = surface("new_article");
        article->setBodyHtml(QStringLiteral("<p>keep me</p>"));
        m_prompts->answerAsk(QMessageBox::No);
        click("SpeedButton11");
        QCOMPARE(article->plainText(), QStringLiteral("keep me"));
        QCOMPARE(m_prompts->shown().last().text,
                 QStringLiteral("Are you sure you want to clear the complete feed article?"));
        m_prompts->answerAsk(QMessageBox::Yes);
        click("SpeedButton11");
        QVERIFY(article->plainText().isEmpty());
    }

    void buttonsActOnTheirOwnPane()
    {
        openWindow(false);
        HtmlEditSurface *newArticle = surface("new_article");
        HtmlEditSurface *editArticle = surface("edit_article");
        newArticle->setBodyHtml(QStringLiteral("<p>new</p>"));
        editArticle->setBodyHtml(QStringLiteral("<p>edit</p>"));
        // Everything is selected in both editors, so a button wired to the wrong pane would
        // visibly change the other text.
        editArticle->richTextEdit()->selectAll();
        newArticle->richTextEdit()->selectAll();

        click("SpeedButton21"); // align right, edit page
        click("SpeedButton15"); // bold, edit page
        // The mask keeps the horizontal bits only, since a block's alignment value can carry other
        // flags that would upset the comparison.
        const auto alignment = [](HtmlEditSurface *s) {
            return s->richTextEdit()->document()->firstBlock().blockFormat().alignment()
                   & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter);
        };
        QCOMPARE(alignment(editArticle), Qt::AlignRight);
        QVERIFY(editArticle->bodyHtml().contains(QStringLiteral("<strong>")));
        QVERIFY(alignment(newArticle) != Qt::AlignRight);
        QCOMPARE(newArticle->bodyHtml(), QStringLiteral("<p>new</p>"));
        // Filling an editor with setBodyHtml() does not count as a change, so a set flag here
        // could only come from the edit page's buttons.
        QVERIFY(!newArticle->isModified());

        click("aligncenterbutton");
        QCOMPARE(alignment(newArticle), Qt::AlignHCenter);
        QCOMPARE(alignment(editArticle), Qt::AlignRight);
    }

    void insertDialogsOfTheSurface()
    {
        openWindow(false);
        HtmlEditSurface *article = surface("edit_article");
        // The link button asks twice, first for the address and then for the text. Both answers
        // are queued in that order before the click, while the picture button takes a single
        // address.
        m_prompts->answerInput(QStringLiteral("http://example.com/"));
        m_prompts->answerInput(QStringLiteral("Example"));
        click("SpeedButton22");
        m_prompts->answerInput(QStringLiteral("http://example.com/p.png"));
        click("SpeedButton23");
        const QString html = article->bodyHtml();
        QVERIFY2(html.contains(QStringLiteral("<a href=\"http://example.com/\">Example</a>")), qPrintable(html));
        QVERIFY2(html.contains(QStringLiteral("<img src=\"http://example.com/p.png\"")), qPrintable(html));
        QVERIFY(surface("new_article")->plainText().isEmpty());
    }
};

QTEST_MAIN(TestArticlePane)
#include "tst_articlepane.moc"
