// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// KnxnetIpRouting: two UDP sockets, both non-blocking. One is bound to the
// group and port and joined to the group (on the interface named, else on
// the one the system picks), and reads; it is the only one waited on. The
// other is connected to the group, sends, and keeps multicast loopback on
// so that routers on the same host (knxd) see what it sends; its own
// datagrams, looped back to the first, come from its address and port and
// are passed over. Every datagram is checked whole by ParseRoutingDatagram
// and its cEMI message by ParseCemiFrame before a field is used.

#include "telegrams/knxnetip_routing.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "telegrams/big_endian.h"
#include "telegrams/frame.h"
#include "telegrams/ipv4.h"
#include "telegrams/name_lookup.h"
#include "telegrams/network_interface.h"
#include "text/errors.h"
#include "text/escape.h"
#include "text/message_words.h"

namespace morvane_value {
namespace {

// Size of the header every datagram starts with; ParseRoutingDatagram takes the body to begin
// right after it.
constexpr std::size_t kHeaderSize = 6;
// kBusySize and kLostSize serve both ways: they are written as the first body byte of the messages
// made here, and demanded of the messages read. A whole ROUTING_BUSY is thus 6 + 6 = 12 bytes, a
// ROUTING_LOST_MESSAGE 6 + 4 = 10.
constexpr std::size_t kBusySize = 6;  // structure length included
constexpr std::size_t kLostSize = 4;
// What the receiving socket asks the system to hold, so that a burst of
// telegrams waits for monitor rather than being lost.
constexpr int kReceiveBuffer = 4 << 20;

// Busy messages that arrive within this time of the last counted one do not raise the count, so
// several routers answering the same burst count once.
constexpr auto kBusyCountApart = std::chrono::milliseconds(10);
constexpr auto kRandomPerCount = std::chrono::milliseconds(50);
constexpr auto kThrottlePerCount = std::chrono::milliseconds(100);
// The count falls in steps of this length, but only from _decay_from on, which Busy sets from the
// pause and kThrottlePerCount.
constexpr auto kCountFallsEvery = std::chrono::milliseconds(5);
constexpr auto kThrottleGap = std::chrono::milliseconds(5);

// Both fields are in host order, and their defaults stand for whatever the URL leaves out.
struct Target {
  std::uint32_t group = kRoutingGroup;
  std::uint16_t port = kKnxnetIpPort;
};

Target ParseUrl(const std::string& url) {
  // Makes the exception but does not throw it; the callers do, so the compiler sees that control
  // ends there.
  const auto bad = [&](const char* why) {
    return UsageError(
        "not a KNXnet/IP routing URL: " + QuoteForTerminal(url) + why,
        "give routing:[GROUP[:PORT]], GROUP an IPv4 multicast "
        "address such as 224.0.23.12, the default");
  };
  if (url.compare(0, 8, "routing:") != 0) throw bad("");
  const std::string rest = url.substr(8);
  Target target;
  if (rest.empty()) return target;
  // Splits at the first colon, so a second one would end up in the port text.
  const std::size_t colon = rest.find(':');
  const std::string group = rest.substr(0, colon);
  const std::string port =
      colon == std::string::npos ? std::string("3671") : rest.substr(colon + 1);
  in_addr address = {};
  if (group.empty() || !IsPortNumber(port) ||
      inet_pton(AF_INET, group.c_str(), &address) != 1) {
    throw bad("");
  }
  target.group = ntohl(address.s_addr);
  // IN_MULTICAST works on host order, so this check has to come after ntohl.
  if (!IN_MULTICAST(target.group)) throw bad(" (not a multicast address)");
  target.port = static_cast<std::uint16_t>(std::stoi(port));
  return target;
}

// Makes a datagram whose body is the listed bytes. Each value is cut to its low 8 bits, so callers
// split 16-bit fields into high and low byte themselves and put the structure length first.
std::vector<unsigned char> Structure(KnxnetIpService service,
                                     std::initializer_list<unsigned> bytes) {
  std::vector<unsigned char> body;
  for (unsigned byte : bytes) body.push_back(static_cast<unsigned char>(byte));
  return KnxnetIpDatagramOf(service, body.data(), body.size());
}

// The high byte of the core services (search, description, connection).
constexpr unsigned kCoreServiceFamily = 0x02;

}  // namespace

// On success cemi points into bytes, so the result is only usable while that buffer is unchanged.
// A bad header leaves datagram untouched, while a later failure leaves it reset with just the
// service set.
bool ParseRoutingDatagram(const unsigned char* bytes, std::size_t size,
                          RoutingDatagram* datagram, std::string* error) {
  unsigned service = 0;
  if (!ParseKnxnetIpHeader(bytes, size, &service, error)) return false;
  const unsigned char* body = bytes + kHeaderSize;
  // The header check has made sure of at least 6 bytes, so this cannot wrap below zero.
  const std::size_t body_size = size - kHeaderSize;
  *datagram = RoutingDatagram{};
  // The value may be none of the enumerators; the enum's fixed 16-bit type can hold it, and the
  // default case below catches it.
  datagram->service = static_cast<KnxnetIpService>(service);
  // Checks that a fixed-size body has the expected size, both as received and as its own first
  // byte says. The received size goes first: with an empty body there would be no body[0] to read.
  const auto structure = [&](std::size_t expected) {
    const std::string name = KnxnetIpServiceName(service);
    if (body_size != expected) {
      *error = name + " of " + CountOf(body_size, "byte", "bytes") +
               " after the header (" + CountOf(expected, "byte", "bytes") +
               " expected)";
      return false;
    }
    if (body[0] != expected) {
      *error = name + ": its structure length says " +
               CountOf(body[0], "byte", "bytes") + " (" +
               std::to_string(expected) + " expected)";
      return false;
    }
    return true;
  };
  switch (datagram->service) {
    // An indication has no structure length of its own; the whole body is the cEMI message, whose
    // size is left to ParseCemiFrame to judge.
    case KnxnetIpService::kRoutingIndication:
      if (body_size == 0) {
        *error = "a ROUTING_INDICATION without a cEMI message";
        return false;
      }
      datagram->cemi = body;
      datagram->cemi_size = body_size;
      return true;
    case KnxnetIpService::kRoutingBusy:
      if (!structure(kBusySize)) return false;
      datagram->device_state = body[1];
      // The body is laid out as length, device state, wait time (bytes 2 and 3) and control field
      // (bytes 4 and 5), the words big-endian.
      datagram->wait_ms = static_cast<std::uint16_t>(ReadWord(body + 2));
      datagram->control = static_cast<std::uint16_t>(ReadWord(body + 4));
      return true;
    case KnxnetIpService::kRoutingLostMessage:
      if (!structure(kLostSize)) return false;
      datagram->device_state = body[1];
      datagram->lost = static_cast<std::uint16_t>(ReadWord(body + 2));
      return true;
    default:
      break;
  }
  // The name is empty for a service outside KnxnetIpService, and the parentheses are then left out
  // of the message.
  const char* name = KnxnetIpServiceName(service);
  *error = "service " + HexCode(service, 4) +
           (*name == '\0' ? std::string() : std::string(" (") + name + ")") +
           " is none of routing";
  return false;
}

// The cEMI message follows the header directly. It must not be empty, or ParseRoutingDatagram
// would refuse the result.
std::vector<unsigned char> KnxnetIpRoutingIndication(
    const std::vector<unsigned char>& cemi) {
  return KnxnetIpDatagramOf(KnxnetIpService::kRoutingIndication, cemi.data(),
                            cemi.size());
}

std::vector<unsigned char> KnxnetIpRoutingBusy(std::uint8_t device_state,
                                               std::uint16_t wait_ms,
                                               std::uint16_t control) {
  return Structure(KnxnetIpService::kRoutingBusy,
                   {kBusySize, device_state, unsigned{wait_ms} >> 8,
                    unsigned{wait_ms} & 0xFFu, unsigned{control} >> 8,
                    unsigned{control} & 0xFFu});
}

std::vector<unsigned char> KnxnetIpRoutingLostMessage(std::uint8_t device_state,
                                                      std::uint16_t lost) {
  return Structure(
      KnxnetIpService::kRoutingLostMessage,
      {kLostSize, device_state, unsigned{lost} >> 8, unsigned{lost} & 0xFFu});
}

// --- flow control ----------------------------------------------------------

int RoutingFlowControl::Count(Clock::time_point now) {
  // Brings the count up to date lazily, since no timer runs. The + 1 makes the first fall happen
  // at _decay_from itself. With a count of 3 and now 7 ms past it, steps is 7 / 5 + 1 = 2, which
  // leaves 1.
  if (_count > 0 && now >= _decay_from) {
    const auto steps = (now - _decay_from) / kCountFallsEvery + 1;
    _count = steps >= _count ? 0 : _count - static_cast<int>(steps);
    // Moves on by whole steps and not to now, so the remainder is kept: in the example the next
    // fall is due at 10 ms, 3 ms later.
    _decay_from += steps * kCountFallsEvery;
  }
  return _count;
}

// Example with random 0.5: a wait of 100 ms arriving at 0 makes the count 1, the pause end at 100
// + 25 = 125 ms and the decay start at 225 ms. Another at 20 ms makes the count 2, the pause end
// at max(125, 120 + 50) = 170 ms and the decay start at 370 ms.
void RoutingFlowControl::Busy(Clock::time_point now, std::uint16_t wait_ms,
                              double random) {
  ++_busy;
  bool changed = false;
  const Clock::time_point wait_until = now + std::chrono::milliseconds(wait_ms);
  // The wait only ever moves later; a message asking for a shorter one does not cut short what an
  // earlier one asked for.
  if (wait_until > _wait_until) {
    _wait_until = wait_until;
    changed = true;
  }
  // Applies the falls due by now before the count is raised; otherwise a message after a quiet
  // time would build on an outdated count.
  Count(now);
  // The flag is needed because the default _last_counted is just the clock's epoch, which says
  // nothing about an earlier message.
  if (!_counted_any || now - _last_counted >= kBusyCountApart) {
    _counted_any = true;
    _last_counted = now;
    ++_count;
    changed = true;
  }
  // A message that neither lengthens the wait nor counts must not draw a new random extra, or a
  // burst of them could keep pushing the pause out.
  if (!changed) return;
  random = std::clamp(random, 0.0, 1.0);
  // A pause once set is never made shorter by a new random part.
  _pause_until = std::max(
      _pause_until, _wait_until + std::chrono::duration_cast<Clock::duration>(
                                      random * _count *
                                      std::chrono::duration<double, std::milli>(
                                          kRandomPerCount)));
  // Set after the pause end is final, so the count cannot fall during the pause.
  _decay_from = _pause_until + _count * kThrottlePerCount;
}

// May return a time already past, which means send now. The 5 ms gap applies while the count is
// above 0 and something has been sent: with the last telegram at 400 ms and now 402 ms, the answer
// is 405 ms once the pause is over.
RoutingFlowControl::Clock::time_point RoutingFlowControl::SendAt(
    Clock::time_point now) {
  Clock::time_point at = _pause_until;
  if (Count(now) > 0 && _last_sent != Clock::time_point{}) {
    at = std::max(at, _last_sent + kThrottleGap);
  }
  return at;
}

// --- the link ----------------------------------------------------------------

KnxnetIpRouting::KnxnetIpRouting(const std::string& url, int stop_fd,
                                 const std::string& interface_name,
                                 std::function<void(const std::string&)> report)
    : _url(url),
      _stop_fd(stop_fd),
      _interface(interface_name),
      _report(std::move(report)),
      _random(std::random_device()()) {
  // Throws for a bad URL before any socket exists; sockets are made in Open alone.
  const Target target = ParseUrl(url);
  _group = target.group;
  _port = target.port;
}

// Open stores each descriptor as soon as it has it, so when it throws halfway the sockets made so
// far are closed here.
KnxnetIpRouting::~KnxnetIpRouting() {
  if (_receive_fd != -1) close(_receive_fd);
  if (_send_fd != -1) close(_send_fd);
}

std::string KnxnetIpRouting::Name() const {
  std::string name = "KNXnet/IP routing on " + FormatIpv4(_group) + ":" +
                     std::to_string(_port);
  if (!_interface.empty()) name += " (" + EscapeForTerminal(_interface) + ")";
  return name;
}

// Keeps a count and the latest reason only, so a flood of bad datagrams does not grow memory.
void KnxnetIpRouting::Ignore(const std::string& why) {
  ++_ignored;
  _last_ignored = why;
}

// Returns an empty string when there is nothing to tell, so the caller need not print a line.
std::string KnxnetIpRouting::Note() const {
  std::vector<std::string> parts;
  if (_ignored != 0) {
    parts.push_back(CountOf(_ignored, "datagram", "datagrams") +
                    (_ignored == 1 ? " that was not what it should be"
                                   : " that were not what they should be") +
                    ", ignored (the last: " + _last_ignored + ")");
  }
  // Tests the number of reports and not the sum of telegrams, so a report of 0 lost telegrams is
  // still mentioned.
  if (_lost_reports != 0) {
    parts.push_back("routers reported " +
                    CountOf(_lost, "telegram", "telegrams") + " lost in " +
                    CountOf(_lost_reports, "ROUTING_LOST_MESSAGE",
                            "ROUTING_LOST_MESSAGEs") +
                    " (the last from " + FormatIpv4(_lost_from) +
                    ", device state " + HexCode(_lost_state, 2) + ")");
  }
  if (_pauses != 0) {
    parts.push_back("sending paused " + CountOf(_pauses, "time", "times") +
                    " for ROUTING_BUSY");
  }
  if (_dropped != 0) {
    parts.push_back(CountOf(_dropped, "telegram was", "telegrams were") +
                    " dropped while a response was awaited");
  }
  if (parts.empty()) return std::string();
  std::string note = Name() + ": ";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i != 0) note += "; ";
    note += parts[i];
  }
  return note;
}

