#include "cli/PodcastCliCommands.h"

#include "cli/CliContext.h"
#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelDocumentLoading.h"
#include "core/channel/ChannelItems.h"
#include "core/channel/ChannelText.h"
#include "core/channel/ChannelTree.h"
#include "core/common/Clock.h"
#include "core/feedtools/Rfc822Date.h"
#include "core/import/FeedFiles.h"
#include "core/podcast/EpisodeFields.h"
#include "core/podcast/EpisodeItems.h"
#include "core/podcast/PodcastNames.h"
#include "core/podcast/ShowItems.h"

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

// Takes "--name VALUE" out of `args`. False when absent; `missing` is set when the value is.
bool takeOption(QStringList &args, const QString &name, QString *value, bool *missing)
{
    const qsizetype at = args.indexOf(name);
    if (at < 0)
        return false;
    if (at + 1 >= args.size()) {
        *missing = true;
        args.removeAt(at);
        return false;
    }
    *value = args.at(at + 1);
    args.remove(at, 2);
    return true;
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

} // namespace

int cliItem(CliContext &context)
{
    const QString usage = QStringLiteral(
        "Usage: tallowmere-cli item add DOC.rds --title T [--description D | --description-file F] [--link L] "
        "[--pubdate now|RFC822] [--enclosure FILE|URL] [--media-address URL] [--episode N] [--season N]");
    QStringList args = context.args;
    if (args.value(0) != QLatin1String("add"))
        return context.fail(usage);
    args.removeFirst();
    QString title, description, descriptionFile, link, pubdate, enclosure, mediaAddress, episode, season;
    bool missing = false;
    const bool hasTitle = takeOption(args, QStringLiteral("--title"), &title, &missing);
    const bool hasDescription = takeOption(args, QStringLiteral("--description"), &description, &missing);
    const bool hasDescriptionFile = takeOption(args, QStringLiteral("--description-file"), &descriptionFile, &missing);
    takeOption(args, QStringLiteral("--link"), &link, &missing);
    takeOption(args, QStringLiteral("--pubdate"), &pubdate, &missing);
    takeOption(args, QStringLiteral("--enclosure"), &enclosure, &missing);
    const bool hasMediaAddress = takeOption(args, QStringLiteral("--media-address"), &mediaAddress, &missing);
    takeOption(args, QStringLiteral("--episode"), &episode, &missing);
    takeOption(args, QStringLiteral("--season"), &season, &missing);
    if (missing || args.size() != 1 || args.first().startsWith(QLatin1String("--")) || !hasTitle
        || (hasDescription && hasDescriptionFile))
        return context.fail(usage);
    if (title.trimmed().isEmpty())
        return context.fail(QStringLiteral("An item needs a title."));
    for (const QString *number : {&episode, &season}) {
        bool ok = true;
        if (!number->isEmpty() && (number->toInt(&ok) <= 0 || !ok))
            return context.fail(QStringLiteral("\"%1\" is not a whole number above 0.").arg(*number));
    }
    if (hasDescriptionFile) {
        QByteArray text;
        QString error;
        if (!FeedFiles::readFile(descriptionFile, kDescriptionFileLimit, &text, &error))
            return context.fail(error);
        description = QString::fromUtf8(text).trimmed();
    }
    QByteArray date;
    if (pubdate == QLatin1String("now"))
        date = ChannelText::datestamp(Clock::current().now());
    else if (!pubdate.isEmpty() && Rfc822Date::check(pubdate) != Rfc822Date::Verdict::Valid)
        return context.fail(QStringLiteral("\"%1\" is not an RFC 822 date (or \"now\").").arg(pubdate));
    else
        date = pubdate.toUtf8();

    const QString path = args.first();
    ChannelTree tree;
    if (!load(context, path, tree))
        return 1;
    // A media address given here becomes the document's, as the Podcast page would keep it.
    if (hasMediaAddress)
        ShowItems::setMediaAddress(tree, mediaAddress.toUtf8());

    EpisodeFields episodeFields;
    episodeFields.episode = episode.toUtf8();
    episodeFields.season = season.toUtf8();
    if (!enclosure.isEmpty()) {
        const QString scheme = QUrl(enclosure).scheme().toLower();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
            episodeFields.enclosureUrl = enclosure.toUtf8();
        } else {
            QString error;
            if (!EpisodeMedia::fromMediaFile(enclosure, QString::fromUtf8(ShowItems::mediaAddress(tree)),
                                             &episodeFields, &error))
                return context.fail(error);
        }
    }

    ItemFields fields;
    fields.title = title.toUtf8();
    fields.link = link.toUtf8();
    fields.pubDate = date;
    fields.description = description.toUtf8();
    const ChannelNode *item = EpisodeItems::addEpisode(tree, fields, episodeFields);
    const EpisodeFields written = EpisodeItems::read(tree, *item);
    QByteArray guid;
    for (int i = 0; i < item->childCount(); ++i) {
        if (ChannelText::equalsIgnoringCase(item->child(i)->text(), "guid"))
            guid = ChannelAttributes::text(*item->child(i));
    }
    if (!save(context, tree, path))
        return 1;

    context.print(QStringLiteral("%1: added item %2").arg(path, quoted(fields.title)));
    context.print(QStringLiteral("  guid %1").arg(QString::fromUtf8(guid)));
    if (!date.isEmpty())
        context.print(QStringLiteral("  pubDate %1").arg(QString::fromUtf8(date)));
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
    if (hasMediaAddress)
        context.print(QStringLiteral("  media address %1").arg(quoted(ShowItems::mediaAddress(tree))));
    return 0;
}

