// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The exit statuses of morvane-value. Only cli/ knows them: below it a
// command ends with an Outcome (commands/commands.h) or throws an error of
// text/errors.h, and cli/dispatch.cc turns either into one of these.

#ifndef MORVANE_VALUE_CLI_EXIT_STATUS_H_
#define MORVANE_VALUE_CLI_EXIT_STATUS_H_

namespace morvane_value {

// Done, every input good.
inline constexpr int kExitOk = 0;
// A DataError, or some line or record of the input was bad.
inline constexpr int kExitBadData = 1;
// A UsageError: the command line itself is wrong.
inline constexpr int kExitUsage = 2;
// Anything else thrown: a fault of the tool (EX_SOFTWARE of sysexits.h).
inline constexpr int kExitInternal = 70;

}  // namespace morvane_value

#endif  // MORVANE_VALUE_CLI_EXIT_STATUS_H_
