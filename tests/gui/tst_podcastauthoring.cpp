#include "ScriptedPrompts.h"
#include "TestAudio.h"
#include "TestFiles.h"
#include "TreeText.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/common/Clock.h"
#include "core/feedtools/PodcastConformance.h"
#include "core/podcast/Chapters.h"
#include "core/podcast/EpisodeItems.h"
#include "core/podcast/PodcastAddresses.h"
#include "core/podcast/PodcastCategories.h"
#include "core/podcast/ShowItems.h"
#include "gui/channel/ChannelTreeModel.h"
#include "gui/channel/ChaptersEditor.h"
#include "gui/channel/EpisodeFieldsWidget.h"
#include "gui/channel/PersonRolesDelegate.h"
#include "gui/channel/Tchannelchild.h"
#include "gui/common/Localizer.h"
#include "gui/shell/Tmain.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QTreeView>
#include <QUndoStack>
#include <QXmlStreamReader>

namespace {

const QDateTime kNow(QDate(2026, 3, 2), QTime(9, 30), QTimeZone::utc());
// The reader compares these namespace addresses instead of prefixes, so a feed that binds another
// prefix to the same namespace reads the same.
constexpr char kItunes[] = "http://www.itunes.com/dtds/podcast-1.0.dtd";
constexpr char kPodcast[] = "https://podcastindex.org/namespace/1.0";
constexpr char kAtom[] = "http://www.w3.org/2005/Atom";

struct Episode
{
    QString title, guid, url, type, duration;
    // Stays -1 when the item has no enclosure. An enclosure whose length is absent or not a number
    // gives 0 instead, because toLongLong returns 0 on failure.
    qint64 length = -1;
};

// A feed as a namespace-aware reader sees it.
struct FeedReading
{
    QString error;
    QList<Episode> episodes;
    QMap<QString, QString> show; // "{namespace}name" or "{namespace}name@attribute" of the channel's elements
};

// Walks the tokens while path holds the names of the open elements, so its size is the current
// depth: rss, channel, item makes 3, and an item's own fields sit at 4. Deeper elements inside an
// item are passed over. A parse error also ends the loop, because atEnd turns true then, and what
// was read up to that point is returned along with the error text.
FeedReading readFeed(const QByteArray &text)
{
    FeedReading feed;
    QXmlStreamReader xml(text);
    QStringList path;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            // Each start tag pushes one name and each end tag must pop one. A branch that consumes
            // an end tag itself has to do its own pop, or later elements would be taken for deeper
            // ones.
            path.removeLast();
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const QString ns = xml.namespaceUri().toString();
        const QString name = xml.name().toString();
        path << name;
        const QXmlStreamAttributes attributes = xml.attributes();
        // The item is added on its start tag, so the branch for its fields can rely on
        // episodes.last() existing.
        if (path.size() == 3 && name == QLatin1String("item")) {
            feed.episodes.append(Episode());
            continue;
        }
        if (path.size() == 4 && path.at(2) == QLatin1String("item")) {
            Episode &episode = feed.episodes.last();
            // The empty namespace matters: an itunes:title inside the item has the same local name
            // and would otherwise overwrite the plain title.
            if (ns.isEmpty() && name == QLatin1String("title"))
                episode.title = xml.readElementText();
            else if (ns.isEmpty() && name == QLatin1String("guid"))
                episode.guid = xml.readElementText();
            else if (ns == QLatin1String(kItunes) && name == QLatin1String("duration"))
                episode.duration = xml.readElementText();
            else if (ns.isEmpty() && name == QLatin1String("enclosure")) {
                episode.url = attributes.value(QLatin1String("url")).toString();
                episode.length = attributes.value(QLatin1String("length")).toLongLong();
                episode.type = attributes.value(QLatin1String("type")).toString();
            }
            // The check is needed because only some branches read text. After an enclosure or a
            // field of no interest the reader still stands on the start tag, and the pop comes
            // when the loop meets the end tag.
            if (xml.isEndElement())
                path.removeLast(); // readElementText ends on the end tag
            continue;
        }
        if (path.size() >= 3 && path.at(1) == QLatin1String("channel") && path.at(2) != QLatin1String("item")) {
            // Names below the channel are joined with slashes under the namespace of the innermost
            // element. With rss, channel, owner, name open, mid(2) leaves owner and name, so the
            // key ends in "owner/name". A repeated element overwrites the earlier entry.
            const QString key = QStringLiteral("{%1}%2").arg(ns, path.mid(2).join(QLatin1Char('/')));
            for (const QXmlStreamAttribute &attribute : attributes)
                feed.show[key + QLatin1Char('@') + attribute.name().toString()] = attribute.value().toString();
            // Text is read only from elements expected to hold nothing else, since readElementText
            // raises an error on a child element. That is why owner is left out, and why elements
            // with attributes, such as a category with a nested category, are recorded by their
            // attributes alone.
            if (!ns.isEmpty() && attributes.isEmpty() && name != QLatin1String("owner")) {
                feed.show[key] = xml.readElementText();
                path.removeLast();
            }
        }
    }
    if (xml.hasError())
        feed.error = xml.errorString();
    return feed;
}

// An empty result is the only success. A machine without xmllint gets a message back, so the
// comparing test fails with a reason instead of passing unchecked.
QString lintErrors(const QString &path)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        return QStringLiteral("xmllint is not installed");
    QProcess lint;
    lint.start(xmllint, {QStringLiteral("--noout"), path});
    // False also covers a process that could not be started, not just one that ran past 30
    // seconds.
    if (!lint.waitForFinished(30000))
        return QStringLiteral("xmllint did not finish");
    // The added word keeps the result from being empty when the tool exits with an error code but
    // prints nothing.
    return QString::fromLocal8Bit(lint.readAllStandardError())
           + (lint.exitCode() ? QStringLiteral("failed") : QString());
}

