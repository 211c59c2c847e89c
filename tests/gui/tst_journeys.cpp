// Whole journeys through the real main window: its real menus and actions open the real
// windows, and every journey ends in files checked on disk.
#include "BlogTestFolder.h"
#include "FtpTestServer.h"
#include "LocalHttpServer.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"
#include "TestSettings.h"
#include "core/blog/TBlogDatabase.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelTree.h"
#include "core/net/FtpClientPaths.h"
#include "core/settings/SettingsStore.h"
#include "gui/blog/Tfrm_article.h"
#include "gui/blog/Tfrm_uploadblog.h"
#include "gui/channel/ChannelTreeModel.h"
#include "gui/channel/Tchannelchild.h"
#include "gui/common/HtmlEditSurface.h"
#include "gui/common/Localizer.h"
#include "gui/shell/Tmain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QXmlStreamReader>

#include <functional>

namespace {

// Looks through the whole subtree below `parent`, not just its direct children. T may be a base
// class: child<QAbstractButton> also finds a QPushButton. A missing name ends the whole run
// through qFatal, so callers use the result without a null check.
template <typename T> T *child(const QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control named %s", name);
    return found;
}

// The connected slots run before trigger() returns. When an action opens a modal window, the call
// comes back after that window has closed, so whatever is to act on it has to be arranged
// beforehand with whenModal().
void trigger(const Tmain &main, const char *name)
{
    child<QAction>(&main, name)->trigger();
}

// Sends mouse press and release events to the middle of the button, as a user would. A disabled
// button ignores them, so the checks that follow also show that the button was enabled.
void press(QWidget *window, const char *name)
{
    QTest::mouseClick(child<QAbstractButton>(window, name), Qt::LeftButton);
}

// Runs `act` on the next modal window of class `className` once it is shown. The check ends
// after 30 s; a window that never came then fails the test instead of hanging it.
void whenModal(const char *className, std::function<void(QWidget *)> act)
{
    // Has to be called before the code that opens the window, because that code blocks until the
    // window closes. The timer goes on firing inside the modal window's own event loop, and that
    // is where `act` runs.
    auto *timer = new QTimer;
    auto *elapsed = new QElapsedTimer;
    elapsed->start();
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget *modal = QApplication::activeModalWidget();
        // inherits() compares meta-object class names and accepts base classes too. A different
        // modal window in front counts as not found, and polling goes on.
        const bool found = modal && modal->inherits(className) && modal->isVisible();
        // Polls every 20 ms. At 20 ms without a window it returns and waits for the next tick;
        // from 30000 ms on it falls through, stops the timer and warns. Callers notice from
        // results the callback would have set, such as `uploaded` staying false.
        if (!found && elapsed->elapsed() < 30000)
            return;
        // Stopped before `act` runs, since `act` may spin an event loop of its own (QTRY_VERIFY, a
        // nested modal window) in which another tick would run it a second time. The deferred
        // delete is not carried out by such nested loops, so this lambda and its copy of `act`
        // last until it returns.
        timer->stop();
        timer->deleteLater();
        delete elapsed;
        if (found)
            act(modal);
        else
            qWarning("no %s was shown", className);
    });
    timer->start();
}

QStringList itemTitles(const ChannelTree &tree)
{
    // Titles come in tree order, and just from the top level. Nodes without the item prefix, such
    // as the channel's own fields, are passed over.
    QStringList titles;
    for (int i = 0; i < tree.topLevelCount(); ++i) {
        const QByteArray text = tree.topLevel(i)->text();
        // Both spellings of the prefix are 7 characters long, so mid(7) leaves the bare title:
        // "Item - Cod" gives "Cod".
        if (text.startsWith("Item - ") || text.startsWith("item - "))
            titles << QString::fromUtf8(text.mid(7));
    }
    return titles;
}

// Every file below `folder`, relative, with its bytes.
QMap<QString, QByteArray> filesBelow(const QString &folder)
{
    QMap<QString, QByteArray> files;
    // Hidden files are included so that the dot-named upload record on the server shows up in the
    // result. Folders are not entries themselves, so an empty one leaves no trace.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Relative paths as keys make two different roots comparable, and QMap keeps them sorted,
        // so keys() of two maps can be compared directly.
        files.insert(QDir(folder).relativeFilePath(path), TestFiles::read(path));
    }
    return files;
}

