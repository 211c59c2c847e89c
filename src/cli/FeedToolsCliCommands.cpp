/*
 * Checks a feed and exports a channel document to a database file from the command line.
 * Validation waits for a FeedSource to read the feed, passes the bytes to FeedValidator and prints
 * the findings before the verdict. The export loads the document into a ChannelTree and gives it
 * to DatabaseExporter, whose status texts are printed as they come. In both, wrong usage is
 * refused before anything is read.
 */
#include "cli/FeedToolsCliCommands.h"

#include "cli/CliContext.h"
#include "cli/CliWait.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelTree.h"
#include "core/feedtools/DatabaseExporter.h"
#include "core/feedtools/FeedValidator.h"
#include "core/import/FeedSource.h"
#include "core/import/RssImporter.h"

int cliValidateFeed(CliContext &context)
{
    if (context.args.size() != 1)
        return context.failUsage();
    FeedSource source;
    RssImporter::prepareClient(source.http());
    // Filled by the handler below, which is connected before the source starts so that the result
    // cannot be missed. It is valid once runAndWait returns.
    FeedSource::Result read;
    QObject::connect(&source, &FeedSource::finished, &source,
                     [&read](const FeedSource::Result &ended) { read = ended; });
    runAndWait(&source, &FeedSource::finished, [&] { source.start(context.args.first()); });
    if (read.outcome != FeedSource::Outcome::Read)
        return context.fail(read.message);
    const QByteArray &text = read.bytes;

    const FeedValidator::Result result = FeedValidator::validate(text);
    // This outcome ends the command at once, without a verdict; MarkersMissing further down adds
    // its message and still goes on to the final status.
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
    // The exit code follows passed() and not the number of lines printed, so a script should test
    // the code.
    return result.passed() ? 0 : 1;
}

int cliExportDatabase(CliContext &context)
{
    const QStringList &args = context.args;
    const QString table = context.value("table").value_or(QLatin1String(DatabaseExporter::kDefaultTableName));
    const QString formatText = context.value("format").value_or(QStringLiteral("2000"));
    // Compared as exact text, so "2000" passes and "02000" is a usage fault. Past this check, a
    // format that is not 97 must be 2000.
    if (args.size() != 2 || (formatText != QLatin1String("97") && formatText != QLatin1String("2000")))
        return context.failUsage();
    const auto format =
        formatText == QLatin1String("97") ? DatabaseExporter::Format::Access97 : DatabaseExporter::Format::Access2000;

    ChannelTree tree;
    QString error;
    if (!ChannelDocumentFile().LoadTreeFromFile(tree, args.at(0), &error))
        return context.fail(error);
    DatabaseExporter exporter;
    // Must be set before exportTree runs, or its progress texts would not be printed.
    exporter.status = [&context](const QString &text) { context.print(text); };
    const DatabaseExporter::Result result = exporter.exportTree(tree, args.at(1), table, format);
    if (result.outcome != DatabaseExporter::Outcome::Done)
        return context.fail(result.message);
    return 0;
}
