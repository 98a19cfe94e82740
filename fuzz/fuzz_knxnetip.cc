// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Fuzz target: the KNXnet/IP datagram reader of morvane-value's tunnel on
// hostile bytes. A datagram accepted has its fields inside the bytes (the
// cEMI message of a TUNNELLING_REQUEST within them, a known service);
// that cEMI message goes through the frame reader as the tunnel hands it
// on, and an accepted acknowledgement or disconnect response is made again
// by the builders byte for byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "telegrams/frame.h"
#include "telegrams/knxnetip_frame.h"

using morvane_value::Frame;
using morvane_value::KnxnetIpDatagram;
using morvane_value::KnxnetIpService;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const unsigned char* bytes = data;
  KnxnetIpDatagram datagram;
  std::string error;
  if (!morvane_value::ParseKnxnetIpDatagram(bytes, size, &datagram, &error)) {
    FUZZ_CHECK(!error.empty(), "a datagram refused without a reason");
    return 0;
  }
  FUZZ_CHECK(size >= 6 && bytes[0] == 6 && bytes[1] == 0x10 &&
                 (std::size_t{bytes[4]} << 8 | bytes[5]) == size,
             "a datagram accepted with a wrong header");
  const std::vector<unsigned char> whole(bytes, bytes + size);
  switch (datagram.service) {
    case KnxnetIpService::kTunnellingRequest: {
      FUZZ_CHECK(datagram.cemi == bytes + 10 && datagram.cemi_size + 10 == size,
                 "the cEMI message is not the rest of the datagram");
      Frame frame;
      std::string frame_error;
      if (morvane_value::ParseCemiFrame(datagram.cemi, datagram.cemi_size,
                                        &frame, &frame_error)) {
        FUZZ_CHECK(frame.kind != Frame::Kind::kTelegram || frame.control.known,
                   "a cEMI telegram without its control fields");
      }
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
