// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The datapoint type of the group address that write and read talk to:
// given after the address, or named by the --project or --map file. With
// such a file a DPT operand that names the file's type (or its main type
// alone) is optional; any other word there starts the value. read of an
// address without a type shows the bytes.

#ifndef MORVANE_VALUE_COMMANDS_BUS_TYPE_H_
#define MORVANE_VALUE_COMMANDS_BUS_TYPE_H_

#include <cstddef>
#include <cstdint>

#include "commands/bus_operands.h"

namespace morvane_value {

struct DatapointType;
class BusRecorder;

struct BusType {
  const DatapointType* type = nullptr;  // null: none (read only)
  std::size_t value_from = 0;  // index in words of the first value word
};

// words[0] is the address; recorder holds the file's types. with_value: a value
// follows the type (write); without, one word at most may follow the address
// (read). Throws UsageError when write finds no type or an operand is left
// over.
BusType ResolveBusType(const BusOperands& operands, const BusRecorder& recorder,
                       std::uint16_t address, bool with_value);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_COMMANDS_BUS_TYPE_H_
