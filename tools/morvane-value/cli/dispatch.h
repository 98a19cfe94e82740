// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The table of commands and the one place that turns a command line into
// an exit status: options first (--help wins over everything, then
// --version), then the command's row, then its function. Errors become one
// line on standard error: UsageError with a hint and status 2, DataError
// status 1, anything else (a GroupValueException above all) an internal
// error with status 70. A new command is one row in dispatch.cc.

#ifndef MORVANE_VALUE_CLI_DISPATCH_H_
#define MORVANE_VALUE_CLI_DISPATCH_H_

#include <functional>
#include <string>
#include <vector>

#include "commands/commands.h"

namespace morvane_value {

struct CommandRow {
  const char* name;
  int (*run)(const Invocation&, Streams&);
  bool json;   // whether --json applies
  bool files;  // whether --project, --map and --password-file apply
  // Whether it waits on the bus: SIGINT and SIGTERM then end it normally,
  // through Streams::stop.
  bool stoppable;
};

// Every command, in the order --help lists them.
const CommandRow* CommandsBegin();
const CommandRow* CommandsEnd();

// Runs body and turns what it throws into a message on streams.err and an
// exit status; body's own status otherwise.
int ReportErrors(Streams& streams, const std::function<int()>& body);

// The whole program but for the process: arguments without argv[0].
int RunCommandLine(const std::vector<std::string>& arguments, Streams& streams);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_CLI_DISPATCH_H_
