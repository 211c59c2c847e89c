/*
 * Drives the blog publishing window through its real controls and checks both what it displays and
 * what it leaves in the published folder. Before a test function runs, the fixture sets a fixed
 * clock, a temporary blog folder with the templates copied in, scripted answers for prompts and a
 * settings file with known flags. Tests then add entries through the database, open the window,
 * click Button2 to run and look at its result, the prompts and the files. Settings, entries and
 * old files have to be in place before a window is constructed, because its starting state is
 * checked straight after construction. Windows are local variables, so they are gone when cleanup
 * runs.
 */
#include "BlogTestFolder.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"
#include "core/blog/TBlogDatabase.h"
#include "core/common/Clock.h"
#include "core/settings/SettingsStore.h"
#include "gui/blog/Tfrm_publishblog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <sys/stat.h>

#include <functional>

namespace {

// Compared for exact equality with the prompt in feedPanelFillsItsFields, so a change of wording
// or spacing in the window has to be repeated here.
const QString kSiteMessage = QStringLiteral("You did not define a remote path to your blog, please enter the "
                                            "complete path now (eg. https://www.example.com/blog/ ");

// Writes the four settings the window reads; a missing flag is left out.
void writeSettings(const QString &site, const QList<std::optional<bool>> &flags)
{
    {
        // This store serves to find the file name. It leaves its scope before the next one is
        // opened, so the second store starts after the old file is gone and a flag left out below
        // is really absent, not left over from an earlier call.
        SettingsStore store;
        QFile::remove(store.fileName());
    }
    // Opened after the removal above, so the file ends up with the site and the flags passed in
    // and nothing else.
    SettingsStore store;
    store.setText(QStringLiteral("site"), site);
    const QStringList names{QStringLiteral("b_preview"), QStringLiteral("b_tofeed"), QStringLiteral("b_uploadblog")};
    for (int i = 0; i < names.size(); ++i) {
        // flags runs parallel to names and needs three elements: preview, feed, upload. With
        // {true, true, nullopt} the first two are written as true and b_uploadblog gets no line in
        // the file, which is different from writing false.
        if (flags.at(i))
            store.setFlag(names.at(i), *flags.at(i));
    }
    QVERIFY(store.sync());
}

// Finds a control by object name and type together, so a control that keeps its name but changes
// class is not found either.
template <typename T> T *child(QWidget *window, const char *name)
{
    // findChild searches the whole tree of descendants, so a control may move to another page or
    // panel without breaking the tests, as long as its object name stays.
    T *found = window->findChild<T *>(QLatin1String(name));
    // A missing control ends the whole test program here, since callers use the returned pointer
    // without checking it.
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// The publishing window with the upload window's opening replaced: it records the moment
// instead of showing a modal window.
class PublishWindowWithoutUpload : public Tfrm_publishblog
{
public:
    // Optional. A test that leaves it empty, such as secondRunKeepsTheFeedOrAsks, can tick
    // Uploadblog and still run to the end without a second window.
    std::function<void(QWidget *parent)> onUpload;

protected:
    // Takes effect through virtual dispatch when the base class reaches its upload step. A test
    // that ticks Uploadblog with a plain Tfrm_publishblog would get the real upload window.
    void openUploadblog() override
    {
        if (onUpload)
            onUpload(this);
    }
};

} // namespace

// Qt Test calls init and cleanup around each test function and around each row of a data-driven
// one, so no row sees the files, settings or prompts of the row before. Slots ending in _data
// supply the rows for the slot of the same name.
class TestPublishBlog : public QObject
{
    Q_OBJECT

    std::unique_ptr<BlogTestFolder> m_folder;
    // Prompts holds this object by raw pointer between init and cleanup, so it must not be
    // replaced in the middle of a test.
    std::unique_ptr<ScriptedPrompts> m_prompts;
    // The expected archive path 2024/05.htm in runPublishesThenUploadsPreviewsAndCloses follows
    // from this date; changing the month or year here changes that path too.
    FixedClock m_clock{QDateTime(QDate(2024, 5, 1), QTime(10, 0))};

