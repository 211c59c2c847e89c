/*
 * Turns the confirm, cancel, history and category actions of the two item pages into changes of
 * the channel tree. A new item goes from its page through an EpisodeDraft into the tree. An
 * existing one is put on the edit page by editItem, remembered in m_editedItem, and replaced in
 * the tree when that page is confirmed. Both changes run inside ChannelUndo::run, and values are
 * checked so that a refused item leaves its page filled for correction. The category list in
 * m_categories is shared by both pages, and a changed list is shown on both and saved.
 */
#include "gui/channel/ChannelItemPages.h"

#include "core/channel/ChannelItems.h"
#include "core/channel/ItemCategories.h"
#include "core/podcast/EpisodeDraft.h"
#include "core/podcast/EpisodeItems.h"
#include "gui/channel/ChannelPage.h"
#include "gui/channel/ChannelTreeModel.h"
#include "gui/channel/ChannelUndo.h"
#include "gui/channel/EpisodeCompanionsUi.h"
#include "gui/channel/EpisodeFieldsWidget.h"
#include "gui/channel/ItemPage.h"
#include "gui/common/Prompts.h"
#include "gui/common/Tfrm_iehistory.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>

ChannelItemPages::ChannelItemPages(QWidget *window, ChannelTree &tree, ChannelTreeModel *model, ChannelUndo &undo,
                                   QTabWidget *pages, ChannelPage *channelPage, ItemPage *newPage, ItemPage *editPage,
                                   std::function<void(int pane, const QString &link)> linkShown)
    : QObject(window), m_window(window), m_tree(tree), m_model(model), m_undo(undo), m_pages(pages),
      m_channelPage(channelPage), m_newPage(newPage), m_editPage(editPage), m_linkShown(std::move(linkShown))
{
    connect(m_newPage, &ItemPage::confirmed, this, &ChannelItemPages::SpeedButton1Click);
    connect(m_newPage, &ItemPage::dismissed, this, &ChannelItemPages::SpeedButton2Click);
    connect(m_newPage, &ItemPage::localDocumentRequested, this,
            [this] { m_newPage->linkLocalDocument(m_window, m_channelPage->link()->text()); });
    connect(m_newPage, &ItemPage::historyRequested, this, [this] { linkFromHistory(m_newPage->linkBox(), 0); });
    // The combo box and its inner line edit are separate objects, so both are watched. The edit
    // page's box is not: Enter pressed there adds no category to the list.
    m_newPage->categoryBox()->installEventFilter(this);
    m_newPage->categoryBox()->lineEdit()->installEventFilter(this);

    connect(m_editPage, &ItemPage::confirmed, this, &ChannelItemPages::SpeedButton5Click);
    connect(m_editPage, &ItemPage::dismissed, this, &ChannelItemPages::SpeedButton6Click);
    connect(m_editPage, &ItemPage::localDocumentRequested, this,
            [this] { m_editPage->linkLocalDocument(m_window, m_channelPage->link()->text()); });
    connect(m_editPage, &ItemPage::historyRequested, this, [this] { linkFromHistory(m_editPage->linkBox(), 1); });

    // The companions get a lookup instead of a node pointer, so each call finds the node as it is
    // then. It gives null before the first editItem and once the item's row has left the model.
    m_companions = new EpisodeCompanionsUi(m_window, m_tree, m_undo, m_editPage->episodeFields(), [this] {
        return m_editedItem.isValid() ? m_model->nodeFromIndex(m_editedItem) : nullptr;
    });

    m_categories = ItemCategories::load(ItemCategories::filePath());
    showCategories();
}

// Notices Enter in the new page's category box without consuming it: the base class's answer is
// returned, so the box still handles the key itself.
bool ChannelItemPages::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<const QKeyEvent *>(event)->key();
        QComboBox *category = m_newPage->categoryBox();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (watched == category || watched == category->lineEdit()))
            categoryKeyUp();
    }
    return QObject::eventFilter(watched, event);
}

void ChannelItemPages::setEditPageVisible(bool visible)
{
    m_pages->setTabVisible(m_pages->indexOf(m_editPage), visible);
}

