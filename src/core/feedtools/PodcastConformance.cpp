/*
 * Judges a feed as a podcast in one streaming read. Checker keeps the path of open elements and,
 * as each one ends, uses its depth to sort it into the current episode or the show. An episode is
 * judged when its item ends, the show when the read finishes without an error. Each event is also
 * passed to the podcast namespace checker, whose findings are merged in at the end, so the list is
 * complete and sorted only after finish(). check() runs a read of its own, while checker() hands
 * out the same object for a read shared with other checks.
 */
#include "core/feedtools/PodcastConformance.h"

#include "core/common/Rfc822Date.h"
#include "core/feedtools/PodcastNamespaceCheck.h"
#include "core/podcast/MediaFile.h"
#include "core/podcast/PodcastCategories.h"

#include <QHash>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

const QString kItunes = QString::fromLatin1(PodcastConformance::kItunesNamespace);

struct Place
{
    int line = 0;
    int column = 0;
};

// The namespaces the checks tell apart.
enum class Space { None, Itunes, Other };

// Copied into a Holder when it ends, so its place, taken at the start tag, is still at hand when a
// finding is made later.
struct Element
{
    Space space = Space::None;
    QString name;
    Place place;
    QXmlStreamAttributes attributes; // kept only where they are looked at
    QString text;                    // likewise
    bool gathersText = false;
};

// What one item (episode) or the channel holds, gathered while reading it.
struct Holder
{
    Place place;
    QString title;
    int number = 0; // episodes: position in the feed, from 1
    // Unset means the element was not seen. That differs from one seen but empty, whose own place
    // can still be reported.
    std::optional<Element> enclosure, guid, duration, pubDate, image;
    // Show only.
    bool hasDescription = false, hasLanguage = false, hasOwnerEmail = false;
    std::optional<Element> explicitFlag, category;
    // Subcategories wait here until their parent category ends; checkCategory() empties the list.
    QList<Element> categories;
};

bool isWebAddress(const QString &text, bool *secure)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    *secure = scheme == QLatin1String("https");
    return url.isValid() && !url.host().isEmpty() && (*secure || scheme == QLatin1String("http"));
}

class Checker : public ConformanceCheck
{
public:
    Checker(const QByteArray &text, const QDateTime &now, const PodcastCategories &categories)
        : m_text(text), m_now(now.toUTC()), m_categories(categories)
    {
    }

    QList<ConformanceFinding> findings() const override { return m_findings; }

    // FeedXmlWalk::read() may give up its first read and begin again. Anything left over would
    // then be reported twice, and the guids already noted would make each episode look like a
    // duplicate of itself.
    void restart() override
    {
        m_findings.clear();
        m_guids.clear();
        m_open.clear();
        m_show = Holder();
        m_episode.reset();
        m_episodes = 0;
        m_sawChannel = false;
        m_namespace->restart();
    }

    void startDocument(const QXmlStreamReader &reader) override { m_namespace->startDocument(reader); }

