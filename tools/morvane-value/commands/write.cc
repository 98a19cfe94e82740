// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// write URL ADDRESS [DPT] VALUE...: one group value write through the link.

#include <memory>

#include "catalogue/catalogue.h"
#include "commands/bus_commands.h"
#include "commands/bus_operands.h"
#include "commands/bus_record.h"
#include "commands/bus_type.h"
#include "commands/operands.h"
#include "formats/payload.h"
#include "telegrams/bus_link.h"
#include "telegrams/group_apdu.h"
#include "text/errors.h"

namespace morvane_value {

Outcome RunWrite(const Invocation& invocation, Streams& streams) {
  BusOperands operands = ParseBusOperands(invocation, "write");
  if (operands.words.empty()) {
    throw UsageError(
        "write needs a group address, a datapoint type and a "
        "value");
  }
  const std::uint16_t address = ParseGroupAddressOperand(operands.words[0]);
  const BusRecorder recorder(invocation);
  const BusType target = ResolveBusType(operands, recorder, address, true);
  if (target.value_from >= operands.words.size()) {
    throw UsageError("write needs a value after the datapoint type");
  }
  const std::vector<unsigned char> apdu = GroupWriteApdu(
      EncodePayload(*target.type,
                    JoinOperands(operands.words, target.value_from)),
      PayloadBits(*target.type));
  // Connecting, opening and sending, all by one deadline.
  const LinkDeadline deadline = LinkDeadline::In(kLinkConnectTimeoutMs);
  const std::unique_ptr<BusLink> link =
      MakeBusLink(operands.url, streams.stop, operands.interface_name);
  const LinkNoteOnExit note(*link, streams.err);
  if (!link->Open(BusLink::Direction::kSendOnly, deadline) ||
      !link->Send(address, apdu, deadline)) {
    throw DataError(std::string("stopped before ") + link->peer() +
                    " took the telegram");
  }
  return Outcome::kDone;
}

}  // namespace morvane_value
