// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// IPv4 addresses as KNXnet/IP carries them (a 32-bit number in host order
// and a port): as socket addresses and as text.

#ifndef MORVANE_VALUE_TELEGRAMS_IPV4_H_
#define MORVANE_VALUE_TELEGRAMS_IPV4_H_

#include <netinet/in.h>

#include <cstdint>
#include <string>

namespace morvane_value {

// ip and port as a socket address.
sockaddr_in Ipv4SocketAddress(std::uint32_t ip, std::uint16_t port);

// "127.0.0.1".
std::string FormatIpv4(std::uint32_t ip);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TELEGRAMS_IPV4_H_
