/*
 * Declares the two import commands, with CliContext only named in advance.
 */
#pragma once

struct CliContext;

int cliImportFeed(CliContext &context);
int cliImportOpml(CliContext &context);