// Three items without a guid: saving this feed therefore brings up the offer of permanent guids.
// The item that gets edited is the middle one, so a loss on either side of it would be seen.
const QByteArray kFeed = "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel><title>Harbour radio</title>"
                         "<link>http://harbour.example/</link><description>Weekly</description>"
                         "<item><title>Tides</title><link>http://harbour.example/1</link>"
                         "<description>Spring tides</description></item>"
                         "<item><title>Gulls</title><link>http://harbour.example/2</link>"
                         "<description>Loud gulls</description></item>"
                         "<item><title>Fog</title><link>http://harbour.example/3</link>"
                         "<description>Thick fog</description></item>"
                         "</channel></rss>\n";

} // namespace

// Drives one real Tmain per test, built by init() and torn down by cleanup() around each slot.
// Tests reach controls by object name and act on them with triggers, clicks and keys. Two things
// have to be prepared before the action that needs them: callbacks for modal windows, through
// whenModal(), and answers to file dialogs and questions, queued in m_prompts. Results are then
// read back from disk, from the database or from a local test server, and cleanup() checks that
// each queued answer was used.
class TestJourneys : public QObject
{
    Q_OBJECT

    std::unique_ptr<BlogTestFolder> m_folder;
    // Has to exist for as long as m_main does, because windows can still ask something while they
    // close.
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<Tmain> m_main;

    // Resolves a path inside the temporary folder of the current test, which is where the
    // program's data, template and published files are looked for.
    QString appPath(const QString &relative) const { return QDir(m_folder->path()).filePath(relative); }

    // Null when there is no active channel window, so tests check the result before using it.
    Tchannelchild *activeChannel() const { return qobject_cast<Tchannelchild *>(m_main->activeChannelWindow()); }

    // The action opens the tool inside the MDI area, so it is looked up there. With several open
    // the last one in the list is taken; with none the result is null.
    Tfrm_article *startBlogTool()
    {
        trigger(*m_main, "Newarticle1");
        const auto tools = m_main->mdiArea()->findChildren<Tfrm_article *>();
        return tools.isEmpty() ? nullptr : tools.last();
    }

    void writeBlogEntry(Tfrm_article *tool, const QString &title, const QString &body)
    {
        // The title is replaced, but the body is typed at the cursor and clears nothing. Call this
        // with an empty editor, as it is in a fresh tool or after "addtoblog" has stored the
        // previous entry.
        child<QLineEdit>(tool, "blogtitle")->setText(title);
        QTextEdit *edit = child<HtmlEditSurface>(tool, "editor")->richTextEdit();
        edit->setFocus();
        QTest::keyClicks(edit, body);
    }

private Q_SLOTS:
    void init()
    {
        // Settings are cleared before the main window is built, so values left by an earlier run
        // or test cannot shape its start.
        TestSettings::clearAll();
        m_folder = std::make_unique<BlogTestFolder>();
        QVERIFY(m_folder->isValid());
        const QDir app(m_folder->path());
        for (const char *folder : {"data", "template", "published"})
            QVERIFY(app.mkpath(QLatin1String(folder)));
        // The shipped templates are copied instead of used in place, because tests write to that
        // folder: inserting a picture into a blog entry stores it under template/. The build's own
        // folder stays as it was.
        const QDir shipped(QStringLiteral(TALLOWMERE_BUILD_APP_DIR "/template"));
        for (const QString &name : shipped.entryList(QDir::Files))
            QVERIFY(QFile::copy(shipped.filePath(name), appPath("template/" + name)));
        // In place before the main window exists, so a question asked during start-up would
        // already meet the scripted answers.
        m_prompts = std::make_unique<ScriptedPrompts>();
        m_main = std::make_unique<Tmain>(QStringList{QStringLiteral("/NOSPLASH")});
        m_main->resize(1024, 768);
        m_main->show();
        // The tests send mouse and key events straight away, so the window has to be on screen
        // before the first of them begins.
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    }
    void cleanup()
    {
        // The window goes first, while the prompts and the folder it may use on closing are still
        // there.
        m_main.reset();
        // An answer left over means that a question the test expected was not asked. This is what
        // makes a plain answerAsk() in a test a check as well.
        QCOMPARE(m_prompts->pendingAnswers(), 0);
        m_prompts.reset();
        m_folder.reset();
        TestSettings::clearAll();
        // Waits for windows whose deletion is deferred, so that the next test does not find an old
        // one as the active modal window or top-level widget.
        QTRY_COMPARE(QApplication::topLevelWidgets().size(), 0);
    }

