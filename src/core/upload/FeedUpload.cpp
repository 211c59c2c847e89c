/*
 * An upload runs as a chain of callbacks: start() checks the feed, loggedIn() begins the store,
 * stored() logs out and finish() reports. Each step adds its part to m_summary, which is handed
 * over at the end. A started upload stays marked as running until finish(), which the refused and
 * not-logged-in paths reach early.
 */
#include "core/upload/FeedUpload.h"

#include "core/feedtools/FeedUploadCheck.h"
#include "core/import/FeedFiles.h"
#include "core/net/FtpClient.h"
#include "core/net/HttpClient.h"

FeedUpload::FeedUpload(FtpClient &client, QObject *parent) : QObject(parent), m_client(client), m_login(client) {}

FeedUpload::~FeedUpload() = default;

bool FeedUpload::logIn(const FeedUploadRequest &request, const FtpLogInOutlets &outlets)
{
    if (isRunning())
        return false;
    return m_login.start(request.account, request.rememberAccount ? &FtpAccountKeys::feed() : nullptr, outlets);
}

bool FeedUpload::start(const FeedUploadRequest &request, const FeedUploadOutlets &outlets)
{
    if (isRunning())
        return false;
    // Set before sendDespite is called, so a start() or logIn() made from inside that callback is
    // refused.
    m_running = true;
    m_request = request;
    m_outlets = outlets;
    m_summary = FeedUploadSummary();
    QByteArray text;
    QString error;
    // A failed read leaves the problems empty, so the upload goes on and the store reports the
    // file.
    if (FeedFiles::readFile(request.feedPath, HttpClient::kDefaultMaxBodySize, &text, &error))
        m_summary.problems = FeedUploadCheck::problems(text);
    // `force` is tested before the callback, so a forced upload never asks; the problems stay in
    // the summary either way.
    if (!m_summary.problems.isEmpty() && !request.force
        && !(m_outlets.sendDespite && m_outlets.sendDespite(m_summary.problems))) {
        m_summary.outcome = FeedUploadSummary::Outcome::Refused;
        // The caller hears of the end after start() returned, as for every other end.
        QMetaObject::invokeMethod(
            this, [this] { finish(); }, Qt::QueuedConnection);
        return true;
    }
    // An open connection is used as it is: of the account only the remote folder matters then, and
    // nothing is remembered.
    if (m_client.isConnected()) {
        FtpLogInResult connected;
        connected.connected = true;
        QMetaObject::invokeMethod(
            this, [this, connected] { loggedIn(connected); }, Qt::QueuedConnection);
        return true;
    }
    FtpLogInOutlets login;
    login.trustPeer = m_outlets.trustPeer;
    login.finished = [this](const FtpLogInResult &result) { loggedIn(result); };
    // The result needs no check: a login refuses only while one is running, and isRunning() has
    // ruled that out above.
    m_login.start(request.account, request.rememberAccount ? &FtpAccountKeys::feed() : nullptr, login);
    return true;
}

void FeedUpload::loggedIn(const FtpLogInResult &result)
{
    m_summary.login = result;
    if (!result.connected) {
        m_summary.outcome = FeedUploadSummary::Outcome::NotLoggedIn;
        finish();
        return;
    }
    FtpUploadOptions options;
    options.remoteFolder = m_request.account.remoteFolder;
    options.storeOnly = true;
    FtpUploadOutlets outlets;
    outlets.stored = m_outlets.stored;
    outlets.finished = [this](const FtpUploadSummary &summary) { stored(summary); };
    m_run = std::make_unique<FtpUploadRun>(m_client);
    m_run->start({FtpUploadRun::feedFile(m_request.feedPath)}, options, outlets);
}

void FeedUpload::stored(const FtpUploadSummary &summary)
{
    // Called by the run itself, which may be deleted here.
    m_run.reset();
    m_summary.upload = summary;
    m_summary.outcome = summary.ok() ? FeedUploadSummary::Outcome::Stored : FeedUploadSummary::Outcome::Failed;
    // One feed per connection: the server is left at once, and the end is told once it said
    // goodbye.
    m_client.logout();
    // When the client is already idle, no further busy change can be counted on, so waiting for
    // one could leave the upload running for good.
    if (!m_client.isBusy()) {
        finish();
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(&m_client, &FtpClient::busyChanged, this, [this, connection](bool busy) {
        if (busy)
            return;
        // Without this, the next operation on the shared client would finish the upload a second
        // time.
        QObject::disconnect(*connection);
        finish();
    });
}

void FeedUpload::finish()
{
    m_running = false;
    // Copies, because the outlet may start another upload, which overwrites the members, or delete
    // this object.
    const FeedUploadSummary summary = m_summary;
    const std::function<void(const FeedUploadSummary &)> finished = m_outlets.finished;
    if (finished)
        finished(summary);
}
