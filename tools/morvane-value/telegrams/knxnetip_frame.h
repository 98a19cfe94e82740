// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// KNXnet/IP datagrams of a tunnel connection, read and made. Each datagram
// is a 6-byte header (header length 6, protocol version 0x10, the service
// type and the total length, both big-endian) and the body of its service.
// ParseKnxnetIpDatagram checks every length before it reads a byte; the
// cEMI message a TUNNELLING_REQUEST carries is handed on as a view into
// the datagram, for ParseCemiFrame (telegrams/frame.h).

#ifndef MORVANE_VALUE_TELEGRAMS_KNXNETIP_FRAME_H_
#define MORVANE_VALUE_TELEGRAMS_KNXNETIP_FRAME_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "telegrams/bus_link.h"
#include "telegrams/frame.h"

namespace morvane_value {

// The UDP port of KNXnet/IP servers.
inline constexpr std::uint16_t kKnxnetIpPort = 3671;

// The largest datagram read: a KNXnet/IP total length is 16 bits.
inline constexpr std::size_t kKnxnetIpMaxDatagram = 65535;

enum class KnxnetIpService : std::uint16_t {
  kConnectRequest = 0x0205,
  kConnectResponse = 0x0206,
  kConnectionStateRequest = 0x0207,
  kConnectionStateResponse = 0x0208,
  kDisconnectRequest = 0x0209,
  kDisconnectResponse = 0x020A,
  kTunnellingRequest = 0x0420,
  kTunnellingAck = 0x0421,
  kRoutingIndication = 0x0530,
  kRoutingLostMessage = 0x0531,
  kRoutingBusy = 0x0532,
};

// An IPv4 address and UDP port (a host protocol address information block
// in the datagram), both in host order.
struct KnxnetIpEndpoint {
  std::uint32_t ip = 0;
  std::uint16_t port = 0;
};

// A datagram read; which fields mean something depends on service.
struct KnxnetIpDatagram {
  KnxnetIpService service = KnxnetIpService::kConnectRequest;
  std::uint8_t channel = 0;   // all but the two requests to the server
  std::uint8_t sequence = 0;  // tunnelling request and ack
  std::uint8_t status = 0;    // responses and ack
  // CONNECT_RESPONSE with status 0: the server's data endpoint and the
  // individual address of the tunnel.
  KnxnetIpEndpoint data_endpoint;
  std::uint16_t individual_address = 0;
  // TUNNELLING_REQUEST: the cEMI message, inside the datagram parsed.
  const unsigned char* cemi = nullptr;
  std::size_t cemi_size = 0;
};

// Checks the header of any datagram: at least 6 bytes, header length 6,
// version 0x10 and a total length that is the datagram's. True with the
// service type (which may be none of KnxnetIpService) in service; false
// with the reason in error.
bool ParseKnxnetIpHeader(const unsigned char* bytes, std::size_t size,
                         unsigned* service, std::string* error);

// The name of a service of KnxnetIpService ("TUNNELLING_REQUEST"); "" for
// another value.
const char* KnxnetIpServiceName(unsigned service);

// A datagram of service with body after the header; body_size at most
// kKnxnetIpMaxDatagram - 6.
std::vector<unsigned char> KnxnetIpDatagramOf(KnxnetIpService service,
                                              const unsigned char* body,
                                              std::size_t body_size);

// Reads one datagram a client receives (CONNECT_RESPONSE,
// CONNECTIONSTATE_RESPONSE, DISCONNECT_REQUEST, DISCONNECT_RESPONSE,
// TUNNELLING_REQUEST, TUNNELLING_ACK). False with the reason in error for
// a header of another length or version, a total length that is not the
// datagram's, another service, or a body whose structures' lengths do not
// add up.
bool ParseKnxnetIpDatagram(const unsigned char* bytes, std::size_t size,
                           KnxnetIpDatagram* datagram, std::string* error);

// The datagrams a tunnel client sends. control is the client's endpoint
// for the server's answers (and data its endpoint for tunnelling).
std::vector<unsigned char> KnxnetIpConnectRequest(
    const KnxnetIpEndpoint& control, const KnxnetIpEndpoint& data);
std::vector<unsigned char> KnxnetIpConnectionStateRequest(
    std::uint8_t channel, const KnxnetIpEndpoint& control);
std::vector<unsigned char> KnxnetIpDisconnectRequest(
    std::uint8_t channel, const KnxnetIpEndpoint& control);
std::vector<unsigned char> KnxnetIpDisconnectResponse(std::uint8_t channel,
                                                      std::uint8_t status);
std::vector<unsigned char> KnxnetIpTunnellingRequest(
    std::uint8_t channel, std::uint8_t sequence,
    const std::vector<unsigned char>& cemi);
std::vector<unsigned char> KnxnetIpTunnellingAck(std::uint8_t channel,
                                                 std::uint8_t sequence,
                                                 std::uint8_t status);

// The group telegram of a cEMI data message (L_Data) that ParseCemiFrame
// read into frame: its addresses, its APDU (the bytes after the length
// field) and its control fields. REQUIRES: frame is a telegram parsed from
// the L_Data message cemi, size bytes.
GroupApdu CemiGroupApdu(const Frame& frame, const unsigned char* cemi,
                        std::size_t size);

// A cEMI L_Data.req of a group telegram from source to destination with
// apdu (TPCI/APCI bytes, then data; 2 to 255 bytes): a standard frame up to
// 16 APDU bytes, an extended one beyond; low priority, hop count 6.
std::vector<unsigned char> CemiGroupRequest(
    std::uint16_t source, std::uint16_t destination,
    const std::vector<unsigned char>& apdu);

// The same telegram as a cEMI L_Data.ind (message code 0x29), as KNXnet/IP
// routers pass telegrams on to each other.
std::vector<unsigned char> CemiGroupIndication(
    std::uint16_t source, std::uint16_t destination,
    const std::vector<unsigned char>& apdu);

// What a status byte of a CONNECT_RESPONSE (or CONNECTIONSTATE_RESPONSE)
// says, as words and its name: "no more connections (E_NO_MORE_CONNECTIONS,
// 0x24)".
std::string KnxnetIpStatusText(std::uint8_t status);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TELEGRAMS_KNXNETIP_FRAME_H_
