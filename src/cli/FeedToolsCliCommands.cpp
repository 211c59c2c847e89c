#include "cli/FeedToolsCliCommands.h"

#include "cli/CliContext.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelTree.h"
#include "core/feedtools/DatabaseExporter.h"
#include "core/feedtools/FeedValidator.h"
#include "core/import/FeedFiles.h"
#include "core/import/RssImporter.h"
#include "core/net/HttpClient.h"

#include <QUrl>

namespace {

// Feeds larger than a fetch may bring are refused from the disk too.
constexpr qint64 kMaxFeedSize = HttpClient::kDefaultMaxBodySize;

bool isWebAddress(const QString &argument)
{
    const QString scheme = QUrl(argument).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

int cliValidateFeed(CliContext &context)
{
    if (context.args.size() != 1)
        return context.failUsage();
    const QString source = context.args.first();
    QByteArray text;
    if (isWebAddress(source)) {
        HttpClient client;
        RssImporter::prepareClient(client);
        const HttpClient::Result fetched = client.fetch(source);
        if (fetched.outcome != HttpClient::Outcome::Success)
            return context.fail(fetched.message);
        text = fetched.body;
    } else {
        QString error;
        if (!FeedFiles::readFile(source, kMaxFeedSize, &text, &error))
            return context.fail(error);
    }

    const FeedValidator::Result result = FeedValidator::validate(text);
    if (result.outcome == FeedValidator::Outcome::DataFileMissing)
        return context.fail(FeedValidator::dataFileMissingMessage());
    for (qsizetype i = 0; i < result.errors.size(); ++i)
        context.print(QStringLiteral("%1\t%2").arg(i + 1).arg(result.errors.at(i)));
    for (const ConformanceFinding &finding : result.conformance)
        context.print(
            QStringLiteral("conformance: %1:%2: %3").arg(finding.line).arg(finding.column).arg(finding.message));
    for (const ConformanceFinding &finding : result.podcast)
        context.print(QStringLiteral("podcast: %1:%2: %3%4")
                          .arg(finding.line)
                          .arg(finding.column)
                          .arg(finding.warning ? QStringLiteral("warning: ") : QString(), finding.message));
    if (result.outcome == FeedValidator::Outcome::MarkersMissing)
        context.print(FeedValidator::markersMissingMessage());
    context.print(result.finalStatus());
    if (!result.conformance.isEmpty())
        context.print(FeedValidator::conformanceSummary(result.conformance.size()));
    return result.passed() ? 0 : 1;
}

int cliExportDatabase(CliContext &context)
{
    const QStringList &args = context.args;
    const QString table = context.value("table").value_or(QLatin1String(DatabaseExporter::kDefaultTableName));
    const QString formatText = context.value("format").value_or(QStringLiteral("2000"));
    if (args.size() != 2 || (formatText != QLatin1String("97") && formatText != QLatin1String("2000")))
        return context.failUsage();
    const auto format =
        formatText == QLatin1String("97") ? DatabaseExporter::Format::Access97 : DatabaseExporter::Format::Access2000;

    ChannelTree tree;
    QString error;
    if (!ChannelDocumentFile().LoadTreeFromFile(tree, args.at(0), &error))
        return context.fail(error);
    DatabaseExporter exporter;
    exporter.status = [&context](const QString &text) { context.print(text); };
    const DatabaseExporter::Result result = exporter.exportTree(tree, args.at(1), table, format);
    if (result.outcome != DatabaseExporter::Outcome::Done)
        return context.fail(result.message);
    return 0;
}
