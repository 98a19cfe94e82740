// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// What --json, --csv, --filter and --last make of the records a command
// prints.

#ifndef MORVANE_VALUE_COMMANDS_RECORD_OPTIONS_H_
#define MORVANE_VALUE_COMMANDS_RECORD_OPTIONS_H_

#include "commands/invocation.h"
#include "projects/address_map.h"
#include "records/telegram_output.h"

namespace morvane_value {

// Text, JSON or CSV; throws UsageError for --json with --csv.
RecordForm RecordFormOf(const Invocation& invocation);

// The form, the filter in the style of map (UsageError for patterns that
// cannot match in it) and the table of last values.
RecordOptions RecordOptionsOf(const Invocation& invocation,
                              const AddressMap& map);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_COMMANDS_RECORD_OPTIONS_H_
