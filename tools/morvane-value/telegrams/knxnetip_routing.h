// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// KNXnet/IP routing as a bus link (telegrams/bus_link.h):
// "routing:[GROUP[:PORT]]", the IPv4 multicast group of the KNXnet/IP
// routers (224.0.23.12 and port 3671 when left out). Every group telegram
// is a ROUTING_INDICATION of a cEMI L_Data.ind to the group, sent from
// kRoutingSourceAddress; there is no connection and no confirmation, so
// Send returns once the datagram is out. A ROUTING_BUSY pauses sending for
// its wait time, and a random extra when several come in turn; a
// ROUTING_LOST_MESSAGE is told at once to the report the link was given,
// and counted and named in Note(), like every datagram that is not what it
// should be. The link's own datagrams, which multicast
// loops back to it, are recognised by their sender and passed over.

#ifndef MORVANE_VALUE_TELEGRAMS_KNXNETIP_ROUTING_H_
#define MORVANE_VALUE_TELEGRAMS_KNXNETIP_ROUTING_H_

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "telegrams/bus_link.h"
#include "telegrams/knxnetip_frame.h"
#include "telegrams/queued_telegrams.h"

namespace morvane_value {

// The multicast group of KNXnet/IP routers unless the URL names another.
inline constexpr std::uint32_t kRoutingGroup = 0xE000170C;  // 224.0.23.12

// The individual address telegrams sent by routing come from: 15.15.250.
inline constexpr std::uint16_t kRoutingSourceAddress = 0xFFFA;

// The group telegrams the link keeps while read waits for its response;
// more are dropped (and counted).
inline constexpr std::size_t kRoutingMaxPending = 1024;

// A routing datagram read; which fields mean something depends on service.
struct RoutingDatagram {
  KnxnetIpService service = KnxnetIpService::kRoutingIndication;
  // ROUTING_INDICATION: the cEMI message, inside the datagram parsed.
  const unsigned char* cemi = nullptr;
  std::size_t cemi_size = 0;
  // ROUTING_BUSY and ROUTING_LOST_MESSAGE: the sender's device state.
  std::uint8_t device_state = 0;
  // ROUTING_BUSY: how long to pause, and its control field.
  std::uint16_t wait_ms = 0;
  std::uint16_t control = 0;
  // ROUTING_LOST_MESSAGE: how many telegrams the sender lost.
  std::uint16_t lost = 0;
};

// Reads one datagram of the routing group. False with the reason in error
// for a header that is not right (ParseKnxnetIpHeader), a service that is
// none of the three, an indication without a cEMI message, or a busy or
// lost message whose structure length is not its own or the datagram's.
// The cEMI message itself is left to ParseCemiFrame.
bool ParseRoutingDatagram(const unsigned char* bytes, std::size_t size,
                          RoutingDatagram* datagram, std::string* error);

// The datagrams of routing.
std::vector<unsigned char> KnxnetIpRoutingIndication(
    const std::vector<unsigned char>& cemi);
std::vector<unsigned char> KnxnetIpRoutingBusy(std::uint8_t device_state,
                                               std::uint16_t wait_ms,
                                               std::uint16_t control);
std::vector<unsigned char> KnxnetIpRoutingLostMessage(std::uint8_t device_state,
                                                      std::uint16_t lost);

// When sending may go on after ROUTING_BUSY datagrams: each one extends the
// pause to its wait time from its arrival at least; one that comes 10 ms
// or more after the last one counted raises the count N, and the pause
// gets a random extra of up to N * 50 ms. N * 100 ms after the pause, N
// falls by one every 5 ms, and until it is 0 telegrams go out 5 ms apart
// at least.
class RoutingFlowControl {
 public:
  using Clock = std::chrono::steady_clock;

