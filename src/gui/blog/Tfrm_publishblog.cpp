/*
 * Walks the user through three wizard pages, gathers the choices for publishing the blog and hands
 * them to BlogPublisher. The constructor builds the pages before FormCreate() loads the blog
 * information and stored settings, because setting a control can fire slots that use other
 * controls and members. Button2Click() turns the controls into BlogPublishOptions, runs the
 * publisher with callbacks that feed the status line and record label, and stores the choices
 * after a completed run. m_site, m_information and the remembered title and description carry what
 * was read into both the feed panel and the run.
 */
#include "gui/blog/Tfrm_publishblog.h"

#include "gui/blog/Tfrm_blogconfig.h"
#include "gui/blog/Tfrm_uploadblog.h"

#include "core/blog/BlogPublishSettings.h"
#include "core/blog/BlogPublisher.h"
#include "core/blog/TBlogDatabase.h"
#include "core/common/Clock.h"
#include "gui/common/Prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Scales the label's own font by 1.2, so a 10 point default gives a 12 point bold heading and
// follows the user's font setting.
QLabel *pageHeading(const QString &text)
{
    auto *label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    label->setFont(font);
    return label;
}

} // namespace

// Widgets are created without a parent and get one when a layout or the tab widget takes them in,
// so a control added here must end up in a layout to be shown and deleted with the window.
Tfrm_publishblog::Tfrm_publishblog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_publishblog"));
    setWindowTitle(tr("Publish Blog"));

    m_logo = new QLabel;
    m_logo->setObjectName(QStringLiteral("Image1"));
    m_logo->setFrameShape(QFrame::Panel);
    m_logo->setFrameShadow(QFrame::Sunken);
    m_logo->setAlignment(Qt::AlignCenter);
    m_logo->setFixedSize(120, 120);

    // Sits outside the pages, so the record text from the publisher stays in view whichever page
    // is current.
    no_recs = new QLabel;
    no_recs->setObjectName(QStringLiteral("no_recs"));
    no_recs->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Button1 = new QPushButton(tr("&Cancel"));
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->tabBar()->hide(); // worked through like a wizard, not by tabs
    // The order of the pages is the order of the wizard: the step slots count through the indexes
    // 0, 1 and 2, and Button2Click() relies on the publish page being the last.
    PageControl1->addTab(buildTemplatePage(), tr("Select template"));
    PageControl1->addTab(buildOptionsPage(), tr("Generator options"));
    PageControl1->addTab(buildPublishPage(), tr("Publish blog"));

    auto *left = new QVBoxLayout;
    left->addWidget(m_logo);
    left->addStretch();
    left->addWidget(Button1);
    auto *grid = new QGridLayout(this);
    grid->addLayout(left, 0, 0, 2, 1);
    grid->addWidget(PageControl1, 0, 1);
    grid->addWidget(no_recs, 1, 1);
    grid->setColumnStretch(1, 1);

    // Must come after the pages are built and before the size is fixed. It decides whether the
    // identity notice and the layout offer show; later code can only hide them, so the height
    // measured below remains sufficient.
    FormCreate();
    setFixedSize(qMax(sizeHint().width(), 640), sizeHint().height());
}

Tfrm_publishblog::~Tfrm_publishblog() = default;

// Blocks until the window closes. The result of exec() is dropped, so the caller does not learn
// whether the blog was published or the window was cancelled.
void Tfrm_publishblog::execPublish(QWidget *parent)
{
    Tfrm_publishblog window(parent);
    window.exec();
}

// Every Next button shares one slot that works from the current page index, so the object name
// makes no difference to what a click does.
QToolButton *Tfrm_publishblog::nextButton(const QString &name)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setText(tr("Next >"));
    button->setToolTip(tr("Next step in process"));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(button, &QToolButton::clicked, this, &Tfrm_publishblog::SpeedButton1Click);
    return button;
}

QToolButton *Tfrm_publishblog::backButton(const QString &name)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setText(tr("< Back"));
    button->setToolTip(tr("Go one step back"));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(button, &QToolButton::clicked, this, &Tfrm_publishblog::SpeedButton4Click);
    return button;
}

