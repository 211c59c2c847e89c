// The RSS importer: feed bytes to a channel tree, which is then stored as a channel document.
#include "FeedChecks.h"
#include "FuzzSupport.h"

#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelTree.h"
#include "core/common/Utf8XmlReader.h"
#include "core/import/RssImporter.h"

#include <QBuffer>
#include <QXmlStreamReader>

#include <cstdlib>

namespace {

QByteArray treeText(const ChannelTree &tree)
{
    QByteArray text;
    tree.forEachNode([&](ChannelNode &node, int level) {
        text += QByteArray::number(level) + ' ' + node.text() + ' ' + node.data().value_or("-") + '\n';
    });
    return text;
}

// A feed the quick reader takes gives the same tree as when a document type sends it to
// Qt's reader, or both refuse it.
void compareReaders(const QByteArray &feed, const ChannelTree &tree, bool imported)
{
    if (!Utf8XmlReader::takes(feed))
        return;
    QByteArray typed = feed;
    qsizetype at = typed.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (typed.mid(at).startsWith("<?xml ")) {
        const qsizetype end = typed.indexOf("?>", at);
        if (end < 0)
            return;
        at = end + 2;
    }
    typed.insert(at, "<!DOCTYPE rss>");
    ChannelTree whole;
    QString error;
    const bool wholeImported = RssImporter::buildChannelTree(typed, whole, QStringLiteral("fuzz.rss"), &error);
    if (wholeImported != imported || (imported && treeText(tree) != treeText(whole)))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ChannelTree tree;
    QString error;
    const QByteArray feed = fuzzInput(data, size);
    const bool imported = RssImporter::buildChannelTree(feed, tree, QStringLiteral("fuzz.rss"), &error);
    compareReaders(feed, tree, imported);
    if (!imported) {
        if (!tree.isEmpty() || error.isEmpty())
            std::abort();
        return 0;
    }
    // Whatever an import keeps (names, attributes, nesting, texts) saves, as XML that reads
    // again: no name or value may break the markup, and nothing stops the save.
    if (!requireWellFormedFeed(tree))
        std::abort();

    // An imported tree must survive the channel document it is saved as.
    QByteArray saved;
    QBuffer output(&saved);
    output.open(QIODevice::WriteOnly);
    const ChannelDocumentFile file;
    if (!file.SaveTreeToStream(tree, &output))
        std::abort();
    output.close();
    output.open(QIODevice::ReadOnly);
    ChannelTree again;
    if (!file.LoadTreeFromStream(again, &output, &error, QStringLiteral("fuzz.rds")))
        std::abort();
    return 0;
}
