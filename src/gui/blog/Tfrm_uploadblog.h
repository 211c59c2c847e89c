#pragma once

#include "core/settings/FtpAccount.h"
#include "core/upload/FtpUploadRun.h"

#include <memory>

#include <QDialog>

class FtpClient;
class FtpDirectoryView;
class FtpLogIn;
struct FtpLogInResult;
class FtpUploadRun;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTreeWidgetItem;

// "Upload blog": sends the files of the published folder to the blog's folder on the FTP
// server, pages in ASCII type and everything else in image type, through the upload run the
// command line uses too: only new and changed files unless "Upload all files" is ticked, and
// files an earlier upload stored that are no longer published are deleted. Opened after
// publishing.
class Tfrm_uploadblog : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrm_uploadblog(QWidget *parent = nullptr);
    ~Tfrm_uploadblog() override;

    // Opens the window modally (the publishing run's "Upload blog after publishing").
    static void execUpload(QWidget *parent);

    FtpClient *client() const { return ftp1; }
    // An upload started by "Upload" has not ended yet.
    bool isUploading() const { return m_run != nullptr; }
    // "Connect" has not ended yet: the login, the change into the remote path, the transfer list.
    bool isConnecting() const { return m_connecting; }

    void done(int result) override;

private:
    void FormCreate();
    // The account as the fields show it.
    FtpAccount account() const;
    void btn_connectClick();
    void loggedIn(const FtpLogInResult &result);
    void connected();
    void btn_disconnectClick();
    void btn_uploadClick();
    void ftpdirChanged();
    void ftpdirClick(QTreeWidgetItem *item);
    void ftp1FtpStatus(const QString &text);
    void ftp1FtpReply(const QString &text);
    void rebuildTransferList();
    void log(const QString &text);
    void showStatus(const QString &text);
    void uploadFinished(const FtpUploadSummary &summary);

    FtpClient *ftp1;
    QLineEdit *serveraddress;
    QLineEdit *username;
    QLineEdit *password;
    QLineEdit *remotepath;
    QPushButton *btn_connect;
    QPushButton *btn_disconnect;
    QPushButton *btn_upload;
    QProgressBar *ProgressBar1;
    QProgressBar *ProgressBar2;
    QLabel *Label7;
    QLabel *Label8;
    QStatusBar *StatusBar1;
    QTabWidget *PageControl1;
    FtpDirectoryView *ftpdir;
    QListWidget *ListBox2;
    QListWidget *ListBox1;
    QPlainTextEdit *Memo1;
    QCheckBox *uploadall;
    QCheckBox *details;
    QLabel *statustext; // the status line's text, wrapped, so that it is never cut off
    // The login started by "Connect"; the window reacts to its end (loggedIn).
    FtpLogIn *m_login;
    bool m_connecting = false;
    bool m_connectCancelled = false;
    // The running upload; the window reacts to its end (uploadFinished).
    std::unique_ptr<FtpUploadRun> m_run;
    // The site's files as the transfer list shows them, listed once (the window is modal: the
    // site cannot be published anew meanwhile).
    QList<FtpUploadFile> m_listed;
    QString m_listError;
};
