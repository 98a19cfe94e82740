// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// write URL ADDRESS [DPT] VALUE...: one group value write through the link.
// write URL -: one group value write per line of standard input, ADDRESS
// [DPT] VALUE as on the command line, all on one connection, in order.

#include <poll.h>

#include <cerrno>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "commands/bus_commands.h"
#include "commands/bus_operands.h"
#include "commands/bus_record.h"
#include "commands/bus_type.h"
#include "commands/line_loop.h"
#include "commands/operands.h"
#include "formats/payload.h"
#include "telegrams/bus_link.h"
#include "telegrams/group_apdu.h"
#include "text/errors.h"
#include "text/escape.h"

namespace morvane_value {
namespace {

// How long the wait for a line of input lasts before the link is tended
// (a tunnel's connection state requests) and the wait begins again.
constexpr int kIdleSliceMs = 1000;

// The most telegrams of the bus passed over in one tending of the link: a
// flood does not hold off the input.
constexpr int kMostPassedOver = 1024;

// Every how many lines a stop is looked for while input need not be waited
// for.
constexpr unsigned long kStopCheckEvery = 64;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The first word of text from *at on, and *at past it and the blanks
// after it.
std::string_view NextWord(std::string_view text, std::size_t* at) {
  std::size_t begin = *at;
  while (begin < text.size() && IsBlank(text[begin])) ++begin;
  std::size_t end = begin;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  std::size_t next = end;
  while (next < text.size() && IsBlank(text[next])) ++next;
  *at = next;
  return text.substr(begin, end - begin);
}

// The type a write to address takes: the DPT of operands.words (address,
// DPT or not, value...) or of the map; throws UsageError for a write
// without a value.
BusType WriteType(const BusOperands& operands, const BusRecorder& recorder,
                  std::uint16_t address) {
  const BusType target = ResolveBusType(operands, recorder, address, true);
  if (target.value_from >= operands.words.size()) {
    throw UsageError("write needs a value after the datapoint type");
  }
  return target;
}

// The APDU of a write of value as the type gives it.
std::vector<unsigned char> WriteApdu(const BusType& target,
                                     std::string_view value) {
  return GroupWriteApdu(EncodePayload(*target.type, value),
                        PayloadBits(*target.type));
}

// One line of write URL -, ADDRESS [DPT] VALUE: its destination and APDU.
// The value is the rest of the line as it stands. A line that is wrong is
// a DataError with what the command line would have said.
struct LineTelegram {
  std::uint16_t destination = 0;
  std::vector<unsigned char> apdu;
};

LineTelegram ParseWriteLine(std::string_view line, const std::string& url,
                            const BusRecorder& recorder) {
  try {
    std::size_t at = 0;
    BusOperands operands;
    operands.url = url;
    operands.words.emplace_back(NextWord(line, &at));
    const std::size_t second = at;
    std::string_view word = NextWord(line, &at);
    if (!word.empty()) operands.words.emplace_back(word);
    if (at < line.size()) operands.words.emplace_back(line.substr(at));
    LineTelegram telegram;
    telegram.destination = ParseGroupAddressOperand(operands.words[0]);
    const BusType target = WriteType(operands, recorder, telegram.destination);
    telegram.apdu = WriteApdu(
        target, target.value_from == 1 ? line.substr(second) : line.substr(at));
    return telegram;
  } catch (const UsageError& e) {
    // The hint where it says more than where the usage is.
    const bool usage_hint = e.hint() == UsageError("").hint();
    throw DataError(usage_hint ? e.what()
                               : std::string(e.what()) + " (" + e.hint() + ")");
  }
}

// Whether stop has become readable, without waiting.
bool Stopped(int stop) {
  pollfd fds = {stop, POLLIN, 0};
  return stop >= 0 && poll(&fds, 1, 0) == 1;
}

// Waits until in_fd has input (true) or stop becomes readable (false);
// meanwhile the link answers what it must, and what the bus sends is
// passed over.
bool WaitForInput(int in_fd, int stop, BusLink& link) {
  for (;;) {
    pollfd fds[2] = {{in_fd, POLLIN, 0}, {stop, POLLIN, 0}};
    const int ready = poll(fds, stop >= 0 ? 2 : 1, kIdleSliceMs);
    if (ready > 0 && stop >= 0 && fds[1].revents != 0) return false;
    if (ready > 0 && fds[0].revents != 0) return true;
    if (ready == -1 && errno != EINTR) return true;  // the read will tell
    GroupApdu passed_over;
    for (int i = 0; i < kMostPassedOver && link.HasPending(); ++i) {
      if (link.Receive(&passed_over, LinkDeadline::Never()) !=
          BusLink::Event::kTelegram) {
        break;
      }
    }
  }
}

// Hands the telegrams of the lines to the link, kept to be sent several
// at once where the link can, and names the line of the last one in what
// the link throws.
class LineSender {
 public:
  explicit LineSender(BusLink& link) : _link(link) {}

