#pragma once

#include "core/settings/FtpAccount.h"
#include "core/upload/FeedUpload.h"

#include <QDialog>

class FtpClient;
class FtpDirectoryView;
class QComboBox;
class QLineEdit;
class QListWidget;
class QStatusBar;
class QToolButton;

// "Upload feed": connects to the user's FTP server, lets the user pick the folder and stores
// the channel's written feed there in ASCII type, then logs out — through the feed upload
// request the command line runs too. The window never waits: it reacts to the request's ends.
class Tfrm_upload : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrm_upload(QWidget *parent = nullptr);
    ~Tfrm_upload() override;

    // Opens the window modally for the feed file `feedPath` (may be empty: nothing to upload).
    static void execUpload(QWidget *parent, const QString &feedPath);
    // The feed written beside a channel document: "x.rds" (any case) -> "x.xml"; otherwise empty.
    static QString feedPathForDocument(const QString &documentPath);

    void setSelectedFeed(const QString &feedPath);
    FtpClient *client() const { return ftp1; }
    // A feed upload started by "Upload feed" has not ended yet (the logout after it included).
    bool isUploading() const { return m_uploading; }
    // A login started by the connect button (or Enter in the password) has not ended yet.
    bool isConnecting() const { return m_connecting; }

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    // The account as the fields show it, remembered when the request logs in.
    FeedUploadRequest request() const;
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    // "...": picks another feed file as the selected feed.
    void chooseFeed();
    // The feed has validator errors: shows them and asks whether to upload it anyway.
    bool sendDespite(const QStringList &problems);
    bool trustPeer(const FtpClient &client);
    void rpathKeyUp();
    void ftpdirChanged();
    void statusmsg(const QString &text);
    void loggedIn(const FtpLogInResult &result);
    void feedStored(const FeedUploadSummary &summary);
    // Connecting and uploading each keep the buttons that would start another step off.
    void updateButtons();

    FtpClient *ftp1;
    QLineEdit *sname;
    QLineEdit *uname;
    QLineEdit *pw;
    QToolButton *SpeedButton1;
    QToolButton *SpeedButton2;
    FtpDirectoryView *ftpdir;
    QListWidget *ftpdirEntries;
    QComboBox *rpath;
    QLineEdit *sfeed;
    QToolButton *sfeedButton;
    QToolButton *SpeedButton3;
    QStatusBar *sbar1;
    // The last error the client reported, as shown in the status line.
    QString m_lastError;
    // The feed upload road; the window reacts to its ends (loggedIn, feedStored).
    FeedUpload *m_upload;
    bool m_uploading = false;
    bool m_connecting = false;
};
