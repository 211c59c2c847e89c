/*
 * Builds the window and drives two asynchronous phases that share the m_running flag: m_http2
 * fetches a list, then m_importer downloads its feeds over m_http1. A list from disk or network
 * goes through loadList(), which keeps its bytes in m_opml, and processList(), which parses them
 * into m_entries and calls processurls(). The importer reports by index into m_entries, so row n
 * of the tree has to stay entry n for the whole run. runEnded() closes the run and fills the tick
 * list from which openSelected() makes the dialog's answer.
 */
#include "gui/import/Tfrm_importopml.h"

#include "core/common/AppFolder.h"
#include "core/import/FeedFiles.h"
#include "core/net/HttpClient.h"
#include "gui/common/DialogPlacement.h"
#include "gui/common/Prompts.h"
#include "gui/common/ShellArt.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The constructor keeps no member for these buttons, so the object name is what findChild() or a
// style sheet can reach them by.
QToolButton *browseButton(const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(QStringLiteral("..."));
    return button;
}

QLabel *statusPanel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

// m_importer is built on *m_http1, so the header has to declare m_http1 before it: members are
// initialised in declaration order, not in the order written here. Both clients are children of
// the dialog and are deleted by the base class destructor, after the member m_importer has gone.
Tfrm_importopml::Tfrm_importopml(QWidget *parent)
    : QDialog(parent), m_http1(new HttpClient(this)), m_http2(new HttpClient(this)), m_importer(*m_http1)
{
    setObjectName(QStringLiteral("Tfrm_importopml"));
    setWindowTitle(tr("Importing OPML Files"));

    m_localresource = new QLineEdit(this);
    m_localresource->setObjectName(QStringLiteral("localresource"));
    m_localresource->setReadOnly(true);
    // Read-only, and looking it: the box is filled by the "..." button only.
    QPalette readOnly = m_localresource->palette();
    readOnly.setColor(QPalette::Base, readOnly.color(QPalette::Window));
    m_localresource->setPalette(readOnly);
    // Leaves the box out of the tab order, while a click still lets the user select and copy the
    // path.
    m_localresource->setFocusPolicy(Qt::ClickFocus);
    QToolButton *browse = browseButton(QStringLiteral("localresourceButton"), this);
    browse->setToolTip(tr("Click here to load local resource"));

    auto *remoteLabel = new QLabel(tr("Remote resource"), this);
    const QString remoteHint = tr("Fill in complete url & filename to retrieve") + QLatin1Char('\n')
                               + tr("http://www.example.com/lists/subscriptions.opml");
    remoteLabel->setToolTip(remoteHint);
    m_remoteresource = new QLineEdit(this);
    m_remoteresource->setObjectName(QStringLiteral("remoteresource"));
    m_remoteresource->setToolTip(remoteHint);

    m_outdir = new QLineEdit(this);
    m_outdir->setObjectName(QStringLiteral("outdir"));
    QToolButton *outdirBrowse = browseButton(QStringLiteral("outdirButton"), this);

    m_process = new QPushButton(tr("Process file"), this);
    m_process->setObjectName(QStringLiteral("Button1"));
    // A push button in a QDialog is auto-default unless told otherwise, and Enter in the address
    // box would then press it as well. returnPressed already starts the fetch, so this button and
    // the two others have it turned off.
    m_process->setAutoDefault(false);
    m_process->setEnabled(false);
    m_stop = new QPushButton(tr("&Stop"), this);
    m_stop->setObjectName(QStringLiteral("stopButton"));
    m_stop->setAutoDefault(false);
    m_stop->setEnabled(false);
    m_stop->setToolTip(tr("Stop the download after breaking off the current feed"));

    // After a run: the feeds it downloaded, to open as channels.
    m_downloaded = new QListWidget(this);
    m_downloaded->setObjectName(QStringLiteral("downloadedFeeds"));
    m_downloaded->setToolTip(tr("The feeds this run downloaded; tick the ones to open as channels"));
    m_openSelected = new QPushButton(tr("Open selected"), this);
    m_openSelected->setObjectName(QStringLiteral("openSelected"));
    m_openSelected->setAutoDefault(false);
    m_downloadedLabel = new QLabel(tr("Downloaded feeds"), this);
    m_downloadedLabel->setBuddy(m_downloaded);
    // The casts give the braced list one element type; the three pointer types differ and the loop
    // could not deduce it. The widgets stay hidden until showDownloaded() finds a finished feed.
    for (QWidget *widget : {static_cast<QWidget *>(m_downloaded), static_cast<QWidget *>(m_openSelected),
                            static_cast<QWidget *>(m_downloadedLabel)})
        widget->hide();

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("ListView1"));
    // The column numbers are used as bare indexes elsewhere: processurls() fills column 1,
    // showEntry() writes 0, 2 and 3. Moving a column means changing both.
    m_list->setHeaderLabels({tr("Status"), tr("URL / Filename "), tr("Handled"), tr("Reason")});
    m_list->setRootIsDecorated(false);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The address column takes the spare width. A tree's header stretches its last section by
    // default, so that is switched off to leave "Reason" at its own width.
    m_list->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_list->header()->setStretchLastSection(false);

    m_currentProgress = new QProgressBar(this);
    m_currentProgress->setObjectName(QStringLiteral("ProgressBar1"));
    m_allProgress = new QProgressBar(this);
    m_allProgress->setObjectName(QStringLiteral("ProgressBar2"));
    for (QProgressBar *bar : {m_currentProgress, m_allProgress}) {
        bar->setRange(0, 100);
        bar->setValue(0);
    }

    auto *statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("StatusBar1"));
    statusBar->setSizeGripEnabled(false);
    m_statusText = statusPanel(QStringLiteral("statusText"), QString(), this);
    m_fileCount = statusPanel(QStringLiteral("fileCount"), QString(), this);
    statusBar->addWidget(statusPanel(QStringLiteral("statusLabel"), tr("Status"), this));
    statusBar->addWidget(m_statusText, 1);
    statusBar->addWidget(statusPanel(QStringLiteral("filesLabel"), tr("Files"), this));
    statusBar->addWidget(m_fileCount);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(tr("Local resource"), this), 0, 0, 1, 2);
    fields->addWidget(m_localresource, 1, 0);
    fields->addWidget(browse, 1, 1);
    fields->addWidget(remoteLabel, 2, 0, 1, 2);
    fields->addWidget(m_remoteresource, 3, 0, 1, 2);
    fields->addWidget(new QLabel(tr("Output Directory"), this), 4, 0, 1, 2);
    fields->addWidget(m_outdir, 5, 0);
    fields->addWidget(outdirBrowse, 5, 1);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_process);
    buttonRow->addWidget(m_stop);
    fields->addLayout(buttonRow, 6, 0, 1, 2);
    fields->addWidget(m_list, 7, 0, 1, 2);
    fields->addWidget(new QLabel(tr("Progress current file"), this), 8, 0, 1, 2);
    fields->addWidget(m_currentProgress, 9, 0, 1, 2);
    fields->addWidget(new QLabel(tr("Progress all files"), this), 10, 0, 1, 2);
    fields->addWidget(m_allProgress, 11, 0, 1, 2);
    fields->addWidget(m_downloadedLabel, 12, 0, 1, 2);
    fields->addWidget(m_downloaded, 13, 0, 1, 2);
    auto *openRow = new QHBoxLayout;
    openRow->addStretch();
    openRow->addWidget(m_openSelected);
    fields->addLayout(openRow, 14, 0, 1, 2);
    // Row 7 is the feed list; it alone has a stretch factor and so gets the height gained when the
    // window grows.
    fields->setRowStretch(7, 1);

    auto *body = new QHBoxLayout;
    body->addWidget(ShellArt::sidePictureLabel(this));
    body->addLayout(fields, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(statusBar);
    resize(600, 520);

    connect(browse, &QToolButton::clicked, this, &Tfrm_importopml::localresourceAfterDialog);
    connect(outdirBrowse, &QToolButton::clicked, this, &Tfrm_importopml::outdirAfterDialog);
    connect(m_remoteresource, &QLineEdit::returnPressed, this, &Tfrm_importopml::remoteresourceKeyUp);
    // A typed address is a list to process, as a loaded file is.
    connect(m_remoteresource, &QLineEdit::textChanged, this, [this] {
        // While a run is on, typing must not enable the button again. Otherwise either source is
        // enough: clearing the box leaves the button enabled if a list is already loaded.
        if (!m_running)
            m_process->setEnabled(!m_remoteresource->text().trimmed().isEmpty() || !m_opml.isEmpty());
    });
    connect(m_openSelected, &QPushButton::clicked, this, &Tfrm_importopml::openSelected);
    connect(m_process, &QPushButton::clicked, this, &Tfrm_importopml::Button1Click);
    connect(m_stop, &QPushButton::clicked, this, &Tfrm_importopml::stopRun);
    for (HttpClient *client : {m_http1, m_http2}) {
        OpmlImporter::prepareClient(*client);
        connectStatus(client);
    }
    // Only the list's client is connected to listFetched(). Feeds travel over m_http1 and report
    // through the importer, so the end of a feed is not taken for the end of the list.
    connect(m_http2, &HttpClient::finished, this, &Tfrm_importopml::listFetched);

    // FormCreate
    m_outdir->setText(QDir::toNativeSeparators(FeedFiles::dataFolder() + QLatin1Char('/')));
    DialogPlacement::besideMainWindow(this, parent);
}