// Returns true or throws; there is no false result here.
bool KnxnetIpRouting::Open(Direction direction, const LinkDeadline& deadline) {
  (void)deadline;  // nothing to wait for: no connection is made
  _direction = direction;
  // Index 0 leaves the choice of interface to the system, and below it also means that the sending
  // socket is not tied to one.
  unsigned index = 0;
  in_addr from_address = {};
  if (!_interface.empty()) {
    const std::string purpose = "to join KNXnet/IP routing on " +
                                FormatIpv4(_group) + ":" +
                                std::to_string(_port);
    index = NetworkInterfaceIndex(_interface, purpose);
    from_address = NetworkInterfaceAddress(_interface, purpose);
  }
  // Reads errno, so it must be called straight after the system call that failed.
  const auto cannot = [&](const char* what) {
    return DataError("cannot " + std::string(what) + " " + Name() +
                     SystemCause(errno));
  };
  const sockaddr_in group = Ipv4SocketAddress(_group, _port);
  ip_mreqn request = {};
  request.imr_multiaddr.s_addr = htonl(_group);
  request.imr_address.s_addr = htonl(INADDR_ANY);
  request.imr_ifindex = static_cast<int>(index);

  _receive_fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (_receive_fd == -1) throw cannot("make a socket for");
  // SO_REUSEADDR has to be set before bind. It lets other programs on this host that set it too,
  // such as a local router, hold the same group and port.
  const int on = 1, off = 0;
  // Bound to the group, not to every address: only its datagrams arrive.
  if (setsockopt(_receive_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
      bind(_receive_fd, reinterpret_cast<const sockaddr*>(&group),
           sizeof group) != 0) {
    throw cannot("bind to");
  }
  // Linux by default also delivers datagrams of groups that other sockets on the host joined, for
  // example on another interface. With this off, only this socket's own membership counts. A
  // refusal does not stop Open.
  setsockopt(_receive_fd, IPPROTO_IP, IP_MULTICAST_ALL, &off, sizeof off);
  if (setsockopt(_receive_fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &request,
                 sizeof request) != 0) {
    throw cannot("join");
  }
  // As much as the system lets it have; without the privilege for more,
  // what it gives.
  const int buffer = kReceiveBuffer;
  if (setsockopt(_receive_fd, SOL_SOCKET, SO_RCVBUFFORCE, &buffer,
                 sizeof buffer) != 0) {
    setsockopt(_receive_fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
  }

  _send_fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (_send_fd == -1) throw cannot("make a socket for");
  // The port stays 0, so the system picks a free one. It differs from that of other senders on
  // this host, which is what makes _self unique.
  sockaddr_in from = {};
  from.sin_family = AF_INET;
  from.sin_addr = from_address;
  if ((index != 0 && (bind(_send_fd, reinterpret_cast<const sockaddr*>(&from),
                           sizeof from) != 0 ||
                      !SendMulticastThrough(_send_fd, from_address))) ||
      setsockopt(_send_fd, IPPROTO_IP, IP_MULTICAST_LOOP, &on, sizeof on) !=
          0 ||
      connect(_send_fd, reinterpret_cast<const sockaddr*>(&group),
              sizeof group) != 0) {
    throw cannot("send to");
  }
  // Must follow connect: only then has the system settled the source address and port when no
  // interface was named. The loopback check in Pump compares senders with this pair.
  sockaddr_in self = {};
  socklen_t size = sizeof self;
  if (getsockname(_send_fd, reinterpret_cast<sockaddr*>(&self), &size) != 0) {
    throw cannot("send to");
  }
  _self = {ntohl(self.sin_addr.s_addr), ntohs(self.sin_port)};
  _datagram.resize(kKnxnetIpMaxDatagram + 1);
  return true;
}

// One step of waiting: reads at most one datagram, and ends at the deadline or at timer if that is
// earlier. kHandled may also mean that the timer went off or a signal came, so callers loop and
// look at their condition again.
KnxnetIpRouting::Wait KnxnetIpRouting::Pump(const LinkDeadline& deadline,
                                            Clock::time_point timer,
                                            bool use_stop) {
  const bool stop = use_stop && _stop_fd >= 0;
  // The receiving socket is first so that a poll of one entry leaves the stop descriptor out.
  pollfd fds[2] = {{_receive_fd, POLLIN, 0}, {_stop_fd, POLLIN, 0}};
  const int ready = poll(fds, stop ? 2 : 1, deadline.LeftMsBefore(timer));
  // A failing poll ends the link through _ending, which keeps the first reason. EINTR is no
  // failure: it falls through to the deadline check at the end.
  if (ready == -1 && errno != EINTR) {
    if (_ending.empty()) {
      _ending = Name() + " cannot be waited for: " + std::strerror(errno);
    }
    return deadline.Passed() ? Wait::kTimedOut : Wait::kHandled;
  }
  // A stop goes before a waiting datagram, which stays in the socket.
  if (ready > 0 && stop && fds[1].revents != 0) return Wait::kStopped;
  if (ready > 0 && fds[0].revents != 0) {
    sockaddr_in from = {};
    socklen_t from_size = sizeof from;
    // MSG_TRUNC makes recvfrom return the datagram's true length even if it was cut to fit, which
    // the length check below relies on. A failed read is passed over, and the caller's loop polls
    // again.
    const ssize_t got =
        recvfrom(_receive_fd, _datagram.data(), _datagram.size(), MSG_TRUNC,
                 reinterpret_cast<sockaddr*>(&from), &from_size);
    if (got >= 0) {
      const std::uint32_t ip = ntohl(from.sin_addr.s_addr);
      // Address and port must both match: a router on the same host has the same address but
      // another port, and its telegrams are wanted.
      if (ip == _self.ip && ntohs(from.sin_port) == _self.port) {
        // Our own, looped back.
      } else if (static_cast<std::size_t>(got) > kKnxnetIpMaxDatagram) {
        Ignore("a datagram longer than a KNXnet/IP total length counts");
      } else {
        Handle(_datagram.data(), static_cast<std::size_t>(got), ip);
      }
    }
    return Wait::kHandled;
  }
  return deadline.Passed() ? Wait::kTimedOut : Wait::kHandled;
}

void KnxnetIpRouting::Handle(const unsigned char* bytes, std::size_t size,
                             std::uint32_t sender_ip) {
  RoutingDatagram datagram;
  std::string error;
  if (!ParseRoutingDatagram(bytes, size, &datagram, &error)) {
    // The core services share the group: a client's search request, the
    // servers' answers. They are the network's own traffic, not faults.
    unsigned service = 0;
    std::string header_error;
    // The parser's false does not tell why, so the header is read again. A service such as 0x0201
    // has the high byte 0x02 and is dropped without being counted; 0x0420 has 0x04 and goes to
    // Ignore.
    if (ParseKnxnetIpHeader(bytes, size, &service, &header_error) &&
        service >> 8 == kCoreServiceFamily) {
      return;
    }
    Ignore(error);
    return;
  }
  switch (datagram.service) {
    case KnxnetIpService::kRoutingIndication:
      TakeCemi(datagram.cemi, datagram.cemi_size);
      return;
    case KnxnetIpService::kRoutingBusy:
      // Only records the pause. Send notices it because it asks _flow.SendAt again after each
      // Pump.
      _flow.Busy(Clock::now(), datagram.wait_ms,
                 std::uniform_real_distribution<double>(0, 1)(_random));
      return;
    case KnxnetIpService::kRoutingLostMessage:
      ++_lost_reports;
      // The count adds up over all reports, while the sender and device state kept are those of
      // the last one.
      _lost += datagram.lost;
      _lost_from = sender_ip;
      _lost_state = datagram.device_state;
      // Runs inside Pump, so the report is called in the middle of Receive, HasPending or Send.
      // The check is needed because calling an empty std::function throws.
      if (_report) {
        _report(Name() + ": the router at " + FormatIpv4(sender_ip) +
                " reports " + CountOf(datagram.lost, "telegram", "telegrams") +
                " lost (ROUTING_LOST_MESSAGE, device state " +
                HexCode(datagram.device_state, 2) + ")");
      }
      return;
    default:
      Ignore("a datagram of a service not awaited");
      return;
  }
}

void KnxnetIpRouting::TakeCemi(const unsigned char* cemi, std::size_t size) {
  Frame frame;
  std::string error;
  if (!ParseCemiFrame(cemi, size, &frame, &error)) {
    Ignore("cEMI: " + error);
    return;
  }
  const std::string code = frame.control.message_code;
  // Only L_Data.ind is what routers pass on; a request or confirmation in an indication is counted
  // as a wrong datagram.
  if (frame.kind != Frame::Kind::kTelegram || code != "L_Data.ind") {
    Ignore("a ROUTING_INDICATION of " + (code.empty() ? "a TP1 frame" : code) +
           " (L_Data.ind expected)");
    return;
  }
  // Well-formed traffic that is merely not wanted, so it is dropped without being counted and does
  // not show up in Note.
  if (!frame.telegram.group || _direction == Direction::kSendOnly) return;
  // When the queue is full the newest telegram is dropped and the older ones keep their order:
  // with 1024 waiting, the 1025th is lost and counted.
  if (_pending.size() >= kRoutingMaxPending) {
    ++_dropped;
    return;
  }
  _pending.push_back(CemiGroupApdu(frame, cemi, size));
}

// The maximal time point means no timer, so the deadline alone bounds the wait.
BusLink::Event KnxnetIpRouting::Receive(GroupApdu* apdu,
                                        const LinkDeadline& deadline) {
  return ReceiveQueued(&_pending, _ending, deadline, apdu, [&] {
    return Pump(deadline, Clock::time_point::max());
  });
}

// The deadline of 0 makes this a look without blocking. The stop descriptor is left out, so a stop
// is noticed by the next Receive or Send instead.
bool KnxnetIpRouting::HasPending() {
  return HasQueued(_pending, _ending, [&] {
    return Pump(LinkDeadline::In(0), Clock::time_point::max(), false);
  });
}

// Returns false only when stopped, and then the telegram was not sent; other failures throw.
// Telegrams that arrive while it waits out a pause go to _pending for a later Receive.
bool KnxnetIpRouting::Send(std::uint16_t destination,
                           const std::vector<unsigned char>& apdu,
                           const LinkDeadline& deadline) {
  if (!_ending.empty()) throw DataError(_ending);
  if (apdu.size() < 2 || apdu.size() > 255) {
    throw DataError("an APDU of " + std::to_string(apdu.size()) +
                    " bytes is not a group telegram's");
  }
  const std::vector<unsigned char> datagram = KnxnetIpRoutingIndication(
      CemiGroupIndication(kRoutingSourceAddress, destination, apdu));
  // What has arrived already: a ROUTING_BUSY among it counts.
  for (int i = 0; i < 64 && _ending.empty(); ++i) {
    if (Pump(LinkDeadline::In(0), Clock::time_point::max(), false) ==
        Wait::kTimedOut) {
      break;
    }
  }
  // Checked once per call before the wait, so a pause that is extended meanwhile counts once, and
  // the 5 ms gaps after a pause do not count.
  if (_flow.Pausing(Clock::now())) ++_pauses;
  for (;;) {
    if (!_ending.empty()) throw DataError(_ending);
    const Clock::time_point now = Clock::now();
    // Asked again on each turn, because the Pump below may take in another ROUTING_BUSY that moves
    // the time further out.
    const Clock::time_point at = _flow.SendAt(now);
    if (at <= now) break;
    switch (Pump(deadline, at)) {
      case Wait::kStopped:
        return false;
      case Wait::kTimedOut:
        throw DataError(Name() + " asked to pause sending (ROUTING_BUSY) " +
                        "beyond " + std::to_string(deadline.timeout_ms()) +
                        " ms");
      case Wait::kHandled:
        break;
    }
  }
  // From here on the receiving socket is not read; a ROUTING_BUSY that arrives now is seen by the
  // next call.
  for (;;) {
    if (send(_send_fd, datagram.data(), datagram.size(), MSG_NOSIGNAL) >= 0) {
      break;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != ENOBUFS) {
      throw DataError("cannot send to " + Name() + SystemCause(errno));
    }
    // The send queue is full: wait for room, by the deadline; the
    // system's buffers are out (ENOBUFS): try again in a millisecond.
    const bool no_buffers = errno == ENOBUFS;
    const bool stop = _stop_fd >= 0;
    // Here the stop descriptor comes first: without buffers only it is polled, and with no stop
    // descriptor fds + 1 skips it.
    pollfd fds[2] = {{_stop_fd, POLLIN, 0}, {_send_fd, POLLOUT, 0}};
    // Negative means no limit. For ENOBUFS the wait is cut to 1 ms, so -1 and 500 both become 1
    // and 0 stays 0. Waiting for POLLOUT would not help there, as the socket may count as writable
    // while the system lacks buffers.
    const int left = deadline.LeftMs();
    const int ready =
        no_buffers ? poll(fds, stop ? 1 : 0, left < 0 || left > 1 ? 1 : left)
                   : poll(stop ? fds : fds + 1, stop ? 2 : 1, left);
    if (ready > 0 && stop && fds[0].revents != 0) return false;
    if (deadline.Passed()) {
      throw DataError(Name() + " took no telegram within " +
                      std::to_string(deadline.timeout_ms()) + " ms");
    }
  }
  // Noted only once the datagram is out, since SendAt measures the 5 ms gap to the next telegram
  // from here.
  _flow.Sent(Clock::now());
  return true;
}

}  // namespace morvane_value
