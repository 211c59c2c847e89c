#pragma once

#include "core/settings/FtpAccount.h"
#include "core/upload/FtpLogIn.h"
#include "core/upload/FtpUploadRun.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class FtpClient;

struct FeedUploadRequest
{
    // Where to log in; `remoteFolder` is where the feed goes, as the user writes it (empty:
    // the folder the login placed the user in).
    FtpAccount account;
    QString feedPath;
    // Send a feed with validator errors without asking.
    bool force = false;
    // Remember the account as the feed upload's settings when the request logs in (a window
    // keeps what was typed).
    bool rememberAccount = false;
};

struct FeedUploadSummary
{
    enum class Outcome {
        Stored,
        Refused,     // the feed has validator errors and was not to go out
        NotLoggedIn, // see `login`
        Failed       // see `upload`
    };
    Outcome outcome = Outcome::Failed;
    QStringList problems; // the validator's errors in the feed (also when it was sent)
    FtpLogInResult login;
    FtpUploadSummary upload;

    bool ok() const { return outcome == Outcome::Stored; }
};

struct FeedUploadOutlets
{
    // The feed has validator errors and the request does not force it: true sends it all the
    // same. Absent: the feed is refused.
    std::function<bool(const QStringList &problems)> sendDespite;
    // A login refused for a certificate or host key not trusted yet (FtpLogInOutlets).
    std::function<bool(const FtpClient &client)> trustPeer;
    // After the store: the feed, the remote name it was stored as, whether it went.
    std::function<void(const FtpUploadFile &file, const QString &remoteName, bool ok)> stored;
    // Once, always after start() returned; the request may be deleted here.
    std::function<void(const FeedUploadSummary &summary)> finished;
};

// Uploading one feed file: what the feed upload window and `upload-feed` run. The validator
// first (a feed with errors goes out only when forced or when the caller says so; one that
// cannot be read is left to the store, which names the file and the reason), then a login
// unless the client is connected already, the store in ASCII type into the account's folder
// (made when missing), and a logout after it. Never waits: each step goes on when the client
// is idle again.
class FeedUpload : public QObject
{
    Q_OBJECT

public:
    explicit FeedUpload(FtpClient &client, QObject *parent = nullptr);
    ~FeedUpload() override;

    // Only the login (a window's connect button), remembering the account when the request
    // asks; ends with the outlets' `finished`. False while this request is busy.
    bool logIn(const FeedUploadRequest &request, const FtpLogInOutlets &outlets);
    // The whole upload; false (and no outlet called) while this request is busy.
    bool start(const FeedUploadRequest &request, const FeedUploadOutlets &outlets);
    bool isRunning() const { return m_running || m_login.isRunning(); }
    // Ends a login under way without a second try (a window's disconnect button).
    void cancelLogIn() { m_login.cancel(); }

private:
    void loggedIn(const FtpLogInResult &result);
    void stored(const FtpUploadSummary &summary);
    void finish();

    FtpClient &m_client;
    FtpLogIn m_login;
    FeedUploadRequest m_request;
    FeedUploadOutlets m_outlets;
    FeedUploadSummary m_summary;
    std::unique_ptr<FtpUploadRun> m_run;
    bool m_running = false;
};
