/*
 * Checks that the podcast fields of a show survive being written into a channel tree and read
 * back, and that a write changes no more than it has to. Both tests build a small tree from
 * tab-indented lines, run ShowNamespace against it and compare a flat listing of the top level,
 * which pins element order, text and attributes together. A ChannelEdit set as the tree's recorder
 * shows whether a write changed anything.
 */
#include "TreeText.h"
#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelEdit.h"
#include "core/channel/ChannelTree.h"
#include "core/podcast/ShowNamespace.h"

#include <QTest>

namespace {

// The top-level element names in order, with their attributes.
QStringList channelElements(const ChannelTree &tree)
{
    QStringList found;
    for (int row = 0; row < tree.topLevelCount(); ++row) {
        const ChannelNode *node = tree.topLevel(row);
        QString line = QString::fromUtf8(node->text());
        // Other elements stay bare names, so "Item - One" marks only a position. Attributes follow
        // in the order attributes() returns them, as in "podcast:person=Ann role=host group=cast",
        // which makes their order part of the comparison.
        if (node->text().startsWith("podcast:")) {
            line += QLatin1Char('=') + QString::fromUtf8(ChannelAttributes::text(*node));
            for (const ChannelAttribute &attribute : ChannelAttributes::attributes(*node))
                line +=
                    QStringLiteral(" %1=%2").arg(QString::fromUtf8(attribute.name), QString::fromUtf8(attribute.value));
        }
        found << line;
    }
    return found;
}

} // namespace

class TestShowNamespace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writtenAndReadBack()
    {
        ChannelTree tree;
        TreeText::build(tree, {"Title", "\tShow", "Item - One", "\tTitle", "\t\tOne"});
        ShowNamespace fields;
        fields.funding = {{"https://give.example/", "Support us"}};
        // The two persons leave different values empty: Ann has no image, Ben no group. The
        // listing below must lack exactly those attributes.
        fields.persons = {{"Ann", "host", "cast", "", ""}, {"Ben", "guest", "", "https://ben.example/b.jpg", ""}};
        fields.license = "cc-by-4.0";
        fields.medium = "podcast";
        fields.locationName = "Hamburg";
        fields.locationGeo = "geo:53.55,9.99";
        ShowNamespace::write(tree, fields);
        QCOMPARE(ShowNamespace::read(tree), fields);
        // Before the items, in the namespace's spelling; empty attributes are not written.
        QCOMPARE(channelElements(tree),
                 (QStringList{"Title", "podcast:funding=Support us url=https://give.example/",
                              "podcast:person=Ann role=host group=cast",
                              "podcast:person=Ben role=guest img=https://ben.example/b.jpg",
                              "podcast:location=Hamburg geo=geo:53.55,9.99", "podcast:license=cc-by-4.0",
                              "podcast:medium=podcast", "Item - One"}));

        // Unchanged: no change at all (the page writes every field on each edit).
        ChannelEdit edit;
        // Set only now, so the first write is not recorded. It is taken off again before the next
        // real change, and because edit is destroyed before tree.
        tree.setRecorder(&edit);
        ShowNamespace::write(tree, ShowNamespace::read(tree));
        tree.setRecorder(nullptr);
        QVERIFY(edit.isEmpty());

        // One person fewer, the first changed in place; the rest removed.
        fields.persons = {{"Ann", "co-host", "cast", "", ""}};
        // An empty list or string means the element goes; location and medium keep their values
        // and must survive.
        fields.funding.clear();
        fields.license.clear();
        ShowNamespace::write(tree, fields);
        QCOMPARE(channelElements(tree),
                 (QStringList{"Title", "podcast:person=Ann role=co-host group=cast",
                              "podcast:location=Hamburg geo=geo:53.55,9.99", "podcast:medium=podcast", "Item - One"}));
    }

    void attributesOfTheFeedsOwnStay()
    {
        ChannelTree tree;
        TreeText::build(tree, {"Title", "\tShow", "podcast:trailer", "\tFirst look"});
        // Row 0 is the title, row 1 the trailer. Only the url changes below, so a write that
        // rebuilt the attributes from the url alone would fail.
        ChannelAttributes::setAttributes(tree, tree.topLevel(1),
                                         {{"url", "https://x.example/t.mp3"},
                                          {"pubdate", "Thu, 01 Apr 2021 08:00:00 GMT"},
                                          {"length", "12345"},
                                          {"type", "audio/mpeg"}});
        ShowNamespace fields = ShowNamespace::read(tree);
        QCOMPARE(fields.trailerTitle, QByteArray("First look"));
        fields.trailerUrl = "https://x.example/t2.mp3";
        ShowNamespace::write(tree, fields);
        QCOMPARE(channelElements(tree),
                 (QStringList{"Title", "podcast:trailer=First look url=https://x.example/t2.mp3 pubdate=Thu, 01 Apr "
                                       "2021 08:00:00 GMT length=12345 type=audio/mpeg"}));
    }
};

QTEST_GUILESS_MAIN(TestShowNamespace)
#include "tst_shownamespace.moc"
