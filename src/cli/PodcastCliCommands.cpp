/*
 * Command-line handlers for podcast documents: they read and change channel elements and document
 * settings, add an episode, check the podcast and publish it. A handler reads its arguments from
 * the CliContext, prints through it and returns the exit code. Commands that edit a document
 * validate their input first, then load the file into a ChannelTree, change the tree in memory,
 * save it, and report the change last, so an early failure leaves the file as it was. Publishing
 * runs in two stages, a plan that may refuse to start and an upload that reports through callbacks
 * while the command waits. The command tables at the end bind names, help texts and options to the
 * handlers.
 */
#include "cli/PodcastCliCommands.h"

#include "cli/CliContext.h"
#include "cli/CliWait.h"
#include "cli/DocumentCli.h"
#include "cli/UploadCliCommands.h"
#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelDocumentLoading.h"
#include "core/channel/ChannelItems.h"
#include "core/channel/ChannelText.h"
#include "core/channel/ChannelTree.h"
#include "core/channel/ChannelTreeCheck.h"
#include "core/common/Clock.h"
#include "core/feedtools/PodcastCheck.h"
#include "core/import/FeedFiles.h"
#include "core/net/FtpClient.h"
#include "core/podcast/ElementPath.h"
#include "core/podcast/EpisodeDraft.h"
#include "core/podcast/EpisodeFields.h"
#include "core/podcast/EpisodeItems.h"
#include "core/podcast/ItemEdits.h"
#include "core/podcast/MediaAnalysisCache.h"
#include "core/podcast/PodcastAddresses.h"
#include "core/podcast/PodcastCategories.h"
#include "core/podcast/PodcastNames.h"
#include "core/podcast/ShowItems.h"
#include "core/settings/FtpAccount.h"
#include "core/upload/PodcastPublish.h"

#include <QUrl>

namespace {

// Upper limit in bytes, 16777216, handed to the reader of --description-file.
constexpr qint64 kDescriptionFileLimit = 16 * 1024 * 1024;
// The document's own settings `channel set/get` reach by name (never written into the feed).
constexpr const char *kDocumentSettings[] = {PodcastNames::kMediaAddressSetting, PodcastNames::kMediaFolderSetting,
                                             PodcastNames::kFeedFolderSetting, PodcastNames::kArtworkFileSetting};

// The match is exact, case included. The result points into the table above and not into name, so
// it stays valid after name is gone; nullptr tells the caller to treat the name as an element
// path.
const char *documentSettingNamed(const QByteArray &name)
{
    for (const char *setting : kDocumentSettings) {
        if (name == setting)
            return setting;
    }
    return nullptr;
}

// A media address with a user name or password would put them into every enclosure address.
bool checkMediaAddress(CliContext &context, const QString &address)
{
    // An empty text from mediaAddressProblem means the address is acceptable, so the same string
    // is both the verdict and the message.
    const QString problem = PodcastAddresses::mediaAddressProblem(address);
    if (!problem.isEmpty())
        context.fail(problem);
    return problem.isEmpty();
}

// The item add options read into fields; false after printing the fault.
bool readItemOptions(CliContext &context, ItemFields &fields, EpisodeFields &episodeFields, QString &enclosure)
{
    const std::optional<QString> title = context.value("title");
    const std::optional<QString> description = context.value("description");
    const std::optional<QString> descriptionFile = context.value("description-file");
    // One document, a title, and at most one source for the description. A title given as an empty
    // string passes this test, since only a missing option is refused here.
    if (context.args.size() != 1 || !title || (description && descriptionFile)) {
        context.failUsage();
        return false;
    }
    QString text = description.value_or(QString());
    if (descriptionFile) {
        QByteArray bytes;
        QString error;
        if (!FeedFiles::readFile(*descriptionFile, kDescriptionFileLimit, &bytes, &error)) {
            context.fail(error);
            return false;
        }
        // The raw bytes are checked before they are decoded, because QString::fromUtf8 replaces
        // malformed sequences and a check on the result would no longer see them.
        if (!DocumentCli::checkValue(context, *descriptionFile, bytes))
            return false;
        // Trimming drops the line end that text files usually close with. Text given directly by
        // --description is not trimmed.
        text = QString::fromUtf8(bytes).trimmed();
    }
    // What a feed cannot carry is refused here, naming the option, before the document is read.
    for (const char *option : {"title", "description", "link", "enclosure"}) {
        // An option that was not given is checked as an empty value. The first argument is the
        // label for the fault, for example --title.
        if (!DocumentCli::checkValue(context, QStringLiteral("--") + QLatin1String(option),
                                     context.value(option).value_or(QString()).toUtf8()))
            return false;
    }
    if (!checkMediaAddress(context, context.value("media-address").value_or(QString())))
        return false;
    // The rest is checked by the draft, as "Add item" checks it.
    const QString pubdate = context.value("pubdate").value_or(QString());
    fields.title = title->toUtf8();
    fields.link = context.value("link").value_or(QString()).toUtf8();
    // Only the exact lower-case word now is replaced by the current time; other text is passed on
    // unchanged, and a missing option leaves the date empty.
    fields.pubDate =
        pubdate == QLatin1String("now") ? ChannelText::datestamp(Clock::current().now()) : pubdate.toUtf8();
    fields.description = text.toUtf8();
    episodeFields.episode = context.value("episode").value_or(QString()).toUtf8();
    episodeFields.season = context.value("season").value_or(QString()).toUtf8();
    // The enclosure is handed back apart from the episode fields, because a local file can be
    // turned into an address only once the document, and with it the media address, is loaded.
    enclosure = context.value("enclosure").value_or(QString());
    return true;
}

// An enclosure given as an address is taken as it stands; a local media file gives its
// address (after the media address), length, type and duration.
bool fillEnclosure(CliContext &context, const ChannelTree &tree, const QString &enclosure, EpisodeFields &fields)
{
    // An episode without an enclosure is allowed: the fields stay untouched and the caller goes
    // on.
    if (enclosure.isEmpty())
        return true;
    const QString scheme = QUrl(enclosure).scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        // Only the address is filled in here. Nothing is fetched, so length, type and duration are
        // not set from the remote file.
        fields.enclosureUrl = enclosure.toUtf8();
        return true;
    }
    QString error;
    // The media address comes from the tree and not from the command line, so a --media-address
    // option has to be stored in the tree before this call.
    if (EpisodeMedia::fromMediaFile(enclosure, QString::fromUtf8(ShowItems::mediaAddress(tree)), &fields, &error))
        return true;
    context.fail(error);
    return false;
}

