/*
 * Joins a channel tree, kept as UTF-8 bytes, to the boxes, pages and buttons that edit it. An edit
 * goes from a box or page through m_undo->run into m_tree; the model's signals then reach
 * treeChanged, which marks the window modified. Undo and redo go the other way, with showTreeAgain
 * filling the boxes from the tree. Filling a box emits the same signals as typing in it, so
 * m_quiet is raised around such code to keep it from counting as an edit. Line edits hand over
 * their text only when left, so saving, undo, redo and closing without saving first call
 * commitFocusedChannelBox.
 */
#include "gui/channel/Tchannelchild.h"

#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelDocumentLoading.h"
#include "core/channel/ChannelItems.h"
#include "core/channel/ChannelLanguages.h"
#include "core/channel/ChannelText.h"
#include "core/channel/ChannelTreeCheck.h"
#include "core/channel/RssWriter.h"
#include "core/common/Clock.h"
#include "core/podcast/EpisodeItems.h"
#include "core/settings/SettingsKeys.h"
#include "core/settings/SettingsStore.h"
#include "gui/channel/ArticlePane.h"
#include "gui/channel/ChannelFeedSaving.h"
#include "gui/channel/ChannelItemPages.h"
#include "gui/channel/ChannelPage.h"
#include "gui/channel/ChannelPodcast.h"
#include "gui/channel/ChannelToolBar.h"
#include "gui/channel/ChannelTreeModel.h"
#include "gui/channel/ChannelTreePanel.h"
#include "gui/channel/ChannelUndo.h"
#include "gui/channel/ItemPage.h"
#include "gui/channel/PodcastPage.h"
#include "gui/channel/Tfrm_imageedit.h"
#include "gui/common/Prompts.h"
#include "gui/common/ShellServices.h"
#include "gui/common/WindowOpeners.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPersistentModelIndex>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeView>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

// In pixels, and only a lower bound: the constructor takes the panel's minimum hint where that is
// larger, so a hint of 240 gives 240 and one of 180 gives 209.
constexpr int kTreePanelWidth = 209;

