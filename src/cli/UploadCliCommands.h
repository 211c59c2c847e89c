#pragma once

struct CliContext;

// tallowmere-cli upload-feed FEED.xml [--server S] [--user U] [--dir D] [--password-stdin]
int cliUploadFeed(CliContext &context);
// tallowmere-cli blog upload [--server S] [--user U] [--dir D] [--password-stdin]
int cliBlogUpload(CliContext &context);
