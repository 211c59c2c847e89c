/*
 * Checks a new item's fields and adds it to the tree only when no rule is broken. The call to add
 * runs problem, which first runs valuesProblem on the values themselves and then applies the rules
 * for a new item; the first refusal ends the chain and is the text shown. valuesProblem is static
 * and takes the fields directly, so it can also be used without a draft.
 */
#include "core/podcast/EpisodeDraft.h"

#include "core/channel/ChannelTreeCheck.h"
#include "core/common/Rfc822Date.h"
#include "core/podcast/EpisodeItems.h"

namespace {

// A whole number from 1 to `maximum`, digits only.
bool isNumberUpTo(const QByteArray &text, int maximum)
{
    // Nine digits at most keeps the number within int (999999999 is below 2147483647), so toInt
    // cannot overflow. Leading zeros pass, as "007" is 7, while "0", "+5" and "1.5" are refused.
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    const int value = text.toInt();
    return value >= 1 && value <= maximum;
}

} // namespace

QString EpisodeDraft::valuesProblem(const ItemFields &item, const EpisodeFields &episode)
{
    // Each value is paired with the element name that a refusal gives to the user. Persons and
    // soundbites repeat, so their texts are added under one name each.
    QList<std::pair<QString, QByteArray>> values = {{QStringLiteral("title"), item.title},
                                                    {QStringLiteral("link"), item.link},
                                                    {QStringLiteral("pubDate"), item.pubDate},
                                                    {QStringLiteral("description"), item.description},
                                                    {QStringLiteral("category"), item.category},
                                                    {QStringLiteral("author"), item.author},
                                                    {QStringLiteral("enclosure"), episode.enclosureUrl},
                                                    {QStringLiteral("itunes:duration"), episode.duration},
                                                    {QStringLiteral("itunes:episode"), episode.episode},
                                                    {QStringLiteral("itunes:season"), episode.season},
                                                    {QStringLiteral("itunes:image"), episode.image}};
    for (const PodcastPerson &person : episode.persons) {
        for (const QByteArray &value : {person.name, person.role, person.group, person.img, person.href})
            values.append({QStringLiteral("podcast:person"), value});
    }
    for (const Soundbite &soundbite : episode.soundbites)
        values.append({QStringLiteral("podcast:soundbite"), soundbite.title});
    if (const QString refusal = ChannelTreeCheck::valuesProblem(values); !refusal.isEmpty())
        return refusal;
    // A name of spaces only counts as missing. The number in the message starts at 1, as people
    // count.
    for (qsizetype i = 0; i < episode.persons.size(); ++i) {
        if (episode.persons.at(i).name.trimmed().isEmpty())
            return tr("Person %1 has no name: podcast apps show a person by the name.").arg(i + 1);
    }
    return Soundbites::problem(episode.soundbites, episode.duration);
}

QString EpisodeDraft::problem() const
{
    if (const QString refusal = valuesProblem(item, episode); !refusal.isEmpty())
        return refusal;
    if (item.title.trimmed().isEmpty())
        return tr("No link title entered!, please correct.");
    // Either a link or an enclosure is enough, so the item is refused only when both are blank.
    if (item.link.trimmed().isEmpty() && episode.enclosureUrl.trimmed().isEmpty())
        return tr("No link entered!, please correct.");
    const QString date = QString::fromUtf8(item.pubDate.trimmed());
    // A blank date is allowed. For a wrong weekday the check also supplies the right one, which
    // the message offers as the correction.
    if (!date.isEmpty()) {
        QString actualDay;
        switch (Rfc822Date::check(date, &actualDay)) {
        case Rfc822Date::Verdict::Valid:
            break;
        case Rfc822Date::Verdict::WrongWeekday:
            return tr("\"%1\" names the wrong day of the week: it should start \"%2,\".").arg(date, actualDay);
        case Rfc822Date::Verdict::Malformed:
            return tr("\"%1\" is not an RFC 822 date, as in \"Sat, 07 Sep 2002 09:42:31 GMT\".").arg(date);
        }
    }
    // Trimming serves the check only: " 12 " is accepted and stays in the draft as typed. Blank
    // means no number, which is allowed; the season below follows the same rule.
    const QByteArray number = episode.episode.trimmed();
    if (!number.isEmpty() && !isNumberUpTo(number, kMaxEpisode))
        return tr("\"%1\" is not an episode number: a whole number from 1 to %2.")
            .arg(QString::fromUtf8(number))
            .arg(kMaxEpisode);
    const QByteArray season = episode.season.trimmed();
    if (!season.isEmpty() && !isNumberUpTo(season, kMaxSeason))
        return tr("\"%1\" is not a season number: a whole number from 1 to %2.")
            .arg(QString::fromUtf8(season))
            .arg(kMaxSeason);
    return {};
}

ChannelNode *EpisodeDraft::add(ChannelTree &tree, QString *error) const
{
    // The check comes before the tree is touched, so a refused draft leaves nothing half added.
    // The error pointer may be null here.
    const QString refusal = problem();
    if (!refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return nullptr;
    }
    return EpisodeItems::addEpisode(tree, item, episode);
}
