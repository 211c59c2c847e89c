#include "cli/ChannelCliCommands.h"

#include "cli/CliContext.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelDocumentLoading.h"
#include "core/channel/ChannelTree.h"
#include "core/channel/RssWriter.h"
#include "core/common/Clock.h"

#include <QFileInfo>

int cliNewChannel(CliContext &context)
{
    if (context.args.size() != 1)
        return context.failUsage();
    ChannelTree tree;
    tree.buildNewChannel(ChannelTree::kNewTitle, ChannelTree::kNewLink, ChannelTree::kNewDescription,
                         Clock::current().now());
    QString error;
    if (!ChannelDocumentFile().SaveTreeToFile(tree, context.args.first(), &error))
        return context.fail(error);
    return 0;
}

int cliDumpChannel(CliContext &context)
{
    const QStringList &args = context.args;
    const bool numbers = context.isSet("numbers");
    if (args.size() != 1)
        return context.failUsage();
    ChannelTree tree;
    QString error;
    if (!ChannelDocumentFile().LoadTreeFromFile(tree, args.first(), &error))
        return context.fail(error);

    QByteArray text;
    tree.forEachNode([&](ChannelNode &node, int level) {
        text.append(QByteArray(level, '\t'));
        text.append(node.text());
        if (numbers) {
            text.append('\t');
            text.append(QByteArray::number(node.imageIndex()) + ',' + QByteArray::number(node.stateIndex()) + ','
                        + QByteArray::number(node.selectedIndex()));
        }
        text.append('\n');
    });
    context.printBytes(text);
    return 0;
}

namespace {

// The writer puts its own extension in place of the target's last one: a target without one
// of its extensions (".rss", ".xml", ".rds") keeps its whole name ("ep1.5" stays "ep1.5").
QString saveTarget(const QString &target)
{
    for (const char *extension : {".rss", ".xml", ".rds"}) {
        if (target.endsWith(QLatin1String(extension), Qt::CaseInsensitive))
            return target;
    }
    return target + QStringLiteral(".rds");
}

} // namespace

int cliSaveChannel(CliContext &context)
{
    const QStringList &args = context.args;
    const bool force = context.isSet("force");
    if (args.size() != 2)
        return context.failUsage();
    // Opened as the channel window opens it (first letters, icons), so that imported items
    // are items to the writer too.
    ChannelTree tree;
    QString error;
    ChannelBoxValues boxes;
    if (!ChannelDocumentLoading::parserssfile(tree, args.at(0), boxes, &error))
        return context.fail(error);
    const QString target = saveTarget(args.at(1));

    // A feed file this document did not write (the feed it was imported from) is replaced
    // only when asked to.
    if (!force) {
        if (const QStringList foreign = RssWriter::foreignFeedFiles(tree, target); !foreign.isEmpty())
            return context.fail(QStringLiteral("%1 already exists and was not written by this program; nothing was "
                                               "saved. Give --force to replace it.")
                                    .arg(foreign.first()));
    }
    // A guid the writer generates is kept in the document saved, not only in the one written
    // beside the target: the next save of the same document writes the same guid.
    const bool keptGuid = RssWriter::keepGeneratedGuid(tree) != nullptr;
    RssWriterOutlets outlets;
    outlets.status = [&context](const QString &text) { context.print(text); };
    if (!RssWriter(Clock::current()).saveChannel(tree, target, outlets, &error))
        return context.fail(error);
    if (keptGuid
        && QFileInfo(RssWriter::withExtension(target, QStringLiteral(".rds"))).absoluteFilePath()
               != QFileInfo(args.at(0)).absoluteFilePath()
        && !ChannelDocumentFile().SaveTreeToFile(tree, args.at(0), &error))
        return context.fail(error);
    return 0;
}
