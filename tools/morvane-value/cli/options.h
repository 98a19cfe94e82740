// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The option parser: the command line split into options and words by
// the descriptions of the options (an Option each: its name, whether it
// takes a value, the field of the Invocation it fills, its help). Options
// may stand anywhere on the line, a value after its name or as
// --NAME=VALUE. Only words of the form --NAME are options, and -h;
// "-" and negative numbers ("-21") are words, and "--" makes every later
// word one. Which option a command accepts is its row's business
// (cli/command_row.h).

#ifndef MORVANE_VALUE_CLI_OPTIONS_H_
#define MORVANE_VALUE_CLI_OPTIONS_H_

#include <initializer_list>
#include <string>
#include <vector>

#include "commands/invocation.h"

namespace morvane_value {

struct Option {
  const char* name;  // "--map"
  // What the value is called in the usage ("FILE") and what the option
  // needs when it is missing ("a file name"); null for a flag.
  const char* value;
  const char* needs;
  bool Invocation::*flag;         // set by a flag
  std::string Invocation::*text;  // filled by an option with a value
  const char* help;               // one paragraph for --help
};

// An option that takes no value and sets field.
constexpr Option Flag(const char* name, bool Invocation::*field,
                      const char* help) {
  return {name, nullptr, nullptr, field, nullptr, help};
}

// An option whose value, called value in the usage, goes into field;
// needs says what is missing without it ("a file name").
constexpr Option WithValue(const char* name, const char* value,
                           const char* needs, std::string Invocation::*field,
                           const char* help) {
  return {name, value, needs, nullptr, field, help};
}

// One option found on the command line, with its value.
struct GivenOption {
  const Option* option;
  std::string value;  // empty for a flag
};

struct SplitLine {
  bool help = false;                 // -h or --help
  bool version = false;              // --version
  std::vector<GivenOption> options;  // in the order given
  // The command and its operands: every word that is no option.
  std::vector<std::string> words;
};

// Splits arguments by the options of known (every option of every
// command). Throws UsageError for an option not in known, an option
// without its value, a value given to a flag, or an option with a value
// given twice.
SplitLine SplitArguments(const std::vector<std::string>& arguments,
                         std::initializer_list<const Option*> known);

// Sets the field of each given option in invocation.
void ApplyOptions(const std::vector<GivenOption>& given,
                  Invocation* invocation);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_CLI_OPTIONS_H_
