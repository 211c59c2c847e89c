// The RSS importer: feed bytes to a channel tree, which is then stored as a channel document.
#include "FuzzSupport.h"

#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelTree.h"
#include "core/channel/RssWriter.h"
#include "core/common/Clock.h"
#include "core/import/RssImporter.h"

#include <QBuffer>
#include <QXmlStreamReader>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ChannelTree tree;
    QString error;
    if (!RssImporter::buildChannelTree(fuzzInput(data, size), tree, QStringLiteral("fuzz.rss"), &error)) {
        if (!tree.isEmpty() || error.isEmpty())
            std::abort();
        return 0;
    }
    // Whatever an import keeps (names, attributes, nesting, texts) is written back as XML
    // that reads again: no name or value may break the markup.
    {
        ChannelTree scratch;
        const FixedClock clock(QDateTime::fromSecsSinceEpoch(0));
        const QByteArray written = RssWriter(clock).rssLines(tree, scratch, {}).join('\n');
        QXmlStreamReader reader(written);
        reader.setNamespaceProcessing(false);
        while (!reader.atEnd())
            reader.readNext();
        if (reader.hasError())
            std::abort();
    }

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
