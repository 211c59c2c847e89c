#include "gui/blog/Tfrm_article.h"

#include "gui/blog/BlogAuthorSetting.h"
#include "gui/blog/Tfrm_blogconfig.h"
#include "gui/blog/Tfrm_postblogger.h"
#include "gui/blog/Tfrm_publishblog.h"
#include "core/blog/BlogDates.h"
#include "core/blog/BlogPictures.h"
#include "core/blog/BlogText.h"
#include "core/net/WebPageFetch.h"
#include "core/common/AppFolder.h"
#include "core/common/Clock.h"
#include "gui/common/FormatIcons.h"
#include "gui/common/HtmlEditSurface.h"
#include "gui/common/Tfrm_iehistory.h"
#include "gui/common/Localizer.h"
#include "gui/common/Prompts.h"
#include "gui/common/ShellServices.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kKeyRole = Qt::UserRole;

QIcon colorSwatch(const QColor &color)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    painter.drawRect(0, 0, 13, 13);
    return QIcon(pixmap);
}

QStringList readCategoryLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression lineEnds(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = QString::fromLocal8Bit(file.read(1024 * 1024)).split(lineEnds);
    lines.removeAll(QString());
    return lines;
}

// Selects the row of the entry with `key` again after the lists were reloaded.
void selectKey(QTreeWidget *list, qint64 key)
{
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = list->topLevelItem(row);
        if (item->data(0, kKeyRole).toLongLong() == key) {
            list->setCurrentItem(item);
            return;
        }
    }
}

// A row of the entry lists; `icons` holds the active and the archived entries' icon.
QTreeWidgetItem *newListItem(const TBlogListRow &row, const QIcon (&icons)[2])
{
    auto *item = new QTreeWidgetItem(QStringList{QString::number(row.id), row.date, row.time, row.author, row.title});
    item->setIcon(0, icons[row.archived == 0 ? 0 : 1]);
    item->setData(0, kKeyRole, row.key);
    return item;
}

} // namespace

Tfrm_article *Tfrm_article::open(QMdiArea *area, ShellServices *shell)
{
    auto *form = new Tfrm_article(shell);
    if (!form->FormCreate()) {
        delete form;
        return nullptr;
    }
    QMdiSubWindow *window = area->addSubWindow(form);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowIcon(form->windowIcon());
    form->FormShow();
    return form;
}

Tfrm_article::Tfrm_article(ShellServices *shell, QWidget *parent) : QMainWindow(parent), m_shell(shell)
{
    setObjectName(QStringLiteral("frm_article"));
    setWindowTitle(tr("Blog Tool"));
    setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    buildWindow();
    buildMenus();
    setMode(Mode::NewEntry);
    markDraftClean();

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &Tfrm_article::refreshStatusBar);
    m_timer->start();
}

Tfrm_article::~Tfrm_article() = default;

void Tfrm_article::buildWindow()
{
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter2"));
    splitter->addWidget(buildDataPane());
    splitter->addWidget(buildEntryPane());
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // Shares kept as the window grows: the lists get room for their titles at 1024 pixels.
    splitter->setSizes({560, 640});
    setCentralWidget(splitter);

    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    const char *initial[] = {QT_TR_NOOP("UnModified"), "00:00:00", "01/01/2003", ""};
    for (int i = 0; i < 4; ++i) {
        m_panels[i] = new QLabel(i == 0 ? tr(initial[i]) : QLatin1String(initial[i]), bar);
        m_panels[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i + 1));
        m_panels[i]->setMinimumWidth(i < 3 ? 90 : 0);
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
        bar->addWidget(m_panels[i], i < 3 ? 0 : 1);
    }
    setStatusBar(bar);
}

QToolButton *Tfrm_article::addToolButton(const QString &name, const QString &hint, const QIcon &icon)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setIcon(icon);
    button->setAutoRaise(true);
    button->setIconSize(QSize(18, 18));
    return button;
}