    // Uses a database object of its own that is gone on return, so the entry is stored before the
    // window under test opens the blog. Tests whose run should be accepted call this first,
    // because an empty blog ends in a warning instead.
    void addEntry(const QString &title)
    {
        TBlogDatabase db;
        QVERIFY(db.connect(TBlogDatabase::defaultPath()));
        TBlogEntry entry;
        entry.title = title;
        entry.blogtext = QStringLiteral("<p>text</p>");
        // A fresh guid per entry keeps two entries added by the same test distinct, even though
        // the clock stands still and their text is the same.
        entry.guid = TBlogDatabase::new_entry_guid();
        QVERIFY(db.append_entry(entry).has_value());
    }

private Q_SLOTS:
    void init()
    {
        // Set before the folder is created and any window is opened, so whatever asks for the time
        // during setup already gets the fixed one.
        Clock::setCurrent(&m_clock);
        m_folder = std::make_unique<BlogTestFolder>();
        QVERIFY(m_folder->isValid());
        const QDir app(m_folder->path());
        // Both folders must exist before the copy below, because QFile::copy does not create
        // missing directories.
        QVERIFY(app.mkpath(QStringLiteral("published")) && app.mkpath(QStringLiteral("template")));
        // The macro has to expand to a string literal, since it is joined to "/template" at
        // compile time.
        const QDir shipped(QStringLiteral(TALLOWMERE_BUILD_APP_DIR "/template"));
        for (const QString &name : shipped.entryList(QDir::Files))
            QVERIFY(QFile::copy(shipped.filePath(name), app.filePath(QStringLiteral("template/") + name)));
        m_prompts = std::make_unique<ScriptedPrompts>();
        Prompts::setCurrent(m_prompts.get());
        // The default for a test is no site address and three flags present but false; tests that
        // need other values call writeSettings again, which starts from a removed file.
        writeSettings(QString(), {false, false, false});
    }
    void cleanup()
    {
        // An answer still queued means that a question the test expected was not asked.
        QCOMPARE(m_prompts->pendingAnswers(), 0);
        // The pointer is withdrawn before the object behind it is destroyed; the clock is
        // withdrawn at the end in the same way.
        Prompts::setCurrent(nullptr);
        m_prompts.reset();
        m_folder.reset();
        Clock::setCurrent(nullptr);
        // Windows belong to the test functions' scopes, so a widget still alive here was left
        // behind by the window under test.
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void optionBoxesFollowTheSettings_data()
    {
        QTest::addColumn<QList<std::optional<bool>>>("flags");
        QTest::addColumn<bool>("preview");
        QTest::addColumn<bool>("feed");
        QTest::addColumn<bool>("upload");
        QTest::addColumn<QString>("blogpath");
        QTest::newRow("all set") << QList<std::optional<bool>>{true, true, true} << true << true << true
                                 << "http://example.com/blog/";
        QTest::newRow("preview only") << QList<std::optional<bool>>{true, false, false} << true << false << false << "";
        // The flags count as a set. Although preview and feed are stored as true, the missing
        // third one leaves all three boxes unticked and the feed fields empty.
        QTest::newRow("a flag missing") << QList<std::optional<bool>>{true, true, std::nullopt} << false << false
                                        << false << "";
    }
    void optionBoxesFollowTheSettings()
    {
        QFETCH(QList<std::optional<bool>>, flags);
        QFETCH(bool, preview);
        QFETCH(bool, feed);
        QFETCH(bool, upload);
        QFETCH(QString, blogpath);
        writeSettings(QStringLiteral("http://example.com/blog"), flags);
        Tfrm_publishblog window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Publish Blog"));
        QCOMPARE(child<QCheckBox>(&window, "preview")->isChecked(), preview);
        QCOMPARE(child<QCheckBox>(&window, "gen_rssfeed")->isChecked(), feed);
        QCOMPARE(child<QCheckBox>(&window, "Uploadblog")->isChecked(), upload);
        // isHidden is asked rather than isVisible because the window is not shown here: children
        // of an unshown window are not visible, while isHidden still tells whether the panel
        // itself was hidden.
        QCOMPARE(child<QFrame>(&window, "Panel2")->isHidden(), !feed);
        QCOMPARE(child<QLineEdit>(&window, "blogpath")->text(), blogpath);
        // The feed fields are filled while the feed box is ticked and are empty otherwise, so a
        // blank title goes with a hidden panel.
        QCOMPARE(child<QLineEdit>(&window, "chan_title")->text(),
                 feed ? QStringLiteral("My Tallowmere blog") : QString());
        QCOMPARE(child<QComboBox>(&window, "s_template")->currentText(), QStringLiteral("Standard Blue"));
        QVERIFY(m_prompts->shown().isEmpty());
    }

    void feedPanelFillsItsFields_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("blogpath");
        QTest::newRow("address without slash") << "http://example.com/blog"
                                               << "http://example.com/blog/";
        QTest::newRow("address with slash") << "http://example.com/blog/"
                                            << "http://example.com/blog/";
        // Without an address the field stays empty instead of becoming a lone slash, and ticking
        // the box brings up kSiteMessage.
        QTest::newRow("no address") << ""
                                    << "";
    }
    void feedPanelFillsItsFields()
    {
        QFETCH(QString, site);
        QFETCH(QString, blogpath);
        writeSettings(site, {false, false, false});
        Tfrm_publishblog window;
        auto *box = child<QCheckBox>(&window, "gen_rssfeed");
        auto *description = child<QLineEdit>(&window, "chan_des");
        box->click();
        QVERIFY(!child<QFrame>(&window, "Panel2")->isHidden());
        QCOMPARE(child<QLineEdit>(&window, "blogpath")->text(), blogpath);
        QCOMPARE(description->text(), QStringLiteral("Description of the contents of this channel"));
        // Read before the box is ticked a second time below, so the list holds the prompts of the
        // first tick alone.
        QCOMPARE(m_prompts->shownTexts(), site.isEmpty() ? QStringList{kSiteMessage} : QStringList{});

        // The edit shows that unticking really clears the field: after ticking again the standard
        // description is back, not "edited".
        description->setText(QStringLiteral("edited"));
        box->click();
        QVERIFY(child<QFrame>(&window, "Panel2")->isHidden());
        QVERIFY(description->text().isEmpty() && child<QLineEdit>(&window, "chan_title")->text().isEmpty());
        box->click();
        QCOMPARE(description->text(), QStringLiteral("Description of the contents of this channel"));
        QCOMPARE(child<QLineEdit>(&window, "chan_title")->text(), QStringLiteral("My Tallowmere blog"));
    }

