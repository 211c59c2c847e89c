#include "gui/shell/Tmain.h"

#include "gui/common/DocumentWindow.h"
#include "gui/common/Localizer.h"
#include "gui/common/Prompts.h"
#include "gui/common/ShellArt.h"
#include "gui/shell/ShortcutPrecedence.h"
#include "gui/shell/TextFieldKeys.h"
#include "gui/shell/Tfrm_about.h"
#include "gui/shell/Tfrm_splash.h"
#include "gui/blog/Tfrm_article.h"
#include "core/common/AppFolder.h"
#include "core/common/Clock.h"
#include "core/common/Product.h"
#include "gui/channel/Tchannelchild.h"
#include "gui/feedtools/Tfrm_exportdb.h"
#include "gui/feedtools/Tfrm_upload.h"
#include "gui/feedtools/Tfrm_validator.h"
#include "gui/import/Tfrm_import.h"
#include "gui/import/Tfrm_importopml.h"
#include "core/settings/ShellSettings.h"
#include "gui/settings/Tfrm_config.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace {

// Recent files are shortened to fit this width in the menu.
constexpr int kRecentFileWidth = 200;

QAction *namedAction(QObject *parent, const char *objectName)
{
    auto *action = new QAction(parent);
    action->setObjectName(QLatin1String(objectName));
    return action;
}

QString upperExtension(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix.toUpper();
}

} // namespace

Tmain::Tmain(const QStringList &arguments, QWidget *parent)
    : QMainWindow(parent), m_arguments(arguments), m_recentFiles(ShellSettings::recentFiles()),
      m_mdiArea(new QMdiArea(this))
{
    setObjectName(QStringLiteral("main"));
    setWindowIcon(ShellArt::icon(ShellArt::Icon::Application));
    move(50, 50);
    resize(1000, 700);
    setWindowTitle(QLatin1String(Product::kVersionText));

    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    m_mdiArea->setBackground(QColor(0x5b, 0x6a, 0x7e));
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &Tmain::updateWindowCommands);

    createActions();
    createMenus();
    createToolBar();
    createStatusBar();
    retranslateUi();
    rebuildLanguagesMenu();
    rebuildRecentFilesMenu();
    updateWindowCommands();

    if (wantsSplash(m_arguments)) {
        Tfrm_splash splash;
        splash.exec();
    }
}

Tmain::~Tmain()
{
    // The frame's own destruction still hides and deactivates the channel windows; this
    // window must not hear about it any more.
    m_mdiArea->disconnect(this);
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList())
        sub->disconnect(this);
}

bool Tmain::wantsSplash(const QStringList &arguments)
{
    return !arguments.contains(QStringLiteral("/NOSPLASH"), Qt::CaseSensitive);
}

