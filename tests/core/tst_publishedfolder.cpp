#include "BlogTestFolder.h"
#include "FileSizeLimit.h"
#include "core/blog/BlogPublisher.h"
#include "core/blog/PublishedFolder.h"
#include "core/blog/TBlogDatabase.h"
#include "core/common/Clock.h"

#include <QElapsedTimer>
#include <QLockFile>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QTest>

#include <cstdio>
#include <ctime>
#include <unistd.h>

using Result = BlogPublisher::Result;

namespace {

// A file that cannot be opened reads as empty, just like a file of no bytes, so two equal results
// alone do not prove that either file exists.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly truncates, so old content is replaced as a whole. The result is true only when the
// file opened and write() took the full number of bytes.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every file below a folder, by relative path, with its bytes.
QMap<QString, QByteArray> contentOf(const QString &folder)
{
    // The map sorts by path, so two folders compare equal whatever order the directory walk
    // returns.
    QMap<QString, QByteArray> files;
    // Hidden files are listed too, so a hidden leftover in one of two folders shows up as a
    // difference.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), readFile(path));
    }
    return files;
}

} // namespace

class TestPublishedFolder : public QObject
{
    Q_OBJECT

    std::unique_ptr<BlogTestFolder> m_folder;
    // Used by the publisher and by code that asks Clock. The time stands still, so two runs that
    // are compared cannot differ by the moment they ran.
    FixedClock m_clock{QDateTime(QDate(2024, 5, 14), QTime(9, 30, 0))};

    QString appPath(const QString &relative) const { return m_folder->path() + QLatin1Char('/') + relative; }

    BlogPublishFolders folders(const QString &published) const
    {
        return {TBlogDatabase::defaultPath(), appPath(QStringLiteral("template")), appPath(published)};
    }

    // Runs one publish with settings that stay the same except for rebuild, so differences in the
    // output come from the data and the folders. Each call makes its own publisher, and counts and
    // error are filled in after a failed run too. The result is handed back instead of checked
    // here: QCOMPARE leaves with a plain return, which a function with a return value does not
    // allow, and one test expects a failure.
    Result publish(const QString &published, bool rebuild, BlogPublisher::OutputCounts *counts = nullptr,
                   QString *error = nullptr)
    {
        BlogPublishOptions options;
        options.information = {1, QStringLiteral("Harbour"), QStringLiteral("Owner"), QStringLiteral("o@example.org"),
                               QString()};
        options.generateFeed = true;
        options.channelTitle = QStringLiteral("Harbour");
        options.channelDescription = BlogPublisher::defaultChannelDescription();
        options.blogPath = QStringLiteral("https://example.org/blog/");
        options.rebuild = rebuild;
        BlogPublisher publisher(folders(published), m_clock);
        const Result result = publisher.publish(options, {});
        if (counts)
            *counts = publisher.outputCounts();
        if (error)
            *error = publisher.lastError();
        return result;
    }

    // Builds an entry in memory only; a test has to append it. The guid is new on each call, and
    // the short text is the first 200 characters at most.
    TBlogEntry entry(const QString &title, const QString &body) const
    {
        TBlogEntry e;
        e.title = title;
        e.author = QStringLiteral("Ann");
        e.link = QStringLiteral("https://example.com/") + title;
        e.linkdes = QStringLiteral("about it");
        e.blogtext = body;
        e.shortblogtext = body.left(200);
        e.guid = TBlogDatabase::new_entry_guid();
        return e;
    }

private Q_SLOTS:
    void init()
    {
        // Text formatted with the default locale would otherwise follow the settings of the
        // machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Clock::setCurrent(&m_clock);
        m_folder = std::make_unique<BlogTestFolder>();
        QVERIFY(m_folder->isValid());
        QVERIFY(QDir(m_folder->path()).mkpath(QStringLiteral("published")));
        QVERIFY(m_folder->copyShippedTemplates());
    }
    void cleanup()
    {
        // Qt Test calls cleanup() after a failed test as well, so neither the folder nor the
        // replaced clock reaches the next one.
        m_folder.reset();
        Clock::setCurrent(nullptr);
    }

