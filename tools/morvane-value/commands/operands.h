// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Operands the commands share: a datapoint type id and a value or payload
// given as several words.

#ifndef MORVANE_VALUE_COMMANDS_OPERANDS_H_
#define MORVANE_VALUE_COMMANDS_OPERANDS_H_

#include <string>
#include <string_view>
#include <vector>

namespace morvane_value {

struct DatapointType;

// The catalogue row of id; throws UsageError naming the id otherwise.
const DatapointType& LookUpType(std::string_view id);

// The operands from first on, joined with single spaces.
std::string JoinOperands(const std::vector<std::string>& operands,
                         std::size_t first);

// Throws UsageError unless a DPT and something after it were given, and
// "-" (lines from standard input) stands alone. what: "a payload".
void CheckTypeAndRest(const std::vector<std::string>& operands,
                      const char* command, const char* what);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_COMMANDS_OPERANDS_H_
