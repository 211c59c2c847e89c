#pragma once

#include <span>

struct CliCommand;

// item add DOC.rds --title T [...]: the channel document's items.
std::span<const CliCommand> itemCommands();
// channel set DOC.rds NAME VALUE [--attr NAME=VALUE ...] / channel get DOC.rds NAME
std::span<const CliCommand> channelCommands();
// podcast publish DOC.rds [...]: the podcast's media, artwork and feed on its server.
std::span<const CliCommand> podcastCommands();