    // After every kind of change the folder a run leaves equals what a run into an empty folder
    // makes, and a run writes only the files the change touches.
    void equalsARunIntoAnEmptyFolder()
    {
        TBlogDatabase db;
        QVERIFY(db.connect(TBlogDatabase::defaultPath()));
        QList<int> ids;
        for (int i = 0; i < 6; ++i) {
            const auto id = db.append_entry(
                entry(QStringLiteral("Entry %1").arg(i), QStringLiteral("<p>Day %1 at the harbour.</p>").arg(i)));
            QVERIFY(id);
            QCOMPARE(db.redate_entry(*id, QDate(2024, 1 + i % 4, 3 + i)), TBlogDatabase::Result::Done);
            ids << *id;
        }

        int step = 0;
        const auto check = [&](const char *what, int mostWritten, int deleted) {
            ++step;
            BlogPublisher::OutputCounts counts;
            QString error;
            QCOMPARE(publish(QStringLiteral("published"), false, &counts, &error), Result::Done);
            const QString fresh = QStringLiteral("fresh%1").arg(step);
            QVERIFY(QDir(m_folder->path()).mkpath(fresh));
            QCOMPARE(publish(fresh, true), Result::Done);
            const QMap<QString, QByteArray> got = contentOf(appPath(QStringLiteral("published")));
            const QMap<QString, QByteArray> expected = contentOf(appPath(fresh));
            QVERIFY2(got.keys() == expected.keys(), what);
            for (auto it = expected.cbegin(); it != expected.cend(); ++it)
                QVERIFY2(got.value(it.key()) == it.value(), qPrintable(QString::fromLatin1(what) + ": " + it.key()));
            QVERIFY2(mostWritten < 0 || counts.written <= mostWritten,
                     qPrintable(QStringLiteral("%1: %2 written").arg(QLatin1String(what)).arg(counts.written)));
            QVERIFY2(deleted < 0 || counts.deleted == deleted,
                     qPrintable(QStringLiteral("%1: %2 deleted").arg(QLatin1String(what)).arg(counts.deleted)));
            QCOMPARE(counts.written + counts.unchanged, expected.size());
        };

        // The start page and the month index are written in steps by every run.
        check("first run", -1, 0);
        check("nothing changed", 2, 0);

        TBlogEntry edited = db.find_entry(TBlogDatabase::Table::Active, ids.at(2)).value();
        edited.blogtext = QStringLiteral("<p>Corrected.</p>");
        QCOMPARE(db.update_entry_by_key(edited.key, edited), TBlogDatabase::Result::Done);
        check("edit", 6, 0); // the entry's page keeps its name

        const auto added = db.append_entry(entry(QStringLiteral("New one"), QStringLiteral("<p>New.</p>")));
        QVERIFY(added);
        check("add", 6, 0);

        QCOMPARE(db.archive_entry(ids.at(0)), TBlogDatabase::Result::Done);
        check("archive", 8, -1);

        const int archivedId = BlogTestFolder::entries(db, TBlogDatabase::Table::Archived).value().first().id;
        QCOMPARE(db.restore_entry(archivedId), TBlogDatabase::Result::Done);
        check("restore", 8, -1);

        QCOMPARE(db.delete_entry(ids.at(4)), TBlogDatabase::Result::Done);
        check("delete", 6, 1);

        // A changed entry template touches every entry page; a changed stylesheet is copied again.
        QFile blogs(appPath(QStringLiteral("template/blogs.htm")));
        QVERIFY(blogs.open(QIODevice::Append));
        blogs.write("<!-- changed -->\r\n");
        blogs.close();
        check("entry template", -1, 0);
        QVERIFY(writeFile(appPath(QStringLiteral("template/style.css")), "body { color: navy; }\n"));
        check("stylesheet", 3, 0);

        // Files changed or added by hand in the folder are put right.
        const QString published = appPath(QStringLiteral("published"));
        QVERIFY(writeFile(published + QStringLiteral("/blogentries.htm"), "edited by hand"));
        QVERIFY(writeFile(published + QStringLiteral("/stray.htm"), "not ours"));
        QVERIFY(QFile::remove(published + QStringLiteral("/news.xml")));
        check("hand edits", 5, 1);
        db.disconnect();
    }