    // New channel, three items, "Save feed as": the three files are written, the feed is
    // well-formed XML, and the document opens again from the recent files with its items.
    void newChannelSavedAndReopenedFromRecentFiles()
    {
        QTemporaryDir dir;
        trigger(*m_main, "New1");
        Tchannelchild *window = activeChannel();
        QVERIFY(window);
        QCOMPARE(window->caption(), "Untitled 1");
        for (const char *title : {"Cod", "Haddock", "Plaice"}) {
            child<QLineEdit>(window, "itemtitle")->setText(QLatin1String(title));
            child<QLineEdit>(window, "itemlink")->setText(QLatin1String("http://fish.example/") + title);
            // Adds the item from the two fields above to the channel. The next round fills the
            // fields again, giving three items in the order of the list.
            press(window, "SpeedButton1");
        }
        QVERIFY(window->isWindowModified());
        // Queued before the click, since the file dialog is asked for while the click is being
        // handled. One chosen name, fish.rss, leads to three files with the same base name.
        m_prompts->answerSaveFile(dir.filePath("fish.rss"));
        press(window, "ToolButton4");
        for (const char *name : {"fish.rss", "fish.xml", "fish.rds"})
            QVERIFY2(QFileInfo(dir.filePath(QLatin1String(name))).size() > 0, name);
        // Parses to the end of the file. A syntax error also makes atEnd() true, so the loop stops
        // in both cases and hasError() afterwards tells them apart.
        QXmlStreamReader xml(TestFiles::read(dir.filePath("fish.xml")));
        int items = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("item"))
                ++items;
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(items, 3);

        QVERIFY(!window->isWindowModified());
        // The feed just written is the one the upload offers, and another can be chosen.
        QString offered, chosen;
        // The callback captures locals by reference. That holds because trigger() below returns
        // after the upload window has closed, while they are still in scope.
        whenModal("Tfrm_upload", [&](QWidget *upload) {
            offered = child<QLineEdit>(upload, "sfeed")->text();
            m_prompts->answerOpenFile(dir.filePath("fish.rss"));
            press(upload, "sfeedButton");
            chosen = child<QLineEdit>(upload, "sfeed")->text();
            upload->close();
        });
        // Answers the one question that comes up in the course of this upload action. Were it not
        // asked, cleanup() would report the leftover answer.
        m_prompts->answerAsk(QMessageBox::Yes);
        trigger(*m_main, "Uploadfeed1");
        // The upload offers fish.xml although the name given in the save dialog was fish.rss; that
        // one can still be picked by hand.
        QCOMPARE(offered, dir.filePath("fish.xml"));
        QCOMPARE(chosen, dir.filePath("fish.rss"));