    // While the blog still carries the shipped example name, owner or address the first page
    // says so; filling them in from there hides the notice.
    void exampleBlogIdentityIsPointedOut_data()
    {
        QTest::addColumn<QStringList>("information");
        QTest::addColumn<bool>("notice");
        QTest::newRow("shipped") << QStringList{"My Tallowmere blog", "Blog owner", "owner@example.com"} << true;
        // One shipped value is enough to keep the notice. Name and owner are changed in this row,
        // and the address alone still triggers it.
        QTest::newRow("only the address left") << QStringList{"Tide notes", "Ann", "owner@example.com"} << true;
        QTest::newRow("all filled in") << QStringList{"Tide notes", "Ann", "ann@tide.example"} << false;
    }
    void exampleBlogIdentityIsPointedOut()
    {
        QFETCH(QStringList, information);
        QFETCH(bool, notice);
        {
            // The scope closes this connection before the window is built, and the window has to
            // find the new values when it opens.
            TBlogDatabase db;
            QVERIFY(db.connect(TBlogDatabase::defaultPath()));
            QCOMPARE(db.write_blog_information(1, information.at(0), information.at(1), information.at(2)),
                     TBlogDatabase::Result::Done);
        }
        Tfrm_publishblog window;
        // The notice is checked with isVisible, which is true only when the window itself is on
        // screen as well.
        window.show();
        auto *frame = child<QFrame>(&window, "blogIdentityNotice");
        QCOMPARE(frame->isVisible(), notice);
        if (!notice)
            return;
        bool filled = false;
        // Queued before the click because the click opens a modal dialog and does not return until
        // that is closed. The timer fires inside the dialog's own event loop, fills in the fields
        // and closes it with Button1.
        QTimer::singleShot(0, [&] {
            auto *config = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // On failure this leaves the lambda, not the test function. The filled flag, set as
            // its last step and checked after the click, tells whether it got to the end.
            QVERIFY(config);
            config->findChild<QLineEdit *>("blogname")->setText("Tide notes");
            config->findChild<QLineEdit *>("blogowner")->setText("Ann");
            config->findChild<QLineEdit *>("emailaddress")->setText("ann@tide.example");
            config->findChild<QPushButton *>("Button1")->click();
            filled = true;
        });
        child<QPushButton>(&window, "fillInBlogInformation")->click();
        QVERIFY(filled);
        QVERIFY(!frame->isVisible());
    }

