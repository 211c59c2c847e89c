#pragma once

struct CliContext;
struct FtpAccount;
struct FtpAccountKeys;
class QString;

// The account an upload command logs in with: --server and --user, else the settings named
// by `keys`; the password from standard input (--password-stdin) or the protected settings.
bool readUploadAccount(CliContext &context, const FtpAccountKeys &keys, FtpAccount *account, QString *error);

// tallowmere-cli upload-feed FEED.xml [--server S] [--user U] [--dir D] [--password-stdin]
int cliUploadFeed(CliContext &context);
// tallowmere-cli blog upload [--server S] [--user U] [--dir D] [--password-stdin]
int cliBlogUpload(CliContext &context);
