#pragma once

#include <span>

struct CliCommand;

// `tallowmere-cli blog SUBCOMMAND ...`: the blog database from the command line.
std::span<const CliCommand> blogCommands();