    // "Rebuild everything" writes every file again.
    void rebuildWritesEverything()
    {
        TBlogDatabase db;
        QVERIFY(db.connect(TBlogDatabase::defaultPath()));
        QVERIFY(db.append_entry(entry(QStringLiteral("One"), QStringLiteral("<p>1</p>"))));
        db.disconnect();
        BlogPublisher::OutputCounts counts;
        QCOMPARE(publish(QStringLiteral("published"), false, &counts), Result::Done);
        // The first run starts from an empty folder, so its count is the number of files the blog
        // has.
        const int files = counts.written;
        QCOMPARE(publish(QStringLiteral("published"), true, &counts), Result::Done);
        QCOMPARE(counts.written, files);
        QCOMPARE(counts.unchanged, 0);
    }

    // A full disk: the page that does not fit is not left truncated, the page it replaces stays
    // whole, and the message names the file and the system's reason.
    void failedWriteKeepsTheOldPage()
    {
        TBlogDatabase db;
        QVERIFY(db.connect(TBlogDatabase::defaultPath()));
        const auto id = db.append_entry(entry(QStringLiteral("Small"), QStringLiteral("<p>small</p>")));
        QVERIFY(id);
        QCOMPARE(publish(QStringLiteral("published"), false), Result::Done);
        const QMap<QString, QByteArray> before = contentOf(appPath(QStringLiteral("published")));
        const QString oldPage = db.find_entry(TBlogDatabase::Table::Active, *id).value().guid + ".htm";
        TBlogEntry large = db.find_entry(TBlogDatabase::Table::Active, *id).value();
        large.blogtext = QStringLiteral("<p>%1</p>").arg(QString(300 * 1024, QLatin1Char('x')));
        QCOMPARE(db.update_entry_by_key(large.key, large), TBlogDatabase::Result::Done);
        // An edit keeps the entry's page name: the large page replaces the small one in place.
        QCOMPARE(db.find_entry(TBlogDatabase::Table::Active, *id).value().guid + ".htm", oldPage);
        db.disconnect();

        QString error;
        {
            FileSizeLimit limit(200 * 1024);
            QCOMPARE(publish(QStringLiteral("published"), false, nullptr, &error), Result::Failed);
        }
        const QString page = QDir::toNativeSeparators(appPath(QStringLiteral("published/") + oldPage));
        QVERIFY2(error.contains(page) && error.contains(QLatin1String("File too large")), qPrintable(error));
        const QMap<QString, QByteArray> after = contentOf(appPath(QStringLiteral("published")));
        // A broken run deletes nothing: the old page is still there, whole.
        QCOMPARE(after.value(oldPage), before.value(oldPage));
        QVERIFY(!after.value(oldPage).isEmpty());
        QVERIFY(
            QDir(appPath(QStringLiteral("published"))).entryList(QDir::Hidden | QDir::Files).filter(".part").isEmpty());

        // With room again the next run completes and equals a run into an empty folder.
        QCOMPARE(publish(QStringLiteral("published"), false), Result::Done);
        QVERIFY(QDir(m_folder->path()).mkpath(QStringLiteral("fresh")));
        QCOMPARE(publish(QStringLiteral("fresh"), true), Result::Done);
        QCOMPARE(contentOf(appPath(QStringLiteral("published"))), contentOf(appPath(QStringLiteral("fresh"))));
    }

