#include "TestFiles.h"
#include "core/common/AppFolder.h"
#include "core/common/AppFolderSetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Works on its by-value copy, so the caller's list keeps its order. The tests compare sorted lists
// because the order in which a folder is walked is no part of what they check.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// A shipped folder as an installed copy has it: data files, the empty blog database,
// templates, empty folders, the program's own help and translations, and (as in a portable
// copy) the programs themselves at the top.
void makeShippedFolder(const QString &root)
{
    // None of these folders exists beforehand, so write() has to create the parents too. A failing
    // QVERIFY leaves only this helper: the failure is recorded, but the calling test goes on with
    // a partly filled folder.
    QVERIFY(TestFiles::write(root + QStringLiteral("/items.dat"), "title\nlink\n"));
    QVERIFY(TestFiles::write(root + QStringLiteral("/blog/blogdata.mdb"), "empty database"));
    QVERIFY(TestFiles::write(root + QStringLiteral("/template/top.htm"), "<html>"));
    QVERIFY(TestFiles::write(root + QStringLiteral("/template/css/style.css"), "body {}"));
    QVERIFY(TestFiles::write(root + QStringLiteral("/help/marrowby.html"), "help"));
    QVERIFY(TestFiles::write(root + QStringLiteral("/translations/shell_de.qm"), "qm"));
    QVERIFY(TestFiles::write(root + QStringLiteral("/tallowmere-cli"), "program"));
    // The owner's execute bit is added to the permissions the file already has, so it stays
    // readable for the copy tests.
    QFile::setPermissions(root + QStringLiteral("/tallowmere-cli"),
                          QFile::permissions(root + "/tallowmere-cli") | QFileDevice::ExeOwner);
    QDir(root).mkpath(QStringLiteral("published"));
    QDir(root).mkpath(QStringLiteral("data"));
}

} // namespace

