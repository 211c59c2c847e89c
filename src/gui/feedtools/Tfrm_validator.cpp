/*
 * Checks a feed and shows the outcome in up to three lists, a status line and message boxes.
 * Button1Click() or feednameKeyUp() hands the path to the feed source, sourceRead() keeps the
 * bytes it delivers, and validateText() clears the lists before processfile() runs the validator
 * and fills them. The flag m_remote says that the held text was fetched and still belongs to the
 * address in the field; it decides whether Validate checks the held text again and whether files
 * on the disk are looked at. The flag m_closing silences results and connection errors that arrive
 * once the user has closed the window during a read.
 */
#include "gui/feedtools/Tfrm_validator.h"

#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelTree.h"
#include "core/channel/RssWriter.h"
#include "core/feedtools/FeedValidator.h"
#include "core/feedtools/PodcastCheck.h"
#include "core/import/RssImporter.h"
#include "core/net/HttpClient.h"
#include "core/podcast/MediaAnalysisCache.h"
#include "gui/common/DialogPlacement.h"
#include "gui/common/Prompts.h"
#include "gui/common/ShellArt.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Gives the result lists one look: flat, read-only rows selected as a whole. The last column takes
// the remaining width, so callers set widths just for the narrow columns before it. Uniform row
// heights spare the view from measuring each row, which relies on rows having the same height.
QTreeWidget *findingList(QWidget *parent, const char *name, const QStringList &headers)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setStretchLastSection(true);
    return list;
}

} // namespace

