/*
 * Drives the episode fields and the podcast page as a user would: it finds controls by object
 * name, types or clicks, then compares the controls and the field structs read back. File dialogs
 * are answered by prompts queued before the click that needs them. The enclosure check runs
 * against a local HTTP server, so its tests wait on the event loop for the answer, including
 * answers that arrive after the widget has moved on or been deleted. The page tests cover the
 * round trip of show fields, dependent category lists and artwork chosen from disk.
 */
#include "LocalHttpServer.h"
#include "ScriptedPrompts.h"
#include "TestAudio.h"
#include "core/net/HttpClient.h"
#include "gui/channel/EpisodeFieldsWidget.h"
#include "gui/channel/PodcastPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Ends the program through qFatal when no child has that name and type, so callers dereference the
// result without a null test.
template <typename T> T *child(QWidget &parent, const char *name)
{
    T *found = parent.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control named %s", name);
    return found;
}

} // namespace

// The episode fields of the item pages and the channel window's Podcast page, driven by their
// controls' names.
class TestPodcastWidgets : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests that write files and removed with the test object; keep file names
    // distinct between tests, since they all land in the same folder.
    QTemporaryDir m_dir;

private Q_SLOTS:
    void episodeFromFile()
    {
        const QString audio = m_dir.filePath(QStringLiteral("Episode 1.mp3"));
        QVERIFY(TestAudio::makeTone(audio, 2));
        // The widget gets a lambda that captures this variable by reference, so clearing it
        // further down changes what the widget reads at the next click. It must outlive the
        // widget.
        QString mediaAddress = QStringLiteral("https://example.org/episodes");
        EpisodeFieldsWidget fields(QStringLiteral("n_"), [&mediaAddress] { return mediaAddress; });
        fields.show();
        ScriptedPrompts prompts;

        // The answer has to be queued before the click, because the file is asked for while the
        // click is being handled.
        prompts.answerOpenFile(audio);
        QTest::mouseClick(child<QToolButton>(fields, "n_enclosureFromFile"), Qt::LeftButton);
        // The media address has no trailing slash and the file name has a space: the join adds the
        // slash and encodes the space as %20.
        QCOMPARE(child<QLineEdit>(fields, "n_enclosureUrl")->text(),
                 QStringLiteral("https://example.org/episodes/Episode%201.mp3"));
        QCOMPARE(child<QLineEdit>(fields, "n_enclosureLength")->text(), QString::number(QFileInfo(audio).size()));
        QCOMPARE(child<QLineEdit>(fields, "n_enclosureType")->text(), QStringLiteral("audio/mpeg"));
        QCOMPARE(child<QLineEdit>(fields, "n_duration")->text(), QStringLiteral("00:00:02"));
        QCOMPARE(fields.fields().enclosureType, QByteArray("audio/mpeg"));

        // Without a media address nothing changes and the reason is shown.
        mediaAddress.clear();
        // A value set by hand just before the failing attempt shows that the refusal leaves
        // unrelated fields alone as well as the enclosure.
        child<QLineEdit>(fields, "n_episodeNumber")->setText(QStringLiteral("7"));
        prompts.answerOpenFile(audio);
        QTest::mouseClick(child<QToolButton>(fields, "n_enclosureFromFile"), Qt::LeftButton);
        QVERIFY2(prompts.shownTexts().last().contains(QLatin1String("no media address")),
                 qPrintable(prompts.shownTexts().last()));
        QCOMPARE(fields.fields().enclosureUrl, QByteArray("https://example.org/episodes/Episode%201.mp3"));
        QCOMPARE(fields.fields().episode, QByteArray("7"));
    }

    void episodeFieldsRoundTrip()
    {
        // These fields get an empty address provider; setting and reading values back doesn't need
        // one.
        EpisodeFieldsWidget fields(QStringLiteral("u_"), {});
        EpisodeFields given;
        given.enclosureUrl = "https://example.org/e/2.m4a";
        given.enclosureLength = "99";
        given.enclosureType = "audio/mp4";
        given.duration = "01:02:03";
        given.episode = "2";
        given.season = "1";
        given.episodeType = "bonus";
        given.explicitFlag = "false";
        given.image = "https://example.org/e/2.png";
        fields.setFields(given);
        QCOMPARE(fields.fields(), given);
        QCOMPARE(child<QComboBox>(fields, "u_episodeType")->currentText(), QStringLiteral("bonus"));

        // Old spellings of the flag come back as the current ones; a type of the feed's own stays.
        given.explicitFlag = "yes";
        // Not one of the usual episode types, so this covers a value that must survive without
        // being mapped to another, unlike the flag, where "yes" is read back as "true".
        given.episodeType = "teaser";
        fields.setFields(given);
        QCOMPARE(fields.fields().explicitFlag, QByteArray("true"));
        QCOMPARE(fields.fields().episodeType, QByteArray("teaser"));
        fields.clear();
        QCOMPARE(fields.fields(), EpisodeFields());
    }

    void episodeCheck()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        LocalHttpServer::Route audio;
        // The body's size is the length the check should report: 4321 bytes, with the type taken
        // from the header below.
        audio.body = QByteArray(4321, 'a');
        audio.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("audio/mpeg")));
        server.setRoute(QStringLiteral("/ep.mp3"), audio);
        EpisodeFieldsWidget fields(QStringLiteral("n_"), {});
        child<QLineEdit>(fields, "n_enclosureUrl")->setText(server.url(QStringLiteral("/ep.mp3")));

        // The click returns at once; the answer fills the fields when it comes.
        QTest::mouseClick(child<QToolButton>(fields, "n_enclosureCheck"), Qt::LeftButton);
        // Read before the event loop runs again, so the interim text is still there; the QTRY
        // macro then processes events until the answer replaces it.
        QVERIFY2(fields.resultText().startsWith(QStringLiteral("Asking ")), qPrintable(fields.resultText()));
        QTRY_COMPARE_WITH_TIMEOUT(fields.resultText(),
                                  QStringLiteral("The server's file matches: 4321 bytes, audio/mpeg."), 10000);
        QCOMPARE(child<QLineEdit>(fields, "n_enclosureLength")->text(), QStringLiteral("4321"));
        QCOMPARE(child<QLineEdit>(fields, "n_enclosureType")->text(), QStringLiteral("audio/mpeg"));
        QCOMPARE(fields.cursor().shape(), Qt::ArrowCursor);

        // A length that is already filled in is compared, not overwritten: 4000 against the
        // server's 4321 gives a message, and 4000 stays.
        child<QLineEdit>(fields, "n_enclosureLength")->setText(QStringLiteral("4000"));
        QTest::mouseClick(child<QToolButton>(fields, "n_enclosureCheck"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(fields.resultText(),
                                  QStringLiteral("Length: the server has 4321 bytes, the enclosure says 4000."), 10000);
        QCOMPARE(child<QLineEdit>(fields, "n_enclosureLength")->text(), QStringLiteral("4000"));
    }

    // A check whose answer comes late must not fill an episode or address it was not about,
    // nor touch a widget that has gone.
    void episodeCheckAnswerComingLate_data()
    {
        // These strings select the branch in the test. Its final else deletes the widget, so a new
        // row without a branch of its own would run as the deletion case.
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("another episode shown") << "other fields";
        QTest::newRow("address changed and checked") << "newer check";
        QTest::newRow("fields closed") << "deleted";
    }
    void episodeCheckAnswerComingLate()
    {
        QFETCH(QString, meanwhile);
        constexpr int kDelayMs = 300;
        LocalHttpServer server;
        QVERIFY(server.start());
        LocalHttpServer::Route slow;
        slow.body = QByteArray(999, 's');
        slow.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("audio/ogg")));
        slow.delayMs = kDelayMs;
        server.setRoute(QStringLiteral("/slow.ogg"), slow);
        LocalHttpServer::Route fast;
        fast.body = QByteArray(4321, 'a');
        fast.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("audio/mpeg")));
        server.setRoute(QStringLiteral("/fast.mp3"), fast);

        // On the heap because one row deletes the widget halfway; the QPointer turns null when
        // that happens.
        QPointer<EpisodeFieldsWidget> fields = new EpisodeFieldsWidget(QStringLiteral("n_"), {});
        child<QLineEdit>(*fields, "n_enclosureUrl")->setText(server.url(QStringLiteral("/slow.ogg")));
        QTest::mouseClick(child<QToolButton>(*fields, "n_enclosureCheck"), Qt::LeftButton);
        QCOMPARE(fields->cursor().shape(), Qt::BusyCursor);
        // Waits until the server has the request, so that what follows really happens while an
        // answer is outstanding and not before anything was sent.
        QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), 1, 10000);

        EpisodeFields other;
        other.enclosureUrl = "https://example.org/e/9.mp3";
        if (meanwhile == QLatin1String("other fields")) {
            fields->setFields(other);
        } else if (meanwhile == QLatin1String("newer check")) {
            // The second check has no delay while the first is held for 300 ms, so the older
            // answer normally arrives last, when it could overwrite the newer result.
            child<QLineEdit>(*fields, "n_enclosureUrl")->setText(server.url(QStringLiteral("/fast.mp3")));
            QTest::mouseClick(child<QToolButton>(*fields, "n_enclosureCheck"), Qt::LeftButton);
        } else {
            delete fields;
            QTest::qWait(kDelayMs * 2); // the answer would have come by now
            QVERIFY(fields.isNull());
            return;
        }
        // Each request ends in a client of the widget, deleted once its answer was handled.
        QTRY_VERIFY_WITH_TIMEOUT(fields->findChildren<HttpClient *>().isEmpty(), 10000);
        if (meanwhile == QLatin1String("other fields")) {
            QCOMPARE(fields->fields(), other);
            // Showing another episode also drops the "Asking" text, and the late answer must not
            // bring a result back.
            QCOMPARE(fields->resultText(), QString());
        } else {
            // Had the slow answer won, the fields would hold 999 and audio/ogg instead.
            QCOMPARE(fields->resultText(), QStringLiteral("The server's file matches: 4321 bytes, audio/mpeg."));
            QCOMPARE(child<QLineEdit>(*fields, "n_enclosureLength")->text(), QStringLiteral("4321"));
            QCOMPARE(child<QLineEdit>(*fields, "n_enclosureType")->text(), QStringLiteral("audio/mpeg"));
        }
        // Two overlapping checks must still end with the normal cursor, not leave the busy one
        // behind.
        QCOMPARE(fields->cursor().shape(), Qt::ArrowCursor);
        delete fields;
    }

    void podcastPage()
    {
        PodcastPage page;
        ShowFields given;
        given.author = "Ann Example";
        given.ownerName = "Ann";
        given.ownerEmail = "ann@example.org";
        given.image = "https://example.org/cover.jpg";
        given.category = "Society & Culture";
        given.subcategory = "Documentary";
        given.explicitFlag = "false";
        given.type = "serial";
        given.locked = true;
        given.selfLink = "https://example.org/feed.xml";
        given.language = "en-gb";
        given.mediaAddress = "https://example.org/episodes/";
        page.setFields(given);
        QCOMPARE(page.fields(), given);

        // The subcategories follow the category.
        auto *category = child<QComboBox>(page, "showCategory");
        auto *subcategory = child<QComboBox>(page, "showSubcategory");
        // findText gives -1 for a missing entry, and index 0 would fail too, so the subcategory
        // has to stand after some first entry.
        QVERIFY(subcategory->findText(QStringLiteral("Documentary")) > 0);
        category->setCurrentText(QStringLiteral("News"));
        QVERIFY(subcategory->findText(QStringLiteral("Politics")) > 0);
        QCOMPARE(subcategory->findText(QStringLiteral("Documentary")), -1);
        QCOMPARE(subcategory->currentText(), QString());
        category->setCurrentText(QStringLiteral("True Crime"));
        // A category without subcategories disables the second box.
        QVERIFY(!subcategory->isEnabled());

        QTest::mouseClick(child<QToolButton>(page, "podcastGuidMake"), Qt::LeftButton);
        // Compared with a fixed value, so the button must make the same guid on every run, not a
        // random one.
        QCOMPARE(child<QLineEdit>(page, "podcastGuid")->text(), QStringLiteral("bab2ba12-9757-5da6-a770-0e70e6bcf214"));
    }

    void podcastArtwork()
    {
        PodcastPage page;
        child<QLineEdit>(page, "mediaAddress")->setText(QStringLiteral("https://example.org/media/"));
        ScriptedPrompts prompts;
        // The sides differ, 1500 by 1400, to bring out the message about the shape.
        QImage oblong(1500, 1400, QImage::Format_RGB32);
        oblong.fill(Qt::darkRed);
        const QString path = m_dir.filePath(QStringLiteral("cover art.png"));
        QVERIFY(oblong.save(path, "PNG"));

        prompts.answerOpenFile(path);
        QTest::mouseClick(child<QToolButton>(page, "showImageChoose"), Qt::LeftButton);
        QCOMPARE(page.artworkResult(), QStringLiteral("The picture is 1500 × 1400 pixels, not square."));
        // The picture's shape is only reported: its address is filled in all the same. The media
        // address ends in a slash here, and the join must not double it.
        QCOMPARE(child<QLineEdit>(page, "showImage")->text(),
                 QStringLiteral("https://example.org/media/cover%20art.png"));
    }
};

// Supplies the QApplication that widgets need; the moc file is included after it because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestPodcastWidgets)
#include "tst_podcastwidgets.moc"
