// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The operands of the bus commands (monitor, write, read): the bus's URL
// (knxd's, a KNXnet/IP tunnel's or routing's, telegrams/bus_link.h) first,
// then the command's words; for read also the value of
// --timeout SECONDS; --interface NAME for routing. The options are taken out by
// cli/ beforehand (commands/invocation.h).

#ifndef MORVANE_VALUE_COMMANDS_BUS_OPERANDS_H_
#define MORVANE_VALUE_COMMANDS_BUS_OPERANDS_H_

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "commands/invocation.h"
#include "telegrams/bus_link.h"

namespace morvane_value {

struct BusOperands {
  std::string url;
  std::vector<std::string> words;  // after the URL
  int timeout_ms = 3000;           // --timeout SECONDS, in milliseconds
  LinkOptions link;                // --nat, --interface NAME
};

// Throws UsageError for a missing URL, both --project and --map, or a
// --timeout that is not a positive number of seconds. What the link reports
// at once (LinkOptions::report) goes to err, a line each.
BusOperands ParseBusOperands(const Invocation& invocation, const char* command,
                             std::ostream& err);

// The milliseconds of a --timeout SECONDS (more than 0, at most a day);
// throws UsageError.
int ParseTimeoutSeconds(const std::string& text);

// The group address written in any of the ETS styles (1/2/3, 1/515, 2563);
// throws UsageError.
std::uint16_t ParseGroupAddressOperand(const std::string& text);

// Writes the link's Note() to err, one line, when the command ends however
// it ends (before the message of an error that ends it).
class LinkNoteOnExit {
 public:
  LinkNoteOnExit(const BusLink& link, std::ostream& err)
      : _link(link), _err(err) {}
  ~LinkNoteOnExit() {
    const std::string note = _link.Note();
    if (!note.empty()) _err << "morvane-value: " << note << '\n';
  }
  LinkNoteOnExit(const LinkNoteOnExit&) = delete;
  LinkNoteOnExit& operator=(const LinkNoteOnExit&) = delete;

 private:
  const BusLink& _link;
  std::ostream& _err;
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_COMMANDS_BUS_OPERANDS_H_