void Tmain::createActions()
{
    New1 = namedAction(this, "New1");
    New1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    New1->setIcon(ShellArt::icon(ShellArt::Icon::NewChannel));
    connect(New1, &QAction::triggered, this, &Tmain::New1Click);

    Openfile1 = namedAction(this, "Openfile1");
    Openfile1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    Openfile1->setIcon(ShellArt::icon(ShellArt::Icon::OpenChannel));
    connect(Openfile1, &QAction::triggered, this, &Tmain::Openfile1Click);

    // Hidden for the whole run; its shortcut works all the same (hidden actions' shortcuts do not).
    Save1 = namedAction(this, "Save1");
    Save1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    Save1->setVisible(false);
    auto *saveShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    saveShortcut->setObjectName(QStringLiteral("Save1Shortcut"));
    connect(Save1, &QAction::triggered, this, &Tmain::Save1Click);
    connect(saveShortcut, &QShortcut::activated, this, &Tmain::Save1Click);

    CloseChild1 = namedAction(this, "CloseChild1");
    CloseChild1->setIcon(ShellArt::icon(ShellArt::Icon::CloseWindow));
    connect(CloseChild1, &QAction::triggered, m_mdiArea, &QMdiArea::closeActiveSubWindow);

    Closeallfiles1 = namedAction(this, "Closeallfiles1");
    Closeallfiles1->setEnabled(false);

    ImportRSSfile1 = namedAction(this, "ImportRSSfile1");
    ImportRSSfile1->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R));
    connect(ImportRSSfile1, &QAction::triggered, this, &Tmain::ImportRSSfile1Click);

    OPMLfile1 = namedAction(this, "OPMLfile1");
    OPMLfile1->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O));
    connect(OPMLfile1, &QAction::triggered, this, &Tmain::OPMLfile1Click);

    FromDatabase1 = namedAction(this, "FromDatabase1");
    FromDatabase1->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D));
    FromDatabase1->setEnabled(false);

    MSAccessdatabase1 = namedAction(this, "MSAccessdatabase1");
    MSAccessdatabase1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    connect(MSAccessdatabase1, &QAction::triggered, this, &Tmain::MSAccessdatabase1Click);

    Uploadfeed1 = namedAction(this, "Uploadfeed1");
    Uploadfeed1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    connect(Uploadfeed1, &QAction::triggered, this, &Tmain::Uploadfeed1Click);

    Close1 = namedAction(this, "Close1");
    Close1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    Close1->setMenuRole(QAction::QuitRole);
    connect(Close1, &QAction::triggered, this, &Tmain::Close1Click);

    Newarticle1 = namedAction(this, "Newarticle1");
    Newarticle1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    Newarticle1->setIcon(ShellArt::icon(ShellArt::Icon::BlogTool));
    connect(Newarticle1, &QAction::triggered, this, &Tmain::Newarticle1Click);

    Configuration1 = namedAction(this, "Configuration1");
    Configuration1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_C));
    connect(Configuration1, &QAction::triggered, this, &Tmain::Configuration1Click);

    FeedValidator1 = namedAction(this, "FeedValidator1");
    FeedValidator1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F));
    connect(FeedValidator1, &QAction::triggered, this, &Tmain::FeedValidator1Click);
    new ShortcutPrecedence(this, FeedValidator1);
    new TextFieldKeys(this);

    m_languageGroup = new QActionGroup(this);
    m_languageGroup->setExclusive(true);
    connect(m_languageGroup, &QActionGroup::triggered, this, &Tmain::languageChosen);

    WindowArrange1 = namedAction(this, "WindowArrange1");
    connect(WindowArrange1, &QAction::triggered, this, &Tmain::arrangeMinimizedWindows);
    WindowCascade1 = namedAction(this, "WindowCascade1");
    connect(WindowCascade1, &QAction::triggered, this, &Tmain::cascadeWindows);
    WindowMinimizeAll1 = namedAction(this, "WindowMinimizeAll1");
    connect(WindowMinimizeAll1, &QAction::triggered, this, [this] {
        for (QMdiSubWindow *window : m_mdiArea->subWindowList())
            window->showMinimized();
    });
    WindowTileHorizontal1 = namedAction(this, "WindowTileHorizontal1");
    connect(WindowTileHorizontal1, &QAction::triggered, this, [this] { tileWindows(Qt::Horizontal); });
    WindowTileVertical1 = namedAction(this, "WindowTileVertical1");
    connect(WindowTileVertical1, &QAction::triggered, this, [this] { tileWindows(Qt::Vertical); });
    WindowClose1 = namedAction(this, "WindowClose1");
    connect(WindowClose1, &QAction::triggered, m_mdiArea, &QMdiArea::closeActiveSubWindow);

    Help2 = namedAction(this, "Help2");
    Help2->setShortcut(QKeySequence(Qt::Key_F1));
    connect(Help2, &QAction::triggered, this, &Tmain::Help2Click);
    Forums1 = namedAction(this, "Forums1");
    Forums1->setVisible(false);
    connect(Forums1, &QAction::triggered, this, &Tmain::Forums1Click);
    About1 = namedAction(this, "About1");
    About1->setMenuRole(QAction::AboutRole);
    connect(About1, &QAction::triggered, this, &Tmain::About1Click);
    Credit1 = namedAction(this, "Credit1");
    Credit1->setEnabled(false);
}

