// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The link interface: what monitor, write and read need of a connection to
// a bus, whatever carries it (knxd's client socket, telegrams/knxd_link.h;
// a KNXnet/IP tunnel, telegrams/knxnetip_tunnel.h; KNXnet/IP routing,
// telegrams/knxnetip_routing.h). A link delivers every
// group telegram the bus carries as a GroupApdu and sends group APDUs; every
// wait ends on the caller's stop descriptor or deadline. MakeBusLink picks
// the link by the URL's scheme.

#ifndef MORVANE_VALUE_TELEGRAMS_BUS_LINK_H_
#define MORVANE_VALUE_TELEGRAMS_BUS_LINK_H_

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "telegrams/frame.h"

namespace morvane_value {

// One group telegram as a link hands it over. bytes is the APDU: the TPCI
// and APCI bytes, then the data bytes. control holds the frame's control
// fields where the link sees them (a KNXnet/IP tunnel), else known is false
// (knxd's group socket).
struct GroupApdu {
  std::uint16_t source = 0;
  std::uint16_t destination = 0;
  std::vector<unsigned char> bytes;
  Frame::Control control;
};

// When a wait on a link ends at the latest, and its length for messages.
class LinkDeadline {
 public:
  using Clock = std::chrono::steady_clock;

  // A deadline that never comes.
  static LinkDeadline Never() { return LinkDeadline(); }
  // timeout_ms milliseconds from now.
  static LinkDeadline In(int timeout_ms);

  bool never() const { return _timeout_ms < 0; }
  int timeout_ms() const { return _timeout_ms; }
  bool Passed() const;
  // The milliseconds left for poll, rounded up: -1 for never, 0 once
  // passed.
  int LeftMs() const;
  // The earlier of this deadline and at (steady clock), for poll.
  int LeftMsBefore(Clock::time_point at) const;

 private:
  LinkDeadline() = default;
  Clock::time_point _at = Clock::time_point::max();
  int _timeout_ms = -1;
};

// How long monitor and write give a link to connect, open and (write) take
// the telegram; read has its --timeout.
inline constexpr int kLinkConnectTimeoutMs = 5000;

class BusLink {
 public:
  // What Receive ended with.
  enum class Event { kTelegram, kStopped, kTimedOut, kEnded };

  // Whether the link is to deliver the bus's telegrams (kReceive) or only
  // take the ones sent (kSendOnly).
  enum class Direction { kReceive, kSendOnly };

  virtual ~BusLink() = default;

  // Connects by deadline: true once open, false when the stop descriptor
  // became readable first. Throws DataError naming the URL when the other
  // end cannot be reached, refuses or does not answer in time.
  virtual bool Open(Direction direction, const LinkDeadline& deadline) = 0;

  // Waits for the next group telegram and stores it in apdu (kTelegram),
  // until the stop descriptor becomes readable (kStopped), the deadline
  // passes (kTimedOut, checked before each telegram too) or the connection
  // ends (kEnded, with the reason in ending()). REQUIRES: Open returned
  // true.
  virtual Event Receive(GroupApdu* apdu, const LinkDeadline& deadline) = 0;

  // True when a telegram has arrived that Receive returns at once. Never
  // waits; knxd's link only looks at what its last read brought, a tunnel
  // reads what has arrived.
  virtual bool HasPending() = 0;

  // Sends a group APDU (TPCI/APCI bytes, then data) to destination: true
  // once the other end has taken it, false when the stop descriptor became
  // readable first. Throws DataError when it is not taken by the deadline,
  // is refused or the connection fails. REQUIRES: Open returned true.
  virtual bool Send(std::uint16_t destination,
                    const std::vector<unsigned char>& apdu,
                    const LinkDeadline& deadline) = 0;

  // Sends the telegram as Send does, or, where the link can send several
  // at once and awaits no answer to them (knxd's group socket), keeps it
  // to be sent with the next ones: in order, when enough are kept, at the
  // next Send or at Flush. Returns and throws as Send, for this telegram or
  // one kept before it.
  virtual bool Queue(std::uint16_t destination,
                     const std::vector<unsigned char>& apdu,
                     const LinkDeadline& deadline) {
    return Send(destination, apdu, deadline);
  }

  // Sends the telegrams Queue kept: true once the other end has taken them
  // (or none were kept), false when the stop descriptor became readable
  // first. Throws as Send.
  virtual bool Flush(const LinkDeadline& deadline) {
    static_cast<void>(deadline);
    return true;
  }

  // After kEnded: why, as one sentence naming the URL.
  virtual const std::string& ending() const = 0;

  // What the link passed over without ending the connection (datagrams
  // that were not what they should be), as one sentence naming the URL;
  // "" for nothing.
  virtual std::string Note() const { return std::string(); }

  // Who takes what is sent, for messages: "knxd", "the KNXnet/IP server".
  virtual const char* peer() const = 0;
};

// How a link is made, beyond its URL.
struct LinkOptions {
  // A tunnel names 0.0.0.0:0 as its endpoints, so that the server answers
  // where the datagrams come from (a client behind NAT). Tunnels only.
  bool nat = false;
  // The network interface routing joins its group on and sends from; ""
  // for the one the routing table picks. Routing only.
  std::string interface_name;
  // Called at once with one sentence naming the URL when the link hears
  // of what does not end it but should not wait for the end to be told (a
  // router's report of telegrams it lost); empty for none. Routing only.
  std::function<void(const std::string&)> report;
};

// The link for url: "local:PATH" and "ip:HOST[:PORT]" are knxd's,
// "tunnel:HOST[:PORT]" a KNXnet/IP tunnel, "routing:[GROUP[:PORT]]"
// KNXnet/IP routing (telegrams/knxnetip_routing.h). stop_fd ends every wait
// when it becomes readable (-1 for none). Throws UsageError for another URL
// or options the URL's link does not take, DataError for one whose link
// this build has not. Connects to nothing yet.
std::unique_ptr<BusLink> MakeBusLink(
    const std::string& url, int stop_fd,
    const LinkOptions& options = LinkOptions());

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TELEGRAMS_BUS_LINK_H_