// The feed source is a child of the window, so Qt deletes it together with the window. The lists
// stay empty until a check has run; nothing is read here.
Tfrm_validator::Tfrm_validator(QWidget *parent) : QDialog(parent), m_source(new FeedSource(this))
{
    setObjectName(QStringLiteral("Tfrm_validator"));
    setWindowTitle(tr("Feed validator"));
    setSizeGripEnabled(true);

    const QString pathHint = tr("To select a local file click on the open button, if you want to validate a remote "
                                "file then type in the full address and press enter");
    auto *pathLabel = new QLabel(tr("Feed path && name"), this);
    pathLabel->setToolTip(pathHint);
    m_feedname = new QLineEdit(this);
    m_feedname->setObjectName(QStringLiteral("feedname"));
    m_feedname->setToolTip(pathHint);
    pathLabel->setBuddy(m_feedname);
    m_feednameButton = new QToolButton(this);
    m_feednameButton->setObjectName(QStringLiteral("feednameButton"));
    m_feednameButton->setText(QStringLiteral("..."));
    m_feednameButton->setToolTip(pathHint);

    m_validate = new QPushButton(tr("&Validate"), this);
    m_validate->setObjectName(QStringLiteral("Button1"));
    m_validate->setAutoDefault(false); // Enter in the path field fetches instead

    m_errors = findingList(this, "ListView1", {tr("#"), tr("Error")});
    m_errors->setColumnWidth(0, 40);
    m_conformance = findingList(this, "conformanceList", {tr("Line"), tr("Column"), tr("Finding")});
    m_conformance->setColumnWidth(0, 60);
    m_conformance->setColumnWidth(1, 60);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("resultTabs"));
    m_tabs->addTab(m_errors, tr("Errors"));
    m_tabs->addTab(m_conformance, tr("RSS 2.0 conformance"));
    m_podcast = findingList(this, "podcastList", {tr("Line"), tr("Column"), tr("Finding")});
    m_podcast->setColumnWidth(0, 60);
    m_podcast->setColumnWidth(1, 60);
    m_podcast->hide(); // until it is a tab: a bare child would sit over the path label

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pbar1"));
    m_progress->setTextVisible(false);
    m_progress->hide();

    auto *statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("StatusBar1"));
    statusBar->setSizeGripEnabled(false);
    auto *statusLabel = new QLabel(tr("Status"), statusBar);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_status = new QLabel(statusBar);
    m_status->setObjectName(QStringLiteral("statusText"));
    // Plain text keeps Qt from guessing at rich text, so a message that quotes a tag from the feed
    // shows the tag instead of being formatted by it.
    m_status->setTextFormat(Qt::PlainText);
    statusBar->addWidget(statusLabel);
    statusBar->addWidget(m_status, 1);

    auto *fields = new QGridLayout;
    fields->addWidget(pathLabel, 0, 0, 1, 3);
    fields->addWidget(m_feedname, 1, 0);
    fields->addWidget(m_feednameButton, 1, 1);
    fields->addWidget(m_validate, 1, 2);
    fields->addWidget(m_tabs, 2, 0, 1, 3);
    fields->addWidget(m_progress, 3, 0, 1, 3);
    fields->setRowStretch(2, 1);
    fields->setColumnMinimumWidth(0, 380);

    auto *body = new QHBoxLayout;
    body->addWidget(ShellArt::sidePictureLabel(this));
    body->addLayout(fields, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(statusBar);
    resize(620, 420);

    connect(m_feednameButton, &QToolButton::clicked, this, &Tfrm_validator::feednameButtonClick);
    connect(m_feedname, &QLineEdit::returnPressed, this, &Tfrm_validator::feednameKeyUp);
    connect(m_validate, &QPushButton::clicked, this, &Tfrm_validator::Button1Click);
    // A fetched text stands for the address it came from only until the path is changed.
    connect(m_feedname, &QLineEdit::textChanged, this, [this] { m_remote = false; });

    // The client belongs to the feed source. It is prepared and connected here, before a first
    // read can start, so that no status text or failure is missed.
    HttpClient *http = &m_source->http();
    RssImporter::prepareClient(*http);
    connect(http, &HttpClient::statusText, this, &Tfrm_validator::statmsg);
    connect(m_source, &FeedSource::finished, this, &Tfrm_validator::sourceRead);
    // An address that cannot be fetched at all says so where the status texts go.
    connect(http, &HttpClient::failed, this, [this](int, const QString &message) { statmsg(message); });
    // Shared by the two connection errors below. When reject() aborts a running fetch, an error
    // raised by that must not put a box over a window that is going away.
    const auto fetchFailed = [this](const QString &message) {
        if (!m_closing)
            Prompts::current().error(this, windowTitle(), message);
    };
    connect(http, &HttpClient::connectionFailed, this, fetchFailed);
    connect(http, &HttpClient::hostNotFound, this, fetchFailed);

    DialogPlacement::besideMainWindow(this, parent);
}

Tfrm_validator::~Tfrm_validator() = default;

void Tfrm_validator::execValidator(QWidget *parent, const QString &presetPath)
{
    // The window lives on the stack for the length of exec(). A preset path only fills the field:
    // the check still waits for the user to press Validate or Enter.
    Tfrm_validator window(parent);
    if (!presetPath.isEmpty())
        window.setFeedPath(presetPath);
    window.exec();
}

void Tfrm_validator::setFeedPath(const QString &path)
{
    m_feedname->setText(path);
}

void Tfrm_validator::feednameButtonClick()
{
    // The file dialog opens in the folder of the path now in the field. An empty answer leaves the
    // field as it was, and a chosen file is not checked until the user asks for it.
    const QString path =
        Prompts::current().openFileName(this, tr("Open"), QFileInfo(m_feedname->text()).absolutePath(),
                                        tr("Feed files (*.rss & *.xml") + QStringLiteral(" (*.rss *.xml)"));
    if (!path.isEmpty())
        m_feedname->setText(path);
}