QString fromBytes(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

QByteArray toBytes(const QString &text)
{
    return text.toUtf8();
}

// The cast is unchecked, so the caller must already know that this is a key event; eventFilter
// tests for KeyRelease first. Return is the main key, Enter the one on the number pad.
bool isEnterKey(const QEvent *event)
{
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// m_tree is declared before m_model, m_undo and m_feedSaving, so it exists when their constructors
// receive it. The body depends on order too: the tree panel needs m_model, and the item pages'
// helper needs the tabs and pages that createPages makes.
Tchannelchild::Tchannelchild(ShellServices *shell, WindowOpeners *openers, QWidget *parent)
    : QWidget(parent), m_shell(shell), m_openers(openers), m_model(new ChannelTreeModel(m_tree, this)),
      m_undo(new ChannelUndo(m_tree, this)), m_feedSaving(this, m_tree, shell)
{
    setObjectName(QStringLiteral("channelchild"));

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->setChildrenCollapsible(false);
    QWidget *treePanel = createTreePanel();
    // Longer words (German) make the tree panel's buttons wider after the window was laid out; a
    // splitter keeps a child's minimum only when it is resized, so its division is mended here.
    treePanel->installEventFilter(this);
    splitter->addWidget(treePanel);

    m_pages = new QTabWidget(splitter);
    m_pages->setObjectName(QStringLiteral("PageControl2"));
    m_pages->setTabPosition(QTabWidget::South);
    createPages();
    splitter->addWidget(m_pages);
    // Extra width goes to the pages at index 1; the tree panel keeps its width when the window
    // grows.
    splitter->setStretchFactor(1, 1);
    // Wide enough for the buttons under the tree and the attributes in every language.
    splitter->setSizes({std::max(kTreePanelWidth, treePanel->minimumSizeHint().width()), 800});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(splitter, 1);
    layout->addWidget(createToolBar());

    connectChannelBoxes();
    // The callback reads m_loadArticle each time it is called, so it makes no difference that
    // readregistry sets the flag only at the end of the constructor.
    m_items = new ChannelItemPages(this, m_tree, m_model, *m_undo, m_pages, m_channelPage, m_newPage, m_editPage,
                                   [this](int pane, const QString &link) {
                                       if (m_loadArticle)
                                           load_article(pane, link);
                                   });

    // These two signals share one signature and so fit in one list; dataChanged and modelReset
    // have others and are connected on their own.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_model, signal, this, &Tchannelchild::treeChanged);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &Tchannelchild::treeChanged);
    connect(m_model, &QAbstractItemModel::modelReset, this, &Tchannelchild::treeChanged);
    connect(m_undo, &ChannelUndo::applied, this, &Tchannelchild::showTreeAgain);
    // Makes the title's mark follow the stack in both directions: undoing back to the last save
    // clears it, stepping away sets it. While m_quiet is up, setform and showTreeAgain set the
    // mark themselves at their end.
    connect(m_undo->stack(), &QUndoStack::cleanChanged, this, [this](bool clean) {
        if (!m_quiet)
            setWindowModified(!clean);
    });
    m_treePanel->setUndo(m_undo);

    readregistry();
}

// m_tree is a member, so it is destroyed after this body but before QWidget's destructor deletes
// the children. The model and the undo object are children that refer to the tree, so they are
// deleted here by hand. The stack is disconnected first so that a change of its clean state during
// the teardown does not call back into the window.
Tchannelchild::~Tchannelchild()
{
    // The model observes the tree: let it go before the tree does.
    m_treePanel->view()->setModel(nullptr);
    delete m_model;
    // The stack's edits refer to the tree, which goes before the window's children do.
    m_undo->stack()->disconnect(this);
    delete m_undo;
}

// The panel only reports what the user asked for; the window does the work, because a deletion has
// to go through m_undo. There are two delete signals since one of them asks for confirmation
// first.
QWidget *Tchannelchild::createTreePanel()
{
    m_treePanel = new ChannelTreePanel(m_model, this);
    connect(m_treePanel, &ChannelTreePanel::editRequested, this, &Tchannelchild::rsstreeClick);
    connect(m_treePanel, &ChannelTreePanel::deleteRequested, this, &Tchannelchild::Deletesection1Click);
    connect(m_treePanel, &ChannelTreePanel::deleteWithQuestionRequested, this,
            &Tchannelchild::deleteSelectedWithQuestion);
    connect(m_treePanel, &ChannelTreePanel::validateRequested, this, &Tchannelchild::Validatefeed1Click);
    return m_treePanel;
}

void Tchannelchild::createPages()
{
    m_channelPage = new ChannelPage(this);
    // Returns a factory that the item page can call with the widget to build on. It captures the
    // bare prefix pointer, which stays valid because the prefixes passed below are string
    // literals; a temporary string would not do.
    const auto episodeFields = [this](const char *prefix) {
        return [this, prefix](QWidget *page) {
            return ChannelPodcast::makeEpisodeFields(m_tree, QLatin1String(prefix), page);
        };
    };
    m_editPage = new ItemPage(ItemPage::Kind::EditItem, m_shell, episodeFields("u_"), this);
    m_newPage = new ItemPage(ItemPage::Kind::NewItem, m_shell, episodeFields("n_"), this);
    m_podcast = new ChannelPodcast(m_tree, this);
    m_pages->addTab(m_channelPage, QString());
    m_pages->addTab(m_editPage, QString());
    m_pages->addTab(m_newPage, QString());
    m_pages->addTab(m_podcast->page(), QString());
    // The tabs are added without titles and named here, so that the same code can run again when
    // changeEvent calls m_texts.apply() for a new language. Looking tabs up with indexOf keeps the
    // titles right if the order of the addTab calls changes.
    m_texts.add([this] {
        m_pages->setTabText(m_pages->indexOf(m_channelPage), tr("Channel information"));
        m_pages->setTabText(m_pages->indexOf(m_editPage), tr("Edit feed item"));
        m_pages->setTabText(m_pages->indexOf(m_newPage), tr("New feed item"));
        m_pages->setTabText(m_pages->indexOf(m_podcast->page()), tr("Podcast"));
    });
    // Hidden at the start, as no item has been chosen for editing yet; the new-item page is shown
    // instead.
    m_pages->setTabVisible(m_pages->indexOf(m_editPage), false);
    m_pages->setCurrentWidget(m_newPage);

    connect(m_podcast, &ChannelPodcast::edited, this, &Tchannelchild::podcastPageEdited);
    connect(m_podcast->page(), &PodcastPage::publishRequested, this, &Tchannelchild::publishPodcast);
    // The tree may have changed elsewhere (attribute table, item edits): the page shows it as it is.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_pages->widget(index) == m_podcast->page())
            fillPodcastPage();
    });
}

