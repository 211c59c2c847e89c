/*
 * Opens and saves channel documents for the command line and turns option text into checked
 * values, reporting a fault through the CliContext before returning false or nothing. A command
 * that edits one item calls loadItem first, which checks the words and options, loads the tree and
 * fills an ItemAt; the command then changes that tree and hands it to save. The item pointer leads
 * into the tree of the same ItemAt, so the two must be kept together. Edits to the tree stay in
 * memory until save runs.
 */
#include "cli/DocumentCli.h"

#include "cli/CliContext.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelDocumentLoading.h"
#include "core/channel/ChannelTree.h"
#include "core/channel/ChannelTreeCheck.h"
#include "core/podcast/ElementPath.h"
#include "core/podcast/ItemEdits.h"

bool DocumentCli::load(CliContext &context, const QString &path, ChannelTree &tree)
{
    // parserssfile asks for this argument, but the commands work from the tree alone, so it is
    // dropped on return.
    ChannelBoxValues values;
    QString error;
    if (!ChannelDocumentLoading::parserssfile(tree, path, values, &error)) {
        context.fail(error);
        return false;
    }
    return true;
}

bool DocumentCli::save(CliContext &context, const ChannelTree &tree, const QString &path)
{
    QString error;
    if (!ChannelDocumentFile().SaveTreeToFile(tree, path, &error)) {
        context.fail(error);
        return false;
    }
    return true;
}

QString DocumentCli::quoted(const QByteArray &text)
{
    return QLatin1Char('"') + QString::fromUtf8(text) + QLatin1Char('"');
}

bool DocumentCli::checkValue(CliContext &context, const QString &field, const QByteArray &value)
{
    const QString problem = ChannelTreeCheck::valueProblem(field, value);
    if (!problem.isEmpty())
        context.fail(problem);
    return problem.isEmpty();
}

// On false the list may already hold the pairs that came before the faulty one, so a caller must
// not use it then.
bool DocumentCli::readAttributes(CliContext &context, QList<ChannelAttribute> &attributes)
{
    for (const QString &pair : context.values("attr")) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        // Catches a missing sign (-1) and an empty name (0). The split is at the first sign:
        // "a=b=c" gives the name a and the value b=c, and "rel=" gives an empty value.
        if (equals <= 0) {
            context.failUsage();
            return false;
        }
        const QByteArray name = pair.left(equals).toUtf8();
        if (!ChannelDataBlock::isQualifiedName(name)) {
            context.fail(QStringLiteral("\"%1\" is not an attribute name.").arg(QString::fromUtf8(name)));
            return false;
        }
        const QByteArray value = pair.mid(equals + 1).toUtf8();
        if (!checkValue(context, QString::fromUtf8(name), value))
            return false;
        attributes.append({name, value});
    }
    return true;
}

std::optional<QList<QByteArray>> DocumentCli::readElementPath(CliContext &context, const QByteArray &name)
{
    const std::optional<QList<QByteArray>> steps = ElementPath::parse(name);
    if (!steps)
        context.fail(QStringLiteral("\"%1\" is not an element name.").arg(QString::fromUtf8(name)));
    return steps;
}

void DocumentCli::printChange(CliContext &context, const QString &what, const std::optional<QByteArray> &before,
                              const QByteArray &value, const QList<ChannelAttribute> &attributes)
{
    // An element that existed but was empty still counts as changed and prints as "" -> "new". One
    // arg call takes the texts together, so a %2 inside a value is left as it is.
    if (before)
        context.print(QStringLiteral("%1 %2 -> %3").arg(what, quoted(*before), quoted(value)));
    else
        context.print(QStringLiteral("%1 %2").arg(what, quoted(value)));
    for (const ChannelAttribute &attribute : attributes)
        context.print(QStringLiteral("  @%1=%2").arg(QString::fromUtf8(attribute.name), quoted(attribute.value)));
}

bool DocumentCli::readNumber(CliContext &context, const char *option, int *number)
{
    // A missing option becomes empty text, which toInt refuses; *number is then 0 and means
    // nothing unless the result is true.
    const QString text = context.value(option).value_or(QString());
    bool ok = false;
    *number = text.toInt(&ok);
    if (!ok)
        context.fail(QStringLiteral("Option --%1 takes an item number, not \"%2\".").arg(QLatin1String(option), text));
    return ok;
}

bool DocumentCli::loadItem(CliContext &context, qsizetype words, ItemAt &at)
{
    const bool byGuid = context.isSet("guid");
    const bool byNumber = context.isSet("number");
    // Equal flags mean that both options or neither were given. Usage and number faults are found
    // before the document is opened.
    if (context.args.size() != words || byGuid == byNumber) {
        context.failUsage();
        return false;
    }
    ItemEdits::Key key;
    if (byGuid) {
        key.guid = context.value("guid")->toUtf8();
    } else {
        int number = 0;
        if (!readNumber(context, "number", &number))
            return false;
        key.number = number;
    }
    at.path = context.args.first();
    if (!load(context, at.path, at.tree))
        return false;
    QString error;
    at.item = ItemEdits::find(at.tree, key, &error);
    if (!at.item) {
        context.fail(QStringLiteral("%1: %2").arg(at.path, error));
        return false;
    }
    // Taken from the tree, so the number is also known when the item was found by its guid.
    at.number = ItemEdits::numberOf(at.tree, *at.item);
    return true;
}

QString DocumentCli::itemName(const ItemAt &at)
{
    // The title is read at the time of the call, while the number is the one loadItem stored. The
    // title is filled in last so that a %1 in it is not replaced.
    return QStringLiteral("item %1 %2").arg(at.number).arg(quoted(ItemEdits::lineOf(*at.item, 0).title));
}
