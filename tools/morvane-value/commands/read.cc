// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// read URL ADDRESS [DPT]: a group read through the link, and the first
// response to it; without a type from the operands or the file, its bytes.

#include <chrono>
#include <memory>
#include <ostream>

#include "catalogue/catalogue.h"
#include "commands/bus_commands.h"
#include "commands/bus_operands.h"
#include "commands/bus_record.h"
#include "commands/bus_type.h"
#include "telegrams/bus_link.h"
#include "telegrams/group_apdu.h"
#include "text/errors.h"
#include "text/escape.h"
#include "text/output_buffer.h"

namespace morvane_value {

Outcome RunRead(const Invocation& invocation, Streams& streams) {
  const BusOperands operands =
      ParseBusOperands(invocation, "read", streams.err);
  if (operands.words.empty()) {
    throw UsageError("read needs a group address");
  }
  const std::string& address_text = operands.words[0];
  const std::uint16_t address = ParseGroupAddressOperand(address_text);
  BusRecorder recorder(invocation);
  const BusType target = ResolveBusType(operands, recorder, address, false);
  if (target.type != nullptr) recorder.UseType(address, *target.type);
  // One deadline for all of it: connecting, opening, sending the read and
  // waiting for the response, whatever the link delivers meanwhile.
  const LinkDeadline deadline = LinkDeadline::In(operands.timeout_ms);
  const auto stopped = [&] {
    return DataError("stopped before a response to the read of " +
                     EscapeForTerminal(address_text) + " came");
  };
  const std::unique_ptr<BusLink> link =
      MakeBusLink(operands.url, streams.stop, operands.link);
  const LinkNoteOnExit note(*link, streams.err);
  if (!link->Open(BusLink::Direction::kReceive, deadline) ||
      !link->Send(address, GroupReadApdu(), deadline)) {
    throw stopped();
  }
  GroupApdu apdu;
  OutputBuffer line;
  std::string error;
  for (;;) {
    switch (link->Receive(&apdu, deadline)) {
      case BusLink::Event::kTelegram:
        if (recorder.Take(apdu, &error) && recorder.IsResponseTo(address)) {
          const bool fits =
              recorder.Append(std::chrono::system_clock::now(), &line);
          streams.out << line.view();
          if (!fits) {
            throw DataError("the response to the read of " +
                            EscapeForTerminal(address_text) +
                            " does not fit its type");
          }
          return Outcome::kDone;
        }
        break;
      case BusLink::Event::kStopped:
        throw stopped();
      case BusLink::Event::kEnded:
        throw DataError("no response to the read of " +
                        EscapeForTerminal(address_text) + ": " +
                        link->ending());
      case BusLink::Event::kTimedOut:
        throw DataError("no response to the read of " +
                        EscapeForTerminal(address_text) + " within " +
                        std::to_string(operands.timeout_ms) + " ms");
    }
  }
}

}  // namespace morvane_value
