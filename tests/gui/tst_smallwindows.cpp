/*
 * Runs the splash, about and busy windows for real and checks their size, flags, texts and closing
 * behaviour, then checks that the shell pictures and icons can be produced. The windows are built
 * inside the test that uses them and are gone when it returns, which the clean-up step relies on.
 * Timers are read through the windows' own accessors, so a test can shorten a wait instead of
 * sitting through it. Input is simulated with QTest and the result is read from the window's
 * visibility.
 */
#include "gui/common/ShellArt.h"
#include "gui/common/Tfrm_busy.h"
#include "gui/shell/Tfrm_about.h"
#include "gui/shell/Tfrm_splash.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

class TestSmallWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after each test function and each data row, when their local windows are already
    // destroyed, so a window that is still counted here has leaked.
    void cleanup() { QCOMPARE(QApplication::topLevelWidgets().size(), 0); }

    void splashClosesItselfAfterFourSeconds()
    {
        Tfrm_splash splash;
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(splash.size(), QSize(410, 201));
        QVERIFY(splash.timer()->isSingleShot());
        QCOMPARE(splash.timer()->interval(), 4000);
        QVERIFY(!splash.timer()->isActive());
        splash.show();
        QVERIFY(splash.timer()->isActive());
        // Restarting with 1 ms also replaces the stored interval, so the check for 4000 has to
        // come before this.
        splash.timer()->start(1); // the same timer, without the wait
        QTRY_VERIFY(!splash.isVisible());
    }

    void aboutClosesOnEscapeAndOnThePicture_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("closes");
        QTest::newRow("escape") << "escape" << true;
        QTest::newRow("click on the picture") << "picture" << true;
        QTest::newRow("click on the version") << "version" << true;
        QTest::newRow("enter") << "enter" << false;
        QTest::newRow("space") << "space" << false;
        QTest::newRow("click on the border") << "border" << false;
    }

    void aboutClosesOnEscapeAndOnThePicture()
    {
        QFETCH(QString, input);
        QFETCH(bool, closes);
        Tfrm_about about;
        QVERIFY(about.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(about.size(), QSize(410, 204));
        auto *version = about.findChild<QLabel *>("Label1");
        QCOMPARE(version->text(), "Tallowmere 1.32");
        QCOMPARE(version->pos(), QPoint(136, 152));
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        // The rows that must not close the window matter as much as the others: they fail if any
        // key or any click were accepted.
        if (input == "escape")
            QTest::keyClick(&about, Qt::Key_Escape);
        else if (input == "enter")
            QTest::keyClick(&about, Qt::Key_Return);
        else if (input == "space")
            QTest::keyClick(&about, Qt::Key_Space);
        else if (input == "picture")
            QTest::mouseClick(about.findChild<QLabel *>("Image1"), Qt::LeftButton, {}, QPoint(20, 20));
        else if (input == "version")
            QTest::mouseClick(about.findChild<QLabel *>("Image1"), Qt::LeftButton, {}, version->geometry().center());
        else
            QTest::mouseClick(&about, Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(about.isVisible(), !closes);
    }

    void busyWindowKeepsPaintingWhileItExists()
    {
        auto busy = std::make_unique<Tfrm_busy>();
        QCOMPARE(busy->windowTitle(), "Loading document");
        QCOMPARE(busy->size(), QSize(366, 55));
        QVERIFY(busy->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(busy->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(busy->findChild<QLabel *>("Panel1")->text(), "Loading webdocument, one moment please");
        QCOMPARE(busy->timer()->interval(), 25);
        busy->show();
        QVERIFY(busy->timer()->isActive());
        // Closing hides the window but the object lives on in the pointer, so the timer can still
        // be asked whether it stopped.
        busy->close();
        QVERIFY(!busy->timer()->isActive());
    }

    void artworkIsThere()
    {
        QCOMPARE(ShellArt::productPicture().size(), QSize(406, 199));
        const QImage side = ShellArt::sidePicture(QSize(80, 200)).toImage();
        QCOMPARE(side.size(), QSize(80, 200));
        // A picture of the right size could still be fully transparent, so the pixel at the centre
        // of 80 by 200 must have some opacity.
        QVERIFY(side.pixelColor(40, 100).alpha() > 0);
        for (auto node : {ShellArt::NodeIcon::Plain, ShellArt::NodeIcon::ChannelElement, ShellArt::NodeIcon::Item})
            QVERIFY(!ShellArt::nodeIcon(node).pixmap(16, 16).isNull());
        QVERIFY(!ShellArt::icon(ShellArt::Icon::Application).pixmap(32, 32).isNull());
    }
};

QTEST_MAIN(TestSmallWindows)
#include "tst_smallwindows.moc"
