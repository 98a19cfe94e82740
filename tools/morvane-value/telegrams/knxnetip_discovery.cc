// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The search request, the reading of search responses, and the search:
// one UDP socket, non-blocking, bound to the address it sends from; every
// wait is one poll on it and the stop descriptor, bounded by the timeout.

#include "telegrams/knxnetip_discovery.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <tuple>

#include "telegrams/big_endian.h"
#include "telegrams/bus_link.h"
#include "telegrams/ipv4.h"
#include "telegrams/network_interface.h"
#include "text/charset.h"
#include "text/errors.h"
#include "text/escape.h"
#include "text/message_words.h"

namespace morvane_value {
namespace {

// Builds a search request, multicasts it from one UDP socket and turns the datagrams that come
// back into a sorted list of servers. The request carries the socket's own address and port, so
// the socket is bound and its port read back before the request is built.
// ParseKnxnetIpSearchResponse judges each answer from its bytes alone; a refused one is counted
// with its reason and the wait goes on. Accepted answers are compared with the servers already
// held, then kept, or counted as duplicates or as beyond the limit. Failures of set-up, send or
// poll throw DataError, while a failed receive is passed over.
constexpr std::size_t kHeaderSize = 6;
constexpr unsigned char kVersion = 0x10;
constexpr unsigned kSearchRequest = 0x0201;
constexpr unsigned kSearchResponse = 0x0202;
constexpr std::size_t kHpaiSize = 8;
constexpr unsigned char kHpaiUdp = 0x01;
constexpr unsigned char kDeviceInfo = 0x01;
constexpr unsigned char kServiceFamilies = 0x02;
constexpr std::size_t kDeviceInfoSize = 54;
constexpr std::size_t kNameSize = 30;

// p is the start of the block, its length and type bytes included, so the fields begin at offset
// 2. Nothing is checked here: the caller must have made sure of all 54 bytes, of which the name
// takes the last 30.
void ReadDeviceInfo(const unsigned char* p, KnxnetIpServer* server) {
  server->medium = p[2];
  server->status = p[3];
  server->individual_address = static_cast<std::uint16_t>(ReadWord(p + 4));
  server->project_installation = static_cast<std::uint16_t>(ReadWord(p + 6));
  std::copy(p + 8, p + 14, server->serial_number.begin());
  server->multicast_address = ReadLong(p + 14);
  std::copy(p + 18, p + 24, server->mac_address.begin());
  // A name that fills all 30 bytes has no NUL; std::find then returns the end of the field and the
  // whole field is taken.
  const char* name = reinterpret_cast<const char*>(p + 24);
  server->name.assign(name, std::find(name, name + kNameSize, '\0'));
}

// Closes a descriptor when it goes.
class Descriptor {
 public:
  // Takes ownership of fd. It may be -1, so the result of socket() is wrapped first and tested
  // afterwards.
  explicit Descriptor(int fd) : _fd(fd) {}
  ~Descriptor() {
    if (_fd != -1) close(_fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return _fd; }

 private:
  int _fd;
};

// "cannot search for KNXnet/IP servers: WHAT: the system's words", and
// after it where to look next, if anywhere.
DataError SocketFailure(const std::string& what, int error,
                        const char* hint = "") {
  return DataError("cannot search for KNXnet/IP servers: " + what + ": " +
                   std::strerror(error) + hint);
}

constexpr char kSearchThrough[] = "to send the search through";

// Address and serial number count as well as the endpoint, so two devices that answer with one
// control endpoint stay two entries. An answer that differs only in name, medium or families is
// the same server.
bool SameServer(const KnxnetIpServer& a, const KnxnetIpServer& b) {
  return a.control.ip == b.control.ip && a.control.port == b.control.port &&
         a.individual_address == b.individual_address &&
         a.serial_number == b.serial_number;
}

// Compares the same four fields as SameServer, so no two kept servers tie and the order does not
// depend on who answered first.
bool ServerBefore(const KnxnetIpServer& a, const KnxnetIpServer& b) {
  return std::tie(a.control.ip, a.control.port, a.individual_address,
                  a.serial_number) < std::tie(b.control.ip, b.control.port,
                                              b.individual_address,
                                              b.serial_number);
}

}  // namespace

// The endpoint is in host byte order. The result is 14 bytes, 6 of header and 8 of endpoint block,
// so the length field is 0x000E.
std::vector<unsigned char> KnxnetIpSearchRequest(
    const KnxnetIpEndpoint& discovery) {
  const std::size_t total = kHeaderSize + kHpaiSize;
  std::vector<unsigned char> out = {
      kHeaderSize,
      kVersion,
      static_cast<unsigned char>(kSearchRequest >> 8),
      static_cast<unsigned char>(kSearchRequest),
      static_cast<unsigned char>(total >> 8),
      static_cast<unsigned char>(total),
      kHpaiSize,
      kHpaiUdp};
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<unsigned char>(discovery.ip >> shift));
  }
  out.push_back(static_cast<unsigned char>(discovery.port >> 8));
  out.push_back(static_cast<unsigned char>(discovery.port));
  return out;
}

