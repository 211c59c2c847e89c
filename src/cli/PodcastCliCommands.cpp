#include "cli/PodcastCliCommands.h"

#include "cli/CliContext.h"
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
#include "core/podcast/EpisodeDraft.h"
#include "core/podcast/EpisodeFields.h"
#include "core/podcast/EpisodeItems.h"
#include "core/podcast/MediaAnalysisCache.h"
#include "core/podcast/PodcastAddresses.h"
#include "core/podcast/PodcastCategories.h"
#include "core/podcast/PodcastNames.h"
#include "core/podcast/ShowItems.h"
#include "core/settings/FtpAccount.h"
#include "core/upload/PodcastPublish.h"

#include <QEventLoop>
#include <QUrl>

namespace {

constexpr qint64 kDescriptionFileLimit = 16 * 1024 * 1024;
// The document's own settings `channel set/get` reach by name (never written into the feed).
constexpr const char *kDocumentSettings[] = {PodcastNames::kMediaAddressSetting, PodcastNames::kMediaFolderSetting,
                                             PodcastNames::kFeedFolderSetting, PodcastNames::kArtworkFileSetting};

const char *documentSettingNamed(const QByteArray &name)
{
    for (const char *setting : kDocumentSettings) {
        if (name == setting)
            return setting;
    }
    return nullptr;
}

// Refuses (printing why) a value a feed cannot carry; `field` names it.
bool checkValue(CliContext &context, const QString &field, const QByteArray &value)
{
    const QString problem = ChannelTreeCheck::valueProblem(field, value);
    if (!problem.isEmpty())
        context.fail(problem);
    return problem.isEmpty();
}

// A media address with a user name or password would put them into every enclosure address.
bool checkMediaAddress(CliContext &context, const QString &address)
{
    const QString problem = PodcastAddresses::mediaAddressProblem(address);
    if (!problem.isEmpty())
        context.fail(problem);
    return problem.isEmpty();
}

bool load(CliContext &context, const QString &path, ChannelTree &tree)
{
    // Opened as the channel window opens it, so that what it adds is what the window adds.
    ChannelBoxValues values;
    QString error;
    if (!ChannelDocumentLoading::parserssfile(tree, path, values, &error)) {
        context.fail(error);
        return false;
    }
    return true;
}

bool save(CliContext &context, const ChannelTree &tree, const QString &path)
{
    QString error;
    if (!ChannelDocumentFile().SaveTreeToFile(tree, path, &error)) {
        context.fail(error);
        return false;
    }
    return true;
}

QString quoted(const QByteArray &text)
{
    return QLatin1Char('"') + QString::fromUtf8(text) + QLatin1Char('"');
}

// The item add options read into fields; false after printing the fault.
bool readItemOptions(CliContext &context, ItemFields &fields, EpisodeFields &episodeFields, QString &enclosure)
{
    const std::optional<QString> title = context.value("title");
    const std::optional<QString> description = context.value("description");
    const std::optional<QString> descriptionFile = context.value("description-file");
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
        if (!checkValue(context, *descriptionFile, bytes))
            return false;
        text = QString::fromUtf8(bytes).trimmed();
    }
    // What a feed cannot carry is refused here, naming the option, before the document is read.
    for (const char *option : {"title", "description", "link", "enclosure"}) {
        if (!checkValue(context, QStringLiteral("--") + QLatin1String(option),
                        context.value(option).value_or(QString()).toUtf8()))
            return false;
    }
    if (!checkMediaAddress(context, context.value("media-address").value_or(QString())))
        return false;
    // The rest is checked by the draft, as "Add item" checks it.
    const QString pubdate = context.value("pubdate").value_or(QString());
    fields.title = title->toUtf8();
    fields.link = context.value("link").value_or(QString()).toUtf8();
    fields.pubDate =
        pubdate == QLatin1String("now") ? ChannelText::datestamp(Clock::current().now()) : pubdate.toUtf8();
    fields.description = text.toUtf8();
    episodeFields.episode = context.value("episode").value_or(QString()).toUtf8();
    episodeFields.season = context.value("season").value_or(QString()).toUtf8();
    enclosure = context.value("enclosure").value_or(QString());
    return true;
}

