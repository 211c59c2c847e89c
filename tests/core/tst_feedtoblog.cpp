/*
 * Turns the items of a channel into blog entries, first through the FeedToBlog functions and then
 * through the feed-to-blog command run in this process. Channels are written as indented lines,
 * built into a tree and either passed on directly or saved to a document for the command. Results
 * are read back from the database over a connection of their own, so the checks see what was
 * stored. Before each test init() sets the locale, a fixed clock and a new folder, on which the
 * expected times, ids and counts depend; cleanup() takes them away again.
 */
#include "BlogTestFolder.h"
#include "TreeText.h"
#include "cli/CliCommands.h"
#include "core/blog/EntryDrafting.h"
#include "core/blog/FeedToBlog.h"
#include "core/blog/TBlogDatabase.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelTree.h"
#include "core/common/Clock.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

namespace {

// A channel with three items A, B, C among channel elements and an image.
const QByteArrayList kChannel = {
    "Title",
    "\tMy channel",
    "Link",
    "\thttp://example.com/",
    "Item - A",
    "\tTitle",
    "\t\tA",
    "\tLink",
    "\t\thttp://a/",
    "\tDescription",
    "\t\t<p>about A</p>",
    "\tAuthor",
    "\t\tAnn",
    "Image",
    "\tUrl",
    "\t\thttp://example.com/i.png",
    "\tTitle",
    "\t\tpic",
    "Item - B",
    "\tlink",
    "\t\thttp://b/",
    "\tTITLE",
    "\t\tB",
    "\tdescription",
    "\t\tabout B",
    "Item - C",
    "\tTitle",
    "\t\tC",
    "\tLink",
    "\t\thttp://c/",
    "\tDescription",
    "\t\t<p onclick=\"x()\">about C</p><script>steal()</script>",
    "\tAuthor",
    "\t\tCid",
};

// What a caller of the command would see: the exit status and the two output streams, kept apart
// so that a test can tell report rows from error messages.
struct CliRun
{
    int status;
    QString out;
    QString err;
};

// Calls the command in this process instead of starting a program, so it works with the fixed
// clock and the locale set by init().
CliRun run(const QStringList &args)
{
    QBuffer out, err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    const int status = runCli(args, out, err);
    return {status, QString::fromUtf8(out.data()), QString::fromUtf8(err.data())};
}

// Opens and closes its own connection for each call. An empty list comes back for an empty table
// and also when the database cannot be opened or read.
QList<TBlogEntry> activeEntries()
{
    TBlogDatabase database;
    if (!database.connect(TBlogDatabase::defaultPath()))
        return {};
    return BlogTestFolder::entries(database, TBlogDatabase::Table::Active).value_or(QList<TBlogEntry>());
}

} // namespace

// The tests share the clock and the current folder. Every test starts from an empty blog, which is
// why ids and entry counts can be given as plain numbers.
class TestFeedToBlog : public QObject
{
    Q_OBJECT

    std::unique_ptr<BlogTestFolder> m_folder;
    // This moment is the source of the expected "9:05:09 PM", "12/14/2003" and "December". Clock
    // holds a pointer to it between init() and cleanup().
    FixedClock m_clock{QDateTime(QDate(2003, 12, 14), QTime(21, 5, 9))};

    // Saves the lines as a channel document and returns its path. QVERIFY can only be used in
    // functions returning void, so a failed write ends the program through qFatal(). A second call
    // in one test overwrites the first document.
    QString writeChannel(const QByteArrayList &lines)
    {
        ChannelTree tree;
        TreeText::build(tree, lines);
        const QString path = m_folder->path() + QStringLiteral("/feed.rds");
        if (!ChannelDocumentFile().SaveTreeToFile(tree, path))
            qFatal("cannot write the channel");
        return path;
    }

private Q_SLOTS:
    void init()
    {
        // Times and dates in the report follow the default locale, so it is fixed here to keep the
        // result independent of the machine's settings.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Clock::setCurrent(&m_clock);
        m_folder = std::make_unique<BlogTestFolder>();
        QVERIFY(m_folder->isValid());
    }
    void cleanup()
    {
        m_folder.reset();
        // Clears the pointer to m_clock, so that the clock set for this test does not stay in
        // force after it.
        Clock::setCurrent(nullptr);
        QLocale::setDefault(QLocale::c());
    }

