// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Deadlines of the links, and the link for a URL.

#include "telegrams/bus_link.h"

#include <climits>

#include "telegrams/knxnetip_routing.h"
#include "telegrams/knxnetip_tunnel.h"
#include "text/errors.h"
#include "text/escape.h"
#if MORVANE_VALUE_KNXD_LINK
#include "telegrams/knxd_link.h"
#endif

namespace morvane_value {
namespace {

// Turns deadlines into timeouts for poll and picks the link class by a URL's prefix. A
// LinkDeadline is a fixed point on the steady clock, so successive waits share one time budget
// instead of each starting anew. MakeBusLink checks the options against the scheme before it
// constructs a link.
int MsUntil(LinkDeadline::Clock::time_point at) {
  const auto left = at - LinkDeadline::Clock::now();
  if (left <= LinkDeadline::Clock::duration::zero()) return 0;
  // Rounded up so that 0.2 ms left becomes 1: a 0 would make poll return at once and the caller
  // spin until the deadline.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

}  // namespace

LinkDeadline LinkDeadline::In(int timeout_ms) {
  LinkDeadline deadline;
  // A negative _timeout_ms marks a deadline that never comes, so a negative argument becomes 0,
  // which has passed at once.
  deadline._timeout_ms = timeout_ms < 0 ? 0 : timeout_ms;
  deadline._at = Clock::now() + std::chrono::milliseconds(deadline._timeout_ms);
  return deadline;
}

bool LinkDeadline::Passed() const { return !never() && Clock::now() >= _at; }

int LinkDeadline::LeftMs() const { return never() ? -1 : MsUntil(_at); }

int LinkDeadline::LeftMsBefore(Clock::time_point at) const {
  // The largest time point stands for no second limit.
  if (at == Clock::time_point::max()) return LeftMs();
  const int until = MsUntil(at);
  const int left = LeftMs();
  // The sign is tested first because -1 means endless and would otherwise win as the smaller
  // number: with left -1 and until 50 the result is 50.
  return left < 0 || until < left ? until : left;
}

std::unique_ptr<BusLink> MakeBusLink(const std::string& url, int stop_fd,
                                     const LinkOptions& options) {
  // Both option checks come before the scheme is chosen, so an option with an unknown URL is
  // reported as the option's error.
  if (options.nat && !StartsWith(url, "tunnel:")) {
    throw UsageError(
        "--nat applies to tunnel: URLs only, not " + QuoteForTerminal(url),
        "give tunnel:HOST[:PORT]");
  }
  if (!options.interface_name.empty() && !StartsWith(url, "routing:")) {
    throw UsageError("--interface applies to routing: URLs only, not " +
                         QuoteForTerminal(url),
                     "give routing:[GROUP[:PORT]] or leave --interface out");
  }
  if (StartsWith(url, "routing:")) {
    return std::make_unique<KnxnetIpRouting>(
        url, stop_fd, options.interface_name, options.report);
  }
  if (StartsWith(url, "tunnel:")) {
    return std::make_unique<KnxnetIpTunnel>(url, stop_fd, TunnelTiming(),
                                            options.nat);
  }
  // These prefixes are recognised in every build, so without knxd support the user learns what is
  // lacking rather than that the URL is wrong.
  if (StartsWith(url, "local:") || StartsWith(url, "ip:")) {
#if MORVANE_VALUE_KNXD_LINK
    return std::make_unique<KnxdLink>(url, stop_fd);
#else
    throw DataError(
        LeftOutMessage("knxd support", "knxd's development files", "knxd-dev"));
#endif
  }
  throw UsageError("not a bus URL: " + QuoteForTerminal(url),
                   "give local:PATH such as local:/run/knx, ip:HOST[:PORT], "
                   "ip:[IPV6]:PORT, tunnel:HOST[:PORT] or "
                   "routing:[GROUP[:PORT]]");
}

}  // namespace morvane_value
