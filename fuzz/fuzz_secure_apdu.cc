// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Fuzz target: the secure APDUs of KNX Data Secure (morvane-value's
// telegrams/secure_apdu.h) on hostile bytes. The first byte chooses what
// the rest is:
//   0: a frame's source, destination and frame format, a choice of key,
//      and the APDU. Whatever it is, the status must agree with the bytes:
//      not secure exactly when the APCI is not 0x3F1, too short exactly
//      below 13 bytes, an opened APDU 13 bytes shorter than the secure one
//      and readable by ParseApdu, a replay only when opened.
//   1: a frame, a sequence number, a control field, a TPCI and a plain
//      APDU, sealed with the test sealer (tools/morvane-value/tests/
//      secure_seal.h): it must open to the same APDU, fail once a bit of
//      its MAC is flipped, and be a replay the second time.
//   2: as 0, through a keyring's KeyringDecryptor (a group with a key, a
//      group without, a device's sequence number seeded): the same status
//      as opening with the key directly.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "projects/keyring.h"
#include "secure_seal.h"
#include "telegrams/apdu.h"
#include "telegrams/secure_apdu.h"

namespace {

using morvane_fuzz::Hex;
using morvane_fuzz::Input;
using morvane_value::SecureFrame;
using morvane_value::SecureKey;
using morvane_value::SecureResult;
using morvane_value::SecureStatus;

const SecureKey kKey = {0xDF, 0xDF, 0x23, 0xA5, 0x9F, 0xBB, 0x40, 0x40,
                        0x40, 0x91, 0xD1, 0xC1, 0x62, 0x08, 0x7E, 0x8B};
const SecureKey kOtherKey = {0x18, 0x2C, 0x0B, 0x07, 0x64, 0xD2, 0x9D, 0x7A,
                             0x9D, 0x58, 0x61, 0x8C, 0x47, 0x60, 0xA8, 0x0F};

SecureFrame ReadFrame(Input& in) {
  SecureFrame frame;
  frame.source = static_cast<std::uint16_t>(in.Bits(2));
  frame.destination = static_cast<std::uint16_t>(in.Bits(2));
  frame.frame_format = static_cast<unsigned char>(in.Byte() & 0x0F);
  return frame;
}

std::vector<unsigned char> Rest(Input& in) {
  std::vector<unsigned char> bytes;
  while (!in.Empty()) bytes.push_back(in.Byte());
  return bytes;
}

void CheckResult(const std::vector<unsigned char>& apdu, const SecureKey* key,
                 const SecureResult& result) {
  const std::string bytes = Hex(apdu);
  const bool secure = morvane_value::IsSecureApdu(apdu.data(), apdu.size());
  FUZZ_CHECK((result.status == SecureStatus::kNotSecure) == !secure, "%s: %s",
             bytes.c_str(), SecureStatusText(result.status));
  FUZZ_CHECK((result.status == SecureStatus::kTooShort) ==
                 (secure && apdu.size() < morvane_value::kSecureOverhead),
             "%s: %s", bytes.c_str(), SecureStatusText(result.status));
  FUZZ_CHECK(!result.replay || result.status == SecureStatus::kOpened,
             "%s: a replay that is %s", bytes.c_str(),
             SecureStatusText(result.status));
  switch (result.status) {
    case SecureStatus::kOpened: {
      FUZZ_CHECK(key != nullptr, "%s opened without a key", bytes.c_str());
      FUZZ_CHECK(
          result.apdu.size() + morvane_value::kSecureOverhead == apdu.size(),
          "%s opened to %s", bytes.c_str(), Hex(result.apdu).c_str());
      morvane_value::Telegram telegram;
      std::string error;
      if (!morvane_value::ParseApdu(result.apdu.data(), result.apdu.size(),
                                    &telegram, &error)) {
        FUZZ_CHECK(!error.empty(), "refused without a message");
      }
      break;
    }
    case SecureStatus::kAuthenticatedOnly:
      FUZZ_CHECK(result.apdu == std::vector<unsigned char>(apdu.begin() + 9,
                                                           apdu.end() - 4),
                 "%s: authenticated only as %s", bytes.c_str(),
                 Hex(result.apdu).c_str());
      break;
    case SecureStatus::kNoKey:
      FUZZ_CHECK(key == nullptr, "%s: no key with a key", bytes.c_str());
      [[fallthrough]];
    default:
      FUZZ_CHECK(result.apdu.empty(), "%s: %s with bytes %s", bytes.c_str(),
                 SecureStatusText(result.status), Hex(result.apdu).c_str());
  }
}

const SecureKey* ChooseKey(Input& in) {
  switch (in.Byte() % 3) {
    case 0:
      return nullptr;
    case 1:
      return &kKey;
    default:
      return &kOtherKey;
  }
}

void CheckAny(Input& in) {
  const SecureFrame frame = ReadFrame(in);
  const SecureKey* key = ChooseKey(in);
  const std::vector<unsigned char> apdu = Rest(in);
  morvane_value::SequenceNumbers numbers;
  const SecureResult result = morvane_value::OpenSecureApdu(
      frame, apdu.data(), apdu.size(), key, &numbers);
  CheckResult(apdu, key, result);
}

void CheckSealed(Input& in) {
  const SecureFrame frame = ReadFrame(in);
  const std::uint64_t sequence = in.Bits(6);
  static const unsigned char kControls[] = {0x10, 0x90, 0x18, 0x98};
  const unsigned char control = kControls[in.Byte() % 4];
  // A data TPCI: its top bit clear.
  const unsigned char tpci = static_cast<unsigned char>(in.Byte() & 0x1F);
  const unsigned int flip = in.Byte();
  std::vector<unsigned char> plain = Rest(in);
  if (plain.size() > 255) plain.resize(255);
  const std::vector<unsigned char> sealed = morvane_value::SealSecureApdu(
      frame, plain, sequence, kKey, control, tpci);
  morvane_value::SequenceNumbers numbers;
  const SecureResult first = morvane_value::OpenSecureApdu(
      frame, sealed.data(), sealed.size(), &kKey, &numbers);
  FUZZ_CHECK(first.status == SecureStatus::kOpened && first.apdu == plain &&
                 first.parts.sequence_number == sequence && !first.replay,
             "%s sealed as %s: %s", Hex(plain).c_str(), Hex(sealed).c_str(),
             SecureStatusText(first.status));
  const SecureResult again = morvane_value::OpenSecureApdu(
      frame, sealed.data(), sealed.size(), &kKey, &numbers);
  FUZZ_CHECK(again.status == SecureStatus::kOpened && again.replay,
             "%s opened again: %s, replay %d", Hex(sealed).c_str(),
             SecureStatusText(again.status), again.replay ? 1 : 0);
  std::vector<unsigned char> changed = sealed;
  changed[changed.size() - 4 + (flip >> 3) % 4] ^=
      static_cast<unsigned char>(1u << (flip & 7));
  const SecureResult forged = morvane_value::OpenSecureApdu(
      frame, changed.data(), changed.size(), &kKey);
  FUZZ_CHECK(forged.status == SecureStatus::kMacMismatch,
             "%s with its MAC changed: %s", Hex(changed).c_str(),
             SecureStatusText(forged.status));
}

void CheckThroughKeyring(Input& in) {
  static const morvane_value::Keyring keyring = [] {
    morvane_value::Keyring k;
    k.groups.push_back({0x0400, kKey, {0x4009, 0x5001}});
    k.groups.push_back({0x0401, std::nullopt, {}});
    morvane_value::KeyringDevice device;
    device.address = 0x4009;
    device.sequence_number = 155806854915u;
    k.devices.push_back(device);
    return k;
  }();
  SecureFrame frame = ReadFrame(in);
  // Destinations fall on the keyring's groups often enough.
  frame.destination =
      static_cast<std::uint16_t>(0x0400 | (frame.destination & 3));
  const bool seed = in.Bool();
  const std::vector<unsigned char> apdu = Rest(in);
  morvane_value::KeyringDecryptor decryptor(keyring);
  if (seed) decryptor.SeedFromDevices();
  const SecureResult through = decryptor.Open(frame, apdu.data(), apdu.size());
  const SecureKey* key = frame.destination == 0x0400 ? &kKey : nullptr;
  const SecureResult direct =
      morvane_value::OpenSecureApdu(frame, apdu.data(), apdu.size(), key);
  CheckResult(apdu, key, through);
  FUZZ_CHECK(through.status == direct.status && through.apdu == direct.apdu,
             "%s: %s through the keyring, %s directly", Hex(apdu).c_str(),
             SecureStatusText(through.status), SecureStatusText(direct.status));
  if (through.status == SecureStatus::kOpened) {
    FUZZ_CHECK(
        through.replay == (seed && frame.source == 0x4009 &&
                           through.parts.sequence_number <= 155806854915u),
        "%s: replay %d", Hex(apdu).c_str(), through.replay ? 1 : 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  Input in(data + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
      CheckAny(in);
      break;
    case 1:
      CheckSealed(in);
      break;
    default:
      CheckThroughKeyring(in);
      break;
  }
  return 0;
}
