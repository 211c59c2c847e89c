#pragma once

struct CliContext;

// `tallowmere-cli blog SUBCOMMAND ...`: the blog database from the command line.
int cliBlog(CliContext &context);
