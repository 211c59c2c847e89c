// Real feeds (a few from the shared corpus, checked in under tests/data/roundtrip) go through
// import, opening, an edit of their last item through the edit page's boxes and a save, and
// must come out the same for a namespace-aware reader. scripts/feed-roundtrip.py runs the same
// comparison over a whole folder of feeds through the command-line companion.
#include "TestFiles.h"
#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelDocumentLoading.h"
#include "core/channel/ChannelItems.h"
#include "core/channel/ChannelTree.h"
#include "core/channel/RssWriter.h"
#include "core/common/Clock.h"
#include "core/import/RssImporter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// An element as a namespace-aware reader sees it: "{namespace}local" names, attributes sorted,
// its own text with white space folded, children in order.
struct Element
{
    QString name;
    QStringList attributes;
    QString text;
    QList<Element> children;

    QString canonical() const
    {
        QString out = name + QLatin1Char('(') + attributes.join(QLatin1Char(' ')) + QLatin1String(")\"") + text
                      + QLatin1Char('"');
        for (const Element &child : children)
            out += QLatin1Char('[') + child.canonical() + QLatin1Char(']');
        return out;
    }
};

QString folded(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("[ \\t\\r\\n]+"));
    return QString(text).replace(blanks, QStringLiteral(" ")).trimmed();
}

QString qualified(QStringView namespaceUri, QStringView name)
{
    return namespaceUri.isEmpty() ? name.toString()
                                  : QLatin1Char('{') + namespaceUri.toString() + QLatin1Char('}') + name.toString();
}

bool parse(const QByteArray &xml, Element *root, QString *error)
{
    QXmlStreamReader reader(xml);
    std::vector<Element> open;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            Element element;
            element.name = qualified(reader.namespaceUri(), reader.name());
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                element.attributes << qualified(attribute.namespaceUri(), attribute.name()) + QLatin1Char('=')
                                          + attribute.value().toString();
            element.attributes.sort();
            open.push_back(element);
            break;
        }
        case QXmlStreamReader::Characters:
            if (!open.empty())
                open.back().text += reader.text();
            break;
        case QXmlStreamReader::EndElement: {
            Element done = std::move(open.back());
            open.pop_back();
            done.text = folded(done.text);
            if (open.empty())
                *root = std::move(done);
            else
                open.back().children.append(std::move(done));
            break;
        }
        default:
            break;
        }
    }
    if (reader.hasError())
        *error = reader.errorString() + QStringLiteral(" at line %1").arg(reader.lineNumber());
    return !reader.hasError();
}

// RSS's own elements are those in the namespace of the rss element (none, in most feeds).
QString rssNamespace;

bool isRss(const QString &name, const char *local)
{
    return name == rssNamespace + QLatin1String(local);
}

const Element *child(const Element &parent, const char *local)
{
    for (const Element &c : parent.children) {
        if (isRss(c.name, local))
            return &c;
    }
    return nullptr;
}

// An RSS element without attributes, text or children: the writer leaves out empty values,
// and a reader sees no value either way.
bool emptyCore(const Element &e)
{
    return e.name.startsWith(rssNamespace) && !e.name.mid(rssNamespace.size()).contains(QLatin1Char('}'))
           && e.attributes.isEmpty() && e.text.isEmpty() && e.children.isEmpty();
}

// The channel's elements in any order, without the writer's own (generator, lastBuildDate,
// pubDate) and the items; the first image with the RSS defaults of its size filled in.
QStringList channelElements(const Element &channel, bool source)
{
    QStringList out;
    bool firstImage = true;
    for (Element e : channel.children) {
        if (isRss(e.name, "item") || isRss(e.name, "generator") || isRss(e.name, "lastBuildDate")
            || isRss(e.name, "pubDate") || emptyCore(e))
            continue;
        if (isRss(e.name, "image") && firstImage) {
            firstImage = false;
            for (const char *size : {"height", "width"}) {
                if (source && !child(e, size))
                    e.children.append(Element{rssNamespace + QLatin1String(size),
                                              {},
                                              QLatin1String(qstrcmp(size, "height") == 0 ? "31" : "88"),
                                              {}});
            }
            static const QStringList order{QStringLiteral("title"),  QStringLiteral("url"),
                                           QStringLiteral("link"),   QStringLiteral("description"),
                                           QStringLiteral("height"), QStringLiteral("width")};
            const auto rank = [](const Element &x) { return order.indexOf(x.name.mid(rssNamespace.size())); };
            std::stable_sort(e.children.begin(), e.children.end(),
                             [&rank](const Element &a, const Element &b) { return rank(a) < rank(b); });
        }
        out << e.canonical();
    }
    out.sort();
    return out;
}

