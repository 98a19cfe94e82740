// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The operands of the bus commands (monitor, write, read): knxd's URL
// first, then the command's words, and the options --project FILE,
// --map FILE and, for read, --timeout SECONDS wherever they stand.

#ifndef MORVANE_VALUE_COMMANDS_BUS_OPERANDS_H_
#define MORVANE_VALUE_COMMANDS_BUS_OPERANDS_H_

#include <cstdint>
#include <string>
#include <vector>

namespace morvane_value {

struct BusOperands {
  std::string url;
  std::vector<std::string> words;  // after the URL, options taken out
  std::string project;             // --project FILE; empty when not given
  std::string map;                 // --map FILE; empty when not given
  int timeout_ms = 3000;           // --timeout SECONDS, in milliseconds
};

// Throws UsageError for a missing URL, a missing or repeated option value,
// both --project and --map, or --timeout where with_timeout is false or
// with a value that is not a positive number of seconds.
BusOperands ParseBusOperands(const std::vector<std::string>& operands,
                             const char* command, bool with_timeout);

// The group address written as main/middle/sub (0..31/0..7/0..255),
// main/sub (0..31/0..2047) or as one number 0..65535; throws UsageError.
std::uint16_t ParseGroupAddressOperand(const std::string& text);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_COMMANDS_BUS_OPERANDS_H_
