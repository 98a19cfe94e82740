// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Frames as recordings hold them: cEMI messages (L_Data.req/.con/.ind with a
// data frame, L_Busmon.ind with the TP1 frame as it was on the wire) and
// bare TP1 frames, each read into a telegram or an acknowledge.

#ifndef MORVANE_VALUE_TELEGRAMS_FRAME_H_
#define MORVANE_VALUE_TELEGRAMS_FRAME_H_

#include <cstddef>
#include <string>

#include "telegrams/telegram.h"

namespace morvane_value {

// The most bytes of a frame as a recording holds it: an L_Busmon.ind
// message with 255 bytes of additional information around an extended TP1
// frame of the longest APDU (a cEMI data frame is one byte shorter).
constexpr std::size_t kMaxFrameBytes = 2 + 255 + 7 + kMaxApduBytes + 1;

struct Frame {
  enum class Kind {
    kTelegram,     // a data frame: telegram holds it
    kAcknowledge,  // a TP1 acknowledge: what says which
    kPoll,         // a TP1 poll data frame, not decoded
  };
  Kind kind = Kind::kTelegram;
  Telegram telegram;
  const char* what = "";  // kAcknowledge: "ack", "nak", "busy", "nak+busy"

  // What the control fields of a data frame say; known is false where the
  // telegram came without them (from knxd's group socket).
  struct Control {
    bool known = false;
    // The cEMI message code ("L_Data.ind", "L_Data.req", "L_Data.con",
    // "L_Busmon.ind"); "" for a bare TP1 frame.
    const char* message_code = "";
    const char* priority = "";  // "system", "normal", "urgent", "low"
    unsigned int hop_count = 0;
    bool repeated = false;  // the repeat flag says the frame is a repetition
    bool extended = false;  // an extended frame (else a standard one)
    // The low four bits of the second control field (cEMI, extended TP1
    // frames): the extended frame format; 0 for a standard TP1 frame.
    unsigned char frame_format = 0;
  } control;
};

// A cEMI message; additional information of any length is skipped by its
// length field. False with a message in error for a truncated message, a
// length field that disagrees with the bytes, or a message code other than
// L_Data.req (0x11), L_Data.con (0x2E), L_Data.ind (0x29), L_Busmon.ind
// (0x2B).
bool ParseCemiFrame(const unsigned char* bytes, std::size_t size, Frame* frame,
                    std::string* error);

// A TP1 frame: an acknowledge byte, a standard or an extended data frame
// with its check byte, or a poll frame.
bool ParseTp1Frame(const unsigned char* bytes, std::size_t size, Frame* frame,
                   std::string* error);

// Either of the two, told apart by the first byte: the four cEMI message
// codes above are no TP1 control byte.
bool ParseAnyFrame(const unsigned char* bytes, std::size_t size, Frame* frame,
                   std::string* error);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TELEGRAMS_FRAME_H_