QWidget *Tfrm_article::buildDataPane()
{
    auto *pane = new QGroupBox(tr("Blog data"), this);
    pane->setObjectName(QStringLiteral("blogDataPane"));
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(6, 6, 6, 6);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    QToolButton *repairButton = addToolButton(QStringLiteral("SpeedButton13"), tr("Repair blogging database"),
                                              style()->standardIcon(QStyle::SP_BrowserReload));
    QToolButton *deleteButton = addToolButton(QStringLiteral("SpeedButton15"), tr("Delete selected entry"),
                                              style()->standardIcon(QStyle::SP_TrashIcon));
    QToolButton *publishButton = addToolButton(QStringLiteral("SpeedButton16"), tr("Publish Blog to your server"),
                                               style()->standardIcon(QStyle::SP_DriveNetIcon));
    QToolButton *configButton = addToolButton(QStringLiteral("SpeedButton18"), tr("Configure blog data"),
                                              style()->standardIcon(QStyle::SP_FileDialogInfoView));
    for (QToolButton *button : {repairButton, deleteButton, publishButton, configButton})
        buttons->addWidget(button);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(repairButton, &QToolButton::clicked, this, &Tfrm_article::repair);
    connect(deleteButton, &QToolButton::clicked, this, &Tfrm_article::deleteSelectedEntry);
    connect(publishButton, &QToolButton::clicked, this, &Tfrm_article::publish);
    connect(configButton, &QToolButton::clicked, this, &Tfrm_article::openBlogConfiguration);

    auto *splitter = new QSplitter(Qt::Vertical, pane);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    m_calendar = new QCalendarWidget(splitter);
    m_calendar->setObjectName(QStringLiteral("MonthCalendar1"));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    m_calendar->setLocale(Localizer::locale());
    m_calendar->setGridVisible(false);
    m_calendar->setToolTip(tr("Double-click a day to give the selected entry that date"));
    connect(m_calendar, &QCalendarWidget::activated, this, &Tfrm_article::redateSelectedEntry);

    m_pages = new QTabWidget(splitter);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    const QStringList columns{tr("ID"), tr("Date"), tr("Time"), tr("Author"), tr("Title")};
    for (QTreeWidget **list : {&m_bloglist, &m_archived}) {
        auto *tree = new QTreeWidget(m_pages);
        tree->setColumnCount(columns.size());
        tree->setHeaderLabels(columns);
        tree->setRootIsDecorated(false);
        tree->setUniformRowHeights(true);
        tree->setAlternatingRowColors(true);
        tree->setSelectionMode(QAbstractItemView::SingleSelection);
        tree->setSelectionBehavior(QAbstractItemView::SelectRows);
        tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tree->setContextMenuPolicy(Qt::ActionsContextMenu);
        tree->header()->setStretchLastSection(true);
        // As wide as their longest values, measured once, so that the titles keep the rest.
        const QFontMetrics metrics(tree->font());
        const int padding = metrics.averageCharWidth() * 2;
        const auto widest = [&metrics](std::initializer_list<const char *> samples) {
            int width = 0;
            for (const char *sample : samples)
                width = std::max(width, metrics.horizontalAdvance(QLatin1String(sample)));
            return width;
        };
        const int widths[] = {widest({"999"}) + padding + 20, // with its icon
                              widest({"12/31/2003", "31 Dec 2003"}) + padding,
                              widest({"12:59:59 PM", "23:59:59"}) + padding, widest({"Ann Author"}) + padding};
        for (int column = 0; column < 4; ++column)
            tree->setColumnWidth(column, widths[column]);
        *list = tree;
    }
    m_bloglist->setObjectName(QStringLiteral("bloglist"));
    m_archived->setObjectName(QStringLiteral("archived_blogs"));
    m_pages->addTab(m_bloglist, tr("Active Items"));
    m_pages->addTab(m_archived, tr("Archived items"));
    connect(m_bloglist, &QTreeWidget::itemDoubleClicked, this, &Tfrm_article::editSelectedEntry);
    connect(m_archived, &QTreeWidget::itemDoubleClicked, this, &Tfrm_article::viewSelectedArchivedEntry);

    const auto addListAction = [this](QTreeWidget *list, const QString &name, const QString &text,
                                      void (Tfrm_article::*slot)()) {
        auto *action = new QAction(text, list);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
        list->addAction(action);
    };
    addListAction(m_bloglist, QStringLiteral("editSelectedEntryAction"), tr("&Edit selected entry"),
                  &Tfrm_article::editSelectedEntry);
    addListAction(m_bloglist, QStringLiteral("deleteSelectedEntryAction"), tr("&Delete selected entry"),
                  &Tfrm_article::deleteSelectedEntry);
    addListAction(m_bloglist, QStringLiteral("createNewEntryAction"), tr("&Create new entry"),
                  &Tfrm_article::createNewEntry);
    addListAction(m_bloglist, QStringLiteral("toggleArchiveStatusAction"), tr("&Toggle archive status"),
                  &Tfrm_article::archiveSelectedEntry);
    addListAction(m_archived, QStringLiteral("restoreArchiveStatusAction"), tr("Toggle archive status"),
                  &Tfrm_article::restoreSelectedEntry);

    splitter->addWidget(m_calendar);
    splitter->addWidget(m_pages);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);
    return pane;
}

QWidget *Tfrm_article::buildEntryPane()
{
    auto *pane = new QWidget(this);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *information = new QGroupBox(tr("Blog information"), pane);
    information->setObjectName(QStringLiteral("blogInformationPane"));
    auto *form = new QFormLayout(information);
    form->setContentsMargins(8, 6, 8, 6);
    form->setVerticalSpacing(4);
    m_title = new QLineEdit(information);
    m_title->setObjectName(QStringLiteral("blogtitle"));
    m_category = new QComboBox(information);
    m_category->setObjectName(QStringLiteral("blogcategory"));
    m_category->setEditable(true);
    m_category->setInsertPolicy(QComboBox::NoInsert);
    m_author = new QLineEdit(information);
    m_author->setObjectName(QStringLiteral("author"));
    m_link = new QLineEdit(information);
    m_link->setObjectName(QStringLiteral("articlelink"));
    m_linkdes = new QLineEdit(information);
    m_linkdes->setObjectName(QStringLiteral("linkdes"));
    // Only a hint: left alone, the entry has no link description.
    m_linkdes->setPlaceholderText(tr("Enter link description here"));
    m_idlabel = new QLabel(information);
    m_idlabel->setObjectName(QStringLiteral("idlabel"));
    m_idlabel->hide();

    QToolButton *historyButton =
        addToolButton(QStringLiteral("SpeedButton14"), tr("Retrieve link from internet explorer cache"),
                      style()->standardIcon(QStyle::SP_FileDialogContentsView));
    connect(historyButton, &QToolButton::clicked, this, &Tfrm_article::takeLinkFromHistory);
    auto *linkRow = new QHBoxLayout;
    linkRow->setSpacing(2);
    linkRow->addWidget(m_link, 1);
    linkRow->addWidget(historyButton);

    form->addRow(tr("Title"), m_title);
    form->addRow(tr("Category"), m_category);
    form->addRow(tr("Author"), m_author);
    form->addRow(tr("Article link"), linkRow);
    form->addRow(tr("Link description"), m_linkdes);

    m_addtoblog = new QPushButton(tr("Save blog entry"), information);
    m_addtoblog->setObjectName(QStringLiteral("addtoblog"));
    m_addtoblog->setToolTip(tr("Add blog information to current article"));
    m_addtoblog->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_editblog = new QPushButton(tr("Save edited blog entry"), information);
    m_editblog->setObjectName(QStringLiteral("editblog"));
    m_editblog->setToolTip(tr("Save changes to blog database"));
    m_editblog->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_publishtoblogger = new QPushButton(tr("Blogger"), information);
    m_publishtoblogger->setObjectName(QStringLiteral("publishtoblogger"));
    m_publishtoblogger->setToolTip(tr("Publish your blog to Blogger"));
    m_publishtoblogger->setEnabled(false);
    m_publishtoblogger->hide();
    connect(m_addtoblog, &QPushButton::clicked, this, &Tfrm_article::saveNewEntry);
    connect(m_editblog, &QPushButton::clicked, this, &Tfrm_article::saveEditedEntry);
    connect(m_publishtoblogger, &QPushButton::clicked, this, [this] {
        Tfrm_postblogger window(this);
        window.exec();
    });
    auto *saveRow = new QHBoxLayout;
    saveRow->addWidget(m_idlabel);
    saveRow->addStretch(1);
    saveRow->addWidget(m_publishtoblogger);
    saveRow->addWidget(m_addtoblog);
    saveRow->addWidget(m_editblog);
    form->addRow(saveRow);
    layout->addWidget(information);

    auto *editorPane = new QGroupBox(tr("Blog Editor"), pane);
    editorPane->setObjectName(QStringLiteral("blogEditorPane"));
    auto *editorLayout = new QVBoxLayout(editorPane);
    editorLayout->setContentsMargins(6, 6, 6, 6);
    editorLayout->setSpacing(4);
    m_editor = new HtmlEditSurface(editorPane);
    m_editor->setObjectName(QStringLiteral("editor"));
    // Pictures are referenced relative to the template folder, where publishing finds them.
    m_editor->setResourceBase(QUrl::fromLocalFile(AppFolder::filePath(QStringLiteral("template")) + u'/'));
    editorLayout->addWidget(buildFormatBar());
    editorLayout->addWidget(m_editor, 1);
    layout->addWidget(editorPane, 1);
    return pane;
}