    // Depth is the number of open ancestors, taken before the element joins the path: rss is 0,
    // channel 1, an item 2 and an item's children 3.
    void startElement(const QXmlStreamReader &reader) override
    {
        m_namespace->startElement(reader);
        // Only the channel's children and grandchildren are looked at when they end: the rest
        // keep their names alone.
        const qsizetype depth = m_open.size();
        Element element;
        const QStringView namespaceUri = reader.namespaceUri();
        // The namespace address is compared, not the prefix, so a feed may bind any prefix to it.
        element.space = namespaceUri.isEmpty() ? Space::None : namespaceUri == kItunes ? Space::Itunes : Space::Other;
        element.name = reader.name().toString();
        // Qt counts lines from 1 but columns from 0, hence the added 1.
        element.place = {int(reader.lineNumber()), int(reader.columnNumber()) + 1};
        // Names are matched here without their namespace, which is looked at when the element
        // ends; at worst some text is gathered and not used.
        if (depth == 2 || depth == 3) {
            const QStringView name = element.name;
            if (name == u"enclosure" || name == u"image" || name == u"category")
                element.attributes = reader.attributes();
            element.gathersText = depth == 2 ? name == u"title" || name == u"description" || name == u"language"
                                                   || name == u"pubDate" || name == u"explicit"
                                             : name == u"title" || name == u"guid" || name == u"pubDate"
                                                   || name == u"duration" || name == u"email";
        }
        const bool plain = element.space == Space::None;
        // Both channel and item must be in no namespace, so a feed that puts them in a default
        // namespace yields no show and no episodes here.
        if (depth == 1 && plain && element.name == QLatin1String("channel")) {
            m_sawChannel = true;
            m_show.place = element.place;
        } else if (depth == 2 && plain && element.name == QLatin1String("item")) {
            // A fresh Holder keeps the previous item's values out of this one. The count is raised
            // first, so the first episode is number 1.
            m_episode = Holder();
            m_episode->place = element.place;
            m_episode->number = ++m_episodes;
        }
        // The element is moved from here, so whatever needs it must come before this.
        m_open.append(std::move(element));
    }

    // The path is not empty here because the walk reports text only inside an element. Text is
    // appended because the reader may deliver it in several parts. It goes to the innermost open
    // element, so text inside nested markup does not reach the parent.
    void characters(const QXmlStreamReader &reader) override
    {
        m_namespace->characters(reader);
        if (m_open.last().gathersText)
            m_open.last().text += reader.text();
    }

    // The element is taken off the path first, so that its parent is then the last one open and
    // the depth matches the one at its start. In rss/channel/item/guid, guid ends with three open
    // and goes to the episode; item ends with two open and finishes it.
    void endElement(const QXmlStreamReader &reader) override
    {
        m_namespace->endElement(reader);
        const Element element = m_open.takeLast();
        const int depth = int(m_open.size()); // of the element's parent chain
        if (depth == 2 && m_episode && element.name == QLatin1String("item") && element.space == Space::None) {
            finishEpisode(*m_episode);
            m_episode.reset();
        } else if (depth == 3 && m_episode) {
            takeEpisodeElement(*m_episode, element);
        } else if (depth == 2 && m_sawChannel) {
            takeShowElement(m_show, element);
        } else if (depth == 3 && !m_episode && isItunes(m_open.last(), "owner") && isItunes(element, "email")) {
            // An "@" is the whole test of the address, and if there are several the last one
            // decides.
            m_show.hasOwnerEmail = element.text.contains(QLatin1Char('@'));
        } else if (depth == 3 && !m_episode && isItunes(m_open.last(), "category") && isItunes(element, "category")) {
            m_show.categories.append(element); // a subcategory; its parent is taken when it ends
        }
    }

    void finish(const QXmlStreamReader &reader, bool tooDeep) override
    {
        // After an error the rest of the channel is unread, so saying that the show lacks
        // something could be untrue. Rows of episodes that had already ended are kept.
        if (reader.hasError() || tooDeep) {
            add({int(reader.lineNumber()), int(reader.columnNumber()) + 1}, false,
                PodcastConformance::tr("The feed is not well-formed XML, so the podcast checks stop here: %1")
                    .arg(reader.hasError() ? reader.errorString() : PodcastConformance::tr("nested too deeply")));
        } else if (m_sawChannel) {
            finishShow(m_show);
        }
        // Applies to broken feeds as well. The size is in whole kilobytes, rounded down: 600000
        // bytes are shown as 585.
        if (m_text.size() >= PodcastConformance::kSizeWarning) {
            add({1, 1}, true,
                PodcastConformance::tr("The feed is %1 KB; podcast directories may refuse feeds of 512 KB or more")
                    .arg(m_text.size() / 1024));
        }
        // The namespace checker has to finish before its findings are taken. Sorting is needed
        // because rows placed at the channel or at 1:1 are added after those of the episodes. A
        // stable sort keeps rows for the same place in the order they were added.
        m_namespace->finish(reader, tooDeep);
        m_findings += m_namespace->findings();
        std::stable_sort(m_findings.begin(), m_findings.end(), [](const auto &a, const auto &b) {
            return a.line != b.line ? a.line < b.line : a.column < b.column;
        });
    }

private:
    static bool isItunes(const Element &element, const char *name)
    {
        return element.space == Space::Itunes && element.name == QLatin1String(name);
    }

