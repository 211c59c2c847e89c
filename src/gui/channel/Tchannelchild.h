#pragma once

#include "core/channel/ChannelTree.h"
#include "gui/common/DocumentWindow.h"
#include "gui/common/TranslatedTexts.h"

#include <QPersistentModelIndex>

#include <QWidget>

struct ChannelBoxValues;
class ChannelTreeModel;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class QTreeView;
class AttributeTable;
class EpisodeFieldsWidget;
class PodcastPage;
class ArticlePane;
class ShellServices;

// The channel editor window: one MDI child per open channel document. The channel tree on
// the left is the document; the pages on the right edit the channel's own elements and its
// items, writing every change straight into the tree.
//
// The caption is the document path ("Untitled 1" for a new channel); the window title adds
// the modified marker, set by every change of the tree and cleared by a successful save.
class Tchannelchild : public QWidget, public DocumentWindow
{
    Q_OBJECT

public:
    enum class FormMode { New, Existing };

    explicit Tchannelchild(ShellServices *shell, QWidget *parent = nullptr);
    ~Tchannelchild() override;

    // "&New file": a new channel captioned "Untitled <number>", shown maximised in `area`.
    static Tchannelchild *createNew(QMdiArea *area, ShellServices *shell, int untitledNumber);
    // "&Open file", a recent file or a document named on the command line: puts `path` on
    // top of the recent files and opens it in a new window shown maximised in `area`. When
    // the document cannot be read the reader's message is shown and the window stays, empty
    // and captioned "Untitled", so that saving it asks for a new name. `path` is taken by
    // value: callers pass entries of the recent-files list, which this changes.
    static Tchannelchild *openDocument(QMdiArea *area, ShellServices *shell, QString path);

    // New: the default channel. Existing: reads the document at `path` (false when it cannot
    // be read; the message has been shown). Neither marks the window modified.
    bool setform(FormMode mode, const QString &path = QString());

    // The window title without the modified marker: the single place the caption lives, so
    // the main window and the window itself always agree.
    QString caption() const { return QString(windowTitle()).remove(QStringLiteral("[*]")); }
    void setCaption(const QString &caption);

    const ChannelTree &channelTree() const { return m_tree; }
    ChannelTreeModel *treeModel() const { return m_model; }

    // "&Save feed": asks for a name while the caption says Untitled, then writes the feed and
    // the document. True when everything was written.
    bool save();
    bool saveDocument() override { return save(); }
    // "Save feed as".
    bool saveAs();
    // "Close without saving": closes at once, without a question.
    void closeWithoutSaving();
    // Before a modified window closes: Save / Discard / Cancel. True when it may close.
    bool askToSaveChanges();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Building the window.
    QWidget *createTreePanel();
    QWidget *createChannelPage();
    QWidget *createNewItemPage();
    QWidget *createEditItemPage();
    QWidget *createPodcastPage();
    QWidget *createArticlePane(int pane);
    QWidget *createToolBar();
    void connectChannelBoxes();

    // Channel page.
    void writeChannelElement(const QByteArray &name, const QString &text);
    void channelBoxExit(QLineEdit *box);
    void commitFocusedChannelBox();
    void SpeedButton9Click();
    void langualistChange();
    void ttlChange();
    void fillChannelBoxes(const ChannelBoxValues &values);

    // Podcast page.
    void podcastPageEdited();
    void fillPodcastPage();

    // Saving.
    QString askSaveTarget();
    void offerPermanentGuids();
    bool writeFeed(const QString &target);
    void Validatefeed1Click();

    // Item editor.
    ChannelNode *selectedNode() const;
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void rsstreeClick();
    void Deletesection1Click();
    void deleteSelectedWithQuestion();
    void showTreeMenuAtSelection();
    void linkLocalDocument(QLineEdit *target);
    void linkFromHistory(QLineEdit *target, int articlePane);
    void categoryKeyUp();
    void showCategories();
    void editImage(ChannelNode *image);
    void showPage(QWidget *page);
    void setTreeExpanded(bool expanded);
    void setEditPageVisible(bool visible);

    // Article panes: loads `address` into pane 0 (new item) or 1 (edit page).
    void load_article(int pane, const QString &address);
    void readregistry();
    bool isLoadingArticle() const;
    // "Export to Blog": the feed-to-blog window on a copy of the channel tree.
    void exporttoblog();

    void treeChanged();

    ShellServices *m_shell;
    TranslatedTexts m_texts;
    ChannelTree m_tree;
    ChannelTreeModel *m_model;
    bool m_loadArticle = false;
    bool m_quiet = false;             // filling boxes or building the tree: no edit
    bool m_saving = false;            // the writer is running and handles events
    bool m_closeAfterLoading = false; // closing waits for the stopped article loads to unwind
    QPersistentModelIndex m_editedItem;
    QStringList m_categories;

    QTreeView *m_rsstree;
    AttributeTable *m_attributes;
    QMenu *m_popup;
    QTabWidget *m_pages;
    QWidget *m_channelPage;
    QWidget *m_editPage;
    QWidget *m_newPage;

    QLineEdit *m_title;
    QLineEdit *m_link;
    QLineEdit *m_description;
    QLineEdit *m_managingeditor;
    QLineEdit *m_webmaster;
    QLineEdit *m_copyright;
    QLineEdit *m_pdate;
    QComboBox *m_langualist;
    QComboBox *m_ttl;

    QLineEdit *m_itemtitle;
    QLineEdit *m_itemlink;
    QLineEdit *m_publishdate;
    QPlainTextEdit *m_idescription;
    QComboBox *m_category;
    QLineEdit *m_author;

    QLineEdit *m_utitle;
    QLineEdit *m_ulink;
    QLineEdit *m_upublishdate;
    QPlainTextEdit *m_udescription;
    QComboBox *m_ucategory;
    QLineEdit *m_uauthor;

    ArticlePane *m_articlePanes[2] = {};          // new_article, edit_article
    EpisodeFieldsWidget *m_newEpisode = nullptr;  // "n_" controls
    EpisodeFieldsWidget *m_editEpisode = nullptr; // "u_" controls
    PodcastPage *m_podcastPage = nullptr;
    QGridLayout *m_itemGrids[2] = {}; // new item, edit page: their labels line up with the episode fields
};