void Tchannelchild::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        m_texts.apply();
    // Marked unmodified from outside: what the window holds now counts as saved.
    if (event->type() == QEvent::ModifiedChange && !isWindowModified() && !m_markingClean) {
        // setWindowModified sends ModifiedChange at once, even when the value stays the same, so
        // the call below comes straight back into this function. Without the flag it would recurse
        // without end.
        m_markingClean = true;
        // Flushed before setClean, so that edits still pending in m_undo fall before the clean
        // mark and count as saved.
        m_undo->flush();
        m_undo->stack()->setClean();
        setWindowModified(false);
        m_markingClean = false;
    }
    QWidget::changeEvent(event);
}

void Tchannelchild::setDocumentPath(const QString &path)
{
    m_documentPath = path;
    updateWindowTitle();
}

QString Tchannelchild::feedPath() const
{
    // Saving writes "name.rss", "name.xml" and "name.rds" side by side, whatever the name chosen.
    return m_documentPath.isEmpty() ? QString() : RssWriter::withExtension(m_documentPath, QStringLiteral(".xml"));
}

void Tchannelchild::setUntitledNumber(int number)
{
    m_untitledNumber = number;
    updateWindowTitle();
}

// The path wins over the number, so a channel numbered 2 reads "Untitled 2" until it gets a path,
// and its number is ignored from then on. With neither, the result is empty.
QString Tchannelchild::caption() const
{
    if (!m_documentPath.isEmpty())
        return m_documentPath;
    // Not translated, like the file names the user gives.
    return m_untitledNumber > 0 ? QStringLiteral("Untitled ") + QString::number(m_untitledNumber) : QString();
}

void Tchannelchild::updateWindowTitle()
{
    const QString shown = caption();
    // Qt replaces "[*]" with the modified mark or with nothing, so setWindowModified alone updates
    // the title. An empty caption gets no placeholder, which keeps the title empty.
    setWindowTitle(shown.isEmpty() ? QString() : shown + QStringLiteral("[*]"));
}

QWidget *Tchannelchild::createToolBar()
{
    auto *bar = new ChannelToolBar(this);
    connect(bar, &ChannelToolBar::saveRequested, this, &Tchannelchild::save);
    connect(bar, &ChannelToolBar::saveAsRequested, this, &Tchannelchild::saveAs);
    connect(bar, &ChannelToolBar::closeWithoutSavingRequested, this, &Tchannelchild::closeWithoutSaving);
    connect(bar, &ChannelToolBar::exportToBlogRequested, this, &Tchannelchild::exporttoblog);
    return bar;
}

void Tchannelchild::readregistry()
{
    // Read once, from the constructor, so a window keeps the value it started with. A setting that
    // is absent counts as off.
    m_loadArticle = SettingsStore().flag(QLatin1String(SettingsKeys::kLoadArticle)).value_or(false);
}

void Tchannelchild::load_article(int pane, const QString &address)
{
    if (pane < 0 || pane > 1)
        return;
    // Returns at once; the pane shows the page, or says why not, when the answer is in.
    (pane == 0 ? m_newPage : m_editPage)->articlePane()->load(address);
}

// Closes the frame the window sits in (its MDI sub-window), or the window itself.
void Tchannelchild::closeFrame()
{
    // Closing the sub-window also closes the widget inside it, so closeEvent still runs and can
    // refuse.
    if (auto *window = qobject_cast<QMdiSubWindow *>(parentWidget()))
        window->close();
    else
        close();
}

void Tchannelchild::exporttoblog()
{
    if (m_openers)
        m_openers->openFeedToBlog(this, m_tree);
}

