#pragma once

#include "core/settings/FtpAccount.h"

#include <QCoreApplication>
#include <QObject>
#include <QString>

#include <functional>

class FtpClient;

struct FtpLogInResult
{
    bool connected = false;
    // The account was to be remembered and the settings could not be written: nothing was
    // tried, `error` names the settings file.
    bool notRemembered = false;
    // Why the client is not connected: the settings, or the client's last error.
    QString error;
};

struct FtpLogInOutlets
{
    // After a login refused for a certificate or host key not trusted yet (the client's
    // untrustedPeer()): true when the caller had it trusted; the login is then tried once more.
    std::function<bool(const FtpClient &client)> trustPeer;
    // Once, always after start() returned.
    std::function<void(const FtpLogInResult &result)> finished;
};

// Logging in as the upload windows and commands do it: remember the account in the settings
// first when asked (a window keeps what was typed on connecting), log in, and after a refusal
// for an untrusted peer offer it to the caller once and try again. Never waits: it goes on
// when the client is idle again.
class FtpLogIn : public QObject
{
    Q_OBJECT

public:
    explicit FtpLogIn(FtpClient &client, QObject *parent = nullptr);
    ~FtpLogIn() override;

    // Starts and returns at once; false (and no outlet called) while one is running.
    // `remember`: the settings keys the account is written to before the login; null: none.
    bool start(const FtpAccount &account, const FtpAccountKeys *remember, const FtpLogInOutlets &outlets);
    bool isRunning() const { return m_running; }
    // No second try: ends once the client's operation under way has ended.
    void cancel() { m_cancelled = true; }

private:
    void tryLogIn(bool again);
    void tried(bool again);
    void finish(const FtpLogInResult &result);

    FtpClient &m_client;
    FtpAccount m_account;
    FtpLogInOutlets m_outlets;
    bool m_running = false;
    bool m_cancelled = false;
};
