// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// KnxdLink of a build without knxd's client library: every connection
// attempt explains that this build has no knxd support.

#include "telegrams/knxd_link.h"

#include "errors.h"
#include "text/escape.h"

namespace morvane_value {

bool KnxdSupported() { return false; }

class KnxdLink::Connection {};

KnxdLink::KnxdLink(const std::string& url) : _url(url) {
  throw DataError("this build has no knxd support (cannot reach " + EscapeForTerminal(url) +
                  "); rebuild with knxd's client library, Debian package "
                  "knxd-dev");
}

KnxdLink::~KnxdLink() = default;

bool KnxdLink::HasPending() { return false; }

KnxdLink::Event KnxdLink::Receive(GroupApdu&, int, int) {
  return Event::kClosed;
}

void KnxdLink::Send(std::uint16_t, const std::vector<unsigned char>&) {}

}  // namespace morvane_value