int cliChannel(CliContext &context)
{
    const QString usage =
        QStringLiteral("Usage: tallowmere-cli channel set DOC.rds NAME VALUE [--attr NAME=VALUE ...]\n"
                       "       tallowmere-cli channel get DOC.rds NAME");
    QStringList args = context.args;
    QList<ChannelAttribute> attributes;
    for (qsizetype at = args.indexOf(QStringLiteral("--attr")); at >= 0; at = args.indexOf(QStringLiteral("--attr"))) {
        const QString pair = args.value(at + 1);
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        if (equals <= 0)
            return context.fail(usage);
        const QByteArray name = pair.left(equals).toUtf8();
        if (!ChannelDataBlock::isQualifiedName(name))
            return context.fail(QStringLiteral("\"%1\" is not an attribute name.").arg(QString::fromUtf8(name)));
        attributes.append({name, pair.mid(equals + 1).toUtf8()});
        args.remove(at, 2);
    }
    const QString verb = args.value(0);
    const bool set = verb == QLatin1String("set") && args.size() == 4;
    const bool get = verb == QLatin1String("get") && args.size() == 3 && attributes.isEmpty();
    if (!set && !get)
        return context.fail(usage);
    const QString path = args.at(1);
    const QByteArray name = args.at(2).toUtf8();
    const char *setting = documentSettingNamed(name);
    // Other names are elements, a path of nested ones separated by "/" (itunes:owner/itunes:email).
    const QList<QByteArray> steps = name.split('/');
    for (const QByteArray &step : steps) {
        if (!setting && !ChannelDataBlock::isQualifiedName(step))
            return context.fail(QStringLiteral("\"%1\" is not an element name.").arg(QString::fromUtf8(name)));
    }
    if (setting && !attributes.isEmpty())
        return context.fail(QStringLiteral("The %1 has no attributes.").arg(QString::fromUtf8(name)));

    ChannelTree tree;
    if (!load(context, path, tree))
        return 1;
    ChannelNode *element = setting ? nullptr : tree.findelement(steps.first());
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

    if (get) {
        if (setting) {
            context.printBytes(ShowItems::setting(tree, setting) + '\n');
            return 0;
        }
        if (!element)
            return context.fail(QStringLiteral("%1 has no %2.").arg(path, QString::fromUtf8(name)));
        context.printBytes(ChannelAttributes::text(*element).trimmed() + '\n');
        for (const ChannelAttribute &attribute : ChannelAttributes::attributes(*element))
            context.printBytes('@' + attribute.name + '=' + attribute.value + '\n');
        return 0;
    }

    const QByteArray value = args.at(3).toUtf8();
    QByteArray before;
    if (setting) {
        before = ShowItems::setting(tree, setting);
        ShowItems::setSetting(tree, setting, value);
    } else {
        if (!element) {
            ChannelNode *parent = nullptr;
            for (const QByteArray &step : steps) {
                ChannelNode *existing =
                    parent ? ChannelAttributes::elementChild(*parent, step) : tree.findelement(step);
                parent = existing ? existing : ChannelAttributes::appendElement(tree, parent, step);
            }
            element = parent;
        }
        before = ChannelAttributes::text(*element).trimmed();
        ChannelAttributes::setText(tree, element, value);
        for (const ChannelAttribute &attribute : attributes)
            ChannelAttributes::setAttribute(tree, element, attribute.name, attribute.value);
    }
    if (!save(context, tree, path))
        return 1;
    context.print(QStringLiteral("%1: %2 %3 -> %4").arg(path, QString::fromUtf8(name), quoted(before), quoted(value)));
    for (const ChannelAttribute &attribute : attributes)
        context.print(QStringLiteral("  @%1=%2").arg(QString::fromUtf8(attribute.name), quoted(attribute.value)));
    return 0;
}