  // random is the extra's fraction of N * 50 ms, 0 to 1.
  void Busy(Clock::time_point now, std::uint16_t wait_ms, double random);
  // The earliest time a telegram may be sent; Sent after each one.
  Clock::time_point SendAt(Clock::time_point now);
  void Sent(Clock::time_point now) { _last_sent = now; }
  // Whether now is inside a pause (not merely the gaps after it).
  bool Pausing(Clock::time_point now) const { return now < _pause_until; }
  // N as it stands at now.
  int Count(Clock::time_point now);
  unsigned long busy_datagrams() const { return _busy; }

 private:
  Clock::time_point _wait_until{};
  Clock::time_point _pause_until{};
  Clock::time_point _last_counted{};
  Clock::time_point _last_sent{};
  Clock::time_point _decay_from{};
  bool _counted_any = false;
  int _count = 0;
  unsigned long _busy = 0;
};

class KnxnetIpRouting : public BusLink {
 public:
  // Takes "routing:[GROUP[:PORT]]" and the name of the network interface
  // to join the group on and send from ("" for the one the system
  // routes multicast by); throws UsageError for another form of URL or a
  // group that is no IPv4 multicast address.
  // report, when not empty, is told of each ROUTING_LOST_MESSAGE at once.
  KnxnetIpRouting(const std::string& url, int stop_fd,
                  const std::string& interface_name = std::string(),
                  std::function<void(const std::string&)> report = {});
  ~KnxnetIpRouting() override;
  KnxnetIpRouting(const KnxnetIpRouting&) = delete;
  KnxnetIpRouting& operator=(const KnxnetIpRouting&) = delete;

  // Joins the group; throws DataError for an unknown interface or a
  // socket that cannot be set up.
  bool Open(Direction direction, const LinkDeadline& deadline) override;
  Event Receive(GroupApdu* apdu, const LinkDeadline& deadline) override;
  bool HasPending() override;
  // Waits out a pause ROUTING_BUSY asked for (by deadline: a DataError),
  // then sends the ROUTING_INDICATION.
  bool Send(std::uint16_t destination, const std::vector<unsigned char>& apdu,
            const LinkDeadline& deadline) override;
  const std::string& ending() const override { return _ending; }
  std::string Note() const override;
  const char* peer() const override { return "the KNXnet/IP routing group"; }

  // How many ROUTING_BUSY datagrams arrived, and how many telegrams Send
  // held back for a pause they asked for.
  unsigned long busy_datagrams() const { return _flow.busy_datagrams(); }
  unsigned long pauses() const { return _pauses; }

 private:
  using Clock = std::chrono::steady_clock;
  using Wait = LinkWait;

  Wait Pump(const LinkDeadline& deadline, Clock::time_point timer,
            bool use_stop = true);
  void Handle(const unsigned char* bytes, std::size_t size,
              std::uint32_t sender_ip);
  void TakeCemi(const unsigned char* cemi, std::size_t size);
  void Ignore(const std::string& why);
  std::string Name() const;

  std::string _url;
  int _stop_fd;
  std::string _interface;
  std::function<void(const std::string&)> _report;
  std::uint32_t _group = kRoutingGroup;
  std::uint16_t _port = kKnxnetIpPort;
  Direction _direction = Direction::kReceive;
  int _receive_fd = -1;                  // bound to the group and port, joined
  int _send_fd = -1;                     // connected to the group
  KnxnetIpEndpoint _self;                // where _send_fd sends from
  std::vector<unsigned char> _datagram;  // what recv reads into

  RoutingFlowControl _flow;
  std::minstd_rand _random;
  unsigned long _pauses = 0;

  std::deque<GroupApdu> _pending;
  unsigned long _ignored = 0;
  unsigned long _dropped = 0;
  unsigned long _lost_reports = 0;
  unsigned long _lost = 0;
  std::uint32_t _lost_from = 0;
  std::uint8_t _lost_state = 0;
  std::string _last_ignored;
  std::string _ending;
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TELEGRAMS_KNXNETIP_ROUTING_H_
