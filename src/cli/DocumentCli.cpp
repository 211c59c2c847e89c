#include "cli/DocumentCli.h"

#include "cli/CliContext.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelDocumentLoading.h"
#include "core/channel/ChannelTree.h"
#include "core/channel/ChannelTreeCheck.h"
#include "core/podcast/ElementPath.h"

bool DocumentCli::load(CliContext &context, const QString &path, ChannelTree &tree)
{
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

bool DocumentCli::readAttributes(CliContext &context, QList<ChannelAttribute> &attributes)
{
    for (const QString &pair : context.values("attr")) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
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
    if (before)
        context.print(QStringLiteral("%1 %2 -> %3").arg(what, quoted(*before), quoted(value)));
    else
        context.print(QStringLiteral("%1 %2").arg(what, quoted(value)));
    for (const ChannelAttribute &attribute : attributes)
        context.print(QStringLiteral("  @%1=%2").arg(QString::fromUtf8(attribute.name), quoted(attribute.value)));
}
