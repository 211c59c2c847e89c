#include "core/feedtools/FeedValidator.h"

#include "core/common/XmlInputLimits.h"

#include "core/common/Clock.h"
#include "core/feedtools/FeedToolsText.h"
#include "core/feedtools/PodcastConformance.h"
#include "core/podcast/PodcastCategories.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Which of `lines` hold `marker` (no line end in it): how many, and the first
// (-1: none).
struct MarkerLines
{
    qsizetype count = 0;
    qsizetype first = -1;
};

MarkerLines linesContaining(std::span<const QByteArrayView> lines, QByteArrayView marker)
{
    // The marker is looked for in the text the lines are views of, not line by
    // line: a feed has hundreds of thousands of lines, and a search per line
    // costs more than the search itself.
    MarkerLines found;
    if (lines.empty())
        return found;
    const char *at = lines.front().data();
    const char *const end = lines.back().data() + lines.back().size();
    std::size_t line = 0;
    while ((
        at = static_cast<const char *>(memmem(at, std::size_t(end - at), marker.data(), std::size_t(marker.size()))))) {
        while (line + 1 < lines.size() && lines[line + 1].data() <= at)
            ++line;
        ++found.count;
        if (found.first < 0)
            found.first = qsizetype(line);
        at = lines[line].data() + lines[line].size(); // on to the next line
    }
    return found;
}

// For each item name, whether `line` holds "<name>": the line's tags are looked
// up once instead of searching the line once per name.
class OpeningTags
{
public:
    explicit OpeningTags(const QByteArrayList &names) : m_names(names)
    {
        // A name with '>' in it would not end at the tag's '>': such lists take the
        // plain search.
        m_plain = std::any_of(names.cbegin(), names.cend(), [](const QByteArray &name) { return name.contains('>'); });
        for (const QByteArray &name : names)
            m_opening.append('<' + name + '>');
    }

    // Sets found[n] when the line contains "<" + names[n] + ">"; `found` holds
    // only zeros on entry. False when it sets none.
    bool find(QByteArrayView line, std::vector<char> &found) const
    {
        bool any = false;
        if (m_plain) {
            for (qsizetype n = 0; n < m_names.size(); ++n) {
                if (line.contains(m_opening.at(n)))
                    found[std::size_t(n)] = any = true;
            }
            return any;
        }
        const char *at = line.data();
        const char *const end = at + line.size();
        const char *close = nullptr; // the first '>' after `at`, once looked for
        while ((at = static_cast<const char *>(std::memchr(at, '<', std::size_t(end - at))))) {
            ++at;
            if (close < at)
                close = static_cast<const char *>(std::memchr(at, '>', std::size_t(end - at)));
            if (!close)
                return any;
            const QByteArrayView tag(at, close - at);
            for (qsizetype n = 0; n < m_names.size(); ++n) {
                if (m_names.at(n) == tag)
                    found[std::size_t(n)] = any = true;
            }
            // The next '<' may lie before this '>' ("<a<title>"): search on from
            // here.
        }
        return any;
    }

private:
    const QByteArrayList &m_names;
    QByteArrayList m_opening;
    bool m_plain = false;
};

} // namespace

QString FeedValidator::Result::finalStatus() const
{
    if (outcome == Outcome::DataFileMissing)
        return QString();
    return errors.isEmpty() ? passedMessage() : failedMessage();
}

FeedValidator::Result FeedValidator::validate(const QByteArray &text, const FeedValidatorOutlets &outlets)
{
    QByteArrayList itemNames;
    if (!FeedToolsText::readNameList(QStringLiteral("items.dat"), &itemNames)) {
        Result result;
        result.outcome = Outcome::DataFileMissing;
        return result;
    }
    return validate(text, itemNames, outlets);
}