// Keeps the errors and drops the warnings, each as line:column and message, so that comparing with
// an empty list prints the findings when it fails.
QStringList podcastErrors(const QByteArray &feed)
{
    QStringList errors;
    for (const ConformanceFinding &finding :
         PodcastConformance::check(feed, QDateTime::currentDateTimeUtc(), PodcastCategories::shipped())) {
        if (!finding.warning)
            errors << QStringLiteral("%1:%2 %3").arg(finding.line).arg(finding.column).arg(finding.message);
    }
    return errors;
}

QStringList guidsOf(const FeedReading &feed)
{
    QStringList guids;
    for (const Episode &episode : feed.episodes)
        guids << episode.guid;
    return guids;
}

struct Run
{
    // Holds the exit code after a normal exit, -1 when the program did not start or finish in
    // time, and -2 when it crashed. Neither negative value can pass for the 0 or 1 the tests
    // expect.
    int status = -1;
    QString out, err;
};

// Runs the program named by the TALLOWMERE_CLI environment variable and waits up to 30 seconds.
// The child inherits this process's environment, including what initTestCase sets, but not the
// fixed clock, which exists only in this process's memory.
Run runCli(const QStringList &args)
{
    QProcess process;
    process.start(qEnvironmentVariable("TALLOWMERE_CLI"), args);
    Run run;
    if (!process.waitForFinished(30000))
        return run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

// Podcasts authored in the channel window and with the command-line companion, from nothing to
// a feed podcast directories take.
class TestPodcastAuthoring : public QObject
{
    Q_OBJECT

private:
    FixedClock m_clock{kNow};
    QTemporaryDir m_dir;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    // The index matters: the tests pair entry i with episode i + 1 and with the expected address,
    // type and duration at the same place.
    QStringList m_audio; // three episodes' files: mp3, ogg, wav

    // Looks a control up by object name. An unknown name stops the whole test program through
    // qFatal, which is why callers use the result without a null check.
    template <class T> static T *find(QWidget *window, const char *name)
    {
        T *widget = window->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no control named %s", name);
        return widget;
    }
    // Channel windows made the way the program makes them: by the main window's commands.
    static Tchannelchild *newChannel(Tmain &main)
    {
        main.findChild<QAction *>(QStringLiteral("New1"))->trigger();
        return qobject_cast<Tchannelchild *>(main.activeChannelWindow());
    }
    static Tchannelchild *openChannel(Tmain &main, const QString &document)
    {
        main.file_open(document);
        return qobject_cast<Tchannelchild *>(main.activeChannelWindow());
    }
    // Shows the page that holds the control, as a user would.
    static void showPageOf(QWidget *window, QWidget *control)
    {
        auto *pages = find<QTabWidget>(window, "PageControl2");
        for (QWidget *w = control; w && w != window; w = w->parentWidget()) {
            if (pages->indexOf(w) >= 0)
                pages->setCurrentWidget(w);
        }
    }
    // The page is brought up first because a button on a hidden page has no visible place to
    // click.
    static void press(QWidget *window, const char *name)
    {
        auto *button = find<QAbstractButton>(window, name);
        showPageOf(window, button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Replaces the field's content by real key presses. Selecting everything first makes the first
    // key overwrite the old text, so an empty text would leave the field as it was. The closing
    // Tab moves the focus on, which lets code that waits for the end of editing run.
    static void type(QWidget *window, const char *name, const QString &text)
    {
        auto *box = find<QLineEdit>(window, name);
        showPageOf(window, box);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
    }
    // Picks an entry by its visible text. A failed QVERIFY2 leaves only this helper: the failure
    // is recorded, but the calling test carries on with its next line.
    static void choose(QWidget *window, const char *name, const QString &text)
    {
        auto *box = find<QComboBox>(window, name);
        showPageOf(window, box);
        const int index = box->findText(text);
        QVERIFY2(index >= 0, qPrintable(text));
        // The index is set before the signal below so that a handler reads the new entry.
        // setCurrentIndex on its own does not emit activated, which Qt keeps for picks by the
        // user.
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index); // as a pick from the list does
    }

    void fillShow(QWidget *window)
    {
        type(window, "title", QStringLiteral("Harbour Sounds"));
        type(window, "link", QStringLiteral("https://harbour.example/"));
        type(window, "description", QStringLiteral("Gulls, boats and tides."));
        type(window, "podcastAuthor", QStringLiteral("Ann Example"));
        type(window, "ownerName", QStringLiteral("Ann Example"));
        type(window, "ownerEmail", QStringLiteral("ann@harbour.example"));
        type(window, "showImage", QStringLiteral("https://harbour.example/art.png"));
        choose(window, "showCategory", QStringLiteral("Arts"));
        choose(window, "showSubcategory", QStringLiteral("Performing Arts"));
        choose(window, "showExplicit", QStringLiteral("false"));
        choose(window, "showType", QStringLiteral("episodic"));
        type(window, "selfLink", QStringLiteral("https://harbour.example/feed.xml"));
        press(window, "podcastGuidMake");
        type(window, "mediaAddress", QStringLiteral("https://harbour.example/episodes/"));
        type(window, "mediaFolder", QStringLiteral("/public_html/episodes"));
        type(window, "feedFolder", QStringLiteral("/public_html"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set here, before any main window is built or child process started, so that both can
        // find it.
        qputenv("TALLOWMERE_APP_DIR", QByteArray(TALLOWMERE_BUILD_APP_DIR));
        // Clock is given the address of a member, so cleanupTestCase takes it back before this
        // object is destroyed.
        Clock::setCurrent(&m_clock);
        // The names and lengths are chosen to be told apart later. A space and an accented letter
        // exercise percent-encoding, and tones of 2, 3 and 4 seconds must come back as 00:00:02,
        // 00:00:03 and 00:00:04.
        const QList<QPair<QString, int>> files = {
            {QStringLiteral("Episode 1.mp3"), 2}, {QStringLiteral("episode2.ogg"), 3}, {QStringLiteral("ép3.wav"), 4}};
        for (const auto &[name, seconds] : files) {
            m_audio << m_dir.filePath(name);
            QVERIFY2(TestAudio::makeTone(m_audio.last(), seconds), "sox could not make the test audio");
        }
    }
    void cleanupTestCase() { Clock::setCurrent(nullptr); }
    void init() { m_prompts = std::make_unique<ScriptedPrompts>(); }
    void cleanup()
    {
        // An answer still queued means that an expected dialog did not open, which the test body
        // alone might not notice.
        QCOMPARE(m_prompts->pendingAnswers(), 0);
        m_prompts.reset();
    }

    // A podcast made from nothing in the channel window: the show on the Podcast page, three
    // episodes from local files, saved twice and edited in between.
    void podcastFromNothingInTheWindow()
    {
        Tmain main({QStringLiteral("/NOSPLASH")});
        main.resize(1200, 800);
        main.show();
        Tchannelchild *window = newChannel(main);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        fillShow(window);
        QVERIFY(window->isWindowModified());

        for (int i = 0; i < 3; ++i) {
            type(window, "itemtitle", QStringLiteral("Episode %1").arg(i + 1));
            type(window, "itemlink", QStringLiteral("https://harbour.example/%1").arg(i + 1));
            find<QPlainTextEdit>(window, "idescription")->setPlainText(QStringLiteral("Notes %1").arg(i + 1));
            press(window, "SpeedButton3"); // Now
            type(window, "n_episodeNumber", QString::number(i + 1));
            m_prompts->answerOpenFile(m_audio.at(i));
            press(window, "n_enclosureFromFile");
            press(window, "SpeedButton1");
        }
        // What the new item page keeps for the next episode, and what it empties.
        QVERIFY(find<QLineEdit>(window, "n_enclosureUrl")->text().isEmpty());
        QVERIFY(find<QLineEdit>(window, "n_episodeNumber")->text().isEmpty());

        const QString target = m_dir.filePath(QStringLiteral("harbour.rss"));
        const QString feedPath = m_dir.filePath(QStringLiteral("harbour.xml"));
        m_prompts->answerSaveFile(target);
        press(window, "ToolButton2");
        QVERIFY(!window->isWindowModified());
        QCOMPARE(m_prompts->shown().size(), 4); // three media files and the file name: no guids offered

        QCOMPARE(lintErrors(feedPath), QString());
        QByteArray text = TestFiles::read(feedPath);
        QCOMPARE(podcastErrors(text), QStringList());
        const FeedReading feed = readFeed(text);
        QCOMPARE(feed.error, QString());
        QCOMPARE(feed.episodes.size(), 3);
        const QStringList urls = {QStringLiteral("https://harbour.example/episodes/Episode%201.mp3"),
                                  QStringLiteral("https://harbour.example/episodes/episode2.ogg"),
                                  QStringLiteral("https://harbour.example/episodes/%C3%A9p3.wav")};
        const QStringList types = {QStringLiteral("audio/mpeg"), QStringLiteral("audio/ogg"),
                                   QStringLiteral("audio/wav")};
        const QStringList durations = {QStringLiteral("00:00:02"), QStringLiteral("00:00:03"),
                                       QStringLiteral("00:00:04")};
        for (int i = 0; i < 3; ++i) {
            const Episode &episode = feed.episodes.at(i);
            QCOMPARE(episode.url, urls.at(i));
            QCOMPARE(episode.length, QFileInfo(m_audio.at(i)).size());
            QCOMPARE(episode.type, types.at(i));
            QCOMPARE(episode.duration, durations.at(i));
            QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f-]{36}$")).match(episode.guid).hasMatch(),
                     qPrintable(episode.guid));
        }
        const QStringList guids = guidsOf(feed);
        QCOMPARE(QSet<QString>(guids.cbegin(), guids.cend()).size(), 3);

        const QString itunes = QStringLiteral("{%1}").arg(QLatin1String(kItunes));
        QCOMPARE(feed.show.value(itunes + "author"), QStringLiteral("Ann Example"));
        QCOMPARE(feed.show.value(itunes + "owner/name"), QStringLiteral("Ann Example"));
        QCOMPARE(feed.show.value(itunes + "owner/email"), QStringLiteral("ann@harbour.example"));
        QCOMPARE(feed.show.value(itunes + "image@href"), QStringLiteral("https://harbour.example/art.png"));
        QCOMPARE(feed.show.value(itunes + "category@text"), QStringLiteral("Arts"));
        QCOMPARE(feed.show.value(itunes + "category/category@text"), QStringLiteral("Performing Arts"));
        QCOMPARE(feed.show.value(itunes + "explicit"), QStringLiteral("false"));
        QCOMPARE(feed.show.value(itunes + "type"), QStringLiteral("episodic"));
        QCOMPARE(feed.show.value(QStringLiteral("{%1}guid").arg(QLatin1String(kPodcast))),
                 PodcastAddresses::podcastGuid(QStringLiteral("https://harbour.example/feed.xml")));
        QCOMPARE(feed.show.value(QStringLiteral("{%1}link@href").arg(QLatin1String(kAtom))),
                 QStringLiteral("https://harbour.example/feed.xml"));
        QCOMPARE(feed.show.value(QStringLiteral("{%1}link@rel").arg(QLatin1String(kAtom))), QStringLiteral("self"));
        // The media address is the document's, not the feed's.
        QVERIFY(!text.contains("https://harbour.example/episodes/\""));
        QVERIFY(!text.contains("media-address"));

        // A second save and an edit of the second episode keep every guid.
        press(window, "ToolButton2");
        QCOMPARE(guidsOf(readFeed(TestFiles::read(feedPath))), guids);
        const ChannelTree &tree = window->channelTree();
        const ChannelNode *second = tree.findelement("Item - Episode 2");
        QVERIFY(second);
        find<QTreeView>(window, "rsstree")->setCurrentIndex(window->treeModel()->indexFromNode(second));
        find<QAction>(window, "Editselectedrow1")->trigger();
        QCOMPARE(find<QLineEdit>(window, "u_enclosureUrl")->text(), urls.at(1));
        QCOMPARE(find<QLineEdit>(window, "u_duration")->text(), durations.at(1));
        QCOMPARE(find<QLineEdit>(window, "u_episodeNumber")->text(), QStringLiteral("2"));
        type(window, "u_title", QStringLiteral("Episode 2: the gulls"));
        type(window, "u_season", QStringLiteral("1"));
        press(window, "SpeedButton5");
        QVERIFY(window->isWindowModified());
        press(window, "ToolButton2");
        text = TestFiles::read(feedPath);
        const FeedReading edited = readFeed(text);
        QCOMPARE(podcastErrors(text), QStringList());
        QStringList editedGuids = guidsOf(edited);
        QCOMPARE(QSet<QString>(editedGuids.cbegin(), editedGuids.cend()), QSet<QString>(guids.cbegin(), guids.cend()));
        QVERIFY(text.contains("<title>Episode 2: the gulls</title>"));
        QVERIFY(text.contains("<itunes:season>1</itunes:season>"));

        // Opened again, the Podcast page shows the show and the document's media address.
        const QString document = m_dir.filePath(QStringLiteral("harbour.rds"));
        press(window, "ToolButton3");
        Tchannelchild *again = openChannel(main, document);
        QCOMPARE(find<QLineEdit>(again, "mediaAddress")->text(), QStringLiteral("https://harbour.example/episodes/"));
        QCOMPARE(find<QLineEdit>(again, "ownerEmail")->text(), QStringLiteral("ann@harbour.example"));
        QCOMPARE(find<QComboBox>(again, "showSubcategory")->currentText(), QStringLiteral("Performing Arts"));
        QCOMPARE(find<QLineEdit>(again, "mediaFolder")->text(), QStringLiteral("/public_html/episodes"));
        QCOMPARE(find<QLineEdit>(again, "feedFolder")->text(), QStringLiteral("/public_html"));
        // Each episode remembers the file "From file…" read; the edit page keeps it.
        for (int i = 0; i < 3; ++i) {
            const ChannelNode *item =
                again->channelTree().findelement(QStringLiteral("Item - Episode %1").arg(i + 1).toUtf8());
            if (!item)
                item = again->channelTree().findelement("Item - Episode 2: the gulls");
            QVERIFY(item);
            QCOMPARE(EpisodeItems::read(again->channelTree(), *item).mediaFile,
                     QFileInfo(m_audio.at(i)).absoluteFilePath().toUtf8());
        }
        QVERIFY(!again->isWindowModified());
    }

    // The keyboard goes through the episode fields in the order they are laid out, between the
    // item's author and the page's buttons, and through the Podcast page top to bottom.
    void tabOrder_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("new item page") << QStringList{
            "Author",          "n_enclosureUrl", "n_enclosureFromFile", "n_enclosureCheck", "n_enclosureLength",
            "n_enclosureType", "n_duration",     "n_episodeNumber",     "n_season",         "n_episodeType",
            "n_explicit",      "n_episodeImage", "n_seasonName",        "n_episodeDisplay", "n_persons",
            "n_personAdd",     "n_personRemove", "n_soundbites",        "n_soundbiteAdd",   "n_soundbiteRemove",
            "SpeedButton2",    "SpeedButton1"};
        QTest::newRow("edit item page") << QStringList{"u_author", "u_enclosureUrl", "u_enclosureFromFile"};
        QTest::newRow("podcast page") << QStringList{
            "podcastAuthor", "ownerName",       "ownerEmail",   "showImage",    "showImageChoose", "artworkFile",
            "showCategory",  "showSubcategory", "showExplicit", "showType",     "podcastLanguage", "selfLink",
            "podcastGuid",   "podcastGuidMake", "locked",       "mediaAddress", "mediaFolder",     "feedFolder"};
    }

    void tabOrder()
    {
        QFETCH(QStringList, names);
        Tmain main({QStringLiteral("/NOSPLASH")});
        main.resize(1200, 800);
        main.show();
        Tchannelchild *window = newChannel(main);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        choose(window, "showCategory", QStringLiteral("Arts")); // subcategories to choose from
        auto *first = find<QWidget>(window, qPrintable(names.first()));
        auto *pages = find<QTabWidget>(window, "PageControl2");
        // Differs from showPageOf in making the tab visible first. The edit page is reached here
        // without an item having been opened for editing.
        for (QWidget *w = first; w && w != window; w = w->parentWidget()) {
            if (pages->indexOf(w) >= 0) {
                pages->setTabVisible(pages->indexOf(w), true);
                pages->setCurrentWidget(w);
            }
        }
        first->setFocus(Qt::TabFocusReason);
        // Retries for a while, because a focus change may need the event loop to run before it
        // takes effect.
        QTRY_COMPARE(QApplication::focusWidget(), first);
        // Starts at 1, as the first name already has the focus. Each key goes to whichever widget
        // holds it at that moment, so one wrong step shows up at the first name that differs.
        for (qsizetype i = 1; i < names.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focused = QApplication::focusWidget();
            // With no focused widget the comparison is against an empty string, which reports a
            // mismatch instead of following a null pointer.
            QCOMPARE(focused ? focused->objectName() : QString(), names.at(i));
        }
    }

    // The media address is kept in the document only: the feed's bytes do not change with it,
    // and editing it marks the window modified like any other edit.
    void mediaAddressStaysOutOfTheFeed()
    {
        Tmain main({QStringLiteral("/NOSPLASH")});
        main.show();
        Tchannelchild *window = newChannel(main);
        const QString target = m_dir.filePath(QStringLiteral("plain.rss"));
        // One file name is queued for two saves, so the second has to reuse the name from the
        // first.
        m_prompts->answerSaveFile(target);
        press(window, "ToolButton2");
        // These three snapshots are the baseline: after the media address changes, the .rss and
        // .xml must match byte for byte and the .rds must differ.
        const QByteArray rss = TestFiles::read(target);
        const QByteArray xml = TestFiles::read(m_dir.filePath(QStringLiteral("plain.xml")));
        const QByteArray rds = TestFiles::read(m_dir.filePath(QStringLiteral("plain.rds")));

        type(window, "mediaAddress", QStringLiteral("https://cdn.example/audio/"));
        QVERIFY(window->isWindowModified());
        press(window, "ToolButton2");
        QVERIFY(!window->isWindowModified());
        QCOMPARE(TestFiles::read(target), rss);
        QCOMPARE(TestFiles::read(m_dir.filePath(QStringLiteral("plain.xml"))), xml);
        QVERIFY(TestFiles::read(m_dir.filePath(QStringLiteral("plain.rds"))) != rds);

        // "From file…" on the item page takes the address just typed.
        m_prompts->answerOpenFile(m_audio.at(1));
        press(window, "n_enclosureFromFile");
        QCOMPARE(find<QLineEdit>(window, "n_enclosureUrl")->text(),
                 QStringLiteral("https://cdn.example/audio/episode2.ogg"));
        press(window, "ToolButton3");
    }

    // A media address with a password would publish it in every enclosure: the page says so
    // and keeps nothing of it; "From file…" makes no address from it.
    void mediaAddressWithAPasswordIsNotKept()
    {
        Tmain main({QStringLiteral("/NOSPLASH")});
        main.show();
        Tchannelchild *window = newChannel(main);
        type(window, "mediaAddress", QStringLiteral("https://me:secret@cdn.example/audio/"));
        const QString said = find<QLabel>(window, "showImageResult")->text();
        QVERIFY2(said.contains(QStringLiteral("holds a user name or password")), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("secret")), qPrintable(said));
        QCOMPARE(ShowItems::mediaAddress(window->channelTree()), QByteArray());

        m_prompts->answerOpenFile(m_audio.at(1));
        press(window, "n_enclosureFromFile");
        QCOMPARE(find<QLineEdit>(window, "n_enclosureUrl")->text(), QString());
    }

    // A document from before: its items have no guids. Saving offers them once; the answer is
    // remembered in the document, even when it was No.
    void oldDocumentIsOfferedGuidsOnce()
    {
        ChannelTree old;
        TreeText::build(old, {"Title", "\tOld show", "Link", "\thttps://old.example/", "Item - One", "\tTitle",
                              "\t\tOne", "\tLink", "\t\thttps://old.example/1", "Item - Two", "\tTitle", "\t\tTwo",
                              "\tLink", "\t\thttps://old.example/2"});
        const QString document = m_dir.filePath(QStringLiteral("old.rds"));
        QVERIFY(ChannelDocumentFile().SaveTreeToFile(old, document));
        const QString feedPath = m_dir.filePath(QStringLiteral("old.xml"));

        Tmain main({QStringLiteral("/NOSPLASH")});
        main.show();
        Tchannelchild *window = openChannel(main, document);
        m_prompts->answerAsk(QMessageBox::No);
        press(window, "ToolButton2");
        QCOMPARE(m_prompts->shownTexts().size(), 1);
        QVERIFY(m_prompts->shownTexts().first().startsWith(QStringLiteral("Items without a guid: 2.")));
        // Declined: the writer's rule still gives the last item a guid, which the document keeps.
        QByteArray feed = TestFiles::read(feedPath);
        QCOMPARE(feed.count("<guid"), 1);
        const qsizetype at = feed.indexOf("<guid");
        const QByteArray kept = feed.mid(at, feed.indexOf("</guid>", at) - at);
        QCoreApplication::processEvents(); // the guid the save kept is saved: nothing is left to save
        QVERIFY(!window->isWindowModified());
        QCOMPARE(window->undoStack()->undoText(), QStringLiteral("changes made by saving"));
        press(window, "ToolButton2");
        QCOMPARE(m_prompts->shownTexts().size(), 1);
        QCOMPARE(TestFiles::read(feedPath).count(kept), 1);
        press(window, "ToolButton3");

        // Opened again: still remembered. A new item gets its guid; the old last item keeps its
        // own and the first one none.
        window = openChannel(main, document);
        type(window, "itemtitle", QStringLiteral("Three"));
        type(window, "itemlink", QStringLiteral("https://old.example/3"));
        press(window, "SpeedButton1");
        press(window, "ToolButton2");
        QCOMPARE(m_prompts->shownTexts().size(), 1);
        feed = TestFiles::read(feedPath);
        QCOMPARE(feed.count("<guid isPermaLink=\"false\">"), 2);
        QCOMPARE(feed.count(kept), 1);
        QVERIFY(feed.lastIndexOf("<guid") > feed.indexOf("<title>Three</title>"));
        press(window, "ToolButton3");
    }

    // The same podcast from the command line: three episodes added, the show set, saved, and
    // the validator finds no podcast errors.
    void podcastFromTheCommandLine()
    {
        QTemporaryDir dir;
        const QString doc = dir.filePath(QStringLiteral("show.rds"));
        QCOMPARE(runCli({QStringLiteral("new"), doc}).status, 0);

        Run run = runCli({QStringLiteral("item"), QStringLiteral("add"), doc, QStringLiteral("--title"),
                          QStringLiteral("Episode 1"), QStringLiteral("--description"), QStringLiteral("Gulls."),
                          QStringLiteral("--pubdate"), QStringLiteral("Mon, 02 Mar 2026 08:00:00 GMT"),
                          QStringLiteral("--enclosure"), m_audio.at(0), QStringLiteral("--media-address"),
                          QStringLiteral("https://harbour.example/episodes"), QStringLiteral("--episode"),
                          QStringLiteral("1"), QStringLiteral("--season"), QStringLiteral("1")});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        QVERIFY2(
            run.out.contains(QStringLiteral("enclosure https://harbour.example/episodes/Episode%201.mp3 (%1 bytes, "
                                            "audio/mpeg)")
                                 .arg(QFileInfo(m_audio.at(0)).size())),
            qPrintable(run.out));
        QVERIFY2(run.out.contains(QStringLiteral("itunes:duration 00:00:02")), qPrintable(run.out));
        const QString notes = dir.filePath(QStringLiteral("notes.txt"));
        QVERIFY(TestFiles::write(notes, "Boats.\n"));
        for (int i = 1; i < 3; ++i) {
            run = runCli({QStringLiteral("item"), QStringLiteral("add"), doc, QStringLiteral("--title"),
                          QStringLiteral("Episode %1").arg(i + 1), QStringLiteral("--description-file"), notes,
                          QStringLiteral("--pubdate"), QStringLiteral("now"), QStringLiteral("--enclosure"),
                          m_audio.at(i), QStringLiteral("--episode"), QString::number(i + 1)});
            QCOMPARE(run.err, QString());
            QCOMPARE(run.status, 0);
        }
        const QList<QStringList> sets = {
            {"title", "Harbour Sounds"},
            {"link", "https://harbour.example/"},
            {"description", "Gulls, boats and tides."},
            {"itunes:author", "Ann Example"},
            {"itunes:owner/itunes:email", "ann@harbour.example"},
            {"itunes:image", "", "--attr", "href=https://harbour.example/art.png"},
            {"itunes:category", "", "--attr", "text=Arts"},
            {"itunes:explicit", "false"},
            {"atom:link", "", "--attr", "href=https://harbour.example/feed.xml", "--attr", "rel=self"},
        };
        for (const QStringList &set : sets) {
            run = runCli(QStringList{QStringLiteral("channel"), QStringLiteral("set"), doc} + set);
            QCOMPARE(run.err, QString());
            QCOMPARE(run.status, 0);
        }
        QCOMPARE(run.out, QStringLiteral("%1: atom:link \"\" -> \"\"\n  @href=\"https://harbour.example/feed.xml\"\n"
                                         "  @rel=\"self\"\n")
                              .arg(doc));
        run = runCli(
            {QStringLiteral("channel"), QStringLiteral("get"), doc, QStringLiteral("itunes:owner/itunes:email")});
        QCOMPARE(run.out, QStringLiteral("ann@harbour.example\n"));
        run = runCli({QStringLiteral("channel"), QStringLiteral("get"), doc, QStringLiteral("media-address")});
        QCOMPARE(run.out, QStringLiteral("https://harbour.example/episodes\n"));
        // The folders and the artwork's file are the document's own settings as well.
        const QString art = dir.filePath(QStringLiteral("art.png"));
        for (const auto &[name, value] :
             {std::pair{"media-folder", QStringLiteral(" /public_html/episodes ")},
              std::pair{"feed-folder", QStringLiteral("/public_html")}, std::pair{"artwork-file", art}}) {
            QCOMPARE(runCli({QStringLiteral("channel"), QStringLiteral("set"), doc, QLatin1String(name), value}).status,
                     0);
            run = runCli({QStringLiteral("channel"), QStringLiteral("get"), doc, QLatin1String(name)});
            QCOMPARE(run.out, value.trimmed() + QLatin1Char('\n'));
        }
        QVERIFY(runCli({QStringLiteral("channel"), QStringLiteral("set"), doc, QStringLiteral("feed-folder"),
                        QStringLiteral("x"), QStringLiteral("--attr"), QStringLiteral("a=b")})
                    .err.contains(QStringLiteral("The feed-folder has no attributes.")));
        {
            // Each episode remembers the local file its enclosure was made from.
            ChannelTree tree;
            QString error;
            QVERIFY2(ChannelDocumentFile().LoadTreeFromFile(tree, doc, &error), qPrintable(error));
            for (int i = 0; i < 3; ++i) {
                const ChannelNode *item = tree.findelement(QStringLiteral("Item - Episode %1").arg(i + 1).toUtf8());
                QVERIFY(item);
                QCOMPARE(EpisodeItems::read(tree, *item).mediaFile,
                         QFileInfo(m_audio.at(i)).absoluteFilePath().toUtf8());
            }
        }

        const QString target = dir.filePath(QStringLiteral("show"));
        QCOMPARE(runCli({QStringLiteral("save"), doc, target}).status, 0);
        const QString feedPath = target + QStringLiteral(".xml");
        QCOMPARE(lintErrors(feedPath), QString());
        const QByteArray text = TestFiles::read(feedPath);
        for (const char *setting : {"media-folder", "feed-folder", "artwork-file", "media-file", "/public_html"})
            QVERIFY2(!text.contains(setting), setting);
        QVERIFY(!text.contains(QFileInfo(m_audio.at(0)).absolutePath().toUtf8()));
        const FeedReading feed = readFeed(text);
        QCOMPARE(feed.episodes.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(feed.episodes.at(i).length, QFileInfo(m_audio.at(i)).size());
        QCOMPARE(feed.episodes.at(2).duration, QStringLiteral("00:00:04"));
        run = runCli({QStringLiteral("validate"), feedPath});
        QCOMPARE(run.status, 0);
        for (const QString &line : run.out.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("podcast:")))
                QVERIFY2(line.contains(QLatin1String("warning: ")), qPrintable(line));
        }
        // Saved again, the guids stay.
        QCOMPARE(runCli({QStringLiteral("save"), doc, target}).status, 0);
        QCOMPARE(guidsOf(readFeed(TestFiles::read(feedPath))), guidsOf(feed));
    }

    // Pictures of the Podcast page, an episode's pages (with persons and soundbites) and the
    // chapters editor, for looking at the layout, when TALLOWMERE_SCREENSHOT_DIR names a folder
    // (TALLOWMERE_SCREENSHOT_SIZE, default 1000x720); in another interface language with
    // TALLOWMERE_SCREENSHOT_LANGUAGE.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("TALLOWMERE_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("TALLOWMERE_SCREENSHOT_DIR not set");
        const QString language = qEnvironmentVariable("TALLOWMERE_SCREENSHOT_LANGUAGE");
        if (!language.isEmpty()) {
            // The message files are the build's; the test's own folder has none.
            const QByteArray appFolder = qgetenv("TALLOWMERE_APP_DIR");
            qputenv("TALLOWMERE_APP_DIR", TALLOWMERE_BUILD_APP_DIR);
            QCOMPARE(Localizer::apply(language), language);
            qputenv("TALLOWMERE_APP_DIR", appFolder);
        }
        const QString suffix = language.isEmpty() ? QString() : QLatin1Char('-') + language.left(2);
        Tmain main({QStringLiteral("/NOSPLASH")});
        // The main window's start size unless TALLOWMERE_SCREENSHOT_SIZE says another.
        const QStringList size = qEnvironmentVariable("TALLOWMERE_SCREENSHOT_SIZE", "1000x720").split('x');
        main.resize(size.value(0).toInt(), size.value(1).toInt());
        main.show();
        Tchannelchild *window = newChannel(main);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        fillShow(window);
        type(window, "itemtitle", QStringLiteral("Episode 1: gulls at dawn"));
        type(window, "itemlink", QStringLiteral("https://harbour.example/1"));
        press(window, "SpeedButton3");
        type(window, "n_episodeNumber", QStringLiteral("1"));
        m_prompts->answerOpenFile(m_audio.at(0));
        press(window, "n_enclosureFromFile");
        const auto shoot = [&](QWidget *widget, const QString &name) {
            QTest::qWait(100);
            QVERIFY(widget->grab().save(QDir(folder).filePath(name + suffix + QStringLiteral(".png"))));
        };
        shoot(main.mdiArea(), QStringLiteral("episode-new-item"));
        press(window, "SpeedButton1");
        const ChannelTree &tree = window->channelTree();
        find<QTreeView>(window, "rsstree")
            ->setCurrentIndex(window->treeModel()->indexFromNode(tree.topLevel(tree.topLevelCount() - 1)));
        find<QAction>(window, "Editselectedrow1")->trigger();
        // The episode's persons and soundbites, scrolled into view as a user would.
        auto *episode = find<EpisodeFieldsWidget>(window, "u_episode");
        EpisodeFields fields = episode->fields();
        fields.persons = {{"Ann Example", "Host", "Cast", "https://harbour.example/ann.jpg", ""},
                          {"Bea Gull", "Cover Art Designer", "Visuals", "", "https://bea.example/"}};
        fields.soundbites = {{"0.5", "1", "Dawn chorus"}, {"1.25", "0.75", ""}};
        episode->setFields(fields);
        QWidget *soundbites = find<QWidget>(window, "u_soundbites");
        for (QWidget *w = soundbites; w; w = w->parentWidget()) {
            if (auto *scroll = qobject_cast<QScrollArea *>(w)) {
                scroll->ensureWidgetVisible(soundbites);
                break;
            }
        }
        // The second person's role picker open, as a click on the cell opens it.
        auto *persons = find<QTableWidget>(window, "u_persons");
        persons->setCurrentCell(1, PersonRolesDelegate::kRoleColumn);
        persons->edit(persons->model()->index(1, PersonRolesDelegate::kRoleColumn));
        shoot(main.mdiArea(), QStringLiteral("episode-edit-item"));
        QTimer::singleShot(0, this, [&] {
            auto *editor = qobject_cast<ChaptersEditor *>(QApplication::activeModalWidget());
            if (!editor)
                return;
            Chapter intro, gulls, tide;
            intro.title = QStringLiteral("Intro");
            gulls.start = 0.8;
            gulls.title = QStringLiteral("Gulls over the harbour wall");
            gulls.url = QStringLiteral("https://harbour.example/gulls");
            tide.start = 1.5;
            tide.title = QStringLiteral("The tide turns");
            tide.img = QStringLiteral("https://harbour.example/tide.jpg");
            tide.toc = false;
            editor->setChapters({intro, gulls, tide});
            shoot(editor, QStringLiteral("chapters-editor"));
            editor->reject();
        });
        press(window, "u_chapters");
        find<QTabWidget>(window, "PageControl2")->setCurrentWidget(find<QWidget>(window, "PodcastPage"));
        shoot(main.mdiArea(), QStringLiteral("podcast-page"));
        m_prompts->answerAsk(QMessageBox::Yes);
        window->closeWithoutSaving();
        if (!language.isEmpty())
            Localizer::apply(QStringLiteral("EXE"));
    }

    void commandLineErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");

        QTest::newRow("no title") << QStringList{"item", "add", "@DOC"} << "Usage: tallowmere-cli item add";
        QTest::newRow("blank title") << QStringList{"item", "add", "@DOC", "--title", " "}
                                     << "No link title entered!, please correct.";
        QTest::newRow("both descriptions")
            << QStringList{"item", "add", "@DOC", "--title", "T", "--description", "D", "--description-file", "F"}
            << "Usage: tallowmere-cli item add";
        QTest::newRow("unknown option") << QStringList{"item", "add", "@DOC", "--title", "T", "--colour", "red"}
                                        << "Unknown option --colour.";
        QTest::newRow("title given twice") << QStringList{"item", "add", "@DOC", "--title", "T", "--title", "U"}
                                           << "Option --title is given more than once.";
        QTest::newRow("bad date") << QStringList{"item",   "add", "@DOC",      "--title",  "T",
                                                 "--link", "L",   "--pubdate", "yesterday"}
                                  << "\"yesterday\" is not an RFC 822 date";
        QTest::newRow("episode not a number")
            << QStringList{"item", "add", "@DOC", "--title", "T", "--link", "L", "--episode", "x1"}
            << "\"x1\" is not an episode number: a whole number from 1 to 999999.";
        QTest::newRow("plain item without a link")
            << QStringList{"item", "add", "@DOC", "--title", "T"} << "No link entered!, please correct.";
        QTest::newRow("local file without a media address")
            << QStringList{"item", "add", "@DOC", "--title", "T", "--enclosure", "@AUDIO"} << "media address";
        QTest::newRow("missing media file") << QStringList{"item",
                                                           "add",
                                                           "@DOC",
                                                           "--title",
                                                           "T",
                                                           "--enclosure",
                                                           "@DIR/gone.mp3",
                                                           "--media-address",
                                                           "https://a.example/"}
                                            << "gone.mp3";
        QTest::newRow("missing document") << QStringList{"item", "add", "@DIR/none.rds", "--title", "T"} << "none.rds";
        QTest::newRow("get of an element the channel lacks")
            << QStringList{"channel", "get", "@DOC", "itunes:author"} << "has no itunes:author.";
        QTest::newRow("not an element name")
            << QStringList{"channel", "set", "@DOC", "a b", "x"} << "\"a b\" is not an element name.";
        QTest::newRow("not an attribute name")
            << QStringList{"channel", "set", "@DOC", "itunes:image", "", "--attr", "1x=y"}
            << "\"1x\" is not an attribute name.";
        QTest::newRow("set without a value")
            << QStringList{"channel", "set", "@DOC", "title"} << "Usage: tallowmere-cli channel set";
    }

    // Holds every refusal to the same contract: status 1, nothing on standard output, the reason
    // on standard error, and the document's bytes unchanged.
    void commandLineErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString doc = dir.filePath(QStringLiteral("doc.rds"));
        QCOMPARE(runCli({QStringLiteral("new"), doc}).status, 0);
        const QByteArray before = TestFiles::read(doc);
        // args is this test's own copy of the row, so it can be rewritten in place.
        // "@DIR/gone.mp3", for instance, becomes a path inside the new temporary folder, where no
        // such file exists.
        for (QString &arg : args) {
            arg.replace(QLatin1String("@DOC"), doc);
            arg.replace(QLatin1String("@DIR"), dir.path());
            arg.replace(QLatin1String("@AUDIO"), m_audio.at(0));
        }
        const Run run = runCli(args);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(TestFiles::read(doc), before); // nothing written
    }
};

// Supplies main with a QApplication, which the widgets need. The .moc include has to stay below
// the class, because the generated code it brings in needs the full class definition.
QTEST_MAIN(TestPodcastAuthoring)
#include "tst_podcastauthoring.moc"
