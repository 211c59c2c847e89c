/*
 * Imports a feed from a local file or a typed address into a channel document, and hands back the
 * document's path and tree. The buttons, the address field and the automatic start all lead to
 * startImport(), which locks the controls and starts the import; importDone() unlocks them and
 * either accepts the dialog or explains why not. The client's signals report a fetch's progress
 * and connection troubles in between. Two flags tell apart the ways a fetch is cut short:
 * m_stopping for the Stop button, which keeps the window open, and m_closing for closing the
 * window.
 */
#include "gui/import/Tfrm_import.h"

#include "core/channel/ChannelTree.h"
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

// The import object is a child of the window and goes with it. The shell is used just for status
// texts and may be null.
Tfrm_import::Tfrm_import(QWidget *parent, ShellServices *shell)
    : QDialog(parent), m_shell(shell), m_import(new FeedImport(this))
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
    // Off until startImport() sees an import still running, as there is nothing to stop before
    // that.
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

    // The fetch's course shows as it comes; the import's end in importDone().
    HttpClient *http = &m_import->http();
    connect(http, &HttpClient::connected, this, [this] { statusmsg(tr("Connecting to server..")); });
    connect(http, &HttpClient::redirected, this, [this] { statusmsg(tr("Site is redirecting us.. hold on Ruz..")); });
    // A connection failure has three readings: the window is closing and nothing is said; Stop was
    // pressed and the status line alone confirms it; or the connection really failed and a box
    // gives the reason.
    connect(http, &HttpClient::connectionFailed, this, [this](const QString &message) {
        if (m_closing)
            return;
        if (m_stopping) {
            statusmsg(tr("Retrieval stopped.."));
            return;
        }
        statusmsg(tr("Connection has failed, try again.."));
        Prompts::current().error(this, windowTitle(), message);
    });
    connect(http, &HttpClient::hostNotFound, this, [this](const QString &message) {
        statusmsg(tr("Invalid host name, make sure name is correct."));
        Prompts::current().error(this, windowTitle(), message);
    });
    // Closes the window after the message by calling the base class, which skips the abort in this
    // class's own reject(). The dialog ends as rejected, so execImport() returns an empty string.
    connect(http, &HttpClient::failed, this, [this] {
        Prompts::current().information(this, windowTitle(),
                                       tr("cannot retrieve requested file, check url for accuracy"));
        QDialog::reject();
    });
    connect(m_import, &FeedImport::fetched, this,
            [this] { statusmsg(tr("File succesfully retrieved, commence parsing..")); });
    connect(m_import, &FeedImport::status, this, &Tfrm_import::statusmsg);
    connect(m_import, &FeedImport::finished, this, &Tfrm_import::importDone);

    DialogPlacement::besideMainWindow(this, parent);
}

Tfrm_import::~Tfrm_import() = default;

// Returns the path of the imported document, or an empty string if the window was closed without
// an import. The tree pointer may be null, and it is written only on success; the shared tree
// outlives the window on this function's stack.
QString Tfrm_import::execImport(QWidget *parent, ShellServices *shell, const QString &preset,
                                std::shared_ptr<ChannelTree> *tree)
{
    Tfrm_import window(parent, shell);
    if (!preset.isEmpty()) {
        // The path and the field's text are set separately, because filling the field from code
        // does not count as typing and so does not reach setSourcePath().
        window.setSourcePath(preset);
        window.setLocalResourceText(preset);
        window.setAutoProcess(true);
    }
    if (window.exec() != QDialog::Accepted)
        return QString();
    if (tree)
        *tree = window.importedTree();
    return window.documentPath();
}

void Tfrm_import::setSourcePath(const QString &path)
{
    m_sourcePath = path;
}

// Changes just what the field shows. The path that gets imported is m_sourcePath.
void Tfrm_import::setLocalResourceText(const QString &text)
{
    m_localresource->setText(text);
}

void Tfrm_import::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window can be shown more than once, but the timer is started on the first showing alone.
    // The 250 ms pause lets the window appear before an automatic import begins, and the timer is
    // dropped if the window is destroyed first.
    if (!m_shown) {
        m_shown = true;
        QTimer::singleShot(250, this, &Tfrm_import::Timer1Timer);
    }
}

void Tfrm_import::Timer1Timer()
{
    // With a preset path this acts as a press of "Process file"; otherwise the window waits for
    // the user.
    if (m_autoProcess)
        Button1Click();
}