QWidget *Tfrm_article::buildFormatBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("formatBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    const QColor ink = palette().color(QPalette::ButtonText);

    struct TextButton
    {
        const char *name;
        const char *hint;
        const char *text;
        void (HtmlEditSurface::*action)();
    };
    const TextButton textButtons[] = {
        {"SpeedButton4", QT_TR_NOOP("Bold"), "B", &HtmlEditSurface::toggleBold},
        {"SpeedButton5", QT_TR_NOOP("Italics"), "I", &HtmlEditSurface::toggleItalic},
        {"SpeedButton6", QT_TR_NOOP("Underline"), "U", &HtmlEditSurface::toggleUnderline},
        {"SpeedButton7", QT_TR_NOOP("Strikethru"), "S", &HtmlEditSurface::toggleStrikeOut},
    };
    for (const TextButton &entry : textButtons) {
        QToolButton *button = addToolButton(QLatin1String(entry.name), tr(entry.hint), QIcon());
        button->setText(QLatin1String(entry.text));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setFixedWidth(26);
        QFont font = button->font();
        font.setBold(entry.action == &HtmlEditSurface::toggleBold);
        font.setItalic(entry.action == &HtmlEditSurface::toggleItalic);
        font.setUnderline(entry.action == &HtmlEditSurface::toggleUnderline);
        font.setStrikeOut(entry.action == &HtmlEditSurface::toggleStrikeOut);
        button->setFont(font);
        connect(button, &QToolButton::clicked, m_editor, entry.action);
        row->addWidget(button);
    }
    row->addSpacing(8);

    struct AlignButton
    {
        const char *name;
        const char *hint;
        Qt::Alignment alignment;
    };
    const AlignButton alignButtons[] = {{"SpeedButton8", QT_TR_NOOP("Align left"), Qt::AlignLeft},
                                        {"SpeedButton9", QT_TR_NOOP("Align center"), Qt::AlignHCenter},
                                        {"SpeedButton10", QT_TR_NOOP("Align right"), Qt::AlignRight}};
    for (const AlignButton &entry : alignButtons) {
        QToolButton *button =
            addToolButton(QLatin1String(entry.name), tr(entry.hint), FormatIcons::alignment(entry.alignment, ink));
        connect(button, &QToolButton::clicked, this,
                [this, alignment = entry.alignment] { m_editor->setParagraphAlignment(alignment); });
        row->addWidget(button);
    }
    row->addSpacing(8);

    QToolButton *imageButton =
        addToolButton(QStringLiteral("SpeedButton11"), tr("Insert image"), FormatIcons::image(ink));
    connect(imageButton, &QToolButton::clicked, m_editor, &HtmlEditSurface::insertImageDialog);
    // A click asks for an address, as before; the arrow also offers a picture from the disk.
    auto *imageMenu = new QMenu(imageButton);
    imageMenu->addAction(tr("From address..."), m_editor, &HtmlEditSurface::insertImageDialog)
        ->setObjectName(QStringLiteral("insertImageAddressAction"));
    imageMenu->addAction(tr("From file..."), this, &Tfrm_article::insertPictureFromFile)
        ->setObjectName(QStringLiteral("insertImageFileAction"));
    imageButton->setMenu(imageMenu);
    imageButton->setPopupMode(QToolButton::MenuButtonPopup);
    QToolButton *linkButton = addToolButton(QStringLiteral("SpeedButton12"), tr("Insert link"), FormatIcons::link(ink));
    connect(linkButton, &QToolButton::clicked, m_editor, &HtmlEditSurface::insertLinkDialog);
    row->addWidget(imageButton);
    row->addWidget(linkButton);
    row->addSpacing(8);

    m_fontcombo = new QComboBox(bar);
    m_fontcombo->setObjectName(QStringLiteral("fontcombo"));
    m_fontcombo->setToolTip(tr("Change font"));
    // Narrow enough that the entry lists beside the editor keep room for their titles.
    m_fontcombo->setMinimumContentsLength(8);
    m_fontcombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(m_fontcombo, &QComboBox::activated, this,
            [this](int index) { m_editor->setFontFamily(m_fontcombo->itemText(index)); });

    m_fontSize = new QComboBox(bar);
    m_fontSize->setObjectName(QStringLiteral("font_size"));
    m_fontSize->setToolTip(tr("Change fontsize"));
    m_fontSize->setEditable(true);
    m_fontSize->setInsertPolicy(QComboBox::NoInsert);
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 33, 36, 40, 48})
        m_fontSize->addItem(QString::number(size));
    m_fontSize->setCurrentText(m_lastFontSize);
    m_fontSize->setMinimumContentsLength(3);
    connect(m_fontSize, &QComboBox::activated, this, &Tfrm_article::applyFontSize);

    m_colors = new QComboBox(bar);
    m_colors->setObjectName(QStringLiteral("ColorComboBox1"));
    m_colors->setMinimumContentsLength(5);
    m_colors->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_colors->setToolTip(tr("Change text color"));
    const std::pair<const char *, QColor> colors[] = {
        {QT_TR_NOOP("Black"), QColor(0, 0, 0)},        {QT_TR_NOOP("Maroon"), QColor(128, 0, 0)},
        {QT_TR_NOOP("Green"), QColor(0, 128, 0)},      {QT_TR_NOOP("Olive"), QColor(128, 128, 0)},
        {QT_TR_NOOP("Navy"), QColor(0, 0, 128)},       {QT_TR_NOOP("Purple"), QColor(128, 0, 128)},
        {QT_TR_NOOP("Teal"), QColor(0, 128, 128)},     {QT_TR_NOOP("Gray"), QColor(128, 128, 128)},
        {QT_TR_NOOP("Silver"), QColor(192, 192, 192)}, {QT_TR_NOOP("Red"), QColor(255, 0, 0)},
        {QT_TR_NOOP("Lime"), QColor(0, 255, 0)},       {QT_TR_NOOP("Yellow"), QColor(255, 255, 0)},
        {QT_TR_NOOP("Blue"), QColor(0, 0, 255)},       {QT_TR_NOOP("Fuchsia"), QColor(255, 0, 255)},
        {QT_TR_NOOP("Aqua"), QColor(0, 255, 255)},     {QT_TR_NOOP("White"), QColor(255, 255, 255)}};
    for (const auto &[name, color] : colors)
        m_colors->addItem(colorSwatch(color), tr(name), color);
    // Only a click (or Enter) colours the text; moving through the list does not.
    connect(m_colors, &QComboBox::activated, this,
            [this](int index) { m_editor->setTextColor(m_colors->itemData(index).value<QColor>()); });

    row->addWidget(m_fontcombo);
    row->addWidget(m_fontSize);
    row->addWidget(m_colors);
    row->addSpacing(8);

    QToolButton *webButton =
        addToolButton(QStringLiteral("SpeedButton17"), QString(), style()->standardIcon(QStyle::SP_ArrowDown));
    webButton->setStatusTip(tr("Load a web page into the editor"));
    connect(webButton, &QToolButton::clicked, this, &Tfrm_article::loadWebPage);
    row->addWidget(webButton);
    row->addStretch(1);
    return bar;
}

