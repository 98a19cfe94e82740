// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The command line split into options and words: the options --json,
// -h/--help and --version anywhere, the command as the first other word,
// and its operands after it. Only those exact words are options; "-" and
// negative numbers ("-21") are operands, and "--" makes every later word
// an operand. Which command exists and what operands it takes is the
// dispatch table's business (commands/dispatch.h).

#ifndef MORVANE_VALUE_COMMANDS_ARGUMENTS_H_
#define MORVANE_VALUE_COMMANDS_ARGUMENTS_H_

#include <string>
#include <vector>

namespace morvane_value {

struct Invocation {
  bool help = false;
  bool version = false;
  bool json = false;
  std::string command;  // empty when no word was given
  // The words after the command: DPT and payload or values for decode and
  // encode, NAME|CODE for pdt-size.
  std::vector<std::string> operands;
  // --project FILE, --map FILE, --password-file FILE (or --NAME=FILE);
  // empty when not given.
  std::string project;
  std::string map;
  std::string password_file;
};

// Throws UsageError for an unknown option.
Invocation ParseArguments(const std::vector<std::string>& arguments);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_COMMANDS_ARGUMENTS_H_
