// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// monitor URL: every group telegram knxd delivers, one record line each.
// Output is flushed whenever no further telegram has arrived, so a pipe
// sees each line as soon as it is written in quiet times, and a burst
// costs no write per line. A telegram that cannot be shown is reported on
// standard error and the others go on.

#include <chrono>
#include <ostream>
#include <string>

#include "commands/bus_commands.h"
#include "commands/bus_operands.h"
#include "commands/bus_record.h"
#include "errors.h"
#include "projects/group_address.h"
#include "stop_signals.h"
#include "telegrams/knxd_link.h"
#include "text/escape.h"

namespace morvane_value {

int RunMonitor(const Invocation& invocation, Streams& streams) {
  const BusOperands operands = ParseBusOperands(invocation, "monitor", false);
  if (!operands.words.empty()) {
    throw UsageError("monitor takes knxd's URL and nothing more, not " +
                     QuoteForTerminal(operands.words[0]));
  }
  BusRecorder recorder(invocation);
  const StopSignals stop;
  KnxdLink link(operands.url);
  GroupApdu apdu;
  std::string lines, error;
  for (;;) {
    switch (link.Receive(apdu, stop.fd(), -1)) {
      case KnxdLink::Event::kTelegram:
        try {
          if (!recorder.Take(apdu, error)) throw DataError(error);
          recorder.Append(std::chrono::system_clock::now(), lines);
        } catch (const DataError& e) {
          streams.out << lines;
          lines.clear();
          streams.out.flush();
          streams.err << "morvane-value: telegram from "
                      << FormatIndividualAddress(apdu.source) << " to "
                      << FormatGroupAddress(apdu.destination,
                                            AddressStyle::kThreeLevel)
                      << ": " << e.what() << '\n';
        }
        if (!link.HasPending()) {
          streams.out << lines;
          lines.clear();
          streams.out.flush();
        }
        break;
      case KnxdLink::Event::kStopped:
        streams.out << lines;
        return kExitOk;
      case KnxdLink::Event::kClosed:
        streams.out << lines;
        streams.out.flush();
        throw DataError("knxd at " + EscapeForTerminal(operands.url) +
                        " closed the connection");
      case KnxdLink::Event::kTimedOut:
        break;
    }
  }
}

}  // namespace morvane_value
