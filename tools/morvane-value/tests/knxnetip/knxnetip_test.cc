// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The KNXnet/IP datagram reader and builders, and the tunnel's connection
// state requests against a server in a thread of the test, with the
// tunnel's timers shortened (the protocol's are a minute and ten seconds).
// Routing: its datagram reader and builders, its flow control by given
// times, and the link against a router of the test's own on a multicast
// group of loopback.

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gtest/gtest.h"
#include "hex_bytes.h"
#include "telegrams/knxnetip_discovery.h"
#include "telegrams/knxnetip_frame.h"
#include "telegrams/knxnetip_routing.h"
#include "telegrams/knxnetip_tunnel.h"
#include "telegrams/network_interface.h"
#include "text/errors.h"
#include "text/hex.h"

namespace morvane_value {
namespace {

// Gives bytes in the form the expectations are written in, two upper-case digits each with a space
// between, so a failed comparison shows which byte differs. Text that went in through Bytes comes
// back the same way.
std::string Hex(const std::vector<unsigned char>& bytes) {
  std::string out;
  AppendHex(bytes.data(), bytes.size(), &out);
  return out;
}

// "ok" and the fields read, or "error: " and the reason.
std::string Read(const char* hex) {
  // An empty string becomes an empty vector here without going through the hex parser, so the
  // zero-length case does not depend on how that parser treats empty text. The reader then gets
  // size 0 with a data pointer that may be null.
  const std::vector<unsigned char> bytes =
      *hex == '\0' ? std::vector<unsigned char>() : Bytes(hex);
  KnxnetIpDatagram d;
  std::string error;
  // A refusal is turned into text as well, so one table can hold accepted and refused datagrams
  // side by side and check the exact wording of each reason.
  if (!ParseKnxnetIpDatagram(bytes.data(), bytes.size(), &d, &error)) {
    return "error: " + error;
  }
  // The service is printed in decimal: 0x0206 shows as 518 and 0x0421 as 1057. Channel, sequence
  // and status are printed for every service, so a field that a datagram does not carry must read
  // as 0.
  std::string out = "ok " + std::to_string(static_cast<unsigned>(d.service)) +
                    " channel " + std::to_string(d.channel) + " sequence " +
                    std::to_string(d.sequence) + " status " +
                    std::to_string(d.status);
  // Address and port are printed for a successful connect alone. A refused one may stop after its
  // status, as in the 8-byte case with status 0x24 (36), and then has no endpoint or address to
  // show.
  if (d.service == KnxnetIpService::kConnectResponse && d.status == 0) {
    out += " address " + std::to_string(d.individual_address) + " port " +
           std::to_string(d.data_endpoint.port);
  }
  if (d.cemi != nullptr) {
    out += " cemi " +
           Hex(std::vector<unsigned char>(d.cemi, d.cemi + d.cemi_size));
  }
  return out;
}

// Most refused cases change one thing in a good datagram and keep the total length true, so that
// the intended check answers and not an earlier one. Dropping the last byte of the 20-byte
// CONNECT_RESPONSE also changes 00 14 to 00 13: the header is then right, and the reader complains
// of 13 bytes after it where 14 are expected. In the good one, 11 09 is 0x1109, printed as 4361,
// and 0E 57 is port 3671.
TEST(KnxnetIpDatagram, ReadsOrRefuses) {
  const struct {
    const char* hex;
    const char* read;
  } kCases[] = {
      // CONNECT_RESPONSE (0x0206 = 518): channel 7, address 1.1.9, port 3671.
      {"06 10 02 06 00 14 07 00 08 01 7F 00 00 01 0E 57 04 04 11 09",
       "ok 518 channel 7 sequence 0 status 0 address 4361 port 3671"},
      {"06 10 02 06 00 08 00 24", "ok 518 channel 0 sequence 0 status 36"},
      {"06 10 02 06 00 13 07 00 08 01 7F 00 00 01 0E 57 04 04 11",
       "error: CONNECT_RESPONSE of 13 bytes after the header (14 bytes "
       "expected)"},
      {"06 10 02 06 00 14 07 00 07 01 7F 00 00 01 0E 57 04 04 11 09",
       "error: CONNECT_RESPONSE: its endpoint block is not 8 bytes"},
      {"06 10 02 06 00 14 07 00 08 03 7F 00 00 01 0E 57 04 04 11 09",
       "error: CONNECT_RESPONSE: its endpoint block has protocol 0x03"},
      {"06 10 02 06 00 14 07 00 08 01 7F 00 00 01 0E 57 05 04 11 09",
       "error: CONNECT_RESPONSE: its connection response block says 5 "
       "bytes, 4 bytes are left"},
      {"06 10 02 06 00 14 07 00 08 01 7F 00 00 01 0E 57 04 03 11 09",
       "error: CONNECT_RESPONSE: connection type 0x03 (a tunnel is 0x04)"},
      // CONNECTIONSTATE_RESPONSE, DISCONNECT_REQUEST and _RESPONSE.
      {"06 10 02 08 00 08 07 21", "ok 520 channel 7 sequence 0 status 33"},
      {"06 10 02 08 00 09 07 00 00",
       "error: CONNECTIONSTATE_RESPONSE of 3 bytes after the header (2 "
       "bytes expected)"},
      {"06 10 02 09 00 10 07 00 08 01 7F 00 00 01 0E 57",
       "ok 521 channel 7 sequence 0 status 0"},
      {"06 10 02 0A 00 08 07 00", "ok 522 channel 7 sequence 0 status 0"},
      // TUNNELLING_REQUEST (1056) and _ACK (1057).
      {"06 10 04 20 00 15 04 07 03 00 29 00 BC E0 11 05 0A 03 01 00 81",
       "ok 1056 channel 7 sequence 3 status 0 cemi 29 00 BC E0 11 05 0A 03 "
       "01 00 81"},
      {"06 10 04 20 00 15 05 07 03 00 29 00 BC E0 11 05 0A 03 01 00 81",
       "error: TUNNELLING_REQUEST: its connection header says 5 bytes (4 "
       "expected)"},
      {"06 10 04 20 00 0B 04 07 03 00 29",
       "error: TUNNELLING_REQUEST of 5 bytes after the header (6 bytes "
       "expected)"},
      {"06 10 04 21 00 0A 04 07 03 29",
       "ok 1057 channel 7 sequence 3 status 41"},
      // Headers.
      {"", "error: a datagram of 0 bytes is shorter than a header"},
      {"06 10 04 21 00",
       "error: a datagram of 5 bytes is shorter than a "
       "header"},
      {"06 11 04 21 00 0A 04 07 03 00",
       "error: header length 0x06, version 0x11 (0x06, 0x10 expected)"},
      {"06 10 04 21 00 0B 04 07 03 00",
       "error: total length 11 bytes, the datagram holds 10 bytes"},
      {"06 10 04 21 FF FF 04 07 03 00",
       "error: total length 65535 bytes, the datagram holds 10 bytes"},
      {"06 10 05 30 00 06",
       "error: service 0x0530 is none a tunnel client "
       "takes"},
      {"06 10 02 05 00 06",
       "error: service 0x0205 is none a tunnel client "
       "takes"},
  };
  // The input is streamed into the failure message, since the cases have no names and share this
  // one line.
  for (const auto& c : kCases) EXPECT_EQ(Read(c.hex), c.read) << c.hex;
}

TEST(KnxnetIpDatagram, Builds) {
  // Address and port are numbers in host order. The port's two bytes differ, so a builder that
  // swapped them would give 34 12 instead of 12 34.
  const KnxnetIpEndpoint local = {0x7F000001, 0x1234};
  // The same endpoint is passed twice, for control and for data, and must appear twice. The total
  // length 00 1A is 26 bytes: 6 of header, two endpoint blocks of 8 and 4 bytes of connection
  // request.
  EXPECT_EQ(Hex(KnxnetIpConnectRequest(local, local)),
            "06 10 02 05 00 1A 08 01 7F 00 00 01 12 34 08 01 7F 00 00 01 12 "
            "34 04 04 02 00");
  EXPECT_EQ(Hex(KnxnetIpConnectionStateRequest(7, local)),
            "06 10 02 07 00 10 07 00 08 01 7F 00 00 01 12 34");
  EXPECT_EQ(Hex(KnxnetIpDisconnectRequest(7, local)),
            "06 10 02 09 00 10 07 00 08 01 7F 00 00 01 12 34");
  EXPECT_EQ(Hex(KnxnetIpDisconnectResponse(7, 0)), "06 10 02 0A 00 08 07 00");
  // Sequence 255 is the largest that fits the counter's single byte, and must come out as FF.
  EXPECT_EQ(Hex(KnxnetIpTunnellingAck(7, 255, 0)),
            "06 10 04 21 00 0A 04 07 FF 00");
  EXPECT_EQ(Hex(KnxnetIpTunnellingRequest(7, 1, Bytes("11 00"))),
            "06 10 04 20 00 0C 04 07 01 00 11 00");
  // Standard up to 16 APDU bytes, extended beyond.
  EXPECT_EQ(Hex(CemiGroupRequest(0x1109, 0x0A03, Bytes("00 81"))),
            "11 00 BC E0 11 09 0A 03 01 00 81");
  // 17 bytes are the smallest APDU that needs an extended frame: the length field counts the bytes
  // after the first, so it holds 16 (0x10), one more than the four bits of a standard frame can.
  // The first control byte changes from BC to 3C, its top bit clear for an extended frame.
  std::vector<unsigned char> apdu(17, 0);
  apdu[1] = 0x80;
  // Nine bytes take 26 characters, 18 digits and 8 spaces, so the comparison ends at the length
  // byte and leaves out the APDU.
  EXPECT_EQ(Hex(CemiGroupRequest(0x1109, 0x0A03, apdu)).substr(0, 26),
            "11 00 3C E0 11 09 0A 03 10");
  EXPECT_EQ(KnxnetIpStatusText(0x24),
            "no more connections (E_NO_MORE_CONNECTIONS, 0x24)");
  // A status without a known name still has to give a readable text with its number.
  EXPECT_EQ(KnxnetIpStatusText(0x99), "status 0x99");
}

// --- search responses --------------------------------------------------

// A device information block: medium, status 0x01, individual address
// 1.1.0, project 0x0012, serial 00FA:01020304, multicast 224.0.23.12, MAC
// 00:24:6D:01:02:0A and name (its bytes, padded with NUL to 30).
std::string DeviceInfo(const std::string& name, const char* medium = "02",
                       std::size_t length = 54) {
  // These 24 bytes and the 30 of the name make the 54 (0x36) that the first byte states. The fixed
  // fields are the same in every block built here, so the cases can share one expected ending.
  std::string hex = "36 01 " + std::string(medium) +
                    " 01 11 00 00 12 00 FA 01 02 03 04 E0 00 17 0C 00 24 6D "
                    "01 02 0A";
  // Going through unsigned char keeps a name byte such as 0xE9 as it is, where a signed char would
  // be negative. The resize pads a short name with zeros and would cut one longer than 30.
  std::vector<unsigned char> padded(name.begin(), name.end());
  padded.resize(30, 0);
  std::string name_hex;
  AppendHex(padded.data(), padded.size(), &name_hex);
  hex += " " + name_hex;
  std::vector<unsigned char> block = Bytes(hex.c_str());
  // The block is cut or zero-filled to length and its first byte is set to match, so a block of 53
  // or 60 bytes agrees with itself and breaks nothing but the rule of 54 bytes. Without the new
  // first byte, the blocks after it would be read from the wrong place.
  block.resize(length, 0);
  block[0] = static_cast<unsigned char>(length);
  std::string out;
  AppendHex(block.data(), block.size(), &out);
  return out;
}

// A SEARCH_RESPONSE of body (hex) with the right total length, or total.
std::vector<unsigned char> Response(const std::string& body, int total = -1) {
  // The header is written with a total length of 0, filled in below once the size is known. Bytes
  // 4 and 5 exist even for an empty body, since the header alone has six.
  std::vector<unsigned char> bytes =
      Bytes(("06 10 02 02 00 00 " + body).c_str());
  // A negative total means the real size. A given one makes the header disagree with the datagram,
  // as in the case that states 200 bytes while 76 arrive.
  const std::size_t size = total < 0 ? bytes.size() : std::size_t(total);
  bytes[4] = static_cast<unsigned char>(size >> 8);
  bytes[5] = static_cast<unsigned char>(size);
  return bytes;
}

// The trailing space here and the leading one of kFamilies let the pieces be joined into hex text
// without two bytes running together.
constexpr const char* kControl = "08 01 C0 A8 01 0A 0E 57 ";  // 192.168.1.10
// A block of 8 bytes and type 02, then pairs of family and version: 02 01, 04 01 and 05 02 read as
// core/1, tunnelling/1 and routing/2.
constexpr const char* kFamilies = " 08 02 02 01 04 01 05 02";

// "ok" and what was read, or "error: " and the reason.
std::string ReadResponse(const std::vector<unsigned char>& bytes) {
  KnxnetIpServer server;
  std::string error;
  if (!ParseKnxnetIpSearchResponse(bytes.data(), bytes.size(), &server,
                                   &error)) {
    return "error: " + error;
  }
  // Each field read goes into one line of text, so a case that is about one block also notices
  // when another field is read from the wrong offset.
  std::string out = "ok " + FormatIpv4(server.control.ip) + ":" +
                    std::to_string(server.control.port) + " " +
                    KnxMediumName(server.medium) + " status " +
                    std::to_string(server.status) + " ia " +
                    std::to_string(server.individual_address) + " name '" +
                    KnxnetIpServerName(server) + "' families";
  for (const KnxnetIpServiceFamily& f : server.families) {
    out += " " + KnxnetIpFamilyName(f.id) + "/" + std::to_string(f.version);
  }
  std::string mac, serial;
  AppendHex(server.mac_address.data(), 6, &mac);
  AppendHex(server.serial_number.data(), 6, &serial);
  return out + " mac " + mac + " serial " + serial + " multicast " +
         FormatIpv4(server.multicast_address) + " project " +
         std::to_string(server.project_installation);
}

// The accepted cases show that blocks may come in another order, that an unknown type is skipped
// by its length, and that a families block without entries (02 02) counts as present, unlike a
// missing one. The refused cases go through the header, the control endpoint and then the
// description blocks, with one fault each.
TEST(KnxnetIpSearch, ReadsResponsesOrRefuses) {
  const std::string info = DeviceInfo("knxd");
  // The good body makes a datagram of 76 bytes: 6 of header, 8 of control endpoint, 54 of device
  // information and 8 of families. The two length cases rely on that sum.
  const std::string ok = std::string(kControl) + info + kFamilies;
  // What follows the name is the same for the cases that use the standard families, because
  // DeviceInfo fixes those fields. Project 18 is the 00 12 of the block.
  const std::string families_read =
      "families core/1 tunnelling/1 routing/2 mac 00 24 6D 01 02 0A serial 00 "
      "FA 01 02 03 04 multicast 224.0.23.12 project 18";
  const struct {
    std::vector<unsigned char> datagram;
    std::string read;
  } kCases[] = {
      {Response(ok), "ok 192.168.1.10:3671 TP1 status 1 ia 4352 name 'knxd' " +
                         families_read},
      // The blocks in another order, an unknown one passed over, a name of
      // all 30 bytes, no NUL, ISO 8859-1 (0xE9, e acute), and other media.
      {Response(std::string(kControl) + "04 FE 00 00" + kFamilies + " " +
                DeviceInfo("Caf\xE9 1234567890123456789012345", "20")),
       "ok 192.168.1.10:3671 IP status 1 ia 4352 name 'Caf\xC3\xA9 "
       "1234567890123456789012345' " +
           families_read},
      {Response(std::string(kControl) + DeviceInfo("", "10") + " 02 02"),
       "ok 192.168.1.10:3671 RF status 1 ia 4352 name '' families mac 00 24 "
       "6D 01 02 0A serial 00 FA 01 02 03 04 multicast 224.0.23.12 project "
       "18"},
      {Response(std::string(kControl) + DeviceInfo("a\x1B[2Jb", "04") +
                kFamilies),
       "ok 192.168.1.10:3671 PL110 status 1 ia 4352 name 'a\x1B[2Jb' " +
           families_read},
      // Headers and lengths.
      {Bytes("06 10 02"),
       "error: a datagram of 3 bytes is shorter than a "
       "header"},
      {Response(ok, 200),
       "error: total length 200 bytes, the datagram "
       "holds 76 bytes"},
      {Response(ok + " 00", 76),
       "error: total length 76 bytes, the datagram "
       "holds 77 bytes"},
      {Bytes("06 10 02 06 00 08 00 24"),
       "error: service 0x0206 is no SEARCH_RESPONSE"},
      {Bytes("06 13 02 02 00 06"),
       "error: header length 0x06, version 0x13 (0x06, 0x10 expected)"},
      // The control endpoint.
      {Response("08 01 C0 A8"),
       "error: its control endpoint block is not 8 "
       "bytes"},
      {Response("07 01 C0 A8 01 0A 0E" + info + kFamilies),
       "error: its control endpoint block is not 8 bytes"},
      {Response("08 02 C0 A8 01 0A 0E 57 " + info + kFamilies),
       "error: its control endpoint block has protocol 0x02 (UDP is 0x01)"},
      // Description blocks.
      {Response(std::string(kControl) + info + kFamilies + " 01"),
       "error: a description block cut short (1 byte left)"},
      {Response(std::string(kControl) + info + kFamilies + " 00 05"),
       "error: a description block of 0 bytes (at least 2 bytes)"},
      {Response(std::string(kControl) + info + kFamilies + " 09 05 00"),
       "error: a description block of 9 bytes where 3 bytes are left"},
      {Response(std::string(kControl) + DeviceInfo("x", "02", 53) + kFamilies),
       "error: a device information block of 53 bytes (54 bytes expected)"},
      {Response(std::string(kControl) + DeviceInfo("x", "02", 60) + kFamilies),
       "error: a device information block of 60 bytes (54 bytes expected)"},
      {Response(std::string(kControl) + info + " 05 02 02 01 04"),
       "error: a block of service families of 5 bytes (an even number "
       "expected)"},
      {Response(std::string(kControl) + info + kFamilies + " " + info),
       "error: a second device information block"},
      {Response(std::string(kControl) + info + kFamilies + kFamilies),
       "error: a second block of service families"},
      {Response(std::string(kControl) + info), "error: no service families"},
      {Response(std::string(kControl) + kFamilies),
       "error: no device information"},
      {Response(kControl),
       "error: no device information and no service "
       "families"},
  };
  for (const auto& c : kCases) {
    std::string hex;
    AppendHex(c.datagram.data(), c.datagram.size(), &hex);
    EXPECT_EQ(ReadResponse(c.datagram), c.read) << hex;
  }
}

TEST(KnxnetIpSearch, RequestAndNames) {
  EXPECT_EQ(Hex(KnxnetIpSearchRequest({0xC0A8010A, 0xD431})),
            "06 10 02 01 00 0E 08 01 C0 A8 01 0A D4 31");
  // One code is looked up in both tables, as the same number means different things in each: 0x02
  // is the medium TP1 and the family core. A code that a table does not know gives its hex number,
  // so a new device can still be listed.
  const struct {
    std::uint8_t code;
    const char* medium;
    const char* family;
  } kNames[] = {
      {0x01, "medium 0x01", "family 0x01"},
      {0x02, "TP1", "core"},
      {0x03, "medium 0x03", "device management"},
      {0x04, "PL110", "tunnelling"},
      {0x05, "medium 0x05", "routing"},
      {0x06, "medium 0x06", "remote logging"},
      {0x07, "medium 0x07", "remote configuration"},
      {0x08, "medium 0x08", "object server"},
      {0x09, "medium 0x09", "security"},
      {0x10, "RF", "family 0x10"},
      {0x20, "IP", "family 0x20"},
      {0xFF, "medium 0xFF", "family 0xFF"},
  };
  for (const auto& n : kNames) {
    EXPECT_EQ(KnxMediumName(n.code), n.medium);
    EXPECT_EQ(KnxnetIpFamilyName(n.code), n.family);
  }
  // The address is a number whose highest byte is printed first. All zeros and all ones are the
  // two ends of the range.
  EXPECT_EQ(FormatIpv4(0), "0.0.0.0");
  EXPECT_EQ(FormatIpv4(0xFFFFFFFF), "255.255.255.255");
  EXPECT_EQ(FormatIpv4(kKnxnetIpMulticastGroup), "224.0.23.12");
}

// The unknown name has to be reported as the user gave it, also when it is far longer than the
// system allows for an interface name (15 characters on Linux). The escape character must come out
// as the four visible characters \x1B, so that the message cannot act on a terminal.
TEST(KnxnetIpSearch, UnknownInterfaceIsNamed) {
  const struct {
    std::string name;
    std::string message;
  } kCases[] = {
      {"no-such0",
       "there is no network interface 'no-such0' to send the search "
       "through"},
      {std::string(40, 'x'), "there is no network interface '" +
                                 std::string(40, 'x') +
                                 "' to send the search through"},
      {"e\x1B[2J",
       "there is no network interface 'e\\x1B[2J' to send the search "
       "through"},
  };
  for (const auto& c : kCases) {
    try {
      SearchKnxnetIpServers(c.name, 100, -1);
      // Reached when no exception came. It records a failure without ending the loop, so the
      // remaining names are still tried.
      ADD_FAILURE() << c.name;
    } catch (const DataError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

// A server on 127.0.0.1 that takes one tunnel (channel 7) and answers
// connection state requests with state_status, or not at all (-1).
class StateServer {
 public:
  explicit StateServer(int state_status) : _state_status(state_status) {
    _fd = socket(AF_INET, SOCK_DGRAM, 0);
    // The port stays 0, so the system picks a free one at bind and parallel runs do not collide.
    // getsockname then tells which it was, for url() and for the connect response.
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &size);
    _port = ntohs(address.sin_port);
    // The thread starts last because Run reads _fd, _port and _state_status without a lock. They
    // are set before it starts and do not change while it runs.
    _thread = std::thread([this] { Run(); });
  }
  // The order matters: the flag is set, the thread is joined, and then the socket is closed. Run
  // looks at the flag at least every 20 ms or so, which bounds the wait. Closing first would leave
  // the thread polling a descriptor number that the process may already have given to another
  // socket.
  ~StateServer() {
    _done = true;
    _thread.join();
    close(_fd);
  }

  std::string url() const {
    return "tunnel:127.0.0.1:" + std::to_string(_port);
  }
  // Returns a copy made under the lock, as the server thread may still be appending while a test
  // compares.
  std::vector<unsigned> services() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _services;
  }
  // Every datagram received, whole.
  std::vector<std::vector<unsigned char>> datagrams() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _datagrams;
  }

 private:
  void Run() {
    unsigned char buffer[1024];
    while (!_done) {
      pollfd fd = {_fd, POLLIN, 0};
      // A finite timeout is what lets the loop see _done when no datagram arrives. Waiting without
      // one would hang the destructor in its join.
      if (poll(&fd, 1, 20) != 1) continue;
      sockaddr_in from = {};
      socklen_t size = sizeof from;
      const ssize_t got = recvfrom(_fd, buffer, sizeof buffer, 0,
                                   reinterpret_cast<sockaddr*>(&from), &size);
      // Drops datagrams shorter than a header and also a failed receive, which returns -1, before
      // bytes 2 and 3 are read as the service.
      if (got < 6) continue;
      const unsigned service = buffer[2] << 8 | buffer[3];
      {
        std::lock_guard<std::mutex> lock(_mutex);
        // The datagram is recorded before it is answered, so a client that has the answer can
        // count on finding its request in the list. The lock is held for the recording alone and
        // not while sending.
        _services.push_back(service);
        _datagrams.emplace_back(buffer, buffer + got);
      }
      std::vector<unsigned char> answer;
      if (service == 0x0205) {
        answer = Bytes(
            "06 10 02 06 00 14 07 00 08 01 7F 00 00 01 00 00 "
            "04 04 11 09");
        // Bytes 14 and 15 are the port of the data endpoint: 6 bytes of header, channel, status,
        // then 2 bytes of block head and 4 of address come before them. They name this same
        // socket, so control and data both arrive here.
        answer[14] = static_cast<unsigned char>(_port >> 8);
        answer[15] = static_cast<unsigned char>(_port);
      } else if (service == 0x0207 && _state_status >= 0) {
        answer = Bytes("06 10 02 08 00 08 07 00");
        // Byte 7 is the status, after the header and the channel. With _state_status at -1 the
        // branch is not taken and the request stays unanswered, though it is still recorded.
        answer[7] = static_cast<unsigned char>(_state_status);
      } else if (service == 0x0209) {
        answer = KnxnetIpDisconnectResponse(7, 0);
      }
      if (!answer.empty()) {
        sendto(_fd, answer.data(), answer.size(), 0,
               reinterpret_cast<sockaddr*>(&from), size);
      }
    }
  }

  int _state_status;
  int _fd = -1;
  unsigned _port = 0;
  // Written by the destructor and read by the server thread, hence atomic.
  std::atomic<bool> _done{false};
  // Guards _services and _datagrams, which the server thread fills and the tests read.
  std::mutex _mutex;
  std::vector<unsigned> _services;
  std::vector<std::vector<unsigned char>> _datagrams;
  std::thread _thread;
};

// State requests go out every 50 ms and count as unanswered after another 50 ms, so giving up
// after three takes a fraction of a second. Tests whose server does answer raise the second value,
// so that a slow machine is not mistaken for a silent server.
TunnelTiming Short() {
  TunnelTiming timing;
  timing.state_request_every = std::chrono::milliseconds(50);
  timing.state_answer_within = std::chrono::milliseconds(50);
  return timing;
}

TEST(KnxnetIpTunnel, ConnectionStateUnansweredEndsIt) {
  // The -1 makes the server accept the tunnel but never answer its state requests.
  StateServer server(-1);
  {
    KnxnetIpTunnel tunnel(server.url(), -1, Short());
    ASSERT_TRUE(
        tunnel.Open(BusLink::Direction::kReceive, LinkDeadline::In(5000)));
    EXPECT_EQ(tunnel.individual_address(), 0x1109);
    GroupApdu apdu;
    // The deadline of 20 s is far beyond what three short timeouts take. It is there so that a
    // tunnel that fails to give up returns kTimedOut and the test fails instead of hanging.
    EXPECT_EQ(tunnel.Receive(&apdu, LinkDeadline::In(20000)),
              BusLink::Event::kEnded);
    EXPECT_EQ(tunnel.ending(),
              "the KNXnet/IP server at " + server.url() +
                  " answered none of 3 connection state requests in turn; "
                  "the connection is given up");
  }
  // Connect, three state requests, then the tunnel's disconnect, once.
  EXPECT_EQ(server.services(),
            (std::vector<unsigned>{0x0205, 0x0207, 0x0207, 0x0207, 0x0209}));
}

// The inner scope destroys the tunnel before the server's record is read, so the disconnect is in
// it. How many state requests fit into 400 ms depends on the machine, so the test checks the first
// and last service and that everything between is a state request.
TEST(KnxnetIpTunnel, ConnectionStateAnsweredKeepsIt) {
  StateServer server(0);
  {
    // Time enough for each answer, however busy the machine.
    TunnelTiming timing = Short();
    timing.state_answer_within = std::chrono::milliseconds(5000);
    KnxnetIpTunnel tunnel(server.url(), -1, timing);
    ASSERT_TRUE(
        tunnel.Open(BusLink::Direction::kReceive, LinkDeadline::In(5000)));
    GroupApdu apdu;
    EXPECT_EQ(tunnel.Receive(&apdu, LinkDeadline::In(400)),
              BusLink::Event::kTimedOut);
    EXPECT_EQ(tunnel.ending(), "");
    EXPECT_EQ(tunnel.Note(), "");
  }
  const std::vector<unsigned> services = server.services();
  // At least a connect, one state request and a disconnect. As an assertion it also ends the test
  // before front() and back() could be called on an empty vector.
  ASSERT_GE(services.size(), 3u);
  EXPECT_EQ(services.front(), 0x0205u);
  EXPECT_EQ(services.back(), 0x0209u);
  // Written as i + 1 < size() and not i < size() - 1, which would wrap around for an empty list as
  // the size is unsigned.
  for (std::size_t i = 1; i + 1 < services.size(); ++i) {
    EXPECT_EQ(services[i], 0x0207u);
  }
}

TEST(KnxnetIpTunnel, ConnectionStateErrorEndsIt) {
  // Here the server does answer, with status 0x21. The tunnel has to report that reason and not
  // the silence of the first test. The server is declared before the tunnel and so outlives it,
  // and can still answer while the tunnel closes.
  StateServer server(0x21);
  KnxnetIpTunnel tunnel(server.url(), -1, Short());
  ASSERT_TRUE(
      tunnel.Open(BusLink::Direction::kReceive, LinkDeadline::In(5000)));
  GroupApdu apdu;
  EXPECT_EQ(tunnel.Receive(&apdu, LinkDeadline::In(20000)),
            BusLink::Event::kEnded);
  EXPECT_EQ(tunnel.ending(),
            "the KNXnet/IP server at " + server.url() +
                " reports the connection broken: no connection with that "
                "channel id (E_CONNECTION_ID, 0x21)");
}

// With nat, every request names 0.0.0.0:0 as the tunnel's endpoints (the
// server answers where it came from); without, the tunnel's own address.
TEST(KnxnetIpTunnel, NatNamesNoEndpoint) {
  // A new server for each round keeps the datagrams of the two modes apart.
  for (const bool nat : {false, true}) {
    StateServer server(0);
    {
      TunnelTiming timing = Short();
      timing.state_answer_within = std::chrono::milliseconds(5000);
      KnxnetIpTunnel tunnel(server.url(), -1, timing, nat);
      ASSERT_TRUE(
          tunnel.Open(BusLink::Direction::kReceive, LinkDeadline::In(5000)));
      GroupApdu apdu;
      EXPECT_EQ(tunnel.Receive(&apdu, LinkDeadline::In(200)),
                BusLink::Event::kTimedOut);
    }
    std::vector<std::string> endpoints;  // "service: HPAI..."
    for (const std::vector<unsigned char>& d : server.datagrams()) {
      const unsigned service = d[2] << 8 | d[3];
      // The connect request's two endpoints, the others' one after the
      // channel.
      const std::size_t at = service == 0x0205 ? 6 : 8;
      const std::size_t size = service == 0x0205 ? 16 : 8;
      // Checked before the bytes are copied, as the copy below would otherwise read past a short
      // datagram.
      ASSERT_GE(d.size(), at + size);
      std::string hex;
      AppendHex(d.data() + at, size, &hex);
      endpoints.push_back(std::to_string(service) + ": " + hex);
    }
    ASSERT_GE(endpoints.size(), 3u) << nat;
    // The first five characters are the service in decimal and its separator: 517 is the connect
    // request 0x0205 and 521 the disconnect request 0x0209. The rounds thus cover requests from
    // the start to the end of a connection.
    EXPECT_EQ(endpoints.front().substr(0, 5), "517: ");
    EXPECT_EQ(endpoints.back().substr(0, 5), "521: ");
    for (const std::string& e : endpoints) {
      if (nat) {
        // The leading colon ties the match to the first endpoint. The line after it, which allows
        // no 7F at all, covers the second endpoint of the connect request.
        EXPECT_NE(e.find(": 08 01 00 00 00 00 00 00"), std::string::npos) << e;
        EXPECT_EQ(e.find("7F"), std::string::npos) << e;
      } else {
        EXPECT_NE(e.find(": 08 01 7F 00 00 01 "), std::string::npos) << e;
        // Six zero bytes in a row would be an unset address and port. A loopback endpoint cannot
        // contain them, since its address ends in 01, so this also checks the second endpoint of
        // the connect request.
        EXPECT_EQ(e.find("00 00 00 00 00 00"), std::string::npos) << e;
      }
    }
  }
}

// --- routing ----------------------------------------------------------------

std::string ReadRouting(const char* hex) {
  const std::vector<unsigned char> bytes =
      *hex == '\0' ? std::vector<unsigned char>() : Bytes(hex);
  RoutingDatagram d;
  std::string error;
  if (!ParseRoutingDatagram(bytes.data(), bytes.size(), &d, &error)) {
    return "error: " + error;
  }
  // Each service prints the fields that it alone fills in. The default branch gives a text that no
  // case expects, so a reader that began to accept a foreign service would show up as a mismatch
  // that names it.
  switch (d.service) {
    case KnxnetIpService::kRoutingIndication:
      return "indication " +
             Hex(std::vector<unsigned char>(d.cemi, d.cemi + d.cemi_size));
    case KnxnetIpService::kRoutingBusy:
      return "busy state " + std::to_string(d.device_state) + " wait " +
             std::to_string(d.wait_ms) + " control " +
             std::to_string(d.control);
    case KnxnetIpService::kRoutingLostMessage:
      return "lost state " + std::to_string(d.device_state) + " lost " +
             std::to_string(d.lost);
    default:
      return "accepted service " +
             std::to_string(static_cast<unsigned>(d.service));
  }
}

// The extreme and uneven values show width and byte order: FF FF must read as 65535 and 12 34 as
// 4660. For a wrong structure length the datagram's size stays right, so it is the inner length
// byte that is refused and not the total.
TEST(RoutingDatagram, ReadsOrRefuses) {
  const struct {
    const char* hex;
    const char* read;
  } kCases[] = {
      {"06 10 05 30 00 11 29 00 BC E0 FF FA 0A 03 01 00 81",
       "indication 29 00 BC E0 FF FA 0A 03 01 00 81"},
      // The cEMI message is the frame reader's to check, however short.
      {"06 10 05 30 00 07 29", "indication 29"},
      {"06 10 05 30 00 06",
       "error: a ROUTING_INDICATION without a cEMI message"},
      // ROUTING_BUSY: device state, wait time 100 ms, control field 0.
      {"06 10 05 32 00 0C 06 00 00 64 00 00",
       "busy state 0 wait 100 control 0"},
      {"06 10 05 32 00 0C 06 01 FF FF 12 34",
       "busy state 1 wait 65535 control 4660"},
      {"06 10 05 32 00 0B 06 00 00 64 00",
       "error: ROUTING_BUSY of 5 bytes after the header (6 bytes expected)"},
      {"06 10 05 32 00 0D 06 00 00 64 00 00 00",
       "error: ROUTING_BUSY of 7 bytes after the header (6 bytes expected)"},
      {"06 10 05 32 00 0C 07 00 00 64 00 00",
       "error: ROUTING_BUSY: its structure length says 7 bytes (6 expected)"},
      {"06 10 05 32 00 06",
       "error: ROUTING_BUSY of 0 bytes after the header (6 bytes expected)"},
      // ROUTING_LOST_MESSAGE: device state, 5 telegrams lost.
      {"06 10 05 31 00 0A 04 00 00 05", "lost state 0 lost 5"},
      {"06 10 05 31 00 0A 04 03 FF FF", "lost state 3 lost 65535"},
      {"06 10 05 31 00 0A 01 00 00 05",
       "error: ROUTING_LOST_MESSAGE: its structure length says 1 byte (4 "
       "expected)"},
      {"06 10 05 31 00 09 04 00 00",
       "error: ROUTING_LOST_MESSAGE of 3 bytes after the header (4 bytes "
       "expected)"},
      // Other services on the group, and headers that are not right.
      {"06 10 02 01 00 0E 08 01 E0 00 17 0C 0E 57",
       "error: service 0x0201 is none of routing"},
      {"06 10 04 20 00 0A 04 07 00 00",
       "error: service 0x0420 (TUNNELLING_REQUEST) is none of routing"},
      {"06 10 05 33 00 07 29", "error: service 0x0533 is none of routing"},
      {"", "error: a datagram of 0 bytes is shorter than a header"},
      {"06 10 05", "error: a datagram of 3 bytes is shorter than a header"},
      {"06 20 05 30 00 07 29",
       "error: header length 0x06, version 0x20 (0x06, 0x10 expected)"},
      {"05 10 05 30 00 07 29",
       "error: header length 0x05, version 0x10 (0x06, 0x10 expected)"},
      {"06 10 05 30 00 08 29",
       "error: total length 8 bytes, the datagram holds 7 bytes"},
  };
  for (const auto& c : kCases) EXPECT_EQ(ReadRouting(c.hex), c.read) << c.hex;
}

TEST(RoutingDatagram, Builds) {
  // An indication starts with 29, where the tunnel's request starts with 11. The rest of the frame
  // has the same layout.
  EXPECT_EQ(Hex(CemiGroupIndication(0xFFFA, 0x0A03, Bytes("00 81"))),
            "29 00 BC E0 FF FA 0A 03 01 00 81");
  // The total length 00 11 is 17 bytes, the 6 of the header and the 11 of the cEMI message.
  EXPECT_EQ(Hex(KnxnetIpRoutingIndication(Bytes("29 00 BC E0 FF FA 0A 03 01 "
                                                "00 81"))),
            "06 10 05 30 00 11 29 00 BC E0 FF FA 0A 03 01 00 81");
  EXPECT_EQ(Hex(KnxnetIpRoutingBusy(1, 0x1234, 0xABCD)),
            "06 10 05 32 00 0C 06 01 12 34 AB CD");
  // 300 needs both bytes of the count, 01 2C, so a builder that kept the low byte alone would fail
  // here.
  EXPECT_EQ(Hex(KnxnetIpRoutingLostMessage(0, 300)),
            "06 10 05 31 00 0A 04 00 01 2C");
  // What is built reads back.
  EXPECT_EQ(ReadRouting(Hex(KnxnetIpRoutingBusy(2, 20, 0)).c_str()),
            "busy state 2 wait 20 control 0");
  EXPECT_EQ(ReadRouting(Hex(KnxnetIpRoutingLostMessage(1, 7)).c_str()),
            "lost state 1 lost 7");
  // The tunnel's reader refuses routing's datagrams, as before.
  EXPECT_EQ(Read("06 10 05 32 00 0C 06 00 00 64 00 00"),
            "error: service 0x0532 is none a tunnel client takes");
}

using FlowClock = RoutingFlowControl::Clock;

// Whole milliseconds from start, rounded toward zero, so that expected times can be written as
// plain numbers.
long MsAfter(FlowClock::time_point start, FlowClock::time_point at) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(at - start)
          .count());
}

