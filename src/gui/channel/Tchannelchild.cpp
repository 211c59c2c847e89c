#include "gui/channel/Tchannelchild.h"

#include "gui/channel/AttributeTable.h"

#include "gui/channel/ArticlePane.h"
#include "gui/channel/ChannelTreeModel.h"
#include "gui/common/Tfrm_iehistory.h"
#include "gui/channel/Tfrm_imageedit.h"
#include "gui/blog/Tfrm_rss2blog.h"
#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelDocumentLoading.h"
#include "core/channel/ChannelItems.h"
#include "core/channel/ChannelLanguages.h"
#include "core/channel/ChannelText.h"
#include "core/channel/RssWriter.h"
#include "core/common/Clock.h"
#include "core/channel/ItemCategories.h"
#include "gui/feedtools/Tfrm_validator.h"
#include "gui/podcast/EpisodeFieldsWidget.h"
#include "core/podcast/EpisodeItems.h"
#include "core/podcast/PodcastNames.h"
#include "gui/podcast/PodcastPage.h"
#include "core/podcast/ShowItems.h"
#include "core/settings/SettingsStore.h"
#include "gui/common/Prompts.h"
#include "gui/common/ShellServices.h"
#include "gui/common/TranslatedTexts.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

constexpr int kDescriptionMaxLength = 500;
constexpr char kLoadedLengthProperty[] = "loadedLength";
constexpr int kTreePanelWidth = 209;

QString fromBytes(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

QByteArray toBytes(const QString &text)
{
    return text.toUtf8();
}

bool isEnterKey(const QEvent *event)
{
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Every text of the window is kept as its source and translated in `texts`, so that it follows
// the interface language while the window is open.
QString translated(const char *source)
{
    return source ? Tchannelchild::tr(source) : QString();
}

void followLanguage(TranslatedTexts &texts, QWidget *widget, const char *hint)
{
    if (hint)
        texts.add([widget, hint] { widget->setToolTip(translated(hint)); });
}

QLabel *fieldLabel(TranslatedTexts &texts, const char *text, const char *hint, QWidget *parent)
{
    auto *label = new QLabel(parent);
    texts.add([label, text, hint] {
        label->setText(translated(text));
        label->setToolTip(translated(hint));
    });
    return label;
}

QLabel *pageHeading(TranslatedTexts &texts, const char *text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    texts.add([label, text] { label->setText(translated(text)); });
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.15);
    label->setFont(font);
    return label;
}

QLineEdit *lineEdit(TranslatedTexts &texts, const char *name, const char *hint, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    followLanguage(texts, edit, hint);
    return edit;
}

QToolButton *speedButton(TranslatedTexts &texts, const char *name, const char *text, const char *hint, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    if (text)
        texts.add([button, text] { button->setText(translated(text)); });
    followLanguage(texts, button, hint);
    button->setAutoRaise(false);
    return button;
}

QComboBox *categoryBox(TranslatedTexts &texts, const char *name, const char *hint, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    followLanguage(texts, box, hint);
    return box;
}

// A description box that never holds more than the feed's item descriptions may.
QPlainTextEdit *descriptionBox(TranslatedTexts &texts, const char *name, const char *hint, QWidget *parent)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(QLatin1String(name));
    followLanguage(texts, box, hint);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    box->setFixedHeight(box->fontMetrics().lineSpacing() * 5 + 12);
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box] {
        const QString text = box->toPlainText();
        // A value that came longer (an imported item's description) is never cut.
        const int limit = std::max(kDescriptionMaxLength, box->property(kLoadedLengthProperty).toInt());
        if (text.size() <= limit)
            return;
        QTextCursor cursor = box->textCursor();
        const int position = std::min(cursor.position(), limit);
        box->setPlainText(text.left(limit));
        cursor = box->textCursor();
        cursor.setPosition(position);
        box->setTextCursor(cursor);
    });
    return box;
}

// The object names and texts that tell the two item pages apart.
struct ItemPageNames
{
    const char *page, *title, *link, *localButton, *historyButton, *date, *dateButton, *description, *category, *author,
        *leftButton, *rightButton;
    // Source texts, translated in the window's context; null for none.
    const char *heading, *descriptionHint, *categoryHint, *authorHint, *leftText, *leftHint, *rightText, *rightHint;
};

struct ItemPage
{
    QWidget *page;
    QLineEdit *title, *link, *date, *author;
    QPlainTextEdit *description;
    QComboBox *category;
    QToolButton *localButton, *historyButton, *dateButton, *leftButton, *rightButton;
    QVBoxLayout *layout; // the article area goes at its foot
    QGridLayout *grid;   // the boxes
};

// The item page's labels and the episode fields' labels take one width, so the fields line up.
void alignLabels(QGridLayout *grid, EpisodeFieldsWidget *episode)
{
    int width = episode->labelWidth();
    for (int row = 0; row < grid->rowCount(); ++row) {
        if (QLayoutItem *item = grid->itemAtPosition(row, 0))
            width = std::max(width, item->sizeHint().width());
    }
    grid->setColumnMinimumWidth(0, width);
    episode->setLabelWidth(width);
}