// Reports the new item from two sources: title and date come from the fields that were given,
// while the episode details are read back from the item in the tree and so show what was really
// stored there.
void printAddedItem(CliContext &context, const QString &path, const ItemFields &fields, const ChannelNode &item,
                    const ChannelTree &tree)
{
    const EpisodeFields written = EpisodeItems::read(tree, item);
    context.print(QStringLiteral("%1: added item %2").arg(path, DocumentCli::quoted(fields.title)));
    // The number is looked up in the tree as it is now, so after a move to the top it gives the
    // final place and not the one where the item was first added.
    context.print(QStringLiteral("  number %1").arg(ItemEdits::numberOf(tree, item)));
    context.print(QStringLiteral("  guid %1").arg(QString::fromUtf8(ItemEdits::lineOf(item, 0).guid)));
    if (!fields.pubDate.isEmpty())
        context.print(QStringLiteral("  pubDate %1").arg(QString::fromUtf8(fields.pubDate)));
    if (!written.enclosureUrl.isEmpty())
        context.print(QStringLiteral("  enclosure %1 (%2 bytes, %3)")
                          .arg(QString::fromUtf8(written.enclosureUrl), QString::fromUtf8(written.enclosureLength),
                               QString::fromUtf8(written.enclosureType)));
    if (!written.duration.isEmpty())
        context.print(QStringLiteral("  itunes:duration %1").arg(QString::fromUtf8(written.duration)));
    if (!written.episode.isEmpty())
        context.print(QStringLiteral("  itunes:episode %1").arg(QString::fromUtf8(written.episode)));
    if (!written.season.isEmpty())
        context.print(QStringLiteral("  itunes:season %1").arg(QString::fromUtf8(written.season)));
    // The option only decides whether the line appears; the address shown is the one the document
    // now holds.
    if (context.value("media-address"))
        context.print(QStringLiteral("  media address %1").arg(DocumentCli::quoted(ShowItems::mediaAddress(tree))));
}