    // A link in the published folder never leads a run outside it: not a subfolder that is a
    // link to elsewhere named by a manifest line, not a page that is a link to a file
    // elsewhere. Both the ordinary run and "Rebuild everything".
    void neverReachesOutsideTheFolder_data()
    {
        QTest::addColumn<bool>("rebuild");
        QTest::newRow("incremental") << false;
        QTest::newRow("rebuild") << true;
    }
    void neverReachesOutsideTheFolder()
    {
        QFETCH(bool, rebuild);
        TBlogDatabase db;
        QVERIFY(db.connect(TBlogDatabase::defaultPath()));
        QVERIFY(db.append_entry(entry(QStringLiteral("One"), QStringLiteral("<p>1</p>"))));
        db.disconnect();
        QCOMPARE(publish(QStringLiteral("published"), false), Result::Done);

        const QString outside = appPath(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(outside));
        QVERIFY(writeFile(outside + QStringLiteral("/victim.txt"), "keep me"));
        QVERIFY(writeFile(outside + QStringLiteral("/index.htm"), "keep me too"));
        const QString published = appPath(QStringLiteral("published"));
        QVERIFY(QFile::link(outside, published + QStringLiteral("/sub")));
        QVERIFY(QFile::remove(published + QStringLiteral("/index.htm")));
        QVERIFY(QFile::link(outside + QStringLiteral("/index.htm"), published + QStringLiteral("/index.htm")));
        // The lines a hostile or damaged manifest might hold, added to the last run's.
        const QByteArray hash = PublishedFolder::contentHash("keep me");
        QByteArray hostile = readFile(QStringLiteral(
            TALLOWMERE_TEST_DATA "/regressions/published_manifest/lines-through-a-linked-folder.manifest"));
        QVERIFY(hostile.contains("sub/victim.txt"));
        hostile = hostile.mid(hostile.indexOf('\n') + 1).replace("HASH", hash);
        QFile manifest(PublishedFolder::manifestPath(published));
        QVERIFY(manifest.open(QIODevice::Append));
        manifest.write(hostile);
        manifest.write(hash + "\t7\t0\t" + QFile::encodeName(outside) + "/victim.txt\n");
        manifest.close();

        BlogPublisher::OutputCounts counts;
        QString error;
        QCOMPARE(publish(QStringLiteral("published"), rebuild, &counts, &error), Result::Done);
        QCOMPARE(readFile(outside + QStringLiteral("/victim.txt")), QByteArray("keep me"));
        QCOMPARE(readFile(outside + QStringLiteral("/index.htm")), QByteArray("keep me too"));
        // The start page is a file of the folder again, and the link to the folder elsewhere
        // is not counted as deleted, nor is anything behind it.
        QVERIFY(!QFileInfo(published + QStringLiteral("/index.htm")).isSymLink());
        QVERIFY(readFile(published + QStringLiteral("/index.htm")).contains("<html"));
        QCOMPARE(counts.deleted, 0);
        QVERIFY(!readFile(PublishedFolder::manifestPath(published)).contains("victim"));
    }

