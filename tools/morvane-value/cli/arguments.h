// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The command line split into options and words: the options --json,
// -h/--help and --version anywhere, the command as the first other word,
// and its operands after it. Only those exact words are options; "-" and
// negative numbers ("-21") are operands, and "--" makes every later word
// an operand. Which command exists and what operands it takes is the
// dispatch table's business (cli/dispatch.h).

#ifndef MORVANE_VALUE_CLI_ARGUMENTS_H_
#define MORVANE_VALUE_CLI_ARGUMENTS_H_

#include <string>
#include <vector>

#include "commands/invocation.h"

namespace morvane_value {

// Throws UsageError for an unknown option.
Invocation ParseArguments(const std::vector<std::string>& arguments);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_CLI_ARGUMENTS_H_
