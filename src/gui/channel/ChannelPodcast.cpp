/*
 * Carries the show's fields between the Podcast page and the channel tree. fillPage reads them
 * from the tree into the page, and writePage checks them and writes them back. The m_filling flag
 * tells the two directions apart: while it is set, the page's edited signal is not passed on, so
 * showing values does not count as a user's change.
 */
#include "gui/channel/ChannelPodcast.h"

#include "core/channel/ChannelTree.h"
#include "core/channel/ChannelTreeCheck.h"
#include "core/podcast/PodcastAddresses.h"
#include "core/podcast/PodcastNames.h"
#include "core/podcast/ShowItems.h"
#include "gui/channel/EpisodeFieldsWidget.h"
#include "gui/channel/PodcastPage.h"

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
    // The tree is captured by reference and the media address read at each call, so the fields see
    // later changes to it. The tree must outlive the returned widget.
    return new EpisodeFieldsWidget(
        prefix, [&tree] { return QString::fromUtf8(ShowItems::mediaAddress(tree)); }, itemPage);
}

// Restores the earlier flag instead of clearing it, so a fill started inside another fill does not
// let edits through too early.
void ChannelPodcast::fillPage()
{
    const bool filling = m_filling;
    m_filling = true;
    m_page->setFields(ShowItems::read(m_tree));
    m_filling = filling;
}

std::optional<QByteArray> ChannelPodcast::writePage()
{
    // Fields a feed cannot carry are not taken until mended; a media address that would publish
    // a password is not kept at all (typed a letter at a time, its start was kept a moment
    // ago). The page says why.
    ShowFields fields = m_page->fields();
    const QString problem = ChannelTreeCheck::valuesProblem({{PodcastNames::kAuthor, fields.author},
                                                             {PodcastNames::kOwnerName, fields.ownerName},
                                                             {PodcastNames::kOwnerEmail, fields.ownerEmail},
                                                             {PodcastNames::kImage, fields.image},
                                                             {PodcastNames::kPodcastGuid, fields.podcastGuid},
                                                             {PodcastNames::kAtomLink, fields.selfLink},
                                                             {PodcastNames::kLanguage, fields.language},
                                                             {PodcastNames::kMediaAddressSetting, fields.mediaAddress},
                                                             {PodcastNames::kMediaFolderSetting, fields.mediaFolder},
                                                             {PodcastNames::kFeedFolderSetting, fields.feedFolder},
                                                             {PodcastNames::kArtworkFileSetting, fields.artworkFile}});
    if (!problem.isEmpty()) {
        m_page->showProblem(problem);
        return std::nullopt;
    }
    // Only the media address is emptied, and only in this local copy; the other fields are still
    // written.
    if (const QString address = PodcastAddresses::mediaAddressProblem(QString::fromUtf8(fields.mediaAddress));
        !address.isEmpty()) {
        m_page->showProblem(address);
        fields.mediaAddress.clear();
    }
    // Has to be read before the write, which may replace it. Comparing the tree's values before
    // and after shows a real change: "en" turned into "de" returns "de", while an unchanged "en"
    // returns nothing, the same answer as for a refused page.
    const QByteArray language = ChannelTree::elementvalue(m_tree.findelement(PodcastNames::kLanguage));
    ShowItems::write(m_tree, fields);
    const QByteArray written = ChannelTree::elementvalue(m_tree.findelement(PodcastNames::kLanguage));
    if (written == language)
        return std::nullopt;
    return written;
}