ItemPage buildItemPage(TranslatedTexts &texts, const ItemPageNames &n, QWidget *parent)
{
    const char *titleHint = QT_TRANSLATE_NOOP("Tchannelchild", "Title of article");
    const char *linkHint = QT_TRANSLATE_NOOP("Tchannelchild", "Direct link to article (usually a http:// address)");
    const char *dateHint = QT_TRANSLATE_NOOP("Tchannelchild", "Publishing date of article");

    ItemPage p{};
    p.page = new QWidget(parent);
    p.page->setObjectName(QLatin1String(n.page));
    p.title = lineEdit(texts, n.title, titleHint, p.page);
    p.link = lineEdit(texts, n.link, linkHint, p.page);
    p.localButton =
        speedButton(texts, n.localButton, nullptr, QT_TRANSLATE_NOOP("Tchannelchild", "Link local document"), p.page);
    p.localButton->setText(QStringLiteral("..."));
    p.historyButton =
        speedButton(texts, n.historyButton, QT_TRANSLATE_NOOP("Tchannelchild", "History"),
                    QT_TRANSLATE_NOOP("Tchannelchild", "Retrieve link from internet explorer cache"), p.page);
    p.date = lineEdit(texts, n.date, dateHint, p.page);
    p.dateButton = speedButton(texts, n.dateButton, QT_TRANSLATE_NOOP("Tchannelchild", "Now"),
                               QT_TRANSLATE_NOOP("Tchannelchild", "Insert current date & time"), p.page);
    p.description = descriptionBox(texts, n.description, n.descriptionHint, p.page);
    p.category = categoryBox(texts, n.category, n.categoryHint, p.page);
    p.author = lineEdit(texts, n.author, n.authorHint, p.page);
    p.leftButton = speedButton(texts, n.leftButton, n.leftText, n.leftHint, p.page);
    p.rightButton = speedButton(texts, n.rightButton, n.rightText, n.rightHint, p.page);

    auto *grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    int row = 0;
    auto addRow = [&](const char *label, const char *hint, QWidget *field, std::initializer_list<QWidget *> after) {
        // A label sits beside the first line of its field.
        const Qt::Alignment align = qobject_cast<QPlainTextEdit *>(field) ? Qt::AlignTop : Qt::AlignVCenter;
        QLabel *text = fieldLabel(texts, label, hint, p.page);
        if (align == Qt::AlignTop)
            text->setContentsMargins(0, 4, 0, 0);
        grid->addWidget(text, row, 0, Qt::AlignLeft | align);
        auto *line = new QHBoxLayout;
        line->addWidget(field, 1);
        for (QWidget *w : after)
            line->addWidget(w);
        grid->addLayout(line, row, 1);
        ++row;
    };
    addRow(QT_TRANSLATE_NOOP("Tchannelchild", "Title"), titleHint, p.title, {});
    addRow(QT_TRANSLATE_NOOP("Tchannelchild", "Link"), linkHint, p.link, {p.localButton, p.historyButton});
    addRow(QT_TRANSLATE_NOOP("Tchannelchild", "Publishing date"), dateHint, p.date, {p.dateButton});
    addRow(QT_TRANSLATE_NOOP("Tchannelchild", "Description"), n.descriptionHint, p.description, {});
    addRow(QT_TRANSLATE_NOOP("Tchannelchild", "Category"), n.categoryHint, p.category, {});
    addRow(QT_TRANSLATE_NOOP("Tchannelchild", "Author"), n.authorHint, p.author, {});

    auto *foot = new QHBoxLayout;
    foot->addWidget(p.leftButton);
    foot->addStretch();
    foot->addWidget(p.rightButton);

    p.grid = grid;
    p.layout = new QVBoxLayout(p.page);
    p.layout->addWidget(pageHeading(texts, n.heading, p.page));
    p.layout->addLayout(grid);
    p.layout->addLayout(foot);
    return p;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Creation

Tchannelchild::Tchannelchild(ShellServices *shell, QWidget *parent)
    : QWidget(parent), m_shell(shell), m_model(new ChannelTreeModel(m_tree, this))
{
    setObjectName(QStringLiteral("channelchild"));

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->setChildrenCollapsible(false);
    QWidget *treePanel = createTreePanel();
    splitter->addWidget(treePanel);

    m_pages = new QTabWidget(splitter);
    m_pages->setObjectName(QStringLiteral("PageControl2"));
    m_pages->setTabPosition(QTabWidget::South);
    m_channelPage = createChannelPage();
    m_editPage = createEditItemPage();
    m_newPage = createNewItemPage();
    m_pages->addTab(m_channelPage, QString());
    m_pages->addTab(m_editPage, QString());
    m_pages->addTab(m_newPage, QString());
    m_pages->addTab(createPodcastPage(), QString());
    m_texts.add([this] {
        m_pages->setTabText(m_pages->indexOf(m_channelPage), tr("Channel information"));
        m_pages->setTabText(m_pages->indexOf(m_editPage), tr("Edit feed item"));
        m_pages->setTabText(m_pages->indexOf(m_newPage), tr("New feed item"));
        m_pages->setTabText(m_pages->indexOf(m_podcastPage), tr("Podcast"));
    });
    setEditPageVisible(false);
    m_pages->setCurrentWidget(m_newPage);
    splitter->addWidget(m_pages);
    splitter->setStretchFactor(1, 1);
    // Wide enough for the buttons under the tree and the attributes in every language.
    splitter->setSizes({std::max(kTreePanelWidth, treePanel->minimumSizeHint().width()), 800});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(splitter, 1);
    layout->addWidget(createToolBar());

    connectChannelBoxes();
    m_categories = ItemCategories::load(ItemCategories::filePath());
    showCategories();

    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_model, signal, this, &Tchannelchild::treeChanged);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &Tchannelchild::treeChanged);
    connect(m_model, &QAbstractItemModel::modelReset, this, &Tchannelchild::treeChanged);

    setCaption(QString());
    readregistry();
}

Tchannelchild::~Tchannelchild()
{
    // The model observes the tree: let it go before the tree does.
    m_rsstree->setModel(nullptr);
    delete m_model;
}

Tchannelchild *Tchannelchild::createNew(QMdiArea *area, ShellServices *shell, int untitledNumber)
{
    auto *child = new Tchannelchild(shell);
    // Not translated: saving recognises a channel that was never saved by this caption.
    child->setCaption(QStringLiteral("Untitled ") + QString::number(untitledNumber));
    child->setform(FormMode::New);
    area->addSubWindow(child)->showMaximized();
    return child;
}

Tchannelchild *Tchannelchild::openDocument(QMdiArea *area, ShellServices *shell, QString path)
{
    auto *child = new Tchannelchild(shell);
    if (shell)
        shell->addRecentFile(path);
    QMdiSubWindow *window = area->addSubWindow(child);
    // Caption first, so that a message about the document names the window it belongs to.
    child->setCaption(path);
    if (!child->setform(FormMode::Existing, path))
        child->setCaption(QStringLiteral("Untitled")); // not translated, see createNew
    window->showMaximized();
    return child;
}