// Both notice frames start hidden here; readBlogInformation() and readreg() decide later whether
// they show.
QWidget *Tfrm_publishblog::buildTemplatePage()
{
    auto *page = new QWidget;
    s_template = new QComboBox;
    s_template->setObjectName(QStringLiteral("s_template"));
    s_template->addItem(tr("Standard Blue"));
    s_template->setCurrentIndex(0);
    auto *selected = new QLabel(tr("Selected template"));
    selected->setBuddy(s_template);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(nextButton(QStringLiteral("SpeedButton1")));

    // The shipped example name, owner and e-mail would be published as they are.
    m_identityNotice = new QFrame;
    m_identityNotice->setObjectName(QStringLiteral("blogIdentityNotice"));
    m_identityNotice->setFrameShape(QFrame::StyledPanel);
    auto *noticeText = new QLabel(tr("The blog's name, owner or e-mail address still holds the example "
                                     "value, and the published pages will show it."));
    noticeText->setWordWrap(true);
    auto *fillIn = new QPushButton(tr("&Fill in..."));
    fillIn->setObjectName(QStringLiteral("fillInBlogInformation"));
    // Push buttons in a dialog are autoDefault unless told otherwise, which could make this one
    // the button that Enter presses while the user fills in the fields.
    fillIn->setAutoDefault(false);
    connect(fillIn, &QPushButton::clicked, this, &Tfrm_publishblog::fillInBlogInformation);
    auto *noticeLayout = new QHBoxLayout(m_identityNotice);
    noticeLayout->addWidget(noticeText, 1);
    noticeLayout->addWidget(fillIn, 0, Qt::AlignTop);
    m_identityNotice->hide();

    // How the pages are made: the html5 layout, or the classic one older folders published.
    m_pageLayout = new QComboBox;
    m_pageLayout->setObjectName(QStringLiteral("pageLayout"));
    // The item data, not the translated text, identifies the layout: pageLayoutChanged(),
    // readreg() and Button2Click() all work with these names, so they must match what
    // BlogPublishSettings uses.
    m_pageLayout->addItem(tr("HTML5: complete pages for browsers, feed readers and search engines"),
                          QStringLiteral("html5"));
    m_pageLayout->addItem(tr("Classic: the pages of earlier versions"), QStringLiteral("classic"));
    // Connected after the items are added. The first item added to an empty combo box becomes
    // current and emits this signal, and the slot would then use the language and page size fields
    // before they exist.
    connect(m_pageLayout, &QComboBox::currentIndexChanged, this, &Tfrm_publishblog::pageLayoutChanged);
    m_pageLanguage = new QLineEdit;
    m_pageLanguage->setObjectName(QStringLiteral("pageLanguage"));
    m_pageLanguage->setToolTip(tr("The language the pages are written in, as a language tag: en, en-GB, de, fr-CA"));
    m_pageSize = new QSpinBox;
    m_pageSize->setObjectName(QStringLiteral("pageSize"));
    m_pageSize->setRange(1, 100);
    m_pageSize->setToolTip(tr("How many entries the start page and each older page show"));
    auto *layoutFields = new QFormLayout;
    layoutFields->addRow(tr("Page &layout"), m_pageLayout);
    layoutFields->addRow(tr("La&nguage"), m_pageLanguage);
    layoutFields->addRow(tr("&Entries per page"), m_pageSize);

    // Offered once to a folder that published in the classic layout before.
    m_layoutOffer = new QFrame;
    m_layoutOffer->setObjectName(QStringLiteral("layoutOffer"));
    m_layoutOffer->setFrameShape(QFrame::StyledPanel);
    auto *offerText = new QLabel(tr("This blog was published in the classic layout. The HTML5 layout makes complete "
                                    "pages that browsers, feed readers and search engines fully accept, with pages "
                                    "of entries on the start page and archives per year and month."));
    offerText->setWordWrap(true);
    auto *useHtml5 = new QPushButton(tr("&Use HTML5"));
    useHtml5->setObjectName(QStringLiteral("useHtml5Layout"));
    useHtml5->setAutoDefault(false);
    // Changes the choice in the combo box, which also enables the language and page size fields
    // through pageLayoutChanged(). Nothing is stored until a run succeeds, so cancelling the
    // window keeps the old layout setting.
    connect(useHtml5, &QPushButton::clicked, this, [this] {
        m_pageLayout->setCurrentIndex(m_pageLayout->findData(QStringLiteral("html5")));
        m_layoutOffer->hide();
    });
    auto *offerLayout = new QHBoxLayout(m_layoutOffer);
    offerLayout->addWidget(offerText, 1);
    offerLayout->addWidget(useHtml5, 0, Qt::AlignTop);
    m_layoutOffer->hide();

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(pageHeading(tr("Select template")));
    layout->addWidget(selected);
    layout->addWidget(s_template);
    layout->addLayout(layoutFields);
    layout->addWidget(m_layoutOffer);
    layout->addWidget(m_identityNotice);
    layout->addStretch();
    layout->addLayout(buttons);
    return page;
}

