#pragma once

#include <span>

struct CliCommand;

// chapters set / get: an episode's chapters file and its podcast:chapters element.
std::span<const CliCommand> chapterCommands();
// transcript add / remove / list: an episode's transcripts and their podcast:transcript elements.
std::span<const CliCommand> transcriptCommands();