void Tchannelchild::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_texts.apply();
        // The episode fields take their new labels after this window: line the labels up once they have.
        QTimer::singleShot(0, this, [this] {
            alignLabels(m_itemGrids[0], m_newEpisode);
            alignLabels(m_itemGrids[1], m_editEpisode);
            // Longer texts may need a wider tree panel (the buttons under the attributes).
            auto *splitter = findChild<QSplitter *>(QStringLiteral("Splitter1"));
            QList<int> sizes = splitter->sizes();
            const int needed = splitter->widget(0)->minimumSizeHint().width();
            if (sizes.size() == 2 && sizes[0] < needed && sizes[0] > 0) {
                sizes[1] -= needed - sizes[0];
                sizes[0] = needed;
                splitter->setSizes(sizes);
            }
        });
    }
    QWidget::changeEvent(event);
}

void Tchannelchild::setCaption(const QString &caption)
{
    setWindowTitle(caption.isEmpty() ? QString() : caption + QStringLiteral("[*]"));
}

QWidget *Tchannelchild::createTreePanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setMinimumWidth(120);

    m_rsstree = new QTreeView(panel);
    m_rsstree->setObjectName(QStringLiteral("rsstree"));
    m_rsstree->setModel(m_model);
    m_rsstree->setHeaderHidden(true);
    m_rsstree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rsstree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_rsstree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_rsstree->setExpandsOnDoubleClick(false);
    m_rsstree->setUniformRowHeights(true);
    m_rsstree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_rsstree, &QTreeView::doubleClicked, this, &Tchannelchild::rsstreeClick);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *deleteSection = m_popup->addAction(QString());
    deleteSection->setObjectName(QStringLiteral("Deletesection1"));
    connect(deleteSection, &QAction::triggered, this, &Tchannelchild::Deletesection1Click);
    QAction *editRow = m_popup->addAction(QString());
    editRow->setObjectName(QStringLiteral("Editselectedrow1"));
    connect(editRow, &QAction::triggered, this, &Tchannelchild::rsstreeClick);
    m_popup->addSeparator();
    QAction *validate = m_popup->addAction(QString());
    validate->setObjectName(QStringLiteral("Validatefeed1"));
    connect(validate, &QAction::triggered, this, &Tchannelchild::Validatefeed1Click);
    m_texts.add([deleteSection, editRow, validate] {
        deleteSection->setText(tr("&Delete section"));
        editRow->setText(tr("Edit selected row"));
        validate->setText(tr("Validate feed"));
    });
    connect(m_rsstree, &QTreeView::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_popup->popup(m_rsstree->viewport()->mapToGlobal(pos)); });
    // The keyboard reaches the same commands: Delete (after a question) and Shift+F10.
    auto *deleteKey = new QShortcut(QKeySequence::Delete, m_rsstree, this, &Tchannelchild::deleteSelectedWithQuestion,
                                    Qt::WidgetShortcut);
    deleteKey->setObjectName(QStringLiteral("deleteKey"));
    auto *menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), m_rsstree, this,
                                  &Tchannelchild::showTreeMenuAtSelection, Qt::WidgetShortcut);
    menuKey->setObjectName(QStringLiteral("menuKey"));

    auto *collapse = speedButton(m_texts, "SpeedButton8", QT_TR_NOOP("Collapse"), QT_TR_NOOP("Collapse tree"), panel);
    auto *expand = speedButton(m_texts, "SpeedButton7", QT_TR_NOOP("Expand"), QT_TR_NOOP("Expand tree"), panel);
    connect(collapse, &QToolButton::clicked, this, [this] { setTreeExpanded(false); }); // SpeedButton8Click
    connect(expand, &QToolButton::clicked, this, [this] { setTreeExpanded(true); });    // SpeedButton7Click

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(collapse);
    buttons->addWidget(expand);
    buttons->addStretch();

    // The selected element's attributes, under the tree.
    m_attributes = new AttributeTable(*m_model, panel);
    connect(m_rsstree->selectionModel(), &QItemSelectionModel::currentChanged, m_attributes,
            [this](const QModelIndex &current) { m_attributes->showNode(current); });
    connect(m_model, &QAbstractItemModel::modelReset, m_attributes,
            [this] { m_attributes->showNode(m_rsstree->currentIndex()); });

    // The tree keeps the room; the table takes a strip that the user can pull up.
    auto *treeAndAttributes = new QSplitter(Qt::Vertical, panel);
    treeAndAttributes->setObjectName(QStringLiteral("treeAndAttributes"));
    treeAndAttributes->setChildrenCollapsible(false);
    auto *treePart = new QWidget(treeAndAttributes);
    auto *treeLayout = new QVBoxLayout(treePart);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    m_rsstree->setParent(treePart);
    treeLayout->addWidget(m_rsstree, 1);
    treeLayout->addLayout(buttons);
    treeAndAttributes->addWidget(treePart);
    treeAndAttributes->addWidget(m_attributes);
    treeAndAttributes->setStretchFactor(0, 1);
    treeAndAttributes->setStretchFactor(1, 0);
    m_attributes->setMinimumHeight(60);
    // Room for a few attributes (an enclosure has three) below the heading and above the buttons.
    treeAndAttributes->setSizes({1000, m_attributes->fontMetrics().lineSpacing() * 10});

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 4, 2, 4);
    layout->addWidget(pageHeading(m_texts, QT_TR_NOOP("Channel tree"), panel));
    layout->addWidget(treeAndAttributes, 1);
    return panel;
}

void Tchannelchild::setTreeExpanded(bool expanded)
{
    // One repaint at the end rather than one per node.
    m_rsstree->setUpdatesEnabled(false);
    if (expanded)
        m_rsstree->expandAll();
    else
        m_rsstree->collapseAll();
    m_rsstree->setUpdatesEnabled(true);
}