Tfrm_importopml::~Tfrm_importopml() = default;

// The window lives on the stack, so the chosen paths are copied out before it is destroyed.
// Closing it in any way other than "Open selected" gives an empty list.
QStringList Tfrm_importopml::execImportOpml(QWidget *parent)
{
    Tfrm_importopml window(parent);
    return window.exec() == QDialog::Accepted ? window.chosenFeeds() : QStringList();
}

// Takes the full path stored under Qt::UserRole, not the row's text, which is only the file name
// relative to the data folder in native notation. The choice is rebuilt at each press and keeps
// the row order. With nothing ticked the window stays open, so an accepted dialog has at least one
// path.
void Tfrm_importopml::openSelected()
{
    m_chosen.clear();
    for (int row = 0; row < m_downloaded->count(); ++row) {
        const QListWidgetItem *item = m_downloaded->item(row);
        if (item->checkState() == Qt::Checked)
            m_chosen.append(item->data(Qt::UserRole).toString());
    }
    if (!m_chosen.isEmpty())
        accept();
}

// Lists the finished entries only, so row numbers here do not match indexes in m_entries: with the
// states Done, Error, Done the third entry lands in row 1. That is why each item carries its own
// path. The items start ticked, and a run that finished no feed hides the three widgets again.
void Tfrm_importopml::showDownloaded()
{
    m_downloaded->clear();
    for (const OpmlEntry &entry : std::as_const(m_entries)) {
        if (entry.state != OpmlEntry::State::Done)
            continue;
        auto *item = new QListWidgetItem(QDir::toNativeSeparators(entry.fileName), m_downloaded);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Checked);
        item->setData(Qt::UserRole, QDir(FeedFiles::dataFolder()).filePath(entry.fileName));
        item->setToolTip(entry.address);
    }
    const bool any = m_downloaded->count() > 0;
    m_downloadedLabel->setVisible(any);
    m_downloaded->setVisible(any);
    m_openSelected->setVisible(any);
}