void Tfrm_article::buildMenus()
{
    QMenu *file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    QAction *exit = file->addAction(tr("Exit Blog tool"), this, &Tfrm_article::closeWindow);
    exit->setObjectName(QStringLiteral("exitBlogToolAction"));
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    exit->setShortcutContext(Qt::WidgetWithChildrenShortcut);

    QMenu *edit = menuBar()->addMenu(tr("Edit"));
    edit->setObjectName(QStringLiteral("editMenu"));
    struct ClipboardEntry
    {
        const char *name;
        const char *text;
        const char *hint;
        const char *longHint;
        QKeySequence::StandardKey key;
        ClipboardAction action;
    };
    const ClipboardEntry entries[] = {
        {"copyAction", QT_TR_NOOP("&Copy"), QT_TR_NOOP("Copy"),
         QT_TR_NOOP("Copies the selection and puts it on the Clipboard"), QKeySequence::Copy, ClipboardAction::Copy},
        {"cutAction", QT_TR_NOOP("Cu&t"), QT_TR_NOOP("Cut"),
         QT_TR_NOOP("Cuts the selection and puts it on the Clipboard"), QKeySequence::Cut, ClipboardAction::Cut},
        {"pasteAction", QT_TR_NOOP("&Paste"), QT_TR_NOOP("Paste"), QT_TR_NOOP("Inserts Clipboard contents"),
         QKeySequence::Paste, ClipboardAction::Paste},
    };
    for (const ClipboardEntry &entry : entries) {
        auto *action = new QAction(tr(entry.text), this);
        action->setObjectName(QLatin1String(entry.name));
        action->setToolTip(tr(entry.hint));
        action->setStatusTip(tr(entry.longHint));
        action->setShortcut(entry.key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, [this, which = entry.action] { editClipboard(which); });
        edit->addAction(action);
    }

    QMenu *actions = menuBar()->addMenu(tr("&Blog Actions"));
    actions->setObjectName(QStringLiteral("blogActionsMenu"));
    actions->addAction(tr("Compact database"), this, &Tfrm_article::repair)
        ->setObjectName(QStringLiteral("compactDatabaseAction"));
    actions->addAction(tr("&Publish Blog"), this, &Tfrm_article::publish)
        ->setObjectName(QStringLiteral("publishBlogAction"));
}

namespace {

template <typename TextBox> void runClipboardAction(TextBox *box, int action)
{
    if (action == 0)
        box->copy();
    else if (action == 1)
        box->cut();
    else
        box->paste();
}

} // namespace

void Tfrm_article::editClipboard(ClipboardAction action)
{
    // The focused text box: line edits, the editable category list and both editor views.
    QWidget *focused = QApplication::focusWidget();
    if (!focused || !isAncestorOf(focused))
        return;
    if (auto *combo = qobject_cast<QComboBox *>(focused))
        focused = combo->lineEdit();
    const int which = int(action);
    if (auto *line = qobject_cast<QLineEdit *>(focused))
        runClipboardAction(line, which);
    else if (auto *text = qobject_cast<QTextEdit *>(focused))
        runClipboardAction(text, which);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(focused))
        runClipboardAction(plain, which);
}