    void add(const Place &place, bool warning, const QString &message)
    {
        m_findings.append({place.line, place.column, message, warning});
    }

    // Called once the item has ended, so the title is known even if it stands after the element
    // complained about.
    static QString who(const Holder &episode)
    {
        return episode.title.isEmpty() ? PodcastConformance::tr("Episode %1").arg(episode.number)
                                       : PodcastConformance::tr("Episode \"%1\"").arg(episode.title);
    }

    // The first enclosure is kept; for the other elements a later one replaces an earlier one. A
    // plain image element is ignored, as only the iTunes one counts as artwork.
    void takeEpisodeElement(Holder &episode, const Element &element)
    {
        const bool plain = element.space == Space::None;
        if (plain && element.name == QLatin1String("title"))
            episode.title = element.text.simplified();
        else if (plain && element.name == QLatin1String("enclosure") && !episode.enclosure)
            episode.enclosure = element;
        else if (plain && element.name == QLatin1String("guid"))
            episode.guid = element;
        else if (plain && element.name == QLatin1String("pubDate"))
            episode.pubDate = element;
        else if (isItunes(element, "duration"))
            episode.duration = element;
        else if (isItunes(element, "image"))
            episode.image = element;
    }

    // Dates and categories are checked right away; the rest is kept for finishShow(), which can
    // also tell what never came.
    void takeShowElement(Holder &show, const Element &element)
    {
        const bool plain = element.space == Space::None;
        if (plain && element.name == QLatin1String("title"))
            show.title = element.text.simplified();
        else if (plain && element.name == QLatin1String("description"))
            show.hasDescription = !element.text.trimmed().isEmpty();
        else if (plain && element.name == QLatin1String("language"))
            show.hasLanguage = !element.text.trimmed().isEmpty();
        else if (plain && element.name == QLatin1String("pubDate"))
            checkDate(PodcastConformance::tr("The show"), element);
        else if (isItunes(element, "image"))
            show.image = element;
        else if (isItunes(element, "explicit"))
            show.explicitFlag = element;
        else if (isItunes(element, "category"))
            checkCategory(show, element);
    }

    void checkCategory(Holder &show, const Element &category)
    {
        // A missing attribute reads as an empty name and is looked up like any other.
        const QString name = category.attributes.value(QLatin1String("text")).toString();
        // Subcategories read so far belong to this category.
        const QList<Element> subcategories = std::exchange(show.categories, {});
        // Kept even if the list does not know it, so that finishShow() does not also report the
        // category as missing.
        if (!show.category)
            show.category = category;
        // Returning here spares the subcategories rows of their own, since their parent is
        // unknown. They have already left the waiting list, so they cannot pass to the next
        // category.
        if (!m_categories.contains(name)) {
            add(category.place, false,
                PodcastConformance::tr("The show's itunes:category \"%1\" is not in the podcast category list")
                    .arg(name));
            return;
        }
        // A subcategory is looked up under its own parent, so a name that belongs to another
        // category is reported.
        for (const Element &sub : subcategories) {
            const QString subName = sub.attributes.value(QLatin1String("text")).toString();
            if (!m_categories.contains(name, subName))
                add(sub.place, false,
                    PodcastConformance::tr("The show's subcategory \"%1\" is not one of \"%2\"").arg(subName, name));
        }
    }

    // Moments are compared, not the written hours, so 10:00 +0200 counts as 08:00 UTC. A date
    // equal to now is not in the future.
    void checkDate(const QString &owner, const Element &element)
    {
        const QString value = element.text.trimmed();
        const QDateTime moment = Rfc822Date::moment(value);
        if (!moment.isValid())
            add(element.place, false, PodcastConformance::tr("%1: pubDate \"%2\" is not a date").arg(owner, value));
        else if (moment > m_now)
            add(element.place, false, PodcastConformance::tr("%1: pubDate \"%2\" is in the future").arg(owner, value));
    }