// An enclosure given as an address is taken as it stands; a local media file gives its
// address (after the media address), length, type and duration.
bool fillEnclosure(CliContext &context, const ChannelTree &tree, const QString &enclosure, EpisodeFields &fields)
{
    if (enclosure.isEmpty())
        return true;
    const QString scheme = QUrl(enclosure).scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        fields.enclosureUrl = enclosure.toUtf8();
        return true;
    }
    QString error;
    if (EpisodeMedia::fromMediaFile(enclosure, QString::fromUtf8(ShowItems::mediaAddress(tree)), &fields, &error))
        return true;
    context.fail(error);
    return false;
}

QByteArray guidOf(const ChannelNode &item)
{
    for (int i = 0; i < item.childCount(); ++i) {
        if (ChannelText::equalsIgnoringCase(item.child(i)->text(), "guid"))
            return ChannelAttributes::text(*item.child(i));
    }
    return {};
}

void printAddedItem(CliContext &context, const QString &path, const ItemFields &fields, const ChannelNode &item,
                    const ChannelTree &tree)
{
    const EpisodeFields written = EpisodeItems::read(tree, item);
    context.print(QStringLiteral("%1: added item %2").arg(path, quoted(fields.title)));
    context.print(QStringLiteral("  guid %1").arg(QString::fromUtf8(guidOf(item))));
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
    if (context.value("media-address"))
        context.print(QStringLiteral("  media address %1").arg(quoted(ShowItems::mediaAddress(tree))));
}

int itemAdd(CliContext &context)
{
    EpisodeDraft draft;
    QString enclosure;
    if (!readItemOptions(context, draft.item, draft.episode, enclosure))
        return 1;
    const QString path = context.args.first();
    ChannelTree tree;
    if (!load(context, path, tree))
        return 1;
    // A media address given here becomes the document's, as the Podcast page would keep it.
    if (const std::optional<QString> mediaAddress = context.value("media-address"))
        ShowItems::setMediaAddress(tree, mediaAddress->toUtf8());
    if (!fillEnclosure(context, tree, enclosure, draft.episode))
        return 1;
    QString problem;
    const ChannelNode *item = draft.add(tree, &problem);
    if (!item)
        return context.fail(problem);
    if (!save(context, tree, path))
        return 1;
    printAddedItem(context, path, draft.item, *item, tree);
    return 0;
}

// "NAME=VALUE" of each --attr; false after printing the fault.
bool readAttributes(CliContext &context, QList<ChannelAttribute> &attributes)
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

// The element named by a path of nested names ("itunes:owner/itunes:email"); false after
// printing the fault when a name is not an element name.
bool readElementPath(CliContext &context, const QByteArray &name, QList<QByteArray> &steps)
{
    steps = name.split('/');
    for (const QByteArray &step : std::as_const(steps)) {
        if (!ChannelDataBlock::isQualifiedName(step)) {
            context.fail(QStringLiteral("\"%1\" is not an element name.").arg(QString::fromUtf8(name)));
            return false;
        }
    }
    return true;
}

ChannelNode *findElement(ChannelTree &tree, const QList<QByteArray> &steps)
{
    ChannelNode *element = tree.findelement(steps.first());
    for (qsizetype i = 1; element && i < steps.size(); ++i) {
        ChannelNode *next = nullptr;
        for (ChannelNode *child : ChannelAttributes::elementChildren(*element)) {
            if (ChannelText::equalsIgnoringCase(child->text(), steps.at(i))) {
                next = child;
                break;
            }
        }
        element = next;
    }
    return element;
}

