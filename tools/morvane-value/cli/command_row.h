// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// A row of the command table (cli/dispatch.cc): what the command is
// called, what runs it, and what --help says of it. The usage, the help
// and the refusal of options that do not apply are all made from the rows
// (cli/usage.h), so a new command is one row.

#ifndef MORVANE_VALUE_CLI_COMMAND_ROW_H_
#define MORVANE_VALUE_CLI_COMMAND_ROW_H_

#include <initializer_list>

#include "cli/options.h"
#include "commands/commands.h"

namespace morvane_value {

// A paragraph of --help that several commands share, listed after the
// last of them: "-" for the lines of standard input, or a note without a
// term under the paragraph before it.
struct UsageNote {
  const char* term;  // "" for none
  const char* text;
};

struct CommandRow {
  const char* name;
  Outcome (*run)(const Invocation&, Streams&);
  // The forms of the command line after the command's name, one line of
  // the usage each ("DPT PAYLOAD"); the flags it accepts are put in front
  // ("[--json] decode DPT PAYLOAD").
  std::initializer_list<const char*> synopsis;
  // One paragraph for --help, starting in lower case.
  const char* description;
  // The options it accepts; any other is refused by name.
  std::initializer_list<const Option*> options;
  const UsageNote* note;  // null for none
  // Whether it waits on the bus: SIGINT and SIGTERM then end it normally,
  // through Streams::stop.
  bool stoppable;
};

// The rows in the order --help lists them, and every option of every row
// in the order --help lists them.
struct CommandTable {
  const CommandRow* begin;
  const CommandRow* end;
  std::initializer_list<const Option*> options;
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_CLI_COMMAND_ROW_H_