QWidget *Tchannelchild::createChannelPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet1"));

    m_title = lineEdit(m_texts, "title", nullptr, page);
    m_link = lineEdit(m_texts, "link", nullptr, page);
    m_description = lineEdit(m_texts, "description", nullptr, page);
    const char *editorHint = QT_TR_NOOP("Email address for person responsible for editorial content");
    const char *webmasterHint =
        QT_TR_NOOP("Email address for person responsible for technical issues relating to channel");
    const char *copyrightHint = QT_TR_NOOP("Copyright notice for content in the channel");
    const char *dateHint = QT_TR_NOOP("Publishing date of article");
    const char *ttlHint = QT_TR_NOOP("Number of minutes that indicates how long the channel can be cache for before "
                                     "the server refreshes it");
    m_managingeditor = lineEdit(m_texts, "managingeditor", editorHint, page);
    m_webmaster = lineEdit(m_texts, "webmaster", webmasterHint, page);
    m_copyright = lineEdit(m_texts, "copyright", copyrightHint, page);
    m_pdate = lineEdit(m_texts, "pdate", dateHint, page);
    // Wide enough for a whole date stamp.
    m_pdate->setMinimumWidth(m_pdate->fontMetrics().horizontalAdvance(QStringLiteral("Wed, 28 Sep 2024 23:59:59 GMT"))
                             + 16);
    auto *dateButton =
        speedButton(m_texts, "SpeedButton9", QT_TR_NOOP("Now"), QT_TR_NOOP("Insert current date & time"), page);
    connect(dateButton, &QToolButton::clicked, this, &Tchannelchild::SpeedButton9Click);

    m_langualist = new QComboBox(page);
    m_langualist->setObjectName(QStringLiteral("langualist"));
    m_langualist->addItems(ChannelLanguages::entries());
    m_langualist->setCurrentIndex(ChannelLanguages::defaultIndex());
    m_langualist->setMaxVisibleItems(20);
    // Sized for a typical entry, not the longest one, so the page fits a small window.
    m_langualist->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_langualist->setMinimumContentsLength(12);
    m_langualist->view()->setMinimumWidth(m_langualist->view()->sizeHintForColumn(0) + 24);

    m_ttl = new QComboBox(page);
    m_ttl->setObjectName(QStringLiteral("ttl"));
    m_ttl->setEditable(true);
    m_ttl->setInsertPolicy(QComboBox::NoInsert);
    m_ttl->addItems({QStringLiteral("30"), QStringLiteral("60"), QStringLiteral("90"), QStringLiteral("120"),
                     QStringLiteral("150"), QStringLiteral("180"), QStringLiteral("210")});
    m_ttl->setCurrentText(QStringLiteral("30"));
    followLanguage(m_texts, m_ttl, ttlHint);
    m_ttl->setMinimumContentsLength(5);

    auto *grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    int row = 0;
    auto addRow = [&](const char *label, const char *hint, QWidget *field) {
        grid->addWidget(fieldLabel(m_texts, label, hint, page), row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    };
    addRow(QT_TR_NOOP("Channel title"), nullptr, m_title);
    addRow(QT_TR_NOOP("Link to channel's website"), nullptr, m_link);
    addRow(QT_TR_NOOP("Description of channel"), nullptr, m_description);
    addRow(QT_TR_NOOP("Managing editor"), editorHint, m_managingeditor);
    addRow(QT_TR_NOOP("Webmaster"), webmasterHint, m_webmaster);
    addRow(QT_TR_NOOP("Copyright"), copyrightHint, m_copyright);

    // Publishing date on one row; language and time to live share the next, so the page
    // still fits a window of 1024 pixels.
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(m_pdate, 1);
    dateRow->addWidget(dateButton);
    grid->addWidget(fieldLabel(m_texts, QT_TR_NOOP("Publishing date"), dateHint, page), row, 0);
    grid->addLayout(dateRow, row, 1);
    ++row;
    auto *languageRow = new QHBoxLayout;
    languageRow->addWidget(m_langualist, 1);
    languageRow->addSpacing(12);
    languageRow->addWidget(fieldLabel(m_texts, QT_TR_NOOP("Time to live (TTL)"), ttlHint, page));
    languageRow->addWidget(m_ttl);
    grid->addWidget(fieldLabel(m_texts, QT_TR_NOOP("Language"), nullptr, page), row, 0);
    grid->addLayout(languageRow, row, 1);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(pageHeading(m_texts, QT_TR_NOOP("Channel information "), page));
    layout->addLayout(grid);
    layout->addStretch();
    return page;
}

QWidget *Tchannelchild::createNewItemPage()
{
    ItemPageNames names{"TabSheet3",
                        "itemtitle",
                        "itemlink",
                        "linkbutton",
                        "SpeedButton12",
                        "publishdate",
                        "SpeedButton3",
                        "idescription",
                        "category",
                        "Author",
                        "SpeedButton2",
                        "SpeedButton1",
                        QT_TR_NOOP("New feed item"),
                        QT_TR_NOOP("Short descriptive text of article (500 chars max)"),
                        QT_TR_NOOP("Category of article"),
                        QT_TR_NOOP("The authors name and email address (name (emailaddress))"),
                        QT_TR_NOOP("Clear"),
                        QT_TR_NOOP("Clear entries in edit boxes"),
                        QT_TR_NOOP("Add item to feed"),
                        QT_TR_NOOP("Add item to feed")};
    const ItemPage p = buildItemPage(m_texts, names, this);
    m_itemtitle = p.title;
    m_itemlink = p.link;
    m_publishdate = p.date;
    m_idescription = p.description;
    m_category = p.category;
    m_author = p.author;

    connect(p.rightButton, &QToolButton::clicked, this, &Tchannelchild::SpeedButton1Click);
    connect(p.leftButton, &QToolButton::clicked, this, &Tchannelchild::SpeedButton2Click);
    connect(p.dateButton, &QToolButton::clicked, this,
            [this] { m_publishdate->setText(fromBytes(ChannelText::datestamp(Clock::current().now()))); });
    connect(p.localButton, &QToolButton::clicked, this, [this] { linkLocalDocument(m_itemlink); });
    connect(p.historyButton, &QToolButton::clicked, this, [this] { linkFromHistory(m_itemlink, 0); });
    m_category->installEventFilter(this);
    m_category->lineEdit()->installEventFilter(this);

    m_newEpisode = new EpisodeFieldsWidget(
        QStringLiteral("n_"), [this] { return fromBytes(ShowItems::mediaAddress(m_tree)); }, p.page);
    p.layout->insertWidget(2, m_newEpisode); // below the boxes, above the buttons
    m_itemGrids[0] = p.grid;
    alignLabels(p.grid, m_newEpisode);
    setTabOrder(m_author, m_newEpisode->firstInTabOrder());
    setTabOrder(m_newEpisode->lastInTabOrder(), p.leftButton);
    setTabOrder(p.leftButton, p.rightButton);
    p.layout->addWidget(createArticlePane(0), 1);
    return p.page;
}