int channelGet(CliContext &context)
{
    if (context.args.size() != 2)
        return context.failUsage();
    const QString path = context.args.at(0);
    const QByteArray name = context.args.at(1).toUtf8();
    const char *setting = documentSettingNamed(name);
    std::optional<QList<QByteArray>> steps;
    // The path is parsed only when the name is not a setting. The assignment inside the condition
    // is intended: past this line either setting is non-null or steps holds a value, which is what
    // makes *steps valid further down.
    if (!setting && !(steps = DocumentCli::readElementPath(context, name)))
        return 1;
    ChannelTree tree;
    if (!DocumentCli::load(context, path, tree))
        return 1;
    if (setting) {
        // Written as bytes, with no detour through QString, so the stored value comes out as it
        // is.
        context.printBytes(ShowItems::setting(tree, setting) + '\n');
        return 0;
    }
    const ChannelNode *element = ElementPath::find(tree, nullptr, *steps);
    if (!element)
        return context.fail(QStringLiteral("%1 has no %2.").arg(path, QString::fromUtf8(name)));
    // The first line is the element's trimmed text, which may be empty, and each attribute follows
    // on its own line. An attribute text with the value Arts prints as @text=Arts.
    context.printBytes(ChannelAttributes::text(*element).trimmed() + '\n');
    for (const ChannelAttribute &attribute : ChannelAttributes::attributes(*element))
        context.printBytes('@' + attribute.name + '=' + attribute.value + '\n');
    return 0;
}

// channel set and channel add: NAME VALUE with its attributes, checked before the document
// is read.
struct ElementChange
{
    QString path;
    QByteArray name;
    QByteArray value;
    QList<ChannelAttribute> attributes;
};

bool readElementChange(CliContext &context, ElementChange &change)
{
    // Counts the positional arguments: document, name and value. Attributes are read separately
    // through readAttributes.
    if (context.args.size() != 3) {
        context.failUsage();
        return false;
    }
    change.path = context.args.at(0);
    change.name = context.args.at(1).toUtf8();
    change.value = context.args.at(2).toUtf8();
    // The checks stop at the first failure, so a bad attribute means the value is not examined.
    // The element name serves as the label for a faulty value.
    return DocumentCli::readAttributes(context, change.attributes)
           && DocumentCli::checkValue(context, QString::fromUtf8(change.name), change.value);
}

// Replaces the value of one setting or element. Both kinds share the checks, the save and the
// report, and differ only in how the tree is read and written.
int channelSet(CliContext &context)
{
    ElementChange change;
    if (!readElementChange(context, change))
        return 1;
    const char *setting = documentSettingNamed(change.name);
    std::optional<QList<QByteArray>> steps;
    // As in channelGet, steps is filled exactly when setting is null, and the else branch below
    // relies on that.
    if (!setting && !(steps = DocumentCli::readElementPath(context, change.name)))
        return 1;
    // A setting is stored as a single value, so attributes would have nowhere to go; they are
    // refused instead of being dropped silently.
    if (setting && !change.attributes.isEmpty())
        return context.fail(QStringLiteral("The %1 has no attributes.").arg(QString::fromUtf8(change.name)));
    // Among the settings, only the media address gets this extra test.
    if (change.name == PodcastNames::kMediaAddressSetting
        && !checkMediaAddress(context, QString::fromUtf8(change.value)))
        return 1;
    ChannelTree tree;
    if (!DocumentCli::load(context, change.path, tree))
        return 1;
    // Holds the old value for the report. It has to be fetched before or during the change, since
    // the tree keeps only the new one afterwards.
    QByteArray before;
    if (setting) {
        before = ShowItems::setting(tree, setting);
        ShowItems::setSetting(tree, setting, change.value);
    } else {
        before = ElementPath::set(tree, nullptr, *steps, change.value, change.attributes);
    }
    // Saved before anything is reported, so a failed save never prints a change that did not reach
    // the file.
    if (!DocumentCli::save(context, tree, change.path))
        return 1;
    DocumentCli::printChange(context, QStringLiteral("%1: %2").arg(change.path, QString::fromUtf8(change.name)), before,
                             change.value, change.attributes);
    return 0;
}

// Differs from channelSet in that it adds an element beside the existing ones and overwrites none.
// The name is read as an element path without looking for a document setting first.
int channelAdd(CliContext &context)
{
    ElementChange change;
    if (!readElementChange(context, change))
        return 1;
    const std::optional<QList<QByteArray>> steps = DocumentCli::readElementPath(context, change.name);
    if (!steps)
        return 1;
    ChannelTree tree;
    if (!DocumentCli::load(context, change.path, tree))
        return 1;
    ElementPath::add(tree, nullptr, *steps, change.value, change.attributes);
    if (!DocumentCli::save(context, tree, change.path))
        return 1;
    // There is no earlier value to show for an added element, hence std::nullopt where channelSet
    // passes the old one.
    DocumentCli::printChange(context, QStringLiteral("%1: added %2").arg(change.path, QString::fromUtf8(change.name)),
                             std::nullopt, change.value, change.attributes);
    return 0;
}

// Decimal megabytes of 1000000 bytes with one decimal place: 12345678 bytes give 12.3.
QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / 1e6, 'f', 1);
}

