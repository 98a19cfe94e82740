// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Finding KNXnet/IP servers: a SEARCH_REQUEST sent to the KNXnet/IP
// multicast group, and the SEARCH_RESPONSE datagrams that come back, one
// per server. A response is the 6-byte header, the server's control
// endpoint and description blocks (each its length, its type, its data):
// the device information block (medium, status, individual address,
// project and installation, serial number, routing multicast address, MAC
// address, a friendly name of 30 ISO 8859-1 bytes padded with NUL) and the
// supported service families (pairs of family and version). Blocks of
// other types are skipped by their length. ParseKnxnetIpSearchResponse
// checks every length before it reads a byte; SearchKnxnetIpServers does
// the sending and collecting.

#ifndef MORVANE_VALUE_TELEGRAMS_KNXNETIP_DISCOVERY_H_
#define MORVANE_VALUE_TELEGRAMS_KNXNETIP_DISCOVERY_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "telegrams/ipv4.h"
#include "telegrams/knxnetip_frame.h"

namespace morvane_value {

// The multicast group of KNXnet/IP searches (and routing): 224.0.23.12,
// port 3671.
inline constexpr std::uint32_t kKnxnetIpMulticastGroup = 0xE000170C;

// The most servers one search keeps; answers of further ones are counted.
inline constexpr std::size_t kKnxnetIpMaxServers = 4096;

struct KnxnetIpServiceFamily {
  std::uint8_t id = 0;  // 0x02 core, 0x03 device management, ...
  std::uint8_t version = 0;
};

// What a SEARCH_RESPONSE says of its server.
struct KnxnetIpServer {
  KnxnetIpEndpoint control;  // as the server names it
  std::uint8_t medium = 0;   // 0x02 TP1, 0x04 PL110, 0x10 RF, 0x20 IP
  std::uint8_t status = 0;   // bit 0: programming mode
  std::uint16_t individual_address = 0;
  std::uint16_t project_installation = 0;
  std::array<unsigned char, 6> serial_number = {};
  std::uint32_t multicast_address = 0;
  std::array<unsigned char, 6> mac_address = {};
  // The friendly name's bytes up to the first NUL, ISO 8859-1 as sent.
  std::string name;
  std::vector<KnxnetIpServiceFamily> families;  // in the order sent
};

// The search request: header and the endpoint the answers go to.
std::vector<unsigned char> KnxnetIpSearchRequest(
    const KnxnetIpEndpoint& discovery);

// Reads one SEARCH_RESPONSE. False with the reason in error for a header
// of another length or version, a total length that is not the
// datagram's, another service, an endpoint block that is not 8 bytes of
// UDP, a description block shorter than 2 bytes or longer than what is
// left, a device information block that is not 54 bytes, service families
// of an odd length, either block twice or missing.
bool ParseKnxnetIpSearchResponse(const unsigned char* bytes, std::size_t size,
                                 KnxnetIpServer* server, std::string* error);

// "TP1", "PL110", "RF", "IP", or "medium 0xNN".
std::string KnxMediumName(std::uint8_t medium);

// "core", "device management", "tunnelling", "routing", "remote logging",
// "remote configuration", "object server", "security", or "family 0xNN".
std::string KnxnetIpFamilyName(std::uint8_t id);

// The friendly name as UTF-8 (from ISO 8859-1), control characters and
// all: the caller escapes it for its output.
std::string KnxnetIpServerName(const KnxnetIpServer& server);

// What a search found.
struct KnxnetIpSearch {
  // Each server once (a second answer with the same control endpoint,
  // individual address and serial number is left out), sorted by control
  // endpoint, then individual address, then serial number.
  std::vector<KnxnetIpServer> servers;
  unsigned long duplicates = 0;
  unsigned long malformed = 0;  // datagrams that are no search response
  std::string last_malformed;   // why the last of them is not
  unsigned long beyond = 0;     // answers beyond kKnxnetIpMaxServers
  bool stopped = false;         // the stop descriptor ended the wait
  std::string sent_from;        // "192.168.1.5 (eth0)", for messages
};

// Sends a SEARCH_REQUEST to 224.0.23.12:3671 and collects the answers for
// timeout_ms, or until stop_fd becomes readable (-1 for none). With an
// interface name, through that interface (IP_MULTICAST_IF) and from its
// IPv4 address; without, as the routing table sends to the group. Throws
// DataError for an interface that does not exist or has no IPv4 address,
// and for a request that cannot be sent.
KnxnetIpSearch SearchKnxnetIpServers(const std::string& interface_name,
                                     int timeout_ms, int stop_fd);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TELEGRAMS_KNXNETIP_DISCOVERY_H_