// Applied to both clients, so the status line follows the list's fetch and the feeds' run alike.
// The signals other than statusText are mapped to fixed, translatable texts.
void Tfrm_importopml::connectStatus(HttpClient *client)
{
    connect(client, &HttpClient::statusText, this, &Tfrm_importopml::setStatus);
    connect(client, &HttpClient::connected, this, [this] { setStatus(tr("Connecting to server..")); });
    connect(client, &HttpClient::connectionFailed, this, [this] { setStatus(tr("Connection failed..")); });
    connect(client, &HttpClient::failed, this, [this] { setStatus(tr("Error..")); });
    connect(client, &HttpClient::hostNotFound, this, [this] { setStatus(tr("Invalid hostname!..")); });
}

void Tfrm_importopml::setStatus(const QString &text)
{
    m_statusText->setText(text);
}

void Tfrm_importopml::localresourceAfterDialog()
{
    if (m_running)
        return;
    const QString path = Prompts::current().openFileName(this, tr("Open"), QString(), tr("OPML Files (*.opml)"));
    if (path.isEmpty())
        return;
    // Shown before the file is read, so the box names the chosen file even if reading fails. In
    // that case m_opml still holds the earlier list.
    m_localresource->setText(QDir::toNativeSeparators(path));
    QByteArray text;
    QString error;
    if (!FeedFiles::readFile(path, OpmlImporter::kMaxFileSize, &text, &error)) {
        Prompts::current().error(this, windowTitle(), error);
        return;
    }
    if (loadList(text, QFileInfo(path).fileName(), path))
        processList();
}

// Sets where loadList() stores the copy of the list. The feeds do not follow it: processurls()
// gives the importer FeedFiles::dataFolder(). Cancelling the dialog leaves the text as it was.
void Tfrm_importopml::outdirAfterDialog()
{
    QString folder = Prompts::current().existingDirectory(this, tr("Output Directory"), m_outdir->text());
    if (folder.isEmpty())
        return;
    folder = QDir::toNativeSeparators(folder);
    // A root folder already ends with a separator, so it is added only where absent: "/home/lists"
    // becomes "/home/lists/", while "/" stays as it is.
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    m_outdir->setText(folder);
}

