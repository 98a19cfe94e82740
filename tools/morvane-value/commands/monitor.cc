// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// monitor URL: every group telegram knxd delivers, one record line each.
// Output is flushed whenever no further telegram has arrived, so a pipe
// sees each line as soon as the bus falls quiet, and a burst costs no
// write per line.

#include <chrono>
#include <ostream>

#include "commands/bus_commands.h"
#include "commands/bus_operands.h"
#include "commands/bus_record.h"
#include "errors.h"
#include "stop_signals.h"
#include "telegrams/knxd_link.h"
#include "text/escape.h"

namespace morvane_value {

int RunMonitor(const Invocation& invocation, Streams& streams) {
  const BusOperands operands =
      ParseBusOperands(invocation.operands, "monitor", false);
  if (!operands.words.empty()) {
    throw UsageError("monitor takes knxd's URL and nothing more, not " +
                     QuoteForTerminal(operands.words[0]));
  }
  BusRecorder recorder(operands, invocation.json);
  const StopSignals stop;
  KnxdLink link(operands.url);
  GroupApdu apdu;
  for (;;) {
    switch (link.Receive(apdu, stop.fd(), -1)) {
      case KnxdLink::Event::kTelegram:
        if (recorder.Take(apdu)) {
          streams.out << recorder.Line(std::chrono::system_clock::now())
                      << '\n';
        }
        if (!link.HasPending()) streams.out.flush();
        break;
      case KnxdLink::Event::kStopped:
        return kExitOk;
      case KnxdLink::Event::kClosed:
        streams.out.flush();
        throw DataError("knxd at " + EscapeForTerminal(operands.url) +
                        " closed the connection");
      case KnxdLink::Event::kTimedOut:
        break;
    }
  }
}

}  // namespace morvane_value
