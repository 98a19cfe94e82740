// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// morvane-knxd-client: a small KNX client on knxd. It watches the group
// addresses of one room, decodes what is written to them with GroupValue,
// and answers every switching of the light with its status telegram.
//
//   morvane-knxd-client URL [COUNT]
//
// URL is knxd's, as its own clients take it: local:/run/knxd or
// ip:HOST[:PORT]. With COUNT it ends after COUNT telegrams to the watched
// addresses. Watched addresses:
//   1/0/1  light switch   DPT 1.001  answered with the status on 1/0/11
//   1/0/2  temperature    DPT 9.001
//   1/0/3  blind position DPT 5.001

#include <eibclient.h>
#include <morvane/binary_data.h>
#include <morvane/group_value.h>
#include <morvane/group_value_exception.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Group addresses in their three-level form main/middle/sub.
constexpr eibaddr_t Group(unsigned main, unsigned middle, unsigned sub) {
  return static_cast<eibaddr_t>(main << 11 | middle << 8 | sub);
}

const eibaddr_t kLight = Group(1, 0, 1);
const eibaddr_t kLightStatus = Group(1, 0, 11);
const eibaddr_t kTemperature = Group(1, 0, 2);
const eibaddr_t kBlind = Group(1, 0, 3);

// APDU: the first two bytes hold the TPCI and the APCI; a group write has
// APCI 0x80 in the second byte. Values of up to 6 bits travel in the low
// bits of that byte, longer values in the bytes after it.
const int kApciWrite = 0x80;

bool IsWrite(const unsigned char* apdu, int length) {
  return length >= 2 && (apdu[0] & 0x03) == 0 && (apdu[1] & 0xC0) == kApciWrite;
}

// The payload of a received APDU as a GroupValue. A value in the APCI has
// no size of its own (any getter of up to 6 bits reads it); data bytes
// define 8 bits each, so a getter of another size throws.
Morvane::GroupValue Payload(const unsigned char* apdu, int length) {
  if (length == 2) {
    const unsigned char small = apdu[1] & 0x3F;
    return Morvane::GroupValue(Morvane::BinaryData(&small, 1), 0);
  }
  const unsigned int bytes = static_cast<unsigned int>(length - 2);
  return Morvane::GroupValue(Morvane::BinaryData(apdu + 2, bytes), 8 * bytes);
}

// Sends the light's status: a boolean, so its value rides in the APCI.
bool SendStatus(EIBConnection* knxd, bool on) {
  Morvane::GroupValue status;
  status.SetAsBoolean(on);
  const unsigned char apdu[2] = {
      0x00, static_cast<unsigned char>(kApciWrite |
                                       status.GetRawData().GetUInt8Value(0))};
  return EIBSendGroup(knxd, kLightStatus, sizeof apdu, apdu) != -1;
}

// Prints one watched telegram; false when it is not one.
bool Handle(EIBConnection* knxd, eibaddr_t destination,
            const Morvane::GroupValue& value) {
  if (destination == kLight) {
    const bool on = value.GetAsBoolean();
    std::printf("light %s\n", on ? "on" : "off");
    if (!SendStatus(knxd, on)) std::fprintf(stderr, "status not sent\n");
  } else if (destination == kTemperature) {
    std::printf("temperature %.2f °C\n", value.GetAsFloat16());
  } else if (destination == kBlind) {
    std::printf("blind %.0f %%\n", value.GetAsUnsigned8() * 100.0 / 255.0);
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: morvane-knxd-client URL [COUNT]\n");
    return 2;
  }
  const long count = argc == 3 ? std::atol(argv[2]) : -1;
  EIBConnection* knxd = EIBSocketURL(argv[1]);
  if (knxd == nullptr) {
    std::fprintf(stderr, "cannot connect to knxd at %s\n", argv[1]);
    return 1;
  }
  if (EIBOpen_GroupSocket(knxd, 0) == -1) {
    std::fprintf(stderr, "knxd at %s opened no group socket\n", argv[1]);
    EIBClose(knxd);
    return 1;
  }
  std::printf("listening on %s\n", argv[1]);
  std::fflush(stdout);

  int status = 0;
  for (long handled = 0; count < 0 || handled < count;) {
    unsigned char apdu[256];
    eibaddr_t source = 0, destination = 0;
    const int length =
        EIBGetGroup_Src(knxd, sizeof apdu, apdu, &source, &destination);
    if (length == -1) {
      std::fprintf(stderr, "knxd closed the connection\n");
      status = 1;
      break;
    }
    if (!IsWrite(apdu, length)) continue;
    try {
      if (Handle(knxd, destination, Payload(apdu, length))) ++handled;
    } catch (const Morvane::GroupValueException& e) {
      // A payload of another size than the address's type.
      std::printf("telegram to %u/%u/%u of the wrong size: %s\n",
                  destination >> 11, (destination >> 8) & 7, destination & 0xFF,
                  e.what());
      ++handled;
    }
    std::fflush(stdout);
  }
  EIBClose(knxd);
  return status;
}