void Tmain::createMenus()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    File1 = menuBar()->addMenu(QString());
    File1->setObjectName(QStringLiteral("File1"));
    File1->addAction(New1);
    File1->addAction(Openfile1);
    File1->addAction(Save1);
    File1->addAction(CloseChild1);
    File1->addAction(Closeallfiles1);
    File1->addSeparator();
    Importfrom1 = File1->addMenu(QString());
    Importfrom1->setObjectName(QStringLiteral("Importfrom1"));
    Importfrom1->addAction(ImportRSSfile1);
    Importfrom1->addAction(OPMLfile1);
    Importfrom1->addAction(FromDatabase1);
    Exportto1 = File1->addMenu(QString());
    Exportto1->setObjectName(QStringLiteral("Exportto1"));
    Exportto1->addAction(MSAccessdatabase1);
    File1->addAction(Uploadfeed1);
    File1->addSeparator();
    File1->addAction(Close1);
    RecentSeparator = File1->addSeparator();

    Blogeditor1 = menuBar()->addMenu(QString());
    Blogeditor1->setObjectName(QStringLiteral("Blogeditor1"));
    Blogeditor1->addAction(Newarticle1);

    Tools1 = menuBar()->addMenu(QString());
    Tools1->setObjectName(QStringLiteral("Tools1"));
    Tools1->addAction(Configuration1);
    Tools1->addAction(FeedValidator1);

    Languages1 = menuBar()->addMenu(QString());
    Languages1->setObjectName(QStringLiteral("Languages1"));

    Window1 = menuBar()->addMenu(QString());
    Window1->setObjectName(QStringLiteral("Window1"));
    Window1->addAction(WindowArrange1);
    Window1->addAction(WindowCascade1);
    Window1->addAction(WindowMinimizeAll1);
    Window1->addAction(WindowTileHorizontal1);
    Window1->addAction(WindowTileVertical1);
    Window1->addAction(WindowClose1);
    WindowListSeparator = Window1->addSeparator();
    connect(Window1, &QMenu::aboutToShow, this, &Tmain::rebuildWindowList);

    Help1 = menuBar()->addMenu(QString());
    Help1->setObjectName(QStringLiteral("Help1"));
    Help1->addAction(Help2);
    Help1->addAction(Forums1);
    Help1->addAction(About1);
    Help1->addSeparator();
    Help1->addAction(Credit1);
}

void Tmain::createToolBar()
{
    ToolBar1 = addToolBar(QString());
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar1->setIconSize(QSize(24, 24));
    const auto addButton = [this](const char *name, ShellArt::Icon icon, void (Tmain::*handler)()) {
        auto *button = new QToolButton(ToolBar1);
        button->setObjectName(QLatin1String(name));
        button->setIcon(ShellArt::icon(icon));
        button->setAutoRaise(true);
        ToolBar1->addWidget(button);
        connect(button, &QToolButton::clicked, this, handler);
        return button;
    };
    ToolButton1 = addButton("ToolButton1", ShellArt::Icon::NewChannel, &Tmain::New1Click);
    ToolButton2 = addButton("ToolButton2", ShellArt::Icon::OpenChannel, &Tmain::Openfile1Click);
    ToolBar1->addSeparator();
    ToolButton5 = addButton("ToolButton5", ShellArt::Icon::BlogTool, &Tmain::Newarticle1Click);
    ToolBar1->addSeparator();
    ToolButton4 = new QToolButton(ToolBar1);
    ToolButton4->setObjectName(QStringLiteral("ToolButton4"));
    ToolButton4->setIcon(ShellArt::icon(ShellArt::Icon::CloseWindow));
    ToolButton4->setAutoRaise(true);
    ToolBar1->addWidget(ToolButton4);
    connect(ToolButton4, &QToolButton::clicked, m_mdiArea, &QMdiArea::closeActiveSubWindow);
}

void Tmain::createStatusBar()
{
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(true);
    ProgressBar1 = new QProgressBar(statusBar());
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedWidth(150);
    ProgressBar1->setMaximumHeight(16);
    StatusPanel = new QLabel(statusBar());
    StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
    StatusPanel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusBar()->addWidget(ProgressBar1);
    statusBar()->addWidget(StatusPanel, 1);
}