QWidget *Tfrm_publishblog::buildOptionsPage()
{
    auto *page = new QWidget;
    gen_rssfeed = new QCheckBox(tr("Generate RSS feed from blogs"));
    gen_rssfeed->setObjectName(QStringLiteral("gen_rssfeed"));
    // Uses toggled rather than clicked so that setChecked() in readreg() also opens and fills the
    // panel. Setting an unticked box to false emits nothing, which fits the hidden panel and empty
    // fields it starts with.
    connect(gen_rssfeed, &QCheckBox::toggled, this, &Tfrm_publishblog::gen_rssfeedClick);

    Panel2 = new QFrame;
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::StyledPanel);
    chan_title = new QLineEdit;
    chan_title->setObjectName(QStringLiteral("chan_title"));
    chan_des = new QLineEdit;
    chan_des->setObjectName(QStringLiteral("chan_des"));
    blogpath = new QLineEdit;
    blogpath->setObjectName(QStringLiteral("blogpath"));
    m_feedFullText = new QCheckBox(tr("Whole entries in the feed"));
    m_feedFullText->setObjectName(QStringLiteral("feedFullText"));
    m_atomFeed = new QCheckBox(tr("An Atom feed (atom.xml) beside the RSS feed"));
    m_atomFeed->setObjectName(QStringLiteral("atomFeed"));
    auto *fields = new QFormLayout(Panel2);
    fields->addRow(tr("Channel title"), chan_title);
    fields->addRow(tr("Channel Description"), chan_des);
    fields->addRow(tr("Remote path to blog"), blogpath);
    fields->addRow(QString(), m_feedFullText);
    fields->addRow(QString(), m_atomFeed);
    // Keeps the page's height whether the panel shows or not.
    QSizePolicy policy = Panel2->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    Panel2->setSizePolicy(policy);
    Panel2->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(backButton(QStringLiteral("SpeedButton3")));
    buttons->addStretch();
    buttons->addWidget(nextButton(QStringLiteral("SpeedButton2")));

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(pageHeading(tr("Generator options")));
    layout->addWidget(gen_rssfeed);
    layout->addWidget(Panel2);
    layout->addStretch();
    layout->addLayout(buttons);
    return page;
}

