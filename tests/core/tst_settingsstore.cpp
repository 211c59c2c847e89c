/*
 * Saves and reads values through SettingsStore, FtpAccount and ShellSettings, and checks what is
 * really stored by opening the same settings with plain QSettings. Many tests write inside an
 * inner block, so that the writing object is gone before another one reads. Protected texts depend
 * on two files, the settings file with the encrypted value and a separate key file, and the damage
 * tests spoil one or the other. Every test starts from cleared settings and puts back whatever it
 * leaves outside them.
 */
#include "TestSettings.h"
#include "core/settings/FtpAccount.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/ShellSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

#include <sys/prctl.h>

namespace {

// Two sets of settings are in play: the default name is where SettingsStore keeps its values,
// while the language and the recent files of ShellSettings are under "tarnwick".
QSettings rawSettings(const QString &application = QStringLiteral("marrowby"))
{
    return TestSettings::raw(application);
}

// The raw content on disk, for checks on what must not appear there. A missing file and an empty
// one both give an empty result, and values not yet synced do not show.
QByteArray settingsFileBytes()
{
    QFile file(SettingsStore().fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so a key or
    // value left by one row cannot help the next.
    void init() { TestSettings::clearAll(); }

    void absentValuesReadAsDefaults()
    {
        SettingsStore store;
        QCOMPARE(store.text("name"), QString());
        QVERIFY(store.textReadable("name"));
        // An absent flag is nullopt and not false, so the caller can tell "not set" from "off" and
        // apply its own default.
        QCOMPARE(store.flag("loadarticle"), std::nullopt);
        QCOMPARE(store.protectedText("pw"), QString());
        // A password that was not stored is not a lost one; the flag is for values that are there
        // but cannot be read.
        QVERIFY(!store.protectedValueLost());
        // Reading writes nothing.
        QVERIFY(store.sync());
        // A sync without changes leaves no content behind, and no key is made until there is
        // something to protect.
        QCOMPARE(settingsFileBytes(), QByteArray());
        QVERIFY(!QFileInfo::exists(store.keyFileName()));
    }

    void valuesKeepTheirKind_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("textReadable");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("flag"); // -1: the read fails

        QTest::newRow("text") << QVariant("Ann Example") << true << "Ann Example" << -1;
        // Empty text is readable as text but does not count as a flag that is off.
        QTest::newRow("empty text") << QVariant("") << true << "" << -1;
        QTest::newRow("one") << QVariant(1) << true << "1" << 1;
        QTest::newRow("zero") << QVariant(0) << true << "0" << 0;
        // Any integer other than zero reads as true, while text() still gives the number itself.
        QTest::newRow("other integer") << QVariant(7) << true << "7" << 1;
        // A list is a kind that text() refuses: it returns an empty string, and only
        // textReadable() tells this apart from a text that is really empty.
        QTest::newRow("list") << QVariant(QStringList{"a", "b"}) << false << "" << -1;
        QTest::newRow("bytes") << QVariant(QByteArray("\x01\x02")) << false << "" << -1;
        // 2 to the power of 40 is fine as text but too large for a flag. The cast comes before the
        // shift because shifting a plain int that far is undefined.
        QTest::newRow("beyond 32 bits") << QVariant(qint64(1) << 40) << true << "1099511627776" << -1;
    }

    void valuesKeepTheirKind()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, textReadable);
        QFETCH(QString, text);
        QFETCH(int, flag);
        {
            // Destroyed at the end of the block, which writes the value out before the store reads
            // it.
            QSettings settings = rawSettings();
            settings.setValue("value", stored);
        }
        SettingsStore store;
        QCOMPARE(store.textReadable("value"), textReadable);
        QCOMPARE(store.text("value"), text);
        // Turns the column into what flag() returns: -1 into nullopt, 0 into false, 1 into true.
        QCOMPARE(store.flag("value"), flag < 0 ? std::nullopt : std::optional<bool>(flag == 1));
    }

    void flagsAreStoredAsOneAndZero()
    {
        {
            SettingsStore store;
            store.setFlag("b_preview", true);
            store.setFlag("blogmode", false);
            QVERIFY(store.sync());
        }
        QSettings settings = rawSettings();
        // QSettings would store a bool as "true" or "false"; the store writes numbers instead.
        QCOMPARE(settings.value("b_preview").toString(), "1");
        QCOMPARE(settings.value("blogmode").toString(), "0");
        SettingsStore store;
        QCOMPARE(store.flag("b_preview"), true);
        QCOMPARE(store.flag("blogmode"), false);
    }

    void protectedTextRoundTripNeverStoresTheClearText()
    {
        const QString password = QStringLiteral("s3cr\u00e9t p\u00e4ss");
        {
            SettingsStore store;
            store.setProtectedText("pw", password);
            // An empty password has to come back empty without being reported as lost.
            store.setProtectedText("b_pw", QString());
            QVERIFY(store.sync());
        }
        SettingsStore store;
        QCOMPARE(store.protectedText("pw"), password);
        QCOMPARE(store.protectedText("b_pw"), QString());
        QVERIFY(!store.protectedValueLost());

        const QByteArray file = settingsFileBytes();
        // The stored kind is what marks a value as protected: a byte array is decrypted, a string
        // is taken as plain text, as plainPasswordIsUsedAndProtected() relies on.
        QCOMPARE(rawSettings().value("pw").typeId(), QMetaType::QByteArray);
        // The ASCII beginning is searched for separately, so that a hit does not depend on how the
        // file writes the accented letters.
        QVERIFY(!file.contains("s3cr"));
        QVERIFY(!file.contains(password.toUtf8()));

        QFile key(store.keyFileName());
        // Qt reports the owner's rights and the current user's rights separately, so both are
        // masked out. Nothing may remain: no rights for group or others, and no execute bit.
        QCOMPARE(key.permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                 QFile::Permissions());
        QVERIFY(key.open(QIODevice::ReadOnly));
        QCOMPARE(key.size(), 32);
        // The settings file must not hold the key next to what it protects, at least not in
        // Base64.
        QVERIFY(!file.contains(key.readAll().toBase64()));
        // The key's path is not the settings path with something added, so the two files are not
        // simply neighbours under one name.
        QVERIFY(!store.keyFileName().startsWith(store.fileName()));
    }

    void protectedValuesSurviveTheSettingsFile()
    {
        // Random nonces and ciphertext hit every byte the settings file has to escape.
        QStringList passwords;
        {
            SettingsStore store;
            for (int i = 0; i < 64; ++i) {
                // Separators, quotes, a backslash, a tab and a non-ASCII letter, followed by zero
                // to six spaces, since trailing blanks are easily lost in an ini file. For i = 9
                // there are two.
                passwords << QStringLiteral("p%1 ,;=\"\\ \t\u00fc%2").arg(i).arg(QString(i % 7, QLatin1Char(' ')));
                store.setProtectedText(QStringLiteral("pw%1").arg(i), passwords.last());
            }
            QVERIFY(store.sync());
        }
        // A copy under another name is parsed afresh, not served from QSettings' cache.
        QTemporaryDir folder;
        const QString copy = folder.filePath("copy.conf");
        QVERIFY(QFile::copy(SettingsStore().fileName(), copy));
        QSettings reread(copy, QSettings::IniFormat);
        SettingsStore store;
        for (int i = 0; i < 64; ++i) {
            QCOMPARE(reread.value(QStringLiteral("pw%1").arg(i)).typeId(), QMetaType::QByteArray);
            // What a fresh parse of the copy yields must equal what the live settings hold; the
            // next line then checks that the store can still decrypt it.
            QCOMPARE(reread.value(QStringLiteral("pw%1").arg(i)),
                     TestSettings::raw().value(QStringLiteral("pw%1").arg(i)));
            QCOMPARE(store.protectedText(QStringLiteral("pw%1").arg(i)), passwords.at(i));
        }
        QVERIFY(!store.protectedValueLost());
    }

    void twoSavesOfOnePasswordDiffer()
    {
        SettingsStore store;
        store.setProtectedText("pw", "same");
        const QByteArray first = rawSettings().value("pw").toByteArray();
        store.setProtectedText("pw", "same");
        QVERIFY(store.sync());
        // Equal stored bytes would show anyone reading the file that two passwords are the same,
        // so each save has to encrypt anew.
        QVERIFY(rawSettings().value("pw").toByteArray() != first);
        QCOMPARE(SettingsStore().protectedText("pw"), "same");
    }

    void plainPasswordIsUsedAndProtected()
    {
        {
            QSettings settings = rawSettings();
            // A string, not a byte array: a password stored in the clear.
            settings.setValue("gb_password", "plain-old");
        }
        {
            SettingsStore store;
            // Reading is enough to convert it: the caller gets the plain password, and the stored
            // value is replaced by a protected one under the same name. No sync() is called here.
            QCOMPARE(store.protectedText("gb_password"), "plain-old");
            QVERIFY(!store.protectedValueLost());
        }
        QCOMPARE(rawSettings().value("gb_password").typeId(), QMetaType::QByteArray);
        QVERIFY(!settingsFileBytes().contains("plain-old"));
        QCOMPARE(SettingsStore().protectedText("gb_password"), "plain-old");
    }

    // The accounts live under the names earlier versions wrote: a settings file written
    // before reads unchanged, and what is saved now is read by them.
    void ftpAccountsKeepTheirStoredNames_data()
    {
        QTest::addColumn<bool>("blog");
        QTest::addColumn<QStringList>("names");
        // The order is server, user, password and, for the blog only, the remote folder. The test
        // addresses the names by these positions.
        QTest::newRow("feed") << false << QStringList{"sname", "uname", "pw"};
        QTest::newRow("blog") << true << QStringList{"b_sname", "b_uname", "b_pw", "b_rempath"};
    }
    void ftpAccountsKeepTheirStoredNames()
    {
        QFETCH(bool, blog);
        QFETCH(QStringList, names);
        const FtpAccountKeys &keys = blog ? FtpAccountKeys::blog() : FtpAccountKeys::feed();
        {
            QSettings settings = rawSettings();
            settings.setValue(names.at(0), "ftp.example.com");
            settings.setValue(names.at(1), "someone");
            settings.setValue(names.at(2), "plain-old");
            if (blog)
                settings.setValue(names.at(3), "www\\blog");
        }
        {
            SettingsStore store;
            const FtpAccount read = FtpAccount::read(store, keys);
            QCOMPARE(read.server, "ftp.example.com");
            QCOMPARE(read.user, "someone");
            // The password was put in as plain text, so reading an account takes such values over
            // as well.
            QCOMPARE(read.password, "plain-old");
            QCOMPARE(read.remoteFolder, blog ? QStringLiteral("www\\blog") : QString());
            QVERIFY(store.sync());
        }
        {
            SettingsStore store;
            // The user is empty on purpose of the check below: it must overwrite "someone" and not
            // be skipped. The folder is passed for both accounts, though only the blog has a name
            // to store it under.
            FtpAccount{"other.example.com", "", "new secret", "public"}.write(store, keys);
            QVERIFY(store.sync());
        }
        QSettings settings = rawSettings();
        QCOMPARE(settings.value(names.at(0)).toString(), "other.example.com");
        QCOMPARE(settings.value(names.at(1)).toString(), "");
        QCOMPARE(settings.value(names.at(2)).typeId(), QMetaType::QByteArray);
        QCOMPARE(SettingsStore().protectedText(names.at(2)), "new secret");
        // The feed's account keeps no folder: nothing is written for it.
        QCOMPARE(settings.contains("b_rempath"), blog);
        if (blog)
            QCOMPARE(settings.value(names.at(3)).toString(), "public");
        // Looks for part of "new secret" in the file's bytes, whichever name it might be stored
        // under.
        QVERIFY(!settingsFileBytes().contains("secret"));
    }

    void unreadableProtectedValueReadsEmptyAndIsReported_data()
    {
        // Each row spoils the key file or the stored value in another way; what the caller sees
        // must be the same for all of them.
        QTest::addColumn<QString>("damage");
        QTest::newRow("key file missing") << "remove key";
        QTest::newRow("key file replaced") << "new key";
        QTest::newRow("key file truncated") << "truncate key";
        // A link is never followed, even to the right key: it could lead to one someone else controls.
        QTest::newRow("key file is a link") << "link key";
        QTest::newRow("value altered") << "flip byte";
        QTest::newRow("value too short") << "short value";
        QTest::newRow("value of another kind") << "list";
    }

    void unreadableProtectedValueReadsEmptyAndIsReported()
    {
        QFETCH(QString, damage);
        {
            SettingsStore store;
            store.setProtectedText("pw", "hunter2");
            // A plain value next to the password, to show that the damage stays with the protected
            // one.
            store.setText("uname", "ann");
            QVERIFY(store.sync());
        }
        const QString keyFile = SettingsStore().keyFileName();
        if (damage == "remove key") {
            QVERIFY(QFile::remove(keyFile));
        } else if (damage == "new key") {
            // The value of pw stays as it was, but the key that belongs to it is gone for good,
            // and the valid new one must not open it.
            QVERIFY(QFile::remove(keyFile));
            SettingsStore other;
            other.setProtectedText("other", "x"); // creates a fresh key
            QVERIFY(other.sync());
        } else if (damage == "link key") {
            QFile::remove(keyFile + ".elsewhere"); // left by an earlier run
            // The link leads to the very key that encrypted the value, so the only reason left for
            // refusing it is that it is a link.
            QVERIFY(QFile::rename(keyFile, keyFile + ".elsewhere"));
            QVERIFY(QFile::link(keyFile + ".elsewhere", keyFile));
        } else if (damage == "truncate key") {
            QFile file(keyFile);
            // Opened for reading and writing because WriteOnly alone would empty the file first;
            // this way 10 of the 32 bytes remain.
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.resize(10));
        } else {
            QSettings settings = rawSettings();
            QByteArray stored = settings.value("pw").toByteArray();
            // Changes a single bit of the last byte. The result must be a reported loss and not a
            // slightly wrong password.
            if (damage == "flip byte")
                stored[stored.size() - 1] = char(stored.at(stored.size() - 1) ^ 0x40);
            if (damage == "short value")
                stored.truncate(9);
            settings.setValue("pw", damage == "list" ? QVariant(QStringList{"a", "b"}) : QVariant(stored));
        }

        SettingsStore store;
        QCOMPARE(store.protectedText("pw"), QString());
        QVERIFY(store.protectedValueLost());
        QCOMPARE(store.text("uname"), "ann");
        // This asks only about the kind of the stored value, not whether it can be decrypted. A
        // damaged byte array still counts as readable; the list does not.
        QCOMPARE(store.protectedTextReadable("pw"), damage != "list");

        // Entering the password again makes it readable again.
        store.setProtectedText("pw", "fresh");
        QVERIFY(store.sync());
        // A new store has to find the key just written, and it starts without the loss recorded in
        // the first one.
        SettingsStore later;
        QCOMPARE(later.protectedText("pw"), "fresh");
        QVERIFY(!later.protectedValueLost());
        if (damage == "link key") {
            QVERIFY(store.keyNotice().contains(QStringLiteral("link")));
            QVERIFY(!QFileInfo(keyFile).isSymLink()); // replaced by a key of its own
            QFile elsewhere(keyFile + ".elsewhere");
            QVERIFY(elsewhere.open(QIODevice::ReadOnly));
            // The new key took the place of the link; the file it pointed to is still there at its
            // full size and is removed to leave nothing behind.
            QCOMPARE(elsewhere.size(), 32);
            elsewhere.close();
            QVERIFY(elsewhere.remove());
        }
    }

    // A key file others can read is used, made private again and reported; and a process that
    // has handled a password writes no core dump.
    void looseKeyFileIsMadePrivate()
    {
        {
            SettingsStore store;
            store.setProtectedText("pw", "hunter2");
            QVERIFY(store.sync());
            // A key file the store has created itself gives no cause for a notice.
            QVERIFY(store.keyNotice().isEmpty());
        }
        QFile key(SettingsStore().keyFileName());
        // Opens the key to group and others, as a careless copy or restore might.
        QVERIFY(key.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        SettingsStore store;
        QCOMPARE(store.protectedText("pw"), "hunter2");
        QVERIFY(!store.protectedValueLost());
        QVERIFY2(store.keyNotice().contains(QStringLiteral("other users")), qPrintable(store.keyNotice()));
        QCOMPARE(key.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        // The dumpable flag belongs to the whole process, so it stays off for the tests that
        // follow.
        QCOMPARE(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
    }

    void unwritableSettingsAreReported()
    {
        // A folder where a file belongs cannot be replaced by a file, whoever runs the test.
        const QString settingsFile = SettingsStore().fileName();
        // QFile::remove() fails on a missing file, so this step also counts on the settings file
        // being there after init().
        QVERIFY(QFile::remove(settingsFile));
        QVERIFY(QDir().mkpath(settingsFile));
        SettingsStore store;
        store.setText("name", "after");
        // The result is kept and checked only after the folder is gone. A failing QVERIFY leaves
        // the function at once and would leave the folder in the way of later tests.
        const bool written = store.sync();
        QVERIFY(QDir().rmdir(settingsFile));
        QVERIFY(!written);

        const QString keyFile = SettingsStore().keyFileName();
        QVERIFY(QDir().mkpath(keyFile));
        SettingsStore keyless;
        keyless.setProtectedText("pw", "secret");
        const bool keyWritten = keyless.sync();
        QVERIFY(QDir().rmdir(keyFile));
        QVERIFY(!keyWritten);
        // Without a key that can be saved, the password is not stored at all, neither encrypted
        // nor in the clear.
        QVERIFY(!settingsFileBytes().contains("pw"));
    }

    void languageDefaultsToTheBuiltInOne()
    {
        // With nothing stored, the answer is "EXE" and not an empty string.
        QCOMPARE(ShellSettings::language(), "EXE");
        QVERIFY(ShellSettings::setLanguage("deu"));
        QCOMPARE(ShellSettings::language(), "deu");
        QCOMPARE(rawSettings("tarnwick").value("language/LocalizerExt").toString(), "deu");
    }

    void addingARecentFile_data()
    {
        // The newest entry comes first in these lists.
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("into an empty list") << QStringList() << "/a.rds" << QStringList{"/a.rds"};
        QTest::newRow("new goes on top") << QStringList{"/a.rds", "/b.rds"} << "/c.rds"
                                         << QStringList{"/c.rds", "/a.rds", "/b.rds"};
        QTest::newRow("listed moves up") << QStringList{"/a.rds", "/b.rds", "/c.rds"} << "/c.rds"
                                         << QStringList{"/c.rds", "/a.rds", "/b.rds"};
        // The entry is recognised despite its different letter case and takes on the spelling just
        // used; the old spelling goes.
        QTest::newRow("letter case ignored")
            << QStringList{"/a.rds", "/Docs/B.RDS"} << "/docs/b.rds" << QStringList{"/docs/b.rds", "/a.rds"};
        QTest::newRow("sixth drops the oldest")
            << QStringList{"1", "2", "3", "4", "5"} << "6" << QStringList{"6", "1", "2", "3", "4"};
        // The listed entry is taken out before the new one goes in front: 1 to 4 remain, 5 is
        // added, and nothing has to be dropped to stay within five.
        QTest::newRow("listed one of five stays five")
            << QStringList{"1", "2", "3", "4", "5"} << "5" << QStringList{"5", "1", "2", "3", "4"};
    }

    void addingARecentFile()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, added);
        QFETCH(QStringList, after);
        QCOMPARE(ShellSettings::withRecentFile(before, added), after);
    }

    void recentFilesAreRewrittenWithoutGaps()
    {
        {
            QSettings settings = rawSettings("tarnwick");
            for (int i = 0; i < 5; ++i)
                settings.setValue(QStringLiteral("MRU Items/F%1").arg(i), QStringLiteral("/old/%1.rds").arg(i));
        }
        QCOMPARE(ShellSettings::recentFiles().size(), 5);
        // Two entries replace five, so F2 to F4 have to be deleted; otherwise old files would come
        // back on the next read.
        QVERIFY(ShellSettings::setRecentFiles({"/a.rds", "/b.rds"}));
        QSettings settings = rawSettings("tarnwick");
        settings.beginGroup("MRU Items");
        QCOMPARE(settings.childKeys(), (QStringList{"F0", "F1"}));
        settings.endGroup();
        QCOMPARE(ShellSettings::recentFiles(), (QStringList{"/a.rds", "/b.rds"}));

        // Six are passed in and the last is cut off, so the limit of five holds here as well as in
        // withRecentFile().
        QVERIFY(ShellSettings::setRecentFiles({"1", "2", "3", "4", "5", "6"}));
        QCOMPARE(ShellSettings::recentFiles(), (QStringList{"1", "2", "3", "4", "5"}));
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