void Tmain::retranslateUi()
{
    File1->setTitle(tr("&File"));
    New1->setText(tr("&New file"));
    Openfile1->setText(tr("&Open file"));
    Save1->setText(tr("Save"));
    CloseChild1->setText(tr("C&lose"));
    Closeallfiles1->setText(tr("Close all files"));
    Importfrom1->setTitle(tr("Import from"));
    ImportRSSfile1->setText(tr("From RSS file (local or remote)"));
    OPMLfile1->setText(tr("OPML file"));
    FromDatabase1->setText(tr("From Database"));
    Exportto1->setTitle(tr("Export to"));
    MSAccessdatabase1->setText(tr("MS Access database"));
    Uploadfeed1->setText(tr("Upload feed"));
    Close1->setText(tr("&Exit"));
    Blogeditor1->setTitle(tr("&Blog editor"));
    Newarticle1->setText(tr("&Start Blog tool"));
    Tools1->setTitle(tr("Tools"));
    Configuration1->setText(tr("Configuration"));
    FeedValidator1->setText(tr("Feed Validator"));
    Languages1->setTitle(tr("Languages"));
    Window1->setTitle(tr("Window"));
    WindowArrange1->setText(tr("&Arrange"));
    WindowCascade1->setText(tr("&Cascade"));
    WindowMinimizeAll1->setText(tr("&Minimize All"));
    WindowTileHorizontal1->setText(tr("Tile &Horizontally"));
    WindowTileVertical1->setText(tr("&Tile Vertically"));
    WindowClose1->setText(tr("C&lose"));
    Help1->setTitle(tr("Help"));
    Help2->setText(tr("&Help"));
    Forums1->setText(tr("Tallowmere forums"));
    About1->setText(tr("&About"));
    Credit1->setText(tr("Translations by the Qt Linguist tools"));
    ToolBar1->setWindowTitle(tr("Toolbar"));

    const auto hint = [](QToolButton *button, const QString &text) {
        button->setToolTip(text);
        button->setStatusTip(text);
    };
    hint(ToolButton1, tr("Creates a new rss channel"));
    hint(ToolButton2, tr("Opens an existing channel (local)"));
    hint(ToolButton5, tr("Start blog tool"));
    hint(ToolButton4, tr("Close current active screen"));

    // "English" is the one language name that is written in the interface language.
    for (QAction *action : m_languageGroup->actions())
        action->setText(Localizer::displayName(action->data().toString()));
}

void Tmain::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QMainWindow::changeEvent(event);
}

void Tmain::rebuildLanguagesMenu()
{
    qDeleteAll(m_languageGroup->actions());
    const QString current = Localizer::current();
    for (const QString &language : Localizer::availableLanguages()) {
        QAction *action = m_languageGroup->addAction(Localizer::displayName(language));
        action->setObjectName(QStringLiteral("Language_") + language);
        action->setData(language);
        action->setCheckable(true);
        action->setChecked(language == current);
        Languages1->addAction(action);
    }
}

void Tmain::languageChosen(QAction *action)
{
    const QString chosen = Localizer::apply(action->data().toString());
    ShellSettings::setLanguage(chosen);
    for (QAction *each : m_languageGroup->actions())
        each->setChecked(each->data().toString() == chosen);
}

// ---- Status line

QString Tmain::statusText() const
{
    return StatusPanel->text();
}

void Tmain::statusmsg(const QString &text)
{
    // 12-hour clock with English AM/PM whatever the interface language, e.g. "09:05 PM - ".
    const QString time = QLocale::c().toString(Clock::current().now().time(), QStringLiteral("hh:mm AP"));
    StatusPanel->setText(time + QStringLiteral(" - ") + text);
}

void Tmain::showStatusText(const QString &text)
{
    StatusPanel->setText(text);
}

void Tmain::setProgressMaximum(int maximum)
{
    ProgressBar1->setMaximum(maximum);
}

void Tmain::setProgressPosition(int position)
{
    ProgressBar1->setValue(position);
}

// ---- Recent files

void Tmain::addRecentFile(const QString &path)
{
    m_recentFiles = ShellSettings::withRecentFile(m_recentFiles, path);
    rebuildRecentFilesMenu();
}

