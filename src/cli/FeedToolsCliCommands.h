/*
 * Declares two commands; CliContext stays incomplete, so callers include its header themselves.
 */
#pragma once

struct CliContext;

int cliValidateFeed(CliContext &context);
int cliExportDatabase(CliContext &context);