    // The feed's title and description of a run are offered again by the next one.
    void feedTextsAreRememberedBetweenRuns()
    {
        addEntry(QStringLiteral("First"));
        writeSettings(QStringLiteral("http://example.com/blog/"), {false, true, false});
        {
            Tfrm_publishblog window;
            QCOMPARE(child<QLineEdit>(&window, "chan_title")->text(), QStringLiteral("My Tallowmere blog"));
            // Both texts are changed before the run, so the second window can show them only if
            // the run stored them; the standard texts would not match.
            child<QLineEdit>(&window, "chan_title")->setText(QStringLiteral("Tide notes"));
            child<QLineEdit>(&window, "chan_des")->setText(QStringLiteral("Notes from the shore"));
            // The run finishes inside click(), so its result can be checked on the next line.
            child<QPushButton>(&window, "Button2")->click();
            QCOMPARE(window.result(), int(QDialog::Accepted));
        }
        Tfrm_publishblog again;
        QCOMPARE(child<QLineEdit>(&again, "chan_title")->text(), QStringLiteral("Tide notes"));
        QCOMPARE(child<QLineEdit>(&again, "chan_des")->text(), QStringLiteral("Notes from the shore"));
        QVERIFY(TestFiles::read(m_folder->path() + QStringLiteral("/published/news.xml")).contains("Tide notes"));
    }

    // A second run starts from the choices of the first, not from the configured defaults; a
    // run that would drop the feed the last run wrote asks first, and No publishes nothing.
    void secondRunKeepsTheFeedOrAsks()
    {
        addEntry(QStringLiteral("First"));
        // The three flags are stored as false, so the ticked boxes in the second window below
        // cannot come from the settings.
        writeSettings(QStringLiteral("http://example.com/blog/"), {false, false, false});
        const QString feed = m_folder->path() + QStringLiteral("/published/news.xml");
        {
            PublishWindowWithoutUpload window;
            child<QCheckBox>(&window, "gen_rssfeed")->setChecked(true);
            child<QCheckBox>(&window, "Uploadblog")->setChecked(true);
            child<QPushButton>(&window, "Button2")->click();
            QCOMPARE(window.result(), int(QDialog::Accepted));
        }
        QVERIFY(QFile::exists(feed));

        // This one window goes through both runs, the refused one and the accepted one, which
        // shows that a refusal leaves it usable.
        PublishWindowWithoutUpload window;
        QVERIFY(child<QCheckBox>(&window, "gen_rssfeed")->isChecked());
        QVERIFY(child<QCheckBox>(&window, "Uploadblog")->isChecked());
        QVERIFY(!child<QCheckBox>(&window, "preview")->isChecked());
        child<QCheckBox>(&window, "gen_rssfeed")->setChecked(false);
        // Kept so that the comparison after No covers the content of the feed, not merely its
        // existence.
        const QByteArray before = TestFiles::read(feed);
        // The answer must be queued before the click, as the question is asked and answered while
        // click() is still running.
        m_prompts->answerAsk(QMessageBox::No);
        child<QPushButton>(&window, "Button2")->click();
        QCOMPARE(m_prompts->shownTexts(),
                 QStringList{QStringLiteral("This run will remove news.xml from the site; readers subscribed to it "
                                            "will stop getting entries. Remove it?")});
        QCOMPARE(m_prompts->shown().first().icon, Prompts::Icon::Question);
        QCOMPARE(TestFiles::read(feed), before);
        QVERIFY(child<QPushButton>(&window, "Button2")->isEnabled());
        QVERIFY(window.result() != int(QDialog::Accepted));

        m_prompts->answerAsk(QMessageBox::Yes);
        child<QPushButton>(&window, "Button2")->click();
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QVERIFY(!QFile::exists(feed));
        // The accepted run also replaced the remembered choice, so a third window starts with the
        // feed box unticked.
        Tfrm_publishblog third;
        QVERIFY(!child<QCheckBox>(&third, "gen_rssfeed")->isChecked());
    }

