// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Splitting the command line into options, command and operands.

#include "commands/arguments.h"

#include "errors.h"
#include "text/escape.h"

namespace morvane_value {

Invocation ParseArguments(const std::vector<std::string>& arguments) {
  Invocation invocation;
  bool options_done = false;
  std::vector<std::string> words;
  for (const std::string& argument : arguments) {
    if (options_done) {
      words.push_back(argument);
    } else if (argument == "--") {
      options_done = true;
    } else if (argument == "--help" || argument == "-h") {
      invocation.help = true;
    } else if (argument == "--version") {
      invocation.version = true;
    } else if (argument == "--json") {
      invocation.json = true;
    } else if (argument == "--project" || argument == "--map" ||
               argument == "--timeout") {
      // Options of single commands: the command reads them and their
      // values from its operands.
      words.push_back(argument);
    } else if (argument.size() > 2 && argument.compare(0, 2, "--") == 0) {
      throw UsageError("unknown option " + QuoteForTerminal(argument));
    } else {
      words.push_back(argument);
    }
  }
  if (!words.empty()) {
    invocation.command = words.front();
    invocation.operands.assign(words.begin() + 1, words.end());
  }
  return invocation;
}

}  // namespace morvane_value
