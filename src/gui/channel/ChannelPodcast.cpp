/*
 * Carries show data between the channel tree and the Podcast page, and passes on the page's edits
 * unless fillPage() is causing them.
 */
#include "gui/channel/ChannelPodcast.h"

#include "core/channel/ChannelTree.h"
#include "core/podcast/PodcastNames.h"
#include "core/podcast/ShowItems.h"
#include "gui/podcast/EpisodeFieldsWidget.h"
#include "gui/podcast/PodcastPage.h"

ChannelPodcast::ChannelPodcast(ChannelTree &tree, QWidget *window)
    : QObject(window), m_tree(tree), m_page(new PodcastPage(window))
{
    connect(m_page, &PodcastPage::edited, this, [this] {
        if (!m_filling)
            Q_EMIT edited();
    });
}

EpisodeFieldsWidget *ChannelPodcast::makeEpisodeFields(ChannelTree &tree, const QString &prefix, QWidget *itemPage)
{
    // The address is read from the tree at each call, not stored, so the tree must outlive the
    // widget.
    return new EpisodeFieldsWidget(
        prefix, [&tree] { return QString::fromUtf8(ShowItems::mediaAddress(tree)); }, itemPage);
}

void ChannelPodcast::fillPage()
{
    // Restores the earlier flag instead of setting false, so a nested call can't end the outer
    // one's silence early.
    const bool filling = m_filling;
    m_filling = true;
    m_page->setFields(ShowItems::read(m_tree));
    m_filling = filling;
}

std::optional<QByteArray> ChannelPodcast::writePage()
{
    // Must be read before the write, or there is nothing to compare with. A language changed to
    // empty still returns a value, not nullopt.
    const QByteArray language = ChannelTree::elementvalue(m_tree.findelement(PodcastNames::kLanguage));
    ShowItems::write(m_tree, m_page->fields());
    const QByteArray written = ChannelTree::elementvalue(m_tree.findelement(PodcastNames::kLanguage));
    if (written == language)
        return std::nullopt;
    return written;
}