void Tfrm_article::setMode(Mode mode)
{
    m_mode = mode;
    const bool viewing = mode == Mode::ViewArchived;
    m_addtoblog->setVisible(mode != Mode::EditEntry);
    m_addtoblog->setEnabled(!viewing);
    m_editblog->setVisible(mode == Mode::EditEntry);
    for (QLineEdit *field : {m_title, m_author, m_link, m_linkdes})
        field->setReadOnly(viewing);
    m_category->setEnabled(!viewing);
    m_editor->setReadOnly(viewing);
    if (mode == Mode::NewEntry)
        m_editKey = 0;
}

void Tfrm_article::closeWindow()
{
    if (auto *window = qobject_cast<QMdiSubWindow *>(parentWidget()))
        window->close();
    else
        close();
}

bool Tfrm_article::showFailure(bool ok)
{
    if (!ok)
        showDatabaseError();
    return ok;
}

void Tfrm_article::showDatabaseError()
{
    Prompts::current().error(this, tr("Blog database"), m_database.lastError());
}

bool Tfrm_article::ensureConnected()
{
    if (m_database.isConnected())
        return true;
    return showFailure(m_database.connect(TBlogDatabase::defaultPath()));
}

bool Tfrm_article::FormCreate()
{
    // A repair or re-dating runs this again: an entry being written keeps its category and author.
    const bool keepEntry = m_mode == Mode::EditEntry || isDraftModified();
    const QStringList fields = fieldTexts();
    const QStringList cleanFields = m_cleanFields;
    m_database.disconnect();
    m_calendar->setSelectedDate(Clock::current().now().date());
    if (!QFileInfo::exists(TBlogDatabase::defaultPath())) {
        Prompts::current().error(this, tr("Error"),
                                 tr("Blog database does not exist, please reinstall this program to ") + "\r\n"
                                     + tr("ensure that it's in the right location"));
        closeWindow();
        return false;
    }
    processtable();

    const QString categories = AppFolder::filePath(QStringLiteral("blogcats.dat"));
    if (QFileInfo::exists(categories)) {
        QStringList lines = readCategoryLines(categories);
        lines.sort(Qt::CaseInsensitive);
        m_category->clear();
        m_category->addItems(lines);
        m_category->setCurrentIndex(lines.isEmpty() ? -1 : 0);
    }

    {
        // Choosing the font here only fills the list; the editor keeps its font.
        const QSignalBlocker blocker(m_fontcombo);
        QStringList families = QFontDatabase::families();
        families.sort(Qt::CaseInsensitive);
        m_fontcombo->clear();
        m_fontcombo->addItems(families);
        m_fontcombo->setCurrentIndex(families.size() > 1 ? 1 : 0);
    }
    m_author->setText(m_authorName);
    if (keepEntry) {
        m_category->setCurrentText(fields.at(1));
        m_author->setText(fields.at(2));
        m_cleanFields = cleanFields;
    } else {
        // Nothing was being written: the reset fields are the new starting point.
        m_cleanFields = fieldTexts();
    }
    return true;
}

void Tfrm_article::FormShow()
{
    readregistry();
    clearentries();
    if (auto *window = qobject_cast<QMdiSubWindow *>(parentWidget()))
        window->showMaximized();
}

void Tfrm_article::readregistry()
{
    m_authorName = readBlogAuthorName();
    m_author->setText(m_authorName);
}

void Tfrm_article::processtable()
{
    // Only the listed columns are read; an entry's texts are read when it is opened.
    m_bloglist->clear();
    m_archived->clear();
    m_listsMark.clear();
    if (ensureConnected()) {
        const QString mark = m_database.outside_change_mark();
        const QIcon icons[2] = {style()->standardIcon(QStyle::SP_FileIcon),
                                style()->standardIcon(QStyle::SP_DirClosedIcon)};
        QList<QTreeWidgetItem *> active;
        QList<QTreeWidgetItem *> archived;
        const bool read = m_database.read_list_rows(TBlogDatabase::Table::Active, [&](const TBlogListRow &row) {
            active.append(newListItem(row, icons));
        }) && m_database.read_list_rows(TBlogDatabase::Table::Archived, [&](const TBlogListRow &row) {
            archived.append(newListItem(row, icons));
        });
        if (read) {
            m_bloglist->addTopLevelItems(active);
            m_archived->addTopLevelItems(archived);
            m_listsMark = mark;
        } else {
            qDeleteAll(active);
            qDeleteAll(archived);
            showDatabaseError();
        }
    }
    showEntryCount();
}

void Tfrm_article::showEntryCount()
{
    setWindowTitle(tr("BlogTool - %1 Blog entries in database")
                       .arg(m_bloglist->topLevelItemCount() + m_archived->topLevelItemCount()));
}

void Tfrm_article::refreshListsAfterSave(qint64 key)
{
    const QString mark = m_database.outside_change_mark();
    const auto row = !mark.isEmpty() && mark == m_listsMark
                         ? m_database.read_list_row(TBlogDatabase::Table::Active, key)
                         : std::nullopt;
    if (!row) {
        processtable();
        return;
    }
    QTreeWidgetItem *item = nullptr;
    for (int i = m_bloglist->topLevelItemCount() - 1; i >= 0 && !item; --i) {
        if (m_bloglist->topLevelItem(i)->data(0, kKeyRole).toLongLong() == key)
            item = m_bloglist->topLevelItem(i);
    }
    const int count = m_bloglist->topLevelItemCount();
    const QIcon icons[2] = {style()->standardIcon(QStyle::SP_FileIcon),
                            style()->standardIcon(QStyle::SP_DirClosedIcon)};
    if (item) {
        const QTreeWidgetItem *fresh = newListItem(*row, icons);
        for (int column = 0; column < fresh->columnCount(); ++column)
            item->setText(column, fresh->text(column));
        item->setIcon(0, fresh->icon(0));
        delete fresh;
    } else if (count == 0 || m_bloglist->topLevelItem(count - 1)->data(0, kKeyRole).toLongLong() < key) {
        // A new record's key is above every other: the list is in key order.
        m_bloglist->addTopLevelItem(newListItem(*row, icons));
    } else {
        processtable();
        return;
    }
    // As after reading the lists again: nothing selected or current, both scrolled to the top.
    for (QTreeWidget *list : {m_bloglist, m_archived}) {
        list->selectionModel()->clear();
        list->scrollToTop();
        list->horizontalScrollBar()->setValue(0);
    }
    showEntryCount();
}

