#pragma once

struct CliContext;

// `tallowmere-cli feed-to-blog DOC.rds [--item N ...]`: a channel's items as blog entries.
int cliFeedToBlog(CliContext &context);
