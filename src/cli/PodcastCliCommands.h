#pragma once

struct CliContext;

// item add DOC.rds --title T [...]: adds an episode as the window's "Add item" does and saves.
int cliItem(CliContext &context);
// channel set DOC.rds NAME VALUE [--attr NAME=VALUE ...] / channel get DOC.rds NAME
int cliChannel(CliContext &context);
