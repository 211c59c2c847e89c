#include "FolderWebServer.h"
#include "FtpTestServer.h"
#include "InProcessCli.h"
#include "LookupRecorder.h"
#include "PodcastShow.h"
#include "ScriptedPrompts.h"
#include "TestAudio.h"
#include "TestFiles.h"
#include "core/settings/FtpAccount.h"
#include "core/settings/SettingsStore.h"
#include "gui/channel/Tchannelchild.h"
#include "gui/common/Localizer.h"
#include "gui/podcast/PodcastPublishWindow.h"
#include "gui/shell/Tmain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

// "Publish podcast" from the channel window: the progress window shows the file and the run
// while a large file goes up, Stop ends the run, and a second press publishes the rest.
class TestPodcastPublishWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<ScriptedPrompts> m_prompts;

    template <typename T> static T *find(QWidget *window, const char *name)
    {
        T *found = window->findChild<T *>(QLatin1String(name));
        if (!found)
            qWarning("no control %s", name);
        return found;
    }

    // Presses "Publish podcast" and watches the modal window until it can be closed: `watch` sees
    // it every 20 ms while it runs. Answers its log, and in `runLine` what the run's line says at
    // the end.
    QString publishWatching(const std::function<void()> &press,
                            const std::function<void(PodcastPublishWindow *)> &watch, QString *runLine = nullptr)
    {
        QString logText;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *window = qobject_cast<PodcastPublishWindow *>(QApplication::activeModalWidget());
            if (!window)
                return;
            auto *close = find<QPushButton>(window, "publishClose");
            if (!close->isEnabled()) {
                watch(window);
                return;
            }
            poll.stop();
            logText = window->logText();
            if (runLine)
                *runLine = find<QLabel>(window, "publishRun")->text();
            close->click();
        });
        poll.start();
        // No window comes when the run does not start; then the poll has nothing to close.
        QTimer::singleShot(120000, &poll, &QTimer::stop);
        press();
        return logText;
    }

    static bool saveAccount(const FtpTestServer &server)
    {
        SettingsStore settings;
        FtpAccount{server.address(), QLatin1String(FtpTestServer::kUser), QLatin1String(FtpTestServer::kPassword),
                   QString()}
            .write(settings, FtpAccountKeys::feed());
        return settings.sync();
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString app = m_dir.filePath(QStringLiteral("app"));
        QVERIFY(PodcastShow::makeAppFolder(app));
        qputenv("TALLOWMERE_APP_DIR", app.toUtf8());
    }
    void init() { m_prompts = std::make_unique<ScriptedPrompts>(); }
    void cleanup()
    {
        QCOMPARE(m_prompts->pendingAnswers(), 0);
        m_prompts.reset();
    }

    void stopThenPublishTheRest()
    {
        // Slow enough to watch a 12 MB file go up (a larger one when pictures are taken).
        const QString shots = qEnvironmentVariable("TALLOWMERE_SCREENSHOT_DIR");
        FtpTestServer server(PodcastShow::slowServer());
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        const QString wav = m_dir.filePath(QStringLiteral("harbour at dawn.wav"));
        QVERIFY(TestAudio::makeStereoTone(wav, shots.isEmpty() ? 34 : 120));
        FolderWebServer web(server.home());
        QTemporaryDir work;
        const QString doc = work.filePath(QStringLiteral("harbour.rds"));
        QVERIFY(PodcastShow::make([](const QStringList &args) { return run(args).status; }, doc, {wav},
                                  web.url(QStringLiteral("/episodes/")), web.url(QString())));
        QVERIFY(saveAccount(server));

        Tmain main({QStringLiteral("/NOSPLASH")});
        main.resize(1000, 720);
        main.show();
        main.file_open(doc);
        auto *channel = qobject_cast<Tchannelchild *>(main.activeChannelWindow());
        QVERIFY(channel);
        auto *pages = find<QTabWidget>(channel, "PageControl2");
        pages->setCurrentWidget(find<QWidget>(channel, "PodcastPage"));
        QCOMPARE(find<QLineEdit>(channel, "mediaFolder")->text(), QStringLiteral("/episodes"));
        QCOMPARE(find<QLineEdit>(channel, "feedFolder")->text(), QStringLiteral("/"));
        QVERIFY(find<QLineEdit>(channel, "artworkFile")->text().endsWith(QLatin1String("art.png")));
        if (!shots.isEmpty()) {
            // Pictures for the help (scripts/help-screenshots.sh): the page in another language too.
            const QString language = qEnvironmentVariable("TALLOWMERE_SCREENSHOT_LANGUAGE");
            if (!language.isEmpty()) {
                // The message files are the build's; the test's own folder has none.
                const QByteArray appFolder = qgetenv("TALLOWMERE_APP_DIR");
                qputenv("TALLOWMERE_APP_DIR", TALLOWMERE_BUILD_APP_DIR);
                QCOMPARE(Localizer::apply(language), language);
                qputenv("TALLOWMERE_APP_DIR", appFolder);
            }
            QTest::qWait(200);
            const QString suffix = language.isEmpty() ? QString() : QLatin1Char('-') + language.left(2);
            QVERIFY(main.grab().save(shots + QStringLiteral("/podcast-page%1.png").arg(suffix)));
            if (!language.isEmpty()) {
                Localizer::apply(QStringLiteral("EXE"));
                QSKIP("only the page is pictured in another language");
            }
        }

        // Stopped once the file is on its way: the feed stays back.
        bool pictured = false;
        const auto button = [channel] { find<QPushButton>(channel, "publishPodcast")->click(); };
        QString log = publishWatching(button, [&](PodcastPublishWindow *window) {
            auto *bar = find<QProgressBar>(window, "fileProgress");
            if (bar->value() <= 0 || !find<QPushButton>(window, "publishStop")->isEnabled())
                return;
            if (!shots.isEmpty() && !pictured && bar->value() > 450) {
                pictured = window->grab().save(shots + QStringLiteral("/publish-progress.png"));
                QVERIFY(pictured);
            }
            if (shots.isEmpty() || pictured) {
                QVERIFY(find<QLabel>(window, "publishRun")->text().contains(QLatin1String("MB/s")));
                find<QPushButton>(window, "publishStop")->click();
            }
        });
        QVERIFY2(log.contains(QLatin1String("The upload was stopped")), qPrintable(log));
        QVERIFY(!QFile::exists(server.homeFile(QStringLiteral("feed.xml"))));

        // Pressed again, the run continues the file and ends with the feed; its line then says
        // what went, with no rate or time left of a run that is over.
        QString runLine;
        log = publishWatching(
            button, [](PodcastPublishWindow *) {}, &runLine);
        QVERIFY2(log.contains(QLatin1String("The feed was uploaded last.")), qPrintable(log));
        QVERIFY2(QRegularExpression(QStringLiteral("^Run: [1-9][0-9.]* MB sent$")).match(runLine).hasMatch(),
                 qPrintable(runLine));
        QVERIFY(log.contains(QLatin1String("resumed: 1")));
        QCOMPARE(TestFiles::read(server.homeFile(QStringLiteral("episodes/harbour at dawn.wav"))),
                 TestFiles::read(wav));

        // The File menu publishes the active channel too: nothing left to send.
        QTest::qWait(1100); // the saved feed's stamps change with the second
        log = publishWatching([&main] { main.findChild<QAction *>(QStringLiteral("Publishpodcast1"))->trigger(); },
                              [](PodcastPublishWindow *) {});
        QVERIFY2(log.contains(QLatin1String("Uploaded: 0")), qPrintable(log));
        QVERIFY2(log.contains(QLatin1String("The feed on the server is up to date.")), qPrintable(log));
    }

    // A file someone else put on the server where this show's file goes (the feed listeners have
    // now, or an episode's file) is named in the question and stays unless the user says to
    // replace it; then the same window publishes again, replacing it, and the feed follows.
    void othersFileReplacedOnlyWhenAsked_data()
    {
        QTest::addColumn<QString>("remotePath");
        QTest::addColumn<bool>("firstRefused");
        QTest::addRow("feed") << QStringLiteral("feed.xml") << false;
        QTest::addRow("episode file") << QStringLiteral("episodes/one.wav") << true;
    }
    void othersFileReplacedOnlyWhenAsked()
    {
        QFETCH(QString, remotePath);
        QFETCH(bool, firstRefused);
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        QTemporaryDir work;
        const QString one = work.filePath(QStringLiteral("one.wav"));
        QVERIFY(TestAudio::makeStereoTone(one, 1));
        FolderWebServer web(server.home());
        const QString doc = work.filePath(QStringLiteral("harbour.rds"));
        QVERIFY(PodcastShow::make([](const QStringList &args) { return run(args).status; }, doc, {one},
                                  web.url(QStringLiteral("/episodes/")), web.url(QString())));
        QVERIFY(saveAccount(server));
        const QString remote = server.homeFile(remotePath);
        const QString feed = server.homeFile(QStringLiteral("feed.xml"));
        QVERIFY(QDir().mkpath(QFileInfo(remote).path()));
        const QByteArray theirs("someone else's");
        QVERIFY(TestFiles::write(remote, theirs));

        Tmain main({QStringLiteral("/NOSPLASH")});
        main.show();
        main.file_open(doc);
        auto *channel = qobject_cast<Tchannelchild *>(main.activeChannelWindow());
        QVERIFY(channel);
        const auto publish = [channel] { find<QPushButton>(channel, "publishPodcast")->click(); };

        if (firstRefused) {
            m_prompts->answerAsk(QMessageBox::No);
            const QString log = publishWatching(publish, [](PodcastPublishWindow *) {});
            QCOMPARE(m_prompts->pendingAnswers(), 0);
            QVERIFY2(log.contains(QLatin1String("it is not replaced")), qPrintable(log));
            QVERIFY2(!log.contains(QLatin1String("--force")), qPrintable(log));
            QCOMPARE(TestFiles::read(remote), theirs);
            QVERIFY(!QFile::exists(feed));
        }

        m_prompts->clearShown();
        m_prompts->answerAsk(QMessageBox::Yes);
        QString runLine;
        const QString log = publishWatching(
            publish, [](PodcastPublishWindow *) {}, &runLine);
        QCOMPARE(m_prompts->pendingAnswers(), 0);
        const QString question = m_prompts->shownTexts().value(m_prompts->shownTexts().size() - 1);
        QVERIFY2(question.contains(QLatin1String("\n/") + remotePath + QLatin1Char('\n'))
                     && question.contains(QLatin1String("this podcast's files")),
                 qPrintable(question));
        QVERIFY2(log.contains(QLatin1String("The feed was uploaded last.")), qPrintable(log));
        QVERIFY(TestFiles::read(feed).startsWith("<?xml"));
        if (remote != feed)
            QCOMPARE(TestFiles::read(remote), TestFiles::read(one));
        // A run of less than a megabyte is said in kilobytes.
        QVERIFY2(QRegularExpression(QStringLiteral("^Run: [1-9][0-9.]* kB sent$")).match(runLine).hasMatch(),
                 qPrintable(runLine));
    }

    // In German, every text a publish run shows has its German entry: the changes listeners' apps
    // would see, asked about before the run, its progress lines and its summary.
    void publishSpeaksGerman()
    {
        FtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        QTemporaryDir work;
        const QString one = work.filePath(QStringLiteral("one.wav"));
        const QString two = work.filePath(QStringLiteral("two.wav"));
        QVERIFY(TestAudio::makeStereoTone(one, 1) && TestAudio::makeStereoTone(two, 1));
        FolderWebServer web(server.home());
        const QString doc = work.filePath(QStringLiteral("harbour.rds"));
        QVERIFY(PodcastShow::make([](const QStringList &args) { return run(args).status; }, doc, {one, two},
                                  web.url(QStringLiteral("/episodes/")), web.url(QString())));
        QVERIFY(saveAccount(server));

        // The message files are the build's; the test's own folder has none.
        const QByteArray appFolder = qgetenv("TALLOWMERE_APP_DIR");
        qputenv("TALLOWMERE_APP_DIR", TALLOWMERE_BUILD_APP_DIR);
        QCOMPARE(Localizer::apply(QStringLiteral("deu")), QStringLiteral("deu"));
        qputenv("TALLOWMERE_APP_DIR", appFolder);
        const auto english = qScopeGuard([] { Localizer::apply(QStringLiteral("EXE")); });
        const LookupRecorder recorder;

        Tmain main({QStringLiteral("/NOSPLASH")});
        main.show();
        const auto publish = [&main] {
            auto *channel = qobject_cast<Tchannelchild *>(main.activeChannelWindow());
            find<QPushButton>(channel, "publishPodcast")->click();
        };
        main.file_open(doc);
        QString log = publishWatching(publish, [](PodcastPublishWindow *) {});
        QVERIFY2(QFile::exists(server.homeFile(QStringLiteral("feed.xml"))), qPrintable(log));

        // Without its second episode, the show is published again once the user agrees.
        main.mdiArea()->closeAllSubWindows();
        QCOMPARE(run({"item", "remove", doc, "--number", "2"}).status, 0);
        main.file_open(doc);
        m_prompts->answerAsk(QMessageBox::Yes);
        log = publishWatching(publish, [](PodcastPublishWindow *) {});
        QCOMPARE(m_prompts->pendingAnswers(), 0);
        QVERIFY2(!TestFiles::read(server.homeFile(QStringLiteral("feed.xml"))).contains("two.wav"), qPrintable(log));

        const QStringList missing = recorder.withoutGerman();
        for (const QString &text : missing)
            qWarning("no German entry: %s", qPrintable(text));
        QVERIFY2(missing.isEmpty(), "texts without a German entry (listed above)");
    }
};

QTEST_MAIN(TestPodcastPublishWindow)
#include "tst_podcastpublishwindow.moc"
