// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Group telegrams from knxd as the lines monitor and read print: the same
// record as `log` writes for a recording (time of arrival, source,
// destination, service, value with unit, name), names and types from the
// --project or --map file.

#ifndef MORVANE_VALUE_COMMANDS_BUS_RECORD_H_
#define MORVANE_VALUE_COMMANDS_BUS_RECORD_H_

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "commands/bus_operands.h"
#include "telegrams/knxd_link.h"

namespace morvane_value {

struct DatapointType;

class BusRecorder {
 public:
  // Loads the --project or --map file of operands; throws DataError.
  BusRecorder(const BusOperands& operands, bool json);
  ~BusRecorder();

  // The type the file gives address, or null.
  const DatapointType* TypeOf(std::uint16_t address) const;

  // Reads apdu; false when it is no group telegram knxd should have sent.
  bool Take(const GroupApdu& apdu);

  // Of the telegram last taken: whether it is a response to address.
  bool IsResponseTo(std::uint16_t address) const;

  // The record of the telegram last taken, received at arrival, without a
  // newline. type, when given, decodes the value instead of the file's.
  std::string Line(std::chrono::system_clock::time_point arrival,
                   const DatapointType* type = nullptr) const;

 private:
  class State;
  std::unique_ptr<State> _state;
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_COMMANDS_BUS_RECORD_H_
