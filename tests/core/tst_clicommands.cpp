/*
 * Runs the command-line program as a separate process and checks its exit status, its output and
 * the files it leaves. Documents come either from the program's own new command or from a tree
 * that the test saves itself, which allows content that new would not give. The tests that need
 * files work in their own temporary folders, so they can run in any order.
 */
#include "TestFiles.h"
#include "TreeText.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelTree.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// status is the program's exit code, -2 if it crashed, or -1 if it could not start or did not end
// within 30 seconds. In the last case out and err stay empty, so tests look at the status first
// where they can.
struct Run
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the real command-line companion, as a user would.
Run runCli(const QStringList &args)
{
    QProcess process;
    // The environment variable has to name the program to run. A program still running after the
    // wait is killed when process goes out of scope.
    process.start(qEnvironmentVariable("TALLOWMERE_CLI"), args);
    Run run;
    if (!process.waitForFinished(30000))
        return run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace

class TestCliCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newDumpAndSave()
    {
        QTemporaryDir dir;
        const QString doc = dir.filePath(QStringLiteral("chan.rds"));
        Run run = runCli({QStringLiteral("new"), doc});
        QCOMPARE(run.status, 0);

        run = runCli({QStringLiteral("dump"), doc});
        QCOMPARE(run.status, 0);
        const QByteArrayList lines = run.out.split('\n');
        QCOMPARE(lines.mid(0, 4), (QByteArrayList{"Title", "\tNew title", "Link", "\thttp://www.example.com/"}));
        QCOMPARE(lines.size(), 19); // nine elements with their values, and the final line end

        run = runCli({QStringLiteral("dump"), QStringLiteral("--numbers"), doc});
        QVERIFY(run.out.startsWith("Title\t1,-1,0\n\tNew title\t0,-1,0\n"));

        // The target has no ending: save adds .rss and .xml and writes both files. Its output is
        // compared byte for byte, spelling included.
        run = runCli({QStringLiteral("save"), doc, dir.filePath(QStringLiteral("feed"))});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, QByteArray("Exporting and saving RSS file\n"
                                     "File feed.rds succesfully exported to RSS format, Data has been saved.\n"));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("feed.rss"))));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("feed.xml"))));
    }

    // A release script saves the same document again and again: the guid the writer gives a
    // channel without guids is kept in that document, so every save writes the same one.
    void repeatedSavesWriteTheSameGeneratedGuid()
    {
        QTemporaryDir dir;
        ChannelTree tree;
        TreeText::build(tree, {"Title", "\tT", "Item - A", "\tTitle", "\t\tA", "Item - B", "\tTitle", "\t\tB"});
        const QString doc = dir.filePath(QStringLiteral("show.rds"));
        QVERIFY(ChannelDocumentFile().SaveTreeToFile(tree, doc));
        QByteArrayList guids;
        for (const char *target : {"public/one", "public/two"}) {
            QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("public")));
            QCOMPARE(runCli({QStringLiteral("save"), doc, dir.filePath(QLatin1String(target))}).status, 0);
            const QByteArray rss = TestFiles::read(dir.filePath(QLatin1String(target) + QStringLiteral(".rss")));
            // Two items without guids yield one generated guid in the feed, so the first match is
            // the one to compare. The slice runs from the opening tag up to the closing one,
            // attributes included.
            QCOMPARE(rss.count("<guid"), 1);
            const qsizetype at = rss.indexOf("<guid");
            guids << rss.mid(at, rss.indexOf("</guid>", at) - at);
        }
        QCOMPARE(guids.at(1), guids.at(0));
    }

    void dumpShowsBytesAsStored()
    {
        QTemporaryDir dir;
        ChannelTree tree;
        // A lone E9 byte is not valid UTF-8. Decoding the text on its way out would change it, so
        // the output is compared as bytes.
        TreeText::build(tree, {"Title", "\tCaf\xE9 latin-1", "Item - A", "\tTitle", "\t\tA"});
        const QString doc = dir.filePath(QStringLiteral("bytes.rds"));
        QVERIFY(ChannelDocumentFile().SaveTreeToFile(tree, doc));
        const Run run = runCli({QStringLiteral("dump"), doc});
        QCOMPARE(run.out, QByteArray("Title\n\tCaf\xE9 latin-1\nItem - A\n\tTitle\n\t\tA\n"));
    }

    void errors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << "Unknown command";
        QTest::newRow("missing argument") << QStringList{"dump"} << "Usage: tallowmere-cli dump";
        QTest::newRow("missing file") << QStringList{"dump", "/nonexistent/x.rds"} << "/nonexistent/x.rds";
        // "@junk" stands for a path that is known only once errors() has made its folder; it is
        // replaced there, and rows without it stay as they are.
        QTest::newRow("foreign file") << QStringList{"dump", "@junk"} << "is not a channel document or is damaged";
        QTest::newRow("unwritable target") << QStringList{"new", "/nonexistent/dir/x.rds"} << "/nonexistent/dir/x.rds";
    }
    void errors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString junk = dir.filePath(QStringLiteral("junk.rds"));
        QFile file(junk);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\xff\xff\xff\x7f garbage that is not a channel document");
        // The file has to be closed first, so that the other process finds all the bytes.
        file.close();
        args.replaceInStrings(QStringLiteral("@junk"), junk);

        const Run run = runCli(args);
        QCOMPARE(run.status, 1);
        QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
        // Messages go to standard error alone, so a script that reads the output gets nothing it
        // could mistake for data.
        QVERIFY(run.out.isEmpty());
    }

    void help()
    {
        const Run run = runCli({QStringLiteral("--help")});
        QCOMPARE(run.status, 0);
        for (const char *command : {"new DOC.rds", "dump [--numbers] DOC.rds", "save [--force] DOC.rds TARGET"})
            QVERIFY2(run.out.contains(command), command);
    }
};

QTEST_GUILESS_MAIN(TestCliCommands)
#include "tst_clicommands.moc"
