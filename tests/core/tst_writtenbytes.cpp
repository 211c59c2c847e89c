// The files import and save write, byte for byte: real feeds through import (.rds) and then
// through opening and saving (.rss, .xml, .rds), and a large channel made as the editor makes
// one, against SHA-256 digests recorded from a known-good build in
// tests/data/writtenbytes/digests.txt. Work on the writer or the import that is meant to leave
// their output alone must leave these digests alone.
//
// To record the digests anew (only when the output is meant to change):
//   TALLOWMERE_RECORD_DIGESTS=tests/data/writtenbytes/digests.txt tst_writtenbytes
#include "TestFiles.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelDocumentLoading.h"
#include "core/channel/ChannelTree.h"
#include "core/channel/RssWriter.h"
#include "core/common/Clock.h"
#include "core/import/RssImporter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {

const QDateTime kNow(QDate(2024, 12, 14), QTime(9, 5, 7), QTimeZone::utc());

QString digestsPath()
{
    return QStringLiteral(TALLOWMERE_TEST_DATA "/writtenbytes/digests.txt");
}

// "case file" -> digest.
QMap<QString, QByteArray> recordedDigests()
{
    QMap<QString, QByteArray> digests;
    for (const QByteArray &line : TestFiles::read(digestsPath()).split('\n')) {
        const QByteArrayList fields = line.split(' ');
        if (fields.size() == 3)
            digests.insert(QString::fromUtf8(fields[0] + ' ' + fields[1]), fields[2]);
    }
    return digests;
}

QByteArray digestOf(QByteArray bytes)
{
    // A feed without any guid gets a generated one, different every time.
    static const QRegularExpression generated(QStringLiteral("JX[0-9A-F]{32}"));
    if (bytes.contains("JX"))
        bytes = QString::fromLatin1(bytes).replace(generated, QStringLiteral("JX-ID")).toLatin1();
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A channel as the editor makes one: no data blocks, element names as typed, values with and
// without characters to escape, references typed by hand, line breaks, empty elements.
void buildEditorChannel(ChannelTree &tree)
{
    tree.buildNewChannel("Editor's <channel> & more", "http://www.example.com/?a=1&b=2", "Words &amp; &nbsp;words",
                         kNow);
    tree.setelementvalue("Copyright", "(c) 2024 \"Writers\"");
    for (int i = 0; i < 3000; ++i) {
        const QByteArray n = QByteArray::number(i);
        ChannelNode *item = tree.appendNode(nullptr, "Item - Entry " + n, 2);
        QList<std::pair<QByteArray, QByteArray>> elements{
            {"Title", "Entry " + n + (i % 3 ? QByteArray() : " <b>bold</b> & \"quoted\"")},
            {"Link", "https://example.org/e/" + n + "?x=" + n + "&y=" + QByteArray(i % 50, 'y')},
            {"Description", QByteArray("Line one\r\nline two &copy; &#233;t&#xE9; &bogus; ").repeated(1 + i % 7)},
            {"Pub Date", "Sat, 14 Dec 2024 09:05:07 GMT"},
            {"CATEGORY", i % 4 ? QByteArray("News") : QByteArray()},
            {"guid", "https://example.org/e/" + n},
        };
        if (i % 5 == 0)
            elements.emplaceBack("itunes:author", "A. Writer");
        for (const auto &[name, value] : elements) {
            ChannelNode *node = tree.appendNode(item, name);
            tree.appendNode(node, value);
        }
    }
}

} // namespace

class TestWrittenBytes : public QObject
{
    Q_OBJECT

private:
    QMap<QString, QByteArray> m_digests;
    QMap<QString, QByteArray> m_seen;

    // Records `bytes` under "case file", or compares them with what was recorded.
    void check(const QString &name, const QString &file, const QByteArray &bytes)
    {
        const QString key = name + QLatin1Char(' ') + file;
        const QByteArray digest = digestOf(bytes);
        m_seen.insert(key, digest);
        if (qEnvironmentVariableIsSet("TALLOWMERE_RECORD_DIGESTS"))
            return;
        QVERIFY2(m_digests.contains(key), qPrintable(QStringLiteral("no digest recorded for ") + key));
        QVERIFY2(m_digests.value(key) == digest, qPrintable(key + QStringLiteral(" differs from its recorded bytes")));
    }

    // Saves `tree` as the channel window does, and checks the three files.
    void saveAndCheck(const QString &name, ChannelTree &tree, const QString &folder)
    {
        FixedClock clock(kNow);
        QString error;
        const QString target = QDir(folder).filePath(QStringLiteral("saved.rss"));
        QVERIFY2(RssWriter(clock).export_rssfile(tree, target, {}, &error), qPrintable(error));
        for (const char *extension : {"rss", "xml", "rds"}) {
            check(name, QLatin1String(extension),
                  TestFiles::read(QDir(folder).filePath(QStringLiteral("saved.") + QLatin1String(extension))));
        }
    }

private Q_SLOTS:
    void initTestCase() { m_digests = recordedDigests(); }

    void cleanupTestCase()
    {
        const QString record = qEnvironmentVariable("TALLOWMERE_RECORD_DIGESTS");
        if (record.isEmpty())
            return;
        QByteArray text;
        for (auto it = m_seen.cbegin(); it != m_seen.cend(); ++it)
            text += it.key().toUtf8() + ' ' + it.value() + '\n';
        QVERIFY(TestFiles::write(record, text));
    }

    void importedAndSavedFeeds_data()
    {
        QTest::addColumn<QString>("feed");
        for (const char *folderName : {"roundtrip", "regressions/rss_import", "podcast", "feedtools"}) {
            const QDir folder(QStringLiteral(TALLOWMERE_TEST_DATA "/") + QLatin1String(folderName));
            for (const QString &name : folder.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
                QTest::newRow(qPrintable(name)) << folder.filePath(name);
        }
    }

    void importedAndSavedFeeds()
    {
        QFETCH(QString, feed);
        const QString name = QFileInfo(feed).completeBaseName();
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("feed.xml"));
        QVERIFY(QFile::copy(feed, source));
        QString error;
        const QString document = RssImporter::importFile(source, &error);
        if (document.isEmpty()) {
            check(name, QStringLiteral("refused"), error.replace(dir.path(), QStringLiteral("DIR")).toUtf8());
            return;
        }
        check(name, QStringLiteral("imported"), TestFiles::read(document));

        ChannelTree tree;
        ChannelBoxValues boxes;
        QVERIFY2(ChannelDocumentLoading::parserssfile(tree, document, boxes, &error), qPrintable(error));
        saveAndCheck(name, tree, dir.path());
    }

    void editorChannel()
    {
        ChannelTree tree;
        buildEditorChannel(tree);
        QTemporaryDir dir;
        saveAndCheck(QStringLiteral("editor-channel"), tree, dir.path());
    }
};

QTEST_GUILESS_MAIN(TestWrittenBytes)
#include "tst_writtenbytes.moc"
