#include "gui/channel/ChannelFeedSaving.h"

#include "core/channel/ChannelAttributes.h"
#include "core/channel/RssWriter.h"
#include "core/common/Clock.h"
#include "core/podcast/EpisodeItems.h"
#include "core/podcast/PodcastNames.h"
#include "gui/common/Prompts.h"
#include "gui/common/ShellServices.h"

#include <QFileInfo>

ChannelFeedSaving::ChannelFeedSaving(QWidget *window, ChannelTree &tree, ShellServices *shell)
    : m_window(window), m_tree(tree), m_shell(shell)
{
}

QString ChannelFeedSaving::askTarget() const
{
    QString path = Prompts::current().saveFileName(m_window, tr("Save feed"), QString(),
                                                   tr("RSS files (*.rss);;XML file (*.xml)"));
    // "news" becomes "news.rss", "news.xml" stays as it is, and a cancelled dialog's empty path is
    // not given an extension.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".rss");
    return path;
}

// A document from before items were made with guids: the writer gives only its last item a
// guid (kept from then on). Offered once per document; the document remembers it was.
void ChannelFeedSaving::offerPermanentGuids()
{
    const int missing = EpisodeItems::itemsWithoutGuid(m_tree);
    if (missing == 0 || ChannelAttributes::documentSetting(m_tree, PodcastNames::kGuidOfferedSetting))
        return;
    const auto answer = Prompts::current().ask(
        m_window, Prompts::Icon::Question, tr("Save feed"),
        tr("Items without a guid: %1.\nPodcast apps tell episodes apart by their guids; without one, a changed title "
           "or address makes an old episode look new.\n\nGive every item a permanent guid?")
            .arg(missing),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    ChannelAttributes::setDocumentSetting(m_tree, PodcastNames::kGuidOfferedSetting, QByteArray("yes"));
    if (answer == QMessageBox::Yes)
        EpisodeItems::giveEveryItemAGuid(m_tree);
}

// A feed file this document did not write (the feed it was imported from, another program's
// file) is replaced only when the user says so; No offers another name.
QString ChannelFeedSaving::confirmTarget(const QString &target) const
{
    QString chosen = target;
    for (bool asking = true; asking;) {
        asking = false;
        for (const QString &file : RssWriter::foreignFeedFiles(m_tree, chosen)) {
            const auto answer = Prompts::current().ask(m_window, Prompts::Icon::Question, tr("Save feed"),
                                                       RssWriter::foreignFileQuestion(file),
                                                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            if (answer == QMessageBox::Yes)
                continue;
            chosen = askTarget();
            if (chosen.isEmpty())
                return QString();
            asking = true;
            break;
        }
    }
    return chosen;
}

QString ChannelFeedSaving::write(const QString &requested)
{
    const QString target = confirmTarget(requested);
    if (target.isEmpty())
        return QString();
    offerPermanentGuids();
    RssWriterOutlets outlets;
    if (m_shell) {
        outlets.status = [this](const QString &text) { m_shell->statusmsg(text); };
        outlets.progressMaximum = [this](int maximum) { m_shell->setProgressMaximum(maximum); };
        outlets.progressPosition = [this](int position) { m_shell->setProgressPosition(position); };
    }

    QString error;
    // On this thread, handling no events: the window cannot change the tree or close meanwhile.
    const bool ok = RssWriter(Clock::current()).saveChannel(m_tree, target, outlets, &error);
    if (!ok) {
        if (m_shell)
            m_shell->setProgressPosition(0);
        Prompts::current().error(m_window, tr("Save feed"), error);
        return QString();
    }
    if (m_shell)
        m_shell->addRecentFile(RssWriter::withExtension(target, QStringLiteral(".rds")));
    return target;
}