    void articleListRunsBackwardsAndDropsTheRest()
    {
        ChannelTree tree;
        TreeText::build(tree, kChannel);
        // Works on the tree it is given and takes everything but the items out of it, so a caller
        // that still needs the whole channel has to pass a copy. Numbers start at 1 with the last
        // item: C is 1, B is 2, A is 3.
        const QList<FeedToBlog::Article> articles = FeedToBlog::buildArticleList(tree);
        QCOMPARE(articles.size(), 3);
        QCOMPARE(articles.at(0).number, 1);
        QCOMPARE(articles.at(0).title, QStringLiteral("C"));
        QCOMPARE(articles.at(1).title, QStringLiteral("B"));
        QCOMPARE(articles.at(2).title, QStringLiteral("A"));
        QCOMPARE(articles.at(2).number, 3);
        QCOMPARE(articles.at(2).item->text(), QByteArray("Item - A"));
        // Only the items are left in the copy.
        QCOMPARE(tree.topLevelCount(), 3);
        for (int row = 0; row < 3; ++row)
            QVERIFY(tree.topLevel(row)->text().startsWith("Item - "));
    }

    void itemsBecomeEntries()
    {
        ChannelTree tree;
        TreeText::build(tree, kChannel);
        TBlogDatabase database;
        QVERIFY(database.connect(TBlogDatabase::defaultPath()));
        QList<FeedToBlog::Outcome> outcomes;
        // Each article points to a node in the tree, so the tree has to outlive the list.
        for (const FeedToBlog::Article &article : FeedToBlog::buildArticleList(tree))
            outcomes << FeedToBlog::addtotable(database, FeedToBlog::readItem(*article.item));
        database.disconnect();

        const QList<TBlogEntry> entries = activeEntries();
        QCOMPARE(entries.size(), 3);
        // Appended C, B, A: A, the first item of the channel, has the highest id.
        QCOMPARE(entries.at(0).title, QStringLiteral("C"));
        QCOMPARE(entries.at(2).title, QStringLiteral("A"));
        QCOMPARE(entries.at(2).id, 3);
        QCOMPARE(outcomes.at(2).id, 3);

        // B is the item with markers in mixed case ("link", "TITLE", "description"), so these
        // checks also show that case does not matter. It has no author, hence "Unknown", and its
        // title is used as the link's description too.
        const TBlogEntry &b = entries.at(1);
        QCOMPARE(b.link, QStringLiteral("http://b/"));
        QCOMPARE(b.linkdes, QStringLiteral("B"));
        QCOMPARE(b.blogtext, QStringLiteral("about B"));
        QCOMPARE(b.shortblogtext, QStringLiteral("about B"));
        QCOMPARE(b.author, QStringLiteral("Unknown"));
        QCOMPARE(b.category, QStringLiteral("Feed"));
        QCOMPARE(b.date, QStringLiteral("12/14/2003"));
        QCOMPARE(b.month, QStringLiteral("December"));
        // JX followed by 32 upper-case hexadecimal digits. The next check makes sure that two
        // entries of one run do not share a guid.
        QVERIFY(QRegularExpression(QStringLiteral("^JX[0-9A-F]{32}$")).match(b.guid).hasMatch());
        QVERIFY(b.guid != entries.at(0).guid);

        // What could run in a reader's browser never reaches the blog.
        QCOMPARE(entries.at(0).blogtext, QStringLiteral("<p>about C</p>"));
        // The short text is plain text, as the entry editor stores it.
        QCOMPARE(entries.at(0).shortblogtext, QStringLiteral("about C"));
        QCOMPARE(entries.at(0).author, QStringLiteral("Cid"));
        for (const FeedToBlog::Outcome &outcome : outcomes) {
            QVERIFY(outcome.added);
            QCOMPARE(outcome.status, QStringLiteral("Ok"));
            QCOMPARE(outcome.message, QStringLiteral("Succesfully added to blog database"));
        }
    }

