// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// KNXnet/IP datagram layouts: the header every datagram has, the datagrams
// of a tunnel connection and the cEMI group messages they carry.

#include "telegrams/knxnetip_frame.h"

#include <cstdio>

#include "telegrams/big_endian.h"
#include "text/message_words.h"

namespace morvane_value {
namespace {

// Builds and reads the datagrams of a KNXnet/IP tunnel and the cEMI group messages inside them,
// working on bytes alone and keeping nothing between calls. A builder first calls Header with the
// size of the body to come, then appends exactly that many bytes. Reading starts at
// ParseKnxnetIpHeader, which checks the outer frame; ParseKnxnetIpDatagram then checks the body by
// the rules of its service and refuses services a tunnel client does not take. The cEMI message of
// a tunnelling request is not copied but pointed to, and CemiGroupApdu later takes the APDU out of
// such a message.
constexpr std::size_t kHeaderSize = 6;
constexpr unsigned char kVersion = 0x10;
constexpr std::size_t kHpaiSize = 8;
constexpr unsigned char kHpaiUdp = 0x01;
constexpr unsigned char kHpaiTcp = 0x02;
constexpr std::size_t kConnectionHeaderSize = 4;
constexpr unsigned char kTunnelConnection = 0x04;
constexpr unsigned char kTunnelLinkLayer = 0x02;

}  // namespace

// An empty string, not a null pointer, stands for an unknown service, and ParseKnxnetIpDatagram
// tests for it. The switch has no default, so a compiler can warn of an enumerator without a name.
const char* KnxnetIpServiceName(unsigned service) {
  switch (static_cast<KnxnetIpService>(service)) {
    case KnxnetIpService::kConnectRequest:
      return "CONNECT_REQUEST";
    case KnxnetIpService::kConnectResponse:
      return "CONNECT_RESPONSE";
    case KnxnetIpService::kConnectionStateRequest:
      return "CONNECTIONSTATE_REQUEST";
    case KnxnetIpService::kConnectionStateResponse:
      return "CONNECTIONSTATE_RESPONSE";
    case KnxnetIpService::kDisconnectRequest:
      return "DISCONNECT_REQUEST";
    case KnxnetIpService::kDisconnectResponse:
      return "DISCONNECT_RESPONSE";
    case KnxnetIpService::kTunnellingRequest:
      return "TUNNELLING_REQUEST";
    case KnxnetIpService::kTunnellingAck:
      return "TUNNELLING_ACK";
    case KnxnetIpService::kRoutingIndication:
      return "ROUTING_INDICATION";
    case KnxnetIpService::kRoutingLostMessage:
      return "ROUTING_LOST_MESSAGE";
    case KnxnetIpService::kRoutingBusy:
      return "ROUTING_BUSY";
  }
  return "";
}

namespace {

// A host protocol address information block at p, size bytes left.
bool ReadEndpoint(const unsigned char* p, std::size_t size,
                  KnxnetIpEndpoint* endpoint, std::string* error) {
  // The size is tested first, so p[0] is not read when nothing is left.
  if (size < kHpaiSize || p[0] != kHpaiSize) {
    *error = "its endpoint block is not 8 bytes";
    return false;
  }
  // TCP passes as well as UDP, but which of them it was is not handed on: the caller gets address
  // and port only.
  if (p[1] != kHpaiUdp && p[1] != kHpaiTcp) {
    *error = "its endpoint block has protocol " + HexCode(p[1], 2);
    return false;
  }
  endpoint->ip =
      static_cast<std::uint32_t>(ReadWord(p + 2)) << 16 | ReadWord(p + 4);
  endpoint->port = static_cast<std::uint16_t>(ReadWord(p + 6));
  return true;
}

// The body size leaves out the 6 header bytes: a body of 10 gives a length field of 16, 0x0010. It
// must match what the caller appends, since ParseKnxnetIpHeader refuses a datagram whose length
// field differs from its size, and the total must fit in 16 bits.
void Header(KnxnetIpService service, std::size_t body,
            std::vector<unsigned char>* out) {
  const std::size_t total = kHeaderSize + body;
  const unsigned type = static_cast<unsigned>(service);
  // Room for the body is reserved too, so the appends that follow need not reallocate.
  out->reserve(total);
  out->push_back(kHeaderSize);
  out->push_back(kVersion);
  out->push_back(static_cast<unsigned char>(type >> 8));
  out->push_back(static_cast<unsigned char>(type));
  out->push_back(static_cast<unsigned char>(total >> 8));
  out->push_back(static_cast<unsigned char>(total));
}

// Writes UDP as the protocol in every block, though ReadEndpoint accepts TCP too.
void Endpoint(const KnxnetIpEndpoint& endpoint,
              std::vector<unsigned char>* out) {
  out->push_back(kHpaiSize);
  out->push_back(kHpaiUdp);
  for (int shift = 24; shift >= 0; shift -= 8) {
    out->push_back(static_cast<unsigned char>(endpoint.ip >> shift));
  }
  out->push_back(static_cast<unsigned char>(endpoint.port >> 8));
  out->push_back(static_cast<unsigned char>(endpoint.port));
}

// The connection state request and the disconnect request differ only in their service. Each is 16
// bytes: the header, the channel, a zero byte and the endpoint block of 8.
std::vector<unsigned char> ChannelRequest(KnxnetIpService service,
                                          std::uint8_t channel,
                                          const KnxnetIpEndpoint& control) {
  std::vector<unsigned char> out;
  Header(service, 2 + kHpaiSize, &out);
  out.push_back(channel);
  out.push_back(0);
  Endpoint(control, &out);
  return out;
}

// The APDU must not be empty, because the length field holds its size less one. An APDU of 2 bytes
// gives 1; one of 16 gives 15, the most a standard frame carries, and 17 bytes make the frame
// extended.
std::vector<unsigned char> CemiGroupMessage(
    unsigned char code, std::uint16_t source, std::uint16_t destination,
    const std::vector<unsigned char>& apdu) {
  // Control field 1: standard (bit 7) or extended frame, no repetition
  // (bit 5), broadcast (bit 4), low priority (bits 2-3). Control field 2: a
  // group address (bit 7), hop count 6.
  const bool standard = apdu.size() <= 16;
  // The 0x00 after the code says that no additional information follows, so the control fields
  // come next. 0xBC and 0x3C differ only in bit 7, the frame type.
  std::vector<unsigned char> out = {
      code,
      0x00,
      static_cast<unsigned char>(standard ? 0xBC : 0x3C),
      0xE0,
      static_cast<unsigned char>(source >> 8),
      static_cast<unsigned char>(source),
      static_cast<unsigned char>(destination >> 8),
      static_cast<unsigned char>(destination),
      static_cast<unsigned char>(apdu.size() - 1)};
  out.insert(out.end(), apdu.begin(), apdu.end());
  return out;
}

}  // namespace

// Sets service only on success and does not ask whether it is a known one; that is left to the
// caller.
bool ParseKnxnetIpHeader(const unsigned char* bytes, std::size_t size,
                         unsigned* service, std::string* error) {
  if (size < kHeaderSize) {
    *error = "a datagram of " + ByteCount(size) + " is shorter than a header";
    return false;
  }
  if (bytes[0] != kHeaderSize || bytes[1] != kVersion) {
    *error = "header length " + HexCode(bytes[0], 2) + ", version " +
             HexCode(bytes[1], 2) + " (0x06, 0x10 expected)";
    return false;
  }
  const std::size_t total = ReadWord(bytes + 4);
  if (total != size) {
    *error = "total length " + ByteCount(total) + ", the datagram holds " +
             ByteCount(size);
    return false;
  }
  *service = ReadWord(bytes + 2);
  return true;
}

// For a body that is already laid out: it is copied as it is and not checked against the service.
std::vector<unsigned char> KnxnetIpDatagramOf(KnxnetIpService service,
                                              const unsigned char* body,
                                              std::size_t body_size) {
  std::vector<unsigned char> out;
  Header(service, body_size, &out);
  out.insert(out.end(), body, body + body_size);
  return out;
}

// After a tunnelling request, datagram->cemi points into bytes, which must stay alive and
// unchanged as long as it is used. A false return from a later check can leave the datagram partly
// filled.
bool ParseKnxnetIpDatagram(const unsigned char* bytes, std::size_t size,
                           KnxnetIpDatagram* datagram, std::string* error) {
  unsigned service = 0;
  if (!ParseKnxnetIpHeader(bytes, size, &service, error)) return false;
  const char* name = KnxnetIpServiceName(service);
  // The two requests named here have names but are sent by a client, not received. Routing
  // services get past this test and are refused by the default case of the switch.
  if (*name == '\0' ||
      service == static_cast<unsigned>(KnxnetIpService::kConnectRequest) ||
      service ==
          static_cast<unsigned>(KnxnetIpService::kConnectionStateRequest)) {
    *error =
        "service " + HexCode(service, 4) + " is none a tunnel client takes";
    return false;
  }
  const unsigned char* body = bytes + kHeaderSize;
  const std::size_t body_size = size - kHeaderSize;
  // Writes the reason and returns false, so a case can leave with it in one statement.
  const auto wrong_size = [&](std::size_t expected) {
    *error = std::string(name) + " of " + ByteCount(body_size) + " after the " +
             "header (" + ByteCount(expected) + " expected)";
    return false;
  };
  *datagram = KnxnetIpDatagram{};
  datagram->service = static_cast<KnxnetIpService>(service);
  switch (datagram->service) {
    case KnxnetIpService::kConnectResponse: {
      if (body_size < 2) return wrong_size(2);
      datagram->channel = body[0];
      datagram->status = body[1];
      // Tested before the longer body is asked for, so a refusal may be just 2 bytes. True means
      // that the datagram was read, not that the connection stands: the caller has to look at
      // status.
      if (datagram->status != 0) return true;  // what follows is not used
      // With 2 + 8 + 4 = 14 bytes there, the endpoint block and crd[0] to crd[3] all lie inside
      // the body.
      if (body_size < 2 + kHpaiSize + 4) return wrong_size(2 + kHpaiSize + 4);
      if (!ReadEndpoint(body + 2, body_size - 2, &datagram->data_endpoint,
                        error)) {
        *error = std::string(name) + ": " + *error;
        return false;
      }
      const unsigned char* crd = body + 2 + kHpaiSize;
      const std::size_t crd_size = body_size - 2 - kHpaiSize;
      // The block has to end where the body ends: with a body of 14 bytes, crd_size is 4 and
      // crd[0] must be 4.
      if (crd[0] != crd_size || crd_size < 4) {
        *error = std::string(name) + ": its connection response block says " +
                 ByteCount(crd[0]) + ", " + ByteCount(crd_size) + " are left";
        return false;
      }
      if (crd[1] != kTunnelConnection) {
        *error = std::string(name) + ": connection type " + HexCode(crd[1], 2) +
                 " (a tunnel is 0x04)";
        return false;
      }
      datagram->individual_address =
          static_cast<std::uint16_t>(ReadWord(crd + 2));
      return true;
    }
    case KnxnetIpService::kConnectionStateResponse:
    case KnxnetIpService::kDisconnectResponse:
      if (body_size != 2) return wrong_size(2);
      datagram->channel = body[0];
      datagram->status = body[1];
      return true;
    case KnxnetIpService::kDisconnectRequest: {
      if (body_size != 2 + kHpaiSize) return wrong_size(2 + kHpaiSize);
      datagram->channel = body[0];
      // The endpoint is checked for its form and then dropped; the channel alone is reported.
      KnxnetIpEndpoint ignored;
      if (!ReadEndpoint(body + 2, kHpaiSize, &ignored, error)) {
        *error = std::string(name) + ": " + *error;
        return false;
      }
      return true;
    }
    case KnxnetIpService::kTunnellingRequest:
    case KnxnetIpService::kTunnellingAck: {
      const bool ack = datagram->service == KnxnetIpService::kTunnellingAck;
      // An ack is the connection header and nothing more. A request needs at least 2 bytes behind
      // it, the message code and the length of the additional information, which CemiGroupApdu
      // reads.
      if (ack ? body_size != kConnectionHeaderSize
              : body_size < kConnectionHeaderSize + 2) {
        return wrong_size(ack ? kConnectionHeaderSize
                              : kConnectionHeaderSize + 2);
      }
      if (body[0] != kConnectionHeaderSize) {
        *error = std::string(name) + ": its connection header says " +
                 ByteCount(body[0]) + " (4 expected)";
        return false;
      }
      datagram->channel = body[1];
      datagram->sequence = body[2];
      datagram->status = body[3];
      if (!ack) {
        // The fourth byte is a status only in an ack; in a request it is reserved and must not
        // look like an error.
        datagram->status = 0;
        datagram->cemi = body + kConnectionHeaderSize;
        datagram->cemi_size = body_size - kConnectionHeaderSize;
      }
      return true;
    }
    default:
      break;
  }
  *error = "service " + HexCode(service, 4) + " is none a tunnel client takes";
  return false;
}

// The control endpoint goes before the data endpoint, as the two blocks are told apart by position
// only. The body is 2 * 8 + 4 = 20 bytes, the datagram 26.
std::vector<unsigned char> KnxnetIpConnectRequest(
    const KnxnetIpEndpoint& control, const KnxnetIpEndpoint& data) {
  std::vector<unsigned char> out;
  Header(KnxnetIpService::kConnectRequest, 2 * kHpaiSize + 4, &out);
  Endpoint(control, &out);
  Endpoint(data, &out);
  // The connection request block: a tunnel on the link layer.
  out.insert(out.end(), {4, kTunnelConnection, kTunnelLinkLayer, 0});
  return out;
}

std::vector<unsigned char> KnxnetIpConnectionStateRequest(
    std::uint8_t channel, const KnxnetIpEndpoint& control) {
  return ChannelRequest(KnxnetIpService::kConnectionStateRequest, channel,
                        control);
}

std::vector<unsigned char> KnxnetIpDisconnectRequest(
    std::uint8_t channel, const KnxnetIpEndpoint& control) {
  return ChannelRequest(KnxnetIpService::kDisconnectRequest, channel, control);
}

std::vector<unsigned char> KnxnetIpDisconnectResponse(std::uint8_t channel,
                                                      std::uint8_t status) {
  std::vector<unsigned char> out;
  Header(KnxnetIpService::kDisconnectResponse, 2, &out);
  out.push_back(channel);
  out.push_back(status);
  return out;
}

// A cEMI message with a 2-byte APDU is 11 bytes long, which makes 6 + 4 + 11 = 21 in all.
std::vector<unsigned char> KnxnetIpTunnellingRequest(
    std::uint8_t channel, std::uint8_t sequence,
    const std::vector<unsigned char>& cemi) {
  std::vector<unsigned char> out;
  Header(KnxnetIpService::kTunnellingRequest,
         kConnectionHeaderSize + cemi.size(), &out);
  out.insert(out.end(), {kConnectionHeaderSize, channel, sequence, 0});
  out.insert(out.end(), cemi.begin(), cemi.end());
  return out;
}

// The channel and sequence are those of the request being acknowledged, by which its sender
// matches the two.
std::vector<unsigned char> KnxnetIpTunnellingAck(std::uint8_t channel,
                                                 std::uint8_t sequence,
                                                 std::uint8_t status) {
  std::vector<unsigned char> out;
  Header(KnxnetIpService::kTunnellingAck, kConnectionHeaderSize, &out);
  out.insert(out.end(), {kConnectionHeaderSize, channel, sequence, status});
  return out;
}

std::vector<unsigned char> CemiGroupRequest(
    std::uint16_t source, std::uint16_t destination,
    const std::vector<unsigned char>& apdu) {
  // 0x11 is cEMI's L_Data.req, a message to be sent on the bus.
  return CemiGroupMessage(0x11, source, destination, apdu);
}

std::vector<unsigned char> CemiGroupIndication(
    std::uint16_t source, std::uint16_t destination,
    const std::vector<unsigned char>& apdu) {
  // 0x29 is cEMI's L_Data.ind, a message received from the bus. Apart from this code the bytes
  // equal those of CemiGroupRequest.
  return CemiGroupMessage(0x29, source, destination, apdu);
}

// For 0x24 the text is "no more connections (E_NO_MORE_CONNECTIONS, 0x24)".
std::string KnxnetIpStatusText(std::uint8_t status) {
  static const struct {
    std::uint8_t code;
    const char* words;
    const char* name;
  } kStatuses[] = {
      {0x00, "no error", "E_NO_ERROR"},
      {0x01, "host protocol type not supported", "E_HOST_PROTOCOL_TYPE"},
      {0x02, "protocol version not supported", "E_VERSION_NOT_SUPPORTED"},
      {0x04, "sequence number out of order", "E_SEQUENCE_NUMBER"},
      {0x21, "no connection with that channel id", "E_CONNECTION_ID"},
      {0x22, "connection type not supported", "E_CONNECTION_TYPE"},
      {0x23, "connection option not supported", "E_CONNECTION_OPTION"},
      {0x24, "no more connections", "E_NO_MORE_CONNECTIONS"},
      {0x25, "no more unique connections", "E_NO_MORE_UNIQUE_CONNECTIONS"},
      {0x26, "data connection error", "E_DATA_CONNECTION"},
      {0x27, "KNX connection error", "E_KNX_CONNECTION"},
      {0x29, "tunnelling layer not supported", "E_TUNNELLING_LAYER"},
  };
  for (const auto& s : kStatuses) {
    if (s.code == status) {
      return std::string(s.words) + " (" + s.name + ", " + HexCode(status, 2) +
             ")";
    }
  }
  // A code without an entry still gets a text: 0x30 gives "status 0x30".
  return "status " + HexCode(status, 2);
}

// The frame must have been parsed from these same bytes, since addresses and control come from it
// and the APDU from cemi.
GroupApdu CemiGroupApdu(const Frame& frame, const unsigned char* cemi,
                        std::size_t size) {
  // The message code and the length of the additional information, the
  // information, two control fields, the addresses and the length field:
  // the APDU is the rest (ParseCemiFrame checked that the length field
  // says so).
  const std::size_t apdu_at = 2 + std::size_t{cemi[1]} + 7;
  // Without additional information the APDU starts at 2 + 0 + 7 = 9, just behind the nine bytes
  // CemiGroupMessage writes before it; with 4 bytes of information it starts at 13.
  GroupApdu apdu;
  apdu.source = frame.telegram.source;
  apdu.destination = frame.telegram.destination;
  // If nothing follows the length field, bytes stays empty; the test also keeps the start of the
  // range from lying behind its end.
  if (apdu_at < size) apdu.bytes.assign(cemi + apdu_at, cemi + size);
  apdu.control = frame.control;
  return apdu;
}

}  // namespace morvane_value
