/*
 * Takes a feed from a local path or an HTTP address and has RssImporter turn it into a channel
 * document. Both ways meet in m_sourcePath and Button1Click(): the file dialog and typed text set
 * the path directly, while a fetch first stores the received body as a file and then points the
 * path at it. The HTTP signals connected in the constructor drive the remote way and run while
 * SpeedButton1Click() is still inside fetch(). m_stopping and m_closing tell the code around a
 * fetch whether the user broke it off or left the window.
 */
#include "gui/import/Tfrm_import.h"

#include "core/import/FeedFiles.h"
#include "core/import/RssImporter.h"
#include "core/net/HttpClient.h"
#include "gui/common/DialogPlacement.h"
#include "gui/common/Prompts.h"
#include "gui/common/ShellArt.h"
#include "gui/common/ShellServices.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

Tfrm_import::Tfrm_import(QWidget *parent, ShellServices *shell)
    : QDialog(parent), m_shell(shell), m_http(new HttpClient(this))
{
    setObjectName(QStringLiteral("Tfrm_import"));
    setWindowTitle(tr("Import RSS resource"));

    auto *localLabel = new QLabel(tr("Local resource"), this);
    m_localresource = new QLineEdit(this);
    m_localresource->setObjectName(QStringLiteral("localresource"));
    m_browse = new QToolButton(this);
    m_browse->setObjectName(QStringLiteral("localresourceButton"));
    m_browse->setText(QStringLiteral("..."));
    m_browse->setToolTip(tr("Click here to load local resource"));

    auto *remoteLabel = new QLabel(tr("Remote resource"), this);
    const QString remoteHint = tr("Fill in complete url & filename to retrieve") + QLatin1Char('\n')
                               + tr("http://www.example.com/news/feed.rss");
    remoteLabel->setToolTip(remoteHint);
    m_remoteresource = new QLineEdit(QStringLiteral("http://"), this);
    m_remoteresource->setObjectName(QStringLiteral("remoteresource"));
    m_remoteresource->setToolTip(remoteHint);
    m_fetch = new QToolButton(this);
    m_fetch->setObjectName(QStringLiteral("SpeedButton1"));
    m_fetch->setText(tr("Get"));
    m_fetch->setToolTip(tr("Click here to retrieve and process remote resource"));

    m_process = new QPushButton(tr("Process file"), this);
    m_process->setObjectName(QStringLiteral("Button1"));
    m_process->setAutoDefault(false); // Enter in the address field fetches instead
    m_stop = new QPushButton(tr("&Stop"), this);
    m_stop->setObjectName(QStringLiteral("stopButton"));
    m_stop->setAutoDefault(false);
    m_stop->setEnabled(false);
    m_stop->setToolTip(tr("Stop retrieving the remote resource"));

    auto *fields = new QGridLayout;
    fields->addWidget(localLabel, 0, 0, 1, 2);
    fields->addWidget(m_localresource, 1, 0);
    fields->addWidget(m_browse, 1, 1);
    fields->addWidget(remoteLabel, 2, 0, 1, 2);
    fields->addWidget(m_remoteresource, 3, 0);
    fields->addWidget(m_fetch, 3, 1);
    fields->setRowStretch(4, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_stop);
    buttons->addWidget(m_process);
    fields->addLayout(buttons, 5, 0, 1, 2);
    fields->setColumnMinimumWidth(0, 320);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(ShellArt::sidePictureLabel(this));
    layout->addLayout(fields, 1);

    connect(m_browse, &QToolButton::clicked, this, &Tfrm_import::localresourceAfterDialog);
    // A path typed into the file field is imported like a chosen one.
    connect(m_localresource, &QLineEdit::textEdited, this, &Tfrm_import::setSourcePath);
    connect(m_fetch, &QToolButton::clicked, this, &Tfrm_import::SpeedButton1Click);
    connect(m_remoteresource, &QLineEdit::returnPressed, this, &Tfrm_import::SpeedButton1Click);
    connect(m_process, &QPushButton::clicked, this, &Tfrm_import::Button1Click);
    connect(m_stop, &QPushButton::clicked, this, &Tfrm_import::stopFetch);

    RssImporter::prepareClient(*m_http);
    connect(m_http, &HttpClient::connected, this, [this] { statusmsg(tr("Connecting to server..")); });
    connect(m_http, &HttpClient::redirected, this, [this] { statusmsg(tr("Site is redirecting us.. hold on Ruz..")); });
    // stopFetch() and reject() raise their flag before aborting, so a break-off the user asked for
    // ends here with a status text or silently; other connection failures get the error box.
    connect(m_http, &HttpClient::connectionFailed, this, [this](const QString &message) {
        if (m_closing)
            return;
        if (m_stopping) {
            statusmsg(tr("Retrieval stopped.."));
            return;
        }
        statusmsg(tr("Connection has failed, try again.."));
        Prompts::current().error(this, windowTitle(), message);
    });
    connect(m_http, &HttpClient::hostNotFound, this, [this](const QString &message) {
        statusmsg(tr("Invalid host name, make sure name is correct."));
        Prompts::current().error(this, windowTitle(), message);
    });
    // This outcome closes the window. The base class reject() is called directly, which skips the
    // abort in the override and leaves m_closing false, so SpeedButton1Click() still clears the
    // busy state when fetch() returns.
    connect(m_http, &HttpClient::failed, this, [this] {
        Prompts::current().information(this, windowTitle(),
                                       tr("cannot retrieve requested file, check url for accuracy"));
        QDialog::reject();
    });
    connect(m_http, &HttpClient::succeeded, this, &Tfrm_import::http1Success);

    DialogPlacement::besideMainWindow(this, parent);
}