QWidget *Tchannelchild::createEditItemPage()
{
    ItemPageNames names{"TabSheet4",
                        "u_title",
                        "u_link",
                        "SpeedButton13",
                        "SpeedButton14",
                        "u_publishdate",
                        "SpeedButton4",
                        "u_description",
                        "u_category",
                        "u_author",
                        "SpeedButton6",
                        "SpeedButton5",
                        QT_TR_NOOP("Edit selected feed item data"),
                        nullptr,
                        nullptr,
                        nullptr,
                        QT_TR_NOOP("Cancel"),
                        QT_TR_NOOP("Cancel without making changes"),
                        QT_TR_NOOP("Update feed items"),
                        QT_TR_NOOP("Update feed items")};
    const ItemPage p = buildItemPage(m_texts, names, this);
    m_utitle = p.title;
    m_ulink = p.link;
    m_upublishdate = p.date;
    m_udescription = p.description;
    m_ucategory = p.category;
    m_uauthor = p.author;

    connect(p.rightButton, &QToolButton::clicked, this, &Tchannelchild::SpeedButton5Click);
    connect(p.leftButton, &QToolButton::clicked, this, &Tchannelchild::SpeedButton6Click);
    connect(p.dateButton, &QToolButton::clicked, this,
            [this] { m_upublishdate->setText(fromBytes(ChannelText::datestamp(Clock::current().now()))); });
    connect(p.localButton, &QToolButton::clicked, this, [this] { linkLocalDocument(m_ulink); });
    connect(p.historyButton, &QToolButton::clicked, this, [this] { linkFromHistory(m_ulink, 1); });

    m_editEpisode = new EpisodeFieldsWidget(
        QStringLiteral("u_"), [this] { return fromBytes(ShowItems::mediaAddress(m_tree)); }, p.page);
    p.layout->insertWidget(2, m_editEpisode);
    m_itemGrids[1] = p.grid;
    alignLabels(p.grid, m_editEpisode);
    setTabOrder(m_uauthor, m_editEpisode->firstInTabOrder());
    setTabOrder(m_editEpisode->lastInTabOrder(), p.leftButton);
    setTabOrder(p.leftButton, p.rightButton);
    p.layout->addWidget(createArticlePane(1), 1);
    return p.page;
}

QWidget *Tchannelchild::createPodcastPage()
{
    m_podcastPage = new PodcastPage(this);
    connect(m_podcastPage, &PodcastPage::edited, this, &Tchannelchild::podcastPageEdited);
    // The tree may have changed elsewhere (attribute table, item edits): the page shows it as it is.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_pages->widget(index) == m_podcastPage)
            fillPodcastPage();
    });
    return m_podcastPage;
}

QWidget *Tchannelchild::createArticlePane(int pane)
{
    static const ArticlePane::Names names[2] = {
        {"new_article_area", "new_article", "boldbutton", "italicbutton", "underlinebutton", "strikeoutbutton",
         "alignleftbutton", "aligncenterbutton", "alignrightbutton", "hyperlinkbutton", "imagebutton", "SpeedButton10",
         "SpeedButton11"},
        {"edit_article_area", "edit_article", "SpeedButton15", "SpeedButton16", "SpeedButton17", "SpeedButton18",
         "SpeedButton19", "SpeedButton20", "SpeedButton21", "SpeedButton22", "SpeedButton23", "SpeedButton24",
         "SpeedButton25"},
    };
    m_articlePanes[pane] = new ArticlePane(names[pane], m_shell, this);
    return m_articlePanes[pane];
}

QWidget *Tchannelchild::createToolBar()
{
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setMovable(false);

    auto addButton = [&](const char *name, const char *text, const char *hint, QStyle::StandardPixmap icon) {
        auto *button = new QToolButton(bar);
        button->setObjectName(QLatin1String(name));
        m_texts.add([button, text, hint] {
            button->setText(translated(text));
            button->setToolTip(translated(hint));
        });
        button->setIcon(style()->standardIcon(icon));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bar->addWidget(button);
        return button;
    };
    connect(addButton("ToolButton2", QT_TR_NOOP("&Save feed"), QT_TR_NOOP("Process, export,  & save feed information"),
                      QStyle::SP_DialogSaveButton),
            &QToolButton::clicked, this, &Tchannelchild::save);
    connect(addButton("ToolButton4", QT_TR_NOOP("Save feed as"), QT_TR_NOOP("Save as"), QStyle::SP_DriveFDIcon),
            &QToolButton::clicked, this, &Tchannelchild::saveAs);
    connect(addButton("ToolButton3", QT_TR_NOOP("Close without saving"), QT_TR_NOOP("Close file without saving"),
                      QStyle::SP_DialogCloseButton),
            &QToolButton::clicked, this, &Tchannelchild::closeWithoutSaving);
    bar->addSeparator();
    connect(addButton("ToolButton5", QT_TR_NOOP("Export to Blog"), QT_TR_NOOP("Exports this feed to your blog"),
                      QStyle::SP_ArrowForward),
            &QToolButton::clicked, this, &Tchannelchild::exporttoblog);
    return bar;
}

void Tchannelchild::readregistry()
{
    m_loadArticle = SettingsStore().flag(QStringLiteral("loadarticle")).value_or(false);
}

