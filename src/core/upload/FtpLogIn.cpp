/*
 * A login is one attempt, or two when the caller trusts the peer in between. tryLogIn() starts an
 * attempt, tried() judges it by the client's state once it is idle, and finish() reports. The
 * `again` flag travels along this path and limits the repeats to one.
 */
#include "core/upload/FtpLogIn.h"

#include "core/net/FtpClient.h"
#include "core/settings/SettingsStore.h"

#include <QDir>

FtpLogIn::FtpLogIn(FtpClient &client, QObject *parent) : QObject(parent), m_client(client) {}

FtpLogIn::~FtpLogIn() = default;

bool FtpLogIn::start(const FtpAccount &account, const FtpAccountKeys *remember, const FtpLogInOutlets &outlets)
{
    if (m_running)
        return false;
    m_running = true;
    m_cancelled = false;
    m_account = account;
    m_outlets = outlets;
    if (remember) {
        SettingsStore settings;
        account.write(settings, *remember);
        if (!settings.sync()) {
            FtpLogInResult result;
            result.notRemembered = true;
            result.error =
                tr("The settings could not be written to %1.").arg(QDir::toNativeSeparators(settings.fileName()));
            // The caller hears of the end after start() returned, as for every other end.
            QMetaObject::invokeMethod(
                this, [this, result] { finish(result); }, Qt::QueuedConnection);
            return true;
        }
    }
    tryLogIn(false);
    return true;
}

void FtpLogIn::tryLogIn(bool again)
{
    // When the client does not take the login, no busy change is waited for; the attempt counts as
    // ended, and queuing keeps the outlet from running inside start().
    if (!m_client.login(m_account.server, m_account.user, m_account.password)) {
        QMetaObject::invokeMethod(
            this, [this, again] { tried(again); }, Qt::QueuedConnection);
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(&m_client, &FtpClient::busyChanged, this, [this, connection, again](bool busy) {
        if (busy)
            return;
        // Cut before tried(), which may connect a new handler for the second attempt; the old one
        // would otherwise fire for it too.
        QObject::disconnect(*connection);
        tried(again);
    });
}

void FtpLogIn::tried(bool again)
{
    // The caller is asked last, so no question comes after a cancel, a successful login or a
    // failure of another kind. A cancelled login that still succeeded is reported as connected.
    if (!again && !m_cancelled && !m_client.isConnected() && m_client.untrustedPeer().isSet() && m_outlets.trustPeer
        && m_outlets.trustPeer(m_client)) {
        tryLogIn(true);
        return;
    }
    FtpLogInResult result;
    result.connected = m_client.isConnected();
    if (!result.connected)
        result.error = m_client.lastErrorText();
    finish(result);
}

void FtpLogIn::finish(const FtpLogInResult &result)
{
    // Cleared first, so the outlet can start another login.
    m_running = false;
    // The outlet may delete this request: nothing of it is used afterwards.
    const std::function<void(const FtpLogInResult &)> finished = m_outlets.finished;
    if (finished)
        finished(result);
}