FeedValidator::Result FeedValidator::validate(const QByteArray &text, const QByteArrayList &itemNames,
                                              const FeedValidatorOutlets &outlets)
{
    if (outlets.status)
        outlets.status(startingMessage());
    Result result;
    bool markersMissing = false;
    result.errors = markerErrors(text, itemNames, outlets, &markersMissing);
    result.outcome = markersMissing ? Outcome::MarkersMissing : Outcome::Checked;
    // A feed the XML reader cannot be trusted with never checks out ok, and is
    // read no further.
    if (const QString refusal = XmlInputLimits::refusal(text, tr("The feed")); !refusal.isEmpty()) {
        result.conformance = {ConformanceFinding{1, 1, refusal}};
        result.errors.append(refusal);
        return result;
    }
    // The RSS rows and the podcast rows follow one read of the feed.
    const std::unique_ptr<ConformanceCheck> rss = RssConformance::checker(text);
    QList<FeedXmlWalk::Listener *> checks{rss.get()};
    std::unique_ptr<ConformanceCheck> podcast;
    PodcastCategories categories;
    if (PodcastConformance::appliesTo(text)) {
        result.podcastChecked = true;
        QString error;
        categories = PodcastCategories::shipped(&error);
        if (categories.isEmpty())
            result.podcast.append({1, 1, error});
        podcast = PodcastConformance::checker(text, Clock::current().now(), categories);
        checks.append(podcast.get());
    }
    FeedXmlWalk::read(text, checks);
    result.conformance = rss->findings();
    if (podcast)
        result.podcast += podcast->findings();
    return result;
}

QStringList FeedValidator::markerErrors(QByteArrayView text, const QByteArrayList &itemNames,
                                        const FeedValidatorOutlets &outlets, bool *markersMissing)
{
    static const struct
    {
        const char *marker;
        const char *message;
    } kMarkers[] = {
        {"<?xml version=", QT_TR_NOOP("Missing XML tag (<?xml version=1.0\"?>)")},
        {"rss version", QT_TR_NOOP("Missing <rss version=\"\"> field")},
        {"</rss>", QT_TR_NOOP("Missing RSS end marker (</rss>)")},
        {"<channel>", QT_TR_NOOP("Missing channel tag (<channel>)")},
        {"</channel>", QT_TR_NOOP("Missing channel end marker (</channel>)")},
    };
    // No marker holds a line end, so some line holds it exactly when the text
    // does.
    QStringList errors;
    for (const auto &check : kMarkers) {
        if (!text.contains(check.marker))
            errors.append(tr(check.message));
    }
    *markersMissing = !text.contains("</channel>");
    if (*markersMissing)
        return errors;

    const QList<QByteArrayView> lineList = FeedToolsText::splitLineViews(text);
    const LineSpan lines(lineList.constData(), std::size_t(lineList.size()));
    const MarkerLines items = linesContaining(lines, "<item>");
    const MarkerLines itemEnds = linesContaining(lines, "</item>");
    if (items.count != itemEnds.count) {
        errors.append(tr("Difference in item start and end markers (%1 <item> and "
                         "%2 </item>)")
                          .arg(qlonglong(items.count))
                          .arg(qlonglong(itemEnds.count)));
    }

    // Down to the item section: from the first item line to just before the
    // channel's end.
    const qsizetype firstItem = items.first;
    LineSpan section = firstItem >= 0 ? lines.subspan(std::size_t(firstItem)) : lines.subspan(lines.empty() ? 0 : 1);
    const qsizetype channelEnd = linesContaining(section, "</channel>").first;
    if (channelEnd >= 0) {
        section = section.first(std::size_t(channelEnd));
    } else if (firstItem >= 0) {
        // Items after the channel's end: check them all rather than lose them.
        errors.append(tr("Channel end marker (</channel>) found before the first "
                         "<item>, items checked to the "
                         "end of the file"));
    }
    errors.append(elementErrors(section, itemNames, outlets));
    return errors;
}

QStringList FeedValidator::elementErrors(LineSpan lines, const QByteArrayList &itemNames,
                                         const FeedValidatorOutlets &outlets)
{
    QByteArrayList closing;
    for (const QByteArray &name : itemNames)
        closing.append("</" + name + '>');
    const OpeningTags opening(itemNames);
    std::vector<char> opened(std::size_t(itemNames.size()), 0);
    if (outlets.progressStart)
        outlets.progressStart(int(std::max<qsizetype>(qsizetype(lines.size()) - 1, 0)));
    QStringList errors;
    // The first line opens the first item and is not examined.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (outlets.progressPosition)
            outlets.progressPosition(int(i));
        const QByteArrayView line = lines[i];
        if (!opening.find(line, opened))
            continue;
        for (qsizetype n = 0; n < itemNames.size(); ++n) {
            if (!opened[std::size_t(n)])
                continue;
            opened[std::size_t(n)] = 0;
            if (!line.contains(closing.at(n)))
                errors.append(tr("error in %1 marker ").arg(QString::fromUtf8(itemNames.at(n))));
        }
    }
    if (outlets.progressEnd)
        outlets.progressEnd();
    return errors;
}
