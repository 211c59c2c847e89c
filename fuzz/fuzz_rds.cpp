// Channel documents (.rds) from untrusted bytes: every count and length in them may lie.
#include "FeedChecks.h"
#include "FuzzSupport.h"

#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelTree.h"

#include <QBuffer>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = fuzzInput(data, size);
    QBuffer input(&bytes);
    input.open(QIODevice::ReadOnly);
    ChannelTree tree;
    QString error;
    const ChannelDocumentFile file;
    if (!file.LoadTreeFromStream(tree, &input, &error, QStringLiteral("fuzz.rds"))) {
        // A refused document leaves no half-read tree behind.
        if (!tree.isEmpty() || error.isEmpty())
            std::abort();
        return 0;
    }
    // Data blocks that were accepted read back as what they claim, and the feed can be written.
    tree.forEachNode([](ChannelNode &node, int) {
        for (const ChannelAttribute &attribute : ChannelAttributes::attributes(node)) {
            if (!ChannelDataBlock::isQualifiedName(attribute.name))
                std::abort();
        }
        ChannelAttributes::isElement(node);
    });
    ChannelAttributes::namespaces(tree);
    // A document its reader took is one its writer takes; its feed is well-formed or the save
    // refuses it before writing.
    if (!ChannelTreeCheck::documentProblem(tree).isEmpty())
        std::abort();
    requireWellFormedFeed(tree);

    // Whatever was accepted must be written and read back.
    QByteArray saved;
    QBuffer output(&saved);
    output.open(QIODevice::WriteOnly);
    if (!file.SaveTreeToStream(tree, &output))
        std::abort();
    output.close();
    output.open(QIODevice::ReadOnly);
    ChannelTree again;
    if (!file.LoadTreeFromStream(again, &output, &error, QStringLiteral("again.rds")))
        std::abort();
    return 0;
}