QList<QStringList> itemElements(const Element &channel, bool dropGeneratedGuid)
{
    QList<QStringList> items;
    for (const Element &item : channel.children) {
        if (!isRss(item.name, "item"))
            continue;
        QStringList elements{item.attributes.join(QLatin1Char(' '))};
        for (const Element &e : item.children) {
            if (!emptyCore(e))
                elements << e.canonical();
        }
        items << elements;
    }
    if (dropGeneratedGuid && !items.isEmpty())
        items.last().removeIf(
            [](const QString &e) { return e.startsWith(rssNamespace + QLatin1String("guid(isPermaLink=false)\"JX")); });
    return items;
}

} // namespace

class TestFeedRoundTrip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void feedsSurviveImportEditAndSave_data()
    {
        QTest::addColumn<QString>("feed");
        const QDir folder(QStringLiteral(TALLOWMERE_TEST_DATA "/roundtrip"));
        const QStringList names = folder.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
        QVERIFY(names.size() >= 5);
        for (const QString &name : names)
            QTest::newRow(qPrintable(name)) << folder.filePath(name);
    }

    void feedsSurviveImportEditAndSave()
    {
        QFETCH(QString, feed);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("feed.rss"));
        QVERIFY(QFile::copy(feed, source));
        QString error;
        const QString document = RssImporter::importFile(source, &error);
        QVERIFY2(!document.isEmpty(), qPrintable(error));

        ChannelTree tree;
        ChannelBoxValues boxes;
        QVERIFY2(ChannelDocumentLoading::parserssfile(tree, document, boxes, &error), qPrintable(error));
        // The last item through the edit page, every box as it was: it keeps its place.
        ChannelNode *last = nullptr;
        for (int row = 0; row < tree.topLevelCount(); ++row) {
            if (ChannelItems::opensItemEditor(*tree.topLevel(row)))
                last = tree.topLevel(row);
        }
        if (last) {
            const ItemReadout shown = ChannelItems::readItem(*last);
            ItemFields fields;
            fields.title = shown.title.value_or(QByteArray());
            fields.link = shown.link.value_or(QByteArray());
            fields.pubDate = shown.pubDate.value_or(QByteArray());
            fields.description = shown.description.value_or(QByteArray());
            fields.category = shown.category.value_or(QByteArray());
            fields.author = shown.author.value_or(QByteArray());
            ChannelItems::replaceItem(tree, last, fields);
        }
        QStringList status;
        RssWriterOutlets outlets;
        outlets.status = [&status](const QString &text) { status << text; };
        QVERIFY2(RssWriter(Clock::current())
                     .export_rssfile(tree, dir.filePath(QStringLiteral("saved.rss")), outlets, &error),
                 qPrintable(error));
        QVERIFY2(!status.last().contains(QLatin1String("without a namespace")), qPrintable(status.last()));

        Element before, after;
        QVERIFY2(parse(TestFiles::read(feed), &before, &error), qPrintable(error));
        QVERIFY2(parse(TestFiles::read(dir.filePath(QStringLiteral("saved.rss"))), &after, &error), qPrintable(error));
        rssNamespace = before.name.chopped(3); // "{uri}" or nothing
        QCOMPARE(after.name, before.name);
        const Element *sourceChannel = child(before, "channel");
        const Element *savedChannel = child(after, "channel");
        QVERIFY(sourceChannel && savedChannel);
        QCOMPARE(channelElements(*savedChannel, false), channelElements(*sourceChannel, true));
        const QList<QStringList> sourceItems = itemElements(*sourceChannel, false);
        const bool anyGuid = std::any_of(sourceItems.cbegin(), sourceItems.cend(), [](const QStringList &item) {
            return std::any_of(item.cbegin(), item.cend(),
                               [](const QString &e) { return e.startsWith(rssNamespace + QLatin1String("guid(")); });
        });
        const QList<QStringList> savedItems = itemElements(*savedChannel, !anyGuid);
        QCOMPARE(savedItems.size(), sourceItems.size());
        for (qsizetype i = 0; i < sourceItems.size(); ++i)
            QCOMPARE(savedItems.at(i), sourceItems.at(i));
    }

    // The root's language and a style sheet before the root survive import, opening and two
    // saves, through either reader (a Latin-1 feed goes to Qt's).
    void rootLanguageAndStyleSheetSurvive_data()
    {
        QTest::addColumn<QByteArray>("declaration");
        QTest::newRow("utf-8") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        QTest::newRow("latin-1") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
    }
    void rootLanguageAndStyleSheetSurvive()
    {
        QFETCH(QByteArray, declaration);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("feed.rss"));
        TestFiles::write(source, declaration
                                     + "\n<?xml-stylesheet type=\"text/xsl\" href=\"/feed.xsl?a=1&amp;b\"?>\n"
                                       "<?no-data?>\n<rss version=\"2.0\" xml:lang=\"de-AT\" "
                                       "xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\"><channel>"
                                       "<title>T</title><link>http://x/</link><description>d</description>"
                                       "<?inside channel?><item><title>I</title><guid>g</guid></item>"
                                       "</channel></rss>\n<?after root?>\n");
        QString error;
        const QString document = RssImporter::importFile(source, &error);
        QVERIFY2(!document.isEmpty(), qPrintable(error));
        ChannelTree tree;
        ChannelBoxValues boxes;
        QVERIFY2(ChannelDocumentLoading::parserssfile(tree, document, boxes, &error), qPrintable(error));
        for (const char *name : {"one.rss", "two.rss"}) {
            QVERIFY2(RssWriter(Clock::current()).export_rssfile(tree, dir.filePath(QLatin1String(name)), {}, &error),
                     qPrintable(error));
            const QByteArrayList lines = TestFiles::read(dir.filePath(QLatin1String(name))).split('\n');
            QCOMPARE(lines.at(2), QByteArray("<?xml-stylesheet type=\"text/xsl\" href=\"/feed.xsl?a=1&amp;b\"?>\r"));
            QCOMPARE(lines.at(3), QByteArray("<?no-data?>\r"));
            QVERIFY2(lines.at(4).startsWith("<rss version=\"2.0\" xml:lang=\"de-AT\" xmlns:itunes="),
                     lines.at(4).constData());
            Element saved;
            QVERIFY2(parse(TestFiles::read(dir.filePath(QLatin1String(name))), &saved, &error), qPrintable(error));
            QVERIFY(saved.attributes.contains(QStringLiteral("{http://www.w3.org/XML/1998/namespace}lang=de-AT")));
        }
        // Reopened from the document the second save wrote.
        ChannelTree reopened;
        QVERIFY(ChannelDocumentLoading::parserssfile(reopened, dir.filePath(QStringLiteral("two.rds")), boxes, &error));
        QCOMPARE(ChannelAttributes::rootAttributes(reopened), (QList<ChannelAttribute>{{"xml:lang", "de-AT"}}));
        QCOMPARE(ChannelAttributes::instructionsBeforeRoot(reopened).size(), 2);
    }

    // Markup inside a value is shown in its box as markup; a changed box replaces all of it,
    // and the saved feed carries the new text as text (no left-over nested elements).
    void markupInABoxIsShownAndReplacedWhole()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("feed.rss"));
        QVERIFY(
            QFile::copy(QStringLiteral(TALLOWMERE_TEST_DATA "/roundtrip/channel-attributes-and-markup.xml"), source));
        QString error;
        const QString document = RssImporter::importFile(source, &error);
        QVERIFY2(!document.isEmpty(), qPrintable(error));
        ChannelTree tree;
        ChannelBoxValues boxes;
        QVERIFY2(ChannelDocumentLoading::parserssfile(tree, document, boxes, &error), qPrintable(error));
        QCOMPARE(boxes.description.value_or(QByteArray()),
                 QByteArray("Intro <b>bold</b> and <a href=\"http://example.org/a?x=1&amp;y=2\">a link</a> tail"));

        ChannelNode *item = nullptr;
        for (int row = 0; row < tree.topLevelCount(); ++row) {
            if (ChannelItems::opensItemEditor(*tree.topLevel(row)))
                item = tree.topLevel(row);
        }
        QVERIFY(item);
        const ItemReadout shown = ChannelItems::readItem(*item);
        QCOMPARE(shown.description.value_or(QByteArray()), QByteArray("Item <i>markup</i> stays"));

        ChannelAttributes::setBoxText(tree, tree.findelement("Description"), "Intro <b>bolder</b> & more");
        ItemFields fields;
        fields.title = shown.title.value_or(QByteArray());
        fields.description = "Item <i>changed</i>";
        ChannelItems::replaceItem(tree, item, fields);
        QVERIFY2(
            RssWriter(Clock::current()).export_rssfile(tree, dir.filePath(QStringLiteral("saved.rss")), {}, &error),
            qPrintable(error));

        Element saved;
        QVERIFY2(parse(TestFiles::read(dir.filePath(QStringLiteral("saved.rss"))), &saved, &error), qPrintable(error));
        const Element *channel = child(saved, "channel");
        QVERIFY(channel);
        const Element *description = child(*channel, "description");
        QVERIFY(description);
        QCOMPARE(description->canonical(), QStringLiteral("description()\"Intro <b>bolder</b> & more\""));
        const Element *savedItem = child(*channel, "item");
        QVERIFY(savedItem && child(*savedItem, "description"));
        QCOMPARE(child(*savedItem, "description")->canonical(), QStringLiteral("description()\"Item <i>changed</i>\""));
    }
};

QTEST_GUILESS_MAIN(TestFeedRoundTrip)
#include "tst_feedroundtrip.moc"