QWidget *Tfrm_publishblog::buildPublishPage()
{
    auto *page = new QWidget;
    statbar = new QStatusBar;
    statbar->setObjectName(QStringLiteral("statbar"));
    statbar->setSizeGripEnabled(false);
    preview = new QCheckBox(tr("Preview blog after publishing"));
    preview->setObjectName(QStringLiteral("preview"));
    Uploadblog = new QCheckBox(tr("Upload blog after publishing"));
    Uploadblog->setObjectName(QStringLiteral("Uploadblog"));
    // Normally only what changed is written; this empties the folder and writes every page.
    rebuild = new QCheckBox(tr("Rebuild everything"));
    rebuild->setObjectName(QStringLiteral("rebuild"));
    Button2 = new QPushButton(tr("&Publish blog"));
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setDefault(true);
    connect(Button2, &QPushButton::clicked, this, &Tfrm_publishblog::Button2Click);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(backButton(QStringLiteral("SpeedButton4")));
    buttons->addStretch();
    buttons->addWidget(Button2);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(pageHeading(tr("Publish blog")));
    layout->addWidget(new QLabel(tr("Status")));
    auto *statusFrame = new QFrame;
    statusFrame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto *statusLayout = new QVBoxLayout(statusFrame);
    statusLayout->setContentsMargins(1, 1, 1, 1);
    statusLayout->addWidget(statbar);
    layout->addWidget(statusFrame);
    layout->addWidget(preview);
    layout->addWidget(Uploadblog);
    layout->addWidget(rebuild);
    layout->addStretch();
    layout->addLayout(buttons);
    return page;
}

// Places the window 30 pixels right of and 50 below the owner's top left corner: an owner at (100,
// 80) gives (130, 130). Without a parent the position is left to the system.
void Tfrm_publishblog::FormCreate()
{
    if (QWidget *owner = parentWidget())
        move(owner->window()->frameGeometry().topLeft() + QPoint(30, 50));
    const QPixmap logo = QIcon(QStringLiteral(":/images/logo.svg")).pixmap(96, 96);
    // The pixmap is null when the image cannot be rendered, for instance without SVG support; the
    // name then stands in for the logo.
    if (logo.isNull())
        m_logo->setText(QStringLiteral("Tallowmere"));
    else
        m_logo->setPixmap(logo);

    // Has to run before readreg(): ticking the feed box there fills the channel title, which falls
    // back to the blog name read here.
    readBlogInformation();
    readreg();
}

// Holds a connection just for this one read. If connecting fails, m_information keeps its previous
// content; if the connection works but no record comes back, it is reset to an empty
// TBlogInformation. The notice is then set from whichever applies.
void Tfrm_publishblog::readBlogInformation()
{
    TBlogDatabase database;
    if (database.connect(TBlogDatabase::defaultPath())) {
        m_information = database.read_blog_information().value_or(TBlogInformation{});
        database.disconnect();
    }
    m_identityNotice->setVisible(m_information.holdsShippedDefaults());
}

void Tfrm_publishblog::fillInBlogInformation()
{
    Tfrm_blogconfig::showModal(this);
    // Still the name from before the configuration window, since m_information changes only in the
    // read below. If the title and old name are both "Diary" and the name becomes "Garden", the
    // title becomes "Garden"; a title the user had set to "News" stays.
    const QString oldName = m_information.blogname;
    readBlogInformation();
    // A feed title that was the old name follows the new one.
    if (chan_title->text() == oldName && oldName != m_information.blogname)
        chan_title->setText(m_information.blogname);
}

void Tfrm_publishblog::readreg()
{
    BlogPublishSettings settings = BlogPublishSettings::read();
    // A second run starts where the last one left off: a feed once published stays unless
    // the user unticks it.
    BlogPublishSettings::applyLastChoices(settings);
    // These three members must be set before the feed box is ticked below, because
    // gen_rssfeedClick() runs inside that setChecked() call and reads them.
    m_site = settings.site;
    m_rememberedTitle = settings.channelTitle;
    m_rememberedDescription = settings.channelDescription;
    gen_rssfeed->setChecked(settings.toFeed);
    preview->setChecked(settings.preview);
    Uploadblog->setChecked(settings.uploadBlog);
    m_pageLayout->setCurrentIndex(m_pageLayout->findData(BlogPublishSettings::layoutName(settings.layout)));
    m_pageLanguage->setText(settings.language);
    // The spin box clamps to its range of 1 to 100, so a stored 0 shows as 1 and a stored 250 as
    // 100.
    m_pageSize->setValue(settings.pageSize);
    m_feedFullText->setChecked(settings.feedFullText);
    m_atomFeed->setChecked(settings.atomFeed);
    m_layoutOffer->setVisible(settings.layoutOffered);
    // Called directly because setCurrentIndex() emits nothing when the index stays the same. The
    // combo box already stands on html5 after it is built, so a stored html5 layout would not
    // reach the slot by itself.
    pageLayoutChanged();
}