Tfrm_import::~Tfrm_import() = default;

// A preset needs both setters: setText() does not emit textEdited, so filling the field alone
// would leave m_sourcePath empty and the automatic import would do nothing.
QString Tfrm_import::execImport(QWidget *parent, ShellServices *shell, const QString &preset)
{
    Tfrm_import window(parent, shell);
    if (!preset.isEmpty()) {
        window.setSourcePath(preset);
        window.setLocalResourceText(preset);
        window.setAutoProcess(true);
    }
    return window.exec() == QDialog::Accepted ? window.documentPath() : QString();
}

void Tfrm_import::setSourcePath(const QString &path)
{
    m_sourcePath = path;
}

void Tfrm_import::setLocalResourceText(const QString &text)
{
    m_localresource->setText(text);
}

void Tfrm_import::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show arms the timer; otherwise hiding and showing the window again would
    // start a preset import a second time. The 250 ms delay hands control back to the event loop
    // first, and the pending call is dropped if the dialog is destroyed before it fires.
    if (!m_shown) {
        m_shown = true;
        QTimer::singleShot(250, this, &Tfrm_import::Timer1Timer);
    }
}

void Tfrm_import::Timer1Timer()
{
    if (m_autoProcess)
        Button1Click();
}

void Tfrm_import::statusmsg(const QString &text)
{
    // The shell is optional, so status texts are simply dropped when there is none.
    if (m_shell)
        m_shell->statusmsg(text);
}

void Tfrm_import::setBusy(bool busy)
{
    m_browse->setEnabled(!busy);
    m_fetch->setEnabled(!busy);
    m_process->setEnabled(!busy);
    // Stop follows the HTTP client, not just the busy flag: with no fetch running, an import of a
    // local file leaves it disabled because stopFetch() could not break that off.
    m_stop->setEnabled(busy && m_http->isRunning());
    m_remoteresource->setReadOnly(busy);
}

void Tfrm_import::localresourceAfterDialog()
{
    const QString path =
        Prompts::current().openFileName(this, tr("Open"), QFileInfo(m_sourcePath).absolutePath(),
                                        tr("RSS files (*.rss);;Xml files (*.xml);;RDF files (*.rdf);;All channel files "
                                           "(*.xml *.rss *.rdf);;All files (*)"));
    if (path.isEmpty())
        return;
    m_localresource->setText(path);
    // Set explicitly because the setText() above does not trigger the textEdited connection;
    // Button1Click() reads only m_sourcePath.
    setSourcePath(path);
    Button1Click();
}

