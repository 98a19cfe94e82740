// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// cEMI and TP1 frames to telegrams: every layout, and every way a frame
// can be malformed.

#include "telegrams/frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hex_bytes.h"
#include "telegrams/apdu.h"

namespace morvane_value {
namespace {

std::string Describe(const Frame& f) {
  if (f.kind == Frame::Kind::kAcknowledge) return f.what;
  if (f.kind == Frame::Kind::kPoll) return "poll";
  const Telegram& t = f.telegram;
  std::string text = std::to_string(t.source) + (t.group ? " g" : " i") +
                     std::to_string(t.destination) + ' ' +
                     ServiceName(t.service);
  text += t.value_in_apci ? " apci" : " data";
  for (unsigned char b : t.data) text += ' ' + std::to_string(b);
  return text;
}

TEST(Frame, Layouts) {
  static const struct {
    const char* hex;
    const char* expected;
  } kCases[] = {
      // cEMI L_Data.ind, .con, .req; value in the APCI and after it.
      {"2900BCE01118092F010081", "4376 g2351 write apci 1"},
      {"2E00BCE011180A05030080 0C1A", "4376 g2565 write data 12 26"},
      {"1100BCE000000A05010000", "0 g2565 read data"},
      {"2900BCE0000A0A05010041", "10 g2565 response apci 1"},
      // additional information of any length is skipped.
      {"2906 0304 01020304 BCE0 1118 092F 01 0081", "4376 g2351 write apci 1"},
      // individual destination, and a control TPCI (T_Connect).
      {"2900B06011011105 00 80", "4353 i4357 other data"},
      // L_Busmon.ind with status and timestamp, then the TP1 frame.
      {"2B0903010506044BB27923BC11C8050DE10080F3", "4552 g1293 write apci 0"},
      {"2B0903010506044BB27923CC", "ack"},
      // TP1 standard and extended frames, acknowledges, poll.
      {"BC 00 04 0A 04 E1 00 81 29", "4 g2564 write apci 1"},
      {"BC 00 05 0A 05 E3 00 80 0C 1A 3C", "5 g2565 write data 12 26"},
      {"3C E0 00 05 0A 05 03 00 80 0C 1A BC", "5 g2565 write data 12 26"},
      {"CC", "ack"},
      {"0C", "nak"},
      {"C0", "busy"},
      {"00", "nak+busy"},
      {"F0 11 01 02", "poll"},
      // A read with bytes after it keeps them; other services keep all.
      {"2900BCE000000A05020000FF", "0 g2565 read data 255"},
      {"2900BCE000000A050203C0FF", "0 g2565 other data 192 255"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.hex);
    const std::vector<unsigned char> bytes = Bytes(c.hex);
    Frame frame;
    std::string error;
    ASSERT_TRUE(ParseAnyFrame(bytes.data(), bytes.size(), &frame, &error))
        << error;
    EXPECT_EQ(Describe(frame), c.expected);
  }
}

// The control fields: message code, priority, repeat flag, hop count,
// standard or extended.
TEST(Frame, ControlFields) {
  static const struct {
    const char* hex;
    const char* expected;
  } kCases[] = {
      {"2900BCE01118092F010081", "L_Data.ind low 6 once standard"},
      {"1100B46011011105 00 80", "L_Data.req normal 6 once standard"},
      {"2E009CD01118092F010081", "L_Data.con low 5 repeated standard"},
      {"2900 B4 00 1118 092F 01 0081", "L_Data.ind normal 0 once standard"},
      // A priority of system, an extended frame.
      {"2900 30 E0 1118 092F 01 0081", "L_Data.ind system 6 once extended"},
      {"2B0903010506044BB27923B811C8050DE10080F7",
       "L_Busmon.ind urgent 6 once standard"},
      {"BC 00 04 0A 04 E1 00 81 29", " low 6 once standard"},
      {"9C 00 04 0A 04 E1 00 81 09", " low 6 repeated standard"},
      {"3C E0 00 05 0A 05 03 00 80 0C 1A BC", " low 6 once extended"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.hex);
    const std::vector<unsigned char> bytes = Bytes(c.hex);
    Frame frame;
    std::string error;
    ASSERT_TRUE(ParseAnyFrame(bytes.data(), bytes.size(), &frame, &error))
        << error;
    const Frame::Control& k = frame.control;
    ASSERT_TRUE(k.known);
    EXPECT_EQ(std::string(k.message_code) + ' ' + k.priority + ' ' +
                  std::to_string(k.hop_count) +
                  (k.repeated ? " repeated" : " once") +
                  (k.extended ? " extended" : " standard"),
              c.expected);
  }
  Frame ack;
  std::string error;
  const std::vector<unsigned char> cc = Bytes("CC");
  ASSERT_TRUE(ParseAnyFrame(cc.data(), cc.size(), &ack, &error));
  EXPECT_FALSE(ack.control.known);
}

TEST(Frame, Malformed) {
  static const struct {
    const char* hex;
    const char* error;
  } kCases[] = {
      {"29", "cEMI message of 1 byte is cut short"},
      {"2905 0102", "additional information of 5 bytes is cut short"},
      {"2900BCE011", "cEMI data frame of 3 bytes is cut short"},
      {"2900BCE01118092F020081",
       "length field says 3 bytes of APDU, the frame holds 2 bytes"},
      {"2900BCE01118092F0000 81",
       "length field says 1 byte of APDU, the frame holds 2 bytes"},
      {"2900BCE01118092F00",
       "length field says 1 byte of APDU, the frame holds none"},
      {"2900BCE01118092F0000", "APDU: data TPCI without an APCI byte"},
      {"2B00", "empty TP1 frame"},
      {"2B00 AB", "byte 0xAB is no TP1 acknowledge"},
      {"BC 00 04 0A 04 E1 00 81 28",
       "check byte 0x28 is wrong (0x29 expected)"},
      {"BC 00 04 0A 04 E2 00 81 29",
       "length field says 3 bytes of APDU, the frame holds 2 bytes"},
      {"BC 00 04 0A", "TP1 frame of 4 bytes is cut short"},
      {"BD 00 04 0A 04 E1 00 81 29", "byte 0xBD is no TP1 control field"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.hex);
    const std::vector<unsigned char> bytes = Bytes(c.hex);
    Frame frame;
    std::string error;
    EXPECT_FALSE(ParseAnyFrame(bytes.data(), bytes.size(), &frame, &error));
    EXPECT_EQ(error, c.error);
  }
}

// The check byte over frames of every length a standard TP1 frame has (8
// to 23 bytes, data of 0 to 14 bytes after the APCI): taken where it is
// the xor of the others inverted, refused when any one byte changes.
TEST(Frame, CheckByteOfEveryLength) {
  for (unsigned int data = 0; data <= 14; ++data) {
    std::vector<unsigned char> bytes = {
        0xBC, 0x11, 0x04,
        0x0A, 0x05, static_cast<unsigned char>(0xE0 | (data + 1)),
        0x00, 0x80};
    for (unsigned int i = 0; i < data; ++i) {
      bytes.push_back(static_cast<unsigned char>(0x37 * (i + 1)));
    }
    unsigned char check = 0;
    for (unsigned char b : bytes) check ^= b;
    bytes.push_back(static_cast<unsigned char>(~check));
    SCOPED_TRACE(bytes.size());
    Frame frame;
    std::string error;
    ASSERT_TRUE(ParseTp1Frame(bytes.data(), bytes.size(), &frame, &error))
        << error;
    EXPECT_EQ(frame.telegram.data.size(), data == 0 ? 1u : data);
    for (std::size_t at = 0; at < bytes.size(); ++at) {
      std::vector<unsigned char> changed = bytes;
      changed[at] ^= 0x10;  // the control field stays one
      error.clear();
      EXPECT_FALSE(
          ParseTp1Frame(changed.data(), changed.size(), &frame, &error))
          << at;
    }
  }
}

// An APDU as a link hands it over may be longer than any frame carries:
// refused, not cut.
TEST(Frame, ApduLongerThanAnyFrame) {
  std::vector<unsigned char> apdu(kMaxApduBytes, 0x11);
  apdu[0] = 0x00;
  apdu[1] = 0x80;
  Telegram t;
  std::string error;
  ASSERT_TRUE(ParseApdu(apdu.data(), apdu.size(), &t, &error)) << error;
  EXPECT_EQ(t.data.size(), kMaxApduBytes - 2);
  apdu.push_back(0x11);
  EXPECT_FALSE(ParseApdu(apdu.data(), apdu.size(), &t, &error));
  EXPECT_EQ(error, "257 bytes are more than any APDU holds (256 bytes)");
}

// A cEMI message is never read as TP1 when it is known to be cEMI (ETS
// exports), and an unknown message code is named.
TEST(Frame, CemiOnly) {
  const std::vector<unsigned char> bytes = Bytes("BC 00 04 0A 04 E1 00 81 29");
  Frame frame;
  std::string error;
  EXPECT_FALSE(ParseCemiFrame(bytes.data(), bytes.size(), &frame, &error));
  EXPECT_EQ(error, "cEMI message code 0xBC is no data frame");
}

}  // namespace
}  // namespace morvane_value