void Tchannelchild::load_article(int pane, const QString &address)
{
    if (pane < 0 || pane > 1)
        return;
    m_articlePanes[pane]->load(address);
    // A close that came while loading stopped the loads; it happens once they have unwound.
    if (m_closeAfterLoading && !isLoadingArticle()) {
        m_closeAfterLoading = false;
        QTimer::singleShot(0, this, [this] {
            if (auto *window = qobject_cast<QMdiSubWindow *>(parentWidget()))
                window->close();
            else
                close();
        });
    }
}

bool Tchannelchild::isLoadingArticle() const
{
    return m_articlePanes[0]->isLoading() || m_articlePanes[1]->isLoading();
}

void Tchannelchild::exporttoblog()
{
    Tfrm_rss2blog window(this);
    window.tree().copyFrom(m_tree);
    window.exec();
}

bool Tchannelchild::setform(FormMode mode, const QString &path)
{
    m_quiet = true;
    bool ok = true;
    if (mode == FormMode::New) {
        const QDateTime now = Clock::current().now();
        m_publishdate->setText(fromBytes(ChannelText::datestamp(now)));
        m_title->setText(QLatin1String(ChannelTree::kNewTitle));
        m_link->setText(QLatin1String(ChannelTree::kNewLink));
        m_description->setText(QLatin1String(ChannelTree::kNewDescription));
        m_tree.buildNewChannel(toBytes(m_title->text()), toBytes(m_link->text()), toBytes(m_description->text()), now);
        m_rsstree->expandAll();
    } else {
        ChannelBoxValues values;
        QString error;
        ok = ChannelDocumentLoading::parserssfile(m_tree, path, values, &error);
        if (ok)
            fillChannelBoxes(values);
        m_rsstree->collapseAll();
        if (!ok)
            Prompts::current().error(this, tr("Open file"), error);
    }
    fillPodcastPage();
    m_quiet = false;
    setWindowModified(false);
    return ok;
}

void Tchannelchild::fillChannelBoxes(const ChannelBoxValues &values)
{
    const struct
    {
        const std::optional<QByteArray> &value;
        QLineEdit *box;
    } boxes[] = {
        {values.title, m_title},
        {values.link, m_link},
        {values.description, m_description},
        {values.webmaster, m_webmaster},
        {values.managingeditor, m_managingeditor},
        {values.copyright, m_copyright},
    };
    for (const auto &entry : boxes) {
        if (entry.value)
            entry.box->setText(fromBytes(*entry.value));
    }
    if (values.language) {
        m_langualist->setCurrentIndex(ChannelLanguages::indexForValue(
            ChannelLanguages::entries(), fromBytes(*values.language), m_langualist->currentIndex()));
    }
}

// ---------------------------------------------------------------------------------------------
// Channel page

void Tchannelchild::connectChannelBoxes()
{
    for (QLineEdit *box : {m_title, m_link, m_description, m_managingeditor, m_webmaster, m_copyright, m_pdate})
        box->installEventFilter(this);
    connect(m_langualist, &QComboBox::currentIndexChanged, this, &Tchannelchild::langualistChange);
    connect(m_ttl, &QComboBox::editTextChanged, this, &Tchannelchild::ttlChange);
}

bool Tchannelchild::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (auto *box = qobject_cast<QLineEdit *>(watched); box && box->parentWidget() == m_channelPage)
            channelBoxExit(box);
    } else if (event->type() == QEvent::KeyRelease && isEnterKey(event)) {
        if (watched == m_managingeditor)
            channelBoxExit(m_managingeditor); // managingeditorKeyUp
        else if (watched == m_category || watched == m_category->lineEdit())
            categoryKeyUp();
    }
    return QWidget::eventFilter(watched, event);
}

void Tchannelchild::writeChannelElement(const QByteArray &name, const QString &text)
{
    if (m_quiet)
        return;
    const QByteArray value = toBytes(text);
    // Passing through a box without changing it is not an edit.
    ChannelNode *element = m_tree.findelement(name);
    if (!element) {
        m_tree.setelementvalue(name, value);
        return;
    }
    // The box shows the last element of its name (as opening fills it), the first one takes an
    // edit: a feed with a second, attributes-only <link/> must not lose its link on the way.
    if (value == ChannelDocumentLoading::shownValue(m_tree, name)
        || (element->childCount() > 0 && ChannelAttributes::boxText(*element) == value))
        return;
    ChannelAttributes::setBoxText(m_tree, element, value);
}

// titleExit, linkExit, descriptionExit, managingeditorExit, webmasterExit, copyrightExit, pdateExit
void Tchannelchild::channelBoxExit(QLineEdit *box)
{
    const struct
    {
        QLineEdit *box;
        const char *element;
    } elements[] = {
        {m_title, "Title"},
        {m_link, "Link"},
        {m_description, "Description"},
        {m_managingeditor, "ManagingEditor"},
        {m_webmaster, "WebMaster"},
        {m_copyright, "Copyright"},
        {m_pdate, "pubDate"},
    };
    for (const auto &entry : elements) {
        if (entry.box == box)
            writeChannelElement(entry.element, box->text());
    }
}

// A toolbar button takes no focus, so the box being typed in has not been left yet.
void Tchannelchild::commitFocusedChannelBox()
{
    if (auto *box = qobject_cast<QLineEdit *>(focusWidget()); box && box->parentWidget() == m_channelPage)
        channelBoxExit(box);
}

void Tchannelchild::SpeedButton9Click()
{
    m_pdate->setText(fromBytes(ChannelText::datestamp(Clock::current().now())));
    channelBoxExit(m_pdate);
}

void Tchannelchild::langualistChange()
{
    writeChannelElement("Language", ChannelLanguages::code(m_langualist->currentText()));
}

void Tchannelchild::ttlChange()
{
    writeChannelElement("ttl", m_ttl->currentText());
}

// ---------------------------------------------------------------------------------------------
// Podcast page

void Tchannelchild::fillPodcastPage()
{
    const bool quiet = m_quiet;
    m_quiet = true;
    m_podcastPage->setFields(ShowItems::read(m_tree));
    m_quiet = quiet;
}