  void Queue(const LineTelegram& telegram, unsigned long line) {
    _line = line;
    Hand([&](const LinkDeadline& deadline) {
      return _link.Queue(telegram.destination, telegram.apdu, deadline);
    });
  }

  // Sends what the link kept: before a wait for input, and at the end.
  void Flush() {
    Hand([&](const LinkDeadline& deadline) { return _link.Flush(deadline); });
  }

 private:
  template <typename Send>
  void Hand(Send send) {
    bool taken = false;
    try {
      taken = send(LinkDeadline::In(kLinkConnectTimeoutMs));
    } catch (const DataError& e) {
      throw DataError(At() + e.what());
    }
    if (!taken) {
      throw DataError(At() + "stopped before " + _link.peer() +
                      " took the telegram");
    }
  }

  std::string At() const { return "line " + std::to_string(_line) + ": "; }

  BusLink& _link;
  unsigned long _line = 0;
};

Outcome WriteLines(const BusOperands& operands, const BusRecorder& recorder,
                   Streams& streams) {
  const LinkDeadline open_by = LinkDeadline::In(kLinkConnectTimeoutMs);
  const std::unique_ptr<BusLink> link =
      MakeBusLink(operands.url, streams.stop, operands.link);
  const LinkNoteOnExit note(*link, streams.err);
  if (!link->Open(BusLink::Direction::kSendOnly, open_by)) {
    throw DataError(std::string("stopped before ") + link->peer() +
                    " opened the connection");
  }
  LineSender sender(*link);
  LineLoop loop(streams);
  if (streams.in_fd >= 0) {
    loop.WaitBeforeRead([&] {
      sender.Flush();
      return WaitForInput(streams.in_fd, streams.stop, *link);
    });
  }
  std::string_view line;
  unsigned long number = 0;
  unsigned long handled = 0;
  while (loop.Next(&line, &number)) {
    // Input that is all there (a file) never waits: the stop is looked for
    // between lines too.
    if (++handled % kStopCheckEvery == 0 && Stopped(streams.stop)) {
      sender.Flush();
      throw DataError("stopped before line " + std::to_string(number) +
                      ", the rest of the input not sent");
    }
    LineTelegram telegram;
    try {
      telegram = ParseWriteLine(line, operands.url, recorder);
    } catch (const DataError& e) {
      loop.Fail(0, e.what());
      continue;
    }
    sender.Queue(telegram, number);
  }
  sender.Flush();
  return loop.Finish();
}

}  // namespace

Outcome RunWrite(const Invocation& invocation, Streams& streams) {
  BusOperands operands = ParseBusOperands(invocation, "write", streams.err);
  if (operands.words.empty()) {
    throw UsageError(
        "write needs a group address, a datapoint type and a "
        "value");
  }
  if (operands.words[0] == "-") {
    if (operands.words.size() > 1) {
      throw UsageError(
          "write URL - takes its lines from standard input, "
          "not " +
          QuoteForTerminal(operands.words[1]));
    }
    const BusRecorder recorder(invocation);
    return WriteLines(operands, recorder, streams);
  }
  const std::uint16_t address = ParseGroupAddressOperand(operands.words[0]);
  const BusRecorder recorder(invocation);
  const BusType target = WriteType(operands, recorder, address);
  const std::vector<unsigned char> apdu =
      WriteApdu(target, JoinOperands(operands.words, target.value_from));
  // Connecting, opening and sending, all by one deadline.
  const LinkDeadline deadline = LinkDeadline::In(kLinkConnectTimeoutMs);
  const std::unique_ptr<BusLink> link =
      MakeBusLink(operands.url, streams.stop, operands.link);
  const LinkNoteOnExit note(*link, streams.err);
  if (!link->Open(BusLink::Direction::kSendOnly, deadline) ||
      !link->Send(address, apdu, deadline)) {
    throw DataError(std::string("stopped before ") + link->peer() +
                    " took the telegram");
  }
  return Outcome::kDone;
}

}  // namespace morvane_value