// The persistent index follows the item when rows above it come or go, and turns invalid when its
// row is removed. It is set before the companions are told to show the item, because their lookup
// reads it.
void ChannelItemPages::editItem(ChannelNode *item)
{
    setEditPageVisible(true);
    m_pages->setCurrentWidget(m_editPage);
    m_editedItem = QPersistentModelIndex(m_model->indexFromNode(item));

    m_editPage->showItem(ChannelItems::readItem(*item));
    m_editPage->episodeFields()->setFields(EpisodeItems::read(m_tree, *item));
    m_companions->showItem();
}

void ChannelItemPages::SpeedButton1Click()
{
    EpisodeFieldsWidget *episode = m_newPage->episodeFields();
    EpisodeDraft draft;
    draft.item = m_newPage->fields();
    draft.episode = episode->fields();
    QString problem;
    bool added = false;
    // The function has run by the time run returns, so `added` and `problem` can be read straight
    // after it.
    m_undo.run(tr("add item \"%1\"").arg(QString::fromUtf8(draft.item.title)),
               [&] { added = draft.add(m_tree, &problem); });
    if (!added) {
        Prompts::current().information(m_window, tr("Information"), problem);
        return;
    }

    // Category and author stay for the next item, and of the episode its season and flag.
    m_newPage->clearItemText();
    EpisodeFields next;
    next.season = episode->fields().season;
    next.explicitFlag = episode->fields().explicitFlag;
    episode->setFields(next);
}

void ChannelItemPages::SpeedButton2Click()
{
    m_newPage->clear();
}

// Checks come before the undo command, so a deleted item or a refused value changes nothing in the
// tree and leaves the edit page open.
void ChannelItemPages::SpeedButton5Click()
{
    if (!m_editedItem.isValid()) {
        Prompts::current().information(m_window, tr("Information"),
                                       tr("The item you were editing has been deleted from the channel, so there is "
                                          "nothing to update. Use \"New feed item\" to add it again."));
        return;
    }
    if (const QString problem =
            EpisodeDraft::valuesProblem(m_editPage->fields(), m_editPage->episodeFields()->fields());
        !problem.isEmpty()) {
        Prompts::current().information(m_window, tr("Information"), problem);
        return;
    }
    const ItemFields fields = m_editPage->fields();
    // Item and episode fields are written in one run, so one undo step covers both. The episode
    // fields go to the node that replaceItem returns, not to the node that was passed in.
    m_undo.run(tr("update item \"%1\"").arg(QString::fromUtf8(fields.title)), [&] {
        ChannelNode *item = ChannelItems::replaceItem(m_tree, m_model->nodeFromIndex(m_editedItem), fields);
        EpisodeItems::write(m_tree, item, m_editPage->episodeFields()->fields());
    });
    m_pages->setCurrentWidget(m_newPage);
    setEditPageVisible(false);
}

// Leaves the tree as it is. The page is only hidden: m_editedItem and the boxes keep their
// contents until the next editItem.
void ChannelItemPages::SpeedButton6Click()
{
    m_pages->setCurrentWidget(m_newPage);
    setEditPageVisible(false);
}

// Cancelling the picker leaves the link box untouched and reports nothing. The box is filled
// before the window hears of the link.
void ChannelItemPages::linkFromHistory(QLineEdit *target, int articlePane)
{
    Tfrm_iehistory picker(m_window);
    if (picker.exec() != QDialog::Accepted)
        return;
    target->setText(picker.chosenLink());
    m_linkShown(articlePane, picker.chosenLink());
}

// Only a text that insertSorted accepts goes on to the boxes and the file. When saving fails, the
// new category is still offered while this window is open, since the list and both pages were
// changed first.
void ChannelItemPages::categoryKeyUp()
{
    const QString text = m_newPage->categoryBox()->currentText();
    if (text.isEmpty() || !ItemCategories::insertSorted(m_categories, text))
        return;
    showCategories();
    QString error;
    if (!ItemCategories::save(m_categories, ItemCategories::filePath(), &error))
        Prompts::current().error(m_window, tr("Category"), error);
}

// Both item pages offer the same categories; each keeps the text being typed.
void ChannelItemPages::showCategories()
{
    m_newPage->setCategories(m_categories);
    m_editPage->setCategories(m_categories);
}
