/*
 * Checks and converts soundbite times and moves soundbites between an episode's elements and a
 * list of structs. Times stay texts in the struct, so a feed's "73.0" is not rewritten as "73";
 * they become numbers only for checking. secondsText is the way in for typed times, and problem
 * judges a whole list, while read and write do no checking themselves.
 */
#include "core/podcast/Soundbites.h"

#include "core/podcast/Chapters.h"
#include "core/podcast/ElementLists.h"

#include <QRegularExpression>

namespace {

// Digits with an optional fraction, so "73" and "73.5" match while "-1", ".5", "5." and "1e3" do
// not. Compiled once and shared by seconds and secondsText, so both accept the same spelling.
const QRegularExpression &namespaceSeconds()
{
    static const QRegularExpression pattern(QStringLiteral("^\\d+(?:\\.\\d+)?$"));
    return pattern;
}

QString number(double seconds)
{
    // Three decimals are written first, then trailing zeros go, with the dot if nothing follows
    // it: "42.250" becomes "42.25" and "100.000" becomes "100". The dot is always there to stop
    // the match, so zeros of the whole number stay.
    return QString::number(seconds, 'f', 3).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

} // namespace

std::optional<double> Soundbites::seconds(const QByteArray &text)
{
    const QString trimmed = QString::fromUtf8(text).trimmed();
    if (!namespaceSeconds().match(trimmed).hasMatch())
        return std::nullopt;
    return trimmed.toDouble();
}

std::optional<QByteArray> Soundbites::secondsText(const QString &typed)
{
    const QString trimmed = typed.trimmed();
    if (namespaceSeconds().match(trimmed).hasMatch())
        return trimmed.toUtf8();
    // Tried second, because a text already in the right spelling must come back unchanged and not
    // reformatted through a double.
    const std::optional<double> time = Chapters::parseTime(trimmed);
    if (!time)
        return std::nullopt;
    return number(*time).toUtf8();
}

QString Soundbites::problem(const QList<Soundbite> &soundbites, const QByteArray &episodeDuration)
{
    // An empty or unreadable episode duration leaves this unset, and the check against the
    // episode's end is then skipped.
    const std::optional<double> episodeEnd =
        episodeDuration.trimmed().isEmpty() ? std::nullopt : Chapters::parseTime(QString::fromUtf8(episodeDuration));
    for (qsizetype i = 0; i < soundbites.size(); ++i) {
        const Soundbite &bite = soundbites.at(i);
        const QString title = QString::fromUtf8(bite.title).trimmed();
        const QString which =
            title.isEmpty() ? QString::number(i + 1) : tr("%1 (\"%2\")").arg(QString::number(i + 1), title);
        const std::optional<double> start = seconds(bite.startTime);
        const std::optional<double> length = seconds(bite.duration);
        if (!start)
            return tr("Soundbite %1: the start \"%2\" is not a number of seconds, e.g. 73.5.")
                .arg(which, QString::fromUtf8(bite.startTime));
        // The pattern lets "0" through, so zero has to be refused here.
        if (!length || *length <= 0)
            return tr("Soundbite %1: the duration \"%2\" is not a number of seconds above 0, e.g. 42.25.")
                .arg(which, QString::fromUtf8(bite.duration));
        // A start of 73.5 with a duration of 42.25 ends at 115.75, which is refused for an episode
        // of 115 s. Ending exactly with the episode is allowed.
        if (episodeEnd && *start + *length > *episodeEnd)
            return tr("Soundbite %1 ends at %2 s, after the end of the episode (%3 s).")
                .arg(which, number(*start + *length), number(*episodeEnd));
    }
    return QString();
}

QList<Soundbite> Soundbites::read(const ChannelTree &tree, const ChannelNode &item)
{
    QList<Soundbite> soundbites;
    for (const ChannelNode *element : ElementLists::named(tree, &item, "podcast:soundbite"))
        soundbites.append({ElementLists::attributeOf(element, "startTime"),
                           ElementLists::attributeOf(element, "duration"), ElementLists::textOf(element)});
    return soundbites;
}

void Soundbites::write(ChannelTree &tree, ChannelNode *item, const QList<Soundbite> &soundbites)
{
    QList<ElementLists::Wanted> wanted;
    for (const Soundbite &each : soundbites)
        wanted.append({each.title, {{"startTime", each.startTime}, {"duration", each.duration}}});
    ElementLists::write(tree, item, "podcast:soundbite", wanted);
}
