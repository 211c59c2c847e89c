#include "FeedValidator.h"

#include "FeedToolsText.h"
#include "PodcastConformance.h"
#include "common/Clock.h"
#include "podcast/PodcastCategories.h"

#include <algorithm>

namespace {

bool anyLineContains(const QByteArrayList &lines, const char *marker)
{
    return std::any_of(lines.cbegin(), lines.cend(),
                       [marker](const QByteArray &line) { return line.contains(marker); });
}

qsizetype firstLineContaining(const QByteArrayList &lines, const char *marker)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(marker))
            return i;
    }
    return -1;
}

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
    result.errors = markerErrors(FeedToolsText::splitLines(text), itemNames, outlets, &markersMissing);
    result.outcome = markersMissing ? Outcome::MarkersMissing : Outcome::Checked;
    result.conformance = RssConformance::check(text);
    if (PodcastConformance::appliesTo(text)) {
        result.podcastChecked = true;
        QString error;
        const PodcastCategories categories = PodcastCategories::shipped(&error);
        if (categories.isEmpty())
            result.podcast.append({1, 1, error});
        result.podcast += PodcastConformance::check(text, Clock::current().now(), categories);
    }
    return result;
}

QStringList FeedValidator::markerErrors(const QByteArrayList &lines, const QByteArrayList &itemNames,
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
    QStringList errors;
    for (const auto &check : kMarkers) {
        if (!anyLineContains(lines, check.marker))
            errors.append(tr(check.message));
    }
    *markersMissing = !anyLineContains(lines, "</channel>");
    if (*markersMissing)
        return errors;

    const auto items =
        std::count_if(lines.cbegin(), lines.cend(), [](const QByteArray &l) { return l.contains("<item>"); });
    const auto itemEnds =
        std::count_if(lines.cbegin(), lines.cend(), [](const QByteArray &l) { return l.contains("</item>"); });
    if (items != itemEnds) {
        errors.append(tr("Difference in item start and end markers (%1 <item> and %2 </item>)")
                          .arg(qlonglong(items))
                          .arg(qlonglong(itemEnds)));
    }

    // Down to the item section: from the first item line to just before the channel's end.
    const qsizetype firstItem = firstLineContaining(lines, "<item>");
    QByteArrayList section = firstItem >= 0 ? lines.mid(firstItem) : lines.mid(1);
    const qsizetype channelEnd = firstLineContaining(section, "</channel>");
    if (channelEnd >= 0) {
        section.resize(channelEnd);
    } else if (firstItem >= 0) {
        // Items after the channel's end: check them all rather than lose them.
        errors.append(tr("Channel end marker (</channel>) found before the first <item>, items checked to the "
                         "end of the file"));
    }
    errors.append(elementErrors(section, itemNames, outlets));
    return errors;
}

QStringList FeedValidator::elementErrors(const QByteArrayList &lines, const QByteArrayList &itemNames,
                                         const FeedValidatorOutlets &outlets)
{
    QByteArrayList opening, closing;
    for (const QByteArray &name : itemNames) {
        opening.append('<' + name + '>');
        closing.append("</" + name + '>');
    }
    if (outlets.progressStart)
        outlets.progressStart(int(std::max<qsizetype>(lines.size() - 1, 0)));
    QStringList errors;
    // The first line opens the first item and is not examined.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (outlets.progressPosition)
            outlets.progressPosition(int(i));
        const QByteArray &line = lines.at(i);
        for (qsizetype n = 0; n < itemNames.size(); ++n) {
            if (line.contains(opening.at(n)) && !line.contains(closing.at(n)))
                errors.append(tr("error in %1 marker ").arg(QString::fromUtf8(itemNames.at(n))));
        }
    }
    if (outlets.progressEnd)
        outlets.progressEnd();
    return errors;
}
