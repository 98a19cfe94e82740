// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Fuzz target: the KNXnet/IP datagram readers of morvane-value's tunnel
// and of its routing on hostile bytes. A datagram accepted has its fields
// inside the bytes (the cEMI message of a TUNNELLING_REQUEST or a
// ROUTING_INDICATION within them, a known service); that cEMI message goes
// through the frame reader as the link hands it on, and an accepted
// acknowledgement, disconnect response, ROUTING_BUSY or
// ROUTING_LOST_MESSAGE is made again by the builders byte for byte. No
// datagram is both the tunnel's and routing's.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "telegrams/frame.h"
#include "telegrams/knxnetip_frame.h"
#include "telegrams/knxnetip_routing.h"

using morvane_value::Frame;
using morvane_value::KnxnetIpDatagram;
using morvane_value::KnxnetIpService;
using morvane_value::RoutingDatagram;

namespace {

// A cEMI message a datagram carries: read as the links read it, and a
// telegram's APDU taken from its end as they take it.
void CheckCemi(const unsigned char* cemi, std::size_t size) {
  Frame frame;
  std::string error;
  if (!morvane_value::ParseCemiFrame(cemi, size, &frame, &error)) return;
  FUZZ_CHECK(frame.kind != Frame::Kind::kTelegram || frame.control.known,
             "a cEMI telegram without its control fields");
  if (frame.kind != Frame::Kind::kTelegram ||
      std::string(frame.control.message_code).compare(0, 6, "L_Data") != 0) {
    return;
  }
  const morvane_value::GroupApdu apdu =
      morvane_value::CemiGroupApdu(frame, cemi, size);
  FUZZ_CHECK(!apdu.bytes.empty() && apdu.bytes.size() < size &&
                 std::equal(apdu.bytes.begin(), apdu.bytes.end(),
                            cemi + size - apdu.bytes.size()),
             "the APDU is not the end of the cEMI message");
}

void CheckRouting(const unsigned char* bytes, std::size_t size,
                  bool tunnel_accepted) {
  RoutingDatagram datagram;
  std::string error;
  if (!morvane_value::ParseRoutingDatagram(bytes, size, &datagram, &error)) {
    FUZZ_CHECK(!error.empty(), "a routing datagram refused without a reason");
    return;
  }
  FUZZ_CHECK(!tunnel_accepted, "a datagram both the tunnel's and routing's");
  FUZZ_CHECK(size >= 6 && bytes[0] == 6 && bytes[1] == 0x10 &&
                 (std::size_t{bytes[4]} << 8 | bytes[5]) == size,
             "a routing datagram accepted with a wrong header");
  const std::vector<unsigned char> whole(bytes, bytes + size);
  switch (datagram.service) {
    case KnxnetIpService::kRoutingIndication: {
      FUZZ_CHECK(datagram.cemi == bytes + 6 && datagram.cemi_size + 6 == size &&
                     datagram.cemi_size > 0,
                 "the cEMI message is not the rest of the datagram");
      CheckCemi(datagram.cemi, datagram.cemi_size);
      break;
    }
    case KnxnetIpService::kRoutingBusy:
      FUZZ_CHECK(morvane_value::KnxnetIpRoutingBusy(datagram.device_state,
                                                    datagram.wait_ms,
                                                    datagram.control) == whole,
                 "a ROUTING_BUSY read is not made again");
      break;
    case KnxnetIpService::kRoutingLostMessage:
      FUZZ_CHECK(morvane_value::KnxnetIpRoutingLostMessage(
                     datagram.device_state, datagram.lost) == whole,
                 "a ROUTING_LOST_MESSAGE read is not made again");
      break;
    default:
      FUZZ_CHECK(false, "a routing datagram of service %u accepted",
                 static_cast<unsigned>(datagram.service));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const unsigned char* bytes = data;
  KnxnetIpDatagram datagram;
  std::string error;
  if (!morvane_value::ParseKnxnetIpDatagram(bytes, size, &datagram, &error)) {
    FUZZ_CHECK(!error.empty(), "a datagram refused without a reason");
    CheckRouting(bytes, size, false);
    return 0;
  }
  CheckRouting(bytes, size, true);
  FUZZ_CHECK(size >= 6 && bytes[0] == 6 && bytes[1] == 0x10 &&
                 (std::size_t{bytes[4]} << 8 | bytes[5]) == size,
             "a datagram accepted with a wrong header");
  const std::vector<unsigned char> whole(bytes, bytes + size);
  switch (datagram.service) {
    case KnxnetIpService::kTunnellingRequest: {
      FUZZ_CHECK(datagram.cemi == bytes + 10 && datagram.cemi_size + 10 == size,
                 "the cEMI message is not the rest of the datagram");
      CheckCemi(datagram.cemi, datagram.cemi_size);
      break;
    }
    case KnxnetIpService::kTunnellingAck:
      FUZZ_CHECK(
          morvane_value::KnxnetIpTunnellingAck(
              datagram.channel, datagram.sequence, datagram.status) == whole,
          "an acknowledgement read is not made again");
      break;
    case KnxnetIpService::kDisconnectResponse:
      FUZZ_CHECK(morvane_value::KnxnetIpDisconnectResponse(
                     datagram.channel, datagram.status) == whole,
                 "a disconnect response read is not made again");
      break;
    case KnxnetIpService::kConnectResponse:
    case KnxnetIpService::kConnectionStateResponse:
    case KnxnetIpService::kDisconnectRequest:
      FUZZ_CHECK(datagram.cemi == nullptr, "a cEMI message outside a request");
      break;
    default:
      FUZZ_CHECK(false, "a datagram of service %u accepted",
                 static_cast<unsigned>(datagram.service));
  }
  (void)morvane_value::KnxnetIpStatusText(datagram.status);
  return 0;
}
