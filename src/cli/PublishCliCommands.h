#pragma once

struct CliContext;

// `tallowmere-cli blog publish [--feed] [--site URL] [--title T] [--description D]`
int cliBlogPublish(CliContext &context);