int channelGet(CliContext &context)
{
    if (context.args.size() != 2)
        return context.failUsage();
    const QString path = context.args.at(0);
    const QByteArray name = context.args.at(1).toUtf8();
    const char *setting = documentSettingNamed(name);
    QList<QByteArray> steps;
    if (!setting && !readElementPath(context, name, steps))
        return 1;
    ChannelTree tree;
    if (!load(context, path, tree))
        return 1;
    if (setting) {
        context.printBytes(ShowItems::setting(tree, setting) + '\n');
        return 0;
    }
    const ChannelNode *element = findElement(tree, steps);
    if (!element)
        return context.fail(QStringLiteral("%1 has no %2.").arg(path, QString::fromUtf8(name)));
    context.printBytes(ChannelAttributes::text(*element).trimmed() + '\n');
    for (const ChannelAttribute &attribute : ChannelAttributes::attributes(*element))
        context.printBytes('@' + attribute.name + '=' + attribute.value + '\n');
    return 0;
}

// Sets the element's text and attributes, making the element (and those on its path) when
// missing; returns its text before.
QByteArray setElement(ChannelTree &tree, const QList<QByteArray> &steps, const QByteArray &value,
                      const QList<ChannelAttribute> &attributes)
{
    ChannelNode *element = findElement(tree, steps);
    if (!element) {
        ChannelNode *parent = nullptr;
        for (const QByteArray &step : steps) {
            ChannelNode *existing = parent ? ChannelAttributes::elementChild(*parent, step) : tree.findelement(step);
            parent = existing ? existing : ChannelAttributes::appendElement(tree, parent, step);
        }
        element = parent;
    }
    const QByteArray before = ChannelAttributes::text(*element).trimmed();
    ChannelAttributes::setText(tree, element, value);
    for (const ChannelAttribute &attribute : attributes)
        ChannelAttributes::setAttribute(tree, element, attribute.name, attribute.value);
    return before;
}

int channelSet(CliContext &context)
{
    QList<ChannelAttribute> attributes;
    if (context.args.size() != 3 || !readAttributes(context, attributes))
        return context.args.size() != 3 ? context.failUsage() : 1;
    const QString path = context.args.at(0);
    const QByteArray name = context.args.at(1).toUtf8();
    const QByteArray value = context.args.at(2).toUtf8();
    const char *setting = documentSettingNamed(name);
    QList<QByteArray> steps;
    if (!setting && !readElementPath(context, name, steps))
        return 1;
    if (setting && !attributes.isEmpty())
        return context.fail(QStringLiteral("The %1 has no attributes.").arg(QString::fromUtf8(name)));
    if (!checkValue(context, QString::fromUtf8(name), value))
        return 1;
    if (name == PodcastNames::kMediaAddressSetting && !checkMediaAddress(context, QString::fromUtf8(value)))
        return 1;
    ChannelTree tree;
    if (!load(context, path, tree))
        return 1;
    QByteArray before;
    if (setting) {
        before = ShowItems::setting(tree, setting);
        ShowItems::setSetting(tree, setting, value);
    } else {
        before = setElement(tree, steps, value, attributes);
    }
    if (!save(context, tree, path))
        return 1;
    context.print(QStringLiteral("%1: %2 %3 -> %4").arg(path, QString::fromUtf8(name), quoted(before), quoted(value)));
    for (const ChannelAttribute &attribute : attributes)
        context.print(QStringLiteral("  @%1=%2").arg(QString::fromUtf8(attribute.name), quoted(attribute.value)));
    return 0;
}

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / 1e6, 'f', 1);
}

void printList(CliContext &context, const QString &heading, const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    context.err.write((heading + QLatin1Char('\n')).toUtf8());
    for (const QString &line : lines)
        context.err.write(("  " + line + QLatin1Char('\n')).toUtf8());
}

