/*
 * Lists, changes, removes and moves the items of a channel document. The handlers for a single
 * item use DocumentCli::loadItem to find it, edit the tree through ElementPath, ItemEdits or the
 * tree itself, save, and print what was done once the save has succeeded. Setting and adding an
 * element share changeElement and differ in a flag. Messages use the item's name as it was before
 * the edit, so it is taken first. The table at the end ties the handlers to their names, help and
 * options.
 */
#include "cli/ItemCliCommands.h"

#include "cli/CliContext.h"
#include "cli/DocumentCli.h"
#include "cli/PodcastCliCommands.h"
#include "core/channel/ChannelText.h"
#include "core/channel/ChannelTree.h"
#include "core/podcast/ElementPath.h"
#include "core/podcast/ItemEdits.h"

namespace {

int itemList(CliContext &context)
{
    if (context.args.size() != 1)
        return context.failUsage();
    ChannelTree tree;
    if (!DocumentCli::load(context, context.args.first(), tree))
        return 1;
    QByteArray text;
    // One tab-separated row per item, gathered as bytes and printed in one go, so the texts are
    // not converted on the way. A channel without items gives empty output and 0.
    for (const ItemEdits::Line &line : ItemEdits::list(tree))
        text += QByteArray::number(line.number) + '\t' + line.guid + '\t' + line.pubDate + '\t' + line.title + '\n';
    context.printBytes(text);
    return 0;
}

// item set and item add-element: DOC NAME VALUE for the item found.
int changeElement(CliContext &context, bool add)
{
    if (context.args.size() != 3)
        return context.failUsage();
    const QByteArray name = context.args.at(1).toUtf8();
    const QByteArray value = context.args.at(2).toUtf8();
    QList<ChannelAttribute> attributes;
    // Attributes, value and path are checked before the document is loaded, so a faulty command
    // line ends without touching the tree.
    if (!DocumentCli::readAttributes(context, attributes)
        || !DocumentCli::checkValue(context, QString::fromUtf8(name), value))
        return 1;
    const std::optional<QList<QByteArray>> steps = DocumentCli::readElementPath(context, name);
    if (!steps)
        return 1;
    DocumentCli::ItemAt at;
    if (!DocumentCli::loadItem(context, 3, at))
        return 1;
    // Taken before the edit: when the title itself is set, the message still names the item by its
    // old title.
    const QString what = DocumentCli::itemName(at);
    // Stays without a value when adding, and also when set reports no earlier value; printChange
    // then prints the new value alone, without an arrow.
    std::optional<QByteArray> before;
    if (add)
        ElementPath::add(at.tree, at.item, *steps, value, attributes);
    else
        before = ElementPath::set(at.tree, at.item, *steps, value, attributes);
    // The caption follows the title, as the edit page makes it.
    if (steps->size() == 1 && ChannelText::equalsIgnoringCase(name, "title"))
        ItemEdits::titleChanged(at.tree, at.item);
    if (!DocumentCli::save(context, at.tree, at.path))
        return 1;
    DocumentCli::printChange(
        context, QStringLiteral("%1: %2 %3%4").arg(at.path, what, add ? QStringLiteral("added ") : QString(), name),
        before, value, attributes);
    return 0;
}

int itemSet(CliContext &context)
{
    return changeElement(context, false);
}

int itemAddElement(CliContext &context)
{
    return changeElement(context, true);
}

int itemRemove(CliContext &context)
{
    DocumentCli::ItemAt at;
    if (!DocumentCli::loadItem(context, 1, at))
        return 1;
    // The name and guid are read before removeNode, because the node is no longer part of the tree
    // afterwards and must not be used.
    const QString what = DocumentCli::itemName(at);
    const QByteArray guid = ItemEdits::lineOf(*at.item, 0).guid;
    at.tree.removeNode(at.item);
    if (!DocumentCli::save(context, at.tree, at.path))
        return 1;
    // The guid is left out of the message when the item has none, instead of showing empty
    // brackets.
    context.print(QStringLiteral("%1: removed %2%3")
                      .arg(at.path, what,
                           guid.isEmpty() ? QString() : QStringLiteral(" (guid %1)").arg(QString::fromUtf8(guid))));
    return 0;
}

int itemMove(CliContext &context)
{
    int to = 0;
    // Tested apart from readNumber, which would treat a missing --to as empty text and complain
    // about the number instead of showing the usage.
    if (!context.isSet("to"))
        return context.failUsage();
    if (!DocumentCli::readNumber(context, "to", &to))
        return 1;
    DocumentCli::ItemAt at;
    if (!DocumentCli::loadItem(context, 1, at))
        return 1;
    // Holds the old number, so moving item 5 to 2 reports "moved item 5 "Title" to 2".
    const QString what = DocumentCli::itemName(at);
    QString error;
    // A target that cannot be used is reported by move, as here only the form of the number was
    // checked. The return comes before the save, so the file keeps its order.
    if (!ItemEdits::move(at.tree, at.item, to, &error))
        return context.fail(QStringLiteral("%1: %2").arg(at.path, error));
    if (!DocumentCli::save(context, at.tree, at.path))
        return 1;
    context.print(QStringLiteral("%1: moved %2 to %3").arg(at.path, what).arg(to));
    return 0;
}

// In the option texts = marks an option with one value and + one that may be repeated, which
// readAttributes reads as a list. The list command takes no options and leaves that text out.
const CliCommand itemCommandList[] = {
    {"add",
     "add DOC.rds --title T [--description D | --description-file F] [--link L] [--pubdate now|RFC822] "
     "[--enclosure FILE|URL] [--media-address URL] [--episode N] [--season N] [--at top|end]",
     "add an item (an episode) as the channel window's \"Add item\" does, with a permanent guid and the enclosure "
     "filled from a local media file (its address from the media address) or given as an address; at the end "
     "of the items as the window adds it, or at the top; saves DOC.rds",
     &cliItemAdd,
     "title= description= description-file= link= pubdate= enclosure= media-address= episode= season= at="},
    {"list", "list DOC.rds", "print the items in the feed's order: number, guid, pubDate, title", &itemList},
    {"set", "set DOC.rds (--guid G | --number N) NAME VALUE [--attr NAME=VALUE ...]",
     "set an element of an item (a nested one by its path, as channel set takes it) with its attributes; a new title "
     "renames "
     "the item; saves DOC.rds",
     &itemSet, "guid= number= attr+"},
    {"add-element", "add-element DOC.rds (--guid G | --number N) NAME VALUE [--attr NAME=VALUE ...]",
     "add one more element of a kind that repeats (podcast:person, category) to an item; saves DOC.rds",
     &itemAddElement, "guid= number= attr+"},
    {"remove", "remove DOC.rds (--guid G | --number N)", "remove an item with everything in it; saves DOC.rds",
     &itemRemove, "guid= number="},
    {"move", "move DOC.rds (--guid G | --number N) --to K",
     "move an item so that it becomes item number K; saves DOC.rds", &itemMove, "guid= number= to="},
};

} // namespace

// Gives out a view of the static table, so the caller has nothing to free and may keep the span.
std::span<const CliCommand> itemCommands()
{
    return itemCommandList;
}
