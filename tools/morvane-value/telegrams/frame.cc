// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// cEMI and TP1 frame layouts.

#include "telegrams/frame.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "telegrams/apdu.h"
#include "telegrams/big_endian.h"
#include "text/message_words.h"

namespace morvane_value {
namespace {

constexpr bool kLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

enum CemiCode : unsigned char {
  kLDataReq = 0x11,
  kLDataCon = 0x2E,
  kLDataInd = 0x29,
  kLBusmonInd = 0x2B,
};

std::string ByteText(unsigned char b) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", b);
  return text;
}

const char* MessageCodeName(unsigned char code) {
  switch (code) {
    case kLDataReq:
      return "L_Data.req";
    case kLDataCon:
      return "L_Data.con";
    case kLDataInd:
      return "L_Data.ind";
    default:
      return "L_Busmon.ind";
  }
}

// The control fields as TP1 and cEMI share them: priority in bits 2-3 and
// the repeat flag (0: repeated) in bit 5 of the first, the hop count in
// bits 4-6 of the address type octet.
void ReadControl(unsigned char control, unsigned char address_type,
                 bool extended, Frame::Control* out) {
  static constexpr const char* kPriorities[] = {"system", "normal", "urgent",
                                                "low"};
  out->known = true;
  out->priority = kPriorities[(control >> 2) & 3u];
  out->repeated = (control & 0x20) == 0;
  out->hop_count = (address_type >> 4) & 7u;
  out->extended = extended;
}

// The bytes xor-ed together. A frame is a few of them: up to sixteen (a
// standard frame is 8 to 23) in two words, the second shifted clear of the
// bytes the first holds; longer ones eight at a time.
unsigned char XorOf(const unsigned char* bytes, std::size_t size) {
  std::uint64_t wide = 0;
  if (size >= 8 && size <= 16) {
    std::uint64_t first, last;
    std::memcpy(&first, bytes, sizeof first);
    std::memcpy(&last, bytes + size - 8, sizeof last);
    // The word's low bytes come first in memory on a little-endian machine,
    // its high bytes on a big-endian one: shifted out either way.
    const unsigned int shared = static_cast<unsigned int>(16 - size) * 8;
    if (shared < 64) {
      wide = first ^ (kLittleEndian ? last >> shared : last << shared);
    } else {
      wide = first;
    }
  } else {
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes + i, sizeof word);
      wide ^= word;
    }
    for (; i < size; ++i) wide ^= bytes[i];
  }
  wide ^= wide >> 32;
  wide ^= wide >> 16;
  wide ^= wide >> 8;
  return static_cast<unsigned char>(wide);
}

// The addresses and APDU of a frame whose header has been read: apdu_length
// is the length field (APDU bytes minus one), at is where the APDU starts,
// tail the bytes expected after it.
// The messages of a frame that cannot be read, out of the way of those
// that can: each false, with the message in error.
[[gnu::cold, gnu::noinline]] bool LengthFault(std::size_t size, std::size_t at,
                                              unsigned int apdu_length,
                                              std::size_t tail,
                                              std::string* error) {
  *error =
      "length field says " + ByteCount(apdu_length + 1) +
      " of APDU, the frame holds " +
      (size > at + tail ? ByteCount(size - at - tail) : std::string("none"));
  return false;
}

[[gnu::cold, gnu::noinline]] bool ApduFault(std::string* error) {
  *error = "APDU: " + *error;
  return false;
}

[[gnu::cold, gnu::noinline]] bool CutShort(std::size_t size,
                                           std::string* error) {
  *error = "TP1 frame of " + ByteCount(size) + " is cut short";
  return false;
}

[[gnu::cold, gnu::noinline]] bool ControlFault(unsigned char control,
                                               std::string* error) {
  *error = "byte " + ByteText(control) + " is no TP1 control field";
  return false;
}

[[gnu::cold, gnu::noinline]] bool CheckFault(const unsigned char* bytes,
                                             std::size_t size,
                                             unsigned char check,
                                             std::string* error) {
  *error = "check byte " + ByteText(bytes[size - 1]) + " is wrong (" +
           ByteText(static_cast<unsigned char>(~(check ^ bytes[size - 1]))) +
           " expected)";
  return false;
}

// A frame of one byte: a TP1 acknowledge, or false with the message in
// error.
[[gnu::noinline]] bool ReadAcknowledge(unsigned char control, Frame* frame,
                                       std::string* error) {
  static const struct {
    unsigned char byte;
    const char* what;
  } kAcknowledges[] = {
      {0xCC, "ack"}, {0x0C, "nak"}, {0xC0, "busy"}, {0x00, "nak+busy"}};
  for (const auto& a : kAcknowledges) {
    if (control == a.byte) {
      frame->kind = Frame::Kind::kAcknowledge;
      frame->what = a.what;
      return true;
    }
  }
  *error = "byte " + ByteText(control) + " is no TP1 acknowledge";
  return false;
}