// Both branches run between m_quiet and setRecording(false) at the top and their reversal at the
// bottom, so building the tree leaves no undo step and no modified mark. A failed load does not
// return early: the podcast page is still filled and both switches are restored before false is
// returned.
bool Tchannelchild::setform(FormMode mode, const QString &path, ChannelTree *imported)
{
    m_quiet = true;
    m_undo->setRecording(false);
    bool ok = true;
    if (mode == FormMode::New) {
        // Taken once and used for the new item's date, the publishing date box and the tree, so
        // that the three cannot differ by a second.
        const QDateTime time = Clock::current().now();
        m_newPage->setDate(fromBytes(ChannelText::datestamp(time)));
        m_channelPage->title()->setText(QLatin1String(ChannelTree::kNewTitle));
        m_channelPage->link()->setText(QLatin1String(ChannelTree::kNewLink));
        m_channelPage->description()->setText(QLatin1String(ChannelTree::kNewDescription));
        // The box shows the date the tree holds, so that passing through it keeps the date.
        m_channelPage->publishingDate()->setText(fromBytes(ChannelText::datestamp(time)));
        m_tree.buildNewChannel(toBytes(m_channelPage->title()->text()), toBytes(m_channelPage->link()->text()),
                               toBytes(m_channelPage->description()->text()), time);
        m_treePanel->view()->expandAll();
    } else {
        ChannelBoxValues values;
        QString error;
        // The comma expression makes the import branch yield true after takeOpened has run; only
        // parserssfile can fail here and fill in the error.
        ok = imported ? (ChannelDocumentLoading::takeOpened(m_tree, *imported, values), true)
                      : ChannelDocumentLoading::parserssfile(m_tree, path, values, &error);
        if (ok)
            m_channelPage->fill(values);
        m_treePanel->view()->collapseAll();
        if (!ok)
            Prompts::current().error(this, tr("Open file"), error);
    }
    fillPodcastPage();
    m_undo->setRecording(true);
    m_quiet = false;
    setWindowModified(false);
    return ok;
}

// The line edits are written when they lose the focus, which takes an event filter; the two combo
// boxes are written on each change through their signals.
void Tchannelchild::connectChannelBoxes()
{
    for (QLineEdit *box : m_channelPage->elementBoxes())
        box->installEventFilter(this);
    connect(m_channelPage, &ChannelPage::nowRequested, this, &Tchannelchild::SpeedButton9Click);
    connect(m_channelPage->languages(), &QComboBox::currentIndexChanged, this, &Tchannelchild::langualistChange);
    connect(m_channelPage->timeToLive(), &QComboBox::editTextChanged, this, &Tchannelchild::ttlChange);
}

bool Tchannelchild::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        auto *panel = qobject_cast<QWidget *>(watched);
        auto *splitter = panel ? qobject_cast<QSplitter *>(panel->parentWidget()) : nullptr;
        // Recognises the tree panel by its place, as the first of exactly two panes. While the
        // constructor has added only the panel, the count is still 1 and nothing is moved.
        if (splitter && splitter->count() == 2 && splitter->widget(0) == panel) {
            QList<int> sizes = splitter->sizes();
            const int wanted = panel->minimumSizeHint().width();
            // Moves just the missing width from the pages to the panel, leaving the sum unchanged:
            // with 260 wanted, {209, 800} becomes {260, 749}. The second test keeps the pages
            // above zero, and also skips a splitter that has no width yet, where both sizes are 0.
            if (sizes.at(0) < wanted && sizes.at(1) > wanted - sizes.at(0)) {
                sizes[1] -= wanted - sizes.at(0);
                sizes[0] = wanted;
                splitter->setSizes(sizes);
            }
        }
    }
    if (event->type() == QEvent::FocusOut) {
        if (auto *box = qobject_cast<QLineEdit *>(watched); box && m_channelPage->isAncestorOf(box))
            channelBoxExit(box);
    } else if (event->type() == QEvent::KeyRelease && isEnterKey(event) && watched == m_channelPage->managingEditor()) {
        channelBoxExit(m_channelPage->managingEditor()); // managingeditorKeyUp
    }
    // The base class returns false, so the box still receives the event and finishes its own focus
    // or key handling.
    return QWidget::eventFilter(watched, event);
}

