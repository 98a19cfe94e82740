// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// A second client on the test knxd, for what knxtool cannot do:
//
//   knxd_peer burst URL A/B/C COUNT    sends COUNT group writes of the
//                                      2-byte values 0, 1, ... to A/B/C
//                                      as fast as knxd takes them
//   knxd_peer respond URL A/B/C HEX    waits up to 10 s for a group read of
//                                      A/B/C and answers it with the data
//                                      bytes HEX (e.g. 0C1A)
//   knxd_peer flood URL A/B/C SECONDS  sends group writes of the 2-byte
//                                      values 0, 1, ... to A/B/C as fast as
//                                      knxd takes them until SECONDS pass
//                                      or it is ended
//   knxd_peer apdus URL A/B/C HEX,...  connects, says "connected", waits
//                                      for a line on standard input, then
//                                      sends each raw APDU HEX (TPCI
//                                      first, e.g. 03F110...) to A/B/C as
//                                      it is, and says "sent N"
//
// (knxtool groupresponse of Debian 12's knxd fails before it sends.)

#include <eibclient.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int Fail(const char* what) {
  std::fprintf(stderr, "knxd_peer: %s\n", what);
  return 1;
}

bool ParseGroup(const char* text, eibaddr_t& address) {
  unsigned main = 0, middle = 0, sub = 0;
  char end = 0;
  if (std::sscanf(text, "%u/%u/%u%c", &main, &middle, &sub, &end) != 3 ||
      main > 31 || middle > 7 || sub > 255) {
    return false;
  }
  address = static_cast<eibaddr_t>(main << 11 | middle << 8 | sub);
  return true;
}

int Burst(EIBConnection* knxd, eibaddr_t group, long count) {
  const auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < count; ++i) {
    const uint8_t apdu[4] = {0x00, 0x80, static_cast<uint8_t>(i >> 8),
                             static_cast<uint8_t>(i)};
    if (EIBSendGroup(knxd, group, sizeof apdu, apdu) == -1) {
      return Fail("knxd did not take a telegram");
    }
  }
  const std::chrono::duration<double> took =
      std::chrono::steady_clock::now() - start;
  std::printf("sent %ld telegrams in %.3f s\n", count, took.count());
  return 0;
}

int Flood(EIBConnection* knxd, eibaddr_t group, long seconds) {
  const auto end =
      std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  long sent = 0;
  while (std::chrono::steady_clock::now() < end) {
    const uint8_t apdu[4] = {0x00, 0x80, static_cast<uint8_t>(sent >> 8),
                             static_cast<uint8_t>(sent)};
    if (EIBSendGroup(knxd, group, sizeof apdu, apdu) == -1) {
      return Fail("knxd did not take a telegram");
    }
    ++sent;
  }
  std::printf("sent %ld telegrams in %ld s\n", sent, seconds);
  return 0;
}

int Respond(EIBConnection* knxd, eibaddr_t group, const char* hex) {
  std::vector<uint8_t> apdu = {0x00, 0x40};
  for (const char* p = hex; p[0] != '\0' && p[1] != '\0'; p += 2) {
    apdu.push_back(
        static_cast<uint8_t>(std::stoul(std::string(p, 2), nullptr, 16)));
  }
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    if (EIB_Poll_Complete(knxd) != 1) {
      pollfd fd = {EIB_Poll_FD(knxd), POLLIN, 0};
      poll(&fd, 1, 100);
      continue;
    }
    uint8_t buffer[256];
    eibaddr_t source = 0, destination = 0;
    const int length =
        EIBGetGroup_Src(knxd, sizeof buffer, buffer, &source, &destination);
    if (length < 0) return Fail("knxd closed the connection");
    const bool read =
        length == 2 && (buffer[0] & 0x03) == 0 && (buffer[1] & 0xC0) == 0x00;
    if (destination == group && read) {
      if (EIBSendGroup(knxd, group, static_cast<int>(apdu.size()),
                       apdu.data()) == -1) {
        return Fail("knxd did not take the response");
      }
      std::printf("answered a read from %u\n", source);
      return 0;
    }
  }
  return Fail("no group read within 10 s");
}

// The bytes of hex (pairs of hex digits), or false.
bool ParseHex(const std::string& hex, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (hex.empty() || hex.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    char end = 0;
    if (std::sscanf(hex.substr(i, 2).c_str(), "%2x%c", &value, &end) != 1) {
      return false;
    }
    bytes.push_back(static_cast<uint8_t>(value));
  }
  return true;
}

// A secure group telegram's source takes part in its MAC, so the case
// starts a knxd whose first client address is the sender's, and this
// client connects before any other.
int Apdus(EIBConnection* knxd, eibaddr_t group, const std::string& list) {
  std::vector<std::vector<uint8_t>> apdus;
  std::size_t at = 0;
  while (at <= list.size()) {
    const std::size_t comma = std::min(list.find(',', at), list.size());
    std::vector<uint8_t> apdu;
    if (!ParseHex(list.substr(at, comma - at), apdu)) {
      return Fail("an APDU is no hex");
    }
    apdus.push_back(apdu);
    at = comma + 1;
  }
  std::printf("connected\n");
  std::fflush(stdout);
  char line[16];
  if (std::fgets(line, sizeof line, stdin) == nullptr) {
    return Fail("no line on standard input");
  }
  for (const std::vector<uint8_t>& apdu : apdus) {
    const int size = static_cast<int>(apdu.size());
    if (EIBSendGroup(knxd, group, size, apdu.data()) == -1) {
      return Fail("knxd did not take an APDU");
    }
  }
  std::printf("sent %zu\n", apdus.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  eibaddr_t group = 0;
  if (argc != 5 || !ParseGroup(argv[3], group)) {
    return Fail(
        "usage: knxd_peer burst|respond|flood|apdus URL A/B/C "
        "COUNT|HEX|SECONDS|HEX,...");
  }
  EIBConnection* knxd = EIBSocketURL(argv[2]);
  if (knxd == nullptr) return Fail("cannot connect to knxd");
  const std::string action = argv[1];
  // The flood and the APDUs read nothing back, so knxd keeps nothing for
  // them.
  const bool write_only = action == "flood" || action == "apdus";
  if (EIBOpen_GroupSocket(knxd, write_only) == -1) {
    EIBClose(knxd);
    return Fail("cannot open a group socket");
  }
  int status = 1;
  if (action == "burst") {
    status = Burst(knxd, group, std::atol(argv[4]));
  } else if (action == "respond") {
    status = Respond(knxd, group, argv[4]);
  } else if (action == "flood") {
    status = Flood(knxd, group, std::atol(argv[4]));
  } else if (action == "apdus") {
    status = Apdus(knxd, group, argv[4]);
  } else {
    status = Fail("unknown action");
  }
  EIBClose(knxd);
  return status;
}