        trigger(*m_main, "CloseChild1"); // saved: closes without a question
        // Closing may finish in a later round of the event loop, hence the retry instead of a
        // single check.
        QTRY_VERIFY(m_main->channelWindows().isEmpty());
        // The list counts from 0 and the menu actions from 1, so entry 0 belongs to RecentFile1.
        // It is the .rds document that is remembered, not one of the feeds. On an empty list
        // value(0) gives an empty string and the comparison fails cleanly.
        QCOMPARE(m_main->recentFiles().value(0), dir.filePath("fish.rds"));
        trigger(*m_main, "RecentFile1");
        window = activeChannel();
        QVERIFY(window);
        QCOMPARE(window->caption(), dir.filePath("fish.rds"));
        QCOMPARE(itemTitles(window->channelTree()), (QStringList{"Cod", "Haddock", "Plaice"}));
    }

    // A feed imported over HTTP opens in a channel window; an item edited and saved leaves the
    // feed with all its items.
    void importedFeedEditedAndSavedKeepsItsItems()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        // The feed has to be served before the import is triggered, because the download happens
        // while the import window is open.
        server.setBody("/harbour.xml", kFeed);
        whenModal("Tfrm_import", [&](QWidget *import) {
            auto *address = child<QLineEdit>(import, "remoteresource");
            address->setText(server.url("/harbour.xml"));
            // Return in the address field starts the import. Once it is done the window closes,
            // and trigger() below comes back with the channel already open.
            QTest::keyClick(address, Qt::Key_Return);
        });
        trigger(*m_main, "ImportRSSfile1");
        Tchannelchild *window = activeChannel();
        QVERIFY(window);
        // The document takes its name from the feed's address: /harbour.xml becomes
        // data/harbour.rds, with the feed beside it as data/harbour.xml.
        const QString document = appPath("data/harbour.rds");
        QCOMPARE(window->caption(), document);
        const QStringList imported = itemTitles(window->channelTree());
        QCOMPARE(imported.size(), 3);

        const ChannelTree &tree = window->channelTree();
        const ChannelNode *gulls = nullptr;
        for (int i = 0; i < tree.topLevelCount(); ++i) {
            // Node texts carry a prefix, as in "Item - Gulls", so the end is compared. The pointer
            // is used before the tree is edited.
            if (tree.topLevel(i)->text().endsWith("Gulls"))
                gulls = tree.topLevel(i);
        }
        QVERIFY(gulls);
        // The edit action works on the current row of the view, so the node is first mapped to its
        // model index and selected.
        child<QTreeView>(window, "rsstree")->setCurrentIndex(window->treeModel()->indexFromNode(gulls));
        child<QAction>(window, "Editselectedrow1")->trigger();
        child<QLineEdit>(window, "u_title")->setText("Gulls at dawn");
        // Takes the changed title over into the tree; until then it is just text in a field.
        press(window, "SpeedButton5");
        QVERIFY(window->isWindowModified());
        // The caption is a document path: saved without asking for a name, but the feed it was
        // fetched as would be replaced, which is asked first. Its items have no guids, which is
        // offered once.
        m_prompts->answerAsk(QMessageBox::Yes);
        m_prompts->answerAsk(QMessageBox::Yes);
        press(window, "ToolButton2");
        QVERIFY(!window->isWindowModified());
        // The order matters: replacing the fetched feed is asked first, the guids second. value()
        // returns an empty string for a question that was not asked, so a missing one fails here
        // and does not read past the list.
        QCOMPARE(m_prompts->shownTexts().value(0),
                 QStringLiteral("harbour.xml already exists and was not written by this program. Replace it?"));
        QVERIFY2(m_prompts->shownTexts().value(1).endsWith("Give every item a permanent guid?"),
                 qPrintable(m_prompts->shownTexts().value(1)));
        // Matches a guid in its usual text form without braces: 32 lower-case hex digits and 4
        // hyphens make the 36 characters.
        const QRegularExpression guid("<guid isPermaLink=\"false\">([0-9a-f-]{36})</guid>");
        // Reads the feed from disk on each call, so calling it again after the second save
        // compares the new file with the old one.
        const auto guids = [&] {
            QStringList found;
            for (const auto &match : guid.globalMatch(TestFiles::read(appPath("data/harbour.xml"))))
                found << match.captured(1);
            return found;
        };
        const QStringList given = guids();
        QCOMPARE(given.size(), 3);
        // A set drops duplicates: had two items been given the same guid, its size would be 2, not
        // 3.
        QCOMPARE(QSet<QString>(given.cbegin(), given.cend()).size(), 3);
        // The guids are an edit of their own: undone, the window has changes; redone, it is as saved.
        window->undoEdit();
        QVERIFY(window->isWindowModified());
        window->redoEdit();
        QVERIFY(!window->isWindowModified());
        press(window, "ToolButton2"); // asked once only: the document remembers (both questions)
        QCOMPARE(m_prompts->shownTexts().size(), 2);
        // Saving again must keep the guids, as feed readers use them to recognise items they have
        // already shown.
        QCOMPARE(guids(), given);

        // Loaded into a fresh tree from the file, so the checks cover what was stored and not what
        // the open window still holds in memory.
        ChannelTree reread;
        QVERIFY(ChannelDocumentFile().LoadTreeFromFile(reread, document));
        QStringList titles = itemTitles(reread);
        QCOMPARE(titles.size(), 3);
        QVERIFY(titles.contains("Gulls at dawn"));
        QVERIFY(titles.contains("Tides") && titles.contains("Fog"));
        const QByteArray feed = TestFiles::read(appPath("data/harbour.xml"));
        for (const char *title : {"Tides", "Gulls at dawn", "Fog"})
            QVERIFY2(feed.contains(QByteArray("<title>") + title + "</title>"), title);
    }

    // Two blog entries, one with a picture from the disk, published and uploaded: the server
    // holds exactly what the published folder holds.
    void blogWithAPicturePublishedAndUploaded()
    {
        FtpTestServer ftp;
        QVERIFY2(ftp.isRunning(), qPrintable(ftp.errorString()));
        {
            // The block ends the store's life before the blog tool is opened, and sync() has
            // already written the values by then, so the program's windows can read them.
            SettingsStore settings;
            settings.setText("site", "http://blog.example/");
            settings.setFlag("b_preview", false);
            settings.setFlag("b_tofeed", true);
            settings.setFlag("b_uploadblog", true);
            settings.setText("b_sname", ftp.address());
            settings.setText("b_uname", FtpTestServer::kUser);
            settings.setProtectedText("b_pw", FtpTestServer::kPassword);
            settings.setText("b_rempath", "/");
            QVERIFY(settings.sync());
        }
        QTemporaryDir photos;
        // The file name has spaces on purpose: the program stores the picture as
        // "harbour-at-dusk.png", and that name is followed through template, entry, published
        // folder and server.
        QImage picture(24, 16, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(photos.filePath("harbour at dusk.png")));

        Tfrm_article *tool = startBlogTool();
        QVERIFY(tool);
        writeBlogEntry(tool, "Morning", "A calm sea.");
        press(tool, "addtoblog");
        writeBlogEntry(tool, "Evening", "The boats came in. ");
        // The picture lands at the cursor, behind the text just typed. The file dialog's answer
        // has to be queued before the action runs.
        m_prompts->answerOpenFile(photos.filePath("harbour at dusk.png"));
        child<QAction>(tool, "insertImageFileAction")->trigger();
        press(tool, "addtoblog");
        // Compared byte for byte: the picture is copied into the template folder, not encoded
        // anew.
        QCOMPARE(TestFiles::read(appPath("template/harbour-at-dusk.png")),
                 TestFiles::read(photos.filePath("harbour at dusk.png")));
        TBlogDatabase database;
        QVERIFY(database.connect(TBlogDatabase::defaultPath()));
        const QList<TBlogEntry> entries = BlogTestFolder::entries(database, TBlogDatabase::Table::Active).value();
        // Disconnected before publishing, so that this test's connection is not open beside the
        // program's own.
        database.disconnect();
        QCOMPARE(entries.size(), 2);
        QVERIFY2(entries.at(1).blogtext.contains("<img src=\"harbour-at-dusk.png\""),
                 qPrintable(entries.at(1).blogtext));
        // QTextEdit represents an embedded picture by U+FFFC in its plain text. The short text
        // must not carry that character along.
        QVERIFY(!entries.at(1).shortblogtext.contains(QChar::ObjectReplacementCharacter));

        bool uploaded = false;
        whenModal("Tfrm_publishblog", [&](QWidget *publish) {
            // Registered inside the outer callback and before Button2 is clicked, because that
            // click leads to the upload window and blocks until it is closed. The 30 s wait for
            // the inner window thus starts when the publish window is already there.
            whenModal("Tfrm_uploadblog", [&](QWidget *upload) {
                child<QPushButton>(upload, "btn_connect")->click();
                QTRY_VERIFY(child<QPushButton>(upload, "btn_upload")->isEnabled());
                child<QPushButton>(upload, "btn_upload")->click();
                // Uploading gets 15 s where QTRY_VERIFY would allow 5. A QTRY that fails returns
                // from this lambda alone, not from the test; `uploaded` then stays false and is
                // checked after the trigger.
                QTRY_VERIFY_WITH_TIMEOUT(!static_cast<Tfrm_uploadblog *>(upload)->isUploading(), 15000);
                uploaded = true;
                upload->close();
            });
            child<QPushButton>(publish, "Button2")->click();
        });
        child<QAction>(tool, "publishBlogAction")->trigger();
        QVERIFY(uploaded);

        const QMap<QString, QByteArray> published = filesBelow(appPath("published"));
        QVERIFY(published.contains("index.htm"));
        QVERIFY(published.contains("news.xml"));
        QVERIFY(published.contains("harbour-at-dusk.png"));
        QVERIFY(!published.value("news.xml").contains("\xef\xbf\xbc")); // no U+FFFC in the feed
        QMap<QString, QByteArray> onServer = filesBelow(ftp.home());
        // Beside the site, the server keeps the program's record of what it stored.
        QVERIFY(onServer.remove(QStringLiteral(".tallowmere-upload")) == 1);
        // Both key lists are sorted, so this finds missing files as well as surplus ones before
        // the contents are compared.
        QCOMPARE(onServer.keys(), published.keys());
        for (auto it = published.cbegin(); it != published.cend(); ++it) {
            // Pages and feeds go as text (the server stores its own line ends), pictures as they are.
            QByteArray expected = it.value();
            QByteArray stored = onServer.value(it.key());
            // Both sides are brought to "\n": "a\r\nb" published and "a\nb" stored count as equal.
            // Files outside the text group, such as the .png, have to match exactly.
            if (FtpClientPaths::isAsciiFileName(it.key())) {
                expected.replace("\r\n", "\n");
                stored.replace("\r\n", "\n");
            }
            QVERIFY2(stored == expected, qPrintable(it.key()));
        }
    }

    // A draft in the blog tool, then another entry double-clicked: the question comes, and
    // Cancel keeps the draft as it was.
    void blogDraftSurvivesADoubleClickOnAnotherEntry()
    {
        Tfrm_article *tool = startBlogTool();
        QVERIFY(tool);
        writeBlogEntry(tool, "Stored", "Already saved.");
        press(tool, "addtoblog");
        writeBlogEntry(tool, "Draft", "Half a thought");

        auto *list = child<QTreeView>(tool, "bloglist");
        // One entry has been stored so far, so row 0 is "Stored"; the draft is not in the list
        // yet.
        const QModelIndex stored = list->model()->index(0, 0);
        QVERIFY(stored.isValid());
        // The middle of the row, from the first column to the last.
        const QPoint where = (list->visualRect(stored) | list->visualRect(stored.siblingAtColumn(4))).center();
        // A single answer for both the click and the double-click: the question may come once, and
        // the check on shown() confirms that.
        m_prompts->answerAsk(QMessageBox::Cancel);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, where);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, where);
        QCOMPARE(m_prompts->shown().size(), 1);
        QCOMPARE(m_prompts->shown().first().kind, ScriptedPrompts::Kind::Ask);
        QCOMPARE(child<QLineEdit>(tool, "blogtitle")->text(), "Draft");
        QCOMPARE(child<HtmlEditSurface>(tool, "editor")->plainText(), "Half a thought");
        // Still NewEntry: had the double-click gone through, the tool would be working on the
        // stored entry instead of the draft.
        QCOMPARE(tool->mode(), Tfrm_article::Mode::NewEntry);

        // Leaving the program asks again; Discard lets it end.
        m_prompts->answerAsk(QMessageBox::Discard);
        // close() returns true when the window accepted closing, so a refusal over the unsaved
        // draft would fail here.
        QVERIFY(m_main->close());
        TBlogDatabase database;
        QVERIFY(database.connect(TBlogDatabase::defaultPath()));
        // Just "Stored" is in the table: neither Cancel nor Discard wrote the draft.
        QCOMPARE(BlogTestFolder::entries(database, TBlogDatabase::Table::Active)->size(), 1);
    }

    // Pictures of the main windows at a screen size, for looking at the layout, when
    // TALLOWMERE_SCREENSHOT_DIR names a folder (TALLOWMERE_SCREENSHOT_SIZE, default 1024x768).
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("TALLOWMERE_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("TALLOWMERE_SCREENSHOT_DIR not set");
        // "1024x768" splits into 1024 and 768. A missing part becomes an empty string and so a
        // size of 0, without an index error.
        const QStringList size = qEnvironmentVariable("TALLOWMERE_SCREENSHOT_SIZE", "1024x768").split('x');
        m_main->resize(size.value(0).toInt(), size.value(1).toInt());
        // The same pictures in another interface language (its message files are the build's).
        const QString language = qEnvironmentVariable("TALLOWMERE_SCREENSHOT_LANGUAGE");
        if (!language.isEmpty()) {
            // The app folder variable points to the build for this one call and is then put back,
            // so that the rest of the test works in the temporary folder again.
            const QByteArray appFolder = qgetenv("TALLOWMERE_APP_DIR");
            qputenv("TALLOWMERE_APP_DIR", TALLOWMERE_BUILD_APP_DIR);
            QCOMPARE(Localizer::apply(language), language);
            qputenv("TALLOWMERE_APP_DIR", appFolder);
        }
        // Keeps pictures of different languages apart: a setting that begins with "fr" gives names
        // like main-1024x768-fr.png, no setting gives main-1024x768.png.
        const QString suffix = language.isEmpty() ? QString() : QLatin1Char('-') + language.left(2);
        const auto shoot = [&](QWidget *widget, const QString &name) {
            // Gives layout and repainting 100 ms of event loop before the grab. A failed save
            // marks the test as failed but leaves just this lambda, so the remaining pictures are
            // still attempted.
            QTest::qWait(100);
            QVERIFY(widget->grab().save(QDir(folder).filePath(name + "-" + size.join('x') + suffix + ".png")));
        };
        shoot(m_main.get(), "main");

        trigger(*m_main, "New1");
        Tchannelchild *window = activeChannel();
        QVERIFY(window);
        for (const char *title : {"Cod and chips on a Friday evening by the harbour", "Haddock", "Plaice"}) {
            child<QLineEdit>(window, "itemtitle")->setText(QLatin1String(title));
            child<QLineEdit>(window, "itemlink")->setText("http://fish.example/");
            press(window, "SpeedButton1");
        }
        shoot(m_main.get(), "channel-new-item");
        const ChannelTree &tree = window->channelTree();
        // The last top-level node is the item added last; its row is made current because the edit
        // action works on that.
        const ChannelNode *last = tree.topLevel(tree.topLevelCount() - 1);
        child<QTreeView>(window, "rsstree")->setCurrentIndex(window->treeModel()->indexFromNode(last));
        child<QAction>(window, "Editselectedrow1")->trigger();
        shoot(m_main.get(), "channel-edit-item");
        child<QTabWidget>(window, "PageControl2")->setCurrentWidget(child<QWidget>(window, "PodcastPage"));
        shoot(m_main.get(), "channel-podcast");
        QScrollBar *podcastScroll =
            child<QWidget>(window, "PodcastPage")->findChild<QScrollArea *>()->verticalScrollBar();
        // The page is taller than its view, so a second picture is taken from the lower end.
        podcastScroll->setValue(podcastScroll->maximum());
        shoot(m_main.get(), "channel-podcast-end");
        // A second, empty channel, so that cascading and tiling have two windows to arrange.
        trigger(*m_main, "New1");
        trigger(*m_main, "WindowCascade1");
        shoot(m_main.get(), "cascade");
        trigger(*m_main, "WindowTileHorizontal1");
        shoot(m_main.get(), "tile");
        m_prompts->answerAsk(QMessageBox::Discard); // the channel with items; the new one is unchanged
        for (QMdiSubWindow *sub : m_main->mdiArea()->subWindowList())
            sub->close();

        // The validator's rows for a podcast with faults everywhere, on its Podcast tab.
        whenModal("Tfrm_validator", [&](QWidget *validator) {
            child<QLineEdit>(validator, "feedname")->setText(TALLOWMERE_TEST_DATA "/podcast-checks/faulty-show.xml");
            // The podcast checks read their lists from the build's folder, not the blog's copy.
            const QByteArray appFolder = qgetenv("TALLOWMERE_APP_DIR");
            // Set just around the click, which runs the checks before it returns; afterwards the
            // blog's temporary folder is in force again.
            qputenv("TALLOWMERE_APP_DIR", TALLOWMERE_BUILD_APP_DIR);
            child<QAbstractButton>(validator, "Button1")->click();
            qputenv("TALLOWMERE_APP_DIR", appFolder);
            auto *tabs = child<QTabWidget>(validator, "resultTabs");
            tabs->setCurrentWidget(child<QWidget>(validator, "podcastList"));
            shoot(validator, "validator-podcast");
            validator->close();
        });
        trigger(*m_main, "FeedValidator1");

        Tfrm_article *tool = startBlogTool();
        QVERIFY(tool);
        for (const char *title : {"Spring tides and the harbour wall", "A new camera for the boat", "Reading list"}) {
            writeBlogEntry(tool, QLatin1String(title), "Some words about it.");
            press(tool, "addtoblog");
        }
        shoot(m_main.get(), "blogtool");
        // Closed after the picture without pressing Button2, so nothing is published or uploaded
        // here.
        whenModal("Tfrm_publishblog", [&](QWidget *publish) {
            shoot(publish, "publish");
            publish->close();
        });
        child<QAction>(tool, "publishBlogAction")->trigger();
        if (!language.isEmpty())
            Localizer::apply(QStringLiteral("EXE"));
    }
};

// Supplies main() with a QApplication, which the widgets need, and runs the private slots in order
// of declaration, with init() and cleanup() around each test.
QTEST_MAIN(TestJourneys)
#include "tst_journeys.moc"