class TestAppFolder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Paths in the table are relative to the temporary folder of resolve(). The first four columns
    // are input, the last two the expected folders; equal values there mean that nothing is kept
    // per user.
    void resolve_data()
    {
        QTest::addColumn<QString>("override");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("writable");
        QTest::addColumn<bool>("hasUserData");
        QTest::addColumn<QString>("application");
        QTest::addColumn<QString>("shipped");

        // The inputs name only "home/data" as the user data folder, so resolve() has to append the
        // program's own subfolder.
        const QString user = QStringLiteral("home/data/tallowmere");
        QTest::newRow("portable, writable") << QString() << "portable" << QStringList{"portable"} << true << "portable"
                                            << "portable";
        // Shipped files stay where they are and only the application folder moves to the user,
        // which makes the two results differ and perUser() true.
        QTest::newRow("portable, read-only") << QString() << "portable" << QStringList{} << true << user << "portable";
        QTest::newRow("installed, writable prefix")
            << QString() << "prefix/bin" << QStringList{"prefix/share/tallowmere"} << true << "prefix/share/tallowmere"
            << "prefix/share/tallowmere";
        QTest::newRow("installed, read-only")
            << QString() << "prefix/bin" << QStringList{} << true << user << "prefix/share/tallowmere";
        // Only the shipped files count, not the folder of the programs.
        QTest::newRow("installed, only bin writable")
            << QString() << "prefix/bin" << QStringList{"prefix/bin"} << true << user << "prefix/share/tallowmere";
        // The override decides both folders, although nothing is writable and a user data folder
        // is on offer.
        QTest::newRow("override beats read-only") << "elsewhere"
                                                  << "prefix/bin" << QStringList{} << true << "elsewhere"
                                                  << "elsewhere";
        QTest::newRow("override beats portable") << "elsewhere/"
                                                 << "portable" << QStringList{"portable"} << true << "elsewhere"
                                                 << "elsewhere";
        // With nowhere else to go, the shipped folder serves as application folder even though it
        // cannot be written, and perUser() stays false.
        QTest::newRow("read-only, no user data folder")
            << QString() << "portable" << QStringList{} << false << "portable"
            << "portable";
    }

    void resolve()
    {
        QFETCH(QString, override);
        QFETCH(QString, program);
        QFETCH(QStringList, writable);
        QFETCH(bool, hasUserData);
        QFETCH(QString, application);
        QFETCH(QString, shipped);

        QTemporaryDir root;
        QDir dir(root.path());
        // "elsewhere" and "home/data/tallowmere" are left out on purpose: resolve() has to name
        // them without their being there.
        for (const char *folder : {"portable", "prefix/bin", "prefix/share/tallowmere", "home/data"})
            QVERIFY(dir.mkpath(QLatin1String(folder)));

        AppFolder::Inputs inputs;
        // filePath() of an empty name gives the temporary folder itself, which would count as an
        // override, so the empty case stays a null string.
        inputs.overridePath = override.isEmpty() ? QString() : dir.filePath(override);
        inputs.programFolder = dir.filePath(program);
        inputs.userDataFolder = hasUserData ? dir.filePath(QStringLiteral("home/data")) : QString();
        QStringList asked;
        // Answers from the row's list instead of the disk and notes each question. Both captures
        // are references, so the function must not be called after this slot has ended.
        inputs.isWritable = [&](const QString &folder) {
            asked.append(dir.relativeFilePath(folder));
            return writable.contains(dir.relativeFilePath(folder));
        };

        const AppFolder::Folders folders = AppFolder::resolve(inputs);
        QCOMPARE(dir.relativeFilePath(folders.application), application);
        QCOMPARE(dir.relativeFilePath(folders.shipped), shipped);
        QCOMPARE(folders.perUser(), application != shipped);
        // Without an override exactly one question is allowed, and it must be about the shipped
        // files. For "installed, only bin writable" that is "prefix/share/tallowmere", so the
        // writable "prefix/bin" is never asked about.
        if (override.isEmpty())
            QCOMPARE(asked, QStringList{shipped});
    }

    void runningProgram()
    {
        // The tests run with TALLOWMERE_APP_DIR set: everything resolves there.
        const QString overridden = QDir(qEnvironmentVariable("TALLOWMERE_APP_DIR")).absolutePath();
        QCOMPARE(AppFolder::path(), overridden);
        QCOMPARE(AppFolder::shippedFilePath(QStringLiteral("help/marrowby.html")),
                 overridden + QStringLiteral("/help/marrowby.html"));
        QVERIFY(AppFolderSetup::prepare());

        // Without it, this test's own (writable) folder is a portable application folder.
        const QByteArray saved = qgetenv("TALLOWMERE_APP_DIR");
        qunsetenv("TALLOWMERE_APP_DIR");
        // Has to read the environment anew: a result remembered from the calls above would still
        // point to the override and fail the compares below.
        const AppFolder::Folders folders = AppFolder::current();
        // Put back before the compares, because a failing QCOMPARE returns at once and would leave
        // the later slots without the variable.
        qputenv("TALLOWMERE_APP_DIR", saved);
        QCOMPARE(folders.application, QCoreApplication::applicationDirPath());
        QVERIFY(!folders.perUser());

        // Files below /usr belong to a package: never written at run time, even by root.
        const AppFolder::Inputs inputs = AppFolder::currentInputs();
        QVERIFY(!inputs.isWritable(QStringLiteral("/usr/share")));
        QTemporaryDir writable;
        QVERIFY(inputs.isWritable(writable.path()));
        // A folder that does not exist counts as not writable, even where its parent would allow
        // creating it.
        QVERIFY(!inputs.isWritable(writable.filePath(QStringLiteral("missing"))));
    }

    void firstStartCopiesShippedFiles()
    {
        QTemporaryDir root;
        const QString shipped = root.filePath(QStringLiteral("shipped"));
        const QString user = root.filePath(QStringLiteral("home/data/tallowmere"));
        makeShippedFolder(shipped);
        // QFile::copy() carries permissions over, so a plain copy of this file would leave the
        // user with an items.dat that cannot be changed; the last check of this slot looks for
        // that.
        QFile::setPermissions(shipped + QStringLiteral("/items.dat"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);

        QStringList copied;
        QString error;
        QVERIFY2(AppFolderSetup::copyMissingFiles(shipped, user, &copied, &error), qPrintable(error));
        // The list holds files only, as paths relative to the shipped folder. The empty folders
        // are created as well but not reported, hence the separate checks below.
        QCOMPARE(sorted(copied),
                 (QStringList{"blog/blogdata.mdb", "items.dat", "template/css/style.css", "template/top.htm"}));
        QCOMPARE(TestFiles::read(user + QStringLiteral("/template/css/style.css")), QByteArray("body {}"));
        QVERIFY(QFileInfo(user + QStringLiteral("/published")).isDir());
        QVERIFY(QFileInfo(user + QStringLiteral("/data")).isDir());
        // The program's own files stay in the shipped folder.
        for (const char *absent : {"help", "translations", "tallowmere-cli"})
            QVERIFY2(!QFileInfo::exists(user + QLatin1Char('/') + QLatin1String(absent)), absent);
        // A read-only shipped file becomes the user's own, changeable copy.
        QVERIFY(QFile::permissions(user + QStringLiteral("/items.dat")) & QFileDevice::WriteOwner);
    }

    // Three runs over the same pair of folders: the first fills the user's folder, the second
    // follows an upgrade, the third must find nothing left to do.
    void neverReplacesTheUsersFiles()
    {
        QTemporaryDir root;
        const QString shipped = root.filePath(QStringLiteral("shipped"));
        const QString user = root.filePath(QStringLiteral("user"));
        makeShippedFolder(shipped);
        QVERIFY(AppFolderSetup::copyMissingFiles(shipped, user));

        // The user's work, then an upgrade that ships changed files and a new one.
        QVERIFY(TestFiles::write(user + QStringLiteral("/blog/blogdata.mdb"), "three entries"));
        QVERIFY(TestFiles::write(user + QStringLiteral("/template/top.htm"), "<html lang=\"de\">"));
        QVERIFY(TestFiles::write(user + QStringLiteral("/published/index.htm"), "site"));
        // A deleted file is not remembered as unwanted: being absent, it is copied again by the
        // next run.
        QFile::remove(user + QStringLiteral("/template/css/style.css"));
        QVERIFY(QFile::remove(user + QStringLiteral("/items.dat")));
        // The link points to nothing, and QFile::exists() follows links, so it would report
        // items.dat as absent. The copy must still see that the name is taken. The old file goes
        // first because link() does not replace one.
        QVERIFY(QFile::link(root.filePath(QStringLiteral("gone")), user + QStringLiteral("/items.dat")));
        QVERIFY(TestFiles::write(shipped + QStringLiteral("/blog/blogdata.mdb"), "new empty database"));
        QVERIFY(TestFiles::write(shipped + QStringLiteral("/template/top.htm"), "<html> new"));
        QVERIFY(TestFiles::write(shipped + QStringLiteral("/blogcats.dat"), "General"));

        QStringList copied;
        QVERIFY(AppFolderSetup::copyMissingFiles(shipped, user, &copied));
        // Only names absent from the user's folder appear: the new blogcats.dat and the deleted
        // style.css. The database and top.htm differ from the shipped ones but exist, and
        // items.dat is taken by the link.
        QCOMPARE(sorted(copied), (QStringList{"blogcats.dat", "template/css/style.css"}));
        QCOMPARE(TestFiles::read(user + QStringLiteral("/blog/blogdata.mdb")), QByteArray("three entries"));
        QCOMPARE(TestFiles::read(user + QStringLiteral("/template/top.htm")), QByteArray("<html lang=\"de\">"));
        QCOMPARE(TestFiles::read(user + QStringLiteral("/published/index.htm")), QByteArray("site"));
        QVERIFY(QFileInfo(user + QStringLiteral("/items.dat")).isSymLink());

        // Emptied so that the compare speaks of the third run alone.
        copied.clear();
        QVERIFY(AppFolderSetup::copyMissingFiles(shipped, user, &copied));
        QCOMPARE(copied, QStringList());
    }

    void failuresNameThePlace()
    {
        QTemporaryDir root;
        const QString shipped = root.filePath(QStringLiteral("shipped"));
        makeShippedFolder(shipped);
        QString error;

        QVERIFY(!AppFolderSetup::copyMissingFiles(root.filePath(QStringLiteral("nothing")),
                                                  root.filePath(QStringLiteral("user")), nullptr, &error));
        QVERIFY2(error.contains(root.filePath(QStringLiteral("nothing"))), qPrintable(error));

        // A plain file stands where the target folder should be, so no folder can be made there.
        QVERIFY(TestFiles::write(root.filePath(QStringLiteral("plainfile")), "x"));
        QVERIFY(
            !AppFolderSetup::copyMissingFiles(shipped, root.filePath(QStringLiteral("plainfile")), nullptr, &error));
        QVERIFY2(error.contains(root.filePath(QStringLiteral("plainfile"))), qPrintable(error));

        // A file where a folder belongs: that part fails, the rest is still copied.
        const QString user = root.filePath(QStringLiteral("user"));
        QVERIFY(TestFiles::write(user + QStringLiteral("/template"), "not a folder"));
        QStringList copied;
        // False means that something is missing, not that nothing was done: the copied list is
        // filled even when the call fails.
        QVERIFY(!AppFolderSetup::copyMissingFiles(shipped, user, &copied, &error));
        QVERIFY2(error.contains(user + QStringLiteral("/template")), qPrintable(error));
        // Both files below "template" are lost to the blocked name, while those before and beside
        // it arrive.
        QCOMPARE(sorted(copied), (QStringList{"blog/blogdata.mdb", "items.dat"}));
    }
};

// Sets up a QCoreApplication without a display, which applicationDirPath() in runningProgram()
// depends on. The class is declared in a .cpp file, so its moc output has to be included at the
// end.
QTEST_GUILESS_MAIN(TestAppFolder)
#include "tst_appfolder.moc"
