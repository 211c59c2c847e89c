#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

#include <optional>

class ChannelNode;
class ChannelTree;

// One podcast:soundbite of an episode, in the namespace's spelling: start and length are
// seconds with an optional fraction after a dot ("73.0", "42.25"), the title is the
// element's text (may be empty).
struct Soundbite
{
    QByteArray startTime, duration, title;
    bool operator==(const Soundbite &other) const = default;
};

// Reading what people type into soundbite times, and the rules a soundbite keeps.
class Soundbites
{
    Q_DECLARE_TR_FUNCTIONS(Soundbites)

public:
    // Seconds in the namespace's spelling for a typed time: seconds ("73", "73.5", also with a
    // comma) or a clock time ("1:13.5", "01:01:13"). A text already in that spelling stays as
    // typed. Unset for anything else.
    static std::optional<QByteArray> secondsText(const QString &typed);
    // The seconds of a time in the namespace's spelling; unset for any other text.
    static std::optional<double> seconds(const QByteArray &text);

    // The first soundbite that breaks a rule, in the words the user sees (naming it by its
    // number and title); empty when none does. Start and length are seconds in the namespace's
    // spelling, the length above 0, and the soundbite ends within the episode when
    // `episodeDuration` (itunes:duration, seconds or HH:MM:SS) is known.
    static QString problem(const QList<Soundbite> &soundbites, const QByteArray &episodeDuration);

    // The podcast:soundbite elements of `item`, and making them `soundbites` (see
    // ElementLists::write; empty ones are none).
    static QList<Soundbite> read(const ChannelTree &tree, const ChannelNode &item);
    static void write(ChannelTree &tree, ChannelNode *item, const QList<Soundbite> &soundbites);
};
