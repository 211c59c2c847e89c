/*
 * Logs in to an FTP server, shows its folders and sends one feed file to the folder open there.
 * The buttons build a request from the fields and hand it to m_upload, which reports the end
 * through an outlet: loggedIn() for a login, feedStored() for an upload. Both release the buttons
 * that were disabled meanwhile. The folder view and m_upload work on the same FtpClient, whose
 * signals write the progress to the status bar.
 */
#include "gui/feedtools/Tfrm_upload.h"

#include "core/channel/RssWriter.h"
#include "core/feedtools/FeedUploadCheck.h"
#include "core/net/FtpClient.h"
#include "core/settings/FtpAccount.h"
#include "core/settings/SettingsStore.h"
#include "gui/common/FtpDirectoryView.h"
#include "gui/common/PeerTrustPrompt.h"
#include "gui/common/Prompts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>

// Controls made here without a parent become the window's children when the layouts at the end
// take them in.
Tfrm_upload::Tfrm_upload(QWidget *parent)
    : QDialog(parent), ftp1(new FtpClient(this)), sname(new QLineEdit), uname(new QLineEdit), pw(new QLineEdit),
      SpeedButton1(new QToolButton), SpeedButton2(new QToolButton), ftpdir(new FtpDirectoryView),
      ftpdirEntries(new QListWidget), rpath(new QComboBox), sfeed(new QLineEdit), sfeedButton(new QToolButton),
      SpeedButton3(new QToolButton), sbar1(new QStatusBar), m_upload(new FeedUpload(*ftp1, this))
{
    setObjectName(QStringLiteral("Tfrm_upload"));
    setWindowTitle(tr("Upload feed"));
    sname->setObjectName(QStringLiteral("sname"));
    uname->setObjectName(QStringLiteral("uname"));
    pw->setObjectName(QStringLiteral("pw"));
    pw->setEchoMode(QLineEdit::Password);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    ftpdir->setObjectName(QStringLiteral("ftpdir"));
    ftpdirEntries->setObjectName(QStringLiteral("ftpdirEntries"));
    rpath->setObjectName(QStringLiteral("rpath"));
    sfeed->setObjectName(QStringLiteral("sfeed"));
    sfeedButton->setObjectName(QStringLiteral("sfeedButton"));
    sbar1->setObjectName(QStringLiteral("sbar1"));

    // Connect and disconnect form one group: the one pressed last stays down.
    auto *group = new QButtonGroup(this);
    for (QToolButton *button : {SpeedButton1, SpeedButton2}) {
        button->setCheckable(true);
        button->setAutoRaise(true);
        group->addButton(button);
    }
    group->setExclusive(true);
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    SpeedButton1->setToolTip(tr("Connect to server"));
    SpeedButton2->setIcon(style()->standardIcon(QStyle::SP_BrowserStop));
    SpeedButton2->setToolTip(tr("Disconnect from server"));
    // The window opens without a connection, so the Disconnect button starts as the one held down.
    SpeedButton2->setChecked(true);

    ftpdir->setListingStyle(FtpDirectoryView::ListingStyle::NamesOnly);
    ftpdir->setClient(ftp1);
    ftpdir->setEntryList(ftpdirEntries);
    ftpdir->setMinimumSize(240, 260);
    // Hidden explicitly, the list stays out of sight when the window is shown, although the layout
    // below takes it in.
    ftpdirEntries->hide();

    rpath->setEditable(true);
    // Typed text is not added to the list by the box itself; entries come from ftpdirChanged(), so
    // the list holds folders the view has reported.
    rpath->setInsertPolicy(QComboBox::NoInsert);
    rpath->setMinimumWidth(240);
    sfeed->setReadOnly(true);
    sfeedButton->setText(QStringLiteral("..."));
    sfeedButton->setToolTip(tr("Choose another feed file to upload"));
    SpeedButton3->setText(tr("Upload feed"));
    SpeedButton3->setToolTip(tr("Upload feed to server and disconnect"));
    SpeedButton3->setAutoRaise(true);
    SpeedButton3->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    SpeedButton3->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    sbar1->setSizeGripEnabled(false);

    auto *top = new QGridLayout;
    top->addWidget(new QLabel(tr("Server address")), 0, 0);
    top->addWidget(new QLabel(tr("Username")), 0, 1);
    top->addWidget(new QLabel(tr("Password")), 0, 2);
    top->addWidget(sname, 1, 0);
    top->addWidget(uname, 1, 1);
    top->addWidget(pw, 1, 2);
    top->addWidget(SpeedButton1, 1, 3);
    top->addWidget(SpeedButton2, 1, 4);

    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(tr("Remote file path")));
    right->addWidget(rpath);
    right->addWidget(new QLabel(tr("Selected feed")));
    auto *feedRow = new QHBoxLayout;
    feedRow->addWidget(sfeed, 1);
    feedRow->addWidget(sfeedButton);
    right->addLayout(feedRow);
    right->addWidget(SpeedButton3, 0, Qt::AlignLeft);
    right->addStretch(1);
    right->addWidget(sbar1);

    auto *middle = new QHBoxLayout;
    middle->addWidget(ftpdir);
    middle->addWidget(ftpdirEntries);
    middle->addLayout(right);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle);
    // The window takes the size its layout asks for and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(SpeedButton1, &QToolButton::clicked, this, &Tfrm_upload::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &Tfrm_upload::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &Tfrm_upload::SpeedButton3Click);
    connect(sfeedButton, &QToolButton::clicked, this, &Tfrm_upload::chooseFeed);
    connect(ftpdir, &FtpDirectoryView::changed, this, &Tfrm_upload::ftpdirChanged);
    pw->installEventFilter(this);
    rpath->lineEdit()->installEventFilter(this);

    connect(ftp1, &FtpClient::connected, this, [this] { statusmsg(tr("Connected to server")); });
    connect(ftp1, &FtpClient::disconnected, this, [this] { statusmsg(tr("Disconnected from server..")); });
    // The text is kept as well as shown: the status bar holds one message at a time, and a later
    // one, such as the logout's, replaces it. feedStored() brings the kept text back when the
    // upload failed.
    connect(ftp1, &FtpClient::error, this, [this](int, const QString &text) {
        m_lastError = tr("Error : ") + text;
        statusmsg(m_lastError);
    });
    // A login failure is not kept in m_lastError; after an upload, feedStored() takes its text
    // from the summary instead.
    connect(ftp1, &FtpClient::loginError, this, [this](int, const QString &text) {
        statusmsg(tr("Error : ") + text);
        // A certificate or host key not trusted yet is offered for trust once the login ended.
        if (ftp1->untrustedPeer().isSet())
            return;
        Prompts::current().error(this, tr("Error"),
                                 text + QStringLiteral("\n\n")
                                     + tr("Login error, please check servername and user details, then try \nagain."));
    });
    connect(ftp1, &FtpClient::status, this, [this](int, const QString &text) { statusmsg(tr("Info : ") + text); });
    connect(ftp1, &FtpClient::reply, this,
            [this](int, const QString &text) { statusmsg(QStringLiteral(" Info : ") + text); });

    FormCreate();
}