void Tchannelchild::podcastPageEdited()
{
    if (m_quiet)
        return;
    const QByteArray language = ChannelTree::elementvalue(m_tree.findelement(PodcastNames::kLanguage));
    ShowItems::write(m_tree, m_podcastPage->fields());
    // The channel page shows the language too.
    const QByteArray written = ChannelTree::elementvalue(m_tree.findelement(PodcastNames::kLanguage));
    if (written != language) {
        m_quiet = true;
        m_langualist->setCurrentIndex(ChannelLanguages::indexForValue(ChannelLanguages::entries(), fromBytes(written),
                                                                      m_langualist->currentIndex()));
        m_quiet = false;
    }
}

// ---------------------------------------------------------------------------------------------
// Saving, closing, validating

QString Tchannelchild::askSaveTarget()
{
    QString path =
        Prompts::current().saveFileName(this, tr("Save feed"), QString(), tr("RSS files (*.rss);;XML file (*.xml)"));
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".rss");
    return path;
}

bool Tchannelchild::save()
{
    commitFocusedChannelBox();
    QString target = caption();
    if (ChannelText::upperContains(toBytes(caption()), "UNTITLED")) {
        target = askSaveTarget();
        if (target.isEmpty())
            return false;
        setCaption(target);
    }
    return writeFeed(target);
}

bool Tchannelchild::saveAs()
{
    commitFocusedChannelBox();
    const QString target = askSaveTarget();
    if (target.isEmpty())
        return false;
    setCaption(target);
    return writeFeed(target);
}

