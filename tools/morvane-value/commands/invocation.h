// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// A command line as the commands see it: the options that were given and
// the words after the command's name. cli/arguments.h makes it from argv.

#ifndef MORVANE_VALUE_COMMANDS_INVOCATION_H_
#define MORVANE_VALUE_COMMANDS_INVOCATION_H_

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

}  // namespace morvane_value

#endif  // MORVANE_VALUE_COMMANDS_INVOCATION_H_