void Tfrm_publishblog::pageLayoutChanged()
{
    // The language and the page size are the html5 layout's.
    const bool html5 = m_pageLayout->currentData().toString() == QLatin1String("html5");
    m_pageLanguage->setEnabled(html5);
    m_pageSize->setEnabled(html5);
}

// Wraps round at the end: with three pages the index goes 0, 1, 2 and back to 0. Button2Click()
// uses that last step to leave the publish page after a run.
void Tfrm_publishblog::SpeedButton1Click()
{
    PageControl1->setCurrentIndex((PageControl1->currentIndex() + 1) % PageControl1->count());
}

// Adding the count before subtracting keeps the left side of the remainder from going negative:
// page 2 gives (2 + 3 - 1) % 3 = 1, and page 0 would give 2 instead of -1.
void Tfrm_publishblog::SpeedButton4Click()
{
    const int count = PageControl1->count();
    PageControl1->setCurrentIndex((PageControl1->currentIndex() + count - 1) % count);
}

// Unticking empties the three text fields, and ticking again refills them from the remembered
// values and m_site, so text typed in between is lost. The full text and Atom boxes are left alone
// and keep their state while the panel is hidden.
void Tfrm_publishblog::gen_rssfeedClick()
{
    if (!gen_rssfeed->isChecked()) {
        Panel2->hide();
        chan_title->clear();
        chan_des->clear();
        blogpath->clear();
        return;
    }
    Panel2->show();
    // Checks the site setting, not the path field. During construction this also runs from
    // readreg(), so the message can appear before the window itself does.
    if (m_site.isEmpty()) {
        Prompts::current().error(this, windowTitle(),
                                 tr("You did not define a remote path to your blog, please enter the complete path "
                                    "now (eg. https://www.example.com/blog/ "));
        // While the window is being created the field cannot take the focus yet.
        if (blogpath->isVisible() && blogpath->isEnabled())
            blogpath->setFocus();
    }
    // The title and description of the last run, else the blog's name and the standard text.
    chan_title->setText(m_rememberedTitle.isEmpty() ? m_information.blogname : m_rememberedTitle);
    chan_des->setText(m_rememberedDescription.isEmpty() ? BlogPublisher::defaultChannelDescription()
                                                        : m_rememberedDescription);
    blogpath->setText(BlogPublisher::remotePathFromSite(m_site));
}

// Paints at most once every 100 ms, so that a run with many messages is not slowed by drawing.
// Messages at 0, 40, 90 and 130 ms force a repaint at 0 and 130. The record label is repainted
// here too, since setText() alone only schedules its painting.
void Tfrm_publishblog::showStatus(const QString &text)
{
    statbar->showMessage(text);
    // The run handles no input until it ends, but the status line may show where it is.
    if (!m_sinceRepaint.isValid() || m_sinceRepaint.elapsed() >= 100) {
        m_sinceRepaint.start();
        statbar->repaint();
        no_recs->repaint();
    }
}

