#pragma once

#include <span>

struct CliCommand;

// item add / list / set / add-element / remove / move: a channel document's items.
std::span<const CliCommand> itemCommands();
