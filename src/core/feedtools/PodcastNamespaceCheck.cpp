/*
 * Checks podcast-namespace elements while an XML stream is read once, without building a tree. The
 * reading events count depth and gather one watched element at a time with its attributes and
 * text; when it closes, take() applies the rules for its name. Findings on the channel are stored
 * at once, while those inside an item wait for its end, when the title that names them and the
 * duration that limits soundbites are known. finish() then puts the list in document order, so
 * findings() is complete and sorted after it.
 */
#include "core/feedtools/PodcastNamespaceCheck.h"

#include "core/channel/ChannelAttributes.h"
#include "core/common/Rfc822Date.h"
#include "core/podcast/MediaFile.h"
#include "core/podcast/PodcastCategories.h"
#include "core/podcast/Transcripts.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QXmlStreamReader>

#include <optional>

namespace {

// Elements are matched by namespace URI, so a feed may bind any prefix to it.
const QString kPodcast = QString::fromLatin1(ChannelAttributes::wellKnownNamespace("podcast"));
const QString kItunes = QString::fromLatin1(ChannelAttributes::wellKnownNamespace("itunes"));

bool isWebAddress(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

std::optional<double> number(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// A copy of what the reader reported at the start tag, since the reader's own views do not last
// past the next token. The item's title and duration borrow this type under the names ":title" and
// ":duration"; a local name cannot contain a colon, so they never clash with a podcast element.
struct Element
{
    QString name; // local name, podcast namespace only
    int line = 0;
    int column = 0;
    QXmlStreamAttributes attributes;
    QString text;
};

class Checker : public ConformanceCheck
{
    Q_DECLARE_TR_FUNCTIONS(PodcastNamespaceCheck)

public:
    explicit Checker(const PodcastCategories &roles)
    {
        // Folded to lower case once, so that checkPerson() can ignore case with a plain set
        // lookup.
        for (const PodcastCategories::Category &group : roles.categories()) {
            m_groups.insert(group.name.toLower());
            for (const QString &role : group.subcategories)
                m_roles.insert(role.toLower());
        }
    }

    QList<ConformanceFinding> findings() const override { return m_findings; }

    // The role and group sets stay, as they depend on the taxonomy and not on the feed. m_episode
    // and m_durationSeconds are reset by startElement() when an item opens.
    void restart() override
    {
        m_findings.clear();
        m_depth = 0;
        m_inItem = false;
        m_current.reset();
        m_soundbites.clear();
        m_pending.clear();
        m_channelCounts.clear();
        m_episodeNumber = 0;
    }

    void startDocument(const QXmlStreamReader &) override {}

    void startElement(const QXmlStreamReader &reader) override
    {
        // Counted before the tests below: the root is 1, the channel 2, its children 3 and an
        // item's children 4.
        ++m_depth;
        const bool plain = reader.namespaceUri().isEmpty();
        if (m_depth == 3 && plain && reader.name() == u"item") {
            // Set before `watched` is worked out, so the item element itself is not taken for a
            // channel child.
            m_inItem = true;
            m_episode = QString();
            m_episodeNumber++;
            m_durationSeconds.reset();
            m_soundbites.clear();
            m_pending.clear();
        }
        // Channel children (depth 3) and item children (depth 4).
        const bool watched = (m_depth == 3 && !m_inItem) || (m_depth == 4 && m_inItem);
        if (!watched)
            return;
        if (reader.namespaceUri() == kPodcast) {
            // The reader counts columns from 0 and lines from 1; the 1 added makes both start at
            // 1.
            m_current = Element{reader.name().toString(), int(reader.lineNumber()), int(reader.columnNumber()) + 1,
                                reader.attributes(), QString()};
        } else if (m_inItem && (plain && reader.name() == u"title")) {
            m_current = Element{QStringLiteral(":title"), 0, 0, {}, QString()};
        } else if (m_inItem && reader.namespaceUri() == kItunes && reader.name() == u"duration") {
            m_current = Element{QStringLiteral(":duration"), 0, 0, {}, QString()};
        }
    }

    void characters(const QXmlStreamReader &reader) override
    {
        // Text may arrive in several pieces, and text of nested elements is added too, because
        // m_current stays open until its own end tag.
        if (m_current)
            m_current->text += reader.text();
    }

    void endElement(const QXmlStreamReader &) override
    {
        // The depth still includes the closing element here, so this is the test that opened it;
        // the end of a deeper child leaves m_current alone.
        if (m_current && ((m_depth == 3 && !m_inItem) || (m_depth == 4 && m_inItem))) {
            take(*m_current);
            m_current.reset();
        }
        if (m_depth == 3 && m_inItem) {
            // Must come before m_inItem is cleared: add() and who() rely on it to treat the
            // findings as the episode's.
            finishEpisode();
            m_inItem = false;
        }
        --m_depth;
    }

    void finish(const QXmlStreamReader &, bool) override
    {
        // Needed because an item's findings join the list late, those on soundbites after the
        // others. The stable sort keeps findings at the same position in the order they were made.
        std::stable_sort(m_findings.begin(), m_findings.end(), [](const auto &a, const auto &b) {
            return a.line != b.line ? a.line < b.line : a.column < b.column;
        });
    }

private:
    QString who() const
    {
        if (!m_inItem)
            return tr("The show");
        // Without a title the episode goes by its place in the feed, counted from 1.
        return m_episode.isEmpty() ? tr("Episode %1").arg(m_episodeNumber) : tr("Episode \"%1\"").arg(m_episode);
    }

    // An episode's findings wait for its end: its title may come after the element.
    void add(const Element &element, const QString &message, bool warning = false)
    {
        // Both values go into one arg() call, so a "%1" or "%2" inside text quoted from the feed
        // is not replaced in turn.
        const ConformanceFinding finding{element.line, element.column,
                                         QStringLiteral("podcast:%1 %2").arg(element.name, message), warning};
        if (m_inItem)
            m_pending.append(finding);
        else
            m_findings.append(named(finding));
    }

    ConformanceFinding named(ConformanceFinding finding) const
    {
        finding.message = QStringLiteral("%1: %2").arg(who(), finding.message);
        return finding;
    }

    // A missing attribute and a blank one both give an empty string, so the callers treat them
    // alike.
    QString attribute(const Element &element, const char *name) const
    {
        return element.attributes.value(QLatin1String(name)).toString().trimmed();
    }

    // A required attribute; false after a finding when it is missing.
    bool required(const Element &element, const char *name)
    {
        if (!attribute(element, name).isEmpty())
            return true;
        add(element, tr("has no %1 attribute").arg(QLatin1String(name)));
        return false;
    }

    void address(const Element &element, const char *name, bool mandatory)
    {
        // For a mandatory address required() has already reported the absence, so returning here
        // avoids a second finding; an optional one may be absent silently.
        if (mandatory ? !required(element, name) : attribute(element, name).isEmpty())
            return;
        const QString value = attribute(element, name);
        if (!isWebAddress(value))
            add(element, tr("%1 \"%2\" is not an absolute http or https address").arg(QLatin1String(name), value));
    }

    void needsText(const Element &element, const QString &what)
    {
        if (element.text.trimmed().isEmpty())
            add(element, tr("has no %1").arg(what));
    }

    // Runs at the end tag, when the text is complete. A name without a branch below passes with no
    // finding.
    void take(const Element &element)
    {
        if (element.name == QLatin1String(":title")) {
            m_episode = element.text.simplified();
            return;
        }
        if (element.name == QLatin1String(":duration")) {
            // A duration that does not parse leaves the value as it was; while it is unset,
            // soundbites are not compared with the episode's end.
            if (const std::optional<qint64> seconds = MediaFile::parseDuration(element.text))
                m_durationSeconds = double(*seconds);
            return;
        }
        const QString &name = element.name;
        if (!m_inItem && (name == QLatin1String("locked") || name == QLatin1String("guid"))) {
            // Testing for exactly 2 puts one finding on the second occurrence; a third or fourth
            // adds none.
            if (++m_channelCounts[name] == 2)
                add(element, tr("appears more than once; the channel has at most one"));
        }
        if (name == QLatin1String("locked")) {
            const QString value = element.text.trimmed();
            // The comparison is case-sensitive, so "Yes" is reported.
            if (value != QLatin1String("yes") && value != QLatin1String("no"))
                add(element, tr("is \"%1\", not yes or no").arg(value));
        } else if (name == QLatin1String("guid") && !m_inItem) {
            static const QRegularExpression uuid(
                QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
            if (!uuid.match(element.text.trimmed()).hasMatch())
                add(element, tr("\"%1\" is not a UUID").arg(element.text.trimmed()));
        } else if (name == QLatin1String("funding")) {
            address(element, "url", true);
            needsText(element, tr("text"));
        } else if (name == QLatin1String("person")) {
            checkPerson(element);
        } else if (name == QLatin1String("location")) {
            needsText(element, tr("name"));
            const QString geo = attribute(element, "geo");
            // Just the scheme is tested, in any case; the coordinates after it are not.
            if (!geo.isEmpty() && !geo.startsWith(QLatin1String("geo:"), Qt::CaseInsensitive))
                add(element, tr("geo \"%1\" is not a geo: address").arg(geo));
            // "R113314" and "W5013364#2" match, while "113314" lacks its letter and is reported.
            static const QRegularExpression osm(QStringLiteral("^[NWRnwr]\\d+(?:#\\d+)?$"));
            const QString osmValue = attribute(element, "osm");
            if (!osmValue.isEmpty() && !osm.match(osmValue).hasMatch())
                add(element, tr("osm \"%1\" is not N, W or R and a number").arg(osmValue));
        } else if (name == QLatin1String("license")) {
            needsText(element, tr("license name"));
            address(element, "url", false);
        } else if (name == QLatin1String("trailer")) {
            address(element, "url", true);
            if (required(element, "pubdate")) {
                // Checked as dates are elsewhere: RFC 2822.
                if (!Rfc822Date::moment(attribute(element, "pubdate")).isValid())
                    add(element, tr("pubdate \"%1\" is not a date").arg(attribute(element, "pubdate")));
            }
        } else if (name == QLatin1String("medium")) {
            // Matched with case, so "Music" is reported.
            static const QSet<QString> media = {
                QStringLiteral("podcast"),     QStringLiteral("music"),     QStringLiteral("video"),
                QStringLiteral("film"),        QStringLiteral("audiobook"), QStringLiteral("newsletter"),
                QStringLiteral("blog"),        QStringLiteral("publisher"), QStringLiteral("course"),
                QStringLiteral("mixed"),       QStringLiteral("podcastL"),  QStringLiteral("musicL"),
                QStringLiteral("videoL"),      QStringLiteral("filmL"),     QStringLiteral("audiobookL"),
                QStringLiteral("newsletterL"), QStringLiteral("blogL"),     QStringLiteral("publisherL"),
                QStringLiteral("courseL")};
            if (!media.contains(element.text.trimmed()))
                add(element, tr("\"%1\" is not one of the medium values (podcast, music, video, film, audiobook, "
                                "newsletter, blog, ...)")
                                 .arg(element.text.trimmed()));
        } else if (name == QLatin1String("chapters")) {
            address(element, "url", true);
            // The one finding of this class that is a warning; a missing type is still an error.
            if (required(element, "type") && attribute(element, "type") != QLatin1String("application/json+chapters"))
                add(element, tr("type \"%1\" is not application/json+chapters").arg(attribute(element, "type")), true);
        } else if (name == QLatin1String("transcript")) {
            address(element, "url", true);
            const QString type = attribute(element, "type");
            // required() stands first so that a missing type gives one finding and is not also
            // reported as an unknown type.
            if (required(element, "type") && !Transcripts::formatOfType(type) && type != QLatin1String("text/plain"))
                add(element, tr("type \"%1\" is not a transcript type (text/vtt, application/x-subrip, "
                                "application/json, text/html, text/plain)")
                                 .arg(type));
            const QString rel = attribute(element, "rel");
            if (!rel.isEmpty() && rel != QLatin1String("captions"))
                add(element, tr("rel \"%1\" is not captions").arg(rel));
        } else if (name == QLatin1String("soundbite")) {
            const std::optional<double> start = number(attribute(element, "startTime"));
            const std::optional<double> length = number(attribute(element, "duration"));
            // One fault is reported at a time, the start before the length. A start of 0 is valid,
            // a length of 0 is not.
            if (!start || *start < 0)
                add(element, tr("startTime \"%1\" is not a number of seconds").arg(attribute(element, "startTime")));
            else if (!length || *length <= 0)
                add(element,
                    tr("duration \"%1\" is not a number of seconds above 0").arg(attribute(element, "duration")));
            else
                m_soundbites.append({element, *start + *length});
        } else if (name == QLatin1String("season")) {
            bool ok = false;
            // toInt() must stay left of the ||, since it sets ok. It returns 0 on failure, so the
            // sign alone would let "two" or "2.5" through; a real 0 passes.
            if (element.text.trimmed().toInt(&ok) < 0 || !ok)
                add(element, tr("\"%1\" is not a whole number").arg(element.text.trimmed()));
        } else if (name == QLatin1String("episode")) {
            // Unlike a season, an episode may be a fraction such as 3.5.
            if (!number(element.text))
                add(element, tr("\"%1\" is not a number").arg(element.text.trimmed()));
        } else if (name == QLatin1String("alternateEnclosure")) {
            required(element, "type");
        } else if (name == QLatin1String("value")) {
            // The method is asked for once the type is there, so an element lacking both gets a
            // single finding.
            if (required(element, "type"))
                required(element, "method");
        }
    }

    void checkPerson(const Element &element)
    {
        needsText(element, tr("name"));
        const QString role = attribute(element, "role");
        const QString group = attribute(element, "group");
        // An empty set means no taxonomy was given, and the test is skipped. Role and group are
        // looked up separately; whether the role belongs to that group is not compared.
        if (!role.isEmpty() && !m_roles.isEmpty() && !m_roles.contains(role.toLower()))
            add(element, tr("role \"%1\" is not a role of the namespace's list").arg(role));
        if (!group.isEmpty() && !m_groups.isEmpty() && !m_groups.contains(group.toLower()))
            add(element, tr("group \"%1\" is not a group of the namespace's list").arg(group));
        address(element, "img", false);
        address(element, "href", false);
    }

    // With a duration of 1800 s, a soundbite from 1790 lasting 20 ends at 1810 and is reported,
    // while one from 1780 ends at 1800 and passes. These findings go through add() into m_pending,
    // so this loop must precede the one that names and moves the pending ones.
    void finishEpisode()
    {
        for (const auto &[element, end] : std::as_const(m_soundbites)) {
            if (m_durationSeconds && end > *m_durationSeconds)
                add(element, tr("ends after the end of the episode (%1 s)").arg(*m_durationSeconds));
        }
        for (const ConformanceFinding &finding : std::as_const(m_pending))
            m_findings.append(named(finding));
        m_pending.clear();
    }

    // Lower-case names, filled in the constructor and only read afterwards.
    QSet<QString> m_groups, m_roles;
    QList<ConformanceFinding> m_findings;
    QList<ConformanceFinding> m_pending; // the open episode's
    int m_depth = 0;
    bool m_inItem = false;
    QString m_episode;
    int m_episodeNumber = 0;
    // Unset until the open item's duration has parsed; a double, to compare with fractional
    // soundbite ends.
    std::optional<double> m_durationSeconds;
    // Set only between the start and end tags of a watched element.
    std::optional<Element> m_current;
    // Each soundbite with the second it ends at, start plus duration. They are kept until the item
    // closes because the duration may follow them.
    QList<std::pair<Element, double>> m_soundbites;
    QHash<QString, int> m_channelCounts;
};

} // namespace

// Each call makes a new object with its own state, owned by the caller.
std::unique_ptr<ConformanceCheck> PodcastNamespaceCheck::checker(const PodcastCategories &personRoles)
{
    return std::make_unique<Checker>(personRoles);
}

PodcastCategories PodcastNamespaceCheck::shippedPersonRoles(QString *error)
{
    return PodcastCategories::shippedPersonRoles(error);
}