    // One run at a time in one folder: a second one waits briefly, then says plainly that a
    // publish is running and touches nothing.
    void onePublishAtATime()
    {
        TBlogDatabase db;
        QVERIFY(db.connect(TBlogDatabase::defaultPath()));
        QVERIFY(db.append_entry(entry(QStringLiteral("One"), QStringLiteral("<p>1</p>"))));
        db.disconnect();
        const QString published = appPath(QStringLiteral("published"));
        QLockFile running(published + QStringLiteral(".lock"));
        QVERIFY(running.tryLock(0));

        BlogPublishOptions options;
        options.lockWaitMs = 200;
        BlogPublisher publisher(folders(QStringLiteral("published")), m_clock);
        QElapsedTimer waited;
        waited.start();
        QCOMPARE(publisher.publish(options, {}), Result::Failed);
        QVERIFY(waited.elapsed() >= 150);
        QVERIFY2(publisher.lastError().contains(QLatin1String("A publish of this blog is running already")),
                 qPrintable(publisher.lastError()));
        QVERIFY(QDir(published).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

        // Once the other run is over the next one goes through.
        running.unlock();
        QCOMPARE(publisher.publish(options, {}), Result::Done);
        QVERIFY(QFile::exists(published + QStringLiteral("/index.htm")));
    }

    // A run that would drop the feed the last run wrote does so only when asked to.
    void feedIsRemovedOnlyWhenAsked()
    {
        TBlogDatabase db;
        QVERIFY(db.connect(TBlogDatabase::defaultPath()));
        QVERIFY(db.append_entry(entry(QStringLiteral("One"), QStringLiteral("<p>1</p>"))));
        db.disconnect();
        const QString feed = appPath(QStringLiteral("published/news.xml"));
        BlogPublishOptions options;
        QVERIFY(!BlogPublisher::removesFeed(appPath(QStringLiteral("published")), options));
        QCOMPARE(publish(QStringLiteral("published"), false), Result::Done);
        QVERIFY(QFile::exists(feed));
        QVERIFY(BlogPublisher::removesFeed(appPath(QStringLiteral("published")), options));

        for (const bool rebuild : {false, true}) {
            options.rebuild = rebuild;
            BlogPublisher publisher(folders(QStringLiteral("published")), m_clock);
            QCOMPARE(publisher.publish(options, {}), Result::Failed);
            QCOMPARE(publisher.lastError(), QStringLiteral("This run will remove news.xml from the site; readers "
                                                           "subscribed to it will stop getting entries."));
            QVERIFY(QFile::exists(feed));
        }
        options.removeFeed = true;
        BlogPublisher publisher(folders(QStringLiteral("published")), m_clock);
        QCOMPARE(publisher.publish(options, {}), Result::Done);
        QVERIFY(!QFile::exists(feed));
        // Gone once, the next run without it asks nothing.
        QVERIFY(!BlogPublisher::removesFeed(appPath(QStringLiteral("published")), BlogPublishOptions{}));
    }

    // The file list an upload works from: hashes from the manifest while the disk agrees with
    // it, read again when a file was changed behind its back.
    void topLevelFilesFollowTheDisk()
    {
        const QString folder = appPath(QStringLiteral("published"));
        PublishedFolder output(folder);
        QVERIFY(output.begin(false));
        QVERIFY(output.write(QStringLiteral("a.htm"), "aaa"));
        QVERIFY(output.write(QStringLiteral("b.css"), "bb"));
        QVERIFY(output.finish(true));
        QVERIFY(QDir(folder).mkpath(QStringLiteral("sub")));
        QVERIFY(writeFile(folder + QStringLiteral("/sub/c.htm"), "c"));
        QVERIFY(writeFile(folder + QStringLiteral("/b.css"), "changed"));
        QString error;
        const QList<PublishedFile> files = PublishedFolder::topLevelFiles(folder, &error);
        QCOMPARE(files.size(), 2);
        QCOMPARE(files.at(0).path, QStringLiteral("a.htm"));
        QCOMPARE(files.at(0).hash, PublishedFolder::contentHash("aaa"));
        QCOMPARE(files.at(1).hash, PublishedFolder::contentHash("changed"));
        QCOMPARE(files.at(1).size, 7);

        // A link is listed as one and never read.
        const QString secret = appPath(QStringLiteral("secret.txt"));
        QVERIFY(writeFile(secret, "private"));
        QVERIFY(QFile::link(secret, folder + QStringLiteral("/leak.txt")));
        const QList<PublishedFile> withLink = PublishedFolder::topLevelFiles(folder, &error);
        QCOMPARE(withLink.size(), 3);
        QCOMPARE(withLink.at(2).path, QStringLiteral("leak.txt"));
        QVERIFY(withLink.at(2).link && withLink.at(2).hash.isEmpty() && withLink.at(2).size == 0);
        QVERIFY(!withLink.at(0).link);
        // A name that is not UTF-8 text cannot be reached under the text Qt makes of it: it is
        // listed, shown by its bytes, and not read.
        const QByteArray odd = QFile::encodeName(folder) + "/caf\xe9.htm";
        FILE *file = std::fopen(odd.constData(), "w");
        QVERIFY(file);
        std::fclose(file);
        const QList<PublishedFile> withOdd = PublishedFolder::topLevelFiles(folder, &error);
        ::unlink(odd.constData());
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(withOdd.size(), 4);
        QCOMPARE(withOdd.last().path, QStringLiteral("caf\\xe9.htm"));
        QVERIFY(withOdd.last().badName && !withOdd.last().link);
    }
};

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestPublishedFolder)
#include "tst_publishedfolder.moc"