    // A missing href reads as empty and is reported as a bad address.
    void checkArtwork(const QString &owner, const Element &image)
    {
        const QString href = image.attributes.value(QLatin1String("href")).toString();
        bool secure = false;
        if (!isWebAddress(href, &secure))
            add(image.place, false,
                PodcastConformance::tr("%1: itunes:image href \"%2\" is not an http or https address")
                    .arg(owner, href));
        else if (!secure) // many small hosts serve plain http: worth knowing, not a fault
            add(image.place, true,
                PodcastConformance::tr("%1: itunes:image href \"%2\" does not use https").arg(owner, href));
    }

    // The checks do not stop at the first fault, so one episode can give several rows. They come
    // after its last child, so the order of elements inside the item does not matter.
    void finishEpisode(const Holder &episode)
    {
        const QString name = who(episode);
        // With no element to point at, the row takes the item's place.
        if (!episode.enclosure) {
            add(episode.place, false, PodcastConformance::tr("%1 has no enclosure").arg(name));
        } else {
            const Element &enclosure = *episode.enclosure;
            const QString url = enclosure.attributes.value(QLatin1String("url")).toString();
            bool secure = false;
            if (!isWebAddress(url, &secure))
                add(enclosure.place, false,
                    PodcastConformance::tr("%1: enclosure url \"%2\" is not an absolute http or https address")
                        .arg(name, url));
            else if (!secure)
                add(enclosure.place, true,
                    PodcastConformance::tr("%1: enclosure url \"%2\" does not use https").arg(name, url));
            // A missing attribute, "0", "-5" and "12 MB" are all reported: either the conversion
            // fails or the number is not above 0.
            const QString lengthText = enclosure.attributes.value(QLatin1String("length")).toString().trimmed();
            bool ok = false;
            const qlonglong length = lengthText.toLongLong(&ok);
            if (!ok || length <= 0)
                add(enclosure.place, false,
                    PodcastConformance::tr("%1: enclosure length \"%2\" is not a number of bytes above 0")
                        .arg(name, lengthText));
            const QString type = enclosure.attributes.value(QLatin1String("type")).toString().trimmed();
            // Only the start of the type is tested, in any letter case, so "Audio/MPEG" passes and
            // "application/pdf" is reported.
            if (!type.startsWith(QLatin1String("audio/"), Qt::CaseInsensitive)
                && !type.startsWith(QLatin1String("video/"), Qt::CaseInsensitive))
                add(enclosure.place, false,
                    PodcastConformance::tr("%1: enclosure type \"%2\" is not an audio or video type").arg(name, type));
        }
        // A blank guid is reported at its own place, a missing one at the item. Neither is noted,
        // so two such episodes are not called duplicates of each other.
        if (!episode.guid || episode.guid->text.trimmed().isEmpty()) {
            add(episode.guid ? episode.guid->place : episode.place, false,
                PodcastConformance::tr("%1 has no guid").arg(name));
        } else {
            const QString guid = episode.guid->text.trimmed();
            const auto seen = m_guids.constFind(guid);
            // Guids match exactly, letter case included, after trimming. The first owner stays in
            // the table, so a third episode with the same guid is also told the name of the first.
            if (seen != m_guids.constEnd())
                add(episode.guid->place, false,
                    PodcastConformance::tr("%1: guid \"%2\" is also the guid of %3").arg(name, guid, *seen));
            else
                m_guids.insert(guid, name);
        }
        // An episode without a duration gets no row; one that cannot be parsed is an error.
        if (episode.duration && !MediaFile::parseDuration(episode.duration->text))
            add(episode.duration->place, false,
                PodcastConformance::tr("%1: itunes:duration \"%2\" is not a duration (seconds, MM:SS or HH:MM:SS)")
                    .arg(name, episode.duration->text.trimmed()));
        // A missing date is a warning, whereas an unreadable or future one is an error.
        if (episode.pubDate)
            checkDate(name, *episode.pubDate);
        else
            add(episode.place, true,
                PodcastConformance::tr("%1 has no pubDate: podcast apps cannot tell when it came out").arg(name));
        if (episode.image)
            checkArtwork(name, *episode.image);
    }

