// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The one place that turns a command line into an exit status: the
// options first (--help wins over everything, then --version), then the
// command's row of the table in dispatch.cc, its options, then its
// function. Errors become one line on standard error: UsageError with a
// hint and status 2, DataError status 1, anything else (a
// GroupValueException above all) an internal error with status 70
// (cli/exit_status.h). A new command is one row in dispatch.cc.

#ifndef MORVANE_VALUE_CLI_DISPATCH_H_
#define MORVANE_VALUE_CLI_DISPATCH_H_

#include <functional>
#include <string>
#include <vector>

#include "commands/commands.h"

namespace morvane_value {

// Runs body and turns what it throws into a message on streams.err and an
// exit status; body's own status otherwise.
int ReportErrors(Streams& streams, const std::function<int()>& body);

// The whole program but for the process: arguments without argv[0].
int RunCommandLine(const std::vector<std::string>& arguments, Streams& streams);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_CLI_DISPATCH_H_
