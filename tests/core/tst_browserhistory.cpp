/*
 * Checks how BrowserHistory finds, reads, merges and filters visited pages. The tests write small
 * Firefox and Chromium databases with HistoryFixtures, hand over their paths and formats, and
 * compare the titles, URLs or paths that come back. Databases go into a temporary folder, except
 * those of the profile search, which must lie under the home and config folders. The URL filter is
 * checked on plain strings, without a database.
 */
#include "FixedHistory.h"
#include "HistoryFixtures.h"
#include "core/import/BrowserHistory.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using HistoryFixtures::Visit;

namespace {

// Keeps the order and any repeats of the entries, so one comparison checks sorting, count and
// merging together.
QStringList urls(const QList<BrowserHistory::Entry> &entries)
{
    QStringList list;
    for (const auto &entry : entries)
        list << entry.url;
    return list;
}

QStringList titles(const QList<BrowserHistory::Entry> &entries)
{
    QStringList list;
    for (const auto &entry : entries)
        list << entry.title;
    return list;
}

} // namespace

class TestBrowserHistory : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after every test and data row, even when a failed check has returned from
    // the test early.
    void cleanup() { HistoryFixtures::closeAll(); }

    void mergesBothBrowsersSortedByTitle()
    {
        QTemporaryDir dir;
        const QString firefox = dir.filePath(QStringLiteral("places.sqlite"));
        const QString chromium = dir.filePath(QStringLiteral("History"));
        // Two of these six rows must not come back: the hidden one and the one with zero visits.
        // The four left and the three visible Chromium rows share both.example, so 4 + 3 - 1 = 6
        // entries remain, and the shared one has to take its title from Chromium.
        QVERIFY(HistoryFixtures::writeFirefox(firefox, {{"https://b.example/", "beta"},
                                                        {"https://z.example/", "Zulu"},
                                                        {"https://n.example/", QString()},
                                                        {"https://redirect.example/", "hidden", true},
                                                        {"https://bookmark.example/", "never visited", false, 0},
                                                        {"https://both.example/", QString()}}));
        QVERIFY(HistoryFixtures::writeChromium(chromium, {{"https://a.example/", "Alpha"},
                                                          {"https://u.example/", "\u00e9t\u00e9"},
                                                          {"https://both.example/", "Both"},
                                                          {"https://h.example/", "hidden too", true}}));
        const FixedHistory history(
            {{firefox, BrowserHistory::Format::Firefox}, {chromium, BrowserHistory::Format::Chromium}});

        const QList<BrowserHistory::Entry> entries = history.entries();
        // Code-unit order: empty first, capitals before small letters, accented letters last.
        QCOMPARE(titles(entries), (QStringList{"", "Alpha", "Both", "Zulu", "beta", "\u00e9t\u00e9"}));
        QCOMPARE(urls(entries), (QStringList{"https://n.example/", "https://a.example/", "https://both.example/",
                                             "https://z.example/", "https://b.example/", "https://u.example/"}));
    }

    void readsWhatARunningFirefoxKeepsInItsLog()
    {
        QTemporaryDir dir;
        const QString firefox = dir.filePath(QStringLiteral("places.sqlite"));
        QVERIFY(HistoryFixtures::writeFirefox(firefox, {{"https://recent.example/", "Recent"}}, true));
        // SQLite removes the log when the last connection closes, so a filled log shows that the
        // database is still in use. Without this check the test could pass on an ordinary closed
        // file.
        QVERIFY(QFileInfo(firefox + QStringLiteral("-wal")).size() > 0);
        const auto entries = BrowserHistory::readFile({firefox, BrowserHistory::Format::Firefox});
        QCOMPARE(urls(entries), QStringList{"https://recent.example/"});
        // The browser's own files are left as they were.
        QVERIFY(!QFileInfo::exists(firefox + QStringLiteral("-journal")));
    }

    void unreadableHistoryIsEmpty_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file
        QTest::addColumn<int>("format");
        QTest::newRow("absent") << QByteArray() << int(BrowserHistory::Format::Firefox);
        // Fifty lines of 20 bytes make 1000 bytes, longer than SQLite's 100-byte header, so the
        // file is not merely too short.
        QTest::newRow("not a database") << QByteArray("garbage, not SQLite\n").repeated(50)
                                        << int(BrowserHistory::Format::Chromium);
    }
    void unreadableHistoryIsEmpty()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, format);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("History"));
        // The file is closed, and so flushed, at the end of this block, before readFile opens the
        // path.
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        QVERIFY(BrowserHistory::readFile({path, BrowserHistory::Format(format)}).isEmpty());
    }

    void wrongSchemaIsEmpty()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("History"));
        // A Firefox file where a Chromium one is expected.
        QVERIFY(HistoryFixtures::writeFirefox(path, {{"https://a.example/", "A"}}));
        // The file is a valid database, so unlike the garbage row this one fails on its tables and
        // not on its header.
        QVERIFY(BrowserHistory::readFile({path, BrowserHistory::Format::Chromium}).isEmpty());
    }

    void findsProfilesOfEachBrowser()
    {
        // The test runs with a home and config folder of its own.
        const QString home = QDir::homePath();
        const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QVERIFY(!home.isEmpty() && !config.isEmpty());
        const QString firefox = home + QStringLiteral("/.mozilla/firefox/ab12.default-release/places.sqlite");
        const QString chromium = config + QStringLiteral("/chromium/Default/History");
        const QString chrome = config + QStringLiteral("/google-chrome/Profile 1/History");
        QVERIFY(HistoryFixtures::writeFirefox(firefox, {{"https://f.example/", "F"}}));
        QVERIFY(HistoryFixtures::writeChromium(chromium, {{"https://c.example/", "C"}}));
        QVERIFY(HistoryFixtures::writeChromium(chrome, {{"https://g.example/", "G"}}));
        QDir().mkpath(config + QStringLiteral("/chromium/Crash Reports")); // no history there

        const QList<BrowserHistory::Location> found = BrowserHistory::current().locations();
        QStringList paths;
        for (const auto &location : found)
            paths << location.path;
        // Locations come Firefox first, then chromium, then google-chrome. A mismatch returns from
        // the test here, so the indexes 0 and 2 below exist when they are used.
        QCOMPARE(paths, (QStringList{firefox, chromium, chrome}));
        QCOMPARE(found[0].format, BrowserHistory::Format::Firefox);
        QCOMPARE(found[2].format, BrowserHistory::Format::Chromium);
        // Entries are sorted by title across browsers: the locations give F, C, G, the result is
        // C, F, G.
        QCOMPARE(titles(BrowserHistory::readAll()), (QStringList{"C", "F", "G"}));

        // The home folder outlives this test, unlike a QTemporaryDir, so the profiles are removed
        // by hand.
        QDir(home + QStringLiteral("/.mozilla")).removeRecursively();
        QDir(config + QStringLiteral("/chromium")).removeRecursively();
        QDir(config + QStringLiteral("/google-chrome")).removeRecursively();
    }

    void skipRules_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("skipped");
        QTest::newRow("web page") << "https://example.com/news" << false;
        QTest::newRow("file") << "file:///home/me/a.htm" << true;
        QTest::newRow("about") << "about:blank" << true;
        // The letters res count anywhere in the URL, even inside a word as in fresh, but only side
        // by side: rose.example/s has them apart.
        QTest::newRow("res anywhere") << "https://example.com/resources/a" << true;
        QTest::newRow("letters apart") << "https://rose.example/s" << false;
        QTest::newRow("fresh") << "https://fresh.example/" << true;
        // Matching is case-sensitive, so RES here and JavaScript below are let through.
        QTest::newRow("capital RES") << "https://example.com/RES" << false;
        QTest::newRow("mailto") << "mailto:me@example.com" << true;
        QTest::newRow("javascript") << "javascript:void(0)" << true;
        QTest::newRow("JavaScript capitalised") << "JavaScript:void(0)" << false;
    }
    void skipRules()
    {
        QFETCH(QString, url);
        QFETCH(bool, skipped);
        QCOMPARE(BrowserHistory::isSkipped(url), skipped);
    }
};

QTEST_GUILESS_MAIN(TestBrowserHistory)
#include "tst_browserhistory.moc"
