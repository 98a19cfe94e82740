// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// read URL ADDRESS [DPT]: a group read through knxd, and the first
// response to it.

#include <chrono>
#include <ostream>

#include "catalogue/catalogue.h"
#include "commands/bus_commands.h"
#include "commands/bus_operands.h"
#include "commands/bus_record.h"
#include "commands/bus_type.h"
#include "text/errors.h"
#include "telegrams/group_apdu.h"
#include "telegrams/knxd_link.h"
#include "text/escape.h"

namespace morvane_value {

Outcome RunRead(const Invocation& invocation, Streams& streams) {
  const BusOperands operands = ParseBusOperands(invocation, "read");
  if (operands.words.empty()) {
    throw UsageError("read needs a group address and a datapoint type");
  }
  const std::string& address_text = operands.words[0];
  const std::uint16_t address = ParseGroupAddressOperand(address_text);
  BusRecorder recorder(invocation);
  const BusType target = ResolveBusType(operands, recorder, address, false);
  recorder.UseType(address, *target.type);
  KnxdLink link(operands.url);
  link.Send(address, GroupReadApdu());

  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(operands.timeout_ms);
  GroupApdu apdu;
  std::string line, error;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - Clock::now());
    const int wait = left.count() > 0 ? static_cast<int>(left.count()) : 0;
    switch (link.Receive(apdu, -1, wait)) {
      case KnxdLink::Event::kTelegram:
        if (recorder.Take(apdu, error) && recorder.IsResponseTo(address)) {
          const bool fits =
              recorder.Append(std::chrono::system_clock::now(), &line);
          streams.out << line;
          if (!fits) {
            throw DataError("the response to the read of " +
                            EscapeForTerminal(address_text) +
                            " does not fit its type");
          }
          return Outcome::kDone;
        }
        break;
      case KnxdLink::Event::kStopped:  // no stop descriptor is given
      case KnxdLink::Event::kClosed:
        throw DataError("knxd at " + EscapeForTerminal(operands.url) +
                        " closed the connection before a response came");
      case KnxdLink::Event::kTimedOut:
        throw DataError("no response to the read of " +
                        EscapeForTerminal(address_text) + " within " +
                        std::to_string(operands.timeout_ms) + " ms");
    }
  }
}

}  // namespace morvane_value
