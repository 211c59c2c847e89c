#pragma once

#include <span>

struct CliCommand;

// chapters set / get: an episode's chapters file and its podcast:chapters element.
std::span<const CliCommand> chapterCommands();