TEST(RoutingFlowControl, PausesByTheBusyDatagrams) {
  using std::chrono::milliseconds;
  // The clock is read once and each later time is computed from it. Nothing sleeps, so the exact
  // millisecond values hold on a slow machine too.
  const FlowClock::time_point t0 = FlowClock::now();
  RoutingFlowControl flow;
  EXPECT_LE(flow.SendAt(t0), t0);  // nothing asked yet
  EXPECT_EQ(flow.Count(t0), 0);

  // The first: its wait time, and a random extra of up to 1 * 50 ms.
  flow.Busy(t0, 100, 0.5);
  EXPECT_EQ(flow.Count(t0), 1);
  // The random part is passed in as a fraction from 0 to 1, which makes the result exact: 100 +
  // 0.5 * 1 * 50 = 125.
  EXPECT_EQ(MsAfter(t0, flow.SendAt(t0)), 125);
  // Another within 10 ms that ends sooner changes nothing.
  flow.Busy(t0 + milliseconds(4), 50, 1.0);
  EXPECT_EQ(flow.Count(t0 + milliseconds(4)), 1);
  EXPECT_EQ(MsAfter(t0, flow.SendAt(t0 + milliseconds(4))), 125);
  // One 10 ms later or more counts: N = 2, the extra up to 100 ms.
  flow.Busy(t0 + milliseconds(20), 100, 1.0);
  EXPECT_EQ(flow.Count(t0 + milliseconds(20)), 2);
  // Counted from the second busy: 20 + 100 + 1.0 * 2 * 50 = 220.
  EXPECT_EQ(MsAfter(t0, flow.SendAt(t0 + milliseconds(20))), 220);
  // A longer wait within 10 ms extends the pause without counting.
  flow.Busy(t0 + milliseconds(25), 300, 0.0);
  EXPECT_EQ(flow.Count(t0 + milliseconds(25)), 2);
  // 25 + 300 with no random part is 325, later than the 220 that held before. Only 5 ms have
  // passed since the last one that counted, so N stays at 2.
  EXPECT_EQ(MsAfter(t0, flow.SendAt(t0 + milliseconds(25))), 325);
  // One that counts with a smaller random part does not shorten it.
  flow.Busy(t0 + milliseconds(40), 10, 0.0);
  EXPECT_EQ(flow.Count(t0 + milliseconds(40)), 3);
  // This one would end at 40 + 10 = 50, so the old end at 325 stays, while N still rises to 3.
  // Count and pause are kept apart: either can change without the other.
  EXPECT_EQ(MsAfter(t0, flow.SendAt(t0 + milliseconds(40))), 325);
  // The total includes the two that came within 10 ms and did not raise N.
  EXPECT_EQ(flow.busy_datagrams(), 5u);

  // After the pause (325 ms), N * 100 ms of sending 5 ms apart; then N
  // falls by one every 5 ms.
  const FlowClock::time_point after = t0 + milliseconds(330);
  EXPECT_LE(flow.SendAt(after), after);
  flow.Sent(after);
  // 330, when the telegram was sent, plus the 5 ms gap.
  EXPECT_EQ(MsAfter(t0, flow.SendAt(after)), 335);
  // The pause ended at 325 and N is 3, so N holds until 325 + 3 * 100 = 625 and then steps down at
  // 625, 630 and 635. The times checked lie a millisecond to either side of the first step and
  // just after the others.
  EXPECT_EQ(flow.Count(t0 + milliseconds(624)), 3);
  EXPECT_EQ(flow.Count(t0 + milliseconds(626)), 2);
  EXPECT_EQ(flow.Count(t0 + milliseconds(631)), 1);
  EXPECT_EQ(flow.Count(t0 + milliseconds(636)), 0);
  // With N at 0 nothing holds a telegram back.
  flow.Sent(t0 + milliseconds(636));
  // Only 1 ms after the last telegram, so the gap of 5 ms must be gone once N is 0.
  EXPECT_LE(flow.SendAt(t0 + milliseconds(637)), t0 + milliseconds(637));
}