Tfrm_upload::~Tfrm_upload()
{
    // The request goes before the client it works on.
    delete m_upload;
}

// The window and its client live on the stack for one modal run, so the connection does not
// outlast this call. An empty path is accepted here and reported only when the user presses
// Upload.
void Tfrm_upload::execUpload(QWidget *parent, const QString &feedPath)
{
    Tfrm_upload window(parent);
    window.setSelectedFeed(feedPath);
    window.exec();
}

// Only a document ending in ".rds", in upper or lower case, has a feed path: "news.RDS" passes the
// test, while "news.rss" and an empty path give an empty string.
QString Tfrm_upload::feedPathForDocument(const QString &documentPath)
{
    if (!documentPath.endsWith(QLatin1String(".rds"), Qt::CaseInsensitive))
        return QString();
    return RssWriter::withExtension(documentPath, QStringLiteral(".xml"));
}

void Tfrm_upload::chooseFeed()
{
    // The dialog starts in the folder of the feed selected now. Cancelling gives an empty path and
    // leaves that feed selected.
    const QString start = sfeed->text().isEmpty() ? QString() : QFileInfo(sfeed->text()).absolutePath();
    const QString path = Prompts::current().openFileName(this, tr("Feed to upload"), start,
                                                         tr("Feed files (*.xml *.rss);;All files (*)"));
    if (!path.isEmpty())
        setSelectedFeed(QDir::toNativeSeparators(path));
}