    // There are three pages, 0 to 2. SpeedButton1 and SpeedButton2 lead forward and SpeedButton4
    // leads back. Forward from 2 gives 0 and back from 0 gives 2, so neither direction has an end.
    void wizardPagesWrapAround()
    {
        Tfrm_publishblog window;
        auto *pages = child<QTabWidget>(&window, "PageControl1");
        QCOMPARE(pages->currentIndex(), 0);
        child<QToolButton>(&window, "SpeedButton1")->click();
        QCOMPARE(pages->currentIndex(), 1);
        child<QToolButton>(&window, "SpeedButton2")->click();
        QCOMPARE(pages->currentIndex(), 2);
        QCOMPARE(child<QToolButton>(&window, "SpeedButton2")->toolTip(), QStringLiteral("Next step in process"));
        window.SpeedButton1Click();
        QCOMPARE(pages->currentIndex(), 0);
        window.SpeedButton4Click();
        QCOMPARE(pages->currentIndex(), 2);
        child<QToolButton>(&window, "SpeedButton4")->click();
        QCOMPARE(pages->currentIndex(), 1);
        QCOMPARE(child<QToolButton>(&window, "SpeedButton3")->toolTip(), QStringLiteral("Go one step back"));
    }

    void emptyBlogWarnsAndStaysOpen()
    {
        // Creates an empty file; the temporary QFile closes it at the end of the statement. Its
        // absence after the click shows that the run clears old pages even when there is nothing
        // to publish.
        QVERIFY(QFile(m_folder->path() + QStringLiteral("/published/old.htm")).open(QIODevice::WriteOnly));
        Tfrm_publishblog window;
        window.show();
        child<QPushButton>(&window, "Button2")->click();
        QCOMPARE(m_prompts->shownTexts(), QStringList{QStringLiteral("Nothing to publish, please enter data first.")});
        QCOMPARE(m_prompts->shown().first().icon, Prompts::Icon::Warning);
        QVERIFY(window.isVisible());
        QVERIFY(child<QPushButton>(&window, "Button2")->isEnabled());
        QVERIFY(!QFile::exists(m_folder->path() + QStringLiteral("/published/old.htm")));
    }

