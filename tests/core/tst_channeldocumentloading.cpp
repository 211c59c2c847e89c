/*
 * Checks that a channel document is tidied on loading and that a language value is matched to the
 * right list entry. Trees are built from tab-indented lines, one tab per level, and then either go
 * straight to normalise or are saved and read back through parserssfile. Both routes are judged by
 * the captions and icons of the top level and by the ChannelBoxValues filled beside the tree. The
 * failure cases check what is left in the tree and the values when a file can't be loaded.
 */
#include "TreeText.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelDocumentLoading.h"
#include "core/channel/ChannelLanguages.h"
#include "core/channel/ChannelTree.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Walks the top level only, in document order, so one comparison covers captions, their order and
// their number.
QList<QByteArray> topLevelTexts(const ChannelTree &tree)
{
    QList<QByteArray> texts;
    for (int i = 0; i < tree.topLevelCount(); ++i)
        texts << tree.topLevel(i)->text();
    return texts;
}

QList<int> topLevelIcons(const ChannelTree &tree)
{
    QList<int> icons;
    for (int i = 0; i < tree.topLevelCount(); ++i)
        icons << tree.topLevel(i)->imageIndex();
    return icons;
}

} // namespace

class TestChannelDocumentLoading : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void importedDocumentIsTidied()
    {
        ChannelTree tree;
        // The odd captions probe the edges of capitalising: "9lives" has no letter in front and ""
        // has no first character at all, and both must come back unchanged.
        TreeText::build(tree,
                        {"title", "\tNews", "managingEditor", "\ted@example.com", "item - First", "\ttitle",
                         "\t\tFirst", "image", "\turl", "\t\tu", "9lives", "", "Item-no-blank", "\tx", "\ty", "\tz"});
        const ChannelBoxValues values = ChannelDocumentLoading::normalise(tree);

        QCOMPARE(topLevelTexts(tree), (QList<QByteArray>{"Title", "ManagingEditor", "Item - First", "Image", "9lives",
                                                         "", "Item-no-blank"}));
        // Icon 2 marks an item, and the caption must start with "Item - " after capitalising to
        // get it. "item - First" qualifies, while "Item-no-blank" has no blanks around the dash
        // and gets 1 like the other elements.
        QCOMPARE(topLevelIcons(tree), (QList<int>{1, 1, 2, 1, 1, 1, 1}));
        // Names below the top level keep their case.
        QCOMPARE(tree.topLevel(2)->child(0)->text(), QByteArray("title"));
        QCOMPARE(values.title, std::optional<QByteArray>("News"));
        QCOMPARE(values.managingeditor, std::optional<QByteArray>("ed@example.com"));
        // Elements that don't occur in the document leave their optional unset, which callers can
        // tell apart from an element that is present but empty.
        QVERIFY(!values.link && !values.description && !values.webmaster && !values.copyright && !values.language);
    }

    void laterElementWinsAndChildlessElementIsEmpty()
    {
        ChannelTree tree;
        // Names are matched without regard to case, so "TITLE" counts as a second title and its
        // "Second" replaces the "First" read before it.
        TreeText::build(tree, {"Title", "\tFirst", "TITLE", "\tSecond", "Copyright", "ttl", "\t60"});
        const ChannelBoxValues values = ChannelDocumentLoading::normalise(tree);
        QCOMPARE(values.title, std::optional<QByteArray>("Second"));
        QCOMPARE(values.copyright, std::optional<QByteArray>(""));
    }

    void languageList()
    {
        const QStringList &entries = ChannelLanguages::entries();
        QCOMPARE(entries.size(), 123);
        const int index = ChannelLanguages::defaultIndex();
        QCOMPARE(entries[index], QStringLiteral("en-us;English (United States) "));
        // The default entry stands in the list twice in a row, and the default index is that of
        // the second twin. A search that stops at the first match would therefore be off by one.
        QCOMPARE(entries[index - 1], entries[index]);
        // The semicolon separates code from name, and exactly one blank ends each entry. Expected
        // entries elsewhere in this test must include that blank to compare equal.
        for (const QString &entry : entries)
            QVERIFY2(entry.contains(u';') && entry.endsWith(u' ') && !entry.endsWith(QLatin1String("  ")),
                     qPrintable(entry));
        QCOMPARE(ChannelLanguages::code(QStringLiteral("fr-ca;French (Canada) ")), QStringLiteral("fr-ca"));
    }

    void languageRule_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("selected"); // empty: the selection stays
        // A value selects the entry of its own code (language codes ignore case), else the entry
        // of its language without the region; never an entry whose name merely contains it.
        QTest::newRow("en-us: second of the twins") << "en-us"
                                                    << "en-us;English (United States) ";
        QTest::newRow("de: its own entry") << "de"
                                           << "de;German (Germany) ";
        QTest::newRow("en: English, not Slovenian") << "en"
                                                    << "en;English ";
        QTest::newRow("fr-ca") << "fr-ca"
                               << "fr-ca;French (Canada) ";
        QTest::newRow("capitals") << "EN-US"
                                  << "en-us;English (United States) ";
        QTest::newRow("unlisted region: the language") << "de-BE"
                                                       << "de;German (Germany) ";
        QTest::newRow("white space around") << " pt-br "
                                            << "pt-br;Portuguese (Brazil) ";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("unknown") << "xx-yy"
                                 << "";
        QTest::newRow("part of a name") << "ven"
                                        << "";
    }
    void languageRule()
    {
        QFETCH(QString, value);
        QFETCH(QString, selected);
        const QStringList &entries = ChannelLanguages::entries();
        // An arbitrary selection that is passed in so the test can see it handed back when the
        // value matches nothing.
        const int current = 7;
        const int index = ChannelLanguages::indexForValue(entries, value, current);
        if (selected.isEmpty()) {
            QCOMPARE(index, current);
        } else {
            QCOMPARE(entries[index], selected);
            // Comparing texts can't tell twins apart, so the index itself must be that of the last
            // equal entry. For "en-us" this rules out the first twin.
            QCOMPARE(entries.lastIndexOf(selected), index);
        }
        if (value == QLatin1String("en-us"))
            QCOMPARE(index, ChannelLanguages::defaultIndex());
    }

    void parserssfileReadsAndTidies()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("feed.rds"));
        {
            // The source tree is saved with lower-case names, so the capitals expected below can
            // only come from loading. The block ends its life before the file is read into another
            // tree.
            ChannelTree source;
            TreeText::build(source,
                            {"title", "\tNews", "language", "\tde", "item - A", "\ttitle", "\t\tA", "\tlink", "\t\tB"});
            QVERIFY(ChannelDocumentFile().SaveTreeToFile(source, path));
        }
        ChannelTree tree;
        // The target starts with content of its own. "Old" must be gone afterwards, which shows
        // that loading replaces the tree and doesn't append to it.
        TreeText::build(tree, {"Old", "\tvalue"});
        ChannelBoxValues values;
        QString error;
        QVERIFY(ChannelDocumentLoading::parserssfile(tree, path, values, &error));
        QCOMPARE(topLevelTexts(tree), (QList<QByteArray>{"Title", "Language", "Item - A"}));
        QCOMPARE(topLevelIcons(tree), (QList<int>{1, 1, 2}));
        QCOMPARE(values.language, std::optional<QByteArray>("de"));
    }

    void parserssfileFailure_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::newRow("missing") << QByteArray();
        // Well-formed XML of another kind: the file opens and can be read, so the failure has to
        // come from its content.
        QTest::newRow("foreign") << QByteArray("<?xml version=\"1.0\"?><rss/>");
    }
    void parserssfileFailure()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("broken.rds"));
        // The block closes the file, which flushes the written bytes to disk before parserssfile
        // opens the same path.
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        ChannelTree tree;
        TreeText::build(tree, {"Title", "\tkept?"});
        ChannelBoxValues values;
        values.title = "untouched";
        QString error;
        QVERIFY(!ChannelDocumentLoading::parserssfile(tree, path, values, &error));
        // A failed load still empties the tree, so a caller can't count on the former document
        // surviving. The values differ: they are written on success only, hence "untouched" stays.
        QVERIFY(tree.isEmpty());
        QCOMPARE(values.title, std::optional<QByteArray>("untouched"));
        QVERIFY2(error.contains(QStringLiteral("broken.rds")), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestChannelDocumentLoading)
#include "tst_channeldocumentloading.moc"