void Tmain::rebuildRecentFilesMenu()
{
    qDeleteAll(m_recentActions);
    m_recentActions.clear();
    const QFontMetrics metrics(File1->font());
    for (int i = 0; i < m_recentFiles.size(); ++i) {
        const QString path = m_recentFiles.at(i);
        QString shown = metrics.elidedText(path, Qt::ElideMiddle, kRecentFileWidth);
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto *action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown), File1);
        action->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
        action->setData(path);
        action->setToolTip(path);
        connect(action, &QAction::triggered, this, [this, path] { mrulistMRUItemClick(path); });
        File1->addAction(action);
        m_recentActions << action;
    }
    RecentSeparator->setVisible(!m_recentFiles.isEmpty());
}

void Tmain::mrulistMRUItemClick(const QString &path)
{
    file_open(path);
}

// ---- Channel windows

QList<QWidget *> Tmain::channelWindows() const
{
    QList<QWidget *> windows;
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (sub->widget())
            windows << sub->widget();
    }
    return windows;
}

QWidget *Tmain::activeChannelWindow() const
{
    QMdiSubWindow *sub = m_mdiArea->activeSubWindow();
    if (!sub) {
        // Without focus (another top-level window is active) the front-most one still counts.
        const QList<QMdiSubWindow *> stacked = m_mdiArea->subWindowList(QMdiArea::StackingOrder);
        sub = stacked.isEmpty() ? nullptr : stacked.last();
    }
    return sub ? sub->widget() : nullptr;
}

QString Tmain::caption(const QWidget *channelWindow)
{
    QString text = channelWindow ? channelWindow->windowTitle() : QString();
    return text.remove(QStringLiteral("[*]"));
}

QMdiSubWindow *Tmain::showChannelWindow(QWidget *window, const QString &caption)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    // A window that captioned itself (a document that could not be read) keeps its caption.
    if (window->windowTitle().isEmpty())
        window->setWindowTitle(caption + QStringLiteral("[*]"));
    QMdiSubWindow *sub = m_mdiArea->addSubWindow(window);
    connect(sub, &QObject::destroyed, this, &Tmain::updateWindowCommands, Qt::QueuedConnection);
    sub->showMaximized();
    m_mdiArea->setActiveSubWindow(sub);
    updateWindowCommands();
    return sub;
}

void Tmain::updateWindowCommands()
{
    const bool anyOpen = !m_mdiArea->subWindowList().isEmpty();
    for (QAction *action : {CloseChild1, WindowArrange1, WindowCascade1, WindowMinimizeAll1, WindowTileHorizontal1,
                            WindowTileVertical1, WindowClose1})
        action->setEnabled(anyOpen);
    ToolButton4->setEnabled(anyOpen);
    rebuildWindowList();
}

void Tmain::rebuildWindowList()
{
    qDeleteAll(m_windowListActions);
    m_windowListActions.clear();
    const QList<QMdiSubWindow *> windows = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    WindowListSeparator->setVisible(!windows.isEmpty());
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow *sub = windows.at(i);
        QString shown = caption(sub->widget());
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto *action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown), Window1);
        action->setObjectName(QStringLiteral("WindowItem%1").arg(i + 1));
        action->setCheckable(true);
        action->setChecked(sub == m_mdiArea->activeSubWindow());
        connect(action, &QAction::triggered, this, [this, sub] {
            sub->showNormal();
            m_mdiArea->setActiveSubWindow(sub);
        });
        Window1->addAction(action);
        m_windowListActions << action;
    }
}

void Tmain::arrangeMinimizedWindows()
{
    // Lines up the minimised windows along the bottom edge of the frame.
    int x = 0;
    int y = m_mdiArea->viewport()->height();
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isMinimized())
            continue;
        const QSize size = sub->size();
        if (x > 0 && x + size.width() > m_mdiArea->viewport()->width()) {
            x = 0;
            y -= size.height();
        }
        sub->move(x, y - size.height());
        x += size.width();
    }
}

void Tmain::cascadeWindows()
{
    // Every window fits the area with its bottom edge (and the Save buttons there) in sight:
    // the windows step down and right by a title bar's height from the top-left corner.
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList(QMdiArea::StackingOrder)) {
        if (!sub->isMinimized())
            windows << sub;
    }
    if (windows.isEmpty())
        return;
    const QRect area = m_mdiArea->viewport()->rect();
    const int step = std::max(20, style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4);
    const int count = int(windows.size());
    const int width = std::max(area.width() * 4 / 5, area.width() - step * (count - 1));
    const int height = std::max(area.height() / 2, area.height() - step * (count - 1));
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow *sub = windows.at(i);
        sub->showNormal();
        const int x = std::min(step * i, std::max(0, area.width() - width));
        const int y = std::min(step * i, std::max(0, area.height() - height));
        sub->setGeometry(x, y, std::min(width, area.width()), std::min(height, area.height()));
        sub->raise();
    }
}

