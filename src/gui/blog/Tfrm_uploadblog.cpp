#include "gui/blog/Tfrm_uploadblog.h"

#include "core/net/FtpClient.h"
#include "core/settings/FtpAccount.h"
#include "core/settings/SettingsStore.h"
#include "core/upload/FtpLogIn.h"
#include "core/upload/FtpUploadRun.h"
#include "gui/common/FtpDirectoryView.h"
#include "gui/common/PeerTrustPrompt.h"
#include "gui/common/Prompts.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A pause between two stores, so that the progress can be seen.
constexpr int kPauseBetweenFilesMs = 200;

} // namespace

Tfrm_uploadblog::Tfrm_uploadblog(QWidget *parent)
    : QDialog(parent), ftp1(new FtpClient(this)), serveraddress(new QLineEdit), username(new QLineEdit),
      password(new QLineEdit), remotepath(new QLineEdit), btn_connect(new QPushButton(tr("&Connect"))),
      btn_disconnect(new QPushButton(tr("Disconnect"))), btn_upload(new QPushButton(tr("Upload files"))),
      ProgressBar1(new QProgressBar), ProgressBar2(new QProgressBar), Label7(new QLabel(tr("File 0 of 0"))),
      Label8(new QLabel(tr("0 Bytes"))), StatusBar1(new QStatusBar), PageControl1(new QTabWidget),
      ftpdir(new FtpDirectoryView), ListBox2(new QListWidget), ListBox1(new QListWidget), Memo1(new QPlainTextEdit),
      uploadall(new QCheckBox(tr("Upload all files"))), details(new QCheckBox(tr("Details"))), statustext(new QLabel),
      m_login(new FtpLogIn(*ftp1, this))
{
    setObjectName(QStringLiteral("Tfrm_uploadblog"));
    setWindowTitle(tr("Upload blog"));
    const std::pair<QWidget *, const char *> names[] = {
        {serveraddress, "serveraddress"},
        {username, "username"},
        {password, "password"},
        {remotepath, "remotepath"},
        {btn_connect, "btn_connect"},
        {btn_disconnect, "btn_disconnect"},
        {btn_upload, "btn_upload"},
        {ProgressBar1, "ProgressBar1"},
        {ProgressBar2, "ProgressBar2"},
        {Label7, "Label7"},
        {Label8, "Label8"},
        {StatusBar1, "StatusBar1"},
        {PageControl1, "PageControl1"},
        {ftpdir, "ftpdir"},
        {ListBox2, "ListBox2"},
        {ListBox1, "ListBox1"},
        {Memo1, "Memo1"},
        {uploadall, "uploadall"},
        {details, "details"},
        {statustext, "statustext"},
    };
    for (const auto &[widget, name] : names)
        widget->setObjectName(QLatin1String(name));

    password->setEchoMode(QLineEdit::Password);
    btn_connect->setAutoDefault(false);
    btn_disconnect->setAutoDefault(false);
    btn_upload->setAutoDefault(false);
    btn_disconnect->setEnabled(false);
    btn_upload->setEnabled(false);
    Label7->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label8->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ProgressBar1->setTextVisible(false);
    ProgressBar2->setTextVisible(false);
    ProgressBar1->setValue(0);
    ProgressBar2->setValue(0);
    StatusBar1->setSizeGripEnabled(false);
    // The status bar keeps the text; the label beside it shows it wrapped to the column.
    StatusBar1->hide();
    statustext->setWordWrap(true);
    statustext->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statustext->setMinimumHeight(statustext->fontMetrics().lineSpacing() * 3);
    statustext->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(StatusBar1, &QStatusBar::messageChanged, statustext, [this](const QString &text) {
        statustext->setText(text);
        // The column has a fixed width: the label asks for the height its wrapped text needs.
        statustext->setMinimumHeight(
            qMax(statustext->fontMetrics().lineSpacing() * 3, statustext->heightForWidth(statustext->width())));
        // The window has a fixed size: each layout from the label outwards takes the new height.
        for (QWidget *box = statustext->parentWidget(); box; box = box->parentWidget()) {
            if (box->layout())
                box->layout()->activate();
            if (box == this)
                break;
        }
    });
    uploadall->setToolTip(tr("Store every file, not only the new and changed ones"));
    details->setToolTip(tr("Show the FTP library's own notes in the log"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Five lines with the scroll bars: the whole window fits a screen 768 pixels high.
    Memo1->setFixedHeight(Memo1->fontMetrics().lineSpacing() * 5 + 2 * Memo1->frameWidth()
                          + Memo1->horizontalScrollBar()->sizeHint().height());

    ftpdir->setListingStyle(FtpDirectoryView::ListingStyle::FullListing);
    ftpdir->setClient(ftp1);
    ftpdir->setEntryList(ListBox2);

    auto *serverPage = new QSplitter(Qt::Vertical);
    serverPage->addWidget(ftpdir);
    serverPage->addWidget(ListBox2);
    PageControl1->setDocumentMode(true);
    PageControl1->addTab(serverPage, tr("Server directory"));
    PageControl1->addTab(ListBox1, tr("Files to transfer"));
    PageControl1->setMinimumSize(400, 380);

    auto *fields = new QFormLayout;
    fields->setRowWrapPolicy(QFormLayout::WrapAllRows);
    fields->addRow(tr("Server address"), serveraddress);
    fields->addRow(tr("Username"), username);
    fields->addRow(tr("Password"), password);
    fields->addRow(tr("Remote path"), remotepath);

    auto *progress = new QGroupBox(tr("Progress"));
    auto *progressLayout = new QVBoxLayout(progress);
    progressLayout->addWidget(ProgressBar1);
    progressLayout->addWidget(Label7);
    progressLayout->addWidget(Label8);
    progressLayout->addWidget(ProgressBar2);
    auto *statusBox = new QGroupBox(tr("Status"));
    auto *statusLayout = new QVBoxLayout(statusBox);
    statusLayout->addWidget(StatusBar1);
    statusLayout->addWidget(statustext);

    auto *rightColumn = new QWidget;
    // A fixed width, so that long status texts wrap instead of widening the window.
    rightColumn->setFixedWidth(240);
    auto *right = new QVBoxLayout(rightColumn);
    right->setContentsMargins(0, 0, 0, 0);
    right->addLayout(fields);
    auto *connection = new QHBoxLayout;
    connection->addWidget(btn_connect);
    connection->addWidget(btn_disconnect);
    right->addLayout(connection);
    right->addWidget(btn_upload);
    right->addWidget(uploadall);
    right->addWidget(details);
    right->addWidget(progress);
    right->addWidget(statusBox);
    right->addStretch(1);

    auto *upper = new QHBoxLayout;
    upper->addWidget(PageControl1, 1);
    upper->addWidget(rightColumn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(upper);
    layout->addWidget(Memo1);
    // Fixed border: the window keeps the size its contents need.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btn_connect, &QPushButton::clicked, this, &Tfrm_uploadblog::btn_connectClick);
    connect(btn_disconnect, &QPushButton::clicked, this, &Tfrm_uploadblog::btn_disconnectClick);
    connect(btn_upload, &QPushButton::clicked, this, &Tfrm_uploadblog::btn_uploadClick);
    connect(ftpdir, &FtpDirectoryView::changed, this, &Tfrm_uploadblog::ftpdirChanged);
    connect(ftpdir, &QTreeWidget::itemClicked, this, &Tfrm_uploadblog::ftpdirClick);
    // libcurl's own notes ("Found bundle for host") only when asked for; commands always.
    connect(ftp1, &FtpClient::status, this, [this](int code, const QString &text) {
        if (code != FtpClient::StatusInfo || details->isChecked())
            ftp1FtpStatus(text);
    });
    connect(ftp1, &FtpClient::reply, this, [this](int, const QString &text) { ftp1FtpReply(text); });
    // A failed store names its file; without this line only libcurl's notes would tell.
    connect(ftp1, &FtpClient::error, this, [this](int, const QString &text) {
        const QString line = tr("Error : ") + text;
        showStatus(line);
        log(line);
    });

    FormCreate();
}

Tfrm_uploadblog::~Tfrm_uploadblog()
{
    // The requests go before the client they work on.
    m_run.reset();
    delete m_login;
}

// The window lives on the stack: exec() blocks until it is closed, and the connection object goes
// with it as its child.
void Tfrm_uploadblog::execUpload(QWidget *parent)
{
    Tfrm_uploadblog window(parent);
    window.exec();
}

void Tfrm_uploadblog::FormCreate()
{
    Memo1->clear();
    SettingsStore settings;
    const FtpAccount account = FtpAccount::read(settings, FtpAccountKeys::blog());
    serveraddress->setText(account.server);
    username->setText(account.user);
    password->setText(account.password);
    remotepath->setText(account.remoteFolder);
    // Opens slightly down and to the right of the owner's window: an owner at (100, 80) puts this
    // one at (130, 130). Without a parent the placement is left to the system.
    if (QWidget *owner = parentWidget())
        move(owner->window()->frameGeometry().topLeft() + QPoint(30, 50));
}

// Reads the fields as they are now, not the account FormCreate loaded, so edits count the next
// time the user connects or uploads.
FtpAccount Tfrm_uploadblog::account() const
{
    return {serveraddress->text(), username->text(), password->text(), remotepath->text()};
}

void Tfrm_uploadblog::log(const QString &text)
{
    Memo1->appendPlainText(text);
    // Follow the newest line, wherever the user had scrolled.
    Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
    Memo1->horizontalScrollBar()->setValue(0);
}

void Tfrm_uploadblog::showStatus(const QString &text)
{
    StatusBar1->showMessage(text);
}

void Tfrm_uploadblog::btn_connectClick()
{
    if (m_connecting || m_run)
        return;
    FtpLogInOutlets outlets;
    outlets.trustPeer = [this](const FtpClient &client) { return PeerTrustPrompt::offer(this, client); };
    outlets.finished = [this](const FtpLogInResult &result) { loggedIn(result); };
    if (!m_login->start(account(), &FtpAccountKeys::blog(), outlets))
        return;
    m_connecting = true;
    m_connectCancelled = false;
    btn_connect->setEnabled(false);
    btn_disconnect->setEnabled(true);
    btn_upload->setEnabled(false);
}

void Tfrm_uploadblog::loggedIn(const FtpLogInResult &result)
{
    if (result.notRemembered) {
        m_connecting = false;
        btn_connect->setEnabled(true);
        btn_disconnect->setEnabled(false);
        Prompts::current().error(this, windowTitle(), result.error);
        return;
    }
    if (m_connectCancelled || !ftp1->isConnected() || remotepath->text().isEmpty()
        || !ftp1->changeDirectory(remotepath->text())) {
        connected();
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(ftp1, &FtpClient::busyChanged, this, [this, connection](bool busy) {
        if (busy)
            return;
        QObject::disconnect(*connection);
        connected();
    });
}

void Tfrm_uploadblog::connected()
{
    m_connecting = false;
    if (m_connectCancelled) {
        // "Disconnect" during the login: the window is as that click left it.
        btn_connect->setEnabled(true);
        return;
    }
    rebuildTransferList();
    btn_upload->setEnabled(ftp1->isConnected());
}

void Tfrm_uploadblog::rebuildTransferList()
{
    ListBox1->clear();
    // The files of the site, those in its subfolders too (the archive's pages); no hidden files.
    const QDir root(FtpUploadRun::blogPublishedFolder());
    m_listError.clear();
    m_listed = FtpUploadRun::publishedFiles(root.path(), &m_listError);
    for (const FtpUploadFile &file : std::as_const(m_listed)) {
        ListBox1->addItem(root.absoluteFilePath(file.name));
        if (!file.name.contains(QLatin1Char('/')))
            StatusBar1->showMessage(tr("Added %1 to transferlist").arg(file.name));
    }
}

void Tfrm_uploadblog::btn_disconnectClick()
{
    if (m_run)
        m_run->cancel();
    if (m_connecting) {
        m_login->cancel();
        m_connectCancelled = true;
    }
    ftp1->logout();
    // A login under way ends first (connected).
    btn_connect->setEnabled(!m_connecting);
    btn_disconnect->setEnabled(false);
    btn_upload->setEnabled(false);
    ListBox1->clear();
    PageControl1->setCurrentIndex(0);
}

void Tfrm_uploadblog::btn_uploadClick()
{
    // The user may disconnect (emptying the list) while files are going: work on a copy.
    QSet<QString> names;
    const QDir root(FtpUploadRun::blogPublishedFolder());
    for (int i = 0; i < ListBox1->count(); ++i)
        names.insert(root.relativeFilePath(ListBox1->item(i)->text()));
    if (m_run)
        return;
    if (!m_listError.isEmpty()) {
        Prompts::current().error(this, windowTitle(), m_listError);
        return;
    }
    if (names.isEmpty())
        return;
    QList<FtpUploadFile> files;
    for (const FtpUploadFile &file : std::as_const(m_listed))
        if (names.contains(file.name))
            files.append(file);

    FtpUploadOptions options = FtpUploadRun::blogOptions(account());
    options.all = uploadall->isChecked();
    options.pauseMs = kPauseBetweenFilesMs;
    options.listAfterwards = true;
    FtpUploadOutlets outlets;
    ProgressBar1->setRange(0, 3);
    ProgressBar2->setRange(0, 1);
    ProgressBar2->setValue(0);
    Label7->setText(tr("File %1 of %2").arg(0).arg(0));
    outlets.storing = [this](int number, int total, const QString &) {
        ProgressBar2->setRange(0, total);
        ProgressBar2->setValue(number - 1);
        ProgressBar1->setValue(2);
        Label7->setText(tr("File %1 of %2").arg(number).arg(total));
    };
    outlets.status = [this](const QString &text) {
        showStatus(text);
        log(text);
    };
    outlets.finished = [this](const FtpUploadSummary &summary) { uploadFinished(summary); };
    btn_upload->setEnabled(false);
    m_run = std::make_unique<FtpUploadRun>(*ftp1);
    m_run->start(files, options, outlets);
}

void Tfrm_uploadblog::uploadFinished(const FtpUploadSummary &summary)
{
    // Called by the run itself, which may be deleted here.
    m_run.reset();
    btn_upload->setEnabled(ftp1->isConnected());
    ProgressBar1->setValue(0);
    ProgressBar2->setValue(ProgressBar2->maximum());

    const QStringList lines = summary.lines();
    for (const QString &line : lines)
        log(line);
    if (summary.ok()) {
        showStatus(lines.first());
        return;
    }
    // The last status text of a run must not hide that files are missing on the server.
    showStatus(tr("Error : ") + lines.join(QLatin1Char('\n')));
    Prompts::current().error(this, windowTitle(),
                             tr("The upload to %1 did not complete.").arg(serveraddress->text())
                                 + QStringLiteral("\n\n") + lines.join(QLatin1Char('\n')));
}

void Tfrm_uploadblog::ftpdirChanged()
{
    // The run's own listings change the folder too: no second upload while it runs, and
    // none before "Connect" has ended.
    btn_upload->setEnabled(!m_run && !m_connecting);
}

void Tfrm_uploadblog::ftpdirClick(QTreeWidgetItem *item)
{
    // The folder clicked, written as the user writes it: relative to the folder the login
    // placed the user in, "/" between folders; absolute only when it lies outside that folder.
    const QString path = ftpdir->folderPath(item);
    if (path.isEmpty())
        return;
    // With the login folder /home/web, a click on it empties the field, /home/web/blog gives
    // "blog" and /var/www stays absolute. The slash added before comparing keeps /home/web2 from
    // passing as a subfolder. A login folder of "/" has its own branch, since adding a slash would
    // make "//", which these paths do not start with; there /blog becomes "blog".
    const QString home = ftp1->loginDirectory();
    if (path == home)
        remotepath->clear();
    else if (home == QLatin1String("/") && path.startsWith(QLatin1Char('/')))
        remotepath->setText(path.mid(1));
    else if (path.startsWith(home + QLatin1Char('/')))
        remotepath->setText(path.mid(home.size() + 1));
    else
        remotepath->setText(path);
}

void Tfrm_uploadblog::ftp1FtpStatus(const QString &text)
{
    // The byte count is refreshed only when a status text gets through the filter in the
    // constructor, so it moves in steps and not continuously.
    Label8->setText(QString::number(ftp1->bytesTransferred()) + tr(" bytes"));
    showStatus(text);
    log(text);
}

void Tfrm_uploadblog::ftp1FtpReply(const QString &text)
{
    showStatus(text);
    log(text);
}

void Tfrm_uploadblog::done(int result)
{
    // A running upload stops after the file being moved; a login tries nothing more.
    if (m_run)
        m_run->cancel();
    m_login->cancel();
    // Closing ends the connection.
    if (ftp1->isConnected())
        ftp1->logout();
    QDialog::done(result);
}
