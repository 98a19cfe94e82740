// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Numbers read and written the same way everywhere: whole texts only, no
// blanks, signs where they belong, limits reported as out of range, and
// fixed-point and shortest texts that read back to the same value.

#include "text/numbers.h"

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "gtest/gtest.h"

namespace morvane_value {
namespace {

// Holds the number parsers and writers to tables of exact texts and values. Each parser returns
// one of three statuses and hands the number back through a pointer, which must stay untouched
// unless the status is kOk. The writers append to a string that already has content, and where a
// type has both directions the written text is parsed again and compared with the number it came
// from. Statuses are compared exactly, so a text that is refused for the wrong reason fails as
// well.
constexpr NumberStatus kOk = NumberStatus::kOk;
constexpr NumberStatus kMalformed = NumberStatus::kMalformed;
constexpr NumberStatus kOutOfRange = NumberStatus::kOutOfRange;

// Form is judged before size: "99999999999999999999x" has too many digits for 64 bits, yet the
// trailing letter makes it malformed, not out of range. One sign of either kind may lead, and
// leading zeros do not make a number octal.
TEST(NumbersTest, ParseInteger) {
  static const struct {
    const char* text;
    NumberStatus status;
    long long value;  // when kOk
  } kCases[] = {
      {"21", kOk, 21},
      {"-5", kOk, -5},
      {"+7", kOk, 7},
      {"007", kOk, 7},
      {"-0", kOk, 0},
      {"9223372036854775807", kOk, LLONG_MAX},
      {"-9223372036854775808", kOk, LLONG_MIN},
      {"9223372036854775808", kOutOfRange, 0},
      {"-9223372036854775809", kOutOfRange, 0},
      {"+99999999999999999999", kOutOfRange, 0},
      {"", kMalformed, 0},
      {"+", kMalformed, 0},
      {"-", kMalformed, 0},
      {"+-1", kMalformed, 0},
      {"++1", kMalformed, 0},
      {"--1", kMalformed, 0},
      {" 1", kMalformed, 0},
      {"1 ", kMalformed, 0},
      {"21abc", kMalformed, 0},
      {"1.5", kMalformed, 0},
      {"1e3", kMalformed, 0},
      {"0x10", kMalformed, 0},
      {"99999999999999999999x", kMalformed, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    // No row expects 42, so a parser that writes 0 or a partial result on refusal is caught below.
    long long value = 42;
    EXPECT_EQ(ParseInteger(c.text, &value), c.status);
    EXPECT_EQ(value, c.status == kOk ? c.value : 42) << "set only when read";
  }
}

TEST(NumbersTest, ParseUnsigned) {
  // As the limit, this leaves only the width of the type itself: 18446744073709551615 is read and
  // one more is out of range.
  constexpr unsigned long long kAll = ULLONG_MAX;
  static const struct {
    const char* text;
    // Inclusive: with 255 the text "255" is read and "256" is out of range. It bounds the value,
    // not the number of digits, so "0255" passes too.
    unsigned long long max;
    int base;
    NumberStatus status;
    unsigned long long value;  // when kOk
  } kCases[] = {
      {"0", 0, 10, kOk, 0},
      {"255", 255, 10, kOk, 255},
      {"0255", 255, 10, kOk, 255},
      {"256", 255, 10, kOutOfRange, 0},
      {"65535", 0xFFFF, 10, kOk, 0xFFFF},
      {"70000", 0xFFFF, 10, kOutOfRange, 0},
      {"18446744073709551615", kAll, 10, kOk, kAll},
      {"18446744073709551616", kAll, 10, kOutOfRange, 0},
      {"", kAll, 10, kMalformed, 0},
      {"+1", kAll, 10, kMalformed, 0},
      {"-1", kAll, 10, kMalformed, 0},
      {"-0", kAll, 10, kMalformed, 0},
      {" 1", kAll, 10, kMalformed, 0},
      {"1 ", kAll, 10, kMalformed, 0},
      {"1a", kAll, 10, kMalformed, 0},
      {"1.0", kAll, 10, kMalformed, 0},
      {"FF", kAll, 10, kMalformed, 0},
      {"99999999999999999999x", kAll, 10, kMalformed, 0},
      // Hexadecimal: digits in either case, no prefix.
      {"FF", 0xFF, 16, kOk, 0xFF},
      {"7fC5aAa2", 0xFFFFFFFF, 16, kOk, 0x7FC5AAA2},
      {"FFFFFFFF", 0xFFFFFFFF, 16, kOk, 0xFFFFFFFF},
      {"100000000", 0xFFFFFFFF, 16, kOutOfRange, 0},
      {"0xFF", kAll, 16, kMalformed, 0},
      {"FG", kAll, 16, kMalformed, 0},
      {"-F", kAll, 16, kMalformed, 0},
  };
  for (const auto& c : kCases) {
    // The base belongs in the trace because "FF" stands in the table twice: malformed in base 10,
    // 255 in base 16.
    SCOPED_TRACE(std::string(c.text) + " base " + std::to_string(c.base));
    unsigned long long value = 42;
    // No sign is accepted, not even in "-0". The C function strtoull would take "-1" and wrap it
    // round to the largest value.
    EXPECT_EQ(ParseUnsigned(c.text, c.max, &value, c.base), c.status);
    EXPECT_EQ(value, c.status == kOk ? c.value : 42) << "set only when read";
  }
}

// Each text is read as both types, since the outcome can differ: 1e300 fits a double but lies
// beyond the largest float, about 3.4e38. Values too small to represent are out of range as well,
// rather than quietly becoming 0, as -1e-46 is for a float.
TEST(NumbersTest, ParseDoubleAndFloat) {
  static const struct {
    const char* text;
    NumberStatus as_double;
    double value;  // when kOk
    NumberStatus as_float;
    // Needs a column of its own because the nearest float may be another number: 16777217 is 2^24
    // + 1, halfway between two floats, and goes to the even one, 16777216.
    float float_value;  // when kOk
  } kCases[] = {
      {"21", kOk, 21, kOk, 21},
      {"-0.5", kOk, -0.5, kOk, -0.5f},
      {"+21.0", kOk, 21, kOk, 21},
      {"2.1e1", kOk, 21, kOk, 21},
      {"1E-3", kOk, 0.001, kOk, 0.001f},
      {".5", kOk, 0.5, kOk, 0.5f},
      {"+.5", kOk, 0.5, kOk, 0.5f},
      {"5.", kOk, 5, kOk, 5},
      {"0.1", kOk, 0.1, kOk, 0.1f},
      {"16777217", kOk, 16777217, kOk, 16777216},
      // Just above halfway between 1 and the next float: rounded once it
      // goes up; rounded to a double first it would land on the halfway
      // point and then down to 1.
      {"1.0000000596046447753906251", kOk, 1.0000000596046448, kOk,
       1.00000012f},
      {"1e300", kOk, 1e300, kOutOfRange, 0},
      {"-1e-46", kOk, -1e-46, kOutOfRange, 0},
      {"1e309", kOutOfRange, 0, kOutOfRange, 0},
      {"-1e309", kOutOfRange, 0, kOutOfRange, 0},
      {"1e-400", kOutOfRange, 0, kOutOfRange, 0},
      {"", kMalformed, 0, kMalformed, 0},
      {".", kMalformed, 0, kMalformed, 0},
      {"+", kMalformed, 0, kMalformed, 0},
      {"+-1", kMalformed, 0, kMalformed, 0},
      {"++1", kMalformed, 0, kMalformed, 0},
      {"-+1", kMalformed, 0, kMalformed, 0},
      {" 1", kMalformed, 0, kMalformed, 0},
      {"1 ", kMalformed, 0, kMalformed, 0},
      {"21abc", kMalformed, 0, kMalformed, 0},
      {"21,5", kMalformed, 0, kMalformed, 0},
      {"1e", kMalformed, 0, kMalformed, 0},
      {"e1", kMalformed, 0, kMalformed, 0},
      {"0x1p3", kMalformed, 0, kMalformed, 0},
      {"nan", kMalformed, 0, kMalformed, 0},
      {"-nan", kMalformed, 0, kMalformed, 0},
      {"inf", kMalformed, 0, kMalformed, 0},
      {"-inf", kMalformed, 0, kMalformed, 0},
      {"+infinity", kMalformed, 0, kMalformed, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    double d = 42;
    EXPECT_EQ(ParseDouble(c.text, &d), c.as_double);
    EXPECT_EQ(d, c.as_double == kOk ? c.value : 42) << "set only when read";
    float f = 42;
    // Reads the text afresh instead of narrowing d, which would round twice.
    EXPECT_EQ(ParseFloat(c.text, &f), c.as_float);
    EXPECT_EQ(f, c.as_float == kOk ? c.float_value : 42)
        << "set only when read";
  }
  // A negative zero keeps its sign.
  double zero = 0;
  // -0.0 == 0.0 holds, so a comparison of values as in the table could not tell a lost sign; only
  // signbit can.
  ASSERT_EQ(ParseDouble("-0", &zero), kOk);
  EXPECT_TRUE(std::signbit(zero));
}

TEST(NumbersTest, AppendInteger) {
  static const struct {
    long long n;
    const char* text;
  } kCases[] = {
      {0, "0"},
      {-1, "-1"},
      {2563, "2563"},
      {LLONG_MAX, "9223372036854775807"},
      {LLONG_MIN, "-9223372036854775808"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    // Text already there must survive, which shows that the writer appends instead of assigning.
    std::string out = "x=";
    AppendInteger(c.n, &out);
    EXPECT_EQ(out, std::string("x=") + c.text);
    long long back = 0;
    // Stops the test on failure, as back would then hold no result to compare. The LLONG_MIN row
    // matters in both directions: its magnitude does not fit a long long, so negating it first
    // would overflow.
    ASSERT_EQ(ParseInteger(c.text, &back), kOk);
    EXPECT_EQ(back, c.n);
  }
}

TEST(NumbersTest, AppendFixedPoint) {
  static const struct {
    // The number in units of the last decimal: 2100 with 2 decimals stands for 21.00, and 5 is
    // padded with zeros to 0.05.
    long long count;
    // May exceed the number of digits in count: the 19 digits of LLONG_MIN with 21 decimals get
    // two zeros after the point.
    int decimals;
    // Drops zeros from the end of the fraction only, so 1000 with 1 decimal becomes "100" and
    // keeps the zeros of its whole part. When no decimals are left, the point goes too.
    bool trim;
    // How many decimals trimming must leave: 2100 with 2 decimals gives "21.0" for 1 and "21" for
    // 0. Rows without trimming set it equal to decimals.
    int min_decimals;
    const char* text;
  } kCases[] = {
      {2100, 2, false, 2, "21.00"},
      {2100, 2, true, 1, "21.0"},
      {2100, 2, true, 0, "21"},
      {502, 1, true, 0, "50.2"},
      {1000, 1, true, 0, "100"},
      {35, 2, false, 2, "0.35"},
      {5, 2, false, 2, "0.05"},
      {-5, 2, false, 2, "-0.05"},
      {-1, 2, true, 0, "-0.01"},
      {-27300, 2, false, 2, "-273.00"},
      {-100, 2, true, 0, "-1"},
      {0, 2, false, 2, "0.00"},
      {0, 2, true, 0, "0"},
      {0, 2, true, 1, "0.0"},
      {7, 5, false, 5, "0.00007"},
      {10203, 4, true, 0, "1.0203"},  // only trailing zeros go
      {10200, 4, true, 0, "1.02"},
      {1000, 3, true, 1, "1.0"},
      {120, 3, true, 3, "0.120"},
      {120, 3, true, 5, "0.120"},  // more kept than there are: all
      {123, 0, false, 0, "123"},
      {-123, 0, true, 0, "-123"},
      {0, 0, false, 0, "0"},
      {LLONG_MAX, 2, false, 2, "92233720368547758.07"},
      {LLONG_MIN, 2, false, 2, "-92233720368547758.08"},
      {LLONG_MIN, 0, false, 0, "-9223372036854775808"},
      {LLONG_MIN, 19, false, 19, "-0.9223372036854775808"},
      {LLONG_MIN, 21, true, 0, "-0.009223372036854775808"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    std::string out = "x=";
    AppendFixedPoint(c.count, c.decimals, c.trim, c.min_decimals, &out);
    EXPECT_EQ(out, std::string("x=") + c.text);
  }
}

// Shortest means the fewest digits that still identify the value within its own type. Floats and
// doubles therefore have separate tables: 0.1f widened to a double would need 0.10000000149011612
// instead of "0.1".
TEST(NumbersTest, AppendShortestReadsBack) {
  static const struct {
    float value;
    const char* text;
  } kFloats[] = {
      {20.5f, "20.5"},
      {0.1f, "0.1"},
      {-21.0f, "-21"},
      {-0.0f, "-0"},
      {16777216.0f, "16777216"},
      {1e20f, "1e+20"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
  };
  for (const auto& c : kFloats) {
    SCOPED_TRACE(c.text);
    std::string out = "x=";
    AppendShortest(c.value, &out);
    EXPECT_EQ(out, std::string("x=") + c.text);
    float back = 0;
    // Has to be read as a float again. The smallest one, about 1.4e-45, is written "1e-45", which
    // gives the same value only when rounded to a float.
    ASSERT_EQ(ParseFloat(c.text, &back), kOk);
    EXPECT_EQ(back, c.value);
    // Tells "-0" from "0", which the comparison above treats as equal.
    EXPECT_EQ(std::signbit(back), std::signbit(c.value));
  }
  // The ends of the range are the hard rows: the largest double needs all 17 digits, while the
  // smallest needs one.
  static const struct {
    double value;
    const char* text;
  } kDoubles[] = {
      {-273.0, "-273"},
      {0.1, "0.1"},
      {670433.28, "670433.28"},
      {1e300, "1e+300"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {std::numeric_limits<double>::denorm_min(), "5e-324"},
  };
  for (const auto& c : kDoubles) {
    SCOPED_TRACE(c.text);
    std::string out = "x=";
    AppendShortest(c.value, &out);
    EXPECT_EQ(out, std::string("x=") + c.text);
    double back = 0;
    ASSERT_EQ(ParseDouble(c.text, &back), kOk);
    EXPECT_EQ(back, c.value);
  }
}

}  // namespace
}  // namespace morvane_value