void Tfrm_importopml::remoteresourceKeyUp()
{
    if (m_running)
        return;
    // The box stays editable during the fetch, so the address is kept apart: the second lookup,
    // the stored name and the source all have to refer to what was really requested.
    m_listAddress = m_remoteresource->text().trimmed();
    // Set before get(), because listFetched() drops a result that arrives while this is false.
    // Clearing m_lookedUpAgain grants each new fetch its one repeat.
    m_running = true;
    m_stopped = false;
    m_lookedUpAgain = false;
    m_stop->setEnabled(true);
    m_process->setEnabled(false);
    // The list arrives with the client's end (listFetched); the window goes on handling events.
    m_http2->get(m_listAddress);
}

// Handles the end of the list's fetch, whether it succeeded, failed or was stopped. The order of
// the checks matters: a closing window must not raise a prompt, a repeat has to come before the
// run is declared over, and a stop is recognised before the outcome is judged.
void Tfrm_importopml::listFetched(const HttpClient::Result &result)
{
    if (!m_running)
        return;
    if (m_closing) {
        m_running = false;
        return;
    }
    // The first unknown host starts the fetch again with m_running still set; a second one finds
    // m_lookedUpAgain true and falls through to the error message. Testing m_stopped keeps a
    // pressed "Stop" from being answered with a new request.
    if (result.outcome == HttpClient::Outcome::HostNotFound && !m_stopped && !m_lookedUpAgain) {
        m_lookedUpAgain = true;
        m_http2->get(m_listAddress); // looked up once more
        return;
    }
    // Has to be cleared before processList() below, which returns at once while a run is on.
    m_running = false;
    m_stop->setEnabled(false);
    m_process->setEnabled(!m_remoteresource->text().trimmed().isEmpty() || !m_opml.isEmpty());
    // Comes before the outcome test so that breaking off is not reported as an error. Even a list
    // that arrived complete is dropped once "Stop" was pressed.
    if (m_stopped) {
        setStatus(tr("The download of the list was stopped."));
        return;
    }
    if (result.outcome != HttpClient::Outcome::Success) {
        Prompts::current().error(this, windowTitle(), result.message);
        return;
    }
    if (loadList(result.body, FeedFiles::nameAfterLast(FeedFiles::withoutQuery(m_listAddress), QStringLiteral("/:")),
                 m_listAddress))
        processList();
}

// Writes the copy first and takes the list over only if that worked. On failure m_opml and
// m_opmlSource keep their former values, still matching each other, and the caller must not go on
// to processList().
bool Tfrm_importopml::loadList(const QByteArray &text, const QString &name, const QString &source)
{
    // The list itself is kept in the output folder.
    QString error;
    // The box shows native separators, while Qt's file functions work with "/", hence the
    // conversion back.
    if (!FeedFiles::writeFile(QDir::fromNativeSeparators(m_outdir->text()), name, text, source, nullptr, &error)) {
        Prompts::current().error(this, windowTitle(), error);
        return false;
    }
    // The bytes and their source change together: Button1Click() compares the typed address with
    // m_opmlSource to tell whether m_opml is already that list.
    m_opml = text;
    m_opmlSource = source;
    m_process->setEnabled(true);
    return true;
}

void Tfrm_importopml::Button1Click()
{
    // An address typed but not yet fetched is fetched first; its arrival runs this again.
    const QString typed = m_remoteresource->text().trimmed();
    // A typed address wins over a loaded file: with a disk path in m_opmlSource and an address in
    // the box, the address is fetched. Once loadList() has stored that same address as the source,
    // a further press processes the list without fetching it again.
    if (!typed.isEmpty() && typed != m_opmlSource) {
        remoteresourceKeyUp();
        return;
    }
    processList();
}

void Tfrm_importopml::processList()
{
    // m_entries must not be replaced during a run, since the importer's reports are indexes into
    // it.
    if (m_opml.isEmpty() || m_running)
        return;
    m_process->setEnabled(false);
    setStatus(tr("Parsing file.."));
    // Parsed into a local list, so a document that cannot be read leaves m_entries and the rows
    // that mirror it untouched.
    QList<OpmlEntry> entries;
    QString error;
    if (!OpmlImporter::readEntries(m_opml, QDir::toNativeSeparators(m_opmlSource), &entries, &error)) {
        setStatus(QString());
        Prompts::current().error(this, windowTitle(), error);
        return;
    }
    setStatus(tr("Parsing RSS links.."));
    m_entries = entries;
    setStatus(tr("Starting retrieval of RSS urls.."));
    m_fileCount->setText(QString::number(m_entries.size()));
    processurls();
}

