/*
 * Parses two feeds into small records and reports, as translated sentences, the differences that
 * listeners' apps would react to. Each feed is read in one streaming pass; the episodes of the
 * next feed are then indexed by key, enclosure and title, and each published episode is looked up
 * there. Episodes that exist only in the next feed are not reported. A separate check compares the
 * raw bytes of both feeds once the channel's own date stamps are cut out.
 */
#include "core/podcast/FeedGuard.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QXmlStreamReader>

namespace {

constexpr char kAtom[] = "http://www.w3.org/2005/Atom";
constexpr char kItunes[] = "http://www.itunes.com/dtds/podcast-1.0.dtd";
constexpr qint64 kDaySeconds = 24 * 60 * 60;

struct Episode
{
    QString guid, title, enclosure, pubDate;
};

struct Feed
{
    QString selfLink, newFeedUrl;
    QList<Episode> episodes;
};

Feed read(const QByteArray &bytes)
{
    Feed feed;
    QXmlStreamReader xml(bytes);
    Episode *episode = nullptr;
    // `depth` counts the open elements and `itemDepth` is the depth of the open item, or -1
    // outside one. In rss > channel > item > guid the item is at 3 and its guid at 4.
    int depth = 0, itemDepth = -1;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            // Compared before the decrement: closing an item at depth 3 finds `depth` still 3.
            // Ends of its children come at 4 or deeper and leave the episode open.
            if (depth-- == itemDepth) {
                episode = nullptr;
                itemDepth = -1;
            }
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        const QStringView name = xml.name();
        const QStringView ns = xml.namespaceUri();
        if (!episode && ns.isEmpty() && name == QLatin1String("item")) {
            feed.episodes.append(Episode());
            // The pointer stays valid because nothing is appended to the list until this item has
            // closed and the pointer is reset.
            episode = &feed.episodes.last();
            // Only direct children without a namespace count, so a title nested deeper in the
            // item, or an itunes:title, does not overwrite the episode's own.
            itemDepth = depth;
        } else if (episode && depth == itemDepth + 1 && ns.isEmpty()) {
            if (name == QLatin1String("guid") || name == QLatin1String("title") || name == QLatin1String("pubDate")) {
                // The field is chosen before the text is read, because reading moves the parser on
                // and `name` is a view into its current element.
                QString &field = name == QLatin1String("guid")    ? episode->guid
                                 : name == QLatin1String("title") ? episode->title
                                                                  : episode->pubDate;
                field = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
                // readElementText() has consumed the end tag, so the loop will not see it. Without
                // this step the depth would stay one too high and the item's end would be missed.
                --depth;
            } else if (name == QLatin1String("enclosure")) {
                episode->enclosure = xml.attributes().value(QLatin1String("url")).toString().trimmed();
            }
        } else if (!episode && ns == QLatin1String(kAtom) && name == QLatin1String("link")
                   && xml.attributes().value(QLatin1String("rel")) == QLatin1String("self")) {
            feed.selfLink = xml.attributes().value(QLatin1String("href")).toString().trimmed();
        } else if (!episode && ns == QLatin1String(kItunes) && name == QLatin1String("new-feed-url")) {
            feed.newFeedUrl = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            --depth;
        }
    }
    return feed;
}

// How an episode is known across two feeds: its guid, else its enclosure, else its title.
QString keyOf(const Episode &episode)
{
    // The prefixes keep the kinds apart: a guid "5" gives "g:5" and a title "5" gives "t:5", so
    // they never match each other.
    if (!episode.guid.isEmpty())
        return QStringLiteral("g:") + episode.guid;
    if (!episode.enclosure.isEmpty())
        return QStringLiteral("e:") + episode.enclosure;
    return QStringLiteral("t:") + episode.title;
}

QString quoted(const QString &text)
{
    return QStringLiteral("\u201c%1\u201d").arg(text);
}

} // namespace