TEST(RoutingFlowControl, CountFallsAllTheWayAfterALongQuiet) {
  const FlowClock::time_point t0 = FlowClock::now();
  RoutingFlowControl flow;
  // The datagrams are 20 ms apart, so each one counts. None falls away in between, because a pause
  // that ends 10 ms after its busy is followed by at least 100 ms in which N holds.
  for (int i = 0; i < 5; ++i) {
    flow.Busy(t0 + std::chrono::milliseconds(20 * i), 10, 0.0);
  }
  EXPECT_EQ(flow.Count(t0 + std::chrono::milliseconds(81)), 5);
  // An hour holds far more steps of 5 ms than N has to fall, all to be made up in one call. N must
  // stop at 0 and not go below.
  EXPECT_EQ(flow.Count(t0 + std::chrono::hours(1)), 0);
  // A new busy after the quiet starts again from one.
  const FlowClock::time_point later = t0 + std::chrono::hours(1);
  flow.Busy(later, 10, 1.0);
  EXPECT_EQ(flow.Count(later), 1);
  // 10 + 1.0 * 1 * 50 = 60. Had the old count of 5 survived, the random part would be up to 300
  // ms.
  EXPECT_EQ(MsAfter(later, flow.SendAt(later)), 60);
}

// A KNXnet/IP router of the test's own: a socket joined to a multicast
// group on loopback, which records what arrives and sends what it is given
// to the group. Nothing leaves the host: loopback is the interface.
class LoopbackRouter {
 public:
  LoopbackRouter() {
    _index = if_nametoindex("lo");
    // A group and port of this process's own, so that runs in parallel
    // do not meet.
    _group = 0xEFFF0000u | (static_cast<unsigned>(getpid()) & 0xFFFFu);
    // From 20000 to 39999, clear of the well-known ports. Group and port have to be set before
    // Address() is called below, which reads both.
    _port = static_cast<std::uint16_t>(20000 + getpid() % 20000);
    _fd = socket(AF_INET, SOCK_DGRAM, 0);
    const int on = 1;
    // The link under test uses the same port on the same host, so the address has to be shareable.
    // The option must be set before bind to have an effect.
    setsockopt(_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address = Address();
    ip_mreqn join = {};
    join.imr_multiaddr.s_addr = htonl(_group);
    join.imr_ifindex = static_cast<int>(_index);
    // It sends from a socket of its own bound to loopback's address, which
    // picks the interface where IP_MULTICAST_IF is not known (qemu-arm).
    _send_fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in from = {};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The steps run in this order and stop at the first that fails, leaving _ok false. The tests
    // then skip, since a host or container without multicast on loopback says nothing about the
    // link.
    _ok =
        _index != 0 &&
        bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        setsockopt(_fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &join, sizeof join) ==
            0 &&
        bind(_send_fd, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 &&
        SendMulticastThrough(_send_fd, from.sin_addr);
  }
  ~LoopbackRouter() {
    close(_fd);
    close(_send_fd);
  }

  bool ok() const { return _ok; }
  std::string url() const {
    in_addr address = {};
    address.s_addr = htonl(_group);
    // inet_ntoa returns a buffer that its next call overwrites, so the text is copied into the
    // string at once.
    return std::string("routing:") + inet_ntoa(address) + ":" +
           std::to_string(_port);
  }
  void Send(const std::vector<unsigned char>& datagram) {
    const sockaddr_in to = Address();
    sendto(_send_fd, datagram.data(), datagram.size(), 0,
           reinterpret_cast<const sockaddr*>(&to), sizeof to);
  }
  // The datagrams that arrive within timeout_ms of each other, hex each.
  std::vector<std::string> Received(int timeout_ms) {
    std::vector<std::string> got;
    unsigned char buffer[1024];
    pollfd fd = {_fd, POLLIN, 0};
    // The timeout starts anew after each datagram, so the call returns once the group has been
    // quiet for timeout_ms. It therefore takes at least that long, and tests also use it to wait
    // for a datagram and to clear the socket.
    while (poll(&fd, 1, timeout_ms) == 1) {
      const ssize_t size = recv(_fd, buffer, sizeof buffer, 0);
      if (size < 0) break;
      got.push_back(Hex(std::vector<unsigned char>(buffer, buffer + size)));
    }
    return got;
  }

 private:
  sockaddr_in Address() const {
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(_group);
    address.sin_port = htons(_port);
    return address;
  }

  unsigned _index = 0;
  std::uint32_t _group = 0;
  std::uint16_t _port = 0;
  int _fd = -1;
  int _send_fd = -1;
  bool _ok = false;
};

TEST(KnxnetIpRouting, SendsInOrderAfterABusyPause) {
  LoopbackRouter router;
  if (!router.ok()) GTEST_SKIP() << "no multicast on loopback here";
  KnxnetIpRouting link(router.url(), -1, "lo");
  ASSERT_TRUE(link.Open(BusLink::Direction::kSendOnly, LinkDeadline::In(5000)));
  router.Send(KnxnetIpRoutingBusy(0, 200, 0));
  // The busy, looped back to the router too, has arrived at the link.
  ASSERT_EQ(router.Received(200),
            std::vector<std::string>{"06 10 05 32 00 0C 06 00 00 C8 00 00"});
  // The first telegram waits for the pause to end; then all go, in order.
  for (int value = 1; value <= 3; ++value) {
    const std::vector<unsigned char> apdu = {
        0x00, static_cast<unsigned char>(0x80 | value)};
    ASSERT_TRUE(link.Send(0x0A03, apdu, LinkDeadline::In(5000)));
  }
  // Three telegrams were sent but one pause was made, as the later two found it already over.
  EXPECT_EQ(link.busy_datagrams(), 1u);
  EXPECT_EQ(link.pauses(), 1u);
  // The busy was taken from the router's socket above, so what is left are the three telegrams
  // alone, in order of value. The source FF FA is the address that the link puts into its frames.
  EXPECT_EQ(router.Received(500),
            (std::vector<std::string>{
                "06 10 05 30 00 11 29 00 BC E0 FF FA 0A 03 01 00 81",
                "06 10 05 30 00 11 29 00 BC E0 FF FA 0A 03 01 00 82",
                "06 10 05 30 00 11 29 00 BC E0 FF FA 0A 03 01 00 83"}));
  // Dropping the first eight characters of the URL, "routing:", leaves the group and port as the
  // note prints them.
  EXPECT_EQ(link.Note(), "KNXnet/IP routing on " + router.url().substr(8) +
                             " (lo): sending paused 1 time for ROUTING_BUSY");
}

TEST(KnxnetIpRouting, BusyBeyondTheDeadlineIsAnError) {
  LoopbackRouter router;
  if (!router.ok()) GTEST_SKIP() << "no multicast on loopback here";
  KnxnetIpRouting link(router.url(), -1, "lo");
  ASSERT_TRUE(link.Open(BusLink::Direction::kSendOnly, LinkDeadline::In(5000)));
  // A wait of a minute against a deadline of 300 ms: the link has to refuse at once or at its
  // deadline, and must not sit out the pause.
  router.Send(KnxnetIpRoutingBusy(0, 60000, 0));
  // The result is not needed. The call gives the busy time to arrive over loopback before the
  // first send.
  router.Received(100);
  try {
    // The error may come from either of the two sends. The failure below is reached when both went
    // through.
    link.Send(0x0A03, Bytes("00 81"), LinkDeadline::In(300));
    link.Send(0x0A03, Bytes("00 81"), LinkDeadline::In(300));
    FAIL() << "no error";
  } catch (const DataError& e) {
    EXPECT_EQ(std::string(e.what()),
              "KNXnet/IP routing on " + router.url().substr(8) +
                  " (lo) asked to pause sending (ROUTING_BUSY) beyond 300 ms");
  }
}

TEST(KnxnetIpRouting, DeliversOthersTelegramsNotItsOwn) {
  LoopbackRouter router;
  if (!router.ok()) GTEST_SKIP() << "no multicast on loopback here";
  KnxnetIpRouting link(router.url(), -1, "lo");
  ASSERT_TRUE(link.Open(BusLink::Direction::kReceive, LinkDeadline::In(5000)));
  // Sent to another group address (1/2/4) than the router's telegram (1/2/3), so that a link which
  // delivered its own would be caught by the destination check.
  ASSERT_TRUE(link.Send(0x0A04, Bytes("00 81"), LinkDeadline::In(5000)));
  for (const char* hex : {
           "06 10 05 30 00 08 29 00",                             // cEMI short
           "06 10 05 30 00 11 11 00 BC E0 11 05 0A 03 01 00 81",  // L_Data.req
           "06 10 05 31 00 0A 04 01 00 05",                       // 5 lost
           "06 10 05 32 00 0C 06 00 00 0A 00 00",                 // busy
           // A search: the network's own, passed over without a count.
           "06 10 02 01 00 0E 08 01 E0 00 17 0C 0E 57",
           // 1.1.5 to 1/2/3, then one to an individual address, passed over.
           "06 10 05 30 00 11 29 00 BC E0 11 05 0A 03 01 00 81",
           "06 10 05 30 00 11 29 00 BC 60 11 05 11 06 01 00 81",
           "06 10 05 31 00 0A 04 00 00 02",  // 2 more lost
       }) {
    router.Send(Bytes(hex));
  }
  GroupApdu apdu;
  // The datagrams ahead of the telegram in the list must not end the wait: Receive works through
  // them and returns with the first group telegram from another sender.
  ASSERT_EQ(link.Receive(&apdu, LinkDeadline::In(5000)),
            BusLink::Event::kTelegram);
  EXPECT_EQ(apdu.source, 0x1105);
  EXPECT_EQ(apdu.destination, 0x0A03);
  EXPECT_EQ(Hex(apdu.bytes), "00 81");
  EXPECT_STREQ(apdu.control.message_code, "L_Data.ind");
  // Its own telegram to 1/2/4 came back by loopback and was passed over.
  EXPECT_EQ(link.Receive(&apdu, LinkDeadline::In(300)),
            BusLink::Event::kTimedOut);
  // Where the router sends from is the system's choice.
  const std::string note = link.Note();
  // The counts follow from the list above: the short cEMI message and the L_Data.req make 2
  // ignored, the latter being the last, and 5 + 2 make 7 telegrams lost in 2 messages. The second
  // of these was sent after the telegram, so it takes the Receive that timed out to have it
  // counted.
  const std::string start =
      "KNXnet/IP routing on " + router.url().substr(8) +
      " (lo): 2 datagrams that were not what they should be, ignored (the "
      "last: a ROUTING_INDICATION of L_Data.req (L_Data.ind expected)); "
      "routers reported 7 "
      "telegrams lost in 2 ROUTING_LOST_MESSAGEs (the last from ";
  EXPECT_EQ(note.substr(0, start.size()), start);
  // The search starts behind the fixed part and so passes over the sender's address. State 0x00
  // belongs to the second lost message, as the first had 0x01, which shows that the note keeps the
  // latest.
  EXPECT_NE(note.find(", device state 0x00)", start.size()), std::string::npos)
      << note;
}

}  // namespace
}  // namespace morvane_value
