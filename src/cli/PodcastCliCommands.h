#pragma once

#include <span>

struct CliCommand;
struct CliContext;

// item add DOC.rds --title T [...]: adds an episode as the window's "Add item" does and saves.
int cliItemAdd(CliContext &context);
// channel set / add / get: the channel's elements and the document's own settings.
std::span<const CliCommand> channelCommands();
// podcast publish DOC.rds [...]: the podcast's media, artwork and feed on its server.
std::span<const CliCommand> podcastCommands();
