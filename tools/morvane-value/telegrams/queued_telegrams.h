// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Receive and HasPending of the KNXnet/IP links, whose pump reads
// datagrams and queues the group telegrams they carry: the tunnel's and
// routing's (telegrams/knxnetip_tunnel.h, telegrams/knxnetip_routing.h).

#ifndef MORVANE_VALUE_TELEGRAMS_QUEUED_TELEGRAMS_H_
#define MORVANE_VALUE_TELEGRAMS_QUEUED_TELEGRAMS_H_

#include <deque>
#include <string>
#include <utility>

#include "telegrams/bus_link.h"

namespace morvane_value {

// What one turn of a link's pump ended with: something was handled, the
// stop descriptor became readable, or the deadline passed.
enum class LinkWait { kHandled, kStopped, kTimedOut };

// The first telegram of pending into apdu, pumping (pump(): a LinkWait)
// until there is one, the link has ended (ending not ""), the stop
// descriptor is readable or the deadline passes (checked before each
// telegram too).
template <typename Pump>
BusLink::Event ReceiveQueued(std::deque<GroupApdu>* pending,
                             const std::string& ending,
                             const LinkDeadline& deadline, GroupApdu* apdu,
                             Pump pump) {
  for (;;) {
    if (deadline.Passed()) return BusLink::Event::kTimedOut;
    if (!pending->empty()) {
      *apdu = std::move(pending->front());
      pending->pop_front();
      return BusLink::Event::kTelegram;
    }
    if (!ending.empty()) return BusLink::Event::kEnded;
    switch (pump()) {
      case LinkWait::kStopped:
        return BusLink::Event::kStopped;
      case LinkWait::kTimedOut:
        return BusLink::Event::kTimedOut;
      case LinkWait::kHandled:
        break;
    }
  }
}

// Whether a telegram is queued, after taking what has arrived already
// (pump_now(): one turn that does not wait), a bounded number of
// datagrams at a time.
template <typename PumpNow>
bool HasQueued(const std::deque<GroupApdu>& pending, const std::string& ending,
               PumpNow pump_now) {
  for (int i = 0; i < 64 && pending.empty() && ending.empty(); ++i) {
    if (pump_now() == LinkWait::kTimedOut) break;
  }
  return !pending.empty();
}

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TELEGRAMS_QUEUED_TELEGRAMS_H_