bool ReadBody(const unsigned char* bytes, std::size_t size, std::size_t at,
              unsigned int apdu_length, std::size_t tail, Frame* frame,
              std::string* error) {
  const std::size_t expected = at + apdu_length + 1 + tail;
  if (size != expected) return LengthFault(size, at, apdu_length, tail, error);
  frame->kind = Frame::Kind::kTelegram;
  if (!ParseApdu(bytes + at, apdu_length + 1, &frame->telegram, error)) {
    return ApduFault(error);
  }
  return true;
}

}  // namespace

bool ParseCemiFrame(const unsigned char* bytes, std::size_t size, Frame* frame,
                    std::string* error) {
  if (size < 2) {
    *error = "cEMI message of " + ByteCount(size) + " is cut short";
    return false;
  }
  const unsigned char code = bytes[0];
  const std::size_t info_end = 2 + std::size_t{bytes[1]};
  if (size < info_end) {
    *error =
        "additional information of " + ByteCount(bytes[1]) + " is cut short";
    return false;
  }
  if (code == kLBusmonInd) {
    if (!ParseTp1Frame(bytes + info_end, size - info_end, frame, error)) {
      return false;
    }
    frame->control.message_code = MessageCodeName(code);
    return true;
  }
  if (code != kLDataReq && code != kLDataCon && code != kLDataInd) {
    *error = "cEMI message code " + ByteText(code) + " is no data frame";
    return false;
  }
  // ctrl1 ctrl2 source(2) destination(2) length, then the APDU.
  const std::size_t at = info_end + 7;
  if (size < at) {
    *error =
        "cEMI data frame of " + ByteCount(size - info_end) + " is cut short";
    return false;
  }
  Telegram& t = frame->telegram;
  t.source = ReadWord(bytes + info_end + 2);
  t.destination = ReadWord(bytes + info_end + 4);
  t.group = (bytes[info_end + 1] & 0x80) != 0;
  frame->control = {};
  ReadControl(bytes[info_end], bytes[info_end + 1],
              (bytes[info_end] & 0x80) == 0, &frame->control);
  frame->control.message_code = MessageCodeName(code);
  frame->control.frame_format = bytes[info_end + 1] & 0x0F;
  return ReadBody(bytes, size, at, bytes[at - 1], 0, frame, error);
}

bool ParseTp1Frame(const unsigned char* bytes, std::size_t size, Frame* frame,
                   std::string* error) {
  if (size == 0) {
    *error = "empty TP1 frame";
    return false;
  }
  const unsigned char control = bytes[0];
  frame->control = {};
  if (size == 1) return ReadAcknowledge(control, frame, error);
  if (control == 0xF0) {
    frame->kind = Frame::Kind::kPoll;
    return true;
  }
  const unsigned char check = XorOf(bytes, size);
  const bool standard = (control & 0xD3) == 0x90;
  const bool extended = (control & 0xD3) == 0x10;
  if (!standard && !extended) return ControlFault(control, error);
  // standard: ctrl source(2) destination(2) address-type/hops/length;
  // extended: ctrl ctrl-extended source(2) destination(2) length.
  const std::size_t at = standard ? 6 : 7;
  if (size < at + 1) return CutShort(size, error);
  Telegram& t = frame->telegram;
  const std::size_t addresses = standard ? 1 : 2;
  t.source = ReadWord(bytes + addresses);
  t.destination = ReadWord(bytes + addresses + 2);
  t.group = ((standard ? bytes[5] : bytes[1]) & 0x80) != 0;
  ReadControl(control, standard ? bytes[5] : bytes[1], extended,
              &frame->control);
  if (extended) frame->control.frame_format = bytes[1] & 0x0F;
  const unsigned int length = standard ? (bytes[5] & 0x0Fu) : bytes[6];
  if (!ReadBody(bytes, size, at, length, 1, frame, error)) return false;
  if (check != 0xFF) return CheckFault(bytes, size, check, error);
  return true;
}

bool ParseAnyFrame(const unsigned char* bytes, std::size_t size, Frame* frame,
                   std::string* error) {
  if (size != 0) {
    switch (bytes[0]) {
      case kLDataReq:
      case kLDataCon:
      case kLDataInd:
      case kLBusmonInd:
        return ParseCemiFrame(bytes, size, frame, error);
      default:
        break;
    }
  }
  return ParseTp1Frame(bytes, size, frame, error);
}

}  // namespace morvane_value
