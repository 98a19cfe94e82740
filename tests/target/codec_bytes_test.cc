// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The codecs give the same bytes, and decode the same values, on every
// platform: fixed inputs against fixed bytes. The rows lean on what differs
// between x86_64 and armhf: the width of long and unsigned long, the
// signedness of plain char, the floating-point unit (rounding of the
// two-byte float, out-of-range conversions, NaN payloads, subnormals).

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "morvane/binary_data.h"
#include "morvane/group_value.h"
#include "support/accessors.h"
#include "support/bits.h"
#include "support/date_time.h"

namespace {

using Morvane::BinaryData;
using Morvane::GroupValue;
using morvane_test::FloatFromBits;

// "0C 1A" -> the bytes 0x0C 0x1A.
BinaryData FromHex(const char* hex) {
  // strtoul skips the blank before each pair and leaves end just behind the digits it read, which
  // is where the next round starts. For "0C 1A" the first call gives 0x0C and stops at the blank,
  // the second gives 0x1A and stops at the terminator.
  std::vector<unsigned char> bytes;
  char* end = nullptr;
  for (const char* p = hex; *p != '\0'; p = end) {
    bytes.push_back(static_cast<unsigned char>(std::strtoul(p, &end, 16)));
    // With no digits to read, strtoul sets end back to p, and the loop would never advance. The 0
    // it returned has been pushed by then, so the rows end on a digit, not on a blank.
    if (end == p) break;
  }
  return BinaryData(bytes);
}

std::string FloatBits(float value) {
  // Comparing the bits as text lets a NaN equal itself and keeps -0.0 apart from 0.0, neither of
  // which == on floats does. The text is ten characters and a terminator, which fits the buffer of
  // 16.
  const std::uint32_t bits = morvane_test::BitsOf(value);
  char text[16];
  std::snprintf(text, sizeof text, "0x%08" PRIX32, bits);
  return text;
}

std::string DoubleBits(double value) {
  // All sixteen digits are printed, so a difference in the last bit shows. That makes 18
  // characters and a terminator in a buffer of 24.
  const std::uint64_t bits = morvane_test::BitsOf(value);
  char text[24];
  std::snprintf(text, sizeof text, "0x%016" PRIX64, bits);
  return text;
}

// The bytes of a string as hexadecimal text, independent of char's sign.
std::string StringBytes(const std::string& text) {
  // Each char is converted to unsigned char modulo 256, so the byte E4 stays 0xE4 whether plain
  // char holds it as -28 or as 228.
  return BinaryData(std::vector<unsigned char>(text.begin(), text.end()))
      .ToString();
}

std::string Fields(std::initializer_list<int> fields) {
  std::string out;
  for (int f : fields) {
    if (!out.empty()) out += ' ';
    out += std::to_string(f);
  }
  return out;
}

// These two stand at namespace scope so that the lambdas in the table can name them without a
// capture; a lambda with a capture would not convert to the function pointer that a row stores.
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(CodecBytes, EveryAccessorWritesTheSameBytesEverywhere) {
  // The table's setter of every accessor pair, then more rows below.
  for (const morvane_test::Accessor& accessor : morvane_test::kAccessors) {
    SCOPED_TRACE(accessor.name);
    // A new value for each accessor keeps the size and bytes left by one setter from hiding that
    // the next one wrote nothing.
    GroupValue value;
    accessor.set(value);
    EXPECT_EQ(accessor.own_size, value.GetDefinedSize());
    EXPECT_EQ(accessor.set_bytes, value.GetRawData().ToString());
  }
}

TEST(CodecBytes, SettersWriteTheSameBytesEverywhere) {
  static const struct {
    const char* call;
    void (*set)(GroupValue&);
    // The size is in bits, not bytes: SetAsUnsigned4 defines 4 bits yet its raw data is one whole
    // byte, and the 14 characters of SetAsString14 make 112.
    unsigned int size;
    // In the two-byte float rows, the top bit is the sign, the next four bits the exponent and the
    // low eleven the mantissa in two's complement with that sign. 0C 1A has exponent 1 and
    // mantissa 1050, so 1050 * 2 = 2100. For 4098 the mantissa would be 1024.5 at exponent 2; it
    // becomes 1025, hence 14 01, which stands for 4100. The SetAsFloat16 rows count in hundredths:
    // -0.015 is stored as -2, hence 87 FE.
    const char* bytes;
  } kCases[] = {
      {"SetAsUnsigned4(0xFF)", [](GroupValue& v) { v.SetAsUnsigned4(0xFF); }, 4,
       "0F"},
      {"SetAsSigned8(-1)", [](GroupValue& v) { v.SetAsSigned8(-1); }, 8, "FF"},
      {"SetAsUnsigned16(258)", [](GroupValue& v) { v.SetAsUnsigned16(258); },
       16, "01 02"},
      {"SetAsUnsigned24(0x01000005)",
       [](GroupValue& v) { v.SetAsUnsigned24(0x01000005ul); }, 24, "00 00 05"},
      {"SetAsUnsigned24(0xFFFFFFFF)",
       [](GroupValue& v) { v.SetAsUnsigned24(0xFFFFFFFFul); }, 24, "FF FF FF"},
      {"SetAsUnsigned32(0x12345678)",
       [](GroupValue& v) { v.SetAsUnsigned32(0x12345678ul); }, 32,
       "12 34 56 78"},
      {"SetAsUnsigned32(0xFFFFFFFF)",
       [](GroupValue& v) { v.SetAsUnsigned32(0xFFFFFFFFul); }, 32,
       "FF FF FF FF"},
      {"SetAsSigned32(-1)", [](GroupValue& v) { v.SetAsSigned32(-1); }, 32,
       "FF FF FF FF"},
      {"SetAsSigned32(-2^31)",
       [](GroupValue& v) { v.SetAsSigned32(-2147483647L - 1); }, 32,
       "80 00 00 00"},
      {"SetAsSigned32(2^31-1)",
       [](GroupValue& v) { v.SetAsSigned32(2147483647L); }, 32, "7F FF FF FF"},
      {"SetAsFloat32(1.0)", [](GroupValue& v) { v.SetAsFloat32(1.0f); }, 32,
       "3F 80 00 00"},
      {"SetAsFloat32(-0.0)", [](GroupValue& v) { v.SetAsFloat32(-0.0f); }, 32,
       "80 00 00 00"},
      {"SetAsFloat32(smallest subnormal)",
       [](GroupValue& v) { v.SetAsFloat32(FloatFromBits(0x00000001u)); }, 32,
       "00 00 00 01"},
      {"SetAsFloat32(NaN with payload)",
       [](GroupValue& v) { v.SetAsFloat32(FloatFromBits(0xFFC12345u)); }, 32,
       "FF C1 23 45"},
      {"SetAsFloat16Int(2100)", [](GroupValue& v) { v.SetAsFloat16Int(2100); },
       16, "0C 1A"},
      {"SetAsFloat16Int(4098)", [](GroupValue& v) { v.SetAsFloat16Int(4098); },
       16, "14 01"},
      {"SetAsFloat16Int(-100000)",
       [](GroupValue& v) { v.SetAsFloat16Int(-100000); }, 16, "B1 E5"},
      {"SetAsFloat16Int(67065173)",
       [](GroupValue& v) { v.SetAsFloat16Int(67065173); }, 16, "7F FE"},
      {"SetAsFloat16Int(67065174)",
       [](GroupValue& v) { v.SetAsFloat16Int(67065174); }, 16, "7F FF"},
      {"SetAsFloat16Int(0x7FFFFFFF)",
       [](GroupValue& v) { v.SetAsFloat16Int(0x7FFFFFFFL); }, 16, "7F FF"},
      {"SetAsFloat16Int(-67097941)",
       [](GroupValue& v) { v.SetAsFloat16Int(-67097941); }, 16, "F8 01"},
      {"SetAsFloat16Int(-2^31)",
       [](GroupValue& v) { v.SetAsFloat16Int(-2147483647L - 1); }, 16, "F8 00"},
      {"SetAsFloat16(-0.015)", [](GroupValue& v) { v.SetAsFloat16(-0.015); },
       16, "87 FE"},
      {"SetAsFloat16(1.005)", [](GroupValue& v) { v.SetAsFloat16(1.005); }, 16,
       "00 64"},
      {"SetAsFloat16(20.49)", [](GroupValue& v) { v.SetAsFloat16(20.49); }, 16,
       "0C 00"},
      {"SetAsFloat16(670760.96)",
       [](GroupValue& v) { v.SetAsFloat16(670760.96); }, 16, "7F FF"},
      {"SetAsFloat16(-671088.64)",
       [](GroupValue& v) { v.SetAsFloat16(-671088.64); }, 16, "F8 00"},
      {"SetAsFloat16(NaN)", [](GroupValue& v) { v.SetAsFloat16(kNaN); }, 16,
       "7F FF"},
      // Products beyond the 32-bit range saturate on every floating-point
      // unit (a plain conversion would differ between x86 and ARM).
      {"SetAsFloat16(1e12)", [](GroupValue& v) { v.SetAsFloat16(1e12); }, 16,
       "7F FF"},
      {"SetAsFloat16(-1e12)", [](GroupValue& v) { v.SetAsFloat16(-1e12); }, 16,
       "F8 00"},
      {"SetAsFloat16(+inf)", [](GroupValue& v) { v.SetAsFloat16(kInf); }, 16,
       "7F FF"},
      {"SetAsFloat16(-inf)", [](GroupValue& v) { v.SetAsFloat16(-kInf); }, 16,
       "F8 00"},
      {"SetAsString14(E4 F6 FC)",
       [](GroupValue& v) { v.SetAsString14("\xE4\xF6\xFC"); }, 112,
       "E4 F6 FC 00 00 00 00 00 00 00 00 00 00 00"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.call);
    GroupValue value;
    c.set(value);
    // Size and bytes are checked separately because the bytes alone don't tell a 4-bit value from
    // an 8-bit one.
    EXPECT_EQ(c.size, value.GetDefinedSize());
    EXPECT_EQ(c.bytes, value.GetRawData().ToString());
  }
}

TEST(CodecBytes, GettersDecodeTheSameValuesEverywhere) {
  // Each getter's result as text: integers in decimal, floating-point
  // numbers as their bit patterns, strings as their bytes.
  static const struct {
    const char* bytes;
    const char* call;
    std::string (*get)(const GroupValue&);
    // The float rows pin down the arithmetic too. For 00 23, 35 * 0.01 gives a double ending in 7,
    // while 35 / 100 would give one ending in 6. The signalling NaN must keep its quiet bit clear:
    // a conversion that quiets it would turn 7FA00001 into 7FE00001. FF FF is mantissa -1 at
    // exponent 15, so -32768, while 7F FF is no number and reads as the largest 32-bit integer or
    // as NaN.
    const char* result;
  } kCases[] = {
      {"AB", "GetAsSigned8",
       [](const GroupValue& v) { return std::to_string(v.GetAsSigned8()); },
       "-85"},
      {"AB", "GetAsChar",
       [](const GroupValue& v) {
         // Without the cast, std::to_string would print -85 where plain char is signed and 171
         // where it is unsigned.
         return std::to_string(static_cast<unsigned char>(v.GetAsChar()));
       },
       "171"},
      {"FF FE", "GetAsSigned16",
       [](const GroupValue& v) { return std::to_string(v.GetAsSigned16()); },
       "-2"},
      {"12 34 56", "GetAsUnsigned24",
       [](const GroupValue& v) { return std::to_string(v.GetAsUnsigned24()); },
       "1193046"},
      {"80 00 00 00", "GetAsSigned32",
       [](const GroupValue& v) { return std::to_string(v.GetAsSigned32()); },
       "-2147483648"},
      {"FF FF FF FF", "GetAsSigned32",
       [](const GroupValue& v) { return std::to_string(v.GetAsSigned32()); },
       "-1"},
      {"FF FF FF FF", "GetAsUnsigned32",
       [](const GroupValue& v) { return std::to_string(v.GetAsUnsigned32()); },
       "4294967295"},
      {"80 00 00 00", "GetAsFloat32",
       [](const GroupValue& v) { return FloatBits(v.GetAsFloat32()); },
       "0x80000000"},
      {"00 00 00 01", "GetAsFloat32",
       [](const GroupValue& v) { return FloatBits(v.GetAsFloat32()); },
       "0x00000001"},
      {"7F A0 00 01", "GetAsFloat32 (signalling NaN)",
       [](const GroupValue& v) { return FloatBits(v.GetAsFloat32()); },
       "0x7FA00001"},
      {"7F FF", "GetAsFloat16Int",
       [](const GroupValue& v) { return std::to_string(v.GetAsFloat16Int()); },
       "2147483647"},
      {"F8 00", "GetAsFloat16Int",
       [](const GroupValue& v) { return std::to_string(v.GetAsFloat16Int()); },
       "-67108864"},
      {"FF FF", "GetAsFloat16Int",
       [](const GroupValue& v) { return std::to_string(v.GetAsFloat16Int()); },
       "-32768"},
      {"7F FF", "GetAsFloat16",
       [](const GroupValue& v) { return DoubleBits(v.GetAsFloat16()); },
       "0x7FF8000000000000"},
      {"00 23", "GetAsFloat16 (0.35000000000000003)",
       [](const GroupValue& v) { return DoubleBits(v.GetAsFloat16()); },
       "0x3FD6666666666667"},
      {"87 FF", "GetAsFloat16 (-0.01)",
       [](const GroupValue& v) { return DoubleBits(v.GetAsFloat16()); },
       "0xBF847AE147AE147B"},
      {"0C 1A", "GetAsFloat16 (21.0)",
       [](const GroupValue& v) { return DoubleBits(v.GetAsFloat16()); },
       "0x4035000000000000"},
      {"6E 1E 05", "GetAsTimeOfDay",
       [](const GroupValue& v) {
         int h, m, s;
         GroupValue::DayOfWeek day;
         v.GetAsTimeOfDay(&h, &m, &s, &day);
         // The first byte holds two fields: 6E is 011 01110 in binary, so day 3 in the top three
         // bits and hour 14 in the low five. 1E and 05 are 30 minutes and 5 seconds.
         return Fields({h, m, s, day});
       },
       "14 30 5 3"},
      {"18 0C 5A", "GetAsDate",
       [](const GroupValue& v) {
         int d, m, y;
         v.GetAsDate(&d, &m, &y);
         // The bytes are day, month and a two-digit year: 18, 0C and 5A are 24, 12 and 90, and the
         // getter adds the century to give 1990.
         return Fields({d, m, y});
       },
       "24 12 1990"},
      {"71 0C 18 52 2D 00 21 80", "GetAsDateTime",
       [](const GroupValue& v) {
         // The struct starts out with -1 in the numbers and alternating flags, so a field that the
         // getter leaves unwritten shows up in the text; a skipped first flag, for instance, would
         // print as 1.
         morvane_test::DateTimeFields f;
         f.ReadFrom(v);
         std::string flags;
         for (bool b : f.Flags()) flags += b ? '1' : '0';
         // The year byte counts from 1900, so 71 is 113 and gives 2013; 52 is day 2 and hour 18.
         // In the flags, 21 sets the third and eighth and 80 sets the ninth.
         return Fields({f.day, f.month, f.year, f.hour, f.minutes, f.seconds,
                        f.day_of_week}) +
                " " + flags;
       },
       "24 12 2013 18 45 0 2 001000011"},
      {"E4 F6 FC 00 41 00 00 00 00 00 00 00 00 00", "GetAsString14",
       [](const GroupValue& v) { return StringBytes(v.GetAsString14()); },
       "E4 F6 FC"},
  };
  for (const auto& c : kCases) {
    // Several rows share a getter name, so the trace adds the input bytes to tell them apart.
    SCOPED_TRACE(std::string(c.call) + " of " + c.bytes);
    const GroupValue value(FromHex(c.bytes));
    EXPECT_EQ(c.result, c.get(value));
  }
}

}  // namespace