QStringList FeedGuard::surprises(const QByteArray &published, const QByteArray &next)
{
    QStringList found;
    // Nothing has been published yet, so there is nobody to surprise.
    if (published.isEmpty())
        return found;
    const Feed before = read(published);
    const Feed after = read(next);

    // A self link that appears for the first time is not reported; one that changes or vanishes
    // is. Both addresses go into a single arg() call, so a "%2F" inside the first is not mistaken
    // for the place of the second.
    if (before.selfLink != after.selfLink && !before.selfLink.isEmpty())
        found << tr("The feed's own address (atom:link rel=\"self\") changed from %1 to %2: apps that follow the "
                    "feed may lose it.")
                     .arg(before.selfLink, after.selfLink.isEmpty() ? tr("nothing") : after.selfLink);
    // Unlike the self link, this is reported when it first appears too, since its mere presence
    // sends listeners elsewhere.
    if (before.newFeedUrl != after.newFeedUrl)
        found << tr("itunes:new-feed-url changed from %1 to %2: apps move their listeners to that address.")
                     .arg(before.newFeedUrl.isEmpty() ? tr("nothing") : before.newFeedUrl,
                          after.newFeedUrl.isEmpty() ? tr("nothing") : after.newFeedUrl);

    // The hashes point into `after`, which must outlive them and stay unchanged. When several
    // episodes share a key, the last one in the feed is kept.
    QHash<QString, const Episode *> nextByKey, nextByEnclosure, nextByTitle;
    for (const Episode &episode : after.episodes) {
        nextByKey.insert(keyOf(episode), &episode);
        if (!episode.enclosure.isEmpty())
            nextByEnclosure.insert(episode.enclosure, &episode);
        if (!episode.title.isEmpty())
            nextByTitle.insert(episode.title, &episode);
    }
    for (const Episode &old : before.episodes) {
        const Episode *now = nextByKey.value(keyOf(old));
        const QString title = quoted(old.title.isEmpty() ? old.guid : old.title);
        if (!now) {
            // The same episode under another guid is shown to listeners as a new one.
            const Episode *renamed = !old.guid.isEmpty() ? nextByEnclosure.value(old.enclosure) : nullptr;
            // The title is tried only when the enclosure leads nowhere, since titles are the
            // weaker sign. For example, guid "a" with x.mp3 before and guid "b" with x.mp3 now is
            // a changed guid, whatever the titles say.
            if (!renamed && !old.guid.isEmpty() && !old.title.isEmpty())
                renamed = nextByTitle.value(old.title);
            if (renamed && !renamed->guid.isEmpty() && renamed->guid != old.guid)
                found << tr("%1: its guid changed from %2 to %3: listeners' apps will show it as a new episode.")
                             .arg(title, old.guid, renamed->guid);
            else
                found << tr("%1 is no longer in the feed: listeners' apps will remove it.").arg(title);
            continue;
        }
        // An episode that had no enclosure before can gain one without a finding.
        if (!old.enclosure.isEmpty() && now->enclosure != old.enclosure)
            found << tr("%1: its enclosure address changed from %2 to %3: apps that downloaded it may download it "
                        "again or lose it.")
                         .arg(title, old.enclosure, now->enclosure.isEmpty() ? tr("nothing") : now->enclosure);
        const QDateTime was = QDateTime::fromString(old.pubDate, Qt::RFC2822Date);
        const QDateTime is = QDateTime::fromString(now->pubDate, Qt::RFC2822Date);
        // Dates that do not parse are left out. The difference is between moments, in either
        // direction, so 10:00 +0200 and 08:00 +0000 are equal, and a shift of exactly 86400
        // seconds is still accepted.
        if (was.isValid() && is.isValid() && qAbs(was.secsTo(is)) > kDaySeconds)
            found << tr("%1: its pubDate moved from %2 to %3: apps may sort it elsewhere or show it as new.")
                         .arg(title, old.pubDate, now->pubDate);
    }
    return found;
}

namespace {

// The feed with the channel's own stamps (before the first item) taken out.
QByteArray withoutStamps(const QByteArray &feed)
{
    // Cutting at the first item protects the episodes' own pubDate elements, whose changes must
    // still count. A feed without items is treated as all head.
    const qsizetype items = feed.indexOf("<item");
    const qsizetype split = items < 0 ? feed.size() : items;
    QByteArray head = feed.left(split);
    for (const QByteArray &name : {QByteArray("lastBuildDate"), QByteArray("pubDate")}) {
        const qsizetype start = head.indexOf('<' + name + '>');
        const QByteArray close = "</" + name + '>';
        const qsizetype end = start < 0 ? -1 : head.indexOf(close, start);
        // The removal spans both tags: for <pubDate>X</pubDate> at 0, `end` is 10 and the closing
        // tag has 10 characters, so 20 go. A stamp that is absent or has no closing tag leaves the
        // head as it is.
        if (end >= 0)
            head.remove(start, end + close.size() - start);
    }
    return head + feed.mid(split);
}

} // namespace

bool FeedGuard::sameFeed(const QByteArray &published, const QByteArray &next)
{
    // An empty published feed is never the same, even as an empty next one. Otherwise the
    // comparison is byte for byte, so a difference in white space alone counts as a change.
    return !published.isEmpty() && withoutStamps(published) == withoutStamps(next);
}