    void runPublishesThenUploadsPreviewsAndCloses()
    {
        addEntry(QStringLiteral("First"));
        addEntry(QStringLiteral("Second"));
        writeSettings(QStringLiteral("http://example.com/blog"), {true, true, true});
        bool uploadOpened = false;
        PublishWindowWithoutUpload window;
        // Runs during the click, at the point where the upload window would open. Finding news.xml
        // at that moment proves that the files are written before the upload starts.
        window.onUpload = [&](QWidget *parent) {
            uploadOpened = parent != nullptr && QFile::exists(m_folder->path() + QStringLiteral("/published/news.xml"));
        };
        window.show();
        auto *pages = child<QTabWidget>(&window, "PageControl1");
        // Starts from the last page so that the return to page 0 after the run can be seen.
        pages->setCurrentIndex(2);
        child<QPushButton>(&window, "Button2")->click();

        QVERIFY(uploadOpened);
        QCOMPARE(m_prompts->openedUrls(),
                 QList<QUrl>{QUrl::fromLocalFile(m_folder->path() + QStringLiteral("/published/index.htm"))});
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QVERIFY(!window.isVisible());
        QVERIFY(!child<QPushButton>(&window, "Button2")->isEnabled());
        QCOMPARE(pages->currentIndex(), 0);
        QCOMPARE(child<QStatusBar>(&window, "statbar")->currentMessage(), QStringLiteral("Publishing done.."));
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("no_recs"))->text(),
                 QStringLiteral("0 archived records processed.."));
        QVERIFY(QFile::exists(m_folder->path() + QStringLiteral("/published/index.htm")));
        // A folder that never published gets the html5 layout.
        QVERIFY(QFile::exists(m_folder->path() + QStringLiteral("/published/archive/2024/05.htm")));
    }

    // An ordinary run leaves files that did not change alone; "Rebuild everything" writes
    // each one again.
    void rebuildWritesEveryFileAgain()
    {
        addEntry(QStringLiteral("First"));
        const QString style = m_folder->path() + QStringLiteral("/published/site.css");
        // When the file was last written, to the nanosecond.
        const auto written = [&] {
            // The file system is asked directly because the three runs can follow each other
            // within the same second or even millisecond.
            struct stat info = {};
            // Seconds and nanoseconds are joined into one number: 2 s and 5 ns give 2000000005.
            // The cast comes before the multiplication so that it is done in 64 bits. A file that
            // cannot be read gives 0.
            return ::stat(QFile::encodeName(style).constData(), &info) == 0
                       ? qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec
                       : qint64(0);
        };
        std::vector<qint64> seen;
        // The first run creates the file, the second must leave it alone and the third, with the
        // box ticked, must write it again. A new window is used for each.
        for (const bool rebuild : {false, false, true}) {
            Tfrm_publishblog window;
            window.show();
            child<QTabWidget>(&window, "PageControl1")->setCurrentIndex(2);
            auto *box = child<QCheckBox>(&window, "rebuild");
            QCOMPARE(box->text(), QStringLiteral("Rebuild everything"));
            box->setChecked(rebuild);
            child<QPushButton>(&window, "Button2")->click();
            QCOMPARE(window.result(), int(QDialog::Accepted));
            seen.push_back(written());
        }
        // Without this check, a style sheet that was never written would give 0 twice and pass the
        // next comparison.
        QVERIFY(seen.at(0) != 0);
        QCOMPARE(seen.at(1), seen.at(0));
        QVERIFY(seen.at(2) != seen.at(1));
    }

    // A folder that published in the classic layout keeps it, and the window offers the new
    // layout; after a run the choice is the blog's and the offer does not come back.
    void newLayoutIsOfferedOnce()
    {
        addEntry(QStringLiteral("First"));
        {
            Tfrm_publishblog fresh;
            QCOMPARE(child<QComboBox>(&fresh, "pageLayout")->currentData().toString(), QStringLiteral("html5"));
            QVERIFY(child<QFrame>(&fresh, "layoutOffer")->isHidden());
            QCOMPARE(child<QSpinBox>(&fresh, "pageSize")->value(), 10);
        }
        // An existing blogentries.htm marks the folder as one published in the classic layout. It
        // is written after the fresh window is gone, so the next window is the first to find it.
        QVERIFY(TestFiles::write(m_folder->path() + QStringLiteral("/published/blogentries.htm"), "old"));
        PublishWindowWithoutUpload window;
        window.show();
        auto *layout = child<QComboBox>(&window, "pageLayout");
        QCOMPARE(layout->currentData().toString(), QStringLiteral("classic"));
        QVERIFY(child<QFrame>(&window, "layoutOffer")->isVisible());
        QVERIFY(!child<QSpinBox>(&window, "pageSize")->isEnabled()); // the html5 layout's
        // Accepting the offer switches the layout box, which in turn enables the page size.
        child<QPushButton>(&window, "useHtml5Layout")->click();
        QCOMPARE(layout->currentData().toString(), QStringLiteral("html5"));
        QVERIFY(child<QSpinBox>(&window, "pageSize")->isEnabled());
        child<QLineEdit>(&window, "pageLanguage")->setText(QStringLiteral("nl"));
        child<QPushButton>(&window, "Button2")->click();
        QCOMPARE(window.result(), int(QDialog::Accepted));
        const QString published = m_folder->path() + QStringLiteral("/published/");
        // Switching layouts removes the classic page during the run, so no trace of the old layout
        // is left to bring the offer back.
        QVERIFY(!QFile::exists(published + QStringLiteral("blogentries.htm")));
        QVERIFY(TestFiles::read(published + QStringLiteral("index.htm")).contains("<html lang=\"nl\">"));

        PublishWindowWithoutUpload again;
        QCOMPARE(child<QComboBox>(&again, "pageLayout")->currentData().toString(), QStringLiteral("html5"));
        QVERIFY(child<QFrame>(&again, "layoutOffer")->isHidden());
        QCOMPARE(child<QLineEdit>(&again, "pageLanguage")->text(), QStringLiteral("nl"));
    }

    void failedRunShowsTheErrorAndStaysOpen()
    {
        addEntry(QStringLiteral("First"));
        // The entry gets the run past the check for an empty blog, so the missing template is what
        // stops it. The error has to name the file.
        QVERIFY(QFile::remove(m_folder->path() + QStringLiteral("/template/entry.htm")));
        Tfrm_publishblog window;
        window.show();
        child<QPushButton>(&window, "Button2")->click();
        QCOMPARE(m_prompts->shown().size(), 1);
        QCOMPARE(m_prompts->shown().first().icon, Prompts::Icon::Error);
        QVERIFY(m_prompts->shown().first().text.contains(QStringLiteral("entry.htm")));
        QVERIFY(window.isVisible());
        QVERIFY(child<QPushButton>(&window, "Button2")->isEnabled());
    }
};

// Supplies main() with a QApplication, which the widgets need. The include that follows is
// required because the Q_OBJECT class is declared in this source file rather than in a header.
QTEST_MAIN(TestPublishBlog)
#include "tst_publishblog.moc"