void Tfrm_import::statusmsg(const QString &text)
{
    // Without a shell the text is dropped, so callers need not check.
    if (m_shell)
        m_shell->statusmsg(text);
}

bool Tfrm_import::isImporting() const
{
    return m_import->isRunning();
}

void Tfrm_import::setBusy(bool busy)
{
    m_browse->setEnabled(!busy);
    m_fetch->setEnabled(!busy);
    m_process->setEnabled(!busy);
    // Busy alone is not enough for Stop. startImport() calls this before the import runs, so Stop
    // stays off here and is switched on after start().
    m_stop->setEnabled(busy && m_import->isRunning());
    // Read-only instead of disabled, so the address being fetched can still be read and copied.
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
    // Setting the text does not update the source path, so that is done next, and it must come
    // before Button1Click(), which reads it. A chosen file is thus imported at once; a cancelled
    // dialog changes nothing.
    m_localresource->setText(path);
    setSourcePath(path);
    Button1Click();
}

void Tfrm_import::Button1Click()
{
    // With no file chosen or typed, the press is quietly ignored.
    if (m_sourcePath.isEmpty())
        return;
    startImport(m_sourcePath, false);
}

void Tfrm_import::SpeedButton1Click()
{
    // The address goes in as typed. If the import finds it incomplete or unsupported, importDone()
    // shows the message and the window stays open for another try.
    startImport(m_remoteresource->text(), true);
}

void Tfrm_import::startImport(const QString &source, bool typedAddress)
{
    if (m_import->isRunning())
        return;
    // Cleared for each import, or a Stop pressed during an earlier fetch would make a real
    // connection failure look like a requested one.
    m_stopping = false;
    FeedImport::Request request;
    request.source = source;
    request.typedAddress = typedAddress;
    // The import calls back with the path of a document that already exists, and the user's answer
    // decides whether it is overwritten.
    request.replaceExisting = [this](const QString &document) { return replaceExisting(document); };
    // Locked before start(), since an import that ends inside that call unlocks the window through
    // importDone(). Locking afterwards would leave the buttons off for good. For the same reason
    // Stop is enabled only if the import is still running when start() returns.
    setBusy(true);
    m_import->start(request);
    if (m_import->isRunning())
        m_stop->setEnabled(true);
}

bool Tfrm_import::replaceExisting(const QString &document)
{
    // An existing channel document is replaced only when the user says so; otherwise the
    // import takes the next free name.
    return Prompts::current().confirm(this, windowTitle(),
                                      tr("The channel document %1 already exists.\nReplace it? (No keeps it and "
                                         "imports into a new document beside it.)")
                                          .arg(QDir::toNativeSeparators(document)));
}

void Tfrm_import::importDone(const FeedImport::Result &result)
{
    // The window was closed during the import, so even a finished result is dropped and no box
    // appears.
    if (m_closing)
        return;
    // Unlocked before the outcome is looked at, so that after any message the user can try again.
    setBusy(false);
    switch (result.outcome) {
    case FeedImport::Outcome::Imported:
        // The results are stored before accept(), because execImport() reads the path and the tree
        // as soon as exec() returns.
        m_sourcePath = result.feedPath;
        m_documentPath = result.documentPath;
        m_tree = result.tree;
        accept();
        return;
    case FeedImport::Outcome::AddressIncomplete:
        Prompts::current().warning(this, windowTitle(), result.message);
        return;
    case FeedImport::Outcome::AddressUnsupported:
        Prompts::current().information(this, windowTitle(), result.message);
        return;
    case FeedImport::Outcome::Failure:
    case FeedImport::Outcome::ConnectionFailed:
    case FeedImport::Outcome::HostNotFound:
        return; // the fetch's own signals have said it
    // Unlike the three outcomes above, this one is reported here, with the message the import
    // supplies.
    case FeedImport::Outcome::Failed:
        Prompts::current().error(this, windowTitle(), result.message);
        return;
    }
}

void Tfrm_import::stopFetch()
{
    if (!m_import->isRunning())
        return;
    // Set before abort(), so that a connection failure raised by the abort is reported as a
    // stopped retrieval and not as an error. The window stays open for another attempt.
    m_stopping = true;
    m_import->abort();
}

void Tfrm_import::reject()
{
    if (m_import->isRunning()) {
        // Set first, so that signals raised during the abort find it and stay silent. An import
        // that is not running needs no abort, and the dialog just closes.
        m_closing = true;
        m_import->abort();
    }
    QDialog::reject();
}