void Tfrm_validator::feednameKeyUp()
{
    if (m_source->isRunning())
        return;
    // Enter on a path on the disk (or a file: address) validates that file, as the button does.
    const QString text = m_feedname->text().trimmed();
    const QUrl url(text);
    if (url.isLocalFile())
        m_feedname->setText(url.toLocalFile());
    // Cleared by hand because the text need not have changed, and then textChanged never fires.
    // This is what makes Enter on an already fetched address fetch it afresh, while Validate
    // checks the held copy again.
    m_remote = false;
    Button1Click();
}

void Tfrm_validator::Button1Click()
{
    // One read at a time: a click during a fetch is ignored, so the running read keeps its result
    // to itself.
    if (m_source->isRunning())
        return;
    // A fetched text stands for its address until the path is changed: checked again as it is.
    if (m_remote) {
        validateText();
        return;
    }
    const QString path = m_feedname->text();
    // An empty field or a missing file is answered in the status line, without a box and without
    // starting a read. Web addresses skip these tests, since a file test would turn them all down.
    if (!HttpClient::isWebAddress(path)) {
        if (path.isEmpty()) {
            statmsg(FeedValidator::nothingToValidateMessage());
            return;
        }
        if (!QFileInfo(path).isFile()) {
            statmsg(FeedValidator::fileMissingMessage());
            return;
        }
    }
    // The bytes come back through sourceRead(), which starts the check.
    m_source->start(path);
}

void Tfrm_validator::sourceRead(const FeedSource::Result &result)
{
    // The user closed the window during the read, so the result is dropped and no box is shown.
    if (m_closing)
        return;
    // On a failed read the held text and the lists of the last check stay as they are. A file that
    // could not be read gets its box here, because no client signal has spoken for it.
    if (result.outcome != FeedSource::Outcome::Read) {
        // A fetch that failed has said so through the client's signals.
        if (!result.fetched)
            Prompts::current().error(this, windowTitle(), result.message);
        return;
    }
    // Both members are set before the check starts: processfile() reads m_text, and
    // localFileRows() reads m_remote to tell whether the field names a file on the disk.
    m_text = result.bytes;
    m_remote = result.fetched;
    validateText();
}

// Checks whatever m_text holds, whether just read or kept from an earlier fetch. The old rows go
// first, so a check that ends early cannot leave findings of another feed on show.
void Tfrm_validator::validateText()
{
    m_errors->clear();
    m_conformance->clear();
    m_podcast->clear();
    // The check runs on this thread: the emptied lists are painted before it starts (painted
    // only: no click or key is handled in the middle of a check).
    repaint();
    processfile();
}

void Tfrm_validator::processfile()
{
    // The validator reports its course through these callbacks while validate() runs. They capture
    // the window, and the outlets last no longer than this call.
    FeedValidatorOutlets outlets;
    outlets.status = [this](const QString &text) { statmsg(text); };
    outlets.progressStart = [this](int maximum) {
        m_progress->setRange(0, maximum);
        m_progress->setValue(0);
        m_progress->show();
    };
    outlets.progressPosition = [this](int position) { m_progress->setValue(position); };
    outlets.progressEnd = [this] { m_progress->hide(); };
    const FeedValidator::Result result = FeedValidator::validate(m_text, outlets);
    // Without its data file the validator has no verdict to give, so this leaves before
    // endvalidation(), which would take the empty error list for a pass.
    if (result.outcome == FeedValidator::Outcome::DataFileMissing) {
        Prompts::current().error(this, windowTitle(), FeedValidator::dataFileMissingMessage());
        return;
    }
    // The error rows must be in place before endvalidation(), which judges the feed by counting
    // them.
    for (const QString &message : result.errors)
        adderror(message);
    for (const ConformanceFinding &finding : result.conformance) {
        auto *row = new QTreeWidgetItem(
            m_conformance, {QString::number(finding.line), QString::number(finding.column), finding.message});
        row->setToolTip(2, finding.message);
    }
    showPodcastRows(result);
    endvalidation(result.outcome == FeedValidator::Outcome::MarkersMissing);
    // The marker check's verdict never stands alone while the conformance list holds findings.
    if (!result.conformance.isEmpty())
        statmsg(m_status->text() + QLatin1Char(' ') + FeedValidator::conformanceSummary(result.conformance.size()));
}

