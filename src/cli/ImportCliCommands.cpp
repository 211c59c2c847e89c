#include "cli/ImportCliCommands.h"

#include "cli/CliContext.h"
#include "core/import/FeedFiles.h"
#include "core/import/OpmlImporter.h"
#include "core/import/RssImporter.h"
#include "core/net/HttpClient.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool isAddress(const QString &argument)
{
    return argument.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
           || argument.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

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
    QString source = args.first();
    QString error;
    if (isAddress(source)) {
        switch (RssImporter::checkAddress(source, FeedFiles::unsupportedFeedHosts())) {
        case RssImporter::AddressCheck::Incomplete:
            return context.fail(RssImporter::incompleteAddressMessage());
        case RssImporter::AddressCheck::Unsupported:
            return context.fail(RssImporter::unsupportedAddressMessage());
        case RssImporter::AddressCheck::Ok:
            break;
        }
        HttpClient client;
        RssImporter::prepareClient(client);
        const HttpClient::Result result = client.fetch(source);
        if (result.outcome != HttpClient::Outcome::Success)
            return context.fail(result.message);
        source = RssImporter::storeFetchedFeed(source, result.body, &error);
        if (source.isEmpty())
            return context.fail(error);
    }
    // An existing document is never replaced silently: without --force the import takes the
    // next free name.
    const QString target = force ? RssImporter::documentPathFor(source) : RssImporter::freeDocumentPathFor(source);
    const QString document = RssImporter::importFile(source, &error, {}, target);
    if (document.isEmpty())
        return context.fail(error);
    context.print(QDir::toNativeSeparators(document));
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
    if (isAddress(source)) {
        const HttpClient::Result result = client.fetch(source);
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
    const bool completed = importer.processurls(entries, FeedFiles::dataFolder(), {}, &error);
    bool allDone = completed;
    for (const OpmlEntry &entry : entries) {
        QString line =
            QStringLiteral("%1\t%2\t%3").arg(QLatin1String(stateName(entry.state)), entry.address, entry.fileName);
        if (!entry.message.isEmpty())
            line += QLatin1Char('\t') + entry.message;
        context.print(line);
        allDone = allDone && entry.state == OpmlEntry::State::Done;
    }
    if (!completed)
        return context.fail(error);
    return allDone ? 0 : 1;
}