// The common way into the tree for the channel page's line edits and both combo boxes. Three
// checks come before the edit: m_quiet, a value the feed cannot hold, and a value that is already
// there. Only then is one undo step run.
void Tchannelchild::writeChannelElement(const QByteArray &name, const QString &text)
{
    if (m_quiet)
        return;
    const QByteArray value = toBytes(text);
    // What a feed cannot carry never enters the tree; the box keeps it to be mended.
    if (const QString problem = ChannelTreeCheck::valueProblem(QString::fromUtf8(name), value); !problem.isEmpty()) {
        // The warning takes the focus from the box, and that FocusOut leads back here through
        // eventFilter. With m_quiet up the second call returns at once instead of showing the
        // warning again.
        m_quiet = true;
        Prompts::current().warning(this, tr("Information"), problem);
        m_quiet = false;
        return;
    }
    // Passing through a box without changing it is not an edit.
    ChannelNode *element = m_tree.findelement(name);
    // The box shows the last element of its name (as opening fills it), the first one takes an
    // edit: a feed with a second, attributes-only <link/> must not lose its link on the way.
    if (element
        && (value == ChannelDocumentLoading::shownValue(m_tree, name)
            || (element->childCount() > 0 && ChannelAttributes::boxText(*element) == value)))
        return;
    // An element found above is changed in place; one that is missing is set by name.
    m_undo->run(tr("%1 change").arg(fromBytes(name)), [&] {
        if (element)
            ChannelAttributes::setBoxText(m_tree, element, value);
        else
            m_tree.setelementvalue(name, value);
    });
}

// titleExit, linkExit, descriptionExit, managingeditorExit, webmasterExit, copyrightExit, pdateExit
void Tchannelchild::channelBoxExit(QLineEdit *box)
{
    // A line edit that stands for no element yields an empty name and is left alone.
    const QByteArray element = m_channelPage->elementOf(box);
    if (!element.isEmpty())
        writeChannelElement(element, box->text());
}

// A toolbar button takes no focus, so the box being typed in has not been left yet.
void Tchannelchild::commitFocusedChannelBox()
{
    if (auto *box = qobject_cast<QLineEdit *>(focusWidget()); box && m_channelPage->isAncestorOf(box))
        channelBoxExit(box);
}

// Setting the text in code is no focus change, so the box has to be written explicitly.
void Tchannelchild::SpeedButton9Click()
{
    m_channelPage->publishingDate()->setText(fromBytes(ChannelText::datestamp(Clock::current().now())));
    channelBoxExit(m_channelPage->publishingDate());
}

void Tchannelchild::langualistChange()
{
    // The box shows language names while the tree holds codes, hence the conversion. showTreeAgain
    // looks the element up under the same spelling, "Language".
    writeChannelElement("Language", ChannelLanguages::code(m_channelPage->languages()->currentText()));
}

// Runs with every keystroke: typing 60 writes "6" first and then "60".
void Tchannelchild::ttlChange()
{
    writeChannelElement("ttl", m_channelPage->timeToLive()->currentText());
}

void Tchannelchild::fillPodcastPage()
{
    // Restores the earlier value instead of clearing the flag, because setform calls this while
    // its own quiet stretch is still running.
    const bool quiet = m_quiet;
    m_quiet = true;
    m_podcast->fillPage();
    m_quiet = quiet;
}

void Tchannelchild::podcastPageEdited()
{
    if (m_quiet)
        return;
    // The channel page shows the language too.
    std::optional<QByteArray> language;
    // The page writes with every key: the typing in one field is one change.
    m_undo->run(
        tr("podcast fields"), [&] { language = m_podcast->writePage(); }, focusWidget());
    // Set only when writePage reports a language. Showing it changes the combo box, which would
    // call langualistChange and write the element a second time if m_quiet were not raised.
    if (language) {
        m_quiet = true;
        m_channelPage->showLanguage(fromBytes(*language));
        m_quiet = false;
    }
}

bool Tchannelchild::save()
{
    // Must come before the write, or text still being typed would be missing from the file.
    commitFocusedChannelBox();
    // A channel never saved has no path yet (whatever a path's name says).
    if (m_documentPath.isEmpty()) {
        const QString target = m_feedSaving.askTarget();
        if (target.isEmpty())
            return false;
        setDocumentPath(target);
    }
    return writeFeed(m_documentPath);
}

