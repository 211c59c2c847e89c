#pragma once

#include <QString>

class SettingsStore;

// Where an FTP account lives in the settings: the keys of its values. The remote folder's key
// is null for an account that keeps none.
struct FtpAccountKeys
{
    const char *server;
    const char *user;
    const char *password;
    const char *remoteFolder;

    // The feed upload's account (no remote folder: the window picks one each time).
    static const FtpAccountKeys &feed();
    // The blog upload's account.
    static const FtpAccountKeys &blog();
};

// An FTP account as the upload windows and commands use it: server address, user name,
// password (kept protected in the settings) and remote folder.
struct FtpAccount
{
    QString server;
    QString user;
    QString password;
    QString remoteFolder;

    // Reads the account; a password stored in the clear is protected on the next sync.
    static FtpAccount read(SettingsStore &store, const FtpAccountKeys &keys);
    // Sets the values; the caller syncs the store.
    void write(SettingsStore &store, const FtpAccountKeys &keys) const;
};
