#pragma once

#include "core/settings/FtpAccount.h"
#include "core/upload/FtpUploadRun.h"

#include <QDialog>

#include <memory>

class FtpClient;
class FtpDirectoryView;
class QComboBox;
class QLineEdit;
class QListWidget;
class QStatusBar;
class QToolButton;

// "Upload feed": connects to the user's FTP server, lets the user pick the folder and stores
// the channel's written feed there in ASCII type, then logs out.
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

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    // The account as the fields show it.
    FtpAccount account() const;
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    // "...": picks another feed file as the selected feed.
    void chooseFeed();
    // Runs the validator on the feed; with errors, shows them and asks whether to upload anyway.
    bool validatedOrAccepted();
    void rpathKeyUp();
    void ftpdirChanged();
    void statusmsg(const QString &text);
    void waitWhileBusy();
    void feedStored(const FtpUploadSummary &summary);
    void uploadEnded(const QString &last);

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
    // The running feed upload; the window reacts to its end (feedStored).
    std::unique_ptr<FtpUploadRun> m_run;
    bool m_uploading = false;
};