// The server is reset once the header and the endpoint block have passed, then filled block by
// block, so after a false return it may hold part of an answer.
bool ParseKnxnetIpSearchResponse(const unsigned char* bytes, std::size_t size,
                                 KnxnetIpServer* server, std::string* error) {
  if (size < kHeaderSize) {
    *error = "a datagram of " + ByteCount(size) + " is shorter than a header";
    return false;
  }
  if (bytes[0] != kHeaderSize || bytes[1] != kVersion) {
    *error = "header length " + HexCode(bytes[0], 2) + ", version " +
             HexCode(bytes[1], 2) + " (0x06, 0x10 expected)";
    return false;
  }
  const unsigned service = ReadWord(bytes + 2);
  const std::size_t total = ReadWord(bytes + 4);
  // Equality refuses a truncated datagram as well as one with bytes behind its end.
  if (total != size) {
    *error = "total length " + ByteCount(total) + ", the datagram holds " +
             ByteCount(size);
    return false;
  }
  if (service != kSearchResponse) {
    *error = "service " + HexCode(service, 4) + " is no SEARCH_RESPONSE";
    return false;
  }
  const unsigned char* p = bytes + kHeaderSize;
  std::size_t left = size - kHeaderSize;
  if (left < kHpaiSize || p[0] != kHpaiSize) {
    *error = "its control endpoint block is not 8 bytes";
    return false;
  }
  if (p[1] != kHpaiUdp) {
    *error = "its control endpoint block has protocol " + HexCode(p[1], 2) +
             " (UDP is 0x01)";
    return false;
  }
  *server = KnxnetIpServer{};
  // Kept as sent, even if 0: the search puts in the sender's address, which is not known here.
  server->control.ip = ReadLong(p + 2);
  server->control.port = static_cast<std::uint16_t>(ReadWord(p + 6));
  p += kHpaiSize;
  left -= kHpaiSize;
  bool device_info = false;
  bool families = false;
  // A block's length counts its own length and type bytes, and p and left move by it together. The
  // loop ends only when left is 0, so the blocks must fill the datagram exactly.
  while (left > 0) {
    if (left < 2) {
      *error = "a description block cut short (" + ByteCount(left) + " left)";
      return false;
    }
    // A length of 0 would leave p in place and loop for ever. One above left would read past the
    // end and wrap the unsigned left to a huge number: with 10 bytes left, a block of 12 is
    // refused here.
    if (p[0] < 2 || p[0] > left) {
      *error = "a description block of " + ByteCount(p[0]) +
               (p[0] < 2 ? std::string(" (at least 2 bytes)")
                         : " where " + ByteCount(left) + " are left");
      return false;
    }
    const std::size_t length = p[0];
    const unsigned char type = p[1];
    if (type == kDeviceInfo) {
      if (device_info) {
        *error = "a second device information block";
        return false;
      }
      // ReadDeviceInfo reads fixed offsets up to 54, so this test has to come before it.
      if (length != kDeviceInfoSize) {
        *error = "a device information block of " + ByteCount(length) +
                 " (54 bytes expected)";
        return false;
      }
      ReadDeviceInfo(p, server);
      device_info = true;
    } else if (type == kServiceFamilies) {
      if (families) {
        *error = "a second block of service families";
        return false;
      }
      // In a block of 5 bytes the second pair would take its version from p[5], the first byte
      // after the block.
      if (length % 2 != 0) {
        *error = "a block of service families of " + ByteCount(length) +
                 " (an even number expected)";
        return false;
      }
      // A block of 8 bytes gives three pairs, at offsets 2, 4 and 6. One of 2 bytes gives none but
      // still counts as present.
      for (std::size_t i = 2; i < length; i += 2) {
        server->families.push_back({p[i], p[i + 1]});
      }
      families = true;
    }
    // Blocks of other types (IP configuration, KNX addresses, ...) are
    // passed over.
    p += length;
    left -= length;
  }
  // The two blocks may come in either order, so a missing one shows only after the last block.
  if (!device_info || !families) {
    *error = !device_info && !families
                 ? "no device information and no service families"
             : device_info ? "no service families"
                           : "no device information";
    return false;
  }
  return true;
}

