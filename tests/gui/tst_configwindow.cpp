/*
 * Tests the Tfrm_config dialog against stored settings: a test prepares values through raw
 * QSettings or SettingsStore, builds the window, and compares its fields, the stored values and
 * the recorded prompts. The window fills itself while it is constructed, so the settings, and the
 * ScriptedPrompts that records messages, have to be in place before it is created. Saving goes
 * through a click on button1. Stored settings and the state of PasswordNotice can carry over from
 * one test to the next, so both are cleared before each.
 */
#include "ScriptedPrompts.h"
#include "TestSettings.h"
#include "core/settings/BloggerService.h"
#include "core/settings/SettingsStore.h"
#include "gui/settings/PasswordNotice.h"
#include "gui/settings/Tfrm_config.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Object names of the widgets, which mostly differ from the keys their values are stored under:
// "website" is saved as "site", for example. The field gb_serveraddress is left out because its
// text is fixed and not typed in.
const QStringList kTextFields{"naam",        "emailaddress",  "website",       "r_servername",
                              "r_username",  "r_password",    "ib_servername", "ib_username",
                              "ib_password", "ib_remotepath", "gb_username",   "gb_password"};
// In the order in which the window reads the matching flags; the tests that stop halfway through
// filling depend on this order.
const QStringList kFlagBoxes{"loadarticle", "exp_blog_to_feed", "b_preview", "bupload"};

QLineEdit *edit(const QWidget &window, const QString &name)
{
    // findChild gives null for an unknown name and the callers use the result directly, so
    // renaming a widget in the window means changing the name here too.
    return window.findChild<QLineEdit *>(name);
}

QCheckBox *box(const QWidget &window, const QString &name)
{
    return window.findChild<QCheckBox *>(name);
}

QStringList checkedBoxes(const QWidget &window)
{
    // The result follows the order of kFlagBoxes, so expected lists have to be written in that
    // order to compare equal.
    QStringList checked;
    for (const QString &name : kFlagBoxes) {
        if (box(window, name)->isChecked())
            checked << name;
    }
    return checked;
}

void clickSave(Tfrm_config &config)
{
    // click() works on a window that was never shown, so most tests can save without calling
    // show().
    config.findChild<QPushButton *>("button1")->click();
}

} // namespace

class TestConfigWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        TestSettings::clearAll();
        PasswordNotice::reset();
    }

    // Runs after each test, when its local windows are already destroyed; a window or message box
    // left behind by the test makes the count differ from 0.
    void cleanup() { QCOMPARE(QApplication::topLevelWidgets().size(), 0); }

    void emptySettingsOpenEmptyAndFirstSaveWritesEighteenValues()
    {
        ScriptedPrompts prompts;
        Tfrm_config config;
        QCOMPARE(config.windowTitle(), "Configuration");
        QCOMPARE(config.findChild<QTabWidget *>("PageControl1")->currentIndex(), 0);
        for (const QString &name : kTextFields)
            QVERIFY2(edit(config, name)->text().isEmpty(), qPrintable(name));
        QCOMPARE(checkedBoxes(config), QStringList());
        QCOMPARE(edit(config, "gb_serveraddress")->text(), QLatin1String(BloggerService::kEndpoint));
        QVERIFY(!edit(config, "gb_serveraddress")->isEnabled());
        // The window is not shown here, so isVisible() would be false for any box. isVisibleTo()
        // tells whether the box would appear if the window were shown.
        QVERIFY(!box(config, "blogrun")->isVisibleTo(&config));
        for (const char *masked : {"r_password", "ib_password", "gb_password"})
            QCOMPARE(edit(config, masked)->echoMode(), QLineEdit::Password);

        clickSave(config);
        QCOMPARE(config.result(), int(QDialog::Accepted));
        QSettings stored = TestSettings::raw();
        QStringList keys = stored.childKeys();
        keys.sort();
        // Twelve text fields, the fixed server address, blogmode and four flags make eighteen.
        // Sorting both lists keeps the comparison independent of the order in which keys are
        // returned.
        QStringList expected{"name",
                             "email",
                             "site",
                             "sname",
                             "uname",
                             "pw",
                             "b_sname",
                             "b_uname",
                             "b_pw",
                             "b_rempath",
                             "gb_username",
                             "gb_password",
                             "gb_serveraddress",
                             "blogmode",
                             "loadarticle",
                             "b_tofeed",
                             "b_preview",
                             "b_uploadblog"};
        expected.sort();
        QCOMPARE(keys, expected);
        // A missing key would also read as an empty string; the key comparison above is what
        // proves that the empty value was written.
        QCOMPARE(stored.value("name").toString(), "");
        // Passwords are stored as byte arrays even when they are empty, unlike the plain text
        // values.
        QCOMPARE(stored.value("pw").typeId(), QMetaType::QByteArray);
        QCOMPARE(prompts.shown().size(), 0);
    }

    void savedValuesComeBackAndOverrideWhatWasStored()
    {
        {
            // Both values differ from what the window writes, so the checks after saving show that
            // they were replaced. The block ends the QSettings object, which writes out its
            // pending changes before the window is built.
            QSettings stored = TestSettings::raw();
            stored.setValue("blogmode", 1);
            stored.setValue("gb_serveraddress", "http://elsewhere.example/rpc");
        }
        {
            Tfrm_config config;
            // Each field gets a text made from its own name, so two fields swapped during saving
            // or filling would be noticed.
            for (const QString &name : kTextFields)
                edit(config, name)->setText(name + " value");
            box(config, "exp_blog_to_feed")->setChecked(true);
            box(config, "bupload")->setChecked(true);
            clickSave(config);
        }
        QSettings stored = TestSettings::raw();
        QCOMPARE(stored.value("blogmode").toString(), "0");
        QCOMPARE(stored.value("gb_serveraddress").toString(), QLatin1String(BloggerService::kEndpoint));
        QCOMPARE(stored.value("site").toString(), "website value");
        QCOMPARE(stored.value("b_uploadblog").toString(), "1");
        QCOMPARE(stored.value("b_preview").toString(), "0");
        // Read through SettingsStore because the raw entry holds the protected form and not the
        // typed text.
        QCOMPARE(SettingsStore().protectedText("gb_password"), "gb_password value");

        Tfrm_config again;
        for (const QString &name : kTextFields)
            QCOMPARE(edit(again, name)->text(), name + " value");
        QCOMPARE(checkedBoxes(again), (QStringList{"exp_blog_to_feed", "bupload"}));
    }

    void fillingFlagsStopsAtTheFirstUnreadable_data()
    {
        QTest::addColumn<QVariantList>("flags"); // loadarticle, b_tofeed, b_preview, b_uploadblog
        QTest::addColumn<QStringList>("checked");
        QTest::newRow("all set") << QVariantList{1, 1, 1, 1} << kFlagBoxes;
        // An invalid QVariant stands for a key that is not stored at all. With the first flag
        // missing nothing gets checked, although the other three are 1.
        QTest::newRow("first missing") << QVariantList{QVariant(), 1, 1, 1} << QStringList();
        QTest::newRow("third not a number")
            << QVariantList{1, 1, "yes", 1} << QStringList{"loadarticle", "exp_blog_to_feed"};
        // A stored 0 is readable and does not stop the filling: the first box stays unchecked, the
        // next two are checked, and only the missing fourth ends it.
        QTest::newRow("last missing") << QVariantList{0, 1, 1, QVariant()}
                                      << QStringList{"exp_blog_to_feed", "b_preview"};
    }

    void fillingFlagsStopsAtTheFirstUnreadable()
    {
        QFETCH(QVariantList, flags);
        QFETCH(QStringList, checked);
        {
            QSettings stored = TestSettings::raw();
            // Setting keys in the same order as the boxes in kFlagBoxes, so "b_tofeed" belongs to
            // the box exp_blog_to_feed and "b_uploadblog" to bupload.
            const QStringList names{"loadarticle", "b_tofeed", "b_preview", "b_uploadblog"};
            for (int i = 0; i < 4; ++i) {
                if (flags.at(i).isValid())
                    stored.setValue(names.at(i), flags.at(i));
            }
        }
        ScriptedPrompts prompts;
        Tfrm_config config;
        QCOMPARE(checkedBoxes(config), checked);
        // An unreadable flag ends the filling silently, whereas a text of the wrong kind brings up
        // an error.
        QCOMPARE(prompts.shown().size(), 0);
    }

    void textOfTheWrongKindIsNamedAndEndsFilling()
    {
        {
            QSettings stored = TestSettings::raw();
            stored.setValue("name", "Ann");
            stored.setValue("email", "ann@example.org");
            // A list cannot be taken as a single text. It comes after two good values and before
            // "uname" and "loadarticle", so the checks below show both what was filled before the
            // stop and what was skipped after it.
            stored.setValue("site", QStringList{"a", "b"});
            stored.setValue("uname", "ann");
            stored.setValue("loadarticle", 1);
        }
        ScriptedPrompts prompts;
        Tfrm_config config;
        QCOMPARE(prompts.shown().size(), 1);
        QCOMPARE(prompts.shown().first().icon, Prompts::Icon::Error);
        QVERIFY(prompts.shown().first().text.contains("\"site\""));
        QCOMPARE(edit(config, "naam")->text(), "Ann");
        QCOMPARE(edit(config, "emailaddress")->text(), "ann@example.org");
        QCOMPARE(edit(config, "website")->text(), "");
        QCOMPARE(edit(config, "r_username")->text(), "");
        QCOMPARE(checkedBoxes(config), QStringList());
    }

    void plainPasswordIsShownAndStoredProtected()
    {
        {
            QSettings stored = TestSettings::raw();
            stored.setValue("b_pw", "old plain");
        }
        Tfrm_config config;
        QCOMPARE(edit(config, "ib_password")->text(), "old plain");
        // Opening the window is enough to replace the plain entry with a protected one; nothing is
        // saved here.
        QCOMPARE(TestSettings::raw().value("b_pw").typeId(), QMetaType::QByteArray);
        // The bytes on disk are searched as well, since the old text must be gone from the file
        // and not just from the value that QSettings returns.
        QFile file(SettingsStore().fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("old plain"));
    }

    void lostPasswordsAreReportedOnce()
    {
        {
            SettingsStore store;
            store.setProtectedText("pw", "secret");
            store.setText("uname", "ann");
            QVERIFY(store.sync());
        }
        // Without the key file the stored password can no longer be recovered, while the plain
        // user name still can.
        QVERIFY(QFile::remove(SettingsStore().keyFileName()));
        ScriptedPrompts prompts;
        {
            Tfrm_config config;
            QCOMPARE(edit(config, "r_password")->text(), "");
            QCOMPARE(edit(config, "r_username")->text(), "ann");
        }
        // The second window meets the same unreadable password, yet the count stays at 1 because
        // the notice is given once and not per window. Without the reset in init(), an earlier
        // notice could suppress this one.
        Tfrm_config again;
        QCOMPARE(prompts.shown().size(), 1);
        QCOMPARE(prompts.shown().first().icon, Prompts::Icon::Warning);
        QVERIFY(prompts.shown().first().text.contains("enter your passwords again"));
        QVERIFY(!prompts.shown().first().text.contains("secret"));
    }

    void escapeClosesOnlyFromTheFirstFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("closes");
        QTest::newRow("name") << "naam" << true;
        QTest::newRow("email") << "emailaddress" << true;
        QTest::newRow("site") << "website" << true;
        QTest::newRow("server") << "r_servername" << false;
        QTest::newRow("password") << "r_password" << false;
    }

    void escapeClosesOnlyFromTheFirstFields()
    {
        QFETCH(QString, field);
        QFETCH(bool, closes);
        Tfrm_config config;
        config.show();
        // Keyboard focus takes effect only in an active window, so the test waits for that before
        // choosing the field.
        QVERIFY(QTest::qWaitForWindowActive(&config));
        QLineEdit *target = edit(config, field);
        target->setFocus();
        target->setText("typed");
        QTest::keyClick(target, Qt::Key_Escape);
        QCOMPARE(config.isVisible(), !closes);
        if (closes)
            QCOMPARE(config.result(), int(QDialog::Rejected));
        // Neither outcome of Escape may store the typed text. The settings file may be absent or
        // present without keys; both count as nothing saved.
        QVERIFY(!QFileInfo::exists(SettingsStore().fileName()) || TestSettings::raw().allKeys().isEmpty());
    }

    void pageButtonsWrapAround()
    {
        Tfrm_config config;
        auto *pages = config.findChild<QTabWidget *>("PageControl1");
        auto *forward = config.findChild<QToolButton *>("SpeedButton1");
        auto *backward = config.findChild<QToolButton *>("SpeedButton2");
        QCOMPARE(pages->tabText(0), "Global && feed configuration");
        QCOMPARE(forward->toolTip(), "Jump one page forward");
        QCOMPARE(backward->toolTip(), "Jump one page backward");
        // There are three pages, so going back from page 0 leads to 2, and going forward from 2
        // leads to 0 again.
        backward->click();
        QCOMPARE(pages->currentIndex(), 2);
        QCOMPARE(pages->tabText(2), "External blog tools");
        forward->click();
        QCOMPARE(pages->currentIndex(), 0);
        forward->click();
        QCOMPARE(pages->currentIndex(), 1);
    }

    void bloggerLinkOpensTheHomePage()
    {
        ScriptedPrompts prompts;
        Tfrm_config config;
        QTest::mouseClick(config.findChild<QLabel *>("Label16"), Qt::LeftButton);
        QCOMPARE(prompts.openedUrls(), QList<QUrl>{QUrl(QLatin1String(BloggerService::kHomePage))});
    }

    void writeFailureNamesTheValueAndKeepsTheWindowOpen()
    {
        ScriptedPrompts prompts;
        Tfrm_config config;
        edit(config, "naam")->setText("Ann");
        const QString settingsFile = SettingsStore().fileName();
        QFile::remove(settingsFile);
        // A folder with the file's own name makes the write fail. It is created after the window
        // has been filled, so only saving is affected.
        QVERIFY(QDir().mkpath(settingsFile)); // a folder where the file belongs
        config.show();
        clickSave(config);
        // Removed before the checks that follow, because a failing check leaves the function at
        // once and the folder would then block the settings of later tests.
        QVERIFY(QDir().rmdir(settingsFile));
        QVERIFY(config.isVisible());
        // Rejected is also the initial result of a dialog, so this shows that the failed save did
        // not accept it.
        QCOMPARE(config.result(), int(QDialog::Rejected));
        QCOMPARE(prompts.shown().size(), 1);
        QVERIFY(prompts.shown().first().text.contains("\"name\""));
    }
};

// Supplies the application object that widgets need and runs the private slots as tests. The moc
// file is included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestConfigWindow)
#include "tst_configwindow.moc"
