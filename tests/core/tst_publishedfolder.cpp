#include "BlogTestFolder.h"
#include "FileSizeLimit.h"
#include "core/blog/BlogPublisher.h"
#include "core/blog/PublishedFolder.h"
#include "core/blog/TBlogDatabase.h"
#include "core/common/Clock.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QTest>

#include <ctime>

using Result = BlogPublisher::Result;

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every file below a folder, by relative path, with its bytes.
QMap<QString, QByteArray> contentOf(const QString &folder)
{
    QMap<QString, QByteArray> files;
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
    FixedClock m_clock{QDateTime(QDate(2024, 5, 14), QTime(9, 30, 0))};

    QString appPath(const QString &relative) const { return m_folder->path() + QLatin1Char('/') + relative; }

    BlogPublishFolders folders(const QString &published) const
    {
        return {TBlogDatabase::defaultPath(), appPath(QStringLiteral("template")), appPath(published)};
    }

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
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Clock::setCurrent(&m_clock);
        m_folder = std::make_unique<BlogTestFolder>();
        QVERIFY(m_folder->isValid());
        QVERIFY(QDir(m_folder->path()).mkpath(QStringLiteral("published")));
        QVERIFY(m_folder->copyShippedTemplates());
    }
    void cleanup()
    {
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
    }
};

QTEST_GUILESS_MAIN(TestPublishedFolder)
#include "tst_publishedfolder.moc"
