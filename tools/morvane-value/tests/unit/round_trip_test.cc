// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The round trips of the whole catalogue, one row at a time: what decode
// prints, encode takes back to the same payload; a payload decode accepts is
// never one whose text encode refuses; and values at the ends of each range
// encode and decode to themselves.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "formats/codec.h"
#include "formats/format.h"
#include "formats/value.h"
#include "gtest/gtest.h"
#include "morvane/binary_data.h"
#include "morvane/group_value.h"
#include "text/errors.h"
#include "text/numbers.h"

namespace morvane_value {
namespace {

using Bytes = std::vector<unsigned char>;

std::string Text(const DatapointType& type, const Value& value) {
  std::string out;
  AppendValueText(type, value, &out);
  return out;
}

std::string Json(const DatapointType& type, const Value& value) {
  std::string out;
  AppendValueJson(type, value, &out);
  return out;
}

// Every payload of a type up to 8 bits, and of the first type of each
// 16-bit format; every 17th of the other 16-bit types; else the edges,
// seeded random ones and seeded ones of bytes at the edges of common
// ranges (0 and 1, ASCII letters, 7F and 80, FE and FF), which fields of
// narrow ranges need. A variable-length type gets short zero-terminated
// ones.
std::vector<Bytes> Samples(const DatapointType& type) {
  static std::set<Format> exhausted;
  const unsigned int bits = FormatOf(type).bits;
  std::vector<Bytes> samples;
  if (bits == 0) {
    for (unsigned int b = 1; b < 256; ++b) {
      samples.push_back({static_cast<unsigned char>(b), 0});
    }
    samples.push_back({0});
    samples.push_back({0x48, 0xC3, 0xA4, 0xE2, 0x82, 0xAC, 0});
    return samples;
  }
  if (bits <= 16) {
    const unsigned int count = 1u << bits;
    const unsigned int stride =
        bits <= 8 || exhausted.insert(type.format).second ? 1 : 17;
    for (unsigned int n = 0; n < count; n += stride) {
      if (bits <= 8) {
        samples.push_back({static_cast<unsigned char>(n)});
      } else {
        samples.push_back({static_cast<unsigned char>(n >> 8),
                           static_cast<unsigned char>(n)});
      }
    }
    return samples;
  }
  const std::size_t size = bits / 8;
  samples.push_back(Bytes(size, 0x00));
  samples.push_back(Bytes(size, 0xFF));
  Bytes high(size, 0x00);
  high[0] = 0x80;
  samples.push_back(high);
  std::mt19937 random(12345);
  for (int i = 0; i < 1000; ++i) {
    Bytes p(size);
    for (unsigned char& b : p) b = static_cast<unsigned char>(random());
    samples.push_back(p);
  }
  static const unsigned char kEdges[] = {0x00, 0x01, 0x41, 0x5A, 0x61,
                                         0x7A, 0x7F, 0x80, 0xFE, 0xFF};
  for (int i = 0; i < 500; ++i) {
    Bytes p(size);
    for (unsigned char& b : p) b = kEdges[random() % std::size(kEdges)];
    samples.push_back(p);
  }
  return samples;
}

std::string Hex(const Bytes& bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string s;
  for (unsigned char b : bytes) {
    s += kHex[b >> 4];
    s += kHex[b & 15];
  }
  return s;
}

// decode -> text -> encode gives a payload that decodes to the same text
// and JSON; for a payload in its canonical form (the encoding of its own
// value), the bytes themselves come back.
TEST(RoundTripTest, EveryPayloadOfEveryType) {
  for (const DatapointType* t = CatalogueBegin(); t != CatalogueEnd(); ++t) {
    SCOPED_TRACE(t->id);
    int decoded = 0;
    for (const Bytes& payload : Samples(*t)) {
      Value value;
      try {
        value = DecodeValue(*t, payload.data(), payload.size());
      } catch (const DataError&) {
        continue;  // refused with a message: allowed
      }
      ++decoded;
      SCOPED_TRACE(Hex(payload));
      const std::string text = Text(*t, value);
      Bytes again;
      try {
        again = EncodeValue(*t, ParseValue(*t, text));
      } catch (const DataError& e) {
        ADD_FAILURE() << "decode prints '" << text
                      << "' but encode refuses it: " << e.what();
        continue;
      }
      const Value back = DecodeValue(*t, again.data(), again.size());
      EXPECT_EQ(text, Text(*t, back));
      EXPECT_EQ(Json(*t, value), Json(*t, back));
      const Bytes canonical = EncodeValue(*t, value);
      EXPECT_EQ(Hex(canonical), Hex(again));
    }
    EXPECT_GT(decoded, 0) << "no sample payload decodes";
  }
}

// The floats are read straight from their bytes; they read as the
// library's GroupValue reads them: every word of 9.x (with a range that
// takes them all), and the single's bit patterns at its edges, NaNs that
// are not the usual one included, and seeded random ones. Both for one
// payload (DecodeValue) and for one after another (PayloadReader).
TEST(RoundTripTest, FloatsReadAsGroupValueReadsThem) {
  const DatapointType wide16 = {"9", Format::kFloat16, "", "", -1e9, 1e9};
  const DatapointType wide32 = {"14", Format::kFloat32, "", "", 0, 0};
  PayloadReader reader;
  for (unsigned int word = 0; word <= 0xFFFF; ++word) {
    const unsigned char bytes[] = {static_cast<unsigned char>(word >> 8),
                                   static_cast<unsigned char>(word)};
    const Morvane::GroupValue group(Morvane::BinaryData(bytes, 2), 16);
    const long expected = group.GetAsFloat16Int();
    ASSERT_EQ(std::get<Float16Value>(DecodeValue(wide16, bytes, 2)).hundredths,
              expected)
        << Hex({bytes[0], bytes[1]});
    ASSERT_EQ(
        std::get<Float16Value>(reader.Decode(wide16, bytes, 2)).hundredths,
        expected)
        << Hex({bytes[0], bytes[1]});
  }
  std::vector<std::uint32_t> patterns = {
      0x00000000, 0x80000000, 0x00000001, 0x807FFFFF, 0x3F800000,
      0x41A40000, 0x7F7FFFFF, 0xFF7FFFFF, 0x7F800000, 0xFF800000,
      0x7FC00000, 0x7F800001, 0xFFC00000, 0x7FC5AAA2, 0xFFFFFFFF};
  std::mt19937 random(25);
  for (int i = 0; i < 10000; ++i) patterns.push_back(random());
  for (const std::uint32_t bits : patterns) {
    const unsigned char bytes[] = {static_cast<unsigned char>(bits >> 24),
                                   static_cast<unsigned char>(bits >> 16),
                                   static_cast<unsigned char>(bits >> 8),
                                   static_cast<unsigned char>(bits)};
    const Bytes payload(bytes, bytes + 4);
    const Morvane::GroupValue group(Morvane::BinaryData(bytes, 4), 32);
    const float expected = group.GetAsFloat32();
    for (const Value& value :
         {DecodeValue(wide32, bytes, 4), reader.Decode(wide32, bytes, 4)}) {
      const float got = std::get<Float32Value>(value).number;
      ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << Hex(payload);
    }
  }
}

// 19.001 with every combination of NY, ND, NDoW and NT over parts that are
// zero, in range, or out of range within their bits: decode accepts the
// payload exactly when every part in use is in range, and then its text
// encodes to the very same bytes.
TEST(RoundTripTest, DateTimeWithEveryUnusedPart) {
  const DatapointType* type = FindDatapointType("19.001");
  ASSERT_NE(type, nullptr);
  enum : unsigned char { kNY = 0x10, kND = 0x08, kNDoW = 0x04, kNT = 0x02 };
  static const unsigned char kYears[] = {0x00, 0x71, 0xFF};
  // Month and day; in_range with any year, or only when the year is not
  // known (29 February: 1900, 2013 and 2155 are no leap years).
  static const struct {
    unsigned char month, day;
    bool in_range, without_year;
  } kDates[] = {{0, 0, false, false},   {12, 24, true, true},
                {2, 29, false, true},   {2, 30, false, false},
                {15, 31, false, false}, {1, 0, false, false}};
  static const struct {
    unsigned char hour, minutes, seconds;
    bool in_range;
  } kTimes[] = {{0, 0, 0, true},   {18, 45, 0, true},   {24, 0, 0, true},
                {24, 0, 1, false}, {31, 63, 63, false}, {0, 0, 60, false}};
  static const unsigned char kDays[] = {0, 2, 7};
  // The other status flags, and the clock quality byte.
  static const unsigned char kOthers[][2] = {{0x00, 0x00}, {0xE1, 0x80}};
  for (unsigned int unused = 0; unused < 16; ++unused) {
    const unsigned char flags = static_cast<unsigned char>(
        (unused & 1 ? kNY : 0) | (unused & 2 ? kND : 0) |
        (unused & 4 ? kNDoW : 0) | (unused & 8 ? kNT : 0));
    for (unsigned char year : kYears) {
      for (const auto& date : kDates) {
        for (const auto& time : kTimes) {
          for (unsigned char day : kDays) {
            for (const auto& other : kOthers) {
              const Bytes payload = {
                  year,
                  date.month,
                  date.day,
                  static_cast<unsigned char>(day << 5 | time.hour),
                  time.minutes,
                  time.seconds,
                  static_cast<unsigned char>(flags | other[0]),
                  other[1]};
              SCOPED_TRACE(Hex(payload));
              const bool date_ok =
                  (flags & kND) ||
                  ((flags & kNY) ? date.without_year : date.in_range);
              const bool time_ok = (flags & kNT) || time.in_range;
              Value value;
              try {
                value = DecodeValue(*type, payload.data(), payload.size());
              } catch (const DataError& e) {
                EXPECT_FALSE(date_ok && time_ok) << e.what();
                continue;
              }
              EXPECT_TRUE(date_ok && time_ok);
              const std::string text = Text(*type, value);
              SCOPED_TRACE(text);
              Bytes again;
              try {
                again = EncodeValue(*type, ParseValue(*type, text));
              } catch (const DataError& e) {
                ADD_FAILURE() << "encode refuses it: " << e.what();
                continue;
              }
              EXPECT_EQ(Hex(payload), Hex(again));
              const Value back = DecodeValue(*type, again.data(), again.size());
              EXPECT_EQ(Json(*type, value), Json(*type, back));
            }
          }
        }
      }
    }
  }
}

bool IsNumeric(const DatapointType& t) {
  if (t.min == t.max || t.names.count != 0) return false;
  const Value sample = [&] {
    try {
      return ParseValue(t, "0");
    } catch (const DataError&) {
      return Value{};
    }
  }();
  return std::holds_alternative<NumberValue>(sample) ||
         std::holds_alternative<Float16Value>(sample) ||
         std::holds_alternative<Float32Value>(sample);
}

// Numbers at both ends of the range and inside it: encode, decode and
// encode again give the same payload, and the value stays in range and
// within one step of the one given.
TEST(RoundTripTest, ValuesAcrossEachRange) {
  int checked = 0;
  for (const DatapointType* t = CatalogueBegin(); t != CatalogueEnd(); ++t) {
    if (!IsNumeric(*t)) continue;
    SCOPED_TRACE(t->id);
    const bool whole =
        t->scale.num == 1 && t->scale.den == 1 &&
        !std::holds_alternative<Float16Value>(ParseValue(*t, "0")) &&
        !std::holds_alternative<Float32Value>(ParseValue(*t, "0"));
    const double step = static_cast<double>(t->scale.num) / t->scale.den;
    for (int k = 0; k <= 8; ++k) {
      double v = t->min + (t->max - t->min) * k / 8;
      if (k == 8) v = t->max;
      std::string text;
      if (whole) {
        // 2^63, the double nearest the largest 64-bit integer, is beyond it.
        v = std::round(v);
        AppendInteger(v >= 9.2e18 ? std::numeric_limits<long long>::max()
                                  : static_cast<long long>(v),
                      &text);
      } else {
        AppendShortest(v, &text);
      }
      SCOPED_TRACE(text);
      const Bytes payload = EncodeValue(*t, ParseValue(*t, text));
      const Value decoded = DecodeValue(*t, payload.data(), payload.size());
      // The same value again; not always the same bytes, as the library
      // may write a 9.x value with a larger exponent than needed.
      const Bytes again = EncodeValue(*t, decoded);
      EXPECT_EQ(Text(*t, decoded),
                Text(*t, DecodeValue(*t, again.data(), again.size())));
      const std::string json = Json(*t, decoded);
      const double back = std::stod(json);
      // JSON writes a float the shortest way, which may read back as a
      // double just beyond it.
      const double slack = std::max(std::abs(t->min), std::abs(t->max)) * 1e-7;
      EXPECT_GE(back, t->min - slack);
      EXPECT_LE(back, t->max + slack);
      const double tolerance =
          whole ? 0.0 : std::abs(v) * 1e-3 + step / 2 + 0.01;
      EXPECT_LE(std::abs(back - v), tolerance) << json;
      ++checked;
    }
  }
  EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace morvane_value