int podcastPublish(CliContext &context)
{
    if (context.args.size() != 1)
        return context.failUsage();
    PodcastPublishRequest request;
    request.document = context.args.first();
    request.dryRun = context.isSet("dry-run");
    request.all = context.isSet("all");
    request.force = context.isSet("force");
    request.checks = &PodcastCheck::publishChecks;
    QString error;
    if (!readUploadAccount(context, FtpAccountKeys::feed(), &request.account, &error))
        return context.fail(error);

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
        return context.fail(plan.problems.isEmpty()
                                ? QStringLiteral("Nothing was uploaded; give --force to publish it all the same.")
                                : QStringLiteral("Nothing was uploaded."));
    }
    printList(context, QStringLiteral("Published despite these changes listeners' apps will see (--force):"),
              plan.surprises);

    // The one place the command line waits: until the run has finished.
    QEventLoop loop;
    PodcastPublishSummary summary;
    PodcastPublishOutlets outlets;
    outlets.status = [&context](const QString &text) { context.print(text); };
    QElapsedTimer lastLine;
    lastLine.start();
    outlets.progress = [&context, &lastLine](const PodcastPublishProgress &p) {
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
    outlets.finished = [&](const PodcastPublishSummary &result) {
        summary = result;
        loop.quit();
    };
    publish.start(outlets);
    if (publish.isRunning())
        loop.exec();
    for (const QString &line : summary.lines())
        (summary.ok() ? context.out : context.err).write((line + QLatin1Char('\n')).toUtf8());
    return summary.ok() ? 0 : 1;
}

int podcastCheck(CliContext &context)
{
    if (context.args.size() != 1)
        return context.failUsage();
    ChannelTree tree;
    if (!load(context, context.args.first(), tree))
        return 1;
    QString error;
    const PodcastCategories categories = PodcastCategories::shipped(&error);
    if (!error.isEmpty())
        return context.fail(error);
    MediaAnalysisCache cache;
    const QList<ConformanceFinding> rows = PodcastCheck::check(tree, Clock::current().now(), categories, cache);
    for (const ConformanceFinding &row : rows)
        context.print((row.warning ? QStringLiteral("warning: ") : QStringLiteral("error: "))
                      + PodcastCheck::text(row));
    const bool errors = PodcastCheck::hasErrors(rows);
    context.print(rows.isEmpty() ? QStringLiteral("The podcast is ready to go out.")
                  : errors       ? QStringLiteral("The podcast has errors: it would not be published without --force.")
                                 : QStringLiteral("The podcast may go out; the warnings are worth a look."));
    return errors ? 1 : 0;
}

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

const CliCommand itemCommandList[] = {
    {"add",
     "add DOC.rds --title T [--description D | --description-file F] [--link L] [--pubdate now|RFC822] "
     "[--enclosure FILE|URL] [--media-address URL] [--episode N] [--season N]",
     "add an item (an episode) as the channel window's \"Add item\" does, with a permanent guid and the enclosure "
     "filled from a local media file (its address from the media address) or given as an address; saves DOC.rds",
     &itemAdd, "title= description= description-file= link= pubdate= enclosure= media-address= episode= season="},
};

const CliCommand channelCommandList[] = {
    {"set", "set DOC.rds NAME VALUE [--attr NAME=VALUE ...]",
     "set a channel element (nested ones as itunes:owner/itunes:email) with its attributes, or one of the "
     "document's own settings (media-address, media-folder, feed-folder, artwork-file: never in the feed); saves "
     "DOC.rds",
     &channelSet, "attr+"},
    {"get", "get DOC.rds NAME",
     "print a channel element's text and attributes, or one of the document's own settings (media-address, "
     "media-folder, feed-folder, artwork-file)",
     &channelGet},
};

} // namespace

std::span<const CliCommand> itemCommands()
{
    return itemCommandList;
}

std::span<const CliCommand> channelCommands()
{
    return channelCommandList;
}

std::span<const CliCommand> podcastCommands()
{
    return podcastCommandList;
}
