// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Splitting the command line into options, command and operands.

#include "cli/arguments.h"

#include "text/errors.h"
#include "text/escape.h"

namespace morvane_value {

namespace {

// The options that take a file name, and where it goes.
struct FileOption {
  const char* name;
  std::string Invocation::*field;
};
constexpr FileOption kFileOptions[] = {
    {"--project", &Invocation::project},
    {"--map", &Invocation::map},
    {"--password-file", &Invocation::password_file},
};

// Takes argument (and, for --NAME FILE, the next one) when it is a file
// option; false otherwise.
bool TakeFileOption(const std::vector<std::string>& arguments,
                    std::size_t& i, Invocation& invocation) {
  const std::string& argument = arguments[i];
  for (const FileOption& option : kFileOptions) {
    const std::size_t length = std::char_traits<char>::length(option.name);
    if (argument.compare(0, length, option.name) != 0) continue;
    if (argument.size() == length) {
      if (i + 1 == arguments.size()) {
        throw UsageError(std::string(option.name) + " needs a file name");
      }
      invocation.*option.field = arguments[++i];
      return true;
    }
    if (argument[length] == '=') {
      invocation.*option.field = argument.substr(length + 1);
      return true;
    }
  }
  return false;
}

}  // namespace

Invocation ParseArguments(const std::vector<std::string>& arguments) {
  Invocation invocation;
  bool options_done = false;
  std::vector<std::string> words;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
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
    } else if (TakeFileOption(arguments, i, invocation)) {
    } else if (argument == "--timeout") {
      // An option of read alone: it reads it and its value from its
      // operands.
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