void Tmain::tileWindows(Qt::Orientation orientation)
{
    // Horizontally: full-width windows stacked one above the other; vertically: side by side.
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList(QMdiArea::StackingOrder)) {
        if (!sub->isMinimized())
            windows.prepend(sub);
    }
    if (windows.isEmpty())
        return;
    const QRect area = m_mdiArea->viewport()->rect();
    const int count = int(windows.size());
    // A window squeezed below the least its layout needs would draw its fields over each
    // other: then the other direction, or a cascade when neither fits.
    QSize least;
    for (QMdiSubWindow *sub : std::as_const(windows))
        least = least.expandedTo(sub->minimumSizeHint());
    const auto fits = [&](Qt::Orientation direction) {
        return direction == Qt::Horizontal ? area.height() / count >= least.height()
                                           : area.width() / count >= least.width();
    };
    if (!fits(orientation)) {
        const Qt::Orientation other = orientation == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal;
        if (!fits(other)) {
            cascadeWindows();
            return;
        }
        orientation = other;
    }
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow *sub = windows.at(i);
        sub->showNormal();
        if (orientation == Qt::Horizontal) {
            const int top = area.height() * i / count;
            sub->setGeometry(0, top, area.width(), area.height() * (i + 1) / count - top);
        } else {
            const int left = area.width() * i / count;
            sub->setGeometry(left, 0, area.width() * (i + 1) / count - left, area.height());
        }
    }
}

// ---- Commands

void Tmain::New1Click()
{
    QWidget *window = createChannelWindow(QString());
    if (!window)
        return;
    // Numbered by the count of open channel windows, the new one included.
    const int number = int(m_mdiArea->subWindowList().size()) + 1;
    // Not translated: other windows recognise a channel that was never saved by this caption.
    showChannelWindow(window, QStringLiteral("Untitled ") + QString::number(number));
}

void Tmain::file_open(const QString &path)
{
    // A copy: `path` may be an entry of the recent files, which adding changes.
    const QString document = path;
    QWidget *window = createChannelWindow(document);
    // A document that cannot be read (its reader has said why) leaves no window and stays
    // off the recent files.
    if (!window)
        return;
    addRecentFile(document);
    showChannelWindow(window, document);
}

void Tmain::Openfile1Click()
{
    const QString path = Prompts::current().openFileName(this, tr("Open"), QString(), tr("Feedwright files (*.rds)"));
    if (!path.isEmpty())
        file_open(path);
}

void Tmain::Save1Click()
{
    QWidget *window = activeChannelWindow();
    if (!window || !caption(window).contains(QStringLiteral(".rds"), Qt::CaseSensitive))
        return;
    if (auto *document = dynamic_cast<DocumentWindow *>(window))
        document->saveDocument();
}

void Tmain::ImportRSSfile1Click()
{
    const QString document = runRssImport(QString());
    if (!document.isEmpty())
        file_open(document);
}

void Tmain::OPMLfile1Click()
{
    runOpmlImport();
}

void Tmain::MSAccessdatabase1Click()
{
    QWidget *window = activeChannelWindow();
    runDatabaseExport(window && upperExtension(caption(window)) == QLatin1String(".RDS") ? window : nullptr);
}