void Tfrm_upload::setSelectedFeed(const QString &feedPath)
{
    sfeed->setText(feedPath);
}

void Tfrm_upload::FormCreate()
{
    // Offset from the outer frame of the owner's window: with that frame at (100, 80) this one
    // opens at (130, 110). Without a parent no position is set.
    if (QWidget *owner = parentWidget())
        move(owner->window()->frameGeometry().topLeft() + QPoint(30, 30));
    // The fields are filled from the stored feed account, so the user can connect without typing;
    // later edits reach the settings only through a request.
    SettingsStore settings;
    const FtpAccount account = FtpAccount::read(settings, FtpAccountKeys::feed());
    sname->setText(account.server);
    uname->setText(account.user);
    pw->setText(account.password);
}

// Reads the fields anew for each action, so an edit counts from the next login or upload. The feed
// path and the remote folder are added by SpeedButton3Click(); a login goes without them.
FeedUploadRequest Tfrm_upload::request() const
{
    FeedUploadRequest request;
    request.account = {sname->text(), uname->text(), pw->text(), QString()};
    request.rememberAccount = true;
    return request;
}

void Tfrm_upload::statusmsg(const QString &text)
{
    sbar1->showMessage(text);
}

// Disconnect is left out on purpose: it has to stay usable while a login runs, because it is what
// cancels one.
void Tfrm_upload::updateButtons()
{
    const bool busy = m_connecting || m_uploading;
    SpeedButton1->setEnabled(!busy);
    SpeedButton3->setEnabled(!busy);
}

bool Tfrm_upload::trustPeer(const FtpClient &client)
{
    return PeerTrustPrompt::offer(this, client);
}

void Tfrm_upload::SpeedButton1Click()
{
    FtpLogInOutlets outlets;
    outlets.trustPeer = [this](const FtpClient &client) { return trustPeer(client); };
    outlets.finished = [this](const FtpLogInResult &result) { loggedIn(result); };
    // Enter in the password while a login or an upload runs starts nothing.
    if (!m_upload->logIn(request(), outlets))
        return;
    // Set by hand because Enter in the password field also leads here, without a click that would
    // press the button down.
    SpeedButton1->setChecked(true);
    // Relies on the finished outlet being called after logIn() has returned: loggedIn() clears
    // this flag, and a flag set after that would keep the buttons disabled.
    m_connecting = true;
    updateButtons();
}

void Tfrm_upload::loggedIn(const FtpLogInResult &result)
{
    m_connecting = false;
    updateButtons();
    // Only an account that could not be remembered gets a box here; the message for a failed login
    // comes from the loginError signal.
    if (result.notRemembered)
        Prompts::current().error(this, windowTitle(), result.error);
}

void Tfrm_upload::SpeedButton2Click()
{
    SpeedButton2->setChecked(true);
    // The login request is dropped before the client it works on is logged out.
    m_upload->cancelLogIn();
    ftp1->logout();
}

// Only asks the client to change the folder. The box gets its text from ftpdirChanged() when the
// view reports a change.
void Tfrm_upload::rpathKeyUp()
{
    ftp1->changeDirectory(rpath->currentText());
}

void Tfrm_upload::ftpdirChanged()
{
    const QString directory = ftpdir->currentDirectory();
    // Adds a folder only on its first visit. The comparison is case-sensitive, so "/Feeds" and
    // "/feeds" become two entries.
    if (rpath->findText(directory) < 0)
        rpath->addItem(directory);
    rpath->setCurrentText(directory);
}

