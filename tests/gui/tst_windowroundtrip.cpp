// Real podcast feeds through the channel window, as a user would take them: import, open,
// change the last episode's title on the edit page, save. A namespace-aware reader must find
// the saved feed equal to the source but for that title. Runs over the shared podcast corpus
// when it is there (TALLOWMERE_PODCAST_CORPUS names another folder), else over the podcast
// feeds checked in under tests/data/roundtrip.
#include "FeedComparison.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"
#include "core/channel/ChannelItems.h"
#include "core/channel/ChannelTree.h"
#include "core/import/RssImporter.h"
#include "core/podcast/EpisodeItems.h"
#include "gui/channel/ChannelTreeModel.h"
#include "gui/channel/Tchannelchild.h"
#include "gui/common/ShellServices.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using FeedComparison::Element;

namespace {

// Each test copies a feed into a temporary folder, imports the copy to doc/feed.rds, and opens
// that document in a Tchannelchild window. The window is then driven through its own widgets and
// saved. The test destroys the window, parses the saved doc/feed.rss and the untouched source
// feed, and compares them as canonical strings taken through one RssView. The tests share an
// application folder, which has to be set in the environment before the first of them runs, and
// this silent shell, which swallows status, progress and recent-file calls.
class QuietShell final : public ShellServices
{
public:
    void statusmsg(const QString &) override {}
    void setProgressMaximum(int) override {}
    void setProgressPosition(int) override {}
    void addRecentFile(const QString &) override {}
};

// The folder of podcast feeds: the shared corpus beside the checkout (or beside the folder of
// worktrees), else the feeds checked in.
QString corpusFolder(QStringList *names)
{
    QStringList candidates;
    if (qEnvironmentVariableIsSet("TALLOWMERE_PODCAST_CORPUS"))
        candidates << qEnvironmentVariable("TALLOWMERE_PODCAST_CORPUS");
    candidates << QStringLiteral(TALLOWMERE_SOURCE_DIR "/../shared/corpus/rss/podcasts")
               << QStringLiteral(TALLOWMERE_SOURCE_DIR "/../../shared/corpus/rss/podcasts");
    // The first folder with a matching file wins, so the environment variable's folder goes ahead
    // of the two beside the checkout. A missing folder lists as empty and is passed over like an
    // empty one, and `names` is overwritten on each try.
    for (const QString &candidate : std::as_const(candidates)) {
        const QDir folder(candidate);
        *names = folder.entryList({QStringLiteral("*.xml"), QStringLiteral("*.rss")}, QDir::Files, QDir::Name);
        if (!names->isEmpty())
            return folder.absolutePath();
    }
    const QDir checkedIn(QStringLiteral(TALLOWMERE_TEST_DATA "/roundtrip"));
    *names = checkedIn.entryList({QStringLiteral("*_200.xml")}, QDir::Files, QDir::Name);
    return checkedIn.absolutePath();
}

// The ampersand must be escaped in the saved XML and come back as one character, so the title also
// tests escaping.
constexpr char kEditedTitle[] = "Edited title & more";

} // namespace

class TestWindowRoundTrip : public QObject
{
    Q_OBJECT

private:
    // Held as a member so that the folder outlasts each window; it is removed with the test
    // object.
    QTemporaryDir m_appDir;
    QuietShell m_shell;

private Q_SLOTS:
    // Qt Test runs this once before the other test functions and their data, so the variable is
    // set before a feed is imported or a window is made.
    void initTestCase()
    {
        QVERIFY(QDir(m_appDir.path()).mkpath(QStringLiteral("data")));
        qputenv("TALLOWMERE_APP_DIR", m_appDir.path().toUtf8());
    }