    void finishShow(const Holder &show)
    {
        const QString name = PodcastConformance::tr("The show");
        // Something absent has no place of its own, so these rows point at the channel tag.
        const auto missing = [&](bool present, const QString &what) {
            if (!present)
                add(show.place, false, PodcastConformance::tr("The show has no %1").arg(what));
        };
        // Title, description and language must hold more than blanks. Image, category and flag
        // need only be there at this point, as their content is checked separately.
        missing(!show.title.isEmpty(), QStringLiteral("title"));
        missing(show.hasDescription, QStringLiteral("description"));
        missing(show.hasLanguage, QStringLiteral("language"));
        missing(show.image.has_value(), PodcastConformance::tr("artwork (itunes:image)"));
        missing(show.category.has_value(), QStringLiteral("itunes:category"));
        missing(show.explicitFlag.has_value(), PodcastConformance::tr("explicit flag (itunes:explicit)"));
        missing(show.hasOwnerEmail, PodcastConformance::tr("owner e-mail (itunes:owner, itunes:email)"));
        if (show.image)
            checkArtwork(name, *show.image);
        // Letter case counts: "True" and "yes" are reported, while blanks around the value are
        // ignored.
        if (show.explicitFlag) {
            const QString value = show.explicitFlag->text.trimmed();
            if (value != QLatin1String("true") && value != QLatin1String("false"))
                add(show.explicitFlag->place, false,
                    PodcastConformance::tr("The show's itunes:explicit is \"%1\", not true or false").arg(value));
        }
    }

    // The text and the categories are held by reference, so the caller must keep both alive as
    // long as the checker.
    const QByteArray &m_text;
    const QDateTime m_now;
    const PodcastCategories &m_categories;
    QList<ConformanceFinding> m_findings;
    QHash<QString, QString> m_guids; // guid -> the episode that had it first
    // Path of open elements; only the channel, its children, items and their children and
    // the owner's and categories' children matter.
    QList<Element> m_open;
    Holder m_show;
    // Set from an item's start to its end; endElement() uses it to tell an episode's children from
    // the show's.
    std::optional<Holder> m_episode;
    int m_episodes = 0;
    bool m_sawChannel = false;
    // The podcast namespace's elements, checked on the same read.
    const PodcastCategories m_personRoles = PodcastNamespaceCheck::shippedPersonRoles();
    // Built from m_personRoles and therefore declared after it, as members are initialised in the
    // order of declaration.
    const std::unique_ptr<ConformanceCheck> m_namespace = PodcastNamespaceCheck::checker(m_personRoles);
};

} // namespace

// One enclosure is enough, so an ordinary feed with a single attachment is checked as a podcast
// too. A match inside a comment or CDATA section also counts.
bool PodcastConformance::appliesTo(const QByteArray &text)
{
    // A plain search: the checks themselves read the XML properly; here a hint is enough.
    return text.contains("<enclosure") || text.contains(kItunesNamespace);
}

QList<ConformanceFinding> PodcastConformance::check(const QByteArray &text, const QDateTime &now,
                                                    const PodcastCategories &categories)
{
    Checker checker(text, now, categories);
    FeedXmlWalk::read(text, {&checker});
    return checker.findings();
}

// The findings stay empty until the caller passes the object to FeedXmlWalk::read().
std::unique_ptr<ConformanceCheck> PodcastConformance::checker(const QByteArray &text, const QDateTime &now,
                                                              const PodcastCategories &categories)
{
    return std::make_unique<Checker>(text, now, categories);
}