void Tchannelchild::publishPodcast()
{
    // What goes out is what is saved: the feed and the document the run reads.
    if (!save())
        return;
    // No test for an empty path is needed, since a successful save() has set one. The path is read
    // only now because writeFeed may have replaced it with the one actually written.
    if (m_openers)
        m_openers->openPodcastPublish(this, RssWriter::withExtension(m_documentPath, QStringLiteral(".rds")));
}

bool Tchannelchild::saveAs()
{
    commitFocusedChannelBox();
    const QString target = m_feedSaving.askTarget();
    if (target.isEmpty())
        return false;
    setDocumentPath(target);
    return writeFeed(target);
}

bool Tchannelchild::writeFeed(const QString &target)
{
    // Saving may give the items permanent guids: that is an edit like any other. Declined, the
    // offer leaves only the document's note that it was made (and the guid the writer keeps).
    QString written;
    // Counted before writing, to tell afterwards what the step did. With 3 items lacking a guid
    // before and 0 after, the step keeps its name. With 3 before and 3 after (declined), or 0
    // before, it is renamed to the general one.
    const bool offered = EpisodeItems::itemsWithoutGuid(m_tree) > 0;
    m_undo->run(tr("give every item a permanent guid"), [&] {
        written = m_feedSaving.write(target);
        if (!offered || EpisodeItems::itemsWithoutGuid(m_tree) > 0)
            m_undo->renameRun(tr("changes made by saving"));
    });
    // Leaving here keeps the stack's clean mark where it was, so after a failed or cancelled write
    // the unsaved changes still count as unsaved.
    if (written.isEmpty())
        return false;
    if (written != target)
        setDocumentPath(written);
    // Comes after the run, so that guids given while saving belong to the saved state. The mark is
    // cleared separately because a stack that is already clean emits no cleanChanged.
    m_undo->stack()->setClean();
    setWindowModified(false);
    return true;
}

