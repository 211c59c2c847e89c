/*
 * Declares the folders command, with CliContext only named in advance.
 */
#pragma once

struct CliContext;

int cliFolders(CliContext &context);