// The byte is compared whole: 0x06, with the bits of both TP1 and PL110, reads "medium 0x06".
std::string KnxMediumName(std::uint8_t medium) {
  switch (medium) {
    case 0x02:
      return "TP1";
    case 0x04:
      return "PL110";
    case 0x10:
      return "RF";
    case 0x20:
      return "IP";
    default:
      return "medium " + HexCode(medium, 2);
  }
}

std::string KnxnetIpFamilyName(std::uint8_t id) {
  switch (id) {
    case 0x02:
      return "core";
    case 0x03:
      return "device management";
    case 0x04:
      return "tunnelling";
    case 0x05:
      return "routing";
    case 0x06:
      return "remote logging";
    case 0x07:
      return "remote configuration";
    case 0x08:
      return "object server";
    case 0x09:
      return "security";
    default:
      return "family " + HexCode(id, 2);
  }
}

std::string KnxnetIpServerName(const KnxnetIpServer& server) {
  return Latin1ToUtf8(server.name);
}

KnxnetIpSearch SearchKnxnetIpServers(const std::string& interface_name,
                                     int timeout_ms, int stop_fd) {
  KnxnetIpSearch search;
  const sockaddr_in group =
      Ipv4SocketAddress(kKnxnetIpMulticastGroup, kKnxnetIpPort);
  // Non-blocking because poll can report a datagram that recvfrom then does not deliver, for
  // example one with a bad checksum; a blocking read would wait past the deadline.
  const Descriptor fd(
      socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (fd.get() == -1) throw SocketFailure("socket", errno);
  sockaddr_in local = {};
  local.sin_family = AF_INET;
  if (!interface_name.empty()) {
    local.sin_addr = NetworkInterfaceAddress(interface_name, kSearchThrough);
    if (!SendMulticastThrough(fd.get(), local.sin_addr)) {
      throw SocketFailure(
          "sending through " + EscapeForTerminal(interface_name), errno);
    }
  } else {
    // The address the routing table sends to the group from: what a
    // connected socket is given.
    const Descriptor probe(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    // Connecting a UDP socket sends nothing; it makes the kernel choose a route and a source
    // address, which getsockname reads. A socket of its own is used because a connected one
    // receives only from its peer, here the group, while the answers come from the servers' own
    // addresses.
    socklen_t size = sizeof local;
    if (probe.get() == -1 ||
        connect(probe.get(), reinterpret_cast<const sockaddr*>(&group),
                sizeof group) != 0 ||
        getsockname(probe.get(), reinterpret_cast<sockaddr*>(&local), &size) !=
            0) {
      throw SocketFailure("no route to 224.0.23.12", errno,
                          " (--interface NAME sends through the interface "
                          "NAME)");
    }
  }
  // The probe's port was written here too; 0 lets the kernel choose a free one for this socket.
  local.sin_port = 0;
  socklen_t size = sizeof local;
  // The chosen port is known only after the bind, and the request must name it for the answers to
  // arrive here.
  if (bind(fd.get(), reinterpret_cast<const sockaddr*>(&local), sizeof local) !=
          0 ||
      getsockname(fd.get(), reinterpret_cast<sockaddr*>(&local), &size) != 0) {
    throw SocketFailure("bind", errno);
  }
  const KnxnetIpEndpoint discovery = {ntohl(local.sin_addr.s_addr),
                                      ntohs(local.sin_port)};
  search.sent_from = FormatIpv4(discovery.ip);
  if (!interface_name.empty()) {
    search.sent_from += " (" + EscapeForTerminal(interface_name) + ")";
  }
  const std::vector<unsigned char> request = KnxnetIpSearchRequest(discovery);
  // A send interrupted by a signal is tried again, any other failure ends the search. Once sent,
  // the request is not repeated during the wait.
  for (;;) {
    if (sendto(fd.get(), request.data(), request.size(), MSG_NOSIGNAL,
               reinterpret_cast<const sockaddr*>(&group), sizeof group) >= 0) {
      break;
    }
    if (errno != EINTR) {
      throw SocketFailure(
          "the search request cannot be sent from " + search.sent_from, errno);
    }
  }

  // The clock starts after the send. One deadline spans all rounds, so arriving datagrams do not
  // lengthen the search.
  const LinkDeadline deadline = LinkDeadline::In(timeout_ms);
  std::vector<unsigned char> datagram(kKnxnetIpMaxDatagram);
  while (!deadline.Passed()) {
    pollfd fds[2] = {{fd.get(), POLLIN, 0}, {stop_fd, POLLIN, 0}};
    const int ready = poll(fds, stop_fd >= 0 ? 2 : 1, deadline.LeftMs());
    if (ready == -1) {
      if (errno == EINTR) continue;
      throw SocketFailure("poll", errno);
    }
    // Tested before the socket, so a stream of answers cannot hold up a stop. Any event counts, an
    // error or hang-up included, and the servers found so far are still sorted and returned.
    if (ready > 0 && stop_fd >= 0 && fds[1].revents != 0) {
      search.stopped = true;
      break;
    }
    if (ready == 0 || fds[0].revents == 0) continue;
    sockaddr_in from = {};
    socklen_t from_size = sizeof from;
    // With MSG_TRUNC the result is the datagram's real length even if the buffer took only part of
    // it, which is how the comparison below notices a cut one.
    const ssize_t got =
        recvfrom(fd.get(), datagram.data(), datagram.size(), MSG_TRUNC,
                 reinterpret_cast<sockaddr*>(&from), &from_size);
    if (got < 0) continue;  // EAGAIN, or an ICMP error of the send
    KnxnetIpServer server;
    std::string error;
    const bool read =
        static_cast<std::size_t>(got) <= datagram.size()
            ? ParseKnxnetIpSearchResponse(datagram.data(),
                                          static_cast<std::size_t>(got),
                                          &server, &error)
            : (error =
                   "a datagram longer than a KNXnet/IP total length "
                   "counts",
               false);
    if (!read) {
      ++search.malformed;
      search.last_malformed =
          "from " + FormatIpv4(ntohl(from.sin_addr.s_addr)) + ": " + error;
      continue;
    }
    // A control endpoint of 0.0.0.0 or port 0: the server means where it
    // answered from.
    if (server.control.ip == 0 || server.control.port == 0) {
      server.control = {ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)};
    }
    // The duplicate test goes first, so a repeat from a kept server is a duplicate even when the
    // list is full. A server beyond the limit is not remembered, and each of its repeats counts as
    // beyond again.
    if (std::any_of(
            search.servers.begin(), search.servers.end(),
            [&](const KnxnetIpServer& s) { return SameServer(s, server); })) {
      ++search.duplicates;
    } else if (search.servers.size() >= kKnxnetIpMaxServers) {
      ++search.beyond;
    } else {
      search.servers.push_back(std::move(server));
    }
  }
  std::stable_sort(search.servers.begin(), search.servers.end(), ServerBefore);
  return search;
}

}  // namespace morvane_value
