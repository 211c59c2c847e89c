#pragma once

#include <QObject>
#include <QPersistentModelIndex>
#include <QStringList>

#include <functional>

class ChannelNode;
class ChannelPage;
class ChannelTree;
class ChannelTreeModel;
class ChannelUndo;
class EpisodeCompanionsUi;
class ItemPage;
class QLineEdit;
class QTabWidget;
class QWidget;

// The two item pages of a channel window: "New feed item" adds an item, "Edit feed item" shows
// the item opened from the tree and writes it back. Both offer the same categories (kept in
// "category.dat") and links from the history. Every change is one command on the window's undo
// stack.
class ChannelItemPages : public QObject
{
    Q_OBJECT

public:
    // `linkShown` is told each link a page took from the history (the window may load its
    // article: 0 the new item's pane, 1 the edit page's).
    ChannelItemPages(QWidget *window, ChannelTree &tree, ChannelTreeModel *model, ChannelUndo &undo, QTabWidget *pages,
                     ChannelPage *channelPage, ItemPage *newPage, ItemPage *editPage,
                     std::function<void(int pane, const QString &link)> linkShown);

    // Shows `item` on the edit page and makes that page the current one.
    void editItem(ChannelNode *item);
    void setEditPageVisible(bool visible);
    EpisodeCompanionsUi *companions() const { return m_companions; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void linkFromHistory(QLineEdit *target, int articlePane);
    void categoryKeyUp();
    void showCategories();

    QWidget *m_window;
    ChannelTree &m_tree;
    ChannelTreeModel *m_model;
    ChannelUndo &m_undo;
    QTabWidget *m_pages;
    ChannelPage *m_channelPage;
    ItemPage *m_newPage;
    ItemPage *m_editPage;
    std::function<void(int, const QString &)> m_linkShown;
    EpisodeCompanionsUi *m_companions;
    QPersistentModelIndex m_editedItem;
    QStringList m_categories;
};
