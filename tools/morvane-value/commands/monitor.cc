// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// monitor URL: every group telegram the link delivers, one record line each.
// Output is flushed whenever no further telegram has arrived (or 60 kB
// are held), so a pipe sees each line at once when the bus is calm, and a
// burst costs no write per line. A telegram that cannot be shown is reported on
// standard error and the others go on.

#include <chrono>
#include <memory>
#include <ostream>
#include <string>

#include "commands/bus_commands.h"
#include "commands/bus_operands.h"
#include "commands/bus_record.h"
#include "telegrams/address.h"
#include "telegrams/bus_link.h"
#include "text/errors.h"
#include "text/escape.h"
#include "text/output_buffer.h"

namespace morvane_value {
namespace {

// Lines held back while telegrams keep arriving, at most.
constexpr std::size_t kMaxHeldBytes = 60000;

void ReportNotFitting(const BusRecorder& recorder, Streams& streams) {
  const std::string note = NotFittingNote(recorder.not_fitting());
  if (!note.empty()) streams.err << "morvane-value: " << note << '\n';
}

}  // namespace

Outcome RunMonitor(const Invocation& invocation, Streams& streams) {
  const BusOperands operands =
      ParseBusOperands(invocation, "monitor", streams.err);
  if (!operands.words.empty()) {
    throw UsageError("monitor takes knxd's URL and nothing more, not " +
                     QuoteForTerminal(operands.words[0]));
  }
  BusRecorder recorder(invocation);
  const std::unique_ptr<BusLink> link =
      MakeBusLink(operands.url, streams.stop, operands.link);
  const LinkNoteOnExit note(*link, streams.err);
  if (!link->Open(BusLink::Direction::kReceive,
                  LinkDeadline::In(kLinkConnectTimeoutMs))) {
    return Outcome::kDone;  // stopped before it was open
  }
  GroupApdu apdu;
  OutputBuffer lines;
  std::string error;
  const auto write_out = [&] {
    streams.out << lines.view();
    lines.clear();
    streams.out.flush();
  };
  for (;;) {
    switch (link->Receive(&apdu, LinkDeadline::Never())) {
      case BusLink::Event::kTelegram:
        if (recorder.Take(apdu, &error)) {
          recorder.Append(std::chrono::system_clock::now(), &lines);
        } else {
          write_out();
          streams.err << "morvane-value: telegram from "
                      << FormatIndividualAddress(apdu.source) << " to "
                      << FormatGroupAddress(apdu.destination, recorder.style())
                      << ": " << error << '\n';
        }
        if (!link->HasPending() || lines.size() > kMaxHeldBytes) write_out();
        break;
      case BusLink::Event::kStopped:
        recorder.End(&lines);
        write_out();
        ReportNotFitting(recorder, streams);
        return Outcome::kDone;
      case BusLink::Event::kEnded:
        recorder.End(&lines);
        write_out();
        ReportNotFitting(recorder, streams);
        throw DataError(link->ending());
      case BusLink::Event::kTimedOut:
        break;
    }
  }
}

}  // namespace morvane_value
