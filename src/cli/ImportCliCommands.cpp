/*
 * Imports a single feed, or the feeds of an OPML list, and waits for the network work to end
 * before returning an exit code. A single feed goes through FeedImport, which reports the path of
 * the new document. A list is fetched or read, stored, split into entries and given to
 * OpmlImporter, after which one line per entry shows how it ended. The same prepared HttpClient
 * serves the list download and the importer.
 */
#include "cli/ImportCliCommands.h"

#include "cli/CliContext.h"
#include "cli/CliWait.h"
#include "core/import/FeedFiles.h"
#include "core/import/FeedImport.h"
#include "core/import/OpmlImporter.h"
#include "core/import/RssImporter.h"
#include "core/net/HttpClient.h"

#include <QDir>
#include <QFileInfo>

namespace {

// There is no default case, so a compiler can warn when a state is added without a name here; the
// empty text after the switch covers a value outside the enumeration.
const char *stateName(OpmlEntry::State state)
{
    switch (state) {
    case OpmlEntry::State::Queue:
        return "Queue";
    case OpmlEntry::State::Http:
        return "Http";
    case OpmlEntry::State::Done:
        return "Done";
    case OpmlEntry::State::Error:
        return "Error";
    }
    return "";
}

} // namespace

int cliImportFeed(CliContext &context)
{
    const QStringList &args = context.args;
    const bool force = context.isSet("force");
    if (args.size() != 1)
        return context.failUsage();
    FeedImport import;
    FeedImport::Request request;
    request.source = args.first();
    // An existing document is never replaced silently: without --force the import takes the
    // next free name.
    request.replaceExisting = [force](const QString &) { return force; };
    // The handler writes here by reference, so both the connection and this variable must be in
    // place before the import starts.
    FeedImport::Result result;
    QObject::connect(&import, &FeedImport::finished, &import,
                     [&result](const FeedImport::Result &ended) { result = ended; });
    runAndWait(&import, &FeedImport::finished, [&] { import.start(request); });
    if (result.outcome != FeedImport::Outcome::Imported)
        return context.fail(result.message);
    context.print(QDir::toNativeSeparators(result.documentPath));
    return 0;
}

int cliImportOpml(CliContext &context)
{
    const QStringList &args = context.args;
    const QString outDir = context.value("out").value_or(FeedFiles::dataFolder());
    if (args.size() != 1)
        return context.failUsage();
    const QString source = args.first();

    HttpClient client;
    OpmlImporter::prepareClient(client);
    QByteArray opml;
    QString name;
    QString error;
    // Both branches must set opml and name, since the list is stored under that name next. The
    // size limit is passed for the local file.
    if (HttpClient::isWebAddress(source)) {
        const HttpClient::Result result = fetchAndWait(client, source);
        if (result.outcome != HttpClient::Outcome::Success)
            return context.fail(result.message);
        opml = result.body;
        name = FeedFiles::nameAfterLast(source, QStringLiteral("/:"));
    } else {
        if (!FeedFiles::readFile(source, OpmlImporter::kMaxFileSize, &opml, &error))
            return context.fail(error);
        name = QFileInfo(source).fileName();
    }
    // The list itself is kept in the output folder.
    if (!FeedFiles::writeFile(outDir, name, opml, source, nullptr, &error))
        return context.fail(error);

    QList<OpmlEntry> entries;
    if (!OpmlImporter::readEntries(opml, QDir::toNativeSeparators(source), &entries, &error))
        return context.fail(error);

    OpmlImporter importer(client);
    bool completed = false;
    LocalRun run;
    // The callback stores its outcome in locals by reference, so this function must not return
    // before run.wait() does. The entries are read again after the wait for their final states.
    importer.start(entries, FeedFiles::dataFolder(), {}, [&](bool ended, const QString &why) {
        completed = ended;
        error = why;
        run.done();
    });
    run.wait();
    // Starts from completed, so a run that broke off cannot count as a success even if its entries
    // are Done.
    bool allDone = completed;
    for (const OpmlEntry &entry : entries) {
        QString line =
            QStringLiteral("%1\t%2\t%3").arg(QLatin1String(stateName(entry.state)), entry.address, entry.fileName);
        if (!entry.message.isEmpty())
            line += QLatin1Char('\t') + entry.message;
        context.print(line);
        allDone = allDone && entry.state == OpmlEntry::State::Done;
    }
    // Checked after the rows are printed, so an import that broke off still shows how far each
    // entry came. A completed run with one entry not Done returns 1.
    if (!completed)
        return context.fail(error);
    return allDone ? 0 : 1;
}