void Tfrm_article::reloadAllLists()
{
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *tool = qobject_cast<Tfrm_article *>(widget);
        if (tool && !tool->m_repairing)
            tool->processtable();
    }
}

void Tfrm_article::clearentries()
{
    m_editor->clear();
    m_title->clear();
    m_link->clear();
    m_linkdes->clear();
    // An archived entry on view is put away with the fields that showed it.
    if (m_mode == Mode::ViewArchived)
        setMode(Mode::NewEntry);
    markDraftClean();
}

void Tfrm_article::compact_db()
{
    showFailure(m_database.compact_db());
}

void Tfrm_article::createNewEntry()
{
    if (!askToSaveDraft())
        return;
    clearentries();
    m_author->setText(m_authorName);
    m_title->setText(tr("Enter title here"));
    if (m_category->count() > 0)
        m_category->setCurrentIndex(0);
    setMode(Mode::NewEntry);
    markDraftClean();
}

std::optional<TBlogEntry> Tfrm_article::selectedEntry(QTreeWidget *list, TBlogDatabase::Table table)
{
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    if (selected.isEmpty() || !ensureConnected())
        return std::nullopt;
    const qint64 key = selected.first()->data(0, kKeyRole).toLongLong();
    auto entry = m_database.find_entry_by_key(table, key);
    if (!entry) {
        if (!m_database.lastError().isEmpty())
            showDatabaseError();
        else
            Prompts::current().information(this, tr("Blog Tool"),
                                           tr("This entry is no longer in the blog database; another window has "
                                              "changed it. The lists are reloaded."));
        processtable();
    }
    return entry;
}

void Tfrm_article::fillFields(const TBlogEntry &entry)
{
    m_link->setText(entry.link);
    m_title->setText(entry.title);
    m_category->setCurrentText(entry.category);
    m_idlabel->setText(QString::number(entry.id));
    m_editor->setBodyHtml(entry.blogtext);
    m_author->setText(entry.author);
    // Older entries stored the hint itself as their description.
    m_linkdes->setText(entry.linkdes == m_linkdes->placeholderText()
                               || entry.linkdes == QLatin1String("Enter link description here")
                           ? QString()
                           : entry.linkdes);
    markDraftClean();
}

void Tfrm_article::editSelectedEntry()
{
    if (m_repairing)
        return;
    const auto entry = selectedEntry(m_bloglist, TBlogDatabase::Table::Active);
    if (!entry || !askToSaveDraft())
        return;
    setMode(Mode::EditEntry);
    m_editKey = entry->key;
    fillFields(*entry);
    selectKey(m_bloglist, entry->key);
}

void Tfrm_article::viewSelectedArchivedEntry()
{
    if (m_repairing)
        return;
    const auto entry = selectedEntry(m_archived, TBlogDatabase::Table::Archived);
    if (!entry || !askToSaveDraft())
        return;
    setMode(Mode::ViewArchived);
    fillFields(*entry);
    selectKey(m_archived, entry->key);
}

TBlogEntry Tfrm_article::entryFromFields() const
{
    TBlogEntry entry;
    entry.author = m_author->text();
    entry.title = m_title->text();
    entry.category = m_category->currentText();
    entry.link = m_link->text();
    entry.linkdes = m_linkdes->text();
    entry.blogtext = m_editor->bodyHtml();
    entry.shortblogtext = BlogText::shortText(m_editor->plainText());
    entry.guid = TBlogDatabase::new_entry_guid();
    return entry;
}

bool Tfrm_article::saveNewEntry()
{
    if (m_repairing || m_mode == Mode::ViewArchived || !ensureConnected())
        return false;
    qint64 key = 0;
    if (!showFailure(m_database.append_entry(entryFromFields(), &key).has_value()))
        return false;
    refreshListsAfterSave(key);
    clearentries();
    return true;
}

bool Tfrm_article::saveEditedEntry()
{
    if (m_repairing || m_mode != Mode::EditEntry || !ensureConnected())
        return false;
    const TBlogEntry fields = entryFromFields();
    qint64 savedKey = m_editKey;
    switch (m_database.update_entry_by_key(m_editKey, fields)) {
    case TBlogDatabase::Result::Done:
        break;
    case TBlogDatabase::Result::Failed:
        showDatabaseError();
        return false;
    case TBlogDatabase::Result::NoSuchEntry: {
        const auto answer =
            Prompts::current().ask(this, Prompts::Icon::Question, tr("Blog Tool"),
                                   tr("The entry you are editing has been deleted or archived in the meantime.\n"
                                      "Do you want to save your text as a new entry?"),
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer != QMessageBox::Yes || !showFailure(m_database.append_entry(fields, &savedKey).has_value()))
            return false;
        break;
    }
    }
    clearentries();
    setMode(Mode::NewEntry);
    refreshListsAfterSave(savedKey);
    return true;
}

QStringList Tfrm_article::fieldTexts() const
{
    return {m_title->text(), m_category->currentText(), m_author->text(), m_link->text(), m_linkdes->text()};
}

void Tfrm_article::markDraftClean()
{
    m_cleanFields = fieldTexts();
    m_editor->setModified(false);
}

bool Tfrm_article::isDraftModified() const
{
    if (m_mode == Mode::ViewArchived)
        return false;
    return m_editor->isModified() || fieldTexts() != m_cleanFields;
}