// A document from before items were made with guids: the writer gives its last item a new
// guid on every save. Offered once per document; the document remembers it was.
void Tchannelchild::offerPermanentGuids()
{
    const int missing = EpisodeItems::itemsWithoutGuid(m_tree);
    if (missing == 0 || ChannelAttributes::documentSetting(m_tree, PodcastNames::kGuidOfferedSetting))
        return;
    const auto answer = Prompts::current().ask(
        this, Prompts::Icon::Question, tr("Save feed"),
        tr("Items without a guid: %1.\nEvery save gives the feed's last item a new guid, and podcast apps take it "
           "for a new episode.\n\nGive every item a permanent guid?")
            .arg(missing),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    ChannelAttributes::setDocumentSetting(m_tree, PodcastNames::kGuidOfferedSetting, QByteArray("yes"));
    if (answer == QMessageBox::Yes)
        EpisodeItems::giveEveryItemAGuid(m_tree);
}

bool Tchannelchild::writeFeed(const QString &target)
{
    offerPermanentGuids();
    RssWriterOutlets outlets;
    if (m_shell) {
        outlets.status = [this](const QString &text) { m_shell->statusmsg(text); };
        outlets.progressMaximum = [this](int maximum) { m_shell->setProgressMaximum(maximum); };
        outlets.progressPosition = [this](int position) { m_shell->setProgressPosition(position); };
    }
    outlets.handlePendingMessages = [] { QCoreApplication::processEvents(); };

    QString error;
    m_saving = true;
    const bool ok = RssWriter(Clock::current()).export_rssfile(m_tree, target, outlets, &error);
    m_saving = false;
    if (!ok) {
        if (m_shell)
            m_shell->setProgressPosition(0);
        Prompts::current().error(this, tr("Save feed"), error);
        return false;
    }
    setWindowModified(false);
    if (m_shell)
        m_shell->addRecentFile(RssWriter::withExtension(target, QStringLiteral(".rds")));
    return true;
}

void Tchannelchild::closeWithoutSaving()
{
    setWindowModified(false);
    if (auto *window = qobject_cast<QMdiSubWindow *>(parentWidget()))
        window->close();
    else
        close();
}

void Tchannelchild::closeEvent(QCloseEvent *event)
{
    // The writer handles events while it works; the window must outlive it.
    if (m_saving) {
        event->ignore();
        return;
    }
    // The article loads wait in event loops of their own, inside this window's functions.
    if (isLoadingArticle()) {
        m_closeAfterLoading = true;
        for (ArticlePane *pane : m_articlePanes)
            pane->abortLoad();
        event->ignore();
        return;
    }
    if (isWindowModified() && !askToSaveChanges()) {
        event->ignore();
        return;
    }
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
    if (!QFileInfo(caption()).isFile()) {
        Prompts::current().warning(this, tr("Validate feed"), tr("File does not exist, or has not been saved yet!"));
        return;
    }
    Tfrm_validator::execValidator(this, RssWriter::withExtension(caption(), QStringLiteral(".xml")));
}

void Tchannelchild::treeChanged()
{
    if (!m_quiet)
        setWindowModified(true);
}

// ---------------------------------------------------------------------------------------------
// Item editor

ChannelNode *Tchannelchild::selectedNode() const
{
    const QModelIndex current = m_rsstree->currentIndex();
    if (!current.isValid() || !m_rsstree->selectionModel()->isSelected(current))
        return nullptr;
    return m_model->nodeFromIndex(current);
}

void Tchannelchild::showPage(QWidget *page)
{
    m_pages->setCurrentWidget(page);
}

void Tchannelchild::setEditPageVisible(bool visible)
{
    m_pages->setTabVisible(m_pages->indexOf(m_editPage), visible);
}

void Tchannelchild::SpeedButton1Click()
{
    if (m_itemtitle->text().isEmpty()) {
        Prompts::current().information(this, tr("Information"), tr("No link title entered!, please correct."));
        return;
    }
    if (m_itemlink->text().isEmpty()) {
        Prompts::current().information(this, tr("Information"), tr("No link entered!, please correct."));
        return;
    }
    ItemFields fields;
    fields.title = toBytes(m_itemtitle->text());
    fields.link = toBytes(m_itemlink->text());
    fields.pubDate = toBytes(m_publishdate->text());
    fields.description = toBytes(m_idescription->toPlainText());
    fields.category = toBytes(m_category->currentText());
    fields.author = toBytes(m_author->text());
    EpisodeItems::addEpisode(m_tree, fields, m_newEpisode->fields());

    // Category and author stay for the next item, and of the episode its season and flag.
    m_itemlink->clear();
    m_itemtitle->clear();
    m_publishdate->clear();
    m_idescription->clear();
    EpisodeFields next;
    next.season = m_newEpisode->fields().season;
    next.explicitFlag = m_newEpisode->fields().explicitFlag;
    m_newEpisode->setFields(next);
}

void Tchannelchild::SpeedButton2Click()
{
    m_itemlink->clear();
    m_itemtitle->clear();
    m_publishdate->clear();
    m_idescription->clear();
    m_author->clear();
    m_category->setEditText(QString());
    m_newEpisode->clear();
}

void Tchannelchild::rsstreeClick()
{
    ChannelNode *node = selectedNode();
    if (!node)
        return;
    if (node->childCount() < 3) {
        showPage(m_channelPage);
        return;
    }
    if (ChannelItems::opensItemEditor(*node)) {
        setEditPageVisible(true);
        showPage(m_editPage);
        m_editedItem = QPersistentModelIndex(m_model->indexFromNode(node));

        // The page shows this item only, never what the previous one left behind.
        const ItemReadout item = ChannelItems::readItem(*node);
        const auto show = [](QLineEdit *box, const std::optional<QByteArray> &value) {
            box->setText(value ? fromBytes(*value) : QString());
        };
        show(m_utitle, item.title);
        show(m_ulink, item.link);
        show(m_upublishdate, item.pubDate);
        show(m_uauthor, item.author);
        const QString description = item.description ? fromBytes(*item.description) : QString();
        m_udescription->setProperty(kLoadedLengthProperty, int(description.size()));
        m_udescription->setPlainText(description);
        m_ucategory->setEditText(item.category ? fromBytes(*item.category) : QString());
        m_editEpisode->setFields(EpisodeItems::read(*node));

        if (m_loadArticle)
            load_article(1, m_ulink->text());
    }
    if (ChannelItems::opensImageEditor(*node))
        editImage(node);
}

void Tchannelchild::editImage(ChannelNode *image)
{
    Tfrm_imageedit dialog(this);
    dialog.setFields(ChannelItems::readImage(*image));
    const QPersistentModelIndex handle(m_model->indexFromNode(image));
    if (dialog.exec() == QDialog::Accepted && handle.isValid())
        ChannelItems::writeImage(m_tree, m_model->nodeFromIndex(handle), dialog.fields());
}

void Tchannelchild::Deletesection1Click()
{
    ChannelNode *node = selectedNode();
    if (!node)
        return;
    if (!ChannelItems::mayDelete(*node)) {
        Prompts::current().information(this, tr("Information"),
                                       tr("Cannot remove channel information, you can only delete channel items."));
        return;
    }
    m_tree.removeNode(node);
}

void Tchannelchild::deleteSelectedWithQuestion()
{
    ChannelNode *node = selectedNode();
    if (!node)
        return;
    // Channel information cannot go; Deletesection1Click says so without a question first.
    if (ChannelItems::mayDelete(*node)
        && Prompts::current().ask(this, Prompts::Icon::Warning, tr("Confirm"),
                                  tr("Are you sure you want to delete this section?"),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return;
    Deletesection1Click();
}

void Tchannelchild::showTreeMenuAtSelection()
{
    const QRect row = m_rsstree->visualRect(m_rsstree->currentIndex());
    const QPoint at = row.isValid() ? row.bottomLeft() : QPoint(0, 0);
    m_popup->popup(m_rsstree->viewport()->mapToGlobal(at));
}

void Tchannelchild::SpeedButton5Click()
{
    if (!m_editedItem.isValid()) {
        Prompts::current().information(this, tr("Information"),
                                       tr("The item you were editing has been deleted from the channel, so there is "
                                          "nothing to update. Use \"New feed item\" to add it again."));
        return;
    }
    ItemFields fields;
    fields.title = toBytes(m_utitle->text());
    fields.link = toBytes(m_ulink->text());
    fields.pubDate = toBytes(m_upublishdate->text());
    fields.description = toBytes(m_udescription->toPlainText());
    fields.category = toBytes(m_ucategory->currentText());
    fields.author = toBytes(m_uauthor->text());
    ChannelNode *item = ChannelItems::replaceItem(m_tree, m_model->nodeFromIndex(m_editedItem), fields);
    EpisodeItems::write(m_tree, item, m_editEpisode->fields());
    showPage(m_newPage);
    setEditPageVisible(false);
}

void Tchannelchild::SpeedButton6Click()
{
    showPage(m_newPage);
    setEditPageVisible(false);
}

void Tchannelchild::linkLocalDocument(QLineEdit *target)
{
    const QString file = Prompts::current().openFileName(this, tr("Link local document"), QString(),
                                                         tr("Web files (*.htm? *.asp *.php?)"));
    if (file.isEmpty())
        return;
    QString link = m_link->text();
    if (!link.endsWith(u'/'))
        link += u'/';
    target->setText(link + QFileInfo(file).fileName());
    Prompts::current().information(this, tr("Information"),
                                   tr("The local filename has been linked to the main channel link.") + u'\n'
                                       + tr("Make sure you upload this file to that exact location!"));
}

void Tchannelchild::linkFromHistory(QLineEdit *target, int articlePane)
{
    Tfrm_iehistory picker(this);
    if (picker.exec() != QDialog::Accepted)
        return;
    target->setText(picker.chosenLink());
    if (m_loadArticle)
        load_article(articlePane, picker.chosenLink());
}

void Tchannelchild::categoryKeyUp()
{
    const QString text = m_category->currentText();
    if (text.isEmpty() || !ItemCategories::insertSorted(m_categories, text))
        return;
    showCategories();
    QString error;
    if (!ItemCategories::save(m_categories, ItemCategories::filePath(), &error))
        Prompts::current().error(this, tr("Category"), error);
}

// Both item pages offer the same categories; each keeps the text being typed.
void Tchannelchild::showCategories()
{
    for (QComboBox *box : {m_category, m_ucategory}) {
        const QString text = box->currentText();
        const QSignalBlocker blocker(box);
        box->clear();
        box->addItems(m_categories);
        box->setEditText(text);
    }
}