// Runs the publisher to its end within this call. Leaving early, on a refused feed removal, an
// empty blog or a failure, stores no choices and keeps the window open with Publish enabled, so
// the user can correct something and try again.
void Tfrm_publishblog::Button2Click()
{
    BlogPublishOptions options;
    options.information = m_information;
    options.generateFeed = gen_rssfeed->isChecked();
    options.channelTitle = chan_title->text();
    options.channelDescription = chan_des->text();
    options.blogPath = blogpath->text();
    // Not among the choices remembered after a run, so the box starts unticked each time the
    // window opens.
    options.rebuild = rebuild->isChecked();
    options.layout =
        BlogPublishSettings::layoutFromName(m_pageLayout->currentData().toString()).value_or(BlogLayout::Html5);
    options.language = m_pageLanguage->text().trimmed();
    options.pageSize = m_pageSize->value();
    // Both are off for a run without a feed, but the check marks themselves are what gets
    // remembered afterwards, so such a run does not wipe the user's choice for the next feed.
    options.feedFullText = options.generateFeed && m_feedFullText->isChecked();
    options.atomFeed = options.generateFeed && m_atomFeed->isChecked();
    // The pages' own address: the feed panel's, else the site's.
    options.siteAddress = options.generateFeed && !options.blogPath.isEmpty()
                              ? options.blogPath
                              : BlogPublisher::remotePathFromSite(m_site);
    // The description field is empty while the feed is unticked, so the pages then take the
    // description remembered from an earlier run.
    options.description = options.generateFeed ? options.channelDescription : m_rememberedDescription;

    BlogPublishOutlets outlets;
    outlets.status = [this](const QString &text) { showStatus(text); };
    outlets.records = [this](const QString &text) { no_recs->setText(text); };
    outlets.beep = [] { QApplication::beep(); };

    const BlogPublishFolders folders = BlogPublishFolders::standard();
    // Asked before anything is published. No is the preselected answer, and the removal flag is
    // set here only after an explicit Yes; other answers return to the window with its choices
    // intact.
    if (BlogPublisher::removesFeed(folders.published, options)) {
        if (Prompts::current().ask(this, Prompts::Icon::Question, windowTitle(), BlogPublisher::feedRemovalQuestion(),
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
            return;
        options.removeFeed = true;
    }
    BlogPublisher publisher(folders, Clock::current());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const BlogPublisher::Result result = publisher.publish(options, outlets);
    // Restored before the result is handled, so the messages below do not appear under a wait
    // cursor.
    QApplication::restoreOverrideCursor();

    switch (result) {
    case BlogPublisher::Result::NothingToPublish:
        Prompts::current().warning(this, windowTitle(), tr("Nothing to publish, please enter data first."));
        return;
    case BlogPublisher::Result::Failed:
        Prompts::current().error(this, windowTitle(), publisher.lastError());
        return;
    case BlogPublisher::Result::Done:
        break;
    }

    if (!BlogPublishSettings::rememberChoices(options.generateFeed, preview->isChecked(), Uploadblog->isChecked()))
        showStatus(tr("The choices of this run could not be remembered."));
    // The layout is remembered with the run: a folder that published once is never offered
    // the new layout again.
    if (!BlogPublishSettings::rememberLayout(options.layout, options.language, options.pageSize,
                                             m_feedFullText->isChecked(), m_atomFeed->isChecked()))
        showStatus(tr("The page layout could not be remembered."));
    m_layoutOffer->hide();
    // Skipped without a feed: the title and description fields are empty then, and storing them
    // would erase the texts kept for the next feed.
    if (options.generateFeed) {
        m_rememberedTitle = options.channelTitle;
        m_rememberedDescription = options.channelDescription;
        if (!BlogPublishSettings::rememberChannel(options.channelTitle, options.channelDescription))
            showStatus(tr("The feed's title and description could not be remembered."));
    }
    // What the run left out would otherwise pass by on the status line.
    if (!publisher.notices().isEmpty())
        Prompts::current().information(this, windowTitle(), publisher.notices().join(QLatin1Char('\n')));
    // Prevents a second run while the upload and preview steps below are still being handled; the
    // page change then wraps round to the first page.
    Button2->setEnabled(false);
    SpeedButton1Click();
    if (Uploadblog->isChecked())
        openUploadblog();
    // Shows the local copy in the published folder, so it works whether or not the blog was
    // uploaded.
    if (preview->isChecked())
        Prompts::current().openUrl(
            QUrl::fromLocalFile(QDir(folders.published).absoluteFilePath(QStringLiteral("index.htm"))));
    accept();
}

// Called before accept() in Button2Click(), so this window is still open to serve as the parent of
// the upload window.
void Tfrm_publishblog::openUploadblog()
{
    Tfrm_uploadblog::execUpload(this);
}
