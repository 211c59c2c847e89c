#pragma once

#include "core/channel/ChannelTree.h"
#include "gui/channel/ChannelFeedSaving.h"
#include "gui/common/DocumentWindow.h"
#include "gui/common/TranslatedTexts.h"

#include <QWidget>

class ChannelItemPages;
class ChannelPage;
class ChannelPodcast;
class ChannelTreeModel;
class ChannelTreePanel;
class ChannelUndo;
class ItemPage;
class QLineEdit;
class QTabWidget;
class ShellServices;
class WindowOpeners;

// The channel editor window: one MDI child per open channel document. The channel tree on
// the left is the document; the pages on the right edit the channel's own elements and its
// items, writing every change straight into the tree.
//
// The window knows its document by path, or by number while it was never saved ("Untitled 1");
// the caption follows from that, and the window title adds the modified marker. Every change
// of the tree is a command on the window's undo stack; the window is unmodified exactly when
// the stack stands where the last save (or opening) left it.
class Tchannelchild : public QWidget, public DocumentWindow
{
    Q_OBJECT

public:
    enum class FormMode { New, Existing };

    // `openers` opens the validator and the feed-to-blog window; without them those commands do nothing.
    explicit Tchannelchild(ShellServices *shell, WindowOpeners *openers = nullptr, QWidget *parent = nullptr);
    ~Tchannelchild() override;

    // New: the default channel. Existing: reads the document at `path` (false when it cannot
    // be read; the message has been shown). Neither marks the window modified nor changes
    // which document the window is.
    // Existing: `imported` (when not null) is the channel an import has just written to `path`,
    // taken over instead of reading the document again.
    bool setform(FormMode mode, const QString &path = QString(), ChannelTree *imported = nullptr);

    // Which document the window is: a path, or the number of a channel never saved.
    void setDocumentPath(const QString &path);
    void setUntitledNumber(int number);
    QString documentPath() const { return m_documentPath; }
    // The document as the user knows it: its path, or "Untitled <number>". Empty until the
    // window knows its document.
    QString caption() const;

    const ChannelTree &channelTree() const { return m_tree; }
    ChannelTreeModel *treeModel() const { return m_model; }

    // "&Save feed": asks for a name while the window has no document path (a channel never
    // saved), then writes the feed and the document. True when everything was written.
    bool save();
    // "Publish podcast": saves the channel (asking for a name when it has none), then publishes it.
    void publishPodcast();
    bool saveDocument() override { return save(); }
    QString feedPath() const override;
    // "Save feed as".
    bool saveAs();
    bool saveDocumentAs() override { return saveAs(); }
    // "Close without saving": closes, asking first when there are changes (the one edit that
    // cannot be undone).
    void closeWithoutSaving();

    // Edit > Undo / Redo: the box being typed in counts as left first.
    QUndoStack *undoStack() const override;
    void undoEdit() override;
    void redoEdit() override;
    // Before a modified window closes: Save / Discard / Cancel. True when it may close.
    bool askToSaveChanges();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Building the window.
    QWidget *createTreePanel();
    QWidget *createToolBar();
    void createPages();
    void connectChannelBoxes();
    void updateWindowTitle();

    // Channel page.
    void writeChannelElement(const QByteArray &name, const QString &text);
    void channelBoxExit(QLineEdit *box);
    void commitFocusedChannelBox();
    void SpeedButton9Click();
    void langualistChange();
    void ttlChange();

    // Podcast page.
    void podcastPageEdited();
    void fillPodcastPage();

    // Saving.
    bool writeFeed(const QString &target);
    void Validatefeed1Click();

    // The tree's nodes (the item pages themselves: ChannelItemPages).
    void rsstreeClick();
    void Deletesection1Click();
    void deleteSelectedWithQuestion();
    void editImage(ChannelNode *image);

    // Article panes: loads `address` into pane 0 (new item) or 1 (edit page).
    void load_article(int pane, const QString &address);
    void readregistry();
    void closeFrame();
    // "Export to Blog": the feed-to-blog window on a copy of the channel tree.
    void exporttoblog();

    void treeChanged();
    // Undo or redo changed the tree: the boxes show it again.
    void showTreeAgain();

    ShellServices *m_shell;
    WindowOpeners *m_openers;
    TranslatedTexts m_texts;
    ChannelTree m_tree;
    ChannelTreeModel *m_model;
    ChannelUndo *m_undo;
    ChannelFeedSaving m_feedSaving;
    QString m_documentPath;
    int m_untitledNumber = 0; // 0: the window does not know its document yet
    bool m_loadArticle = false;
    bool m_quiet = false; // filling boxes or building the tree: no edit
    bool m_markingClean = false;

    ChannelTreePanel *m_treePanel = nullptr;
    QTabWidget *m_pages;
    ChannelPage *m_channelPage = nullptr;
    ItemPage *m_editPage = nullptr;
    ItemPage *m_newPage = nullptr;
    ChannelItemPages *m_items = nullptr; // what the two item pages do
    ChannelPodcast *m_podcast = nullptr;
};