// Rebuilds the tree from m_entries and starts the run. The rows are made in entry order because
// showEntry() finds its row by the entry's index; new rows also start without an old reason or
// tooltip.
void Tfrm_importopml::processurls()
{
    m_list->clear();
    for (const OpmlEntry &entry : std::as_const(m_entries))
        new QTreeWidgetItem(m_list, {QString(), entry.address, QString()});
    for (int index = 0; index < m_entries.size(); ++index)
        showEntry(index);
    // Positions count from zero, so five entries give the range 0 to 4. The lower bound keeps an
    // empty list from producing -1, and the cast gives std::max two arguments of one type.
    m_allProgress->setRange(0, std::max(0, int(m_entries.size()) - 1));
    m_allProgress->setValue(0);

    OpmlRunOutlets outlets;
    outlets.status = [this](const QString &text) { setStatus(text); };
    outlets.entryChanged = [this](int index) { showEntry(index); };
    outlets.progressPosition = [this](int position) { m_allProgress->setValue(position); };
    // Set before start(): were the run to end within that call, runEnded() would clear the flag
    // first and a later assignment would leave it stuck at true.
    m_running = true;
    m_stopped = false;
    m_stop->setEnabled(true);
    // The feeds arrive one after the other; the window reacts to the run's end (runEnded).
    m_importer.start(m_entries, FeedFiles::dataFolder(), outlets, [this](bool, const QString &) { runEnded(); });
}

// Reached at the end of the feeds' run, cancelled or not. The callback's own arguments are
// ignored, as the summary is counted from the states in m_entries. When the window is closing,
// only the flag is cleared.
void Tfrm_importopml::runEnded()
{
    m_running = false;
    if (m_closing)
        return;
    m_stop->setEnabled(false);
    // Failures are on their rows; the line says how the run ended, never "done" while feeds wait.
    setStatus(OpmlImporter::summaryText(OpmlImporter::summary(m_entries)));
    m_allProgress->setValue(0);
    showDownloaded();
}

void Tfrm_importopml::stopRun()
{
    if (!m_running)
        return;
    // Set before the abort, because listFetched() reads it to tell a stop from a failure.
    // m_running does not say which phase is on, so both the importer and the list's client are
    // told. The flag itself stays set until listFetched() or runEnded() reports the end.
    m_stopped = true;
    m_importer.cancel();
    m_http2->abort();
}

// Mirrors one entry's state in its row, both for the first fill and for each change the importer
// reports. An index without a row gives a null item and is ignored.
void Tfrm_importopml::showEntry(int index)
{
    QTreeWidgetItem *row = m_list->topLevelItem(index);
    if (!row)
        return;
    const OpmlEntry &entry = m_entries.at(index);
    switch (entry.state) {
    case OpmlEntry::State::Queue:
        row->setText(0, tr("Queue"));
        row->setText(2, tr("No"));
        row->setIcon(0, QIcon());
        break;
    case OpmlEntry::State::Http:
        row->setText(0, tr("Http"));
        row->setText(2, tr("No"));
        // The selection marks the feed being fetched; "Done" and "Error" take it off their row
        // again.
        m_list->setCurrentItem(row);
        m_list->scrollToItem(row);
        break;
    case OpmlEntry::State::Done:
        row->setText(0, tr("Done"));
        row->setText(2, tr("Yes"));
        row->setIcon(0, style()->standardIcon(QStyle::SP_DialogApplyButton));
        row->setToolTip(1, QDir::toNativeSeparators(QDir(FeedFiles::dataFolder()).filePath(entry.fileName)));
        row->setSelected(false);
        break;
    case OpmlEntry::State::Error:
        row->setText(0, tr("Error"));
        row->setText(2, tr("No"));
        row->setIcon(0, style()->standardIcon(QStyle::SP_MessageBoxCritical));
        row->setText(3, entry.message);
        row->setToolTip(1, entry.message);
        row->setToolTip(3, entry.message);
        row->setSelected(false);
        break;
    }
    // An entry can carry a message while it is still being fetched; it is shown only as the
    // address's tooltip, since the "Reason" column is for failures.
    if (entry.state == OpmlEntry::State::Http && !entry.message.isEmpty())
        row->setToolTip(1, entry.message);
}

void Tfrm_importopml::reject()
{
    if (m_running) {
        // Set before the two calls, so that an end they bring about finds it and neither prompts
        // nor fills the widgets. Escape and the title bar's close button both arrive here, as
        // QDialog routes them to reject().
        m_closing = true;
        m_importer.cancel();
        m_http2->abort();
    }
    QDialog::reject();
}
