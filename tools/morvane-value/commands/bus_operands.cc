// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Reading the operands of the bus commands.

#include "commands/bus_operands.h"

#include <cmath>
#include <ostream>

#include "telegrams/address.h"
#include "text/errors.h"
#include "text/escape.h"
#include "text/numbers.h"

namespace morvane_value {
namespace {

// The longest wait read accepts: a day, well inside poll's int range.
constexpr double kMaxTimeoutSeconds = 86400;

int TimeoutMilliseconds(const std::string& text) {
  double seconds = 0;
  // Written as !(seconds > 0) rather than seconds <= 0 so that a NaN is refused too and does not
  // reach the conversion to int.
  if (ParseDouble(text, &seconds) != NumberStatus::kOk || !(seconds > 0) ||
      seconds > kMaxTimeoutSeconds) {
    throw UsageError(
        "--timeout takes seconds, more than 0 and at most 86400, "
        "not " +
        QuoteForTerminal(text));
  }
  // Rounding up keeps a tiny wait from becoming 0: 0.0004 s gives 1 ms. The longest, 86400 s,
  // gives 86400000, which an int holds.
  return static_cast<int>(std::ceil(seconds * 1000));
}

}  // namespace

int ParseTimeoutSeconds(const std::string& text) {
  return TimeoutMilliseconds(text);
}

BusOperands ParseBusOperands(const Invocation& invocation, const char* command,
                             std::ostream& err) {
  const std::vector<std::string>& operands = invocation.operands;
  BusOperands parsed;
  if (!operands.empty()) {
    parsed.url = operands.front();
    parsed.words.assign(operands.begin() + 1, operands.end());
  }
  parsed.link.nat = invocation.nat;
  parsed.link.interface_name = invocation.interface_name;
  // The function keeps a reference to err, so err must outlive the returned operands and any copy
  // of their link options.
  parsed.link.report = [&err](const std::string& sentence) {
    err << "morvane-value: " << sentence << '\n';
  };
  if (!invocation.timeout.empty()) {
    parsed.timeout_ms = TimeoutMilliseconds(invocation.timeout);
  }
  // Catches both no operand at all and an empty first one. A bad --timeout is reported ahead of
  // this, as it is parsed above.
  if (parsed.url.empty()) {
    throw UsageError(std::string(command) +
                     " needs knxd's URL (local:/run/knx, ip:HOST[:PORT]), a "
                     "KNXnet/IP tunnel's (tunnel:HOST[:PORT]) or routing's "
                     "(routing:[GROUP[:PORT]])");
  }
  if (!invocation.project.empty() && !invocation.map.empty()) {
    throw UsageError("give --project or --map, not both");
  }
  return parsed;
}

// The style the parser finds is dropped, only the number counts. The forms in the message are one
// address: 1 * 2048 + 2 * 256 + 3 = 2563 and 1 * 2048 + 515 = 2563.
std::uint16_t ParseGroupAddressOperand(const std::string& text) {
  std::uint16_t raw = 0;
  AddressStyle style = AddressStyle::kThreeLevel;
  if (!ParseGroupAddress(text, &raw, &style)) {
    throw UsageError("not a group address: " + QuoteForTerminal(text),
                     "write it as 1/2/3, 1/515 or 2563");
  }
  return raw;
}

}  // namespace morvane_value