// An empty list prints nothing, not even its heading, so callers need not test first. The output
// goes to the error stream, apart from the status lines on standard output.
void printList(CliContext &context, const QString &heading, const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    context.err.write((heading + QLatin1Char('\n')).toUtf8());
    for (const QString &line : lines)
        context.err.write(("  " + line + QLatin1Char('\n')).toUtf8());
}

// Plans first and uploads second. prepare has to succeed before the plan is read, and the plan
// then decides, together with --force, whether the upload starts at all.
int podcastPublish(CliContext &context)
{
    if (context.args.size() != 1)
        return context.failUsage();
    PodcastPublishRequest request;
    request.document = context.args.first();
    request.dryRun = context.isSet("dry-run");
    request.all = context.isSet("all");
    request.force = context.isSet("force");
    // --force has two effects: it lets a plan with objections start where mayStart permits, and it
    // allows files to be replaced that this program did not upload.
    request.replaceOthers = request.force;
    request.checks = &PodcastPublish::feedRuleChecks;
    QString error;
    if (!readUploadAccount(context, FtpAccountKeys::feed(), &request.account, &error))
        return context.fail(error);

    // Declared before publish, which receives a reference to it, so that the client is destroyed
    // last.
    FtpClient client;
    PodcastPublish publish(client);
    if (!publish.prepare(request, &error))
        return context.fail(error);
    const PodcastPublishPlan &plan = publish.plan();
    printList(context, QStringLiteral("Warnings:"), plan.checkWarnings);
    if (!plan.mayStart(request.force)) {
        printList(context, QStringLiteral("Not published:"), plan.problems);
        printList(context, QStringLiteral("The checks found errors:"), plan.checkErrors);
        printList(context, QStringLiteral("Listeners' apps would see these changes since the last upload:"),
                  plan.surprises);
        // --force is suggested only when the plan has no problems of its own, that is when check
        // errors or surprising changes are what stopped it.
        return context.fail(plan.problems.isEmpty()
                                ? QStringLiteral("Nothing was uploaded; give --force to publish it all the same.")
                                : QStringLiteral("Nothing was uploaded."));
    }
    printList(context, QStringLiteral("Published despite these changes listeners' apps will see (--force):"),
              plan.surprises);

    LocalRun run; // the command line waits in cli/CliWait.h, until the run has finished
    // The callbacks below write to these locals by reference, so the function must not return
    // before the run has finished.
    PodcastPublishSummary summary;
    PodcastPublishOutlets outlets;
    outlets.status = [&context](const QString &text) { context.print(text); };
    QElapsedTimer lastLine;
    // Started before the upload, so no progress line appears during the first second.
    lastLine.start();
    outlets.progress = [&context, &lastLine](const PodcastPublishProgress &p) {
        // Prints at most about one line a second and drops the updates in between. Nothing is lost
        // for the result, which arrives through finished.
        if (lastLine.elapsed() < 1000)
            return;
        lastLine.restart();
        context.print(QStringLiteral("  %1 (%2 of %3): %4 of %5 MB; run %6 of %7 MB, %8 MB/s, %9 s left")
                          .arg(p.name)
                          .arg(p.number)
                          .arg(p.total)
                          .arg(megabytes(p.fileDone), megabytes(p.fileSize), megabytes(p.runDone), megabytes(p.runSize),
                               QString::number(p.bytesPerSecond / 1e6, 'f', 1),
                               p.secondsLeft < 0 ? QStringLiteral("?") : QString::number(qint64(p.secondsLeft))));
    };
    // The summary has to be copied before done releases the waiting command, which reads it next.
    outlets.finished = [&](const PodcastPublishSummary &result) {
        summary = result;
        run.done();
    };
    publish.start(outlets);
    // The run may already be over when start returns, with finished called on the way; waiting is
    // needed only while it is still running.
    if (publish.isRunning())
        run.wait();
    // The same lines go to standard output after success and to the error stream after failure, so
    // a script can tell them apart.
    for (const QString &line : summary.lines())
        (summary.ok() ? context.out : context.err).write((line + QLatin1Char('\n')).toUtf8());
    if (!summary.notOurs.isEmpty())
        context.err.write("Give --force to replace the files this program did not upload.\n");
    return summary.ok() ? 0 : 1;
}