bool Tfrm_article::askToSaveDraft()
{
    if (m_repairing || !isDraftModified())
        return !m_repairing;
    const QString title = m_title->text().trimmed();
    const QString question =
        (title.isEmpty() ? tr("The blog entry has changes that have not been saved.")
                         : tr("The blog entry \"%1\" has changes that have not been saved.").arg(title))
        + QLatin1Char('\n') + tr("Do you want to save them?");
    const auto answer =
        Prompts::current().ask(this, Prompts::Icon::Question, tr("Blog Tool"), question,
                               QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Discard)
        return true;
    if (answer != QMessageBox::Save)
        return false;
    // A failed save has been reported and keeps the draft.
    return m_mode == Mode::EditEntry ? saveEditedEntry() : saveNewEntry();
}

void Tfrm_article::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QMainWindow::changeEvent(event);
}

void Tfrm_article::retranslateUi()
{
    const auto named = [this](const char *name) { return findChild<QObject *>(QLatin1String(name)); };
    const auto setTitle = [&](const char *name, const QString &text) {
        if (auto *box = qobject_cast<QGroupBox *>(named(name)))
            box->setTitle(text);
    };
    const auto setHint = [&](const char *name, const QString &text) {
        if (auto *button = qobject_cast<QToolButton *>(named(name))) {
            button->setToolTip(text);
            button->setStatusTip(text);
        }
    };
    const auto setActionText = [&](const char *name, const QString &text) {
        if (auto *action = qobject_cast<QAction *>(named(name)))
            action->setText(text);
    };
    const auto setMenuTitle = [&](const char *name, const QString &text) {
        if (auto *menu = qobject_cast<QMenu *>(named(name)))
            menu->setTitle(text);
    };

    showEntryCount();
    setTitle("blogDataPane", tr("Blog data"));
    setTitle("blogInformationPane", tr("Blog information"));
    setTitle("blogEditorPane", tr("Blog Editor"));
    setHint("SpeedButton13", tr("Repair blogging database"));
    setHint("SpeedButton15", tr("Delete selected entry"));
    setHint("SpeedButton16", tr("Publish Blog to your server"));
    setHint("SpeedButton18", tr("Configure blog data"));
    setHint("SpeedButton14", tr("Retrieve link from internet explorer cache"));
    setHint("SpeedButton4", tr("Bold"));
    setHint("SpeedButton5", tr("Italics"));
    setHint("SpeedButton6", tr("Underline"));
    setHint("SpeedButton7", tr("Strikethru"));
    setHint("SpeedButton8", tr("Align left"));
    setHint("SpeedButton9", tr("Align center"));
    setHint("SpeedButton10", tr("Align right"));
    setHint("SpeedButton11", tr("Insert image"));
    setHint("SpeedButton12", tr("Insert link"));
    if (auto *web = qobject_cast<QToolButton *>(named("SpeedButton17")))
        web->setStatusTip(tr("Load a web page into the editor"));
    m_calendar->setToolTip(tr("Double-click a day to give the selected entry that date"));
    // Month and day names follow the language.
    m_calendar->setLocale(Localizer::locale());
    const QStringList columns{tr("ID"), tr("Date"), tr("Time"), tr("Author"), tr("Title")};
    m_bloglist->setHeaderLabels(columns);
    m_archived->setHeaderLabels(columns);
    m_pages->setTabText(0, tr("Active Items"));
    m_pages->setTabText(1, tr("Archived items"));
    setActionText("editSelectedEntryAction", tr("&Edit selected entry"));
    setActionText("deleteSelectedEntryAction", tr("&Delete selected entry"));
    setActionText("createNewEntryAction", tr("&Create new entry"));
    setActionText("toggleArchiveStatusAction", tr("&Toggle archive status"));
    setActionText("restoreArchiveStatusAction", tr("Toggle archive status"));
    setActionText("insertImageAddressAction", tr("From address..."));
    setActionText("insertImageFileAction", tr("From file..."));
    setActionText("exitBlogToolAction", tr("Exit Blog tool"));
    setActionText("compactDatabaseAction", tr("Compact database"));
    setActionText("publishBlogAction", tr("&Publish Blog"));
    setActionText("copyAction", tr("&Copy"));
    setActionText("cutAction", tr("Cu&t"));
    setActionText("pasteAction", tr("&Paste"));
    setMenuTitle("fileMenu", tr("&File"));
    setMenuTitle("editMenu", tr("Edit"));
    setMenuTitle("blogActionsMenu", tr("&Blog Actions"));

    if (auto *form = qobject_cast<QFormLayout *>(m_title->parentWidget()->layout())) {
        const std::pair<QWidget *, QString> labels[] = {{m_title, tr("Title")},
                                                        {m_category, tr("Category")},
                                                        {m_author, tr("Author")},
                                                        {m_linkdes, tr("Link description")}};
        for (const auto &[field, text] : labels) {
            if (auto *label = qobject_cast<QLabel *>(form->labelForField(field)))
                label->setText(text);
        }
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem *item = form->itemAt(row, QFormLayout::FieldRole);
            if (item && item->layout() && item->layout()->indexOf(m_link) >= 0) {
                if (auto *label = qobject_cast<QLabel *>(form->itemAt(row, QFormLayout::LabelRole)->widget()))
                    label->setText(tr("Article link"));
            }
        }
    }
    m_linkdes->setPlaceholderText(tr("Enter link description here"));
    m_addtoblog->setText(tr("Save blog entry"));
    m_addtoblog->setToolTip(tr("Add blog information to current article"));
    m_editblog->setText(tr("Save edited blog entry"));
    m_editblog->setToolTip(tr("Save changes to blog database"));
    m_publishtoblogger->setText(tr("Blogger"));
    m_publishtoblogger->setToolTip(tr("Publish your blog to Blogger"));
    m_fontcombo->setToolTip(tr("Change font"));
    m_fontSize->setToolTip(tr("Change fontsize"));
    m_colors->setToolTip(tr("Change text color"));
    const QStringList colorNames{tr("Black"), tr("Maroon"),  tr("Green"),  tr("Olive"), tr("Navy"), tr("Purple"),
                                 tr("Teal"),  tr("Gray"),    tr("Silver"), tr("Red"),   tr("Lime"), tr("Yellow"),
                                 tr("Blue"),  tr("Fuchsia"), tr("Aqua"),   tr("White")};
    for (int i = 0; i < colorNames.size() && i < m_colors->count(); ++i)
        m_colors->setItemText(i, colorNames.at(i));
    refreshStatusBar();
}

