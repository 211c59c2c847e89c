/*
 * Moves an FTP account between memory and the settings store. One read and one write serve both
 * the feed and the blog account, because the FtpAccountKeys passed in decides which settings are
 * used; the same keys must be given to both for a value to come back.
 */
#include "core/settings/FtpAccount.h"

#include "core/settings/SettingsKeys.h"
#include "core/settings/SettingsStore.h"

const FtpAccountKeys &FtpAccountKeys::feed()
{
    // The feed account has no remote folder setting, which the null key marks.
    static constexpr FtpAccountKeys keys{SettingsKeys::kFeedServer, SettingsKeys::kFeedUser,
                                         SettingsKeys::kFeedPassword, nullptr};
    return keys;
}

const FtpAccountKeys &FtpAccountKeys::blog()
{
    static constexpr FtpAccountKeys keys{SettingsKeys::kBlogServer, SettingsKeys::kBlogUser,
                                         SettingsKeys::kBlogPassword, SettingsKeys::kBlogRemoteFolder};
    return keys;
}

FtpAccount FtpAccount::read(SettingsStore &store, const FtpAccountKeys &keys)
{
    FtpAccount account;
    account.server = store.text(QLatin1String(keys.server));
    account.user = store.text(QLatin1String(keys.user));
    // The password goes through the store's protected calls here and in write(); the two must stay
    // paired.
    account.password = store.protectedText(QLatin1String(keys.password));
    // Without a key the folder keeps its initial value, and write() skips it likewise.
    if (keys.remoteFolder)
        account.remoteFolder = store.text(QLatin1String(keys.remoteFolder));
    return account;
}

void FtpAccount::write(SettingsStore &store, const FtpAccountKeys &keys) const
{
    store.setText(QLatin1String(keys.server), server);
    store.setText(QLatin1String(keys.user), user);
    store.setProtectedText(QLatin1String(keys.password), password);
    if (keys.remoteFolder)
        store.setText(QLatin1String(keys.remoteFolder), remoteFolder);
}