void Tfrm_upload::SpeedButton3Click()
{
    if (sfeed->text().isEmpty()) {
        Prompts::current().information(this, windowTitle(), tr("You have no feed to upload"));
        return;
    }
    FeedUploadRequest request = this->request();
    // The target is the folder the view is in. A path typed into rpath counts only after Enter has
    // led the view there.
    request.account.remoteFolder = ftpdir->currentDirectory();
    request.feedPath = sfeed->text();
    FeedUploadOutlets outlets;
    outlets.sendDespite = [this](const QStringList &problems) { return sendDespite(problems); };
    outlets.trustPeer = [this](const FtpClient &client) { return trustPeer(client); };
    outlets.finished = [this](const FeedUploadSummary &summary) { feedStored(summary); };
    // Cleared before the start, so that an error left from earlier browsing or an earlier upload
    // is not shown as the reason this one failed.
    m_lastError.clear();
    // When the start is refused, no upload of this call runs and feedStored() is not awaited, so
    // the buttons stay as they are.
    if (!m_upload->start(request, outlets))
        return;
    m_uploading = true;
    updateButtons();
}

void Tfrm_upload::feedStored(const FeedUploadSummary &summary)
{
    // A store that failed or was broken off must not end in words of success: its error,
    // which names the file, stays the last word. The logout's own status came before.
    QString last;
    switch (summary.outcome) {
    case FeedUploadSummary::Outcome::Stored:
        last = tr("Operation completed..");
        break;
    case FeedUploadSummary::Outcome::Refused:
        last = tr("The feed was not uploaded.");
        break;
    // The login's own text is used, since m_lastError may be empty here.
    case FeedUploadSummary::Outcome::NotLoggedIn:
        last = tr("Error : ") + summary.login.error;
        break;
    // Takes the most telling text at hand: the client's last error, then the reason recorded for
    // the first failed file, and last a general sentence naming the selected feed.
    case FeedUploadSummary::Outcome::Failed:
        if (!m_lastError.isEmpty())
            last = m_lastError;
        else if (!summary.upload.failed.isEmpty()) // refused before it reached the server (a link)
            last = tr("Error : ") + summary.upload.failed.first().second;
        else
            last = tr("Error : ") + tr("%1 was not uploaded.").arg(QDir::toNativeSeparators(sfeed->text()));
        break;
    }
    statusmsg(last);
    m_uploading = false;
    updateButtons();
    // Tested apart from the outcome, because an upload can succeed although its account could not
    // be remembered.
    if (summary.login.notRemembered)
        Prompts::current().error(this, windowTitle(), summary.login.error);
}

bool Tfrm_upload::sendDespite(const QStringList &problems)
{
    constexpr qsizetype kShown = 15;
    QStringList shown = problems.mid(0, kShown);
    // Keeps the box at a readable height: of 18 problems the first 15 are listed, followed by "…
    // and 3 more".
    if (problems.size() > kShown)
        shown << tr("… and %n more", nullptr, int(problems.size() - kShown));
    const QString question = FeedUploadCheck::summary(problems) + QStringLiteral("\n\n") + shown.join(QLatin1Char('\n'))
                             + QStringLiteral("\n\n") + tr("Upload it anyway?");
    // No is the default button, and an answer other than Yes holds the feed back.
    return Prompts::current().ask(this, Prompts::Icon::Warning, windowTitle(), question,
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

// Makes Enter in the password field connect and Enter in the remote path change the folder. Both
// the main and the keypad key count, and the event is passed on in either case.
bool Tfrm_upload::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == pw)
                SpeedButton1Click();
            else if (watched == rpath->lineEdit())
                rpathKeyUp();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Escape and the window's close button arrive here too, through reject(). The logout is asked for
// before QDialog::done() ends the modal run, after which execUpload() destroys the window together
// with its client.
void Tfrm_upload::done(int result)
{
    // FormClose: leave the server politely.
    if (ftp1->isConnected())
        ftp1->logout();
    QDialog::done(result);
}
