#pragma once

#include <QByteArray>
#include <QObject>

#include <optional>

class ChannelTree;
class EpisodeFieldsWidget;
class PodcastPage;
class QString;
class QWidget;

// The podcast side of a channel window: the Podcast page and the item pages' episode fields,
// kept in step with the channel tree.
class ChannelPodcast : public QObject
{
    Q_OBJECT

public:
    ChannelPodcast(ChannelTree &tree, QWidget *window);

    PodcastPage *page() const { return m_page; }
    // Episode fields for an item page of the window on `tree`; their controls' names start
    // with `prefix`.
    static EpisodeFieldsWidget *makeEpisodeFields(ChannelTree &tree, const QString &prefix, QWidget *itemPage);

    // Shows the show as the tree has it, without reporting an edit.
    void fillPage();
    // Writes the page into the tree. Answers the channel's new language value when the page
    // changed it (the channel page shows the language too).
    std::optional<QByteArray> writePage();
    bool isFilling() const { return m_filling; }

Q_SIGNALS:
    // The user changed a field of the Podcast page.
    void edited();

private:
    ChannelTree &m_tree;
    PodcastPage *m_page;
    bool m_filling = false;
};