// Last step of every import, local or fetched. Does nothing without a source path; on failure it
// reports the error and keeps the window open for another try, and on success it records the
// document before accept() so that execImport() can return it.
void Tfrm_import::Button1Click()
{
    if (m_sourcePath.isEmpty())
        return;
    // An existing channel document is replaced only when the user says so; otherwise the
    // import takes the next free name.
    QString target = RssImporter::documentPathFor(m_sourcePath);
    // The question is asked only when the target exists, as the && stops early otherwise.
    // Answering No does not cancel the import, it only changes the target name.
    if (QFileInfo::exists(target)
        && !Prompts::current().confirm(this, windowTitle(),
                                       tr("The channel document %1 already exists.\nReplace it? (No keeps it and "
                                          "imports into a new document beside it.)")
                                           .arg(QDir::toNativeSeparators(target))))
        target = RssImporter::freeDocumentPathFor(m_sourcePath);
    setBusy(true);
    QString error;
    const QString document = RssImporter::importFile(
        m_sourcePath, &error, [this](const QString &text) { statusmsg(text); }, target);
    // Controls are released before the result is looked at, so both the error path and the
    // accepted path leave the window usable.
    setBusy(false);
    if (document.isEmpty()) {
        Prompts::current().error(this, windowTitle(), error);
        return;
    }
    m_documentPath = document;
    accept();
}

void Tfrm_import::SpeedButton1Click()
{
    const QString address = m_remoteresource->text();
    // Addresses that fail the check return before any state changes, so neither m_address nor the
    // buttons are touched.
    switch (RssImporter::checkAddress(address, FeedFiles::unsupportedFeedHosts())) {
    case RssImporter::AddressCheck::Incomplete:
        Prompts::current().warning(this, windowTitle(), RssImporter::incompleteAddressMessage());
        return;
    case RssImporter::AddressCheck::Unsupported:
        Prompts::current().information(this, windowTitle(), RssImporter::unsupportedAddressMessage());
        return;
    case RssImporter::AddressCheck::Ok:
        break;
    }
    m_address = address;
    // Cleared for each fetch; a flag left over from an earlier Stop would hide the error box of a
    // real connection failure.
    m_stopping = false;
    setBusy(true);
    // setBusy(true) ran before the fetch began, when the client was not yet running, and so left
    // Stop disabled. It has to be switched on separately here.
    m_stop->setEnabled(true);
    // The events, and the import that success starts, all run before fetch() returns.
    m_http->fetch(address);
    // By now the window may have been accepted, stopped or closed. After reject() aborted the
    // fetch the controls are left as they are, since the window is going away.
    if (!m_closing)
        setBusy(false);
}

void Tfrm_import::http1Success(const QByteArray &body)
{
    statusmsg(tr("File succesfully retrieved, commence parsing.."));
    QString error;
    // The body is stored under a name the importer works out from m_address, which is why
    // SpeedButton1Click() saves the address before fetching. An empty path means storing failed,
    // and the window stays open.
    const QString path = RssImporter::storeFetchedFeed(m_address, body, &error);
    if (path.isEmpty()) {
        Prompts::current().error(this, windowTitle(), error);
        return;
    }
    setSourcePath(path);
    // The retrieval is finished at this point; Button1Click() sets and clears the busy state for
    // the import itself.
    setBusy(false);
    Button1Click();
}

void Tfrm_import::stopFetch()
{
    if (!m_http->isRunning())
        return;
    // The flag must be up before abort(), because the connectionFailed handler reads it to choose
    // between the quiet status text and the error box.
    m_stopping = true;
    m_http->abort();
}

// Leaving during a fetch raises m_closing before the abort, so that the connectionFailed handler
// shows no message over a closing window. The base class then ends the dialog with Rejected.
void Tfrm_import::reject()
{
    if (m_http->isRunning()) {
        m_closing = true;
        m_http->abort();
    }
    QDialog::reject();
}