    void lastTitleEditedAndSaved_data()
    {
        QTest::addColumn<QString>("feed");
        QStringList names;
        const QString folder = corpusFolder(&names);
        // Guards against a run that passes because it found next to no feeds.
        QVERIFY2(names.size() >= 3, qPrintable(folder));
        qInfo("%lld feeds from %s", qlonglong(names.size()), qPrintable(folder));
        // The file name is the row name, so a failure names its feed and a single feed can be run
        // by itself.
        for (const QString &name : std::as_const(names))
            QTest::newRow(qPrintable(name)) << QDir(folder).filePath(name);
    }
    void lastTitleEditedAndSaved()
    {
        QFETCH(QString, feed);
        QTemporaryDir dir;
        // The import works on a copy; `feed` itself is only read, and serves below as the
        // reference.
        const QString source = dir.filePath(QStringLiteral("feed.xml"));
        QVERIFY(QFile::copy(feed, source));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("doc")));
        QString error;
        const QString document =
            RssImporter::importFile(source, &error, {}, dir.filePath(QStringLiteral("doc/feed.rds")));
        QVERIFY2(!document.isEmpty(), qPrintable(error));

        ScriptedPrompts prompts;
        auto window = std::make_unique<Tchannelchild>(&m_shell);
        QVERIFY(window->setform(Tchannelchild::FormMode::Existing, document));
        window->setDocumentPath(document);
        window->show();
        ChannelTree &tree = window->treeModel()->tree();

        // The last episode, opened on the edit page from the tree as a user opens it.
        const ChannelNode *last = nullptr;
        // Keeps overwriting `last`, so the final row that opens the item editor wins even if other
        // elements follow it. A feed without such a row fails the check below.
        for (int row = 0; row < tree.topLevelCount(); ++row) {
            if (ChannelItems::opensItemEditor(*tree.topLevel(row)))
                last = tree.topLevel(row);
        }
        QVERIFY(last);
        // The row is kept so that the node can be looked up again by place after the edit, without
        // relying on the old pointer.
        const int lastRow = last->row();
        window->findChild<QTreeView *>(QStringLiteral("rsstree"))
            ->setCurrentIndex(window->treeModel()->indexFromNode(last));
        window->findChild<QAction *>(QStringLiteral("Editselectedrow1"))->trigger();
        auto *title = window->findChild<QLineEdit *>(QStringLiteral("u_title"));
        QVERIFY(title && title->isVisible());
        title->setFocus();
        // With the old title selected, the first typed key replaces it.
        title->selectAll();
        QTest::keyClicks(title, QLatin1String(kEditedTitle));
        QTest::mouseClick(window->findChild<QToolButton *>(QStringLiteral("SpeedButton5")), Qt::LeftButton);
        QCOMPARE(tree.topLevel(lastRow)->text(), ChannelItems::caption(kEditedTitle)); // in its place

        // The answer is queued only if some episode lacks a guid. The check for zero pending
        // answers after the save then proves that the question was really asked.
        if (EpisodeItems::itemsWithoutGuid(tree) > 0)
            prompts.answerAsk(QMessageBox::No); // the offer of permanent guids: the feed as it was
        QVERIFY(window->saveDocument());
        QCOMPARE(prompts.pendingAnswers(), 0);
        QCoreApplication::processEvents(); // a change the save made (a guid it keeps) is saved already
        QVERIFY(!window->isWindowModified());
        window.reset();

        FeedComparison::Feed before, after;
        QVERIFY2(FeedComparison::parse(TestFiles::read(feed), &before, &error), qPrintable(error));
        QVERIFY2(FeedComparison::parse(TestFiles::read(dir.filePath(QStringLiteral("doc/feed.rss"))), &after, &error),
                 qPrintable(error));
        QCOMPARE(after.instructionsBeforeRoot, before.instructionsBeforeRoot);
        QCOMPARE(after.root.name, before.root.name);
        QCOMPARE(after.root.attributes, before.root.attributes);
        // Both feeds are viewed through the source's RSS namespace: a root named "rss" gives an
        // empty prefix, "{ns}rss" gives "{ns}".
        const FeedComparison::RssView rss(before.root);
        const Element *sourceChannel = rss.child(before.root, "channel");
        const Element *savedChannel = rss.child(after.root, "channel");
        QVERIFY(sourceChannel && savedChannel);
        // The flag fills in a missing image height of 31 and width of 88 on the source side only,
        // so the saved feed must hold those values itself.
        QCOMPARE(rss.channelElements(*savedChannel, false), rss.channelElements(*sourceChannel, true));

        QList<QStringList> sourceItems = rss.itemElements(*sourceChannel);
        QList<QStringList> savedItems = rss.itemElements(*savedChannel);
        // If the source has even one guid, nothing is dropped, and an added guid would show up as
        // a difference.
        if (!rss.anyGuid(sourceItems))
            rss.dropGeneratedGuid(savedItems);
        QCOMPARE(savedItems.size(), sourceItems.size());
        // The edited element, and only it, differs.
        const qsizetype edited = sourceItems.size() - 1;
        // The title is taken out of both lists, so the loop below can compare the edited item like
        // the others.
        rss.take(sourceItems[edited], "title");
        // Chopping the seven letters of "channel" leaves the namespace prefix, so without a
        // namespace the expected entry is title()"Edited title & more". The empty parentheses
        // demand a title without attributes, and the one-entry list demands exactly one title.
        QCOMPARE(rss.take(savedItems[edited], "title"),
                 QStringList{rss.child(before.root, "channel")->name.chopped(7) + QStringLiteral("title()\"")
                             + QLatin1String(kEditedTitle) + QLatin1Char('"')});
        for (qsizetype i = 0; i < sourceItems.size(); ++i)
            QCOMPARE(savedItems.at(i), sourceItems.at(i));
    }

    // An edit on the Podcast page changes its own element only: the show's podcast:locked "no"
    // and the rest of the channel stay as the feed had them.
    void podcastPageEditKeepsTheShow()
    {
        const QString feed = QStringLiteral(TALLOWMERE_TEST_DATA "/roundtrip/7579747_200.xml");
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("feed.xml"));
        QVERIFY(QFile::copy(feed, source));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("doc")));
        QString error;
        const QString document =
            RssImporter::importFile(source, &error, {}, dir.filePath(QStringLiteral("doc/feed.rds")));
        QVERIFY2(!document.isEmpty(), qPrintable(error));

        ScriptedPrompts prompts;
        auto window = std::make_unique<Tchannelchild>(&m_shell);
        QVERIFY(window->setform(Tchannelchild::FormMode::Existing, document));
        window->setDocumentPath(document);
        window->show();
        auto *pages = window->findChild<QTabWidget *>(QStringLiteral("PageControl2"));
        // Widgets on a tab page that is not current are not visible, so the page is switched
        // before the field is checked and typed into.
        pages->setCurrentWidget(window->findChild<QWidget *>(QStringLiteral("PodcastPage")));
        auto *author = window->findChild<QLineEdit *>(QStringLiteral("podcastAuthor"));
        QVERIFY(author && author->isVisible());
        author->setFocus();
        author->selectAll();
        QTest::keyClicks(author, QStringLiteral("New author"));
        // Tab moves the focus away, which makes the line edit report that editing has finished.
        QTest::keyClick(author, Qt::Key_Tab);
        QVERIFY(window->isWindowModified());
        QVERIFY(window->saveDocument());
        window.reset();

        FeedComparison::Feed before, after;
        QVERIFY2(FeedComparison::parse(TestFiles::read(feed), &before, &error), qPrintable(error));
        QVERIFY2(FeedComparison::parse(TestFiles::read(dir.filePath(QStringLiteral("doc/feed.rss"))), &after, &error),
                 qPrintable(error));
        const FeedComparison::RssView rss(before.root);
        const Element *sourceChannel = rss.child(before.root, "channel");
        const Element *savedChannel = rss.child(after.root, "channel");
        QVERIFY(sourceChannel && savedChannel);
        // The opening parenthesis ends the name in the canonical form, so longer names starting
        // with "author" do not match.
        const QString itunesAuthor = QStringLiteral("{http://www.itunes.com/dtds/podcast-1.0.dtd}author(");
        QStringList sourceElements = rss.channelElements(*sourceChannel, true);
        QStringList savedElements = rss.channelElements(*savedChannel, false);
        // removeIf returns how many entries it removed, so this also requires that the source had
        // exactly one such element.
        QCOMPARE(sourceElements.removeIf([&](const QString &e) { return e.startsWith(itunesAuthor); }), 1);
        QCOMPARE(savedElements.filter(itunesAuthor), QStringList{itunesAuthor + QStringLiteral(")\"New author\"")});
        savedElements.removeIf([&](const QString &e) { return e.startsWith(itunesAuthor); });
        // Makes sure the feed really has one locked element; its value is covered by the full
        // comparison that follows.
        QVERIFY(savedElements.filter(QStringLiteral("}locked(")).size() == 1);
        QCOMPARE(savedElements, sourceElements);
        // No generated guid is dropped here, so the items must match exactly as saved.
        QCOMPARE(rss.itemElements(*savedChannel), rss.itemElements(*sourceChannel));
    }
};

QTEST_MAIN(TestWindowRoundTrip)
#include "tst_windowroundtrip.moc"