int podcastCheck(CliContext &context)
{
    if (context.args.size() != 1)
        return context.failUsage();
    ChannelTree tree;
    if (!DocumentCli::load(context, context.args.first(), tree))
        return 1;
    QString error;
    // Failure to load the categories shows in the error text, not in the returned object, so the
    // text must be tested before the categories are used.
    const PodcastCategories categories = PodcastCategories::shipped(&error);
    if (!error.isEmpty())
        return context.fail(error);
    MediaAnalysisCache cache;
    const QList<ConformanceFinding> rows = PodcastCheck::check(tree, Clock::current().now(), categories, cache);
    for (const ConformanceFinding &row : rows)
        context.print((row.warning ? QStringLiteral("warning: ") : QStringLiteral("error: "))
                      + PodcastCheck::text(row));
    // Only errors affect the exit code. A podcast with three warnings and no error prints them all
    // and still returns 0.
    const bool errors = PodcastCheck::hasErrors(rows);
    context.print(rows.isEmpty() ? QStringLiteral("The podcast is ready to go out.")
                  : errors       ? QStringLiteral("The podcast has errors: it would not be published without --force.")
                                 : QStringLiteral("The podcast may go out; the warnings are worth a look."));
    return errors ? 1 : 0;
}

// An entry holds the name, the usage, the help text, the handler and the accepted options. In the
// option list a trailing = marks an option that takes a value and a bare word a switch, matching
// the value and isSet calls in the handlers. A new option has to be added here as well as in its
// handler.
const CliCommand podcastCommandList[] = {
    {"check", "check DOC.rds",
     "check a podcast before it goes out: the feed's podcast rules, and each episode's local media file (size, type, "
     "playing time, format, loudness, true peak, bit rate, sample rate) and the show's artwork as podcast "
     "directories judge them; exit 1 on errors",
     &podcastCheck},
    {"publish", "publish DOC.rds [--server S] [--user U] [--password-stdin] [--dry-run] [--all] [--force]",
     "save the feed, upload the episodes' media files the server lacks or that changed, the artwork, and the feed "
     "last (to the media and feed folders of the document, on the feed upload's server)",
     &podcastPublish, "server= user= password-stdin dry-run all force"},
};

// The + in attr+ marks an option that may be given several times, as the usage text shows with its
// dots.
const CliCommand channelCommandList[] = {
    {"set", "set DOC.rds NAME VALUE [--attr NAME=VALUE ...]",
     "set a channel element (nested ones as itunes:owner/itunes:email) with its attributes, or one of the "
     "document's own settings (media-address, media-folder, feed-folder, artwork-file: never in the feed); saves "
     "DOC.rds",
     &channelSet, "attr+"},
    {"add", "add DOC.rds NAME VALUE [--attr NAME=VALUE ...]",
     "add one more channel element of a kind that repeats (itunes:category, podcast:person), beside those there "
     "are; saves DOC.rds",
     &channelAdd, "attr+"},
    {"get", "get DOC.rds NAME",
     "print a channel element's text and attributes, or one of the document's own settings (media-address, "
     "media-folder, feed-folder, artwork-file)",
     &channelGet},
};

} // namespace

// Builds the episode from the options, adds it to the document and saves once at the end. Whatever
// fails before that leaves the file unchanged, even if the tree in memory was already altered.
int cliItemAdd(CliContext &context)
{
    EpisodeDraft draft;
    QString enclosure;
    if (!readItemOptions(context, draft.item, draft.episode, enclosure))
        return 1;
    const QString at = context.value("at").value_or(QStringLiteral("end"));
    if (at != QLatin1String("top") && at != QLatin1String("end"))
        return context.fail(QStringLiteral("Option --at takes top or end, not \"%1\".").arg(at));
    const QString path = context.args.first();
    ChannelTree tree;
    if (!DocumentCli::load(context, path, tree))
        return 1;
    // A media address given here becomes the document's, as the Podcast page would keep it.
    if (const std::optional<QString> mediaAddress = context.value("media-address"))
        ShowItems::setMediaAddress(tree, mediaAddress->toUtf8());
    // Must come after the media address was stored above, because the address of a local file is
    // built from the one in the tree.
    if (!fillEnclosure(context, tree, enclosure, draft.episode))
        return 1;
    QString problem;
    // A null result means the draft was refused, with the reason in problem.
    ChannelNode *item = draft.add(tree, &problem);
    if (!item)
        return context.fail(problem);
    // "Add item" appends; the top is the place of the newest episode in most feeds.
    if (at == QLatin1String("top"))
        item = ItemEdits::move(tree, item, 1, &problem);
    if (!DocumentCli::save(context, tree, path))
        return 1;
    printAddedItem(context, path, draft.item, *item, tree);
    return 0;
}

// The span refers to an array that lives for the whole run of the program, so callers may keep it.
std::span<const CliCommand> channelCommands()
{
    return channelCommandList;
}

std::span<const CliCommand> podcastCommands()
{
    return podcastCommandList;
}
