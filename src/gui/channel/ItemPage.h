#pragma once

#include "core/channel/ChannelItems.h"
#include "gui/common/TranslatedTexts.h"

#include <QWidget>

#include <functional>

class ArticlePane;
class EpisodeFieldsWidget;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class ShellServices;

// An item page of the channel window: "New feed item" and "Edit feed item" are both one of
// these, told apart by their kind (their controls' names and texts). The boxes of the item, its
// episode fields, the two buttons at the foot and the article pane below them.
class ItemPage : public QWidget
{
    Q_OBJECT

public:
    enum class Kind { NewItem, EditItem };

    // `makeEpisodeFields` makes the page's episode fields, placed below the item's boxes.
    ItemPage(Kind kind, ShellServices *shell,
             const std::function<EpisodeFieldsWidget *(QWidget *page)> &makeEpisodeFields, QWidget *parent = nullptr);

    // The boxes as the tree takes them.
    ItemFields fields() const;
    // Shows `item` only, never what the previous one left behind.
    void showItem(const ItemReadout &item);
    // Empties title, link, date and description; category and author stay for the next item.
    void clearItemText();
    // Empties every box, the episode fields too.
    void clear();
    void setDate(const QString &date);
    // "...": links a chosen local web file under the channel's link; the window asks and tells
    // through dialogs of its own (`dialogParent`).
    void linkLocalDocument(QWidget *dialogParent, const QString &channelLink);
    // Offers `categories`, keeping the text being typed.
    void setCategories(const QStringList &categories);

    QLineEdit *titleBox() const { return m_title; }
    QLineEdit *linkBox() const { return m_link; }
    QComboBox *categoryBox() const { return m_category; }
    EpisodeFieldsWidget *episodeFields() const { return m_episode; }
    ArticlePane *articlePane() const { return m_article; }

Q_SIGNALS:
    // The right-hand button: "Add item to feed" or "Update feed items".
    void confirmed();
    // The left-hand button: "Clear" or "Cancel".
    void dismissed();
    // "..." and "History" beside the link.
    void localDocumentRequested();
    void historyRequested();

protected:
    void changeEvent(QEvent *event) override;

private:
    void alignLabels();

    TranslatedTexts m_texts;
    QLineEdit *m_title, *m_link, *m_date, *m_author;
    QPlainTextEdit *m_description;
    QComboBox *m_category;
    QGridLayout *m_grid;
    EpisodeFieldsWidget *m_episode = nullptr;
    ArticlePane *m_article = nullptr;
    // The description showItem gave the box, and the box's text right after: a text box turns
    // a no-break space into a blank and a CR LF into a line feed, so an untouched box gives
    // back the item's own text.
    QString m_shownDescription, m_shownAsTyped;
};
