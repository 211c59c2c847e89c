/*
 * Declares the channel document commands; each returns the exit status.
 */
#pragma once

struct CliContext;

int cliNewChannel(CliContext &context);
int cliDumpChannel(CliContext &context);
int cliSaveChannel(CliContext &context);