    // Title, author and link are stored as the text they are (publishing escapes them); the
    // short text is the plain text of the cleaned description, never markup.
    void valuesAreStoredAsPlainText()
    {
        ChannelTree tree;
        TreeText::build(tree, {"Item - x", "\tTitle", "\t\t</title><script>alert(1)</script>", "\tLink",
                               "\t\tjavascript:alert(2)", "\tDescription",
                               "\t\t<p>write <b>word</b> &amp; <script>alert(3)</script>more</p>", "\tAuthor",
                               "\t\t<img src=x onerror=alert(4)>"});
        // entryFor() builds the entry without a database, so the conversion is tested by itself.
        const TBlogEntry entry = FeedToBlog::entryFor(FeedToBlog::readItem(*tree.topLevel(0)));
        QCOMPARE(entry.title, QStringLiteral("</title><script>alert(1)</script>"));
        QCOMPARE(entry.author, QStringLiteral("<img src=x onerror=alert(4)>"));
        QCOMPARE(entry.link, QStringLiteral("javascript:alert(2)"));
        // The b tags are dropped but their word stays, &amp; becomes a plain ampersand, and the
        // script element goes together with its content.
        QCOMPARE(entry.shortblogtext, QStringLiteral("write word & more"));
        QVERIFY(!entry.blogtext.contains(QStringLiteral("script")));
    }

    // A long description gets the short text every new entry gets (the blog tool's and the
    // command line's): its first 200 characters of plain text, not the whole of it.
    void longDescriptionIsCutLikeEveryEntry_data()
    {
        QTest::addColumn<QByteArray>("description");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one paragraph") << "<p>" + QByteArray(300, 'w') + "</p>" << QString(200, 'w');
        // The paragraph break counts as one character: 150 a, one line feed and 49 b make 200.
        QTest::newRow("two paragraphs") << "<p>" + QByteArray(150, 'a') + "</p><p>" + QByteArray(150, 'b') + "</p>"
                                        << QString(150, 'a') + QLatin1Char('\n') + QString(49, 'b');
        // The character after the 199 f takes two UTF-16 units, at positions 199 and 200. A cut
        // after 200 units would keep half of it, so it is left out whole and the result has 199.
        QTest::newRow("surrogate at the cut") << QByteArray(199, 'f') + "\xF0\x9F\x98\x80 tail" << QString(199, 'f');
    }
    void longDescriptionIsCutLikeEveryEntry()
    {
        QFETCH(QByteArray, description);
        QFETCH(QString, expected);
        ChannelTree tree;
        TreeText::build(
            tree, {"Item - x", "\tTitle", "\t\tx", "\tLink", "\t\thttp://x/", "\tDescription", "\t\t" + description});
        const TBlogEntry entry = FeedToBlog::entryFor(FeedToBlog::readItem(*tree.topLevel(0)));
        QCOMPARE(entry.shortblogtext, expected);
        // The short text must equal what EntryDrafting makes of the stored blogtext, which ties it
        // to the cleaned description and not to the raw one.
        QCOMPARE(entry.shortblogtext, EntryDrafting::shortTextOfHtml(entry.blogtext));
    }

    // Each row leaves out one of title, link and description. None of them has an author, which is
    // not needed for an item to be complete.
    void incompleteItemsAreNotAdded_data()
    {
        QTest::addColumn<QByteArrayList>("item");
        QTest::newRow("no description") << QByteArrayList{"Item - X", "\tTitle", "\t\tX", "\tLink", "\t\thttp://x/"};
        QTest::newRow("no link") << QByteArrayList{"Item - X", "\tTitle", "\t\tX", "\tDescription", "\t\td"};
        QTest::newRow("no title") << QByteArrayList{"Item - X", "\tLink", "\t\thttp://x/", "\tDescription", "\t\td"};
    }
    void incompleteItemsAreNotAdded()
    {
        QFETCH(QByteArrayList, item);
        ChannelTree tree;
        TreeText::build(tree, item);
        const FeedToBlog::ItemValues values = FeedToBlog::readItem(*tree.topLevel(0));
        QVERIFY(!values.isComplete());
        TBlogDatabase database;
        QVERIFY(database.connect(TBlogDatabase::defaultPath()));
        // addtotable() is called although isComplete() is false: it has to refuse such values
        // itself and leave the table unchanged.
        const FeedToBlog::Outcome outcome = FeedToBlog::addtotable(database, values);
        QVERIFY(!outcome.added);
        QCOMPARE(outcome.status, QStringLiteral("Error"));
        QCOMPARE(outcome.message, QStringLiteral("Entry could be missing in feed."));
        QCOMPARE(outcome.statusBarText, QStringLiteral("Not added to blog database"));
        QCOMPARE(BlogTestFolder::entryCount(database, TBlogDatabase::Table::Active), 0);
    }