void Tmain::Uploadfeed1Click()
{
    const QString question = tr("Make sure the current feed is up to date and saved.") + QStringLiteral("\r\n\r\n")
                             + tr("Do you want to upload this feed now?");
    if (Prompts::current().ask(this, Prompts::Icon::Warning, windowTitle(), question,
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        != QMessageBox::Yes)
        return;
    const QWidget *window = activeChannelWindow();
    runFeedUpload(window ? Tfrm_upload::feedPathForDocument(caption(window)) : QString());
}

void Tmain::Close1Click()
{
    close();
}

void Tmain::Newarticle1Click()
{
    startBlogTool();
}

void Tmain::Configuration1Click()
{
    Tfrm_config config(this);
    config.exec();
}

void Tmain::FeedValidator1Click()
{
    runFeedValidator();
}

void Tmain::Help2Click()
{
    const QString help = AppFolder::shippedFilePath(QStringLiteral("help/marrowby.html"));
    if (!QFileInfo::exists(help) || !Prompts::current().openUrl(QUrl::fromLocalFile(help)))
        Prompts::current().error(this, windowTitle(), tr("The help file %1 could not be opened.").arg(help));
}

void Tmain::Forums1Click()
{
    Prompts::current().openUrl(QUrl(QLatin1String(Product::kWebAddress) + QStringLiteral("/forums")));
}

void Tmain::About1Click()
{
    Tfrm_about about(this);
    about.exec();
}

// ---- Windows that other parts of the program provide

QWidget *Tmain::createChannelWindow(const QString &documentToOpen)
{
    auto *window = new Tchannelchild(this);
    if (documentToOpen.isEmpty()) {
        window->setform(Tchannelchild::FormMode::New);
    } else if (!window->setform(Tchannelchild::FormMode::Existing, documentToOpen)) {
        // The reader has said what is wrong; an empty window would only be in the way.
        delete window;
        return nullptr;
    }
    return window;
}

QString Tmain::runRssImport(const QString &feedSource)
{
    return Tfrm_import::execImport(this, this, feedSource);
}

void Tmain::runOpmlImport()
{
    Tfrm_importopml::execImportOpml(this);
}

void Tmain::runDatabaseExport(QWidget *activeChannel)
{
    const auto *channel = qobject_cast<Tchannelchild *>(activeChannel);
    Tfrm_exportdb::execExport(this, channel ? &channel->channelTree() : nullptr,
                              channel ? QFileInfo(channel->caption()).absolutePath() : QString());
}

void Tmain::runFeedUpload(const QString &feedPath)
{
    Tfrm_upload::execUpload(this, feedPath);
}

void Tmain::runFeedValidator()
{
    Tfrm_validator::execValidator(this);
}

void Tmain::startBlogTool()
{
    Tfrm_article::open(m_mdiArea, this);
}

// ---- Start and end

void Tmain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_commandLineDone) {
        m_commandLineDone = true;
        // Let the window draw itself before documents are opened.
        QTimer::singleShot(0, this, &Tmain::processCommandLine);
    }
}

void Tmain::processCommandLine()
{
    for (const QString &argument : std::as_const(m_arguments)) {
        QCoreApplication::processEvents();
        const QString extension = upperExtension(argument);
        if (extension == QLatin1String(".RDS")) {
            file_open(argument);
        } else if (extension == QLatin1String(".RSS")) {
            const QString document = runRssImport(argument);
            if (!document.isEmpty())
                file_open(document);
        }
    }
}

bool Tmain::askToSaveChanges()
{
    // Each blog tool asks about its own unsaved entry first.
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList()) {
        if (auto *blogTool = qobject_cast<Tfrm_article *>(sub->widget()); blogTool && !blogTool->askToSaveDraft())
            return false;
    }
    QList<DocumentWindow *> modified;
    for (QWidget *window : channelWindows()) {
        auto *document = dynamic_cast<DocumentWindow *>(window);
        if (document && window->isWindowModified())
            modified << document;
    }
    if (modified.isEmpty())
        return true;
    const QMessageBox::StandardButton answer = Prompts::current().ask(
        this, Prompts::Icon::Question, windowTitle(),
        tr("Some channels have changes that have not been saved.\nDo you want to save them before closing?"),
        QMessageBox::SaveAll | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::SaveAll);
    if (answer == QMessageBox::Discard)
        return true;
    if (answer != QMessageBox::SaveAll)
        return false;
    for (DocumentWindow *document : std::as_const(modified)) {
        // A save that was cancelled or failed keeps the program open with the work intact.
        if (!document->saveDocument())
            return false;
    }
    return true;
}

void Tmain::closeEvent(QCloseEvent *event)
{
    if (!askToSaveChanges()) {
        event->ignore();
        return;
    }
    ShellSettings::setRecentFiles(m_recentFiles);
    event->accept();
}