void Tfrm_article::closeEvent(QCloseEvent *event)
{
    if (!askToSaveDraft()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void Tfrm_article::deleteSelectedEntry()
{
    if (m_repairing || m_bloglist->selectedItems().isEmpty())
        return;
    const auto answer = Prompts::current().ask(this, Prompts::Icon::Warning, tr("Confirm"),
                                               tr("Are you sure you want to delete this entry?"),
                                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    const auto entry = selectedEntry(m_bloglist, TBlogDatabase::Table::Active);
    if (!entry)
        return;
    if (m_database.delete_entry(entry->id) == TBlogDatabase::Result::Failed)
        showDatabaseError();
    repair();
}

void Tfrm_article::archiveSelectedEntry()
{
    if (m_repairing || m_bloglist->selectedItems().isEmpty())
        return;
    const auto entry = selectedEntry(m_bloglist, TBlogDatabase::Table::Active);
    if (!entry || !askToSaveDraft())
        return;
    clearentries();
    if (m_database.archive_entry(entry->id) == TBlogDatabase::Result::Failed)
        showDatabaseError();
    repair();
}

void Tfrm_article::restoreSelectedEntry()
{
    if (m_repairing || m_archived->selectedItems().isEmpty())
        return;
    const auto entry = selectedEntry(m_archived, TBlogDatabase::Table::Archived);
    if (!entry)
        return;
    if (m_database.restore_entry(entry->id) == TBlogDatabase::Result::Failed) {
        showDatabaseError();
    } else {
        delete m_archived->selectedItems().value(0);
    }
    repair();
}

void Tfrm_article::redateSelectedEntry()
{
    if (m_repairing || m_bloglist->selectedItems().isEmpty())
        return;
    const auto entry = selectedEntry(m_bloglist, TBlogDatabase::Table::Active);
    if (!entry)
        return;
    if (m_database.redate_entry(entry->id, m_calendar->selectedDate()) == TBlogDatabase::Result::Failed)
        showDatabaseError();
    FormCreate();
}

bool Tfrm_article::repair()
{
    // The renumbering lets the window's events run; a second repair must not start inside it.
    if (m_repairing)
        return true;
    m_repairing = true;
    if (ensureConnected()) {
        showFailure(m_database.renumber_entries([this](const QString &text) {
            if (m_shell)
                m_shell->statusmsg(text);
            QCoreApplication::processEvents();
        }));
    }
    m_database.disconnect();
    if (m_shell)
        m_shell->showStatusText(tr("Compacting database.."));
    compact_db();
    if (m_shell)
        m_shell->showStatusText(QString());
    m_repairing = false;
    if (!FormCreate())
        return false;
    ensureConnected();
    return true;
}

void Tfrm_article::publish()
{
    if (m_repairing || !repair())
        return;
    m_database.disconnect();
    openPublishingWindow();
    ensureConnected();
}

void Tfrm_article::openPublishingWindow()
{
    Tfrm_publishblog::execPublish(this);
}

std::optional<QString> Tfrm_article::pickLinkFromHistory()
{
    Tfrm_iehistory picker(this);
    if (picker.exec() != QDialog::Accepted || picker.chosenLink().isEmpty())
        return std::nullopt;
    return picker.chosenLink();
}

void Tfrm_article::takeLinkFromHistory()
{
    if (const auto link = pickLinkFromHistory())
        m_link->setText(*link);
}

void Tfrm_article::loadWebPage()
{
    const auto answer = Prompts::current().inputText(this, tr("Enter url"), QString(), QString());
    if (!answer || answer->trimmed().isEmpty())
        return;
    const QUrl url = QUrl::fromUserInput(answer->trimmed());
    QString error;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto page = WebPageFetch::fetch(url, &error);
    QGuiApplication::restoreOverrideCursor();
    if (!page) {
        Prompts::current().error(this, tr("Enter url"), error);
        return;
    }
    m_editor->loadPageHtml(*page);
}

void Tfrm_article::insertPictureFromFile()
{
    if (m_editor->isReadOnly())
        return;
    const QString path = Prompts::current().openFileName(
        this, tr("Insert image"), QString(), tr("Pictures (*.png *.jpg *.jpeg *.gif *.webp *.svg *.bmp *.ico *.avif)"));
    if (path.isEmpty())
        return;
    QString error;
    const auto address = BlogPictures::copyIntoTemplate(path, AppFolder::filePath(QStringLiteral("template")), &error);
    if (!address) {
        Prompts::current().error(this, tr("Insert image"), error);
        return;
    }
    if (m_editor->isSourceMode())
        m_editor->setSourceMode(false);
    m_editor->insertImage(*address);
}

void Tfrm_article::openBlogConfiguration()
{
    Tfrm_blogconfig::showModal(this);
}

void Tfrm_article::applyFontSize()
{
    const QString text = m_fontSize->currentText().trimmed();
    bool ok = false;
    const int points = text.toInt(&ok);
    if (!ok || points <= 0) {
        Prompts::current().error(this, tr("Change fontsize"), tr("'%1' is not a valid integer value").arg(text));
        m_fontSize->setCurrentText(m_lastFontSize);
        return;
    }
    m_lastFontSize = text;
    m_editor->setFontPointSize(points);
}

void Tfrm_article::refreshStatusBar()
{
    const QDateTime now = Clock::current().now();
    m_panels[0]->setText(m_editor->isModified() ? tr("Modified") : tr("Unmodified"));
    m_panels[1]->setText(BlogDates::timeText(now.time()));
    m_panels[2]->setText(BlogDates::dateText(now.date()));
}
