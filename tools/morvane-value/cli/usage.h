// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The texts of --help, COMMAND --help and --version, made from the rows of
// the command table and the descriptions of the options.

#ifndef MORVANE_VALUE_CLI_USAGE_H_
#define MORVANE_VALUE_CLI_USAGE_H_

#include <string>

#include "cli/command_row.h"

namespace morvane_value {

// --help: the usage of every row, their paragraphs and notes, every
// option, then what DPT and the values are and the exit statuses.
std::string HelpText(const CommandTable& table);

// COMMAND --help: the usage of row, its paragraph and note, its options,
// in the columns of --help.
std::string CommandHelpText(const CommandTable& table, const CommandRow& row);

// "morvane-value 1.0.0", the project's version.
extern const char kVersionText[];

}  // namespace morvane_value

#endif  // MORVANE_VALUE_CLI_USAGE_H_