    void commandLineAddsAllOrTheNumberedItems()
    {
        QByteArrayList lines = kChannel;
        // A fourth item, first in the channel, without a description: row 4, reported as row 3.
        lines = QByteArrayList{"Item - D", "\tTitle", "\t\tD", "\tLink", "\t\thttp://d/"} + lines;
        // Counted from the end of the channel, C is 1, B is 2, A is 3 and D is 4. The --item
        // option takes these numbers, while the report's first column starts at 0, so items 2 and
        // 4 appear as rows 1 and 3.
        const QString path = writeChannel(lines);

        CliRun result = run({"feed-to-blog", path, "--item", "2", "--item", "4"});
        QCOMPARE(result.status, 1); // D could not be added
        QCOMPARE(result.out, QStringLiteral("1\tOk\tSuccesfully added to blog database\t9:05:09 PM\n"
                                            "3\tError\tEntry could be missing in feed.\t9:05:09 PM\n"));
        // One failed item makes the status 1 but does not undo the others: B is in the blog.
        QCOMPARE(activeEntries().size(), 1);
        QCOMPARE(activeEntries().at(0).title, QStringLiteral("B"));

        result = run({"feed-to-blog", path, "--item", "1"});
        QCOMPARE(result.status, 0);
        QCOMPARE(activeEntries().at(1).title, QStringLiteral("C"));

        // A number past the last item, a value that is not a number and a call without a document
        // all give status 1. The count of 2 afterwards shows that none of them added anything.
        QCOMPARE(run({"feed-to-blog", path, "--item", "5"}).status, 1);
        QCOMPARE(run({"feed-to-blog", path, "--item", "x"}).status, 1);
        QCOMPARE(run({"feed-to-blog"}).status, 1);
        QCOMPARE(activeEntries().size(), 2);

        // Without --item all four items are reported. D fails again, while A, B and C are added
        // although B and C are in the blog already, so 2 entries become 5.
        result = run({"feed-to-blog", path});
        QCOMPARE(result.out.count(QLatin1Char('\n')), 4);
        QCOMPARE(activeEntries().size(), 5);
    }

    // "Ok" is said only of an entry that is in the file: when the run's entries cannot be
    // committed (a reader keeps the file for longer than the busy time-out), every row says
    // Error and nothing is added.
    void commandLineReportsOnlyCommittedEntriesAsAdded()
    {
        const QString path = writeChannel(kChannel);
        {
            QSqlDatabase reader = QSqlDatabase::addDatabase("QSQLITE", "reader");
            reader.setDatabaseName(TBlogDatabase::defaultPath());
            QVERIFY(reader.open());
            QSqlQuery read(reader);
            // A plain BEGIN takes no lock in SQLite. The SELECT after it takes a shared one, which
            // lasts as long as the transaction and keeps the command from committing.
            QVERIFY(read.exec("BEGIN"));
            QVERIFY(read.exec("SELECT count(*) FROM blogtable") && read.next());
            const CliRun result = run({"feed-to-blog", path});
            QCOMPARE(result.status, 1);
            QCOMPARE(result.out, QStringLiteral("0\tError\tEntry could be missing in feed.\t9:05:09 PM\n"
                                                "1\tError\tEntry could be missing in feed.\t9:05:09 PM\n"
                                                "2\tError\tEntry could be missing in feed.\t9:05:09 PM\n"));
            QVERIFY2(result.err.contains("locked"), qPrintable(result.err));
            // Ends the open SELECT before the rollback, so that nothing still holds the file when
            // the command is run again below.
            read.finish();
            QVERIFY(read.exec("ROLLBACK"));
            reader.close();
        }
        // Called after the block because the connection may be removed only once no QSqlDatabase
        // or QSqlQuery object uses it any more.
        QSqlDatabase::removeDatabase("reader");
        QVERIFY(activeEntries().isEmpty());

        // Without the reader the same run adds all three, each row once.
        const CliRun result = run({"feed-to-blog", path});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out.count(QStringLiteral("\tOk\t")), 3);
        QCOMPARE(activeEntries().size(), 3);
    }

    void commandLineOnAChannelWithoutItems()
    {
        const QString path = writeChannel({"Title", "\tEmpty"});
        // A channel without items counts as an error: the message goes to the error stream and the
        // blog stays empty.
        const CliRun result = run({"feed-to-blog", path});
        QCOMPARE(result.status, 1);
        QCOMPARE(result.err, QStringLiteral("You did not select any articles to export, please correct this.\n"));
        QVERIFY(activeEntries().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFeedToBlog)
#include "tst_feedtoblog.moc"