void Tfrm_validator::showPodcastRows(const FeedValidator::Result &result)
{
    // The podcast tab is there only for feeds that are podcasts.
    const int index = m_tabs->indexOf(m_podcast);
    if (!result.podcastChecked) {
        // removeTab() takes the page out without deleting it, so m_podcast can be added again for
        // a later feed. It is hidden because it would otherwise be a loose widget in the window.
        if (index >= 0) {
            m_tabs->removeTab(index);
            m_podcast->hide();
        }
        return;
    }
    if (index < 0)
        m_tabs->addTab(m_podcast, tr("Podcast"));
    // Works on a copy, so the rows for local files join the podcast findings without changing the
    // validator's result.
    QList<ConformanceFinding> rows = result.podcast;
    rows += localFileRows();
    for (const ConformanceFinding &finding : std::as_const(rows)) {
        const QString text = finding.warning ? tr("Warning: %1").arg(finding.message) : finding.message;
        // Rows about the local files have no place in the feed.
        const bool placed = finding.line > 0;
        auto *row = new QTreeWidgetItem(m_podcast, {placed ? QString::number(finding.line) : QString(),
                                                    placed ? QString::number(finding.column) : QString(), text});
        row->setToolTip(2, text);
    }
}

QList<ConformanceFinding> Tfrm_validator::localFileRows() const
{
    // A feed on the disk saved by this program has its channel document beside it, which knows
    // the episodes' media files and the artwork: their rows join the feed's.
    if (m_remote)
        return {};
    // The field's path with the extension .rds names the document to look for. If it is absent or
    // cannot be loaded, the list comes back empty: these rows are an extra, and their absence is
    // not an error in the feed.
    const QString document = RssWriter::withExtension(m_feedname->text(), QStringLiteral(".rds"));
    if (!QFileInfo(document).isFile())
        return {};
    ChannelTree tree;
    if (!ChannelDocumentFile().LoadTreeFromFile(tree, document))
        return {};
    MediaAnalysisCache cache;
    return PodcastCheck::fileRows(tree, cache);
}

// The verdict rests on the rows in the error list alone; conformance and podcast findings do not
// turn a pass into a failure. When markers are missing, that box takes the place of the general
// failure box, so the user is not told twice, while the status line still says the check failed.
void Tfrm_validator::endvalidation(bool markersMissing)
{
    if (markersMissing)
        Prompts::current().error(this, windowTitle(), FeedValidator::markersMissingMessage());
    if (m_errors->topLevelItemCount() == 0) {
        Prompts::current().information(this, windowTitle(), FeedValidator::passedMessage());
        statmsg(FeedValidator::passedMessage());
    } else {
        if (!markersMissing)
            Prompts::current().error(this, windowTitle(), FeedValidator::failedMessage());
        statmsg(FeedValidator::failedMessage());
    }
}

void Tfrm_validator::adderror(const QString &message)
{
    // The count is taken before the new row joins the list, hence the 1 added: the first error is
    // numbered 1, and with three rows present the next gets 4. validateText() empties the list, so
    // numbering starts over for each check. The tooltip holds the whole message for when the
    // column cuts it short.
    auto *row = new QTreeWidgetItem(m_errors, {QString::number(m_errors->topLevelItemCount() + 1), message});
    row->setToolTip(1, message);
}

void Tfrm_validator::statmsg(const QString &text)
{
    m_status->setText(text);
}

// Escape and the window's close button both end up here. m_closing is set before abort(), so that
// signals raised during the abort already find it. It is not reset, which suits execValidator(),
// where each run builds a new window.
void Tfrm_validator::reject()
{
    if (m_source->isRunning()) {
        m_closing = true;
        m_source->abort();
    }
    QDialog::reject();
}