void Tchannelchild::closeWithoutSaving()
{
    // Both calls precede the test of isWindowModified, so that the last typing is counted among
    // the changes the user is asked about.
    commitFocusedChannelBox();
    m_undo->flush();
    if (isWindowModified()
        && Prompts::current().ask(this, Prompts::Icon::Question, tr("Close without saving"),
                                  tr("Close %1 and discard the changes?").arg(caption()),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return;
    // With the mark cleared, closeEvent does not ask a second time whether to save.
    setWindowModified(false);
    closeFrame();
}

QUndoStack *Tchannelchild::undoStack() const
{
    return m_undo->stack();
}

// Text typed but not yet handed over becomes a step of its own first, and that step is then the
// one undone.
void Tchannelchild::undoEdit()
{
    commitFocusedChannelBox();
    m_undo->undo();
}

// If the box being left holds new text, that becomes a new step, and pushing a step drops what
// could still be redone, as QUndoStack does.
void Tchannelchild::redoEdit()
{
    commitFocusedChannelBox();
    m_undo->redo();
}

void Tchannelchild::showTreeAgain()
{
    m_quiet = true;
    for (QLineEdit *box : m_channelPage->elementBoxes()) {
        // Uses shownValue, as writeChannelElement does in its comparison, so leaving a box
        // untouched afterwards is no edit. An element that is gone empties its box.
        const std::optional<QByteArray> shown =
            ChannelDocumentLoading::shownValue(m_tree, m_channelPage->elementOf(box));
        box->setText(fromBytes(shown.value_or(QByteArray())));
    }
    // Setting these combo boxes emits their change signals; the writes that follow stop at
    // m_quiet.
    m_channelPage->showLanguage(fromBytes(ChannelTree::elementvalue(m_tree.findelement("Language"))));
    m_channelPage->timeToLive()->setEditText(fromBytes(ChannelTree::elementvalue(m_tree.findelement("ttl"))));
    m_podcast->fillPage();
    m_treePanel->showAttributesAgain();
    m_quiet = false;
    // treeChanged ignores changes while an undo or redo is being applied, so the mark is taken
    // from the stack here.
    setWindowModified(!m_undo->stack()->isClean());
}

void Tchannelchild::closeEvent(QCloseEvent *event)
{
    if (isWindowModified() && !askToSaveChanges()) {
        event->ignore();
        return;
    }
    // An article still loading is stopped: its answer would come to a closed window.
    for (ItemPage *page : {m_newPage, m_editPage})
        page->articlePane()->abortLoad();
    QWidget::closeEvent(event);
}

bool Tchannelchild::askToSaveChanges()
{
    const auto answer = Prompts::current().ask(
        this, Prompts::Icon::Question, tr("Save feed"),
        tr("The channel %1 has changes that have not been saved.\nDo you want to save them before closing?")
            .arg(caption()),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Discard)
        return true;
    // A save that was cancelled or failed keeps the window open with the work intact.
    return answer == QMessageBox::Save && save();
}

void Tchannelchild::Validatefeed1Click()
{
    // Tests the document's file on disk, then passes on the path of the ".xml" beside it. The
    // validator window receives only a path, so edits not yet saved are not part of what it is
    // given.
    if (!QFileInfo(caption()).isFile()) {
        Prompts::current().warning(this, tr("Validate feed"), tr("File does not exist, or has not been saved yet!"));
        return;
    }
    if (m_openers)
        m_openers->openFeedValidator(this, RssWriter::withExtension(caption(), QStringLiteral(".xml")));
}

// Reached through the model's signals, not called by the editing code, so an edit needs no marking
// of its own. Changes made while boxes are filled, or while undo or redo is applied, are left out,
// or they would be recorded as new edits.
void Tchannelchild::treeChanged()
{
    if (m_quiet || m_undo->isApplying())
        return;
    setWindowModified(true);
    m_undo->treeChanged();
}

void Tchannelchild::rsstreeClick()
{
    ChannelNode *node = m_treePanel->selectedNode();
    if (!node)
        return;
    // This test comes first, so a node with 0, 1 or 2 children leads to the channel page and never
    // reaches the item or image editor.
    if (node->childCount() < 3) {
        m_pages->setCurrentWidget(m_channelPage);
        return;
    }
    if (ChannelItems::opensItemEditor(*node)) {
        m_items->editItem(node);
        // Follows editItem because the address is taken from the edit page's link box; pane 1 is
        // that page.
        if (m_loadArticle)
            load_article(1, m_editPage->linkBox()->text());
    }
    if (ChannelItems::opensImageEditor(*node))
        editImage(node);
}

void Tchannelchild::editImage(ChannelNode *image)
{
    Tfrm_imageedit dialog(this);
    dialog.setFields(ChannelItems::readImage(*image));
    // The dialog runs its own event loop, during which the tree may change. The persistent index
    // follows the node through such changes and turns invalid if its row is removed, in which case
    // nothing is written; the plain pointer could not tell.
    const QPersistentModelIndex handle(m_model->indexFromNode(image));
    if (dialog.exec() == QDialog::Accepted && handle.isValid())
        m_undo->run(tr("image properties"),
                    [&] { ChannelItems::writeImage(m_tree, m_model->nodeFromIndex(handle), dialog.fields()); });
}

void Tchannelchild::Deletesection1Click()
{
    ChannelNode *node = m_treePanel->selectedNode();
    if (!node)
        return;
    if (!ChannelItems::mayDelete(*node)) {
        Prompts::current().information(this, tr("Information"),
                                       tr("Cannot remove channel information, you can only delete channel items."));
        return;
    }
    // The step's title is built before run is called, while the node is still in the tree; after
    // removeNode the pointer must not be used.
    m_undo->run(tr("delete \"%1\"").arg(fromBytes(node->text())), [&] { m_tree.removeNode(node); });
}

void Tchannelchild::deleteSelectedWithQuestion()
{
    ChannelNode *node = m_treePanel->selectedNode();
    if (!node)
        return;
    // Channel information cannot go; Deletesection1Click says so without a question first.
    if (ChannelItems::mayDelete(*node)
        && Prompts::current().ask(this, Prompts::Icon::Warning, tr("Confirm"),
                                  tr("Are you sure you want to delete this section?"),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return;
    // Looks the selection up again, so what is deleted is the node selected once the question has
    // been answered.
    Deletesection1Click();
}
