// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT

#include "telegrams/ipv4.h"

#include <arpa/inet.h>

#include <cstdio>

namespace morvane_value {

sockaddr_in Ipv4SocketAddress(std::uint32_t ip, std::uint16_t port) {
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  // Socket addresses hold address and port in network byte order, so both are converted from host
  // order.
  address.sin_addr.s_addr = htonl(ip);
  address.sin_port = htons(port);
  return address;
}

std::string FormatIpv4(std::uint32_t ip) {
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", ip >> 24, ip >> 16 & 0xFFu,
                ip >> 8 & 0xFFu, ip & 0xFFu);
  return text;
}

}  // namespace morvane_value
